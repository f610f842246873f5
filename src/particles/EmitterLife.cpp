#include "particles/Clock.h"
#include "particles/Effect.h"
#include "particles/Emitter.h"
#include "particles/Particle.h"
#include "particles/ParticleManager.h"
#include "particles/Rnd.h"
#include "particles/ShapeMetrics.h"

#include <algorithm>
#include <cmath>

namespace Pfx {

namespace {

constexpr int kOverLifeCurves = EmitterCurve::Count - EmitterCurve::FirstOverLife;

// Where an emitter's over-life tables are, for reading them straight by a
// particle's place. Every over-life curve of a tabulated emitter has either
// the emitter's full table or a one-entry table (no keys, or no life), so an
// entry is the table at the place's slot, or its only value. A curve that is
// not tabulated that way is read the ordinary way.
class LifeTables {
public:
    explicit LifeTables(const Emitter& e)
    {
        for (int k = 0; k < kOverLifeCurves; ++k) {
            const AttributeCurve& curve = e.Curve(EmitterCurve::FirstOverLife + k);
            const std::vector<float>& table = curve.Table();
            const bool shared = table.size() == e.mLifeTableSize && curve.LifeSpan() == e.mLifeTableSpan;
            if (curve.IsCompiled() && (table.size() == 1 || shared)) {
                mData[k] = table.data();
                mLast[k] = table.size() - 1;
            }
        }
    }

    float At(const Emitter& e, int id, const LifePlace& place) const
    {
        const int k = id - EmitterCurve::FirstOverLife;
        if (mData[k])
            return mData[k][std::min(place.slot, mLast[k])];
        return e.Curve(id).LookupAtFraction(place.fraction);
    }

private:
    const float* mData[kOverLifeCurves] = {};
    size_t mLast[kOverLifeCurves] = {};
};

} // namespace

// What every particle of an emitter shares in one update: the clock, the
// effect's current values and the over-life tables. Worked out once per
// emitter update instead of once per particle.
struct ParticleStep {
    ParticleStep(const Emitter& e, const ParticleManager& manager)
        : now(manager.Now()), frequency(gUpdateFrequency), wobbleStep(TruncToInt(gUpdateTime)),
          effect(*e.mParentEffect), tables(e)
    {
        if (!e.bSpeedConstantZero)
            globalVelocity = e.Curve(EmitterCurve::GlobalVelocity).Lookup(effect.fCurrentIndex);
    }

    const float now;
    const float frequency;
    const int wobbleStep; // ms the wobble timer advances
    const Effect& effect;
    const LifeTables tables;
    float globalVelocity = 0; // GLOBAL_VELOCITY at the effect's index
};

namespace {
// How many particles ahead of the one being updated are fetched: enough for
// memory to answer while those between are updated.
constexpr size_t kFetchAhead = 4;

inline void Fetch(const Particle* p)
{
    const char* bytes = reinterpret_cast<const char*>(p);
    for (size_t offset = 0; offset < sizeof(Particle); offset += 64)
        __builtin_prefetch(bytes + offset, 1);
}
} // namespace

void Emitter::UpdateParticles()
{
    if (mParticles.empty())
        return;
    const ParticleStep step(*this, *mParticles.front()->mManager);
    const size_t count = mParticles.size();
    for (size_t i = 0; i < kFetchAhead && i < count; ++i)
        Fetch(mParticles[i]);
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i + kFetchAhead < count)
            Fetch(mParticles[i + kFetchAhead]);
        Particle* p = mParticles[i];
        if (p->Advance(step)) {
            mParticles[kept++] = p;
        } else {
            UnlinkAfter(kept > 0 ? mParticles[kept - 1] : nullptr, p);
        }
    }
    mParticles.resize(kept);
}

bool Particle::Update()
{
    const ParticleStep step(*GetEmitter(), *mManager);
    return Advance(step);
}

