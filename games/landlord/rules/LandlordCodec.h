#pragma once
// Field helpers shared by the landlord records' encoders and decoders.
#include "foundation/core/ByteIo.h"
#include "games/landlord/rules/LandlordMessages.h"

#include <optional>

namespace LandlordCodec {
void WriteRow(Wire::ByteWriter& w, std::span<const CardId> cards);
void ReadRow(Wire::ByteReader& r, std::span<CardId> cards);
void WriteHand(Wire::ByteWriter& w, const HandRecord& h);
HandRecord ReadHand(Wire::ByteReader& r);
void WriteBids(Wire::ByteWriter& w, const BidBlock& b);
BidBlock ReadBids(Wire::ByteReader& r);
// A seat of the table or -1.
bool SeatOrNone(int seat);
// Logs why a message is dropped for a seat byte that is no seat of the table.
std::nullopt_t RefuseSeat(std::uint32_t id, const char* field, int seat);
} // namespace LandlordCodec
