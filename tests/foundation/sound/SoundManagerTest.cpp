/*
 * Checks CSoundManager on a RecordingSoundBackend that a static backend factory creates. The test
 * reads that backend's records through the fake pointer, and a static notice handler collects any
 * notices. The tests cover Init's device fallback and version refusal, and the sample cache keyed
 * by the exact path. They also cover looping reloads, the cap of three live plays per sample,
 * freeing and the shutdown order, and rate scaling. Further tests cover the arena message box
 * chime and the wave helpers on the reserved channel. The SdlSoundBackendTest case clears no
 * factory of its own and plays a generated silent wave on the backend the manager picks itself.
 */
#include "foundation/sound/SoundManager.h"
#include "foundation/core/ToolkitEdition.h"
#include "foundation/pictures/FontDesc.h"
#include "foundation/pictures/PictureStore.h"
#include "foundation/skin/SkinMsgBoxDlg.h"
#include "foundation/skin/SkinServices.h"
#include "foundation/skin/SystemMessageBox.h"
#include "foundation/sound/WaveSound.h"
#include "tests/support/RecordingSoundBackend.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A manager on a recording backend that the test can still read.
class SoundManagerTest : public ::testing::Test {
protected:
    // The factory runs at Init, not here, so a test sets deviceWorks or version before calling
    // Init. The fake pointer lives only as long as the manager that owns the backend.
    void SetUp() override
    {
        CSoundManager::SetNoticeHandler([this](const QString& text, const QString&) { notices << text; });
        CSoundManager::SetBackendFactory([this](const QString&) {
            auto backend = std::make_unique<RecordingSoundBackend>();
            backend->defaultDeviceWorks = deviceWorks;
            backend->version = version;
            fake = backend.get();
            return backend;
        });
    }
    // Both hooks are static and capture this fixture, so they are reset before the fixture goes
    // away.
    void TearDown() override
    {
        CSoundManager::SetBackendFactory(nullptr);
        CSoundManager::SetNoticeHandler([](const QString&, const QString&) {});
    }

    bool deviceWorks = true;
    unsigned version = kSoundInterfaceVersion;
    RecordingSoundBackend* fake = nullptr;
    QStringList notices;
};

TEST_F(SoundManagerTest, InitFallsBackToSilenceAndPlaysStillSucceed)
{
    // initDevices {-1, 0} shows the default device is tried first and device 0 is the fallback.
    // Init reports false, yet no notice is raised and plays are still recorded as successes.
    deviceWorks = false;
    CSoundManager manager;
    EXPECT_FALSE(manager.Init("bass.dll"));
    EXPECT_EQ(fake->initDevices, (std::vector<int> { -1, 0 }));
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_TRUE(manager.PlayFile("/snd/a.wav", 50, false));
    EXPECT_EQ(fake->plays.size(), 1u);
    // Repeating Init makes no new device calls: the count stays at the two from the first call.
    EXPECT_FALSE(manager.Init("bass.dll")); // a second call changes nothing
    EXPECT_EQ(fake->initDevices.size(), 2u);
}

