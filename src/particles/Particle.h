#pragma once
#include "particles/Entity.h"

namespace Pfx {

class Emitter;
class Particle;
class ParticleList;
class ParticleManager;
struct ParticleStep;

// The bookkeeping of a pool particle: where it is listed and whether it is
// in use, and the counts of its repeated alpha and colour cycles. Read only
// when it is spawned, listed, unlisted or repeats, so it lives beside the
// pool (ParticleManager::Entry) and not in the particle.
struct PoolEntry {
    ParticleList* list = nullptr;  // the list that holds it
    Particle* listPrevious = nullptr;
    int listIndex = 0;    // the emitter's LAYER: which of the ten lists holds it
    int managerLayer = 0; // the manager layer of its effect
    int alphaRepeats = 0, colorRepeats = 0;
    bool inFreeStack = false;
    bool grouped = false; // held in its effect's grouped lists, not the manager's
};

// One particle of a manager's pool. While in use it is a child of its emitter
// and sits in one list of its manager (or of its effect, when grouped); its
// children are the instances of its emitter's sub-effects. The pool is one
// array of these, holding what the updates and the drawing read every
// frame; the list and pool bookkeeping, needed only when a particle is
// spawned, listed or unlisted, is kept apart (ParticleManager::Entry).
class Particle : public Entity {
public:
    Particle() = default;

    bool Update() override;
    // Update with what every particle of its emitter shares in this update
    // worked out once (Emitter::UpdateParticles).
    bool Advance(const ParticleStep& step);
    void Destroy(bool releaseChildren) override;
    // Back to the pooled state.
    void Reset();

    // The emitter that made it (its parent), or null while it is in the pool.
    Emitter* GetEmitter() const;
    // Its bookkeeping in the pool.
    PoolEntry& Entry() const;

    float fSizeFactorX = 0, fSizeFactorY = 0;
    float fSpin = 0;
    float fDirectionVariation = 0;
    int mWobbleTimer = 0;
    float fDirectionWobble = 0, fSpeedWobble = 0;
    float fBaseDirection = 0;
    bool bReleased = false;
    Particle* mListNext = nullptr;  // in the list that holds it (see ParticleList)
    ParticleManager* mManager = nullptr; // whose pool it belongs to
};

} // namespace Pfx
