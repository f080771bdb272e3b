/*
 * Plays sound files through a replaceable audio backend, keeping one loaded sample per exact path.
 * Init gets the backend from a process-wide factory, checks the high 16 bits of its interface
 * version, and opens the default device or falls back to the silent one. PlayFile reuses or loads
 * the path's sample and passes it to PlayChannel, which derives the play frequency from the
 * sample's default and a rate. FreeSample, FreeAll and Shutdown free samples before the device
 * closes. Shutdown also runs from the destructor, and GetSoundManager hands out one
 * function-static instance.
 */
#include "foundation/sound/SoundManager.h"

#include "foundation/core/Log.h"


namespace {

CSoundManager::BackendFactory& Factory()
{
    // The default factory ignores the library name and builds the SDL2_mixer backend. It sits in a
    // function static, so it is built on first use whatever the order of static initialisation.
    static CSoundManager::BackendFactory factory = [](const QString&) { return CreateSdlSoundBackend(); };
    return factory;
}

CSoundManager::Notice& NoticeHandler()
{
    // The default notice writes "caption: text" to the log.
    static CSoundManager::Notice notice = [](const QString& text, const QString& caption) {
        WriteLog("%s: %s", caption.toUtf8().constData(), text.toUtf8().constData());
    };
    return notice;
}

} // namespace

void CSoundManager::SetBackendFactory(BackendFactory factory)
{
    // An empty factory puts the default back, so Init never calls an empty std::function.
    Factory() = factory ? std::move(factory) : [](const QString&) { return CreateSdlSoundBackend(); };
}

void CSoundManager::SetNoticeHandler(Notice notice)
{
    // An empty handler is ignored and the current one stays.
    if (notice)
        NoticeHandler() = std::move(notice);
}

CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager()
{
    Shutdown();
}

bool CSoundManager::Init(const QString& library)
{
    // A second Init while a backend is held fails and leaves that backend untouched.
    if (m_backend)
        return false;
    m_backend = Factory()(library);
    if (!m_backend) {
        NoticeHandler()(QStringLiteral("Load bass.dll error"), QStringLiteral("BASS.DLL"));
        return false;
    }
    // Only major and minor are compared: 0x02030000 >> 16 is 0x0203, so a backend reporting
    // 0x02030005 passes.
    if ((m_backend->GetVersion() >> 16) != (kSoundInterfaceVersion >> 16)) {
        // The backend stays, as a loaded library would: later calls find it.
        NoticeHandler()(
            QStringLiteral("BASS version 2.3 was not loaded"), QStringLiteral("Incorrect BASS.DLL"));
        return false;
    }
    if (m_backend->Init(-1, 44100)) {
        m_backend->Start();
        return true;
    }
    // This falls back to device 0, which has no output, so later plays succeed silently. This
    // call's result is ignored and Init still reports false.
    m_backend->Init(0, 44100);
    return false;
}

bool CSoundManager::PlayFile(const QString& path, int volume, bool loop)
{
    if (!m_backend)
        return false;
    // Loads below cap a sample at three plays at once; with this flag a fourth play replaces the
    // play furthest along.
    unsigned flags = SOUND_SAMPLE_OVER_POS;
    if (loop) {
        flags |= SOUND_SAMPLE_LOOP;
        // A looping play frees the path's cached sample first. The search below then misses, and
        // the sample is loaded anew with the loop flag set.
        FreeSample(path);
    }
    for (const SoundSample& s : m_samples) {
        if (s.name == path) {
            PlayChannel(s.hSample, volume, 0, 1.0f, loop);
            return true;
        }
    }
    const unsigned sample = m_backend->SampleLoad(path, 3, flags);
    if (sample == 0)
        return false;
    PlayChannel(sample, volume, 0, 1.0f, loop);
    // The sample is cached only after a successful load; a failed load caches nothing and returns
    // false.
    m_samples.push_back(SoundSample { path, sample });
    return true;
}

unsigned CSoundManager::PlayChannel(unsigned sample, int volume, int pan, float rate, bool loop)
{
    if (!m_backend)
        return 0;
    SoundSampleInfo info;
    // The results of SampleGetInfo and the channel calls are not checked; the channel is returned
    // whatever they report.
    m_backend->SampleGetInfo(sample, &info);
    const unsigned channel = m_backend->SampleGetChannel(sample);
    // The rate scales the sample's default frequency: 0.5 on a 44100 Hz sample gives 22050. The
    // product is kept in double so it can be range-checked before conversion.
    const double freq = double(rate) * double(info.freq);
    // A negative product, or one beyond the int range, becomes 0.
    const int frequency = freq >= 0 && freq < 2147483647.0 ? int(freq) : 0;
    m_backend->ChannelSetAttributes(channel, frequency, volume, pan);
    // Other sample flags are kept, but the loop bit comes from the call, so a sample loaded for
    // looping plays once when loop is false.
    unsigned flags = info.flags & ~SOUND_SAMPLE_LOOP;
    if (loop)
        flags |= SOUND_SAMPLE_LOOP;
    m_backend->ChannelSetFlags(channel, flags);
    m_backend->ChannelPlay(channel, true);
    return channel;
}

void CSoundManager::FreeSample(const QString& path)
{
    if (!m_backend)
        return;
    for (auto it = m_samples.begin(); it != m_samples.end(); ++it) {
        if (it->name == path) {
            m_backend->SampleFree(it->hSample);
            // The loop returns right after erase, because the iterator is invalid afterwards. Only
            // the first entry with this path is freed.
            m_samples.erase(it);
            return;
        }
    }
}

void CSoundManager::FreeAll()
{
    if (!m_backend)
        return;
    for (const SoundSample& s : m_samples)
        m_backend->SampleFree(s.hSample);
    m_samples.clear();
    m_samples.shrink_to_fit();
}

void CSoundManager::Shutdown()
{
    if (!m_backend)
        return;
    // The order matters: the reserved channel stops, the samples are freed, and only then is the
    // device closed, as Close expects. The reset makes IsLoaded false and allows a new Init.
    m_backend->StopReserved();
    FreeAll();
    m_backend->Close();
    m_backend.reset();
}

CSoundManager* GetSoundManager()
{
    // The instance is made on the first call and destroyed at exit; its destructor runs Shutdown.
    static CSoundManager manager;
    return &manager;
}
