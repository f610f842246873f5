#pragma once
#include "particles/CurveSets.h"
#include "particles/Entity.h"
#include "particles/Particle.h"
#include "particles/ShapeMetrics.h"

#include <string>
#include <vector>

namespace Pfx {

class Effect;
class ParticleManager;
struct ParticleStep;

// An emitter of an effect (the library file calls it a particle): makes the
// particles of its effect and drives them over their life. Its children are
// its live particles, which belong to the manager's pool.
class Emitter : public Entity {
public:
    // A prototype with default settings and its own, empty curves.
    Emitter();
    // An instance for a manager: shares the prototype's curves and gets
    // private template copies of its sub-effects.
    Emitter(const Emitter& prototype, ParticleManager* manager);
    ~Emitter() override;

    bool Update() override;
    void Destroy(bool releaseChildren) override;

    void CompileCurves();
    void Spawn();
    // Updates every particle of the emitter; those that end are unlinked.
    void UpdateParticles();
    void MarkConstantCurves();
    // Takes ownership of a sub-effect prototype or template.
    void AddSubEffect(Effect* effect) { mSubEffects.push_back(effect); }
    // Sets the shape and its half extents.
    void SetShape(class AnimImage* shape);

    const AttributeCurve& Curve(int id) const { return (*mCurves)[id]; }
    AttributeCurve& Curve(int id) { return (*mCurves)[id]; }

    // Settings read from the library file (handle, relative and frame live
    // in the entity fields).
    std::string mName; // from the library file
    int mAdditive = 0;  // BLENDMODE: 1 for additive blending
    bool bRandomColor = false;
    int mLayer = 0;
    bool bSingleParticle = false;
    bool bAnimate = false;
    bool bAnimateOnce = false;
    bool bRandomStartFrame = false;
    int mAnimationDirection = 1;
    bool bUniform = false;
    int mAngleType = 0;          // 0 aligned with travel, 1 random, 2 fixed offset
    int mAngleOffset = 0;
    bool bLockAngle = false;
    bool bAngleRelative = false;
    bool bUseEffectEmission = false;
    int mColorRepeat = 0;
    int mAlphaRepeat = 0;
    bool bOneShot = false;
    bool bHandleCentered = false;
    bool bGroupParticles = false;

    std::string mPath;
    Effect* mParentEffect = nullptr;
    float fImageHalfWidth = 0, fImageHalfHeight = 0;
    float fNegImageHalfWidth = 0, fNegImageHalfHeight = 0;
    ShapeMetrics mShape{nullptr}; // the sizes of the shape, read once
    std::vector<Effect*> mSubEffects; // owned

    float fSpawnAccumulator = 0;
    float fGridX = 0, fGridY = 0;
    bool bSpawnedOnce = false;
    bool bOutwardsNext = false;
    bool bFirstUpdateDone = false;

    // Constancy flags, set when the curves are tabulated.
    bool bWeightConstantZero = false;
    bool bSpeedConstantZero = false;
    bool bSpinConstantZero = false;
    bool bDirectionVariationConstantZero = false;
    bool bColorConstant = false;
    bool bScaleXConstant = false;
    bool bScaleYConstant = false;
    bool bFrameRateConstant = false;
    bool bStretchConstantZero = false;
    bool bSplatterConstantZero = false;
    // Life span and size of the over-life tables (the largest, when curves
    // without keys have one-entry tables), for LifePlace.
    int mLifeTableSpan = 0;
    size_t mLifeTableSize = 1;

    // Values of this update's spawn.
    float fLife = 0, fLifeVariation = 0;
    float fCurrentBaseWeight = 0, fWeightVariation = 0;
    float fCurrentBaseSpeed = 0, fVelocityVariation = 0;
    float fBaseSpin = 0, fSpinVariation = 0;
    float fDirectionVariation = 0;
    float fEmissionAngle = 0, fEmissionRange = 0;
    float fBaseSizeX = 0, fBaseSizeY = 0, fSizeVariationX = 0, fSizeVariationY = 0;

private:
    friend class Particle;

    Emitter(const Emitter&) = default;
    void SpawnParticle(Particle& p, float t, ParticleManager& manager);
    void ApplyLifeCurves(Particle& p, const ParticleStep& step);

    EmitterCurves* mCurves = nullptr;
    bool bOwnsCurves = false;
    // Its particles in the order of its child list: they lie scattered in
    // the pool, and the list alone would make each one's update wait for
    // memory until the one before it is read; from here the update asks
    // for those coming next while it works on one. It allocates only when
    // the emitter has more particles than ever before.
    std::vector<Particle*> mParticles;
};

inline Emitter* Particle::GetEmitter() const { return static_cast<Emitter*>(mParent); }

} // namespace Pfx
