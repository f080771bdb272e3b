// The landlord table's sounds: card clicks, deals and plays, pass, the bomb,
// the outcome, the spoken bids (a tone figure per bid, lower for the male
// voice), all in the program's sound folder, and two short background tunes
// that loop without a seam, in the root's.
#include "assets/generator/Catalog.h"
#include "assets/generator/Music.h"
#include "assets/generator/OggVorbis.h"
#include "assets/generator/Parts.h"

#include <QtMath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMusicRate = 44100;

double Midi(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

struct Note {
    double beat;
    double beats;
    int midi;
    double volume;
};

// Plucked notes with a few harmonics. What rings past the end wraps round to
// the start, so the tune loops without a click.
std::vector<float> Render(const std::vector<Note>& notes, int totalBeats, double bpm)
{
    const double secondsPerBeat = 60.0 / bpm;
    const auto total = size_t(std::llround(totalBeats * secondsPerBeat * kMusicRate));
    std::vector<double> mix(total, 0.0);
    for (const Note& n : notes) {
        const double f = Midi(n.midi);
        const double length = n.beats * secondsPerBeat;
        const auto start = size_t(std::llround(n.beat * secondsPerBeat * kMusicRate));
        const auto count = size_t((length + 0.4) * kMusicRate);
        for (size_t i = 0; i < count; ++i) {
            const double t = double(i) / kMusicRate;
            const double attack = std::min(1.0, t / 0.008);
            const double env = attack * std::exp(-2.5 * t / length);
            const double wave = std::sin(2 * M_PI * f * t) + 0.3 * std::sin(4 * M_PI * f * t)
                + 0.1 * std::sin(6 * M_PI * f * t);
            mix[(start + i) % total] += n.volume * env * wave;
        }
    }
    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::abs(v));
    std::vector<float> out(total);
    for (size_t i = 0; i < total; ++i)
        out[i] = float(peak > 0 ? 0.6 * mix[i] / peak : 0.0);
    return out;
}

// One melody note a beat over a bass note every two beats.
std::vector<Note> Tune(const std::vector<int>& melody, const std::vector<int>& bass)
{
    std::vector<Note> notes;
    for (size_t i = 0; i < melody.size(); ++i)
        notes.push_back({ double(i), 1.0, melody[i], 0.5 });
    for (size_t i = 0; i < bass.size(); ++i)
        notes.push_back({ 2.0 * double(i), 2.0, bass[i], 0.45 });
    return notes;
}

QByteArray Music(const std::vector<Note>& notes, int beats, double bpm)
{
    QByteArray ogg = EncodeOggVorbis(Render(notes, beats, bpm), kMusicRate);
    if (ogg.isEmpty()) {
        std::fprintf(stderr, "skin generator: the music encoder refused its settings\n");
        std::exit(1);
    }
    return ogg;
}

// A spoken bid: the number of points as that many short notes rising to a
// longer one; no bid ("0") a falling pair.
std::vector<Tone> BidVoice(int points, double base)
{
    if (points == 0)
        return { { base * 1.5, 130, 0.5, 6 }, { base, 240, 0.5, 5 } };
    std::vector<Tone> tones;
    for (int i = 0; i < points; ++i) {
        tones.push_back({ base * (1.0 + 0.25 * i), 110, 0.5, 8 });
        tones.push_back({ 0, 50, 0, 0 });
    }
    tones.push_back({ base * (1.5 + 0.25 * points), 220, 0.5, 5 });
    return tones;
}

} // namespace

QByteArray LoopingTune(const std::vector<int>& melody, const std::vector<int>& bass, int beats, double bpm)
{
    return Music(Tune(melody, bass), beats, bpm);
}

void AddLandlordSounds(Catalog& c)
{
    c.AddSound(InEachProgram(QStringLiteral("Sound/card_click.wav")), { { 2000, 25, 0.4, 80 } });
    c.AddSound(InEachProgram(QStringLiteral("Sound/发牌.wav")), { { 1500, 30, 0.35, 90 } });
    c.AddSound(
        InEachProgram(QStringLiteral("Sound/throw.wav")), { { 900, 30, 0.45, 60 }, { 600, 50, 0.35, 40 } });
    c.AddSound(
        InEachProgram(QStringLiteral("Sound/过牌.wav")), { { 520, 90, 0.4, 12 }, { 390, 140, 0.4, 10 } });
    c.AddSound(
        InEachProgram(QStringLiteral("Sound/pia.wav")), { { 300, 25, 0.7, 60 }, { 150, 90, 0.6, 30 } });
    c.AddSound(
        InEachProgram(QStringLiteral("Sound/Hit.wav")), { { 660, 60, 0.5, 20 }, { 990, 90, 0.45, 20 } });
    c.AddSound(InEachProgram(QStringLiteral("Sound/炸弹678.wav")),
        { { 320, 30, 0.8, 60 }, { 90, 220, 0.9, 6 }, { 65, 320, 0.8, 5 }, { 45, 420, 0.7, 4 } });
    c.AddSound(InEachProgram(QStringLiteral("Sound/win.wav")),
        { { Midi(72), 120, 0.45, 4 }, { Midi(76), 120, 0.45, 4 }, { Midi(79), 120, 0.45, 4 },
            { Midi(84), 320, 0.45, 3 } });
    c.AddSound(InEachProgram(QStringLiteral("Sound/Lose.wav")),
        { { Midi(67), 170, 0.45, 4 }, { Midi(64), 170, 0.45, 4 }, { Midi(60), 420, 0.45, 3 } });
    for (int points = 0; points <= 3; ++points) {
        const QString name = QStringLiteral("叫%1分.wav").arg(points);
        c.AddSound(InEachProgram(QStringLiteral("Sound/男/") + name), BidVoice(points, 196));
        c.AddSound(InEachProgram(QStringLiteral("Sound/女/") + name), BidVoice(points, 392));
    }
    // Sixteen beats each: a bright tune in C and a calmer one in A minor. The
    // client plays its background music from the root's sound folder.
    c.AddFile(QStringLiteral("Sound/背景1.ogg"),
        Music(Tune({ 76, 79, 81, 79, 76, 74, 72, 74, 76, 79, 81, 84, 81, 79, 76, 74 },
                  { 48, 48, 45, 45, 41, 41, 43, 43 }),
            16, 120));
    c.AddFile(QStringLiteral("Sound/背景2.ogg"),
        Music(Tune({ 69, 72, 74, 76, 79, 76, 74, 72, 69, 72, 74, 76, 74, 72, 69, 69 },
                  { 45, 45, 41, 41, 48, 48, 40, 40 }),
            16, 100));
}
