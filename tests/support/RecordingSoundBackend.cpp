/*
 * Stands in for a sound device: samples and channels live in two maps whose handles come from one
 * counter, so a sample and a channel never share a number. No handle is 0, which is what every
 * failure returns. SampleGetChannel adds a new channel to its sample's active list,
 * ChannelSetAttributes and ChannelSetFlags fill it in, and ChannelPlay copies it into plays as it
 * stands at that moment. Every operation goes through Log first, so calls keeps the order of the
 * requests.
 */
#include "tests/support/RecordingSoundBackend.h"

#include <algorithm>

int RecordingSoundBackend::ActivePlays(unsigned sample) const
{
    auto it = m_samples.find(sample);
    return it == m_samples.end() ? 0 : int(it->second.active.size());
}

QString RecordingSoundBackend::PathOf(unsigned sample) const
{
    auto it = m_samples.find(sample);
    return it == m_samples.end() ? QString() : it->second.path;
}

unsigned RecordingSoundBackend::GetVersion()
{
    Log("GetVersion");
    return version;
}

bool RecordingSoundBackend::Init(int device, unsigned)
{
    Log("Init");
    initDevices.push_back(device);
    // Device 0 always opens; any other device, such as -1, succeeds only when defaultDeviceWorks
    // is set.
    return device == 0 || defaultDeviceWorks;
}

bool RecordingSoundBackend::Start()
{
    Log("Start");
    return true;
}

unsigned RecordingSoundBackend::SampleLoad(const QString& path, unsigned maxPlaybacks, unsigned flags)
{
    Log("SampleLoad");
    // A refused path returns 0 before the counter moves, so the next accepted load takes the
    // handle it would have taken anyway.
    if (!loadable.isEmpty() && !loadable.contains(path))
        return 0;
    const unsigned handle = ++m_next;
    m_samples[handle] = Sample { path, flags, maxPlaybacks, {} };
    loads << path;
    loadFlags.push_back(flags);
    return handle;
}

bool RecordingSoundBackend::SampleGetInfo(unsigned sample, SoundSampleInfo* info)
{
    Log("SampleGetInfo");
    auto it = m_samples.find(sample);
    if (it == m_samples.end() || !info)
        return false;
    info->freq = sampleFrequency;
    info->flags = it->second.flags;
    info->maxPlaybacks = it->second.max;
    return true;
}

unsigned RecordingSoundBackend::SampleGetChannel(unsigned sample)
{
    Log("SampleGetChannel");
    auto it = m_samples.find(sample);
    if (it == m_samples.end())
        return 0;
    Sample& s = it->second;
    // The cap is the sample's maxPlaybacks. With max 2, channels 5 and 6 active and m_next at 6, a
    // request gets 0 without SOUND_SAMPLE_OVER_POS; with it, 5 is dropped and the new channel is
    // 7, leaving 6 and 7 active.
    if (s.active.size() >= s.max) {
        if (!(s.flags & SOUND_SAMPLE_OVER_POS))
            return 0;
        // The play furthest along (the oldest) gives way.
        const unsigned oldest = s.active.front();
        s.active.erase(s.active.begin());
        m_channels.erase(oldest);
    }
    const unsigned channel = ++m_next;
    // A new channel starts with zero frequency, volume and pan, and with the sample's flags.
    m_channels[channel] = Channel { sample, 0, 0, 0, s.flags };
    s.active.push_back(channel);
    return channel;
}

bool RecordingSoundBackend::ChannelSetAttributes(unsigned channel, int frequency, int volume, int pan)
{
    Log("ChannelSetAttributes");
    auto it = m_channels.find(channel);
    if (it == m_channels.end())
        return false;
    it->second.frequency = frequency;
    it->second.volume = volume;
    it->second.pan = pan;
    return true;
}

bool RecordingSoundBackend::ChannelSetFlags(unsigned channel, unsigned flags)
{
    Log("ChannelSetFlags");
    auto it = m_channels.find(channel);
    if (it == m_channels.end())
        return false;
    it->second.flags = flags;
    return true;
}

bool RecordingSoundBackend::ChannelPlay(unsigned channel, bool)
{
    Log("ChannelPlay");
    auto it = m_channels.find(channel);
    if (it == m_channels.end())
        return false;
    const Channel& c = it->second;
    // Playing does not end the channel; it stays active until it is overridden or its sample is
    // freed.
    plays.push_back(Play { c.sample, channel, PathOf(c.sample), c.frequency, c.volume, c.pan, c.flags });
    return true;
}

bool RecordingSoundBackend::SampleFree(unsigned sample)
{
    Log("SampleFree");
    auto it = m_samples.find(sample);
    if (it == m_samples.end())
        return false;
    // Freeing the sample also drops its channels, so later calls on those channels fail.
    for (unsigned ch : it->second.active)
        m_channels.erase(ch);
    m_samples.erase(it);
    freed.push_back(sample);
    return true;
}

void RecordingSoundBackend::Close()
{
    Log("Close");
    closed = true;
}

bool RecordingSoundBackend::PlayReserved(const QByteArray& wave, bool)
{
    Log("PlayReserved");
    reservedPlays << wave;
    return true;
}

void RecordingSoundBackend::StopReserved()
{
    Log("StopReserved");
}

void RecordingSoundBackend::Log(const char* name)
{
    calls << QString::fromLatin1(name);
    if (sharedLog)
        *sharedLog << QString::fromLatin1(name);
}
