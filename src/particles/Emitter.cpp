/*
 * Sets up, copies, tabulates and updates emitters. A prototype owns its curves and CompileCurves
 * must run on it before instances are made, because an instance copies the constancy flags and
 * table sizes and borrows the curves. Each update moves the emitter first, then advances its live
 * particles and only then spawns, so new particles start from the current position and are first
 * advanced in the next update.
 */
#include "particles/Emitter.h"
#include "particles/AnimImage.h"
#include "particles/Effect.h"
#include "particles/ParticleManager.h"

namespace Pfx {

Emitter::Emitter() : mCurves(new EmitterCurves), bOwnsCurves(true) { bOwnsChildren = false; }

Emitter::Emitter(const Emitter& prototype, ParticleManager* manager) : Emitter(prototype)
{
    ResetLinks();
    mParticles.clear();
    bOwnsCurves = false;
    mParentEffect = nullptr;
    fBirthTime = manager ? manager->Now() : 0.0f;
    // Private templates: never run by the manager, copied for each particle.
    for (Effect*& sub : mSubEffects) {
        // The member-wise copy left the prototype's own pointers here. Each is replaced by a new
        // effect, or both emitters would delete the same sub-effects.
        sub = new Effect(*sub, manager);
        sub->mParentEmitter = this;
    }
}

Emitter::~Emitter()
{
    for (Effect* sub : mSubEffects) {
        sub->Destroy(true);
        delete sub;
    }
    if (bOwnsCurves)
        delete mCurves;
}

void Emitter::SetShape(AnimImage* shape)
{
    mSprite = shape;
    mShape = ShapeMetrics(shape);
    fImageHalfWidth = shape ? shape->GetWidth() * 0.5f : 0.0f;
    fImageHalfHeight = shape ? shape->GetHeight() * 0.5f : 0.0f;
    fNegImageHalfWidth = -fImageHalfWidth;
    fNegImageHalfHeight = -fImageHalfHeight;
}

void Emitter::Destroy(bool /*releaseChildren*/)
{
    mParentEffect = nullptr;
    mSprite = nullptr;
    for (Effect* sub : mSubEffects) {
        sub->Destroy(true);
        delete sub;
    }
    // The destructor walks this list too, so the deleted pointers must not stay in it.
    mSubEffects.clear();
    // The particles belong to the manager's pool: they are handed back, not deleted.
    Entity::Destroy(false);
    mParticles.clear();
}

void Emitter::CompileCurves()
{
    for (int id = 0; id < EmitterCurve::FirstOverLife; ++id)
        (*mCurves)[id].Compile();
    float effectLife = mParentEffect ? mParentEffect->Curve(EffectCurve::Life).MaxValue() : 0.0f;
    // The over-life tables must reach the longest life a particle can draw: life 1000 and
    // variation 200 under an effect life of 2 give 2400. Without a parent effect the length is 0.
    float longestLife = ((*mCurves)[EmitterCurve::Life].MaxValue()
                         + (*mCurves)[EmitterCurve::LifeVariation].MaxValue())
                        * effectLife;
    for (int id = EmitterCurve::FirstOverLife; id < EmitterCurve::Count; ++id)
        (*mCurves)[id].CompileOverTime(longestLife);
    for (Effect* sub : mSubEffects)
        sub->CompileCurves();
    MarkConstantCurves();
}

void Emitter::MarkConstantCurves()
{
    const EmitterCurves& c = *mCurves;
    using namespace EmitterCurve;
    // A particle's weight is its base weight times the over-life curve, so either factor being
    // zero throughout is enough.
    bWeightConstantZero = (c[BaseWeight].IsConstant(0) && c[WeightVariation].IsConstant(0))
                          || c[WeightOvertime].IsConstant(0);
    bSpeedConstantZero = c[BaseSpeed].IsConstant(0) && c[VelocityVariation].IsConstant(0);
    bSpinConstantZero = c[BaseSpin].IsConstant(0) && c[SpinVariation].IsConstant(0);
    bDirectionVariationConstantZero = c[DirectionVariation].IsConstant(0);
    bColorConstant = c[RedOvertime].Nodes().size() < 2;
    bScaleXConstant = c[ScaleXOvertime].Nodes().size() < 2;
    bScaleYConstant = c[ScaleYOvertime].Nodes().size() < 2;
    bFrameRateConstant = c[FramerateOvertime].IsConstant(0);
    bStretchConstantZero = c[StretchOvertime].FirstValue() == 0.0f;
    bSplatterConstantZero = c[Splatter].IsConstant(0);
    mLifeTableSpan = 0;
    mLifeTableSize = 1;
    for (int id = FirstOverLife; id < Count; ++id)
        if (c[id].Table().size() > mLifeTableSize) {
            // The largest table wins: sizes 1, 1 and 50 give 50. Curves without keys then still
            // read their single entry, as the slot is clamped to their own last one.
            mLifeTableSize = c[id].Table().size();
            mLifeTableSpan = c[id].LifeSpan();
        }
}

bool Emitter::Update()
{
    Capture();
    SetMatrixFromRotation();
    FollowParent();
    if (!bFirstUpdateDone) {
        Capture(); // the first tween must not jump
        bFirstUpdateDone = true;
    }
    UpdateParticles();
    // A dead emitter spawns nothing more but keeps updating its particles until the last has gone.
    if (!mDead) {
        Spawn();
        return true;
    }
    return ExpireWhenChildless();
}

} // namespace Pfx
