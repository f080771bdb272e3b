#pragma once
// What the sound manager needs of an audio library: a version, a device, samples
// loaded from files with a playback cap, one channel per play with frequency,
// volume, pan and loop, and freeing. One extra channel is kept aside for the
// short wave sounds of the interface.
#include <QByteArray>
#include <QString>
#include <memory>

// The interface version both backends report (major 2, minor 3 in the high
// 16 bits); the manager refuses any other.
constexpr unsigned kSoundInterfaceVersion = 0x02030000u;

// Sample flags.
constexpr unsigned SOUND_SAMPLE_LOOP = 4;
constexpr unsigned SOUND_SAMPLE_OVER_POS = 0x20000;

struct SoundSampleInfo {
    unsigned freq = 0; // default frequency
    int volume = 100;
    int pan = 0;
    unsigned flags = 0;
    unsigned length = 0; // bytes
    unsigned maxPlaybacks = 0;
};

class ISoundBackend {
public:
    virtual ~ISoundBackend() = default;

    virtual unsigned GetVersion() = 0;
    // device -1: the default output; device 0: no sound (plays succeed silently).
    virtual bool Init(int device, unsigned frequency) = 0;
    virtual bool Start() = 0;
    // 0 on failure. At most maxPlaybacks plays of the sample at once; with
    // SOUND_SAMPLE_OVER_POS a further play replaces the one furthest along.
    virtual unsigned SampleLoad(const QString& path, unsigned maxPlaybacks, unsigned flags) = 0;
    virtual bool SampleGetInfo(unsigned sample, SoundSampleInfo* info) = 0;
    virtual unsigned SampleGetChannel(unsigned sample) = 0;
    // volume 0-100, pan -100 (left) to 100 (right); frequency in Hz.
    virtual bool ChannelSetAttributes(unsigned channel, int frequency, int volume, int pan) = 0;
    virtual bool ChannelSetFlags(unsigned channel, unsigned flags) = 0;
    virtual bool ChannelPlay(unsigned channel, bool restart) = 0;
    // Stops the sample's plays and frees it.
    virtual bool SampleFree(unsigned sample) = 0;

    // Stops every play and closes the device (after the samples were freed).
    virtual void Close() = 0;
    // The reserved channel: plays one wave (file contents) at a time,
    // replacing what it played before. False when it cannot be decoded.
    virtual bool PlayReserved(const QByteArray& wave, bool loop) = 0;
    virtual void StopReserved() = 0;
};

// The SDL2_mixer backend.
std::unique_ptr<ISoundBackend> CreateSdlSoundBackend();
