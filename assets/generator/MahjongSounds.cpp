// The mahjong table's sounds: the dice, a discard's knock, the hover tick,
// the claim popup's chime, and the spoken claims and tile names as short
// tone figures: lower for the male voices, higher for the female ones, and
// a second, bent figure for the dialect's voices. The plain voices lie in
// the root's sound folder, the dialect's in the program's, with the short
// pentatonic background piece the settings' music switch plays.
#include "assets/generator/Catalog.h"
#include "assets/generator/MahjongSkin.h"
#include "assets/generator/Music.h"
#include "assets/generator/Parts.h"

#include <QStringList>

namespace {

// A figure of two to four notes derived from the word, so every word
// sounds different; base sets the voice's pitch.
std::vector<Tone> Voice(const QString& word, double base, bool dialect)
{
    std::vector<Tone> tones;
    unsigned h = 2166136261u;
    for (QChar ch : word)
        h = (h ^ ch.unicode()) * 16777619u;
    const int notes = 2 + int(h % 3);
    for (int i = 0; i < notes; ++i) {
        const double step = 1.0 + double((h >> (4 * i)) % 7) / 12.0;
        tones.push_back({ base * step * (dialect ? (i % 2 ? 0.9 : 1.12) : 1.0), 70, 0.45, 14 });
    }
    return tones;
}

QStringList VoiceWords()
{
    QStringList words { QStringLiteral("吃"), QStringLiteral("碰"), QStringLiteral("杠"),
        QStringLiteral("胡"), QStringLiteral("自摸"), QStringLiteral("暗杠"), QStringLiteral("躺起") };
    const QString numerals = QStringLiteral("一二三四五六七八九");
    for (const QString& suit : { QStringLiteral("万"), QStringLiteral("条"), QStringLiteral("筒") })
        for (QChar n : numerals)
            words << QString(n) + suit;
    return words;
}

} // namespace

void AddMahjongSounds(Catalog& c)
{
    const QString sound = MahjongSkin::kProgram + QStringLiteral("Sound/");
    c.AddSound(sound + QStringLiteral("start.wav"),
        { { 420, 40, 0.5, 40 }, { 520, 40, 0.5, 40 }, { 380, 40, 0.5, 40 }, { 610, 60, 0.5, 30 } });
    c.AddSound(sound + QStringLiteral("打牌.wav"), { { 700, 25, 0.6, 80 }, { 350, 50, 0.4, 50 } });
    c.AddSound(sound + QStringLiteral("move.wav"), { { 2400, 15, 0.2, 120 } });
    c.AddSound(sound + QStringLiteral("选择吃碰杠.wav"), { { 880, 50, 0.35, 30 }, { 1320, 70, 0.3, 30 } });
    for (const QString& word : VoiceWords()) {
        const QString file = word + QStringLiteral(".wav");
        c.AddSound(QStringLiteral("Sound/man/") + file, Voice(word, 180, false));
        c.AddSound(QStringLiteral("Sound/women/") + file, Voice(word, 360, false));
        c.AddSound(sound + QStringLiteral("绵阳话/man/") + file, Voice(word, 170, true));
        c.AddSound(sound + QStringLiteral("绵阳话/women/") + file, Voice(word, 340, true));
    }
    // Sixteen beats, slow, on the five-note scale.
    c.AddFile(sound + QStringLiteral("背景音乐.ogg"),
        LoopingTune({ 67, 69, 72, 74, 76, 74, 72, 69, 67, 64, 67, 69, 72, 69, 67, 67 },
            { 48, 48, 45, 45, 43, 43, 48, 48 }, 16, 90));
}
