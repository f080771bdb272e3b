// SDL2_mixer behind the sound backend interface. Samples are mixer chunks;
// every play takes a free mixer channel; mixer channel 0 is reserved for the
// interface's short wave sounds. SDL_mixer has no per-channel resampling, so
// a frequency other than the sample's own is accepted and played at the
// sample's rate.
#include "foundation/core/Log.h"
#include "foundation/sound/SoundBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <deque>
#include <map>
#include <vector>

namespace {

// 32 mixer channels are allocated; the single reserved channel is number 0, which
// Mix_PlayChannel(-1, …) never picks.
constexpr int kMixChannels = 32;
constexpr int kReservedChannel = 0;

// Samples and channels share one handle counter, so no handle names both. A channel is only a
// record of flags, volume and pan until ChannelPlay starts a real mixer channel for it.
class SdlSoundBackend final : public ISoundBackend {
public:
    ~SdlSoundBackend() override { Close(); }

    unsigned GetVersion() override { return kSoundInterfaceVersion; }

    bool Init(int device, unsigned frequency) override
    {
        CloseDevice();
        // The program ends on SIGTERM and SIGINT as any other does; SDL would
        // otherwise turn them into a quit request nobody reads.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Device 0 selects SDL's dummy driver, which opens and mixes without producing any sound
        // output.
        if (device == 0)
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            WriteLog("sound: %s", SDL_GetError());
            return false;
        }
        // Output is stereo, at the requested rate, with 1024-sample buffers.
        if (Mix_OpenAudio(int(frequency), MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
            WriteLog("sound: %s", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        m_open = true;
        Mix_AllocateChannels(kMixChannels);
        Mix_ReserveChannels(1);
        return true;
    }

    bool Start() override
    {
        // Mix_Resume(-1) resumes every paused channel; the result only tells whether the device is
        // open.
        if (m_open)
            Mix_Resume(-1);
        return m_open;
    }

    unsigned SampleLoad(const QString& path, unsigned maxPlaybacks, unsigned flags) override
    {
        if (!m_open)
            return 0;
        Mix_Chunk* chunk = Mix_LoadWAV(path.toUtf8().constData());
        if (!chunk)
            return 0;
        const unsigned handle = ++m_nextHandle;
        Sample& s = m_samples[handle];
        s.chunk = chunk;
        s.flags = flags;
        // A cap of 0 is taken as 1.
        s.maxPlaybacks = maxPlaybacks == 0 ? 1 : maxPlaybacks;
        return handle;
    }

    bool SampleGetInfo(unsigned sample, SoundSampleInfo* info) override
    {
        auto it = m_samples.find(sample);
        if (it == m_samples.end() || !info)
            return false;
        int freq = 0;
        Uint16 format = 0;
        int channels = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        // freq is the device's mixing rate, not the file's own rate; length is the loaded chunk's
        // size in bytes.
        info->freq = unsigned(freq);
        info->flags = it->second.flags;
        info->length = it->second.chunk->alen;
        info->maxPlaybacks = it->second.maxPlaybacks;
        return true;
    }

    unsigned SampleGetChannel(unsigned sample) override
    {
        auto it = m_samples.find(sample);
        if (it == m_samples.end())
            return 0;
        const unsigned handle = ++m_nextHandle;
        Channel& c = m_channels[handle];
        c.sample = sample;
        c.flags = it->second.flags;
        // A sample has at most its cap of channels: a new one retires the
        // oldest handle, so replaying a cached sample never piles them up.
        std::deque<unsigned>& handles = it->second.handles;
        handles.push_back(handle);
        // Example with a cap of 2: the third channel handle made for a sample erases the first
        // handle's record, so later calls with that first handle fail.
        while (handles.size() > it->second.maxPlaybacks) {
            m_channels.erase(handles.front());
            handles.pop_front();
        }
        return handle;
    }

    bool ChannelSetAttributes(unsigned channel, int, int volume, int pan) override
    {
        auto it = m_channels.find(channel);
        if (it == m_channels.end())
            return false;
        // A negative volume means full volume at play time. Other volumes are capped at 100, and
        // pan is kept within -100 to 100.
        it->second.volume = volume < 0 ? -1 : std::min(volume, 100);
        it->second.pan = std::clamp(pan, -100, 100);
        return true;
    }

    bool ChannelSetFlags(unsigned channel, unsigned flags) override
    {
        auto it = m_channels.find(channel);
        if (it == m_channels.end())
            return false;
        it->second.flags = flags;
        return true;
    }

    bool ChannelPlay(unsigned channel, bool) override
    {
        auto it = m_channels.find(channel);
        if (it == m_channels.end())
            return false;
        Channel& c = it->second;
        auto s = m_samples.find(c.sample);
        if (s == m_samples.end())
            return false;
        // A mixer channel counts as a play only while it is still playing this sample's chunk;
        // once another chunk reuses the channel, it drops out.
        Sample& sample = s->second;
        // Plays that ended no longer count towards the cap.
        std::erase_if(
            sample.plays, [&](int ch) { return Mix_Playing(ch) == 0 || Mix_GetChunk(ch) != sample.chunk; });
        // At the cap, a sample without SOUND_SAMPLE_OVER_POS refuses the play; a sample with it
        // halts its oldest play to make room.
        if (sample.plays.size() >= sample.maxPlaybacks) {
            if (!(sample.flags & SOUND_SAMPLE_OVER_POS))
                return false;
            // The oldest play is the one furthest along.
            Mix_HaltChannel(sample.plays.front());
            sample.plays.erase(sample.plays.begin());
        }
        // -1 lets the mixer take the first free unreserved channel, and the call fails when all 31
        // are busy. The loop flag comes from the channel, so ChannelSetFlags can change it for
        // each channel.
        const int mixChannel = Mix_PlayChannel(-1, sample.chunk, (c.flags & SOUND_SAMPLE_LOOP) ? -1 : 0);
        if (mixChannel < 0)
            return false;
        const int volume = c.volume < 0 ? 100 : c.volume;
        // Example: a volume of 50 gives 50 * 128 / 100 = 64 out of MIX_MAX_VOLUME's 128.
        Mix_Volume(mixChannel, volume * MIX_MAX_VOLUME / 100);
        // Pan maps to a right level from 0 to 254, and left gets the rest of 254. Pan -100 gives
        // left 254 and right 0; pan 0 gives 127 each; pan 50 gives right 190 and left 64.
        const int right = 127 + c.pan * 127 / 100;
        Mix_SetPanning(mixChannel, Uint8(254 - right), Uint8(right));
        sample.plays.push_back(mixChannel);
        return true;
    }

    bool SampleFree(unsigned sample) override
    {
        auto it = m_samples.find(sample);
        if (it == m_samples.end())
            return false;
        // Mixer channels still playing the chunk are halted before it is freed, and the sample's
        // channel records are erased with it.
        FreeChunk(it->second.chunk);
        m_samples.erase(it);
        std::erase_if(m_channels, [&](const auto& c) { return c.second.sample == sample; });
        return true;
    }

    void Close() override
    {
        if (!m_open)
            return;
        // All channels are halted first, so the chunks can be freed directly without FreeChunk's
        // check of each channel.
        Mix_HaltChannel(-1);
        for (auto& [handle, sample] : m_samples)
            Mix_FreeChunk(sample.chunk);
        m_samples.clear();
        m_channels.clear();
        if (m_reserved) {
            Mix_FreeChunk(m_reserved);
            m_reserved = nullptr;
        }
        CloseDevice();
    }

    bool PlayReserved(const QByteArray& wave, bool loop) override
    {
        if (!m_open)
            return false;
        // Channel 0 is halted before its old chunk is freed, because the mixer may still be
        // reading that chunk.
        Mix_HaltChannel(kReservedChannel);
        if (m_reserved) {
            Mix_FreeChunk(m_reserved);
            m_reserved = nullptr;
        }
        SDL_RWops* rw = SDL_RWFromConstMem(wave.constData(), int(wave.size()));
        // The freesrc argument of 1 makes the loader close the memory stream itself.
        m_reserved = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!m_reserved)
            return false;
        return Mix_PlayChannel(kReservedChannel, m_reserved, loop ? -1 : 0) >= 0;
    }

    void StopReserved() override
    {
        if (m_open)
            Mix_HaltChannel(kReservedChannel);
    }

private:
    struct Sample {
        Mix_Chunk* chunk = nullptr;
        unsigned flags = 0;
        unsigned maxPlaybacks = 1;
        std::vector<int> plays;
        std::deque<unsigned> handles; // channel handles, oldest first
    };
    struct Channel {
        unsigned sample = 0;
        unsigned flags = 0;
        int volume = -1;
        int pan = 0;
    };

    void FreeChunk(Mix_Chunk* chunk)
    {
        // Every mixer channel is checked, including the reserved one.
        for (int ch = 0; ch < kMixChannels; ++ch)
            if (Mix_GetChunk(ch) == chunk && Mix_Playing(ch))
                Mix_HaltChannel(ch);
        Mix_FreeChunk(chunk);
    }

    void CloseDevice()
    {
        // Init calls this first, so a second Init reopens the device with the new settings.
        if (!m_open)
            return;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_open = false;
    }

    bool m_open = false;
    unsigned m_nextHandle = 0;
    std::map<unsigned, Sample> m_samples;
    std::map<unsigned, Channel> m_channels;
    Mix_Chunk* m_reserved = nullptr;
};

} // namespace

std::unique_ptr<ISoundBackend> CreateSdlSoundBackend()
{
    return std::make_unique<SdlSoundBackend>();
}
