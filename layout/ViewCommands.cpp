// The view's command dispatch: editor commands, voice clips with their
// five-second rule, the voice clip menu and the match-information panel.
#include "layout/ViewCommands.h"

#include "layout/GameView.h"

#include <QAbstractButton>
#include <QMenu>
#include <ctime>

namespace ViewCommand {
namespace {

// The clock is a function-local static built on first use. It starts as calendar seconds from
// time(), and SetVoiceClock replaces it.
std::function<std::int64_t()>& ClockRef()
{
    static std::function<std::int64_t()> clock = [] { return std::int64_t(std::time(nullptr)); };
    return clock;
}

// One time for the whole process: a new table view does not restart the wait.
std::int64_t g_lastVoiceClip = 0;

} // namespace

// Ids outside 32806..32842 are not editor commands. Inside that range, the listed ids continue or
// do nothing, and every other id, for example 32806, ends at the editor.
EditorCommandKind ClassifyEditorCommand(std::uint16_t id)
{
    if (id < kFirstEditorCommand || id > kLastEditorCommand)
        return EditorCommandKind::None;
    switch (id) {
    // Front and back of the arrange menu, new, and the rectangle switch.
    case 32817:
    case 32818:
    case 32819:
    case 32826:
        return EditorCommandKind::Continues;
    // Menu items without an operation (copy and fill are shown disabled).
    case 32823:
    case 32825:
    case 32828:
    case 32832:
    case 32834:
    case 32836:
    case 32839:
    case 32840:
        return EditorCommandKind::None;
    default:
        return EditorCommandKind::Ends;
    }
}

std::vector<VoiceMenuItem> VoiceMenuItems(const QStringList& clips, bool numberPrefix)
{
    std::vector<VoiceMenuItem> items;
    items.reserve(size_t(clips.size()));
    for (qsizetype i = 0; i < clips.size(); ++i) {
        // With numberPrefix the first three characters are dropped before the extension is cut.
        // Only the last dot counts, so "a.b.wav" becomes "a.b".
        const QString name = numberPrefix ? clips[i].mid(3) : clips[i];
        const qsizetype dot = name.lastIndexOf(u'.');
        // Ids are 16 bits: a list beyond them has no more items.
        if (kFirstVoiceClip + i > 0xFFFF)
            break;
        items.push_back({ std::uint16_t(kFirstVoiceClip + i), dot < 0 ? name : name.left(dot) });
    }
    return items;
}

void SetVoiceClock(std::function<std::int64_t()> clock)
{
    // A null clock restores the default, so the rule always has a clock.
    if (clock)
        ClockRef() = std::move(clock);
    else
        ClockRef() = [] { return std::int64_t(std::time(nullptr)); };
}

void SetLastVoiceClipTime(std::int64_t seconds)
{
    g_lastVoiceClip = seconds;
}

} // namespace ViewCommand

namespace {

CGameView::MenuRunner& MenuRunnerRef()
{
    // The default runner shows the menu modally and returns the id stored in the chosen action, or
    // 0 when the menu is dismissed.
    static CGameView::MenuRunner runner = [](QMenu& menu, const QPoint& at) {
        // Bottom-aligned: the menu opens upwards from the point.
        const QAction* chosen = menu.exec(QPoint(at.x(), at.y() - menu.sizeHint().height()));
        return chosen ? chosen->data().toInt() : 0;
    };
    return runner;
}

} // namespace

void CGameView::SetMenuRunner(MenuRunner runner)
{
    // A null runner becomes one that shows nothing and returns 0, which callers treat as nothing
    // chosen.
    MenuRunnerRef() = runner ? std::move(runner) : MenuRunner([](QMenu&, const QPoint&) { return 0; });
}

void CGameView::SetVoiceButton(QWidget* button)
{
    // The old button's clicked connection to this view is dropped first, so a replaced button no
    // longer sends the command. A widget that is not a button is stored but never connected.
    if (auto* old = qobject_cast<QAbstractButton*>(m_pVoiceButton))
        disconnect(old, &QAbstractButton::clicked, this, nullptr);
    m_pVoiceButton = button;
    if (auto* b = qobject_cast<QAbstractButton*>(button))
        connect(b, &QAbstractButton::clicked, this, [this] { OnCommand(ViewCommand::ID_VOICE_BUTTON); });
}

int CGameView::RunMenu(QMenu& menu, const QPoint& at)
{
    return MenuRunnerRef()(menu, at);
}

void CGameView::SetMatchInfoButtons(QWidget* show, QWidget* hide)
{
    m_pShowMatchButton = show;
    m_pHideMatchButton = hide;
}

