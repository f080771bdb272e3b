#pragma once
// The staged landlord layout in an offscreen table view, with the card
// placement of the landlord table (hands, played cards, bottom cards, marks,
// the clock) done the way the client places them, so tests can look at what
// a real table shows at a given view size and card scale.
#include "foundation/core/GbkCodec.h"
#include "foundation/pictures/FontSetup.h"
#include "foundation/pictures/PictureLoader.h"
#include "layout/ElementPictures.h"
#include "layout/GameView.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace LandlordTable {

inline QString StageDir()
{
    return QStringLiteral(GAME_STAGE_DIR);
}
inline QString ProgramDir()
{
    return StageDir() + QStringLiteral("/landlord-client");
}
inline const QString kLibrary = QStringLiteral("CardArt.dll");

// The card picture library is registered once for the whole test program,
// as the table view does when it is created.
inline bool RegisterCardLibrary()
{
    static const bool registered
        = PictureLoader::RegisterResourceBundle(StageDir() + QStringLiteral("/CardArt.dll"), kLibrary);
    return registered;
}

// A face-down placeholder of a seat's hand.
inline int Hidden(int seat, int i)
{
    return -64 * seat - 11 - i;
}

class Table {
public:
    // The layout loaded into a view of that client size; `large` is the
    // settings' "large": the cards grow with the view.
    Table(int width, int height, bool large = true)
    {
        InstallFontSubstitutions();
        RegisterCardLibrary();
        ElementPictures::SetProgramFolder(ProgramDir());
        m_view.resize(width, height);
        m_loaded = m_view.Layout().LoadLayoutFiles(ProgramDir(), QStringLiteral("landlord-client"));
        m_scale = large ? std::clamp(std::min(width / 760.0, height / 560.0), 1.0, 1.5) : 1.0;
    }
    ~Table() { ElementPictures::SetProgramFolder(QString()); }

    bool Loaded() const { return m_loaded; }
    CGameView& View() { return m_view; }
    CLayoutController& Layout() { return m_view.Layout(); }
    double Scale() const { return m_scale; }
    int Width() const { return m_view.width(); }
    int Height() const { return m_view.height(); }

    LayoutElement* Find(const QString& name) { return Layout().FindElementByName(name); }
    Rect RectOf(const QString& name)
    {
        const LayoutElement* e = Find(name);
        return e ? e->m_rcPos : Rect {};
    }

    // The picture element of a card at a view position: side faces or the
    // big face, backs for placeholders.
    static QString CardPicture(int pos, int card)
    {
        if (card <= -10)
            return pos == 0 ? QStringLiteral("背面小牌-00")
                            : (pos == 1 ? QStringLiteral("背面小牌-02") : QStringLiteral("背面大牌-03"));
        const char* group = pos == 0 ? "左侧小牌" : (pos == 1 ? "右侧小牌" : "正面大牌");
        return QString::fromUtf8(group) + QString::asprintf("-%02d", card % 100);
    }

    // Card size of a position at the table's scale.
    QSize CardSize(int pos)
    {
        const char* face = pos == 0 ? "左侧小牌-00" : (pos == 1 ? "右侧小牌-00" : "正面大牌-00");
        const LayoutElement* e = Find(QString::fromUtf8(face));
        if (!e)
            return {};
        return QSize(int(e->m_rcPos.Width() * m_scale), int(e->m_rcPos.Height() * m_scale));
    }

    int HandStep(int pos, const std::vector<int>& cards) const
    {
        if (pos == 2)
            return int(19 * m_scale);
        const bool faceUp = std::any_of(cards.begin(), cards.end(), [](int c) { return c >= 0; });
        if (faceUp)
            return int(15 * m_scale);
        return cards.size() <= 10 ? 15 : 3;
    }

    // A hand as the table draws it; raised own cards stand 20 pixels higher,
    // as a click raises them. (A redraw of the hand puts them 20 x scale
    // higher, while the buttons keep 20 pixels above the hand at every
    // scale: that lets a raised card reach under the buttons by up to ten
    // pixels at the largest scale, whatever the layout says.)
    std::vector<Rect> DrawHand(int pos, const std::vector<int>& cards, const std::set<int>& raised = {})
    {
        std::vector<Rect> out;
        const QSize size = CardSize(pos);
        const int step = HandStep(pos, cards);
        const int n = int(cards.size());
        const LayoutElement* anchor = Find(QStringLiteral("居中-%1").arg(pos, 2, 10, QLatin1Char('0')));
        if (!anchor)
            return out;
        const int centreY = (anchor->m_rcPos.top + anchor->m_rcPos.bottom) / 2;
        for (int k = 0; k < n; ++k) {
            int x, y, order;
            if (pos == 2) {
                x = (Width() - (n - 1) * step - size.width()) / 2 + k * step;
                y = Height() - size.height() - (raised.count(cards[k]) ? 20 : 0);
                order = anchor->m_nOrder + k;
            } else {
                x = pos == 0 ? anchor->m_rcPos.left : Width() - size.width() - 92;
                y = centreY - ((n - 1) * step + size.height()) / 2 + k * step;
                order = pos == 0 ? anchor->m_nOrder + k : anchor->m_nOrder - k;
            }
            out.push_back(
                Place(QStringLiteral("new_发%1_%2_%3").arg(pos).arg(CardPicture(pos, cards[k])).arg(cards[k]),
                    CardPicture(pos, cards[k]), Rect::FromXYWH(x, y, size.width(), size.height()), order));
        }
        return out;
    }

