// Match and award pictures (the award certificate with its two buttons, the
// match-message box, the table view's voice button) and the sample data
// files the clients read at start-up: the prize and shop catalogues.
#include "assets/generator/Catalog.h"
#include "assets/generator/Draw.h"
#include "assets/generator/Parts.h"

#include <QPainterPath>
#include <cerrno>
#include <cstdio>
#include <iconv.h>

using namespace Skin;

namespace {

// Shared colours: the red of the outline, the corner diamonds and the date band, the gold of the
// rules, and the parchment gradient's two ends.
const QColor kCertRed(150, 28, 30);
const QColor kCertGold(196, 150, 52);
const QColor kParchTop(252, 244, 218);
const QColor kParchBottom(240, 224, 182);

// The files' code page: GBK. A character it cannot hold is a fault of the
// sample texts below, reported and left out.
QByteArray ToGbk(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open("CP936", "UTF-8");
    // When the converter cannot be opened, the UTF-8 bytes come back unconverted.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return utf8;
    // A GBK character takes at most two bytes and its UTF-8 form at least one, so twice the input
    // length holds the result. For example, 金 is three UTF-8 bytes and two GBK bytes.
    QByteArray out(utf8.size() * 2 + 4, '\0');
    // iconv takes a non-const input pointer but only reads through it.
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == size_t(-1)) {
            // On a character GBK cannot hold (EILSEQ) or a cut-off sequence (EINVAL), one input
            // byte is skipped and conversion resumes. Any other error ends the loop and keeps what
            // has been converted so far.
            if (errno != EILSEQ && errno != EINVAL)
                break;
            std::fprintf(stderr, "skin generator: a sample text is not GBK\n");
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    // outLeft is the unused tail of the buffer, so cutting it off leaves exactly the converted
    // bytes.
    out.truncate(out.size() - qsizetype(outLeft));
    return out;
}

QString XmlAttr(QString text)
{
    // The ampersand has to be replaced first. Done later, it would also turn the & of the entities
    // already inserted into &amp;amp;.
    text.replace(u'&', QStringLiteral("&amp;"));
    text.replace(u'"', QStringLiteral("&quot;"));
    text.replace(u'<', QStringLiteral("&lt;"));
    text.replace(u'>', QStringLiteral("&gt;"));
    return text;
}

// ---- the certificate ------------------------------------------------------------------

void Certificate(QPainter& p, const QRect& r)
{
    // The outline stays sharp: every pixel outside it is the key.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(kCertRed);
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 14, 14);
    // The paper sits 7 pixels inside r, which leaves a red border that width all round.
    const QRect paper = r.adjusted(7, 7, -7, -7);
    p.setBrush(kParchTop);
    p.drawRoundedRect(paper, 8, 8);
    p.restore();
    p.save();
    // The 3-pixel inset keeps the square gradient within the paper's rounded corners, whose radius
    // is 8.
    p.setClipRect(paper.adjusted(3, 3, -3, -3));
    VerticalGradient(p, paper.adjusted(3, 3, -3, -3), kParchTop, kParchBottom);
    p.restore();

    // Double gold frame with a diamond at each corner.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kCertGold, 2));
    p.drawRect(QRectF(paper).adjusted(7, 7, -7, -7));
    p.setPen(QPen(kCertGold, 1));
    // The 1-pixel inner rule lies on half coordinates, so with antialiasing it covers whole pixels
    // instead of smearing across two.
    p.drawRect(QRectF(paper).adjusted(11.5, 11.5, -11.5, -11.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kCertRed);
    // Each diamond is centred on a corner of the outer rule and reaches 7 pixels out in every
    // direction, covering the join of its two lines.
    const QRectF inner = QRectF(paper).adjusted(7, 7, -7, -7);
    for (const QPointF& c : { inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight() }) {
        const QPolygonF diamond(
            { c + QPointF(0, -7), c + QPointF(7, 0), c + QPointF(0, 7), c + QPointF(-7, 0) });
        p.drawPolygon(diamond);
    }

    // Title with an ornamental rule below it.
    QFont title(QStringLiteral("AR PL UKai CN"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(178, 24, 24));
    // The title box spans r's full width, so the text centres across it. The rule from 130 to 270
    // and the dot at 200 are centred on the 400-pixel width that AddMatchAndAwardSkin gives.
    p.drawText(QRect(r.left(), 26, r.width(), 52), Qt::AlignCenter, QStringLiteral("奖  状"));
    p.setPen(QPen(kCertGold, 2));
    p.drawLine(QPointF(130, 84), QPointF(270, 84));
    p.setBrush(kCertGold);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(200, 84), 3.5, 3.5);

    // A seal at the lower left, clear of the texts and the buttons.
    const QPointF seal(64, 206);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 40, 40), 3));
    p.drawEllipse(seal, 28, 28);
    p.setPen(QPen(QColor(200, 40, 40), 1));
    p.drawEllipse(seal, 22, 22);
    QFont sealFont(QStringLiteral("AR PL UKai CN"));
    sealFont.setPixelSize(17);
    sealFont.setBold(true);
    p.setFont(sealFont);
    p.setPen(QColor(200, 40, 40));
    // The text box is the inner ring's 44-pixel square, centred on the seal.
    p.drawText(QRectF(seal.x() - 22, seal.y() - 22, 44, 44), Qt::AlignCenter, QStringLiteral("赛事\n专用"));

    // The band under the white date line.
    p.setPen(Qt::NoPen);
    p.setBrush(kCertRed);
    p.drawRoundedRect(QRectF(226, 255, 144, 22), 5, 5);
    // This undoes the save made before the gold frame and hands the caller back its hint, pen,
    // brush and font.
    p.restore();
}

