#pragma once
// Names of the framework's message ids, room-event codes and notice codes.
// What each id carries, and which ids the frame handles, is the message
// table's (MessageTable.h).
#include <cstdint>

namespace MsgId {
constexpr std::uint32_t KeepAlive = 200002;
constexpr std::uint32_t SystemNotice = 560022;
constexpr std::uint32_t SpeechLobby = 560026; // speech relayed by the lobby
constexpr std::uint32_t ReadyLobby = 560030; // ready through the lobby
constexpr std::uint32_t Chat = 560031;
constexpr std::uint32_t AutoPlay = 560032;
constexpr std::uint32_t Login = 560033;
constexpr std::uint32_t ReadyOrStarted = 560034; // client: ready on TCP; server: game started
constexpr std::uint32_t MatchInfo = 560035;
constexpr std::uint32_t UserList = 560036;
constexpr std::uint32_t UserUpdates = 560037;
constexpr std::uint32_t UsersRemoved = 560038;
constexpr std::uint32_t MatchFinished = 560039;
constexpr std::uint32_t LeftMatch = 560040;
constexpr std::uint32_t UserState = 560041;
constexpr std::uint32_t UserStatus = 560042;
constexpr std::uint32_t UserEntered = 560043;
constexpr std::uint32_t WatchedPlayerLeft = 560044;
constexpr std::uint32_t UserRecords = 560045;
constexpr std::uint32_t RoomInfo = 560046;
constexpr std::uint32_t GameEnded = 560047;
constexpr std::uint32_t Speech = 560048; // speech on the TCP road
constexpr std::uint32_t Award = 560049;
constexpr std::uint32_t AwardCountdown = 560050;
constexpr std::uint32_t UserDetails = 560051;
constexpr std::uint32_t UserDetails32 = 560052;
constexpr std::uint32_t ScoreDelta = 560053;
constexpr std::uint32_t LobbyFlag = 560055;

// Ids the frame handles itself on the TCP road; every other id is the game's.
// Answered by the message table (MessageTable.h).
bool IsFrameworkTcp(std::uint32_t id);
} // namespace MsgId

namespace RoomEventCode {
constexpr std::uint32_t UserLeave = 1;
constexpr std::uint32_t UserSit = 2;
constexpr std::uint32_t UserUpdate = 4;
constexpr std::uint32_t ResetTable = 6;
constexpr std::uint32_t CloseClient = 7;
constexpr std::uint32_t TableEnded = 9;
constexpr std::uint32_t TableStarted = 10;
constexpr std::uint32_t LookerEnter = 11;
constexpr std::uint32_t LookerLeave = 12;
constexpr std::uint32_t UserOffline = 13;
constexpr std::uint32_t RoomPair = 15;
constexpr std::uint32_t UserRefresh = 19;
constexpr std::uint32_t LobbyNotice = 20;
} // namespace RoomEventCode

namespace LobbyNoticeCode {
constexpr std::uint16_t Started = 5;
constexpr std::uint16_t LeaveAutoPlay = 14;
constexpr std::uint16_t Leave = 17;
constexpr std::uint16_t AddFriend = 18;
constexpr std::uint16_t FlagReply = 21;
} // namespace LobbyNoticeCode

// Status byte of a user record.
namespace UserStatusCode {
constexpr std::uint8_t Waiting = 1;
constexpr std::uint8_t Playing = 3;
constexpr std::uint8_t Watching = 5;
constexpr std::uint8_t Left = 6;
constexpr std::uint8_t Ready = 8;
constexpr std::uint8_t Seated = 9;
constexpr std::uint8_t Superseded = 255;
} // namespace UserStatusCode
