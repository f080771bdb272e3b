#pragma once
// The commands the base game view handles: the layout editor's menu
// commands, the voice clips (sent to the table as chat, at most one every
// five seconds), the voice button that opens the clip menu, and the two
// commands that show and hide the match-information panel.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <vector>

// Draw orders of the match-information panel: its four lines above its back.
constexpr int LAYOUT_ORDER_MATCH_INFO = 99000000;
constexpr int LAYOUT_ORDER_MATCH_RESULTS = 98000000;

namespace ViewCommand {

// Controls of the view; a command carries the low 16 bits of a control id.
constexpr int ID_SHOW_MATCH_INFO_BUTTON = 500000;
constexpr int ID_HIDE_MATCH_INFO_BUTTON = 500001;
constexpr int ID_VOICE_BUTTON = 500002;
constexpr int ID_START_BUTTON = 500006; // arena edition
constexpr std::uint16_t kShowMatchInfo = std::uint16_t(ID_SHOW_MATCH_INFO_BUTTON); // 41248
constexpr std::uint16_t kHideMatchInfo = std::uint16_t(ID_HIDE_MATCH_INFO_BUTTON); // 41249
constexpr std::uint16_t kVoiceButton = std::uint16_t(ID_VOICE_BUTTON); // 41250
constexpr std::uint16_t kRefreshTable = 41251;
constexpr std::uint16_t kStartButton = std::uint16_t(ID_START_BUTTON); // 41254

// Voice clip i of the frame's list is command 1000 + i.
constexpr std::uint16_t kFirstVoiceClip = 1000;
constexpr std::uint16_t kLastVoiceClip = 1100;
// Seconds between two voice clips.
constexpr std::int64_t kVoiceClipGap = 5;

// The layout editor's menu commands.
constexpr std::uint16_t kFirstEditorCommand = 32806;
constexpr std::uint16_t kLastEditorCommand = 32842;

enum class EditorCommandKind {
    None, // no editor operation: handled like any other command
    Ends, // the editor operation is all
    Continues, // after the editor operation, the view's own handling runs
};
EditorCommandKind ClassifyEditorCommand(std::uint16_t id);

// One item of the voice clip menu.
struct VoiceMenuItem {
    std::uint16_t id = 0;
    QString text;
};
// The clips as menu items: ids 1000 + index, each file name up to its last
// "." (a name without one whole). With numberPrefix the names begin with a
// three-character number ("01_快点.wav", the arena's dialect clips), left
// out as the chat line leaves it out.
std::vector<VoiceMenuItem> VoiceMenuItems(const QStringList& clips, bool numberPrefix = false);

// The process's clock for the five-second rule (calendar seconds), and the
// time of the last clip sent; tests set both.
void SetVoiceClock(std::function<std::int64_t()> clock);
void SetLastVoiceClipTime(std::int64_t seconds);

} // namespace ViewCommand

// The layout editor's operations on the controller, by command id.
class ILayoutEditorCommands {
public:
    virtual ~ILayoutEditorCommands() = default;
    virtual void RunEditorCommand(std::uint16_t id) = 0;
};
