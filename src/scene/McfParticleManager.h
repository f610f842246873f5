#pragma once
#include "particles/ParticleManager.h"

class DrawContext;

namespace Kite {

// A particle manager that draws its particles as rotated, tinted quads
// through the program's particle sprite batch.
class McfParticleManager : public Pfx::ParticleManager {
public:
    McfParticleManager(int particleCount, int layerCount);
    ~McfParticleManager() override;

    // Queues one quad; particles whose alpha rounds to 0 or whose scale is 0
    // are skipped.
    void DrawSprite(Pfx::AnimImage* sprite, float x, float y, float frame, float handleX, float handleY,
                    float rotation, float scaleX, float scaleY, int red, int green, int blue, float alpha,
                    bool additive) override;

    // Set by the scene (its alpha times the object's / 255) before each draw;
    // particles keep their own alpha.
    int mAlpha = 255;
};

// The one particle sprite batch: quads of one shape and blend mode, drawn as
// textured triangles through the drawing context. The scene sets the context
// before it draws a manager and flushes after it.
void SetParticleBatchContext(DrawContext* context);
void FlushParticleBatch();
// Quads queued and not yet flushed.
int ParticleBatchSize();
// A shape is going away: quads queued with it are dropped.
void ForgetParticleSprite(const Pfx::AnimImage* sprite);

} // namespace Kite