void CertificateButton(QPainter& p, const QRect& r, const QString& text)
{
    Strip(p, r, 4, [&text](QPainter& q, const QRect& face, State s) {
        // Pressed faces shift the label 1 pixel right and down so the button looks pushed in.
        // Disabled faces take InkOf's colour; the rest use dark red.
        const QRect at = s == Pressed ? face.translated(1, 1) : face;
        CentredText(q, at, text, s == Disabled ? InkOf(s) : QColor(120, 24, 24), 13, true);
    });
}

// ---- the match-message box --------------------------------------------------------------

void MatchMessage(QPainter& p, const QRect& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(90, 140, 210), 1));
    p.setBrush(QColor(18, 36, 84));
    p.drawRoundedRect(r.adjusted(0, 0, -1, -1), 12, 12);
    p.restore();
    p.save();
    // The gradient covers only the upper half of the inside, which gives a sheen while the lower
    // half keeps the flat fill. At 270 by 72 it is 262 by 32.
    p.setClipRect(r.adjusted(4, 4, -4, -4));
    VerticalGradient(
        p, QRect(4, 4, r.width() - 8, r.height() / 2 - 4), QColor(40, 70, 140), QColor(20, 40, 92));
    p.restore();
    // A cup at the left, beside the text place (57, 16, 200 x 40).
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor gold(240, 190, 60);
    p.setPen(QPen(gold.darker(140), 1));
    p.setBrush(gold);
    // The bowl is a straight rim from x 18 to 42 at y 18, with two curves meeting at (30, 44)
    // below its middle.
    QPainterPath cup;
    cup.moveTo(18, 18);
    cup.lineTo(42, 18);
    cup.quadTo(42, 42, 30, 44);
    cup.quadTo(18, 42, 18, 18);
    p.drawPath(cup);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, 2));
    // Qt counts arc angles in sixteenths of a degree. The left handle spans 90° to 270° and bulges
    // left; the right one spans 270° onward and bulges right.
    p.drawArc(QRectF(11, 21, 10, 12), 90 * 16, 180 * 16);
    p.drawArc(QRectF(39, 21, 10, 12), 270 * 16, 180 * 16);
    p.setBrush(gold);
    p.setPen(Qt::NoPen);
    // The stem and the 18-wide foot are both centred on x 30, under the bowl's lowest point.
    p.drawRect(QRectF(28, 44, 4, 6));
    p.drawRoundedRect(QRectF(21, 50, 18, 5), 2, 2);
    p.restore();
}

// ---- the voice button -------------------------------------------------------------------

void VoiceButton(QPainter& p, const QRect& r)
{
    Strip(p, r, 5, [](QPainter& q, const QRect& face, State s) {
        const QRect f = s == Pressed ? face.translated(1, 1) : face;
        const QColor ink = InkOf(s);
        q.save();
        // With antialiasing off, the small microphone keeps crisp single-pixel edges.
        q.setRenderHint(QPainter::Antialiasing, false);
        q.setPen(Qt::NoPen);
        q.setBrush(ink);
        // A microphone: head, stand and foot.
        const int cx = f.center().x();
        q.drawRoundedRect(QRect(cx - 3, f.top() + 5, 7, 10), 3, 3);
        q.setBrush(Qt::NoBrush);
        q.setPen(QPen(ink, 1));
        // The holder is the lower half of a 13-wide ellipse around the 7-wide head. Below it, a
        // 2-pixel stand meets a 7-pixel foot.
        q.drawArc(QRect(cx - 6, f.top() + 8, 13, 10), 180 * 16, 180 * 16);
        q.drawLine(cx, f.top() + 18, cx, f.top() + 20);
        q.drawLine(cx - 3, f.top() + 20, cx + 3, f.top() + 20);
        q.restore();
    });
}

// ---- sample data ----------------------------------------------------------------------------


struct SamplePrize {
    int id;
    const char* name;
    const char* type;
    const char* value;
    const char* detail;
};

