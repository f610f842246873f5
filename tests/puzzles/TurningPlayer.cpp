/*
 * Drags the pointer round a piece in small steps from a point right of its centre, and reads the
 * angle back once the piece has settled.
 */
#include "TurningPlayer.h"

#include "puzzles/kit/Turning.h"
#include "scene/McfObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kRadians = static_cast<float>(std::numbers::pi) / 180.0f;

} // namespace

void TurningTest::TurnBy(const std::string& name, float delta, float radius, float maxStep)
{
    const McfObject* piece = Object(name);
    ASSERT_NE(piece, nullptr) << name;
    const float cx = piece->fX, cy = piece->fY;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / maxStep)));
    auto at = [&](float degrees, float& x, float& y) {
        x = std::round(cx + radius * std::cos(degrees * kRadians));
        y = std::round(cy + radius * std::sin(degrees * kRadians));
    };
    float x = 0, y = 0;
    at(0, x, y);
    Press(x, y);
    for (int i = 1; i <= steps; ++i) {
        // Screen y grows downwards, so a rising angle here runs clockwise; the minus makes the
        // piece's angle rise. Each point is worked out from the whole turn, so pixel rounding does
        // not add up.
        at(-delta * static_cast<float>(i) / static_cast<float>(steps), x, y);
        Move(x, y);
    }
    Release(x, y);
}

float TurningTest::Shown(const std::string& name) const
{
    const McfObject* piece = Object(name);
    return piece ? Kite::PuzzleKit::WrapAngle(piece->fAngle) : 0.0f;
}

float TurningTest::Shorter(float from, float to)
{
    // The remainder keeps its sign: 350 to 10 gives -340, which becomes 20. A half turn comes out
    // as 180 either way.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

float TurningTest::TurnTo(const std::string& name, float target, float radius, float settleSeconds)
{
    const float delta = Shorter(Shown(name), target);
    if (delta != 0)
        TurnBy(name, delta, radius);
    RunSeconds(settleSeconds);
    return Shown(name);
}
