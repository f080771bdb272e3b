#pragma once
// The command line the lobby starts a client with: one argument per switch,
// in the order and the set of the client's edition.
#include <QMap>
#include <QString>
#include <QStringList>

enum class ClientEdition { Main, Edition2014, Arena };

namespace ClientCommandLine {
// The switches of an edition, "/RoomToken:" and "/ChannelIndex:" last.
QStringList Switches(ClientEdition edition);
// One "/Name:value" argument per switch; a switch without a value gets an
// empty one. The client splits its command line at spaces, so a value with
// white space would smuggle in switches of its own: such a value is refused
// (empty result, *error names the switch).
QStringList Build(ClientEdition edition, const QMap<QString, QString>& values, QString* error = nullptr);
// Whether the client of this edition talks to the game server itself over
// TCP (otherwise the lobby relays its game messages).
bool HasTcpRoad(ClientEdition edition, const QMap<QString, QString>& values);
} // namespace ClientCommandLine
