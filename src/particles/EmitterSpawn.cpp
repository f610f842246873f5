/*
 * Creates an emitter's new particles for one update. Spawn works out how many are due, reads the
 * curves at the effect's current index into emitter fields shared by the whole batch, and calls
 * SpawnParticle for each particle the pool can give. SpawnParticle draws the random variations and
 * fills in the particle in a fixed order: position before direction, speed before stretch, and
 * direction before rotation, as each later step reads the earlier result. ApplyLifeCurves takes
 * over from these starting values in the following updates.
 */
#include "particles/AnimImage.h"
#include "particles/Clock.h"
#include "particles/Effect.h"
#include "particles/Emitter.h"
#include "particles/Particle.h"
#include "particles/ParticleManager.h"
#include "particles/Rnd.h"
#include "particles/ShapeMetrics.h"

#include <cmath>
#include <numbers>

namespace Pfx {

namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Splatter draws pairs until one falls inside the circle; a degenerate
// radius (denormal, infinite) could otherwise keep it drawing for ever.
constexpr int kMaxSplatterTries = 64;
} // namespace

void Emitter::Spawn()
{
    Effect* effect = mParentEffect;
    if (!effect || !effect->mManager)
        return;
    ParticleManager& manager = *effect->mManager;
    const EmitterCurves& c = *mCurves;
    const float i = effect->fCurrentIndex;
    using namespace EmitterCurve;

    float amount = c[Amount].Lookup(i);
    float variation = c[AmountVariation].Lookup(i);
    // The rate is divided by the update frequency, and the accumulator carries the fraction over.
    // With amount 12, no variation, an effect amount of 1 and frequency 30, each update adds 0.4:
    // the sums 0.4 and 0.8 spawn nothing, 1.2 spawns one and leaves 0.2.
    float perUpdate = (amount + static_cast<float>(Kite::Rand()) * variation / static_cast<float>(Kite::kRandMax))
                      * effect->fCurrentAmount / gUpdateFrequency;
    if (!bSingleParticle)
        fSpawnAccumulator += perUpdate;
    float n = std::trunc(fSpawnAccumulator);
    // Written as a negated comparison so that a NaN count also returns here. A single-particle
    // emitter adds nothing to the accumulator and passes only until it has spawned.
    if (!(n >= 1.0f) && !(bSingleParticle && !bSpawnedOnce))
        return;
    if (bSingleParticle) {
        if (bSpawnedOnce) {
            n = 0.0f;
        } else {
            // A single-particle emitter fills each emission point once: a point effect gets 1, an
            // area with a 4 by 3 grid gets 12, and a line or ellipse gets its number of points
            // along X.
            switch (effect->mType) {
            case 0: n = 1.0f; break;
            case 1: n = static_cast<float>(effect->mMaxGX) * static_cast<float>(effect->mMaxGY); break;
            default: n = static_cast<float>(effect->mMaxGX); break;
            }
        }
    }

    fLife = c[Life].Lookup(i) * effect->fCurrentLife;
    // SpawnParticle tests the same flags, so a value not read here is not used there either. A
    // change to one test needs the same change in the other.
    if (!bWeightConstantZero) {
        fCurrentBaseWeight = c[BaseWeight].Lookup(i);
        fWeightVariation = c[WeightVariation].Lookup(i);
    }
    if (!bSpeedConstantZero) {
        fCurrentBaseSpeed = c[BaseSpeed].Lookup(i);
        fVelocityVariation = c[VelocityVariation].Lookup(i);
    }
    if (!bSpinConstantZero) {
        fBaseSpin = c[BaseSpin].Lookup(i);
        fSpinVariation = c[SpinVariation].Lookup(i);
    }
    fDirectionVariation = c[DirectionVariation].Lookup(i);
    if (bUseEffectEmission) {
        fEmissionAngle = effect->fCurrentEmissionAngle;
        fEmissionRange = effect->fCurrentEmissionRange;
    } else {
        fEmissionAngle = c[EmissionAngle].Lookup(i);
        fEmissionRange = c[EmissionRange].Lookup(i);
    }
    fLifeVariation = c[LifeVariation].Lookup(i);
    fBaseSizeX = c[BaseSizeX].Lookup(i);
    fBaseSizeY = c[BaseSizeY].Lookup(i);
    fSizeVariationX = c[SizeXVariation].Lookup(i);
    fSizeVariationY = c[SizeYVariation].Lookup(i);

    // Once the pool is empty it stays empty for the rest of this update, and
    // a skipped particle draws no random numbers: stop there.
    for (float k = 1.0f; k <= n; k += 1.0f) {
        bSpawnedOnce = true;
        Particle* p = manager.TakeFreeParticle(effect, bGroupParticles, mLayer);
        if (!p)
            break;
        // The fraction runs up to 1, the emitter's current position. With n = 4 the particles get
        // 0.25, 0.5, 0.75 and 1.
        SpawnParticle(*p, k / n, manager);
    }
    // The full count is taken off even when the pool ran out, so missed particles are not made up
    // in a burst later.
    fSpawnAccumulator -= n;
}

