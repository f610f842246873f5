/*
 * Makes sparks by drawing a random direction, scaling it to length 1 and using it for both the
 * start offset and the velocity of a particle. The caller owns the emitter and must call
 * UpdateSparks to age the sparks and DrawSparks to show them.
 */
#include "puzzles/kit/Sparks.h"

#include "base/Random.h"
#include "graphics/StartupFonts.h"
#include "puzzles/kit/Drawing.h"
#include "scene/SimpleEmitter.h"

#include <cmath>

namespace Kite::PuzzleKit {

std::unique_ptr<SimpleEmitter> MakeSparkEmitter()
{
    return std::make_unique<SimpleEmitter>(0.0f, 0.0f, 0.0f, 0.0f, -100.0f, 50.0f, 0.0f, true, 10.0f, false, 150.0f,
                                           0.0f, 0.0f);
}

bool AddSpark(SimpleEmitter& emitter, float x, float y, float push, float speed, SparkColour colour, int size)
{
    const float d1 = static_cast<float>(Rand() % 255 - 128);
    const float d2 = static_cast<float>(Rand() % 255 - 128);
    const float length = std::sqrt(d1 * d1 + d2 * d2);
    // Both draws can come out as 0, and dividing by that length would put NaN into the position
    // and velocity.
    if (length == 0)
        return false;
    const float ux = d1 / length, uy = d2 / length;
    SimpleParticle p;
    p.red = colour.red;
    p.green = colour.green;
    p.blue = colour.blue;
    p.x = x + push * ux;
    p.y = y + push * uy;
    p.vx = speed * ux;
    p.vy = speed * uy;
    p.rotation = 0;
    p.tag = -1;
    p.size = size;
    emitter.AddParticle(p);
    return true;
}

int SparkBurst(SimpleEmitter& emitter, float x, float y, int count, float push, float speed, SparkColour colour)
{
    int added = 0;
    // A zero direction is not drawn again, so the answer can be smaller than count.
    for (int i = 0; i < count; ++i)
        added += AddSpark(emitter, x, y, push, speed, colour) ? 1 : 0;
    return added;
}

void UpdateSparks(SimpleEmitter& emitter, float hundredths) { emitter.Update(0.03f * hundredths); }

void DrawSparks(DrawContext* dc, SimpleEmitter& emitter, McfFile* scene)
{
    if (!dc || !gImageFireworks)
        return;
    // A named object, so that it lives until the emitter has drawn.
    AdditiveDraw additive(dc);
    emitter.Draw(dc, nullptr, gImageFireworks, scene, 0);
}

} // namespace Kite::PuzzleKit