    std::vector<Rect> ShowPlayed(int pos, const std::vector<int>& cards)
    {
        std::vector<Rect> out;
        const QSize size = CardSize(2);
        const int w1 = CardSize(1).width();
        const int d = int(19 * m_scale);
        const int n = int(cards.size());
        const LayoutElement* anchor = Find(QStringLiteral("出牌位-%1").arg(pos, 2, 10, QLatin1Char('0')));
        if (!anchor)
            return out;
        for (int k = 0; k < n; ++k) {
            int x, y;
            if (pos == 0) {
                x = 100 + size.width() + k * d;
                y = anchor->m_rcPos.top;
            } else if (pos == 1) {
                x = Width() - size.width() - w1 - 112 - (n - 1 - k) * d;
                y = anchor->m_rcPos.top;
            } else {
                x = (Width() - (n - 1) * d - size.width()) / 2 + k * d;
                y = Height() - 2 * size.height() - 30;
            }
            const QString picture
                = QStringLiteral("正面大牌-%1").arg(cards[k] % 100, 2, 10, QLatin1Char('0'));
            out.push_back(Place(QStringLiteral("new_出_%1_%2").arg(pos).arg(cards[k]), picture,
                Rect::FromXYWH(x, y, size.width(), size.height()), anchor->m_nOrder + k));
        }
        return out;
    }

    // The three bottom cards (unscaled) and their background.
    std::vector<Rect> ShowBottom(const std::vector<int>& cards)
    {
        std::vector<Rect> out;
        const LayoutElement* anchor = Find(QStringLiteral("位置底牌-00"));
        LayoutElement* back = Find(QStringLiteral("分背景-00"));
        if (!anchor || !back)
            return out;
        const int base = Layout().GetGroupTopOrder(QStringLiteral("new_发")) + 10000;
        back->m_nOrder = base + 1;
        back->m_bHidden = false;
        out.push_back(back->m_rcPos);
        const int count = int(cards.size());
        const int b = anchor->m_rcPos.Width();
        for (int i = 0; i < count; ++i) {
            const QString picture = cards[i] < 0
                ? QStringLiteral("背面大牌-03")
                : QStringLiteral("正面大牌-%1").arg(cards[i] % 100, 2, 10, QLatin1Char('0'));
            const LayoutElement* templ = Find(picture);
            const int x = (Width() - b - 80 * (count - 1)) / 2 + 80 * i;
            out.push_back(Place(QStringLiteral("new_底_%1").arg(i), picture,
                Rect::FromXYWH(x, anchor->m_rcPos.top, templ->m_rcPos.Width(), templ->m_rcPos.Height()),
                base + 2 + i, 1.0));
        }
        return out;
    }

    // The clock pointing at a position: digits, arrow and frame.
    std::vector<Rect> ShowClock(int pos, int seconds)
    {
        std::vector<Rect> out;
        const LayoutElement* place = Find(QStringLiteral("时间位置-00"));
        if (!place)
            return out;
        const QString text = QString::asprintf("%02d", seconds);
        const int above = Layout().GetGroupTopOrder(QStringLiteral("new_出")) + 1;
        for (int i = 0; i < text.size(); ++i) {
            const QString digit = QStringLiteral("时间-0") + text[i];
            const LayoutElement* templ = Find(digit);
            const int x = place->m_rcPos.left + i * templ->m_rcPicOrig.Width();
            out.push_back(Place(QStringLiteral("new_时间_%1_%2").arg(i).arg(text[i]), digit,
                Rect::FromXYWH(x, place->m_rcPos.top, templ->m_rcPos.Width(), templ->m_rcPos.Height()),
                std::max(above, templ->m_nOrder), 1.0));
        }
        for (const QString& name : { QStringLiteral("时间方向-%1").arg(pos, 2, 10, QLatin1Char('0')),
                 QStringLiteral("时间外框-00") }) {
            if (LayoutElement* e = Find(name)) {
                e->m_bHidden = false;
                out.push_back(e->m_rcPos);
            }
        }
        return out;
    }

    // A named element shown where the layout puts it.
    Rect Show(const QString& name, const QString& text = QString())
    {
        LayoutElement* e = Find(name);
        if (!e)
            return {};
        if (!text.isNull())
            e->SetText(text);
        e->m_bHidden = false;
        return e->m_rcPos;
    }

    // A copy of a template moved onto an anchor (marks: landlord, bid,
    // auto-play).
    Rect MarkAt(const QString& templateName, const QString& anchorName, const QString& cloneName)
    {
        const LayoutElement* anchor = Find(anchorName);
        const LayoutElement* templ = Find(templateName);
        if (!anchor || !templ)
            return {};
        return Place(cloneName, templateName,
            Rect::FromXYWH(
                anchor->m_rcPos.left, anchor->m_rcPos.top, templ->m_rcPos.Width(), templ->m_rcPos.Height()),
            templ->m_nOrder, 1.0);
    }

private:
    Rect Place(
        const QString& name, const QString& templateName, const Rect& rect, int order, double zoom = -1)
    {
        const LayoutElement* templ = Find(templateName);
        LayoutElement* e = Layout().CloneElement(templ, "%s", name.toUtf8().constData());
        if (!e)
            return {};
        e->m_rcPos = rect;
        e->m_nOrder = order;
        e->m_fZoom = float(zoom < 0 ? m_scale : zoom);
        e->m_bHidden = false;
        return rect;
    }

    CGameView m_view;
    bool m_loaded = false;
    double m_scale = 1.0;
};

} // namespace LandlordTable
