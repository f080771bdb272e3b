// The chat row of the frame: the checks of a typed line with the chat lines
// that explain a refusal, the exact chat message, the face picker, the
// quick-chat phrases, chat links and the chat target, and the voice clips
// the table view sends as chat.
#include "frame/ChatInputCombo.h"
#include "frame/ChatRichEdit.h"
#include "frame/EmotePicker.h"
#include "frame/UserListCtrl.h"
#include "tests/frame/TestGame.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace TestGame;

namespace {

class FrameChatInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGameFrameDlg::SetCalendarClockForTests([this] { return now; });
        ASSERT_TRUE(program.Start(Offline(5) << QStringLiteral("/UserName:小明")));
    }
    void TearDown() override { CGameFrameDlg::SetCalendarClockForTests(nullptr); }

    CTestFrame& f() { return program.Frame(); }
    // Types a line and presses the send button.
    void Type(const QString& text)
    {
        f().ChatInput()->setEditText(text);
        f().OnCommand(CGameFrameDlg::IDC_SEND);
    }
    // The chat messages sent, as their bodies.
    QList<QByteArray> Chats() const
    {
        QList<QByteArray> out;
        for (const Sent& s : program.app.Frame()->relayed)
            if (s.id == MsgId::Chat)
                out << s.body;
        return out;
    }
    QString Input() { return f().ChatInput()->currentText(); }

    std::int64_t now = 1700000000;
    Program program;
};

QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

} // namespace

TEST_F(FrameChatInput, TheChatMessageHasItsExactBytes)
{
    Type(QStringLiteral("你好/:01"));
    ASSERT_EQ(Chats().size(), 1);
    // Sender 11, 0, the name in 28 bytes, the length 8, the text, its zero
    // and three more zero bytes: 52 bytes.
    const QByteArray expected = Hex("0b000000"
                                    "00000000"
                                    "d0a1c3f7000000000000000000000000000000000000000000000000"
                                    "08000000"
                                    "c4e3bac32f3a3031"
                                    "00000000");
    EXPECT_EQ(Chats()[0], expected);
    EXPECT_TRUE(Input().isEmpty()) << "a sent line leaves the input";

    // A watching client speaks as the watched player; a long name keeps 27
    // bytes at most, cut between characters.
    f().m_dwLookerID = 77;
    f().m_strUserName = QString(20, QChar(0x4E2D));
    now += 5;
    Type(QStringLiteral("a"));
    ASSERT_EQ(Chats().size(), 2);
    const QByteArray body = Chats()[1];
    ASSERT_EQ(body.size(), 45);
    EXPECT_EQ(body.left(4), Hex("4d000000"));
    EXPECT_EQ(body.mid(8, 28), Gbk::Encode(QString(13, QChar(0x4E2D))) + QByteArray(2, '\0'));
}

TEST_F(FrameChatInput, RefusedLinesStayAndAreExplainedInTheChat)
{
    Type(QStringLiteral("hello"));
    ASSERT_EQ(Chats().size(), 1);

    struct Step {
        int seconds; // after the first line
        const char* text;
        const char* chatLine; // the explanation, or nullptr when sent
    } steps[] = {
        { 0, "other", "请爱护聊天环境，请不要频繁发送信息！" },
        { 1, "hello", "请爱护聊天环境，请不要重复发言！" },
        { 2, "hello", "请爱护聊天环境，请不要重复发言！" },
        { 3, "hello", nullptr },
        { 5, "tab\there", "不能发送非法字符，发送失败！" },
        { 5, "{\\rtf1 x}", "不能发送非法字符，发送失败！" },
    };
    const std::int64_t start = now;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        now = start + s.seconds;
        f().ClearChatBox();
        const qsizetype sent = Chats().size();
        Type(QString::fromUtf8(s.text));
        if (s.chatLine) {
            EXPECT_EQ(Chats().size(), sent);
            EXPECT_EQ(f().ChatText().trimmed(), QString::fromUtf8(s.chatLine));
            EXPECT_EQ(Input(), QString::fromUtf8(s.text));
        } else {
            EXPECT_EQ(Chats().size(), sent + 1);
            EXPECT_TRUE(f().ChatText().trimmed().isEmpty());
        }
    }
    // 200 characters fit the input; as GBK they are 400 bytes: too long.
    now += 10;
    f().ClearChatBox();
    Type(QString(200, QChar(0x4E2D)));
    EXPECT_EQ(f().ChatText().trimmed(), QStringLiteral("由于发送的信息太长，发送失败！"));
    // An empty input sends nothing and says nothing.
    f().ClearChatBox();
    Type(QString());
    EXPECT_TRUE(f().ChatText().trimmed().isEmpty());
}

TEST_F(FrameChatInput, ALockedChatSaysHowLongItStaysLocked)
{
    f().m_nGamePower = 2;
    f().m_nLockTime = 125;
    f().m_tEnterRoom = now;
    Type(QStringLiteral("hello"));
    EXPECT_TRUE(Chats().isEmpty());
    EXPECT_EQ(f().ChatText().trimmed(), QStringLiteral("抱歉，你暂时没有聊天的权力！解除还剩余2小时5分钟!"));
    now += 125 * 60;
    Type(QStringLiteral("hello"));
    EXPECT_EQ(Chats().size(), 1);
}

