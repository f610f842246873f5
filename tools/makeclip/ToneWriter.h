#pragma once
#include <string>

// Writes short Ogg Vorbis sounds: steady sine tones, for the tests of music
// and ambient sounds and for the sample game's placeholder sounds.
namespace makeclip {

struct ToneSettings {
    double seconds = 1.0;
    double frequency = 440.0;
    double amplitude = 0.25; // 0..1 of full scale
    int rate = 44100;
    int channels = 1;
};

// The whole file; empty when the settings cannot be encoded.
std::string MakeOggTone(const ToneSettings& settings);

} // namespace makeclip
