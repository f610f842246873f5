#pragma once
#include <cstdint>
#include <vector>

class DrawContext;
struct McfObject;
namespace Kite {
class Image;
class McfFile;
} // namespace Kite

// One particle of a SimpleEmitter.
struct SimpleParticle {
    int32_t red = 255, green = 255, blue = 255, alpha = 255;
    float x = 0, y = 0;
    float vx = 0, vy = 0; // per second
    float ax = 0, ay = 0; // per second squared
    float rotation = 0;   // degrees
    float spare = 0;
    float age = 0; // seconds
    int32_t layer = 0;
    uint8_t wobble = 0, reverse = 0, swirl = 0;
    int32_t tag = 0;
    int32_t size = 100; // percent
};

// The small particle system of scenes, object effects, the screen manager
// and puzzles: particles move with constant acceleration, age and die; the
// emitter may spawn them at a fixed interval from a rectangle. Particles are
// drawn one layer at a time, as images or by re-drawing a scene object.
class SimpleEmitter {
public:
    // life50: life in fiftieths of a second; interval: seconds between
    // spawns (0: never spawns by itself); alpha 0 draws nothing; spreadX and
    // spreadY are the half sizes of the spawn rectangle.
    SimpleEmitter(float baseX, float baseY, float baseVX, float baseVY, float acceleration, float life50,
                  float interval, bool scaleByLife, float spare, bool fade, float alpha, float spreadX,
                  float spreadY);

    void AddParticle(const SimpleParticle& particle);
    void Spawn();
    void Update(float seconds);
    void Draw(DrawContext* dc, McfObject* object, Kite::Image* image, Kite::McfFile* scene, int layer);

    float fBaseX, fBaseY;
    float fBaseVX, fBaseVY;
    float fAcceleration;
    float fLife;        // seconds
    float fLifeSquared;
    float fInterval;
    float fCountdown;
    bool bScaleByLife;
    float fSpare;
    bool bFade;
    float fAlpha;
    float fSpreadX, fSpreadY;
    int32_t mRed = 255, mGreen = 255, mBlue = 255;
    float fSpreadFactor = 0.5f;
    int32_t mTag = -1;
    int32_t mSize = 100; // current draw size in percent
    int32_t mUpdates = 0;
    std::vector<SimpleParticle> mParticles; // newest first

private:
    void DrawWithObject(DrawContext* dc, McfObject* object, Kite::Image* image, Kite::McfFile* scene,
                        const SimpleParticle& p, float f, int savedAlpha);
    void DrawWithImage(DrawContext* dc, Kite::Image* image, const SimpleParticle& p, float f);
};
