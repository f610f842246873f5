#pragma once

namespace Kite::PuzzleKit {

// Update receives the elapsed time in hundredths of a second.
inline float Seconds(float hundredths) { return hundredths * 0.01f; }

// A countdown in seconds: Start sets it, Tick lowers it while it runs and
// answers true on the update in which it reaches 0 or below.
struct Countdown {
    float left = 0;
    void Start(float seconds) { left = seconds; }
    void Stop() { left = 0; }
    bool Running() const { return left > 0; }
    bool Tick(float seconds)
    {
        if (!(left > 0))
            return false;
        left -= seconds;
        return !(left > 0);
    }
};

} // namespace Kite::PuzzleKit