QByteArray PrizeXml()
{
    const SamplePrize prizes[] = {
        { 1, "金杯", "奖杯", "100元", "冠军奖杯$镀金，高二十厘米" },
        { 2, "银杯", "奖杯", "60元", "亚军奖杯$镀银，高十八厘米" },
        { 3, "铜杯", "奖杯", "30元", "季军奖杯$古铜色，高十五厘米" },
        { 4, "纪念徽章", "徽章", "10元", "参赛纪念徽章" },
    };
    // The document is built as a QString and converted to GBK only at the end, so escaping and
    // substitution work on Unicode. Lines end in CR LF.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<PrizeHead>\r\n");
    for (const SamplePrize& s : prizes) {
        // %1 fills both PrizeID and ItemSort, and %2 fills both PrizeName and PrizeOtherName. The
        // four-string arg replaces %2 to %5 in a single pass, so a % in a text is never read as a
        // marker.
        xml += QStringLiteral("  <Prize PrizeID=\"%1\" PrizeName=\"%2\" PrizeType=\"%3\" PrizeFormat=\"件\" "
                              "PrizeSend=\"邮寄\" PrizeValue=\"%4\" PrizeOtherName=\"%2\" "
                              "PrizeDetailInfo=\"%5\" Version=\"1\" PrizeWay=\"1\" PlateSort=\"1\" "
                              "ItemSort=\"%1\"/>\r\n")
                   .arg(s.id)
                   .arg(XmlAttr(QString::fromUtf8(s.name)), XmlAttr(QString::fromUtf8(s.type)),
                       XmlAttr(QString::fromUtf8(s.value)), XmlAttr(QString::fromUtf8(s.detail)));
    }
    xml += QStringLiteral("</PrizeHead>\r\n");
    return ToGbk(xml);
}

struct SampleShopItem {
    int id;
    const char* name;
    const char* type;
    int price;
    int slot;
    int sex;
    const char* detail;
};

QByteArray ShopXml()
{
    // No placements: the samples name no show pictures, so nobody wears them
    // on a seat panel; awards name them.
    const SampleShopItem items[] = {
        { 101, "红色礼帽", "头饰", 500, 1, 0, "比赛奖品$戴上它更显神气" },
        { 102, "冠军披风", "服装", 2000, 3, 0, "冠军专属披风" },
        { 103, "幸运手环", "饰品", 300, 5, 0, "据说能带来好牌" },
    };
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<ShopHead>\r\n");
    for (const SampleShopItem& s : items) {
        // Each arg fills the lowest marker still left, so the calls must follow the marker order:
        // id, then three strings, then price, slot and sex. For item 101 this gives
        // ShopValue="500", ShopTypeEx="1" and ShopSex="0".
        xml += QStringLiteral("  <Shop ShopID=\"%1\" ShopName=\"%2\" ShopType=\"%3\" ShopDetailInfo=\"%4\" "
                              "ShopValue=\"%5\" Version=\"1\" PlateSort=\"1\" ItemSort=\"%1\" "
                              "ShopTypeEx=\"%6\" ShopSex=\"%7\" ValidDay=\"30\" InnerType=\"0\" "
                              "FashionType=\"0\" OverlayType=\"0\">\r\n  </Shop>\r\n")
                   .arg(s.id)
                   .arg(XmlAttr(QString::fromUtf8(s.name)), XmlAttr(QString::fromUtf8(s.type)),
                       XmlAttr(QString::fromUtf8(s.detail)))
                   .arg(s.price)
                   .arg(s.slot)
                   .arg(s.sex);
    }
    xml += QStringLiteral("</ShopHead>\r\n");
    return ToGbk(xml);
}

} // namespace

void AddMatchAndAwardSkin(Catalog& c)
{
    const QString matchRoom = QStringLiteral("Pic/LobbyView/MatchRoom/");
    // Certificate draws at fixed coordinates, which assume the 400 by 300 size given here.
    c.AddPicture(matchRoom + QStringLiteral("奖状.bmp"), 400, 300, Certificate);
    c.AddPicture(matchRoom + QStringLiteral("奖状按钮保存.bmp"), 5 * 56, 21,
        [](QPainter& p, const QRect& r) { CertificateButton(p, r, QStringLiteral("保 存")); });
    c.AddPicture(matchRoom + QStringLiteral("奖状按钮关闭.bmp"), 5 * 56, 21,
        [](QPainter& p, const QRect& r) { CertificateButton(p, r, QStringLiteral("关 闭")); });

    const QString skin = InEachProgram(QStringLiteral("Image/frame01/"));
    c.AddPicture(skin + QStringLiteral("比赛消息.bmp"), 270, 72, MatchMessage);
    c.AddPicture(skin + QStringLiteral("语音.bmp"), 5 * 25, 25, VoiceButton);

    // Both catalogues are stored as bytes that ToGbk has already converted.
    c.AddTextFile(QStringLiteral("Pic/Prize/Prize.xml"), PrizeXml());
    c.AddTextFile(QStringLiteral("Pic/Shop/Shop.xml"), ShopXml());
}
