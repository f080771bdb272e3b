// The landlord result sheet over the staged landlord table: what opening it
// does (names, sound, buttons, place, ready countdown), what it says by game
// type, for lookers, and what 继续 and 离开 do; and a screenshot for a
// person to look at.
#include "games/landlord/LandlordResultDlg.h"
#include "foundation/core/ByteIo.h"
#include "foundation/pictures/FontSetup.h"
#include "foundation/skin/AvatarSet.h"
#include "games/common/TurnClock.h"
#include "games/landlord/LandlordResultText.h"
#include "layout/ElementPictures.h"
#include "layout/GameView.h"
#include "tests/games/common/TestGameApp.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <map>

namespace {

// Tests the landlord result sheet. A CGameView is loaded with the generated landlord-client skin,
// a FakeHost answers for the main dialog, and Record builds the game-over bytes. Each test sets
// host fields first, then calls Open, which hands over the record, creates the sheet and shows it.
// The assertions read played sounds from the test app, button and sheet geometry, the shared turn
// clock, and the sheet's texts gathered by element through Texts.
const QString kStage = QStringLiteral(GAME_STAGE_DIR);
const QString kProgramDir = kStage + QStringLiteral("/landlord-client");

// Answers the sheet's questions from public fields that tests change freely. SendReady and
// PostClose count their calls, and SendReady returns readySent, so a test can make the ready
// request fail. By default the own seat is 2, seat 0 is landlord, the game type is 1 and the
// multiplier is 1.
class FakeHost : public ILandlordResultHost {
public:
    QString GetUserNameBySeat(std::uint8_t seat) const override
    {
        auto it = names.find(seat);
        // A seat with no entry gets an empty name.
        return it == names.end() ? QString() : it->second;
    }
    std::uint8_t GetMySeat() const override { return mySeat; }
    bool IsLooker() const override { return looker; }
    int GameType() const override { return gameType; }
    int LandlordSeat() const override { return landlord; }
    int Multiplier() const override { return multiplier; }
    bool SendReady() override
    {
        ++readyCalls;
        return readySent;
    }
    void PostClose() override { ++closes; }
    const CDib* GetPortrait(int slot) const override
    {
        return portraits ? portraits->GetPicture(slot, false) : nullptr;
    }
    CTurnClock* TableClock() override { return clock; }

    std::map<int, QString> names { { 0, QStringLiteral("东方不败") }, { 1, QStringLiteral("小李飞刀") },
        { 2, QStringLiteral("我自己") } };
    std::uint8_t mySeat = 2;
    bool looker = false;
    int gameType = 1;
    int landlord = 0;
    int multiplier = 1;
    bool readySent = true;
    int readyCalls = 0;
    int closes = 0;
    CAvatarSet* portraits = nullptr;
    CTurnClock* clock = nullptr;
};

// A game-over record: the won flags by seat and one score change per seat
// in every column.
QByteArray Record(std::array<bool, 3> won, std::array<std::int32_t, 3> change)
{
    // Starts from a zeroed record of the full size. Each seat's won flag goes in the first byte of
    // its hand block, at kHandsOffset + kHandSize * seat.
    QByteArray record(LandlordResult::kRecordSize, '\0');
    for (int seat = 0; seat < 3; ++seat) {
        record[LandlordResult::kHandsOffset + LandlordResult::kHandSize * seat] = won[seat] ? 1 : 0;
        for (qsizetype column : { LandlordResult::kCoinsOffset, LandlordResult::kPointsOffset,
                 LandlordResult::kMatchPointsOffset })
            Wire::PutU32(record.data() + column + 4 * seat, std::uint32_t(change[seat]));
    }
    return record;
}

class LandlordResultDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kProgramDir + QStringLiteral("/landlord-client-GameMap.xml")))
            << "the skin generator did not run";
        InstallFontSubstitutions();
        // TearDown clears this folder again, so it does not carry over to other tests.
        ElementPictures::SetProgramFolder(kProgramDir);
        view.resize(1024, 768);
        view.move(0, 0);
        ASSERT_TRUE(view.Layout().LoadLayoutFiles(kProgramDir, QStringLiteral("landlord-client")));
        app.SetSkinFolders(
            kProgramDir + QStringLiteral("/Image/Pic01/"), kProgramDir + QStringLiteral("/Image/frame01/"));
        // The host hands the fixture's clock and portraits to the sheet, so tests can read the
        // clock state after opening.
        host.clock = &clock;
        host.portraits = &portraits;
        portraits.Load(kStage + QStringLiteral("/Pic/share/Portrait"));
    }
    void TearDown() override { ElementPictures::SetProgramFolder(QString()); }

    // A sheet for the record, opened as the main dialog opens it.
    std::unique_ptr<CLandlordResultDlg> Open(const QByteArray& record)
    {
        // The sheet takes the view as its parent; its position is checked against the view's
        // centre.
        auto dlg = std::make_unique<CLandlordResultDlg>(&host, &view);
        EXPECT_TRUE(dlg->SetRecord(record.constData(), record.size()));
        EXPECT_TRUE(dlg->Create());
        dlg->show();
        return dlg;
    }
    // The texts of the sheet by element.
    static std::map<QString, QString> Texts(const CLandlordResultDlg& dlg)
    {
        std::map<QString, QString> out;
        // If one element appears twice, the later text overwrites the earlier one.
        for (const auto& t : dlg.SheetTexts())
            out[t.element] = t.text;
        return out;
    }

    CTestGameApp app;
    CGameView view;
    CTurnClock clock { &view };
    CAvatarSet portraits;
    FakeHost host;
};

} // namespace

