#pragma once
#include "particles/Clock.h"
#include "particles/Effect.h"
#include "particles/Particle.h"
#include "particles/ParticleList.h"

#include <array>
#include <memory>
#include <set>
#include <vector>

namespace Pfx {

class AnimImage;

// Runs instance effects from a fixed pool of particles on its own clock and
// hands every live particle, in screen space, to DrawSprite.
class ParticleManager {
public:
    ParticleManager(int particleCount, int layerCount);
    virtual ~ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;

    // One update of every effect.
    virtual void Update();
    // Draws one layer (or every layer for -1 or a layer out of range) at a
    // tween of 0..1 between the previous and the current update.
    virtual void DrawParticles(float tween, int layer);
    virtual void DrawSprite(AnimImage* sprite, float x, float y, float frame, float handleX,
                            float handleY, float rotation, float scaleX, float scaleY, int red,
                            int green, int blue, float alpha, bool additive) = 0;

    // The manager owns the effect from now on. A layer out of range becomes 0.
    void AddEffect(Effect* effect, int layer);
    // A particle from the pool placed in a list, or null when the pool is empty.
    Particle* TakeFreeParticle(Effect* effect, bool grouped, int listIndex);
    void ReturnParticle(Particle* p);
    void SetOrigin(float x, float y, float zoom);
    void SetScreenSize(int width, int height);
    // Moves the particles of effect by the change of (x, y) since the last call.
    void ShiftEffectParticles(float x, float y, Effect* effect);

    // ms since the manager started, as the clock of its effects sees it.
    float Now() const { return static_cast<float>(mUpdateCount) * gUpdateTime; }
    int UpdateCount() const { return mUpdateCount; }
    int IdleLimit() const { return mIdleLimit; }
    int LayerCount() const { return mLayerCount; }
    int FreeCount() const { return static_cast<int>(mFreeParticles.size()); }
    int PoolSize() const { return mPoolSize; }
    const std::set<Effect*>& Effects(int layer) const { return mEffects[layer]; }
    const ParticleList& List(int layer, int index) const { return mLists[layer][index]; }
    // The bookkeeping of a particle of this pool.
    PoolEntry& Entry(const Particle& p) const { return mEntries[static_cast<size_t>(&p - mPool.get())]; }

    float fOriginX = 0, fOriginY = 0, fOriginZoom = 1.0f;
    float fOldOriginX = 0, fOldOriginY = 0, fOldOriginZoom = 1.0f;
    int mScreenWidth = 0, mScreenHeight = 0;
    float fScreenCenterX = 0, fScreenCenterY = 0;
    float fClock = 0;

protected:
    void DrawParticle(Particle& p);
    void DrawGroupedParticles(Effect& effect);

    float fShiftX = 0, fShiftY = 0;
    bool bShiftStarted = false;

private:
    int mLayerCount;
    std::vector<std::array<ParticleList, kParticleListCount>> mLists;
    std::vector<std::set<Effect*>> mEffects;
    std::vector<Particle*> mFreeParticles;
    std::unique_ptr<Particle[]> mPool; // all particles, in one block
    std::unique_ptr<PoolEntry[]> mEntries; // their bookkeeping, in the same order
    int mPoolSize = 0;
    int mUpdateCount = 0;
    int mIdleLimit = 100;
    float fTween = 1.0f;
    float fTweenOriginX = 0, fTweenOriginY = 0, fTweenZoom = 1.0f;
};

inline PoolEntry& Particle::Entry() const { return mManager->Entry(*this); }

} // namespace Pfx
