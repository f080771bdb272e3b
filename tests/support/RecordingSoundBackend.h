#pragma once
// A sound backend that plays nothing and records what it was asked, for tests
// of everything that makes sounds. It keeps the playback cap and the
// override of the oldest play as a real device would.
#include "foundation/sound/SoundBackend.h"

#include <QStringList>
#include <map>
#include <vector>

class RecordingSoundBackend : public ISoundBackend {
public:
    struct Play {
        unsigned sample = 0;
        unsigned channel = 0;
        QString path;
        int frequency = 0;
        int volume = 0;
        int pan = 0;
        unsigned flags = 0;
    };

    // Set before use to steer the answers.
    unsigned version = kSoundInterfaceVersion;
    bool defaultDeviceWorks = true; // Init(-1) succeeds
    QStringList loadable; // paths SampleLoad accepts (empty: all)
    unsigned sampleFrequency = 44100;

    // What happened.
    QStringList calls; // operation names in order
    QStringList* sharedLog = nullptr; // also written here; outlives the backend
    std::vector<int> initDevices;
    QStringList loads; // paths in load order
    std::vector<unsigned> loadFlags;
    std::vector<Play> plays;
    std::vector<unsigned> freed;
    QList<QByteArray> reservedPlays;
    bool closed = false;

    // Plays of the sample still running (not replaced, not freed).
    int ActivePlays(unsigned sample) const;
    QString PathOf(unsigned sample) const;

    unsigned GetVersion() override;
    bool Init(int device, unsigned frequency) override;
    bool Start() override;
    unsigned SampleLoad(const QString& path, unsigned maxPlaybacks, unsigned flags) override;
    bool SampleGetInfo(unsigned sample, SoundSampleInfo* info) override;
    unsigned SampleGetChannel(unsigned sample) override;
    bool ChannelSetAttributes(unsigned channel, int frequency, int volume, int pan) override;
    bool ChannelSetFlags(unsigned channel, unsigned flags) override;
    bool ChannelPlay(unsigned channel, bool restart) override;
    bool SampleFree(unsigned sample) override;
    void Close() override;
    bool PlayReserved(const QByteArray& wave, bool loop) override;
    void StopReserved() override;

private:
    void Log(const char* name);
    struct Sample {
        QString path;
        unsigned flags = 0;
        unsigned max = 1;
        std::vector<unsigned> active; // channels, oldest first
    };
    struct Channel {
        unsigned sample = 0;
        int frequency = 0;
        int volume = 0;
        int pan = 0;
        unsigned flags = 0;
    };
    unsigned m_next = 0;
    std::map<unsigned, Sample> m_samples;
    std::map<unsigned, Channel> m_channels;
};
