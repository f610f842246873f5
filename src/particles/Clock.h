#pragma once

namespace Pfx {

// Process-wide particle clock, shared by every particle manager.
//
// gUpdateFrequency is the number of simulated updates per second (the divisor
// that turns per-second rates into per-update steps) and gUpdateTime the
// milliseconds one update advances a manager's clock.
extern float gUpdateFrequency;
extern float gUpdateTime;

// Index step of the effect-time lookup tables, fixed from the default rate of
// 30 updates per second and never changed afterwards. Table steps are 32-bit
// floats on purpose: positions in a table are computed in float, so tables
// and lookups agree to the last bit.
inline constexpr float kLookupStep = 1000.0f / 30.0f;
// Step of the over-life tables: one entry per millisecond of particle life.
inline constexpr float kOverLifeStep = 1.0f;

// Sets the update frequency and the update time (1000 / f).
void SetUpdateFrequency(float updatesPerSecond);

} // namespace Pfx