TEST_F(LandlordResultDlgTest, OpeningTakesNamesPlaysTheOutcomeAndStartsTheReadyCountdown)
{
    // The own seat, 2, won, so the sheet plays the win sound.
    auto dlg = Open(Record({ false, false, true }, { -20, -20, 40 }));
    EXPECT_EQ(dlg->m_Names,
        (std::array<QString, 3> {
            QStringLiteral("东方不败"), QStringLiteral("小李飞刀"), QStringLiteral("我自己") }));
    EXPECT_EQ(app.sounds, QStringList { "win.wav" });

    // The sheet's picture gives size and shape; the buttons take their strips.
    EXPECT_EQ(dlg->size(), QSize(260, 206));
    EXPECT_FALSE(dlg->ShapeRegion().isEmpty());
    EXPECT_EQ(dlg->LeaveButton().geometry(), QRect(30, 170, 68, 28));
    EXPECT_EQ(dlg->ContinueButton().geometry(), QRect(170, 170, 68, 28));
    EXPECT_TRUE(dlg->LeaveButton().isEnabled());
    EXPECT_TRUE(dlg->ContinueButton().isEnabled());
    // The sheet is centred on the view: half its size, 260 x 206, gives the offset (130, 103).
    EXPECT_EQ(dlg->pos(), view.mapToGlobal(view.rect().center()) - QPoint(130, 103));

    EXPECT_EQ(view.Timers().Period(CLandlordResultDlg::kCountdownTimer), 1000);
    // The ready countdown runs on the table clock at the own seat's place, starting from 29
    // seconds.
    EXPECT_EQ(clock.m_nViewPos, 2);
    EXPECT_EQ(clock.m_nSeconds, 29);
    EXPECT_NE(view.Layout().FindElementByName(QStringLiteral("new_时间_0_3")), nullptr);

    // A lost hand sounds otherwise.
    app.sounds.clear();
    auto lost = Open(Record({ true, true, false }, { 10, 10, -20 }));
    EXPECT_EQ(app.sounds, QStringList { "Lose.wav" });
}

