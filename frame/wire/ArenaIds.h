#pragma once
// The arena edition's own message numbering. The arena frame maps each of
// its ids onto the shared frame handler that does the same job; the ids
// that only the arena has get handlers of their own.
#include <cstdint>

namespace ArenaMsgId {
// Client to server.
constexpr std::uint32_t Login = 560001;
constexpr std::uint32_t Ready = 560018;
constexpr std::uint32_t Continue = 560019;
constexpr std::uint32_t BuyHealth = 560020;
constexpr std::uint32_t Chat = 560025;
constexpr std::uint32_t ReadyRelayed = 560030; // free arena, through the lobby
constexpr std::uint32_t ChatRelayed = 560031; // free arena, through the lobby
constexpr std::uint32_t AutoPlay = 560032;
constexpr std::uint32_t ChangeTable = 560035;
// Server to client.
constexpr std::uint32_t UserList = 560002;
constexpr std::uint32_t UserUpdates = 560003;
constexpr std::uint32_t UserRecords = 560004;
constexpr std::uint32_t MatchInfo = 560005;
constexpr std::uint32_t MatchOver = 560006;
constexpr std::uint32_t UsersRemoved = 560007;
constexpr std::uint32_t WatchedLeft = 560012;
constexpr std::uint32_t MatchLeft = 560013;
constexpr std::uint32_t GameStart = 560014;
constexpr std::uint32_t HandResult = 560015;
constexpr std::uint32_t RoomInfo = 560016;
constexpr std::uint32_t HealthUpdate = 560021;
constexpr std::uint32_t Notice = 560022;
constexpr std::uint32_t Award = 560023;
constexpr std::uint32_t AwardCountdown = 560024;
constexpr std::uint32_t SpeechRelayed = 560026;
constexpr std::uint32_t UserEnter = 560039;
constexpr std::uint32_t UserStatus = 560040;
constexpr std::uint32_t UserLeft = 560041;
constexpr std::uint32_t UserFlag = 560043;
// The game's restore snapshot after a reconnect.
constexpr std::uint32_t Restore = 560028;
} // namespace ArenaMsgId

// Lobby command of the arena frame: a flag the server set on a user.
namespace ArenaLobbyCode {
constexpr std::uint16_t UserFlag = 16;
} // namespace ArenaLobbyCode
