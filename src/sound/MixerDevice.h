#pragma once
#include <string>
#include <string_view>

namespace Kite {

// The mixer's output format: 44100 Hz, signed 16-bit little-endian, stereo,
// 1024 sample frames per buffer.
inline constexpr int kMixerFrequency = 44100;
inline constexpr int kMixerChannels = 2;
inline constexpr int kMixerChunkSize = 1024;

// Opens the audio device; on failure prints "Mix_OpenAudio failed: ..." to
// standard output and answers false (the caller then stays silent). Every
// successful open is matched by one CloseMixerDevice.
bool OpenMixerDevice();
void CloseMixerDevice();

// Backslashes become slashes; a doubled backslash becomes one slash.
std::string MixerPath(std::string_view path);

// A 0..1 factor scaled to the mixer's 0..128 range, truncated. Anything the
// mixer would not take as a level (negative, not a number) gives -1, which
// the mixer's volume calls treat as "leave unchanged".
int MixerLevel(double factor);

// A fade speed (per millisecond) as a fade length: 1 / speed milliseconds,
// truncated. A speed of 0 or less (or not a number) fades in 0 ms; a speed
// too small for the range gives the longest fade.
int FadeMilliseconds(double speed);

} // namespace Kite
