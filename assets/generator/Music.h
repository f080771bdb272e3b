#pragma once
// The background tunes of the card and tile tables: a melody note a beat
// over a bass note every two beats, plucked, Ogg Vorbis, looping without a
// seam. Notes are MIDI numbers.
#include <QByteArray>
#include <vector>

QByteArray LoopingTune(const std::vector<int>& melody, const std::vector<int>& bass, int beats, double bpm);