// Runs without the fixture, with the skin services installed. Every box is captured instead of
// shown and must have no parent.
TEST(SoundManagerNotices, StartUpFailuresShowAPlainBox)
{
    struct Shown {
        QString text, caption;
        int type;
    };
    std::vector<Shown> shown;
    InstallSkinServices();
    SystemMessageBoxHook::SetHandler(
        [&](QWidget* parent, const QString& text, const QString& caption, int type) {
            EXPECT_EQ(parent, nullptr);
            shown.push_back({ text, caption, type });
            return IDOK;
        });
    // An empty backend is what the manager gets when the library cannot be loaded: the first box.
    CSoundManager::SetBackendFactory([](const QString&) { return std::unique_ptr<ISoundBackend>(); });
    CSoundManager missing;
    EXPECT_FALSE(missing.Init("bass.dll"));
    CSoundManager::SetBackendFactory([](const QString&) {
        auto backend = std::make_unique<RecordingSoundBackend>();
        backend->version = 0x02040000;
        return backend;
    });
    CSoundManager wrong;
    EXPECT_FALSE(wrong.Init("bass.dll"));
    // Every static hook is cleared before the first ASSERT, so an early return cannot leave a hook
    // set for later tests.
    SystemMessageBoxHook::SetHandler(nullptr);
    CSoundManager::SetBackendFactory(nullptr);
    CSoundManager::SetNoticeHandler([](const QString&, const QString&) {});
    CPictureStore::SetFailureReporter(nullptr);
    CFontDesc::SetChooser(nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, QStringLiteral("Load bass.dll error"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("BASS.DLL"));
    EXPECT_EQ(shown[0].type, MB_OK);
    EXPECT_EQ(shown[1].text, QStringLiteral("BASS version 2.3 was not loaded"));
    EXPECT_EQ(shown[1].caption, QStringLiteral("Incorrect BASS.DLL"));
    EXPECT_EQ(shown[1].type, MB_OK);
}

TEST_F(SoundManagerTest, WrongVersionIsRefusedAndPlaysFail)
{
    // The version is checked before any device is opened: the notice is raised and initDevices
    // stays empty.
    version = 0x02040000;
    CSoundManager manager;
    EXPECT_FALSE(manager.Init("bass.dll"));
    EXPECT_EQ(notices, QStringList { "BASS version 2.3 was not loaded" });
    EXPECT_TRUE(fake->initDevices.empty());
}

// Before Init, PlayFile fails, FreeAll does nothing and PlayChannel returns channel 0.
TEST_F(SoundManagerTest, NothingBeforeInit)
{
    CSoundManager manager;
    EXPECT_FALSE(manager.PlayFile("/snd/a.wav", 50, false));
    manager.FreeAll();
    EXPECT_EQ(manager.PlayChannel(1, 100, 0, 1.0f, false), 0u);
}

TEST_F(SoundManagerTest, CacheIsKeyedByTheFullExactPath)
{
    CSoundManager manager;
    ASSERT_TRUE(manager.Init("bass.dll"));
    // Two long paths that agree in their first 255 characters.
    const QString stem = "/" + QString(300, 'x');
    // Six plays make four loads. The second a.wav and b.wav under the 300-character stem hit the
    // cache, so no prefix limit merges them. /snd/A.wav and /snd/a.wav load separately because
    // case counts.
    const QStringList paths { stem + "/a.wav", stem + "/b.wav", stem + "/a.wav", "/snd/A.wav", "/snd/a.wav",
        stem + "/b.wav" };
    for (const QString& p : paths)
        EXPECT_TRUE(manager.PlayFile(p, 80, false));
    EXPECT_EQ(fake->loads, (QStringList { stem + "/a.wav", stem + "/b.wav", "/snd/A.wav", "/snd/a.wav" }));
    EXPECT_EQ(manager.CachedCount(), 4);
    ASSERT_EQ(fake->plays.size(), paths.size());
    for (size_t i = 0; i < fake->plays.size(); ++i) {
        EXPECT_EQ(fake->plays[i].path, paths[int(i)]);
        EXPECT_EQ(fake->plays[i].volume, 80);
        EXPECT_EQ(fake->plays[i].frequency, 44100);
        EXPECT_EQ(fake->loadFlags[0], SOUND_SAMPLE_OVER_POS);
    }
}

// A looping play loads the file again with SOUND_SAMPLE_LOOP and frees the earlier sample. A later
// plain play reuses that looping sample but passes flags without the loop bit.
TEST_F(SoundManagerTest, LoopingLoadsAfreshAndLaterPlaysDoNotLoop)
{
    CSoundManager manager;
    ASSERT_TRUE(manager.Init(""));
    manager.PlayFile("/m.ogg", 10, false);
    manager.PlayFile("/m.ogg", 10, true);
    manager.PlayFile("/m.ogg", 10, false);
    ASSERT_EQ(fake->loads.size(), 2);
    EXPECT_EQ(fake->loadFlags[1], SOUND_SAMPLE_OVER_POS | SOUND_SAMPLE_LOOP);
    EXPECT_EQ(fake->freed.size(), 1u);
    ASSERT_EQ(fake->plays.size(), 3u);
    EXPECT_TRUE(fake->plays[1].flags & SOUND_SAMPLE_LOOP);
    EXPECT_FALSE(fake->plays[2].flags & SOUND_SAMPLE_LOOP);
    EXPECT_EQ(fake->plays[2].sample, fake->plays[1].sample);
}

// All four plays are issued, but only three remain active on the sample: the first one was
// stopped.
TEST_F(SoundManagerTest, AtMostThreePlaysOfOneSampleTheOldestGivesWay)
{
    CSoundManager manager;
    ASSERT_TRUE(manager.Init(""));
    for (int i = 0; i < 4; ++i)
        manager.PlayFile("/s.wav", 100, false);
    const unsigned sample = fake->plays[0].sample;
    EXPECT_EQ(fake->ActivePlays(sample), 3);
    EXPECT_EQ(fake->plays.size(), 4u);
}

TEST_F(SoundManagerTest, FreeingStopsPlaybackAndShutdownIsOrdered)
{
    CSoundManager manager;
    ASSERT_TRUE(manager.Init(""));
    manager.PlayFile("/a.wav", 100, true);
    manager.PlayFile("/b.wav", 100, false);
    const unsigned a = fake->plays[0].sample;
    // Paths match case-sensitively, so this frees nothing and the looping play goes on.
    manager.FreeSample("/A.wav"); // another case is another path
    EXPECT_EQ(fake->ActivePlays(a), 1);
    manager.FreeSample("/a.wav");
    EXPECT_EQ(fake->ActivePlays(a), 0);
    EXPECT_EQ(manager.CachedCount(), 1);

    QStringList log;
    fake->sharedLog = &log;
    manager.Shutdown();
    // The shared log shows the shutdown order: the reserved channel stops first, then the samples
    // are freed, then the backend closes.
    EXPECT_EQ(log, (QStringList { "StopReserved", "SampleFree", "Close" }));
    EXPECT_FALSE(manager.IsLoaded());
}

TEST_F(SoundManagerTest, RateFactorScalesTheSampleFrequency)
{
    CSoundManager manager;
    ASSERT_TRUE(manager.Init(""));
    // 22050 × 1.5 gives the expected 33075 Hz; the pan of -20 passes through unchanged.
    fake->sampleFrequency = 22050;
    // Loaded straight on the fake, bypassing the manager's cache.
    const unsigned sample = fake->SampleLoad("/x.wav", 3, SOUND_SAMPLE_OVER_POS);
    manager.PlayChannel(sample, 30, -20, 1.5f, false);
    ASSERT_EQ(fake->plays.size(), 1u);
    EXPECT_EQ(fake->plays[0].frequency, 33075);
    EXPECT_EQ(fake->plays[0].pan, -20);
}

TEST_F(SoundManagerTest, UnloadableFileIsNotCached)
{
    CSoundManager manager;
    ASSERT_TRUE(manager.Init(""));
    // Only /ok.wav loads now, so the failed load leaves the cache empty.
    fake->loadable = QStringList { "/ok.wav" };
    EXPECT_FALSE(manager.PlayFile("/bad.wav", 100, false));
    EXPECT_EQ(manager.CachedCount(), 0);
}

TEST_F(SoundManagerTest, ArenaBoxChimesOnEveryLayout)
{
    // Uses the global manager; the fixture's factory still provides the fake.
    ASSERT_TRUE(GetSoundManager()->Init("bass.dll"));
    // The arena's toolkit chimes by itself: no switch but the edition.
    SetToolkitEdition(ToolkitEdition::Arena);
    {
        CSkinMsgBoxDlg box;
        box.ShowModeless("a", "c", MB_OK, 0, 0, false);
        box.ShowModeless("b", "c", MB_YESNO, 0, 0, false);
        // Under the arena edition each box chimes once on the reserved channel, whatever its
        // buttons; under the main edition the count stays at 2.
        EXPECT_EQ(fake->reservedPlays.size(), 2);
    }
    SetToolkitEdition(ToolkitEdition::Main);
    {
        CSkinMsgBoxDlg box;
        box.ShowModeless("a", "c", MB_OK, 0, 0, false);
        EXPECT_EQ(fake->reservedPlays.size(), 2);
    }
    // The global manager outlives the test, so it is shut down before the fixture's backend goes.
    GetSoundManager()->Shutdown();
}

// A short silent PCM wave.
QByteArray SilentWave()
{
    // This is a canonical 44-byte RIFF header: a 16-byte fmt chunk, PCM, mono, 22050 Hz, byte rate
    // 22050 × 2 = 44100, block align 2, 16 bits. The RIFF size is 36 plus the data. The 2000 zero
    // bytes are 1000 silent frames.
    QByteArray data(2000, '\0');
    QByteArray w;
    auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            w.append(char((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](quint16 v) {
        w.append(char(v & 0xFF));
        w.append(char(v >> 8));
    };
    w.append("RIFF");
    u32(36 + quint32(data.size()));
    w.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(44100);
    u16(2);
    u16(16);
    w.append("data");
    u32(quint32(data.size()));
    w.append(data);
    return w;
}

TEST(SdlSoundBackendTest, PlaysOnTheSilentDriverWithoutASoundCard)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tick.wav");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(SilentWave());
    f.close();

    // Init may return false when it falls back to the silent device, so only IsLoaded is asserted.
    CSoundManager manager;
    manager.Init("bass.dll"); // default device or the silent fallback
    ASSERT_TRUE(manager.IsLoaded());
    EXPECT_TRUE(manager.PlayFile(path, 50, false));
    EXPECT_TRUE(manager.PlayFile(path, 50, false));
    EXPECT_EQ(manager.CachedCount(), 1);
    EXPECT_FALSE(manager.PlayFile(dir.filePath("missing.wav"), 50, false));
    EXPECT_TRUE(manager.Backend()->PlayReserved(SilentWave(), false));

    // Channels of a sample are capped like its plays: the oldest handle goes.
    ISoundBackend& backend = *manager.Backend();
    // Four channels are taken from a sample loaded with 3 as its count. The fourth pushes out the
    // first, whose handle then refuses ChannelSetFlags.
    const unsigned sample = backend.SampleLoad(path, 3, SOUND_SAMPLE_OVER_POS);
    ASSERT_NE(sample, 0u);
    std::vector<unsigned> channels;
    for (int i = 0; i < 4; ++i)
        channels.push_back(backend.SampleGetChannel(sample));
    EXPECT_FALSE(backend.ChannelSetFlags(channels[0], 0));
    for (int i = 1; i < 4; ++i)
        EXPECT_TRUE(backend.ChannelSetFlags(channels[size_t(i)], 0)) << i;
    manager.Shutdown();
}

TEST_F(SoundManagerTest, WaveSoundsUseTheReservedChannel)
{
    // A missing file or an unknown resource fails. A known resource succeeds even while no backend
    // is open, and then no play is recorded.
    EXPECT_FALSE(PlayWaveFile("/no/such/file.wav"));
    EXPECT_FALSE(PlayWaveResource(":/res", "no-such-sound"));
    EXPECT_TRUE(PlayWaveResource(":/res", "7")); // no backend open: silent, still true
    ASSERT_TRUE(GetSoundManager()->Init("bass.dll"));
    EXPECT_TRUE(PlayWaveResource(":/res", "7"));
    ASSERT_EQ(fake->reservedPlays.size(), 1);
    // The resource reaches PlayReserved as whole wave bytes, header included.
    EXPECT_TRUE(fake->reservedPlays[0].startsWith("RIFF"));
    GetSoundManager()->Shutdown();
}

} // namespace
