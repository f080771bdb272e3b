// The voice clips of the table's 语音 button: a few table phrases for each
// sex, each file named by its phrase, which is what the menu shows and what
// the other players' clients play. A clip is a synthesised figure, one short
// note per syllable whose pitch follows the character, lower for the male
// voice.
#include "assets/generator/Catalog.h"
#include "assets/generator/Parts.h"

#include <QStringList>

namespace {

std::vector<Tone> Spoken(const QString& phrase, double base)
{
    std::vector<Tone> tones;
    for (qsizetype i = 0; i < phrase.size(); ++i) {
        // Five pitch steps, a quarter tone apart, chosen by the character;
        // the last syllable falls and lasts longer, as a phrase ends.
        const int step = int(phrase[i].unicode() % 5) - 2;
        const bool last = i + 1 == phrase.size();
        const double f = base * (1.0 + 0.06 * step) * (last ? 0.9 : 1.0);
        tones.push_back({ f, last ? 260 : 150, 0.5, last ? 5.0 : 9.0 });
        if (!last)
            tones.push_back({ 0, 35, 0, 0 });
    }
    return tones;
}

} // namespace

void AddVoiceClips(Catalog& c)
{
    const QStringList phrases = { QStringLiteral("大家好"), QStringLiteral("快点出牌吧"),
        QStringLiteral("打得漂亮"), QStringLiteral("再来一局"), QStringLiteral("谢谢合作"),
        QStringLiteral("下次再战") };
    for (const QString& phrase : phrases) {
        c.AddSound(InEachProgram(QStringLiteral("Sound/语音/man/%1.wav").arg(phrase)), Spoken(phrase, 196));
        c.AddSound(InEachProgram(QStringLiteral("Sound/语音/women/%1.wav").arg(phrase)), Spoken(phrase, 392));
    }
}
