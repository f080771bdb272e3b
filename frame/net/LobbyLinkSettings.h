#pragma once
// The lobby link's guard time as a setting: how long a send to the lobby
// waits for its answer before it counts as failed. "ClientConfig.ini",
// section "LobbyLink", key "GuardTimeMs".
#include <QString>

namespace LobbyLink {
constexpr int kDefaultGuardTimeMs = 5000;
// A longer wait would let a hung lobby freeze the client for that long.
constexpr int kMaxGuardTimeMs = 60000;

// The configured guard time; the default when the file or key is missing or
// the value lies outside 1..kMaxGuardTimeMs (logged).
int ReadGuardTimeMs(const QString& configIniPath);
// Reads the setting and makes it the link's guard time; returns the value.
int ApplyGuardTimeSetting(const QString& configIniPath);
} // namespace LobbyLink