TEST_F(FrameChatInput, APickedFaceIsAppendedAndSentAtOnce)
{
    f().OnCommand(CGameFrameDlg::IDC_FACES);
    CFacePickerDlg* picker = f().FacePicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isVisible());
    // Its bottom-right corner meets the face button's top-right corner.
    const QWidget* button = f().Control(CGameFrameDlg::IDC_FACES);
    const QPoint corner = button->mapToGlobal(QPoint(button->width(), 0));
    EXPECT_EQ(picker->geometry().topLeft() + QPoint(picker->width(), picker->height()), corner);

    f().ChatInput()->setEditText(QStringLiteral("hi"));
    Q_EMIT picker->FacePicked(11);
    ASSERT_EQ(Chats().size(), 1);
    EXPECT_TRUE(Chats()[0].endsWith(QByteArray("hi/:12") + QByteArray(4, '\0')));
    // Within the same second the next face stays in the input.
    f().OnFacePicked(1);
    EXPECT_EQ(Chats().size(), 1);
    EXPECT_EQ(Input(), QStringLiteral("/:02"));
    f().OnFacePicked(60);
    EXPECT_EQ(Input(), QStringLiteral("/:02"));
}

TEST_F(FrameChatInput, APhrasePickedFromTheOpenListIsSent)
{
    auto* combo = static_cast<CChatInputCombo*>(f().ChatInput());
    ASSERT_GE(combo->count(), 3);
    const QString phrase = combo->itemText(2);

    // Reached with the keys: only the input changes, caret at its start.
    combo->setCurrentIndex(1);
    Q_EMIT combo->activated(1);
    EXPECT_TRUE(Chats().isEmpty());
    EXPECT_EQ(Input(), combo->itemText(1));
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);

    combo->showPopup();
    combo->hidePopup();
    combo->setCurrentIndex(2);
    Q_EMIT combo->activated(2);
    ASSERT_EQ(Chats().size(), 1);
    EXPECT_TRUE(Chats()[0].contains(Gbk::Encode(phrase)));
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(Input().isEmpty());

    // The mark is used up: the next selection without the list sends nothing.
    now += 10;
    combo->setCurrentIndex(3);
    Q_EMIT combo->activated(3);
    EXPECT_EQ(Chats().size(), 1);
}

TEST_F(FrameChatInput, TheOpenListShowsEveryPhraseWhole)
{
    auto* combo = static_cast<CChatInputCombo*>(f().ChatInput());
    const QString longest = QStringLiteral("大家好，很高兴和各位一起玩！这一局谁也别想赢我");
    combo->addItem(longest);
    combo->resize(60, combo->height());
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    EXPECT_EQ(list->textElideMode(), Qt::ElideNone);
    EXPECT_GE(list->viewport()->width(), list->fontMetrics().horizontalAdvance(longest));
    combo->hidePopup();
}

TEST_F(FrameChatInput, LinksAndTheListAddressAUser)
{
    QComboBox* target = f().ChatTarget();
    target->addItem(QStringLiteral("张三"));
    target->addItem(QStringLiteral("Lisi (桌2)"));
    EXPECT_EQ(f().OnChatLink(QStringLiteral("lis"), CChatRichEdit::kLeftButtonDown), 0);
    EXPECT_EQ(target->currentIndex(), 2);
    f().OnChatLink(QStringLiteral("张"), 512);
    EXPECT_EQ(target->currentIndex(), 2) << "only a left press or double click";
    f().OnChatLink(QStringLiteral("所有"), CChatRichEdit::kLeftButtonDoubleClick);
    EXPECT_EQ(target->currentIndex(), 0) << "the search wraps to the first entry";
    // A link click in the chat box arrives the same way.
    Q_EMIT f().ChatBox()->LinkClicked(QStringLiteral("张"), CChatRichEdit::kLeftButtonDown);
    EXPECT_EQ(target->currentIndex(), 1);

    Event(f(), RoomEventCode::UserSit, EventRecord(User(12, QStringLiteral("对家"), 1)));
    const std::vector<const UserRecord*> rows = f().ListRows();
    for (std::size_t row = 0; row < rows.size(); ++row)
        if (rows[row]->userId == 12)
            f().UserList()->ClickRow(int(row));
    ASSERT_EQ(f().ChatTargetUser(), 12u);
    f().OnCommand(1125);
    EXPECT_EQ(Input(), QStringLiteral("对家,"));
    EXPECT_EQ(f().ChatInput()->lineEdit()->cursorPosition(), Input().size());
}

TEST_F(FrameChatInput, TheViewsVoiceClipsGoOutAsChat)
{
    // The voice menu's clip list is the frame's; a clip is sent unchecked.
    IViewFrame* frame = f().m_View.Frame();
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->IsLooker());
    frame->SendChatText(QStringLiteral("01快点.mp3"));
    ASSERT_EQ(Chats().size(), 1);
    EXPECT_TRUE(Chats()[0].contains("01"));
    frame->AddChatLine(QStringLiteral("<c=255>请爱护聊天环境，您的说话速度太快了！"));
    EXPECT_EQ(f().ChatText().trimmed(), QStringLiteral("请爱护聊天环境，您的说话速度太快了！"));
}