bool Particle::Advance(const ParticleStep& step)
{
    Capture();
    Emitter* emitter = GetEmitter();
    Effect* effect = emitter->mParentEffect;
    if (emitter->bOneShot || mDead)
        bReleased = true;
    fAge = step.now - fBirthTime;
    if (emitter->bSingleParticle && !bReleased && fAge > static_cast<float>(mLifetime)) {
        fAge = 0.0f; // lives again
        fBirthTime = step.now;
    }

    Move(step.frequency);
    if (HasChildren())
        UpdateChildren();

    if (fAge <= static_cast<float>(mLifetime) && mDead != 2) {
        emitter->ApplyLifeCurves(*this, step);
        return true;
    }
    mDead = 1;
    if (!HasChildren()) {
        mManager->ReturnParticle(this);
        const PoolEntry& entry = Entry();
        if (entry.grouped && effect)
            effect->mGroupedParticles[static_cast<size_t>(entry.listIndex)].Remove(this);
        Reset();
        return false; // the emitter unlinks it
    }
    // Stays, and is drawn, until its sub-effects have ended.
    emitter->ApplyLifeCurves(*this, step);
    KillChildren();
    return true;
}

void Emitter::ApplyLifeCurves(Particle& p, const ParticleStep& step)
{
    const Effect& f = step.effect;
    const LifeTables& tables = step.tables;
    const EmitterCurves& c = *mCurves;
    using namespace EmitterCurve;
    const float age = p.fAge;
    const float life = static_cast<float>(p.mLifetime);
    // age / lifetime and the table slot it reads, shared by every over-life
    // lookup at the particle's age.
    const float at = life > 0.0f ? age / life : 0.0f;
    const LifePlace place(at, mLifeTableSpan, mLifeTableSize);
    auto overLife = [&](int id) { return tables.At(*this, id, place); };

    // Alpha. The repeat age advances by the repeat count times the update
    // frequency per update: that is how the shipped effects were tuned.
    if (mAlphaRepeat <= 1) {
        p.fAlpha = f.fCurrentAlpha * overLife(AlphaOvertime);
    } else {
        PoolEntry& entry = p.Entry();
        p.fAlphaRepeatAge += static_cast<float>(mAlphaRepeat) * step.frequency;
        p.fAlpha = f.fCurrentAlpha * c[AlphaOvertime].LookupOverLife(p.fAlphaRepeatAge, life);
        if (p.fAlphaRepeatAge > life && entry.alphaRepeats < mAlphaRepeat) {
            ++entry.alphaRepeats;
            p.fAlphaRepeatAge -= life;
        }
    }

    // Rotation.
    const float offset = static_cast<float>(mAngleOffset);
    if (!bLockAngle || mAngleType != 0) {
        if (!bSpinConstantZero)
            p.fRotation += overLife(SpinOvertime) * p.fSpin * f.fCurrentSpin / step.frequency;
    } else if (p.bOnLine) {
        p.fRotation = f.fRotation + fRotation + offset;
    } else if (bWeightConstantZero || (f.bWeightIsZero && p.fDirection == 0.0f)) {
        p.fRotation = p.fDirection + fRotation + offset;
    } else {
        float ox = p.fOldWorldX, oy = p.fOldWorldY, nx = p.fWorldX, ny = p.fWorldY;
        if (p.bRelative) {
            ox = p.fOldX;
            oy = p.fOldY;
            nx = p.fX;
            ny = p.fY;
        }
        if (ox != nx && oy != ny) {
            p.fRotation = GetDirection(ox, oy, nx, ny);
            // Interpolate the short way round when drawing.
            if (std::fabs(p.fOldRotation - p.fRotation) > 180.0f) {
                if (p.fOldRotation > p.fRotation)
                    p.fOldRotation -= 360.0f;
                else
                    p.fOldRotation += 360.0f;
            }
        }
    }

    // Direction.
    if (!p.bOnLine) {
        if (!bDirectionVariationConstantZero) {
            float w = overLife(DirectionVariationOT) * p.fDirectionVariation;
            p.mWobbleTimer += step.wobbleStep;
            if (p.mWobbleTimer > 30) {
                p.fDirectionWobble += Rnd(-w, w) * 22.5f;
                p.fSpeedWobble += Rnd(-w, w) * 30.0f;
                p.mWobbleTimer = 0;
            }
        }
        p.fDirection = p.fBaseDirection + overLife(Direction) + p.fDirectionWobble;
    } else {
        p.fDirection = 90.0f;
        if (f.mType == 2) {
            const float hx = static_cast<float>(f.mHandleX);
            if (f.bDistanceSetByLife) {
                float fraction = life > 0.0f ? age / life : 0.0f;
                p.fX = fraction * f.fAreaWidth - hx;
            } else if (f.mEndBehaviour == 0) {
                if (p.fX > f.fAreaWidth - hx || p.fX < -hx)
                    p.mDead = 2;
            } else if (f.mEndBehaviour == 1) {
                bool jumped = false;
                if (p.fX > f.fAreaWidth - hx) {
                    p.fX = -hx;
                    jumped = true;
                } else if (p.fX < -hx) {
                    p.fX = f.fAreaWidth - hx;
                    jumped = true;
                }
                if (jumped) {
                    // No interpolated streak across the line.
                    p.UpdateWorldTransform();
                    p.fOldX = p.fX;
                    p.fOldWorldX = p.fWorldX;
                    p.fOldWorldY = p.fWorldY;
                }
            }
        }
    }

    // Scale.
    const ShapeMetrics& shape = mShape;
    if (!bScaleXConstant)
        p.fScaleX = shape.PerWidth(p.fSizeFactorX * overLife(ScaleXOvertime) * p.fBaseWidth);
    if (bUniform) {
        if (!bScaleXConstant)
            p.fScaleY = p.fScaleX;
    } else if (!bScaleYConstant) {
        p.fScaleY = shape.PerHeight(overLife(ScaleYOvertime) * p.fSizeFactorY * p.fBaseHeight);
    }

    // Colour.
    if (!bColorConstant && !bRandomColor) {
        LifePlace colorPlace = place;
        if (mColorRepeat > 1) {
            p.fColorRepeatAge += static_cast<float>(mColorRepeat) * step.frequency;
            colorPlace = LifePlace(life > 0.0f ? p.fColorRepeatAge / life : 0.0f, mLifeTableSpan, mLifeTableSize);
        }
        p.mRed = ColorByte(tables.At(*this, RedOvertime, colorPlace));
        p.mGreen = ColorByte(tables.At(*this, GreenOvertime, colorPlace));
        p.mBlue = ColorByte(tables.At(*this, BlueOvertime, colorPlace));
        if (mColorRepeat > 1) {
            PoolEntry& entry = p.Entry();
            if (p.fColorRepeatAge > life && entry.colorRepeats < mColorRepeat) {
                ++entry.colorRepeats;
                p.fColorRepeatAge -= life;
            }
        }
    }

    if (!bFrameRateConstant)
        p.fFrameRate = static_cast<float>(mAnimationDirection) * overLife(FramerateOvertime);

    // Speed.
    if (!bSpeedConstantZero)
        p.fSpeed = p.fBaseSpeed * overLife(VelocityOvertime) * step.globalVelocity + p.fSpeedWobble;
    else
        p.fSpeed = p.fSpeedWobble;

    // Stretch.
    if (!bStretchConstantZero) {
        float stretch = overLife(StretchOvertime) * std::fabs(p.fSpeed) * f.fCurrentStretch;
        if (bUniform)
            p.fScaleY = shape.PerWidth((stretch + p.fBaseWidth) * overLife(ScaleXOvertime) * p.fSizeFactorX);
        else
            p.fScaleY = shape.PerHeight((stretch + p.fBaseHeight) * overLife(ScaleYOvertime) * p.fSizeFactorY);
        if (p.fScaleY < p.fScaleX)
            p.fScaleY = p.fScaleX;
    }

    if (!bWeightConstantZero)
        p.fWeight = p.fBaseWeight * overLife(WeightOvertime);
}

} // namespace Pfx
