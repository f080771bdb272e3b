#pragma once
// A record that crosses a process boundary is described once, by the list of
// its fields in wire order; one generic encoder and one generic decoder walk
// that list, so the two directions cannot drift apart.
//
// A record lists its fields in a static member function:
//
//     struct UserStateBody {
//         std::uint32_t userId = 0;
//         std::uint8_t seat = 0;
//         std::uint8_t status = 0;
//         static constexpr auto Fields()
//         {
//             using R = UserStateBody;
//             return std::tuple { Wire::Int<&R::userId>, Wire::Int<&R::seat>, Wire::Int<&R::status>,
//                 Wire::Pad<2> };
//         }
//     };
//
// Field kinds:
// - Int<&R::m>: an integer member, or a std::array of them; its width is the
//   member's own (u8, u16, u32, i32, i64), little-endian.
// - Text<&R::m, N>: a QString as a GBK field of N bytes (each, for a
//   std::array of texts). Written cut on a character boundary so that the
//   field keeps its terminating zero; read up to the first zero, never past
//   the field.
// - Raw<&R::m, N>: a QByteArray of N bytes, cut or zero-padded on the way out.
// - Nested<&R::m>: a member record with a field list of its own, or a
//   std::array of them.
// - Pad<N>: N bytes written as zeros and not read.
//
// A record of fixed size declares `QByteArray Encode() const;` and
// `static std::optional<R> Decode(const void* data, qsizetype size);` and
// defines both in its source file with WIRE_RECORD_CODEC(R), which also
// checks that the fields add up to the record's kSize: encoding gives exactly
// the listed bytes, decoding takes exactly that many. A record with a
// variable tail lists its head the same way and writes the tail by hand.
#include "foundation/core/ByteIo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <type_traits>

namespace Wire {

template <auto Member> struct IntField {
};
template <auto Member, qsizetype N> struct TextField {
};
template <auto Member, qsizetype N> struct RawField {
};
template <auto Member> struct NestedField {
};
template <qsizetype N> struct PadField {
};

template <auto Member> inline constexpr IntField<Member> Int {};
template <auto Member, qsizetype N> inline constexpr TextField<Member, N> Text {};
template <auto Member, qsizetype N> inline constexpr RawField<Member, N> Raw {};
template <auto Member> inline constexpr NestedField<Member> Nested {};
template <qsizetype N> inline constexpr PadField<N> Pad {};

namespace Detail {
template <class P> struct MemberPointer;
template <class C, class T> struct MemberPointer<T C::*> {
    using Type = T;
};
template <auto Member> using MemberType = typename MemberPointer<decltype(Member)>::Type;

// A member is one value or a std::array of them; the codec works per element.
template <class T> struct Elements {
    using Type = T;
    static constexpr qsizetype kCount = 1;
    static constexpr bool kArray = false;
};
template <class T, std::size_t N> struct Elements<std::array<T, N>> {
    using Type = T;
    static constexpr qsizetype kCount = qsizetype(N);
    static constexpr bool kArray = true;
};
template <class T, class F> void ForEach(T& value, F&& f)
{
    if constexpr (Elements<std::remove_const_t<T>>::kArray) {
        for (auto& element : value)
            f(element);
    } else {
        f(value);
    }
}

template <class T> void PutInt(ByteWriter& w, T v)
{
    static_assert(
        std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8),
        "an Int field is a fixed-width integer");
    if constexpr (sizeof(T) == 1)
        w.U8(std::uint8_t(v));
    else if constexpr (sizeof(T) == 2)
        w.U16(std::uint16_t(v));
    else if constexpr (sizeof(T) == 4)
        w.U32(std::uint32_t(v));
    else
        w.I64(std::int64_t(v));
}

template <class T> T GetInt(ByteReader& r)
{
    if constexpr (sizeof(T) == 1)
        return T(r.U8());
    else if constexpr (sizeof(T) == 2)
        return T(r.U16());
    else if constexpr (sizeof(T) == 4)
        return T(r.U32());
    else
        return T(r.I64());
}

template <class D> struct FieldCodec;
} // namespace Detail

// Bytes a field list takes on the wire.
template <class... D> constexpr qsizetype FieldsWidth(const std::tuple<D...>&)
{
    return (qsizetype(0) + ... + Detail::FieldCodec<D>::kWidth);
}

// Bytes a record takes on the wire.
template <class R> constexpr qsizetype RecordWidth()
{
    return FieldsWidth(R::Fields());
}

template <class R, class... D> void EncodeFields(ByteWriter& w, const R& record, const std::tuple<D...>&)
{
    (Detail::FieldCodec<D>::Put(w, record), ...);
}

template <class R, class... D> void DecodeFields(ByteReader& r, R& record, const std::tuple<D...>&)
{
    (Detail::FieldCodec<D>::Get(r, record), ...);
}