bool CGameView::OnCommand(std::uintptr_t wParam, std::intptr_t)
{
    using namespace ViewCommand;
    const auto id = std::uint16_t(wParam & 0xFFFF);

    // An injected editor takes precedence over the layout's own. With neither, an ending editor
    // command still returns true without doing anything.
    ILayoutEditorCommands* editor = m_pEditorCommands ? m_pEditorCommands : m_Layout.Editor();
    switch (ClassifyEditorCommand(id)) {
    case EditorCommandKind::Ends:
        if (editor)
            editor->RunEditorCommand(id);
        return true;
    case EditorCommandKind::Continues:
        if (editor)
            editor->RunEditorCommand(id);
        break;
    case EditorCommandKind::None:
        break;
    }

    // With the last clip at 100 and a gap of 5, a clip at 104 is refused, and one at 105 passes
    // and becomes the new last time.
    if (id >= kFirstVoiceClip && id <= kLastVoiceClip) {
        const std::int64_t now = ClockRef()();
        if (now < g_lastVoiceClip + kVoiceClipGap) {
            // A refused clip does not restart the wait.
            if (m_pFrame)
                m_pFrame->AddChatLine(QStringLiteral("<c=255>请爱护聊天环境，您的说话速度太快了！"));
            return true;
        }
        // The time is recorded before anything is sent, so an index past the frame's clip list
        // still starts the wait.
        g_lastVoiceClip = now;
        // The arena edition's clips only pass the limit: nothing is sent.
        if (m_pFrame && !m_bArena) {
            const QStringList clips = m_pFrame->VoiceFiles();
            const qsizetype index = id - kFirstVoiceClip;
            if (index < clips.size())
                m_pFrame->SendChatText(clips[index]);
        }
    }

    // Every command that gets here, including a clip that was sent, reaches DefaultCommand, which
    // returns false for clip ids.
    return DefaultCommand(id);
}

bool CGameView::DefaultCommand(std::uint16_t id)
{
    switch (id) {
    case ViewCommand::kVoiceButton:
        OnVoiceMenu();
        return true;
    case ViewCommand::kShowMatchInfo:
        OnShowMatchInfo();
        return true;
    case ViewCommand::kHideMatchInfo:
        OnHideMatchInfo();
        return true;
    case ViewCommand::kStartButton:
        // Start and refresh are handled only in the arena edition; elsewhere they return false.
        if (!m_bArena)
            return false;
        OnStartButton();
        return true;
    case ViewCommand::kRefreshTable:
        if (!m_bArena)
            return false;
        RefreshTable();
        return true;
    default:
        return false;
    }
}

void CGameView::OnVoiceMenu()
{
    // Lookers get no clip menu, and the layout must have the element named by m_strVoiceElement.
    if (!m_pFrame || m_pFrame->IsLooker())
        return;
    const LayoutElement* place = m_Layout.FindElementByName(m_strVoiceElement);
    if (!place)
        return;
    QMenu menu(this);
    for (const ViewCommand::VoiceMenuItem& item :
        ViewCommand::VoiceMenuItems(m_pFrame->VoiceFiles(), m_bArena))
        menu.addAction(item.text)->setData(int(item.id));
    // The button's top-left corner on the screen (the element's without one).
    const QPoint at = m_pVoiceButton ? m_pVoiceButton->mapToGlobal(QPoint(0, 0))
                                     : mapToGlobal(QPoint(place->m_rcPos.left, place->m_rcPos.top));
    // The chosen id goes back through OnCommand, so a clip picked from the menu obeys the same
    // five-second rule.
    const int chosen = MenuRunnerRef()(menu, at);
    if (chosen != 0)
        OnCommand(std::uintptr_t(chosen));
}

void CGameView::OnShowMatchInfo()
{
    ShowMatchInfo(true);
}

void CGameView::OnHideMatchInfo()
{
    ShowMatchInfo(false);
}

void CGameView::ShowMatchInfo(bool show)
{
    // The four lines change only when all of them exist, while the results panel is set and
    // redrawn whenever it exists.
    if (LayoutElement* results = m_Layout.FindElement("查看成绩-00")) {
        LayoutElement* lines[4];
        bool all = true;
        for (int i = 0; i < 4; ++i) {
            lines[i] = m_Layout.FindElement("比赛信息-%02d", i);
            all = all && lines[i];
        }
        // The lines lie inside the panel: its redraw covers them.
        if (all) {
            for (LayoutElement* line : lines) {
                line->m_nOrder = LAYOUT_ORDER_MATCH_INFO;
                line->m_bHidden = !show;
            }
        }
        results->m_nOrder = LAYOUT_ORDER_MATCH_RESULTS;
        results->m_bHidden = !show;
        m_Layout.RedrawRect(results->m_rcPos, false);
    }
    // Showing hides the show button and shows the hide button, and hiding does the reverse;
    // nothing changes unless both buttons are set.
    if (m_pShowMatchButton && m_pHideMatchButton) {
        m_pShowMatchButton->setVisible(!show);
        m_pHideMatchButton->setVisible(show);
    }
    // The hooks run on every call, whether or not the panel elements exist.
    if (show)
        OnMatchInfoShown();
    else
        OnMatchInfoHidden();
}
