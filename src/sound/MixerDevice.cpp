/*
 * Opens and closes the SDL_mixer device and turns paths, volume factors and fade speeds into the
 * forms its calls take.
 */
#include "sound/MixerDevice.h"

#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <cstdio>

namespace Kite {

bool OpenMixerDevice()
{
    if (Mix_OpenAudio(kMixerFrequency, AUDIO_S16LSB, kMixerChannels, kMixerChunkSize) != 0) {
        std::printf("Mix_OpenAudio failed: %s\n", Mix_GetError());
        std::fflush(stdout);
        return false;
    }
    return true;
}

void CloseMixerDevice() { Mix_CloseAudio(); }

std::string MixerPath(std::string_view path)
{
    std::string out;
    out.reserve(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '\\') {
            out += path[i];
            continue;
        }
        out += '/';
        // Skips the second of a pair, so three backslashes in a row give two slashes.
        if (i + 1 < path.size() && path[i + 1] == '\\')
            ++i;
    }
    return out;
}

int MixerLevel(double factor)
{
    double level = factor * MIX_MAX_VOLUME;
    // Written negated so that NaN, which fails the comparison, also ends here; a factor of 0.5
    // passes and gives 64.
    if (!(level >= 0))
        return -1;
    if (level >= MIX_MAX_VOLUME)
        return MIX_MAX_VOLUME;
    return static_cast<int>(level);
}

int FadeMilliseconds(double speed)
{
    if (!(speed > 0))
        return 0;
    double ms = 1.0 / speed;
    // Casting a value outside int's range is undefined, so it is capped first; a speed of 0.25
    // gives 4.
    if (!(ms < static_cast<double>(INT_MAX)))
        return INT_MAX;
    return static_cast<int>(ms);
}

} // namespace Kite
