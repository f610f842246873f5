/*
 * Runs an effect as a tree: the effect owns attribute curves and has emitters as children, whose
 * children in turn are the particles. A prototype is filled with emitters and compiled once, then
 * copied for each running instance. Every update turns the clock into a table index, reads the
 * current values, multiplies in those of a parent effect, and then hands over to the base class.
 * An effect without particles for too many updates is marked dead.
 */
#include "particles/Effect.h"
#include "particles/Clock.h"
#include "particles/Emitter.h"
#include "particles/Particle.h"
#include "particles/ParticleManager.h"
#include "particles/Rnd.h"

namespace Pfx {

Effect::Effect() : mCurves(new EffectCurves), bOwnsCurves(true) {}

// The delegated copy takes over the prototype's settings; the body then replaces what must belong
// to this instance alone, and copies the emitters one by one.
Effect::Effect(const Effect& prototype, ParticleManager* manager) : Effect(prototype)
{
    ResetLinks();
    // The curves stay with the prototype, so this copy's destructor must not delete them and the
    // prototype has to outlive it.
    bOwnsCurves = false;
    mParentEmitter = nullptr;
    for (ParticleList& list : mGroupedParticles)
        list = ParticleList();
    mManager = manager;
    bWeightIsZero = false;
    mIdleCount = 0;
    // Centres the arc on 90 degrees: an arc of 360 starts at -90, one of 180 at 0.
    mArcStart = 90 - TruncToInt(fEllipseArc * 0.5f);
    fBirthTime = manager ? manager->Now() : 0.0f;
    for (Entity* child = prototype.FirstChild(); child; child = child->NextSibling()) {
        auto* emitter = new Emitter(*static_cast<Emitter*>(child), manager);
        emitter->mParentEffect = this;
        AddChild(emitter);
    }
}

Effect::~Effect()
{
    if (bOwnsCurves)
        delete mCurves;
}

void Effect::AddEmitter(Emitter* emitter)
{
    emitter->mParentEffect = this;
    AddChild(emitter);
}

bool Effect::HasParticles() const
{
    for (Entity* child = FirstChild(); child; child = child->NextSibling())
        if (child->HasChildren())
            return true;
    return false;
}

void Effect::CompileCurves()
{
    // Compiling refills the table, so the first zoom entry can be set only afterwards.
    for (AttributeCurve& curve : mCurves->curve)
        curve.Compile();
    // An effect always starts at zoom 1.
    (*mCurves)[EffectCurve::GlobalZoom].SetFirstEntry(1.0f);
    for (Entity* child = FirstChild(); child; child = child->NextSibling())
        static_cast<Emitter*>(child)->CompileCurves();
}

void Effect::Destroy(bool releaseChildren)
{
    mParentEmitter = nullptr;
    // Grouped particles are handed back here, before the base class deals with the children.
    for (ParticleList& list : mGroupedParticles) {
        while (Particle* p = list.Front()) {
            p->Reset();
            if (mManager)
                mManager->ReturnParticle(p);
            list.Remove(p);
        }
    }
    Entity::Destroy(releaseChildren);
}

bool Effect::Update()
{
    Capture();
    float now = mManager ? mManager->Now() : 0.0f;
    fAge = now - fBirthTime;
    // A length of 0 means no looping. With 2000 ms, an age of 2010 restarts at 0 and the extra 10
    // ms are dropped.
    if (mEffectLength > 0 && fAge > static_cast<float>(mEffectLength)) {
        fAge = 0.0f;
        fBirthTime = now;
    }
    // One table entry covers kLookupStep ms: an age of 510 gives 15.3, and Lookup reads entry 15.
    fCurrentIndex = fAge / kLookupStep;
    const EffectCurves& c = *mCurves;
    float i = fCurrentIndex;

    switch (mType) {
    case 1:
    case 3:
        fAreaWidth = c[EffectCurve::AreaWidth].Lookup(i);
        fAreaHeight = c[EffectCurve::AreaHeight].Lookup(i);
        break;
    case 2:
        fAreaWidth = c[EffectCurve::AreaWidth].Lookup(i);
        fAreaHeight = 0.0f;
        break;
    default:
        fAreaWidth = 0.0f;
        fAreaHeight = 0.0f;
        break;
    }
    // The handle is half the area just worked out, so this has to follow the switch.
    if (bHandleCenter && mType != 0) {
        mHandleX = TruncToInt(fAreaWidth * 0.5f);
        mHandleY = TruncToInt(fAreaHeight * 0.5f);
    }

    // Counts updates in a row without particles; a single particle under any emitter sets it back
    // to 0.
    mIdleCount = HasParticles() ? 0 : mIdleCount + 1;

    fCurrentLife = c[EffectCurve::Life].Lookup(i);
    fCurrentAmount = c[EffectCurve::Amount].Lookup(i);
    fCurrentSizeX = c[EffectCurve::SizeX].Lookup(i);
    fCurrentSizeY = bUniform ? fCurrentSizeX : c[EffectCurve::SizeY].Lookup(i);
    fCurrentVelocity = c[EffectCurve::Velocity].Lookup(i);
    fCurrentWeight = c[EffectCurve::Weight].Lookup(i);
    fCurrentSpin = c[EffectCurve::Spin].Lookup(i);
    fCurrentAlpha = c[EffectCurve::Alpha].Lookup(i);
    fCurrentEmissionAngle = c[EffectCurve::EmissionAngle].Lookup(i);
    fCurrentEmissionRange = c[EffectCurve::EmissionRange].Lookup(i);
    fCurrentStretch = c[EffectCurve::Stretch].Lookup(i);
    fCurrentZoom = c[EffectCurve::GlobalZoom].Lookup(i);
    fRotation = c[EffectCurve::Angle].Lookup(i);
    // A nested effect scales with its parent: amount 2 under a parent's 1.5 becomes 3. Emission
    // angle, emission range, area and rotation are not multiplied.
    if (mParentEmitter && mParentEmitter->mParentEffect) {
        const Effect& parent = *mParentEmitter->mParentEffect;
        fCurrentLife *= parent.fCurrentLife;
        fCurrentAmount *= parent.fCurrentAmount;
        fCurrentSizeX *= parent.fCurrentSizeX;
        fCurrentSizeY *= parent.fCurrentSizeY; // with UNIFORM: own size x times parent size y
        fCurrentVelocity *= parent.fCurrentVelocity;
        fCurrentWeight *= parent.fCurrentWeight;
        fCurrentSpin *= parent.fCurrentSpin;
        fCurrentAlpha *= parent.fCurrentAlpha;
        fCurrentStretch *= parent.fCurrentStretch;
        fCurrentZoom *= parent.fCurrentZoom;
    }
    fZoom = fCurrentZoom;
    // Stays set once the weight has been 0, even if a later update reads another weight.
    if (fCurrentWeight == 0.0f)
        bWeightIsZero = true;

    Entity::Update();

    // The limit itself is still allowed: with a limit of 100, the 101st idle update marks the
    // effect dead.
    if (mManager && mIdleCount > mManager->IdleLimit())
        mDead = 1;
    if (mDead)
        return ExpireWhenChildless();
    return true;
}

} // namespace Pfx
