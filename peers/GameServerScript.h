#pragma once
// The game server's script commands, one per line, as the game-server
// program reads them on standard input. S is a session number or "all" for
// the whole room; HEX is bytes in hexadecimal, "-" for none; TEXT is the rest
// of the line.
//   send S ID HEX | room ID HEX | raw S HEX | drop S | keepalive |
//   silence on|off
//   notice S CLOSE KIND TEXT          system notice (560022)
//   roominfo S KIND FLAGS LISTONLY [TEXT]   room set-up, TEXT the status (560046)
//   userlist S | updates S | records S      users (560036, 560037, 560045)
//   details S USER [32]               one user's details (560051, 560052)
//   seat USER SEAT | status USER STATUS     seat change (560043), status (560041)
//   score USER GOLD POINTS            score change (560053)
//   gameend TABLE DELAY               ends the running game (560047)
//   matchinfo S GOLD LINE...          match panel, up to four one-word lines (560035)
//   matchend S RANK GOLD TICKETS EXPERIENCE MASTER NAME MATCH   (560039)
//   leftmatch S | watchedleft S       (560040, 560044)
//   award S OWN GOLD TICKETS EXPERIENCE [NAME...]  top names ranked 1.. (560049)
//   countdown S MINUTES               award countdown (560050)
//   matchflow S RANK                  a whole match end for session S at place
//                                     RANK (1-10): 560035, 560050, 560049, 560039
//   flag S BYTE                       lobby flag (560055)
#include <QString>

class GameServer;

namespace GameServerScript {
// Runs one command line; false for an unknown or malformed command or when
// the server refused it.
bool Run(GameServer& server, const QString& line);
} // namespace GameServerScript
