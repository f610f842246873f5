#pragma once
#include "particles/Entity.h"

namespace Pfx {

class Emitter;
class ParticleList;
class ParticleManager;

// One particle of a manager's pool. While in use it is a child of its emitter
// and sits in one list of its manager (or of its effect, when grouped); its
// children are the instances of its emitter's sub-effects.
class Particle : public Entity {
public:
    Particle() = default;

    bool Update() override;
    void Destroy(bool releaseChildren) override;
    // Back to the pooled state.
    void Reset();

    Emitter* mEmitter = nullptr;
    ParticleManager* mManager = nullptr;
    int mListIndex = 0;      // the emitter's LAYER: which of the ten lists holds it
    bool bGrouped = false;
    int mManagerLayer = 0;
    float fSizeFactorX = 0, fSizeFactorY = 0;
    float fSpin = 0;
    float fDirectionVariation = 0;
    int mWobbleTimer = 0;
    float fDirectionWobble = 0, fSpeedWobble = 0;
    float fBaseDirection = 0;
    bool bReleased = false;

    // List position (see ParticleList) and pool membership.
    ParticleList* mList = nullptr;
    Particle* mListPrev = nullptr;
    Particle* mListNext = nullptr;
    bool bInFreeStack = false;
};

} // namespace Pfx
