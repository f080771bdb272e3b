// Received speech: the phrase sounds of "Chat.ini", the voice clips, the
// chat line and the speech bubble over the speaker's seat with its emote.
#include "frame/GameFrameDlg.h"

#include "foundation/core/GbkCodec.h"
#include "foundation/core/IniFile.h"
#include "frame/ChatRichEdit.h"
#include "frame/EmoteTable.h"
#include "frame/GameApp.h"
#include "layout/GameView.h"

#include <QFileInfo>

namespace {
constexpr int kQuickPhrases = 30;
constexpr int kBubbleMs = 10000;
// Bubble timers exist for the view positions 0 to 10.
constexpr int kLastBubbleView = 10;
constexpr int kEmoteSize = 20;
constexpr int kEmoteOrderAbove = 10;
constexpr COLORREF kEmoteKey = 15329769;
} // namespace

void CGameFrameDlg::OnSpeech(const void* body, std::uint32_t length)
{
    // The head is checked and every text is read within its field and the
    // body, up to its zero.
    const auto speech = SpeechRecord::Decode(body, qsizetype(length));
    if (!speech)
        return;
    OnUserSpoke(*speech);
    const QString text = Gbk::Decode(speech->text);
    QString line;
    if (IsArena()) {
        // The arena's voice is its dialect clips; the text shows as it came
        // unless it named one.
        line = PlayDialectClip(text);
    } else {
        PlayPhraseSounds(text);
        PlayVoiceClip(speech->speakerId, text);
        line = ChatRules::SpokenLine(text);
    }
    if (!m_pChatBox || !m_pChatBox->isVisible())
        return;
    m_ChatOut.AddUserLine(speech->speakerName, nullptr, line, RGB(0, 0, 0), false, 0, QString(), false);
    if (speech->bubbleFlag == 0)
        ShowSpeechBubble(speech->speakerId, line);
}

void CGameFrameDlg::PlayPhraseSounds(const QString& text)
{
    CGameApp* app = CGameApp::Instance();
    if (!app)
        return;
    const QString path = app->GetModuleDir() + QStringLiteral("/Chat.ini");
    if (!QFileInfo(path).isFile())
        return;
    const CIniFile ini(path);
    // Every phrase is compared: equal phrases play each their own sound.
    for (int i = 0; i < kQuickPhrases; ++i) {
        const QString phrase = ini.GetString(QStringLiteral("chat"), QStringLiteral("chat%1").arg(i));
        if (phrase != text)
            continue;
        const QString sound = ini.GetString(QStringLiteral("sound"), QStringLiteral("sound%1").arg(i));
        app->PlaySoundFile(app->GetSoundDir() + QStringLiteral("chat/") + sound, -1, false);
    }
}

void CGameFrameDlg::PlayVoiceClip(std::uint32_t speakerId, const QString& text)
{
    CGameApp* app = CGameApp::Instance();
    if (!app)
        return;
    // The name comes from another player: only a clip of the own list, by
    // its bare name, in the clip folder itself.
    if (!ChatRules::IsPlayableClipName(text, m_VoiceFiles))
        return;
    const UserRecord* speaker = FindUserById(speakerId);
    const QString folder = speaker && speaker->sex == 1 ? QStringLiteral("man") : QStringLiteral("women");
    const QString path = app->GetSoundDir() + QStringLiteral("语音/") + folder + QLatin1Char('/') + text;
    const QFileInfo clip(path);
    if (clip.isFile() && !clip.isSymLink())
        app->PlaySoundFile(path, -1, false);
}

void CGameFrameDlg::ShowSpeechBubble(std::uint32_t speakerId, const QString& line)
{
    CGameApp* app = CGameApp::Instance();
    const UserRecord* speaker = FindUserById(speakerId);
    if (!speaker || !m_pGameView || speaker->seat == UserRecord::kNoSeat)
        return;
    const int view = app ? app->SeatToView(speaker->seat) : speaker->seat;
    if (view < 0 || view > kLastBubbleView)
        return;
    CLayoutController& layout = m_pGameView->Layout();
    LayoutElement* bubble = layout.FindElement("说话-%02d", view);
    LayoutElement* templ = layout.FindElement("说话文字-%02d", view);
    if (!bubble || !templ)
        return;
    LayoutElement* said = layout.FindElement("new_说话文字-%02d", view);
    if (!said)
        said = layout.CloneElement(templ, "new_说话文字-%02d", view);
    if (!said)
        return;

    said->m_rcPos = templ->m_rcPos;
    const ChatRules::BubbleText shown = ChatRules::SplitEmote(line);
    layout.ShowElement(bubble, true, false);
    said->SetText(shown.text);
    layout.ShowElement(said, true, false);
    LayoutElement* emote = layout.FindElement("new_表情子项-%02d", view);
    if (emote)
        layout.ShowElement(emote, false, false);

    if (shown.hadCode && shown.emote >= 0) {
        if (!emote)
            emote = layout.AddElement(nullptr,
                CLayoutController::CutName(Gbk::Encode(QString::asprintf("new_表情子项-%02d", view))));
        if (emote) {
            if (const QImage picture = GetEmoteBitmap(shown.emote - 1); !picture.isNull())
                m_pGameView->SetElementBitmap(emote, picture);
            const Rect& t = templ->m_rcPos;
            emote->m_rcPos = Rect { t.left, t.top, t.left + kEmoteSize, t.top + kEmoteSize };
            emote->CopyAnchors(*templ);
            emote->m_nOrder = templ->m_nOrder + kEmoteOrderAbove;
            emote->m_crKey = kEmoteKey;
            emote->m_bColorKey = true;
            layout.ShowElement(emote, true, false);
            said->m_rcPos = Rect { t.left, t.top + 22, t.right, t.top + 22 + t.Height() };
        }
    }
    // The text may have moved below the picture's edge: all three repaint.
    Rect area = bubble->m_rcPos.United(said->m_rcPos);
    if (emote)
        area = area.United(emote->m_rcPos);
    layout.RedrawRect(area, false);
    m_Timers.SetTimer(TIMER_BUBBLE + unsigned(view), kBubbleMs);
}

QImage CGameFrameDlg::GetEmoteBitmap(int index)
{
    const EmoteEntry* entry = GetEmoteEntry(index);
    return entry && !entry->picture.IsNull() ? entry->picture.Image() : QImage();
}
