/*
 * Takes a pool particle out of use: it goes back to the free stack, leaves its list, drops its
 * sub-effects and is reset for the next spawn.
 */
#include "particles/Particle.h"
#include "particles/ParticleManager.h"

namespace Pfx {

void Particle::Destroy(bool /*releaseChildren*/)
{
    if (mManager) {
        mManager->ReturnParticle(this);
        // ReturnParticle unlinks only ungrouped particles; a grouped one is still in its effect's
        // list here.
        if (ParticleList* list = Entry().list)
            list->Remove(this);
    }
    Entity::Destroy(true);
    Reset();
}

void Particle::Reset()
{
    fAge = 0;
    fWorldX = fWorldY = 0;
    fZoom = 1.0f;
    mDead = 0;
    Entity::Destroy(true); // sub-effects are deleted; no parent (emitter) and no sprite
    fDirectionVariation = 0;
    fDirection = 0;
    fSpeedWobble = 0;
    fDirectionWobble = 0;
    bOnLine = false;
    fAlphaRepeatAge = fColorRepeatAge = 0;
    if (mManager) {
        PoolEntry& entry = Entry();
        entry.alphaRepeats = entry.colorRepeats = 0;
    }
    bReleased = false;
    fGravity = 0;
    fWeight = 0;
}

} // namespace Pfx
