#pragma once
// The one sound player of the process: sound effects, voices and background
// music played from files, each file loaded once and replayed from a cache
// keyed by its full path.
#include "foundation/sound/SoundBackend.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class CSoundManager {
public:
    using BackendFactory = std::function<std::unique_ptr<ISoundBackend>(const QString& library)>;
    using Notice = std::function<void(const QString& text, const QString& caption)>;

    CSoundManager();
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Opens the audio backend (`library` names it for the factory). False when
    // already open, when no backend can be had or its version is wrong (both
    // with a notice), or when no device opens: it then falls back to the
    // silent device, and plays still succeed without output.
    bool Init(const QString& library);
    // Plays a file at volume 0-100, looping when asked. A looping request
    // always loads the file anew with the loop flag.
    bool PlayFile(const QString& path, int volume, bool loop);
    // One play of a loaded sample; the channel, or 0.
    virtual unsigned PlayChannel(unsigned sample, int volume, int pan, float rate, bool loop);
    // Frees the cached sample of exactly this path (stopping its plays).
    void FreeSample(const QString& path);
    void FreeAll();
    // Stops everything, frees the samples and closes the device; the
    // backend is gone afterwards.
    void Shutdown();

    bool IsLoaded() const { return m_backend != nullptr; }
    ISoundBackend* Backend() const { return m_backend.get(); }
    int CachedCount() const { return int(m_samples.size()); }

    // Where backends come from (the SDL2_mixer one by default).
    static void SetBackendFactory(BackendFactory factory);
    // How the start-up failures are shown (a log line by default; programs
    // with windows install the plain message box).
    static void SetNoticeHandler(Notice notice);

private:
    struct SoundSample {
        QString name;
        unsigned hSample = 0;
    };
    std::vector<SoundSample> m_samples;
    std::unique_ptr<ISoundBackend> m_backend;
};

CSoundManager* GetSoundManager();
