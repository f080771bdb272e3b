#pragma once
// What the game server makes of a quick-chat phrase before it relays it to
// the table: the phrase names a voice file that every client plays from its
// own voice folder, so it must stay a bare name.
#include <QByteArray>
#include <optional>

namespace ClimbChat {
// The GBK phrase without mark-up tags (emote codes "/:NN" stay); nothing
// when what is left is empty or could leave the voice folder (a "/" or "\"
// outside an emote code, a ":" outside one, "..", a control byte).
std::optional<QByteArray> BarePhrase(const QByteArray& gbk);
} // namespace ClimbChat
