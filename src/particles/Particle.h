#pragma once
#include "particles/Entity.h"

namespace Pfx {

class Emitter;
class ParticleList;
class ParticleManager;

// One particle of a manager's pool. While in use it is a child of its emitter
// and sits in one list of its manager (or of its effect, when grouped); its
// children are the instances of its emitter's sub-effects.
// Whole cache lines each: a pool particle then spans six lines, not seven,
// and updating a full pool moves a seventh less memory.
class alignas(64) Particle : public Entity {
public:
    Particle() = default;

    bool Update() override;
    void Destroy(bool releaseChildren) override;
    // Back to the pooled state.
    void Reset();

    // List position (see ParticleList) and pool membership; first, beside
    // the fields of the entity that updates do not read.
    ParticleList* mList = nullptr;
    Particle* mListPrev = nullptr;
    bool bInFreeStack = false;
    bool bGrouped = false;
    int mManagerLayer = 0;

    Emitter* mEmitter = nullptr;
    ParticleManager* mManager = nullptr;
    int mListIndex = 0;      // the emitter's LAYER: which of the ten lists holds it
    float fSizeFactorX = 0, fSizeFactorY = 0;
    float fSpin = 0;
    float fDirectionVariation = 0;
    int mWobbleTimer = 0;
    float fDirectionWobble = 0, fSpeedWobble = 0;
    float fBaseDirection = 0;
    bool bReleased = false;
    Particle* mListNext = nullptr;
};

} // namespace Pfx
