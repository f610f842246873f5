#pragma once
#include <string>

class DrawContext;
class SimpleEmitter;
struct McfObject;
namespace Kite {
class Image;
class McfFile;
} // namespace Kite

// Small pieces shared by the object effects.
namespace Kite::Fx {

inline constexpr float kPi = 3.14159265358979323846f;

// The effect box: the object's drawn size scaled once more by fScaleX (for
// the height too), centred on the object's position. 0 without a scene.
struct Box {
    float w = 0, h = 0;
};
Box EffectBox(const McfObject& object);

// A random point of the box around the object. A box narrower or lower than
// one pixel counts as one pixel wide or high (no division by zero).
void RandomBoxPoint(const McfObject& object, const Box& box, float& x, float& y);

// (rand() % 255 - 128) / 128: a value in [-1, 1).
float RandomSpread();

// True when the object's pixel under the point is not fully transparent.
// ownImageFirst: the object's own image, else the scene's atlas; otherwise
// the atlas, else the own image.
bool HitsObject(McfObject& object, float x, float y, bool ownImageFirst);

// The scene's horizontal offsets, 0 without a scene.
float SceneOffsetX(const McfObject& object);
float SceneOffsetY(const McfObject& object);
float SceneRestOffsetX(const McfObject& object);

// The logical screen size of the application (1366 x 768 without one).
int ScreenWidth();
int ScreenHeight();

// Plays a sound by name at full level, once.
void PlayEffectSound(const std::string& name);

// Draws an emitter's layer 0 with an image, additively.
void DrawEmitterAdditive(DrawContext* dc, SimpleEmitter& emitter, Image* image);

// A particle at a point with a velocity, tagged -1 as effects add them.
void AddEffectParticle(SimpleEmitter& emitter, float x, float y, float vx, float vy, int red, int green, int blue,
                       int alpha);

} // namespace Kite::Fx
