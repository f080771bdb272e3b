#pragma once
// Ogg Vorbis encoding of synthesised music (the background music files are
// Ogg Vorbis by name and by content).
#include <QByteArray>
#include <vector>

// Mono samples in -1..1 at the given rate; null bytes when the encoder
// refuses the settings. The same samples always give the same bytes.
QByteArray EncodeOggVorbis(const std::vector<float>& samples, int sampleRate, float quality = 0.2f);
