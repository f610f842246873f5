#include "particles/Particle.h"
#include "particles/Effect.h"
#include "particles/Emitter.h"
#include "particles/ParticleManager.h"

namespace Pfx {

bool Particle::Update()
{
    Capture();
    Emitter* emitter = mEmitter;
    Effect* effect = emitter->mParentEffect;
    if (emitter->bOneShot || mDead)
        bReleased = true;
    const float now = mManager->Now();
    fAge = now - fBirthTime;
    if (emitter->bSingleParticle && !bReleased && fAge > static_cast<float>(mLifetime)) {
        fAge = 0.0f; // lives again
        fBirthTime = now;
    }

    Entity::Update();

    if (fAge <= static_cast<float>(mLifetime) && mDead != 2) {
        emitter->ApplyLifeCurves(*this);
        return true;
    }
    mDead = 1;
    if (ChildCount() == 0) {
        mManager->ReturnParticle(this);
        if (bGrouped && effect)
            effect->mGroupedParticles[mListIndex].Remove(this);
        Reset();
        return false; // the emitter unlinks it
    }
    // Stays, and is drawn, until its sub-effects have ended.
    emitter->ApplyLifeCurves(*this);
    KillChildren();
    return true;
}

void Particle::Destroy(bool /*releaseChildren*/)
{
    if (mManager)
        mManager->ReturnParticle(this);
    if (mList)
        mList->Remove(this);
    Entity::Destroy(true);
    Reset();
}

void Particle::Reset()
{
    fAge = 0;
    fWorldX = fWorldY = 0;
    fZoom = 1.0f;
    mDead = 0;
    Entity::Destroy(true); // sub-effects are deleted; no parent, root or sprite
    fDirectionVariation = 0;
    fDirection = 0;
    fSpeedWobble = 0;
    fDirectionWobble = 0;
    bOnLine = false;
    fAlphaRepeatAge = fColorRepeatAge = 0;
    mAlphaRepeats = mColorRepeats = 0;
    bReleased = false;
    fGravity = 0;
    fWeight = 0;
    mEmitter = nullptr;
}

} // namespace Pfx
