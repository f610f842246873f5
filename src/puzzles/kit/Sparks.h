#pragma once
#include <memory>

class DrawContext;
class SimpleEmitter;
namespace Kite {
class McfFile;
}

namespace Kite::PuzzleKit {

// The one spark emitter of the wire, fuse-box and spark puzzles: a
// SimpleEmitter made with (0, 0, 0, 0, -100, 50, 0, true, 10, false, 150,
// 0, 0): particles live one second of emitter time, shrink with age, and
// the emitter never spawns by itself.
std::unique_ptr<SimpleEmitter> MakeSparkEmitter();

struct SparkColour {
    int red = 255, green = 255, blue = 255;
};

// One spark: a random direction (d1, d2), each (Rand() % 255) - 128, the
// first drawn first; a zero direction adds nothing (false). The particle
// starts at (x, y) + push * unit direction (logical screen) and flies at
// speed * unit direction, with the colour, the size field, rotation 0 and
// the tag -1, in layer 0.
bool AddSpark(SimpleEmitter& emitter, float x, float y, float push, float speed, SparkColour colour,
              int size = 100);
// A burst of count sparks from one point; answers how many were added.
int SparkBurst(SimpleEmitter& emitter, float x, float y, int count, float push, float speed, SparkColour colour);
// Sparks run at three times real time: 0.03 x the elapsed hundredths.
void UpdateSparks(SimpleEmitter& emitter, float hundredths);
// Draws the sparks additively with the shared fireworks image.
void DrawSparks(DrawContext* dc, SimpleEmitter& emitter, McfFile* scene);

} // namespace Kite::PuzzleKit