TEST_F(LandlordResultDlgTest, TheScoreColumnAndTheCountdownFollowTheGameType)
{
    struct {
        int gameType;
        const char* heading; // "" none
        bool countdown;
    } cases[] = { { 2, "", true }, { 8, "积分", false }, { 9, "", false }, { 1, "金币", true },
        { 3, "赛分", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameType);
        // Hiding the clock first makes IsRunning reflect only the sheet opened in this case.
        clock.Hide(false, true);
        host.gameType = c.gameType;
        auto dlg = Open(Record({ true, false, false }, { 20, 0, -15 }));
        auto texts = Texts(*dlg);
        const bool scored = *c.heading != 0;
        EXPECT_EQ(texts.count(QStringLiteral("结果金币-00")), scored ? 1u : 0u);
        if (scored) {
            EXPECT_EQ(texts[QStringLiteral("结果金币-00")], QString::fromUtf8(c.heading));
            // Rows: the seat before the own seat (1), the one before that
            // (0), then the own seat (2).
            EXPECT_EQ(texts[QStringLiteral("结果金币-01")], QStringLiteral(" 0"));
            EXPECT_EQ(texts[QStringLiteral("结果金币-02")], QStringLiteral("+ 20"));
            EXPECT_EQ(texts[QStringLiteral("结果金币-03")], QStringLiteral("- 15"));
        } else {
            for (int u = 1; u <= 3; ++u)
                EXPECT_EQ(texts.count(QString::asprintf("结果金币-%02d", u)), 0u) << u;
        }
        EXPECT_EQ(texts[QStringLiteral("结果昵称-00")], QStringLiteral("昵 称"));
        EXPECT_EQ(texts[QStringLiteral("结果昵称-01")], QStringLiteral("小李飞刀"));
        EXPECT_EQ(texts[QStringLiteral("结果昵称-02")], QStringLiteral("东方不败"));
        EXPECT_EQ(texts[QStringLiteral("结果昵称-03")], QStringLiteral("我自己"));
        EXPECT_EQ(clock.IsRunning(), c.countdown);
    }
}

TEST_F(LandlordResultDlgTest, TheOutcomeNamesTheLandlordsSideAndTheMultiplier)
{
    struct {
        int landlord;
        int multiplier;
        const char* outcome;
    } cases[] = { { 0, 1, "地主胜！\r\n" }, { 0, 4, "地主胜！\r\n加倍：×4" },
        { 1, 2, "地主被打败！\r\n加倍：×2" }, { -1, 1, "地主被打败！\r\n" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outcome);
        host.landlord = c.landlord;
        host.multiplier = c.multiplier;
        auto dlg = Open(Record({ true, false, false }, { 40, -20, -20 }));
        EXPECT_EQ(Texts(*dlg)[QStringLiteral("结果文字-00")], QString::fromUtf8(c.outcome));
    }
    // Texts take their elements' colours; a row's score that of its name.
    auto dlg = Open(Record({ true, false, false }, { 40, -20, -20 }));
    for (const auto& t : dlg->SheetTexts()) {
        QString colourOf = t.element;
        // Score cells other than the heading take their colour from the name element in the same
        // row.
        if (t.element.startsWith(QStringLiteral("结果金币-0")) && !t.element.endsWith(QLatin1Char('0')))
            colourOf.replace(QStringLiteral("金币"), QStringLiteral("昵称"));
        EXPECT_EQ(t.colour, view.Layout().FindElementByName(colourOf)->GetTextColor())
            << t.element.toStdString();
    }
}

TEST_F(LandlordResultDlgTest, ContinueDeclaresReadyLeaveClosesTheGame)
{
    auto dlg = Open(Record({ true, false, false }, { 40, -20, -20 }));
    app.sounds.clear();

    host.readySent = false;
    // A failed ready request leaves the sheet open and the continue button usable for another try.
    dlg->ContinueButton().click();
    EXPECT_EQ(host.readyCalls, 1);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(dlg->ContinueButton().isEnabled());

    host.readySent = true;
    dlg->ContinueButton().click();
    EXPECT_EQ(host.readyCalls, 2);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(dlg->ContinueButton().isEnabled());
    // Each click plays the button sound, whether the ready request succeeds or fails.
    EXPECT_EQ(app.sounds, (QStringList { "Hit.wav", "Hit.wav" }));

    EXPECT_EQ(host.closes, 0);
    dlg->LeaveButton().click();
    EXPECT_EQ(host.closes, 1);
}