template <class R> QByteArray EncodeRecord(const R& record)
{
    ByteWriter w(RecordWidth<R>());
    EncodeFields(w, record, R::Fields());
    return w.Take();
}

// Decodes a record of fixed size from exactly its size; nothing otherwise.
template <class R> std::optional<R> DecodeRecord(const void* data, qsizetype size)
{
    if (!data || size != RecordWidth<R>())
        return std::nullopt;
    ByteReader r(data, size);
    R record;
    DecodeFields(r, record, R::Fields());
    return record;
}

// A body that is a list of fixed records behind `headBytes` bytes of head
// (written as zeros, not read); the count comes from the length and a
// remainder is ignored.
template <class R> QByteArray EncodeRecordList(const QList<R>& records, qsizetype headBytes = 0)
{
    ByteWriter w(headBytes + records.size() * RecordWidth<R>());
    w.Zeros(headBytes);
    for (const R& record : records)
        EncodeFields(w, record, R::Fields());
    return w.Take();
}

template <class R> QList<R> DecodeRecordList(const void* data, qsizetype size, qsizetype headBytes = 0)
{
    static_assert(RecordWidth<R>() > 0);
    QList<R> out;
    if (!data || headBytes < 0 || size < headBytes)
        return out;
    ByteReader r(static_cast<const char*>(data) + headBytes, size - headBytes);
    const qsizetype n = (size - headBytes) / RecordWidth<R>();
    out.reserve(n);
    for (qsizetype i = 0; i < n; ++i)
        DecodeFields(r, out.emplace_back(), R::Fields());
    return out;
}

// Defines R::Encode and R::Decode of a fixed record through its field list.
#define WIRE_RECORD_CODEC(R)                                                                                 \
    static_assert(Wire::RecordWidth<R>() == R::kSize, "the fields of " #R " must add up to its kSize");      \
    QByteArray R::Encode() const                                                                             \
    {                                                                                                        \
        return Wire::EncodeRecord(*this);                                                                    \
    }                                                                                                        \
    std::optional<R> R::Decode(const void* data, qsizetype size)                                             \
    {                                                                                                        \
        return Wire::DecodeRecord<R>(data, size);                                                            \
    }

namespace Detail {
template <auto Member> struct FieldCodec<IntField<Member>> {
    using T = MemberType<Member>;
    using E = typename Elements<T>::Type;
    static constexpr qsizetype kWidth = Elements<T>::kCount * qsizetype(sizeof(E));
    template <class R> static void Put(ByteWriter& w, const R& record)
    {
        ForEach(record.*Member, [&](const E& v) { PutInt(w, v); });
    }
    template <class R> static void Get(ByteReader& r, R& record)
    {
        ForEach(record.*Member, [&](E& v) { v = GetInt<E>(r); });
    }
};

template <auto Member, qsizetype N> struct FieldCodec<TextField<Member, N>> {
    using T = MemberType<Member>;
    static_assert(std::is_same_v<typename Elements<T>::Type, QString>, "a Text field is a QString");
    static constexpr qsizetype kWidth = Elements<T>::kCount * N;
    template <class R> static void Put(ByteWriter& w, const R& record)
    {
        ForEach(record.*Member, [&](const QString& s) { w.Text(s, N); });
    }
    template <class R> static void Get(ByteReader& r, R& record)
    {
        ForEach(record.*Member, [&](QString& s) { s = r.Text(N); });
    }
};

template <auto Member, qsizetype N> struct FieldCodec<RawField<Member, N>> {
    static_assert(std::is_same_v<MemberType<Member>, QByteArray>, "a Raw field is a QByteArray");
    static constexpr qsizetype kWidth = N;
    template <class R> static void Put(ByteWriter& w, const R& record) { w.Fixed(record.*Member, N); }
    template <class R> static void Get(ByteReader& r, R& record) { record.*Member = r.Raw(N); }
};

template <auto Member> struct FieldCodec<NestedField<Member>> {
    using T = MemberType<Member>;
    using E = typename Elements<T>::Type;
    static constexpr qsizetype kWidth = Elements<T>::kCount * RecordWidth<E>();
    template <class R> static void Put(ByteWriter& w, const R& record)
    {
        ForEach(record.*Member, [&](const E& e) { EncodeFields(w, e, E::Fields()); });
    }
    template <class R> static void Get(ByteReader& r, R& record)
    {
        ForEach(record.*Member, [&](E& e) { DecodeFields(r, e, E::Fields()); });
    }
};

template <qsizetype N> struct FieldCodec<PadField<N>> {
    static constexpr qsizetype kWidth = N;
    template <class R> static void Put(ByteWriter& w, const R&) { w.Zeros(N); }
    template <class R> static void Get(ByteReader& r, R&) { r.Skip(N); }
};
} // namespace Detail

} // namespace Wire
