/*
 * Slides pieces towards target positions one step per call, each axis on its own. An exchange
 * swaps only the targets, so the pieces move through later GlideToTarget calls.
 */
#include "puzzles/kit/Motion.h"

#include "base/TruncToInt.h"
#include "scene/McfObject.h"

#include <cmath>
#include <utility>

namespace Kite::PuzzleKit {

namespace {

bool StepAxis(float& value, float target, float fraction)
{
    value += (target - value) * fraction;
    // Each step covers only a fraction of the rest, so the snap ends the glide: from 0 to 10 at
    // 0.1 it lands on step 22. A non-finite value also jumps to the target.
    if (std::fabs(target - value) < 1.0f || !std::isfinite(value))
        value = target;
    return value == target;
}

} // namespace

bool GlideStep(McfObject* piece, float targetX, float targetY, float fraction)
{
    if (!piece)
        return true;
    // Both axes step before the test; a direct && would hold y still until x arrived.
    const bool x = StepAxis(piece->fX, targetX, fraction);
    const bool y = StepAxis(piece->fY, targetY, fraction);
    return x && y;
}

bool GlideToTarget(McfObject* piece, float fraction)
{
    return !piece || GlideStep(piece, piece->fUserX, piece->fUserY, fraction);
}

void ExchangeGlideTargets(McfObject* a, McfObject* b)
{
    if (!a || !b)
        return;
    std::swap(a->fUserX, b->fUserX);
    std::swap(a->fUserY, b->fUserY);
}

bool IsOnGlideTarget(const McfObject* piece)
{
    return !piece || (TruncToInt(piece->fUserX) == TruncToInt(piece->fX) &&
                      TruncToInt(piece->fUserY) == TruncToInt(piece->fY));
}

} // namespace Kite::PuzzleKit
