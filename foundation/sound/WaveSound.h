#pragma once
// Short interface sounds (button clicks, message boxes) played on the sound
// backend's reserved channel, one at a time, never waiting for the end.
#include <QString>

constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_LOOP = 0x0008;

// False when the file does not exist; otherwise plays it (silently when no
// sound backend is open) and returns true.
bool PlayWaveFile(const QString& path, unsigned flags = SND_ASYNC);
// A built-in wave sound of a resource module, by name; false when missing.
bool PlayWaveResource(const QString& module, const QString& name, unsigned flags = SND_ASYNC);
// The same by the resource's number, as the older toolkit names its sounds.
bool PlayWaveResource(const QString& module, unsigned id, unsigned flags = SND_ASYNC);