void Emitter::SpawnParticle(Particle& p, float t, ParticleManager& manager)
{
    Effect& f = *mParentEffect;
    const EmitterCurves& c = *mCurves;
    const float i = f.fCurrentIndex;
    using namespace EmitterCurve;

    // Links (the particle's manager is its pool's, set when the pool was made).
    AddChild(&p);
    // This list must keep the order of the child list, because UpdateParticles unlinks a finished
    // particle by naming the one kept before it.
    mParticles.push_back(&p);
    PoolEntry& entry = manager.Entry(p);
    entry.managerLayer = f.mLayer;
    p.fBirthTime = manager.Now();
    // Particles travelling along a line live in the effect's local coordinates. This changes the
    // emitter itself and must come before the particle copies the flag.
    if (f.bTraverseEdge && f.mType == 2)
        bRelative = true;
    p.bRelative = bRelative;

    // Position.
    const float hx = static_cast<float>(f.mHandleX);
    const float hy = static_cast<float>(f.mHandleY);
    float x = 0, y = 0;
    switch (f.mType) {
    case 1:
        if (f.bEmitAtPoints) {
            // Points are spread from edge to edge, hence the division by one less than their
            // number: 5 points over a width of 100 lie at 0, 25, 50, 75 and 100, less the handle.
            // A single column would divide by 0 and sits at the start instead.
            x = f.mMaxGX > 1 ? fGridX / static_cast<float>(f.mMaxGX - 1) * f.fAreaWidth - hx : -hx;
            y = f.mMaxGY > 1 ? fGridY / static_cast<float>(f.mMaxGY - 1) * f.fAreaHeight - hy : -hy;
            // The grid position is kept in the emitter between spawns, so successive particles
            // fill a row, move to the next and finally start over.
            fGridX += 1.0f;
            if (fGridX >= static_cast<float>(f.mMaxGX)) {
                fGridX = 0.0f;
                fGridY += 1.0f;
                if (fGridY >= static_cast<float>(f.mMaxGY))
                    fGridY = 0.0f;
            }
        } else {
            x = Rnd(f.fAreaWidth) - hx;
            y = Rnd(f.fAreaHeight) - hy;
        }
        break;
    case 2:
        // The particle starts at the line's beginning because ApplyLifeCurves later sets its X
        // from the fraction of life it has used.
        if (f.bTraverseEdge && f.bDistanceSetByLife) {
            x = -hx;
        } else if (f.bEmitAtPoints) {
            x = f.mMaxGX > 1 ? fGridX / static_cast<float>(f.mMaxGX - 1) * f.fAreaWidth - hx : -hx;
            fGridX += 1.0f;
            if (fGridX >= static_cast<float>(f.mMaxGX))
                fGridX = 0.0f;
        } else {
            x = Rnd(f.fAreaWidth) - hx;
        }
        y = -hy;
        break;
    case 3: {
        float rx = f.fAreaWidth / 2.0f, ry = f.fAreaHeight / 2.0f;
        float angle;
        if (f.bEmitAtPoints) {
            // Guards the division below; the effect keeps the changed count.
            if (f.mMaxGX == 0)
                f.mMaxGX = 1;
            fGridX += 1.0f;
            if (fGridX >= static_cast<float>(f.mMaxGX))
                fGridX = 0.0f;
            // The counter advances before it is used, so with a full arc of 360, 4 points and a
            // start of 0 the first angles are 90, 180, 270 and then 0.
            angle = f.fEllipseArc / static_cast<float>(f.mMaxGX) * fGridX + static_cast<float>(f.mArcStart);
        } else {
            angle = Rnd(f.fEllipseArc) + static_cast<float>(f.mArcStart);
        }
        float a = angle * kDegToRad;
        // The ellipse touches the edges of the area, and its centre is half the area's size from
        // the corner, less the handle. The sine is subtracted because Y grows downwards: angle 0
        // is the right end, 90 the top.
        x = std::cos(a) * rx - hx + rx;
        y = ry - (std::sin(a) * ry + hy);
        break;
    }
    default:
        if (p.bRelative) {
            x = -hx;
            y = -hy;
        } else {
            // Particles of one batch are spread over the way the emitter moved since its last
            // update. Moving from 0 to 10 with 5 particles gives 2, 4, 6, 8 and 10 instead of a
            // clump at 10.
            x = fOldWorldX + (fWorldX - fOldWorldX) * t;
            y = fOldWorldY + (fWorldY - fOldWorldY) * t;
            if (!f.bHandleCenter && (f.mHandleX != 0 || f.mHandleY != 0)) {
                float ox, oy;
                f.ApplyMatrix(-hx, -hy, ox, oy);
                x += ox;
                y += oy;
            }
        }
        break;
    }
    // The positions above are local to the effect. A particle that does not follow its emitter
    // needs them turned, zoomed and moved into the world now; the point case has already done its
    // own conversion.
    if (f.mType >= 1 && f.mType <= 3 && !p.bRelative) {
        float wx, wy;
        f.ApplyMatrix(x, y, wx, wy);
        if (fZoom != 1.0f) {
            wx *= fZoom;
            wy *= fZoom;
        }
        x = f.fWorldX + wx;
        y = f.fWorldY + wy;
    }
    p.fX = p.fOldX = x;
    p.fY = p.fOldY = y;

    p.fZoom = p.fOldZoom = fZoom;
    p.SetSprite(mSprite);
    p.mHandleX = mHandleX;
    p.mHandleY = mHandleY;

    // The base life was scaled by the effect's life in Spawn, so only the variation is scaled
    // here. Life 1000, variation 200 and an effect life of 0.5 give 400 to 600.
    p.mLifetime = TruncToInt(Rnd(-fLifeVariation, fLifeVariation) * f.fCurrentLife + fLife);

    // Speed.
    if (!bSpeedConstantZero) {
        float drawn = Rnd(-fVelocityVariation, fVelocityVariation);
        p.fBaseSpeed = (fCurrentBaseSpeed + drawn) * f.fCurrentVelocity;
        p.fSpeed = c[VelocityOvertime].FirstValue() * p.fBaseSpeed * c[GlobalVelocity].Lookup(0.0f);
    } else {
        p.fSpeed = 0.0f;
    }

    // Size. A shape that cannot be drawn gets scale 0 (no division by 0).
    const ShapeMetrics& shape = mShape;
    p.fSizeFactorX = f.fCurrentSizeX;
    p.fSizeFactorY = f.fCurrentSizeY;
    p.fBaseWidth = fBaseSizeX + Rnd(fSizeVariationX);
    const float scaleXFirst = c[ScaleXOvertime].FirstValue();
    const float stretchFirst = c[StretchOvertime].FirstValue();
    p.fScaleX = scaleXFirst == 0.0f ? 0.0f : shape.PerWidth(p.fBaseWidth) * scaleXFirst * p.fSizeFactorX;
    if (bUniform) {
        p.fScaleY = p.fScaleX;
        if (!bStretchConstantZero) {
            p.fScaleY = shape.PerWidth((stretchFirst * std::fabs(p.fSpeed) * f.fCurrentStretch + p.fBaseWidth)
                                       * scaleXFirst * p.fSizeFactorX);
            // Stretching may lengthen a particle but not leave its Y scale below its X scale;
            // ApplyLifeCurves applies the same limit.
            if (p.fScaleY < p.fScaleX)
                p.fScaleY = p.fScaleX;
        }
    } else {
        p.fBaseHeight = fBaseSizeY + Rnd(fSizeVariationY);
        const float scaleYFirst = c[ScaleYOvertime].FirstValue();
        p.fScaleY = scaleYFirst == 0.0f ? 0.0f : shape.PerHeight(p.fBaseHeight) * scaleYFirst * p.fSizeFactorY;
        if (!bStretchConstantZero && p.fSpeed != 0.0f) {
            p.fScaleY = shape.PerHeight((stretchFirst * std::fabs(p.fSpeed) * f.fCurrentStretch + p.fBaseHeight)
                                        * scaleYFirst * p.fSizeFactorY);
            if (p.fScaleY < p.fScaleX)
                p.fScaleY = p.fScaleX;
        }
    }

    // Splatter.
    if (!bSplatterConstantZero) {
        float s = c[Splatter].Lookup(i);
        float a = 0, b = 0;
        bool found = false;
        for (int tries = 0; tries < kMaxSplatterTries; ++tries) {
            a = Rnd(-s, s);
            b = Rnd(-s, s);
            // Pairs from the square are dropped unless they lie inside the circle, which spreads
            // the offsets evenly over it: for radius 10, (8, 8) at about 11.3 is drawn again and
            // (6, 7) at about 9.2 is taken. A radius of 0 or less takes the first pair, since the
            // strict comparison could not succeed.
            if (std::sqrt(a * a + b * b) < s || s <= 0.0f) {
                found = true;
                break;
            }
        }
        if (!found)
            a = b = 0.0f;
        // The position is already in world units for a particle that does not follow its emitter,
        // so the zoom must be applied to the offset here.
        if (fZoom != 1.0f && !p.bRelative) {
            a *= fZoom;
            b *= fZoom;
        }
        p.fX += a;
        p.fY += b;
    }

    // Must follow the splatter and precede the direction, which reads the world position.
    p.UpdateWorldTransform();

    // Direction.
    if (f.bTraverseEdge && f.mType == 2) {
        p.bOnLine = true;
        p.fDirection = 90.0f;
    } else {
        if (f.mType == 0) {
            p.fBaseDirection = fEmissionAngle + Rnd(-fEmissionRange, fEmissionRange);
        } else if (!(bSpeedConstantZero && mAngleType != 0)) {
            p.fBaseDirection = fEmissionAngle + Rnd(-fEmissionRange, fEmissionRange);
            float cx = 0, cy = 0, px = p.fX, py = p.fY;
            // Both ends of the direction must be in the same space: local with the emitter at the
            // origin, or world with the emitter's world position.
            if (!p.bRelative) {
                cx = fWorldX;
                cy = fWorldY;
                px = p.fWorldX;
                py = p.fWorldY;
            }
            switch (f.mEmissionType) {
            // The emission angle and range drawn above turn the particle away from this heading,
            // which leads to the emitter in case 0 and away from it in case 1. Case 3 switches
            // between the two with each particle.
            case 0: p.fBaseDirection += GetDirection(px, py, cx, cy); break;
            case 1: p.fBaseDirection += GetDirection(cx, cy, px, py); break;
            case 3:
                p.fBaseDirection += bOutwardsNext ? GetDirection(cx, cy, px, py) : GetDirection(px, py, cx, cy);
                bOutwardsNext = !bOutwardsNext;
                break;
            default: break;
            }
        }
        if (!bDirectionVariationConstantZero) {
            p.fDirectionVariation = fDirectionVariation;
            float w = c[DirectionVariationOT].FirstValue() * p.fDirectionVariation;
            p.fDirection = c[Direction].FirstValue() + p.fBaseDirection + Rnd(-w, w);
        } else {
            p.fDirection = c[Direction].FirstValue() + p.fBaseDirection;
        }
    }

    if (!bSpinConstantZero)
        p.fSpin = fBaseSpin + Rnd(-fSpinVariation, fSpinVariation);

    if (!bWeightConstantZero) {
        p.fWeight = c[WeightOvertime].FirstValue();
        p.fBaseWeight = (fCurrentBaseWeight + Rnd(-fWeightVariation, fWeightVariation)) * f.fCurrentWeight;
    }

    // Rotation.
    const float offset = static_cast<float>(mAngleOffset);
    if (bLockAngle) {
        if (!bWeightConstantZero && !bSpeedConstantZero && !f.bWeightIsZero) {
            float d = p.fDirection * kDegToRad;
            // Direction 0 points up and 90 right: 90 gives the vector (1, 0). GetDirection is also
            // what ApplyLifeCurves uses to turn later travel into a rotation.
            p.fRotation = GetDirection(0.0f, 0.0f, std::sin(d), -std::cos(d));
        } else {
            p.fRotation = f.bTraverseEdge ? offset + f.fRotation : fRotation + p.fDirection + offset;
        }
    } else {
        switch (mAngleType) {
        case 0: p.fRotation = offset + (f.bTraverseEdge ? f.fRotation : p.fDirection); break;
        case 1: p.fRotation = Rnd(offset); break;
        default: p.fRotation = offset; break;
        }
    }
    // A particle that does not follow its emitter keeps the matrix of its own
    // new rotation (for its sub-effects), not the one of the slot's last user.
    if (!p.bRelative)
        p.SetMatrixFromRotation();

    // Colour and look.
    if (bRandomColor) {
        // One random age serves all three channels, so the result is a colour that occurs on the
        // curves, not a mix of unrelated ones. ApplyLifeCurves leaves the colour alone when this
        // setting is on.
        float age = Rnd(static_cast<float>(c[RedOvertime].Table().size()) - 1.0f);
        float life = static_cast<float>(p.mLifetime);
        p.mRed = ColorByte(c[RedOvertime].LookupOverLife(age, life));
        p.mGreen = ColorByte(c[GreenOvertime].LookupOverLife(age, life));
        p.mBlue = ColorByte(c[BlueOvertime].LookupOverLife(age, life));
    } else {
        p.mRed = ColorByte(c[RedOvertime].FirstValue());
        p.mGreen = ColorByte(c[GreenOvertime].FirstValue());
        p.mBlue = ColorByte(c[BlueOvertime].FirstValue());
    }
    p.fAlpha = c[AlphaOvertime].LookupOverLife(0.0f, static_cast<float>(p.mLifetime)) * f.fCurrentAlpha;
    p.bAnimating = bAnimate;
    p.bAnimateOnce = bAnimateOnce;
    p.fFrameRate = c[FramerateOvertime].FirstValue();
    p.fFrame = bRandomStartFrame ? Rnd(static_cast<float>(shape.frames)) : fFrame;

    // Sub-effects: every particle runs its own copies of the templates.
    for (Effect* sub : mSubEffects) {
        auto* instance = new Effect(*sub, &manager);
        instance->mParentEmitter = this;
        instance->mLayer = entry.managerLayer;
        // As children of the particle, the copies are updated with it, and they keep it from
        // returning to the pool until they have ended.
        p.AddChild(instance);
    }

    p.fWorldRotation = p.fRotation + f.fWorldRotation;
    // Comes last, when position, scale and rotation are final, so that the first tween does not
    // start from values of the slot's previous use.
    p.Capture();
}

} // namespace Pfx
