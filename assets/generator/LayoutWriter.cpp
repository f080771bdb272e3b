/*
 * Turns element and animation tables into the bytes of GameMap and AniMap files. Both writers
 * start from the shared XML head, append one self-closing record per entry through Record, and
 * close with the shared tail. Texts go through Gbk first, which encodes and escapes them; if any
 * text fails, the writer returns an empty array instead of a partial file. Record appends straight
 * into the caller's buffer, so each record must be opened, filled and ended before the next one
 * starts.
 */
#include "assets/generator/LayoutWriter.h"

#include <QStringEncoder>
#include <cstdio>

namespace LayoutFile {

namespace {

// Which optional attributes a GameMap record carries (its "m" value).
enum MaskBit : quint32 {
    // WriteGameMap sets each bit here exactly when it writes the matching optional attribute, so a
    // new attribute needs both its bit and its write.
    MaskPicture = 0x1,
    MaskPw = 0x8,
    MaskPh = 0x10,
    MaskBackground = 0x40,
    MaskVisible = 0x100,
    MaskTile = 0x400,
    MaskBottomOff = 0x20000,
    MaskRightOff = 0x40000,
    MaskCenterX = 0x80000,
    MaskCenterY = 0x100000,
    MaskName = 0x8000000,
    MaskText = 0x10000000,
    MaskFont = 0x20000000,
    MaskTextAlign = 0x80000000,
};

class Record {
public:
    // The tag is written at construction and attributes are appended in call order, so their order
    // in the file is the order of the calls.
    explicit Record(QByteArray* out, const QByteArray& tag)
        : m_out(out)
    {
        *m_out += '<' + tag;
    }
    // The value is written unchanged between the quotes; texts must already be escaped by Gbk.
    void Text(const char* key, const QByteArray& value)
    {
        *m_out += ' ' + QByteArray(key) + "=\"" + value + '"';
    }
    void Int(const char* key, long long value) { Text(key, QByteArray::number(value)); }
    void Float(const char* key, float value)
    {
        char buffer[32];
        // Two decimals: 1.5f is written as "1.50".
        std::snprintf(buffer, sizeof buffer, "%.2f", double(value));
        Text(key, buffer);
    }
    void End() { *m_out += "/>\r\n"; }

private:
    QByteArray* m_out;
};

// GBK with the five XML escapes; a text GBK cannot hold fails the file.
bool Gbk(const QString& text, QByteArray* out)
{
    // isValid also covers a codec this Qt build does not know, which fails every text.
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || !encoder.isValid())
        return false;
    // The escapes can run on the encoded bytes because GBK's second bytes start at 0x40, above all
    // five escaped characters. '&' goes first so the ampersands of later escapes are not escaped
    // again.
    bytes.replace('&', "&amp;");
    bytes.replace('<', "&lt;");
    bytes.replace('>', "&gt;");
    bytes.replace('"', "&quot;");
    bytes.replace('\'', "&apos;");
    *out = bytes;
    return true;
}

const char kHead[] = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<HEAD>\r\n";
const char kTail[] = "</HEAD>\r\n";

} // namespace