TEST_F(LandlordResultDlgTest, ALookerOnlyWatches)
{
    host.looker = true;
    auto dlg = Open(Record({ true, false, false }, { 40, -20, -20 }));
    EXPECT_FALSE(dlg->ContinueButton().isEnabled());
    EXPECT_FALSE(dlg->LeaveButton().isEnabled());
    app.sounds.clear();
    // OnContinue is called directly because the button is disabled; a looker's sheet ignores it
    // entirely.
    dlg->OnContinue();
    EXPECT_EQ(host.readyCalls, 0);
    EXPECT_TRUE(app.sounds.isEmpty());
    EXPECT_TRUE(dlg->isVisible());

    // A watcher without a seat of its own gets the two other rows.
    host.mySeat = 255;
    auto unseated = Open(Record({ true, false, false }, { 40, -20, -20 }));
    auto texts = Texts(*unseated);
    EXPECT_EQ(texts[QStringLiteral("结果昵称-01")], QStringLiteral("我自己"));
    EXPECT_EQ(texts.count(QStringLiteral("结果昵称-03")), 0u);
    EXPECT_EQ(texts.count(QStringLiteral("结果金币-03")), 0u);
}

TEST_F(LandlordResultDlgTest, ARecordOfAnotherSizeIsRefused)
{
    CLandlordResultDlg dlg(&host, &view);
    const QByteArray good = Record({ true, false, false }, { 7, 0, 0 });
    ASSERT_TRUE(dlg.SetRecord(good.constData(), good.size()));
    // Records one byte shorter, one byte longer, or empty are refused, and the record accepted
    // earlier stays in place.
    for (qsizetype size : { 231, 233, 0 }) {
        const QByteArray other(size, '\x7f');
        EXPECT_FALSE(dlg.SetRecord(other.constData(), other.size())) << size;
        EXPECT_EQ(dlg.Record(), good);
    }
    // A null pointer is refused even with a valid length.
    EXPECT_FALSE(dlg.SetRecord(nullptr, 232));
}

TEST_F(LandlordResultDlgTest, Screenshot)
{
    host.mySeat = 1;
    host.landlord = 1;
    host.multiplier = 4;
    host.names = { { 0, QStringLiteral("一二三四五六七八九十") }, { 1, QStringLiteral("我自己") },
        { 2, QStringLiteral("小李飞刀") } };
    // Seat 1, the own seat and the landlord, wins with five-digit score changes, and seat 0 has a
    // ten-character name. This sets widths that test the layout checks below.
    auto dlg = Open(Record({ false, true, false }, { -12800, 25600, -12800 }));

    // Every text lies inside the sheet, and neither button covers a text or
    // the other button.
    const QRect sheet(QPoint(0, 0), dlg->size());
    const QRect leave = dlg->LeaveButton().geometry();
    const QRect cont = dlg->ContinueButton().geometry();
    EXPECT_FALSE(leave.intersects(cont));
    // Centred texts are measured in a 12-pixel 宋体 font to check that each fits its box's width.
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    for (const auto& t : dlg->SheetTexts()) {
        // Each text's box is taken relative to the sheet picture, so the boxes share the
        // coordinates of the sheet and its buttons.
        const Rect r = view.Layout().GetElementOffsetRect(t.element, QStringLiteral("结果图片-00"));
        const QRect place = r.ToQRect();
        EXPECT_TRUE(sheet.contains(place)) << t.element.toStdString();
        EXPECT_FALSE(place.intersects(leave)) << t.element.toStdString();
        EXPECT_FALSE(place.intersects(cont)) << t.element.toStdString();
        if (t.centred) {
            EXPECT_LE(QFontMetrics(font).horizontalAdvance(t.text), place.width()) << t.element.toStdString();
        }
    }

    // The table as the player sees it: the view with the sheet over it.
    view.PaintAll();
    QImage out = view.Screen().convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&out);
        const QPoint at = view.mapFromGlobal(dlg->pos());
        // Clipping to the sheet's shape region keeps the view visible outside the sheet's outline.
        p.setClipRegion(dlg->ShapeRegion().translated(at));
        dlg->render(&p, at, QRegion(), QWidget::DrawChildren);
    }
    EXPECT_TRUE(out.save(QDir(kStage + QStringLiteral("/..")).absoluteFilePath("landlord-result-dlg.png")));
}
