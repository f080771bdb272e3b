// The settings files of each client program's folder, in GBK with CRLF
// line ends as the programs read and write them: "ClientConfig.ini" (the
// chosen skin and the game settings), "Chat.ini" (the quick-chat phrases and
// the sound each one plays, with those sounds), and the default skin
// folder's "Skin.ini" (its name in the skin menu and its dialog colours).
#include "assets/generator/Catalog.h"
#include "assets/generator/Parts.h"

#include <QStringEncoder>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray Gbk(const QString& text)
{
    QStringEncoder encoder("GBK");
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError() || !encoder.isValid()) {
        std::fprintf(stderr, "skin generator: a settings text is not GBK\n");
        std::exit(1);
    }
    return bytes;
}

// Sections of key=value lines, a blank line between sections.
using Keys = std::vector<std::pair<QString, QString>>;
QByteArray IniText(const std::vector<std::pair<QString, Keys>>& sections)
{
    QString text;
    for (const auto& [section, keys] : sections) {
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += u'[' + section + QStringLiteral("]\r\n");
        for (const auto& [key, value] : keys)
            text += key + u'=' + value + QStringLiteral("\r\n");
    }
    return Gbk(text);
}

struct Phrase {
    const char* text;
    const char* sound; // file below the sound folder's "chat"
    std::vector<Tone> tones;
};

} // namespace

void AddClientSettings(Catalog& c)
{
    // The default skin, and the game settings on: sound effects and music,
    // the table at its own size.
    c.AddTextFile(InEachProgram(QStringLiteral("ClientConfig.ini")),
        IniText({ { QStringLiteral("皮肤"),
                      { { QStringLiteral("path"), QStringLiteral(".\\Image\\frame01\\") } } },
            { QStringLiteral("GameSet"),
                { { QStringLiteral("sound"), QStringLiteral("1") },
                    { QStringLiteral("backsound"), QStringLiteral("1") },
                    { QStringLiteral("large"), QStringLiteral("0") } } } }));

    // Each phrase rings a short figure of its own when someone sends it.
    const Phrase phrases[] = {
        { "大家好，很高兴和各位一起玩！", "hello.wav",
            { { 523, 90, 0.4, 6 }, { 659, 90, 0.4, 6 }, { 784, 180, 0.4, 5 } } },
        { "快点出牌吧，别让大家等太久！", "hurry.wav",
            { { 880, 70, 0.4, 8 }, { 880, 70, 0.4, 8 }, { 880, 70, 0.4, 8 } } },
        { "这手牌打得真漂亮！", "nice.wav",
            { { 659, 80, 0.4, 6 }, { 784, 80, 0.4, 6 }, { 1047, 220, 0.4, 4 } } },
        { "不好意思，刚才掉线了。", "sorry.wav", { { 587, 120, 0.4, 5 }, { 494, 220, 0.4, 4 } } },
        { "再来一局，谁怕谁！", "again.wav",
            { { 392, 80, 0.4, 6 }, { 523, 80, 0.4, 6 }, { 659, 80, 0.4, 6 }, { 784, 160, 0.4, 5 } } },
        { "承让了，下局再战！", "thanks.wav",
            { { 784, 120, 0.4, 5 }, { 659, 120, 0.4, 5 }, { 523, 240, 0.4, 4 } } },
    };
    Keys chat;
    Keys sounds;
    for (std::size_t i = 0; i < std::size(phrases); ++i) {
        const Phrase& p = phrases[i];
        chat.push_back({ QStringLiteral("chat%1").arg(i), QString::fromUtf8(p.text) });
        sounds.push_back({ QStringLiteral("sound%1").arg(i), QString::fromLatin1(p.sound) });
        c.AddSound(InEachProgram(QStringLiteral("Sound/chat/") + QString::fromLatin1(p.sound)), p.tones);
    }
    c.AddTextFile(InEachProgram(QStringLiteral("Chat.ini")),
        IniText({ { QStringLiteral("chat"), chat }, { QStringLiteral("sound"), sounds } }));

    // The skin's name for the skin menu; the dialog colours match its
    // pictures.
    c.AddTextFile(InEachProgram(QStringLiteral("Image/frame01/Skin.ini")),
        IniText({ { QStringLiteral("基本"), { { QStringLiteral("名称"), QStringLiteral("默认皮肤") } } },
            { QStringLiteral("通用对话框"),
                { { QStringLiteral("背景色"), QStringLiteral("226,234,244") },
                    { QStringLiteral("文字颜色"), QStringLiteral("0,0,0") },
                    { QStringLiteral("标题文字色"), QStringLiteral("255,255,255") } } } }));
}