QByteArray WriteGameMap(const std::vector<Element>& elements, int designWidth, int designHeight)
{
    QByteArray out = kHead;
    int index = 0;
    for (const Element& e : elements) {
        QByteArray name, picture, text, font, library;
        if (!Gbk(e.name, &name) || !Gbk(e.picture, &picture) || !Gbk(e.text, &text) || !Gbk(e.font, &font)
            || !Gbk(e.library, &library))
            return QByteArray();
        // The integer centre: x=100, w=51 gives (100+100+51)/2 = 125.
        const int cx = (e.x + e.x + e.w) / 2;
        const int cy = (e.y + e.y + e.h) / 2;
        // The name bit is always set because "t" is always written.
        quint32 mask = MaskName;
        auto set = [&mask](bool on, quint32 bit) {
            if (on)
                mask |= bit;
        };
        set(!picture.isEmpty(), MaskPicture);
        set(e.picW != 0, MaskPw);
        set(e.picH != 0, MaskPh);
        set(e.background, MaskBackground);
        set(e.visible, MaskVisible);
        set(e.tile, MaskTile);
        set(e.down == V::Bottom, MaskBottomOff);
        set(e.across == H::Right, MaskRightOff);
        set(e.across == H::Centre, MaskCenterX);
        set(e.down == V::Middle, MaskCenterY);
        set(!text.isEmpty(), MaskText);
        set(!font.isEmpty(), MaskFont);
        set(e.align != 0, MaskTextAlign);

        Record r(&out, "ID" + QByteArray::number(index));
        r.Int("m", mask);
        if (!picture.isEmpty())
            r.Text("p", picture);
        // The drawing position is one-based and follows list order, while the tag number is
        // zero-based.
        r.Int("od", index + 1);
        r.Int("x", e.x);
        r.Int("y", e.y);
        r.Int("w", e.w);
        r.Int("h", e.h);
        // The picture's source rectangle and the one it started from.
        if (e.picW != 0)
            r.Int("pw", e.picW);
        if (e.picH != 0)
            r.Int("ph", e.picH);
        if (e.picW != 0)
            r.Int("pwt", e.picW);
        if (e.picH != 0)
            r.Int("pht", e.picH);
        if (e.background)
            r.Int("back", 1);
        r.Int("s", e.order);
        // Only visible elements get "hd"; hidden ones carry neither the attribute nor the mask
        // bit.
        if (e.visible)
            r.Int("hd", 0);
        // Offsets are measured from the element's centre: with height 768, y=700 and h=40, cy is
        // 720 and "djbs" is 48. The centred offsets are signed, negative left of or above the
        // view's centre.
        if (e.down == V::Bottom)
            r.Int("djbs", designHeight - cy);
        if (e.across == H::Right)
            r.Int("djrs", designWidth - cx);
        if (e.across == H::Centre)
            r.Int("djcxs", cx - designWidth / 2);
        if (e.down == V::Middle)
            r.Int("djcys", cy - designHeight / 2);
        r.Text("t", name);
        if (!text.isEmpty())
            r.Text("text", text);
        if (!font.isEmpty())
            r.Text("font", font);
        if (e.align != 0)
            r.Int("talign", e.align);
        if (!library.isEmpty())
            r.Text("dn", library);
        if (e.pictureId != 0)
            r.Int("dr", e.pictureId);
        if (e.tile)
            r.Int("pp", 1);
        r.End();
        ++index;
    }
    return out + kTail;
}

// Types are numbered by their position, so an item's type is an index into this list.
QByteArray WriteAniMap(const std::vector<AnimationType>& types, const std::vector<AnimationItem>& items)
{
    QByteArray out = kHead;
    for (size_t k = 0; k < types.size(); ++k) {
        QByteArray name;
        if (!Gbk(types[k].name, &name))
            return QByteArray();
        Record r(&out, "AniType" + QByteArray::number(qsizetype(k)));
        r.Int("id", qsizetype(k));
        r.Text("name", name);
        // At most five captions. An empty caption is left out but still uses its number, so the
        // captions that follow keep their slots.
        for (size_t p = 0; p < types[k].captions.size() && p < 5; ++p) {
            QByteArray caption;
            if (!Gbk(types[k].captions[p], &caption))
                return QByteArray();
            if (!caption.isEmpty())
                r.Text(("pname" + QByteArray::number(qsizetype(p + 1))).constData(), caption);
        }
        r.End();
    }
    for (size_t k = 0; k < items.size(); ++k) {
        const AnimationItem& item = items[k];
        QByteArray name;
        if (!Gbk(item.name, &name))
            return QByteArray();
        Record r(&out, "ItemAni" + QByteArray::number(qsizetype(k)));
        r.Int("id", qsizetype(k));
        r.Text("name", name);
        r.Int("anitype", item.type);
        r.Int("aniframe", 0);
        r.Int("anispeed", item.speedMs);
        r.Int("aniseries", item.loop ? 1 : 0);
        r.Int("aniendframeshow", item.keepAtEnd ? 1 : 0);
        r.Int("show", 1);
        // Only nonzero parameters are written, each under its positional number.
        for (size_t p = 0; p < item.params.size() && p < 5; ++p)
            if (item.params[p] != 0.0f)
                r.Float(("fparm" + QByteArray::number(qsizetype(p + 1))).constData(), item.params[p]);
        r.End();
    }
    return out + kTail;
}

QString FontText(int pixelHeight, bool bold, const QString& face, int red, int green, int blue)
{
    // Red sits in the low byte: red 255, green 128, blue 0 gives 0x0080FF, written as 33023.
    const unsigned colour = unsigned(red) | (unsigned(green) << 8) | (unsigned(blue) << 16);
    // The height gets a leading minus (12 becomes "-12"), and the weight is 700 for bold, 400
    // otherwise. The face is not encoded here; that happens when WriteGameMap writes the element.
    return QStringLiteral("-%1,0,0,0,%2,0,0,0,134,3,2,1,2,%3,%4")
        .arg(pixelHeight)
        .arg(bold ? 700 : 400)
        .arg(face)
        .arg(colour);
}

} // namespace LayoutFile
