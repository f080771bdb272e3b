#pragma once
// What the game server does to a player's chat line before it relays it to
// the table: the clients show relayed speech as chat mark-up, so the line
// loses every tag ("<" up to the first ">") that could colour it, size it or
// make it a link, and keeps its emote codes ("/:01" to "/:60"), which
// become pictures.
#include <QByteArray>

namespace ChatRelay {
// The GBK line without its mark-up tags. Tags are found as the clients find
// them: between two emote codes, never across one.
QByteArray StripMarkup(const QByteArray& gbk);
} // namespace ChatRelay
