#include "particles/Clock.h"
#include "particles/Effect.h"
#include "particles/Emitter.h"
#include "particles/Particle.h"
#include "particles/Rnd.h"
#include "particles/ShapeMetrics.h"

#include <cmath>

namespace Pfx {

void Emitter::ApplyLifeCurves(Particle& p)
{
    const Effect& f = *mParentEffect;
    const EmitterCurves& c = *mCurves;
    using namespace EmitterCurve;
    const float age = p.fAge;
    const float life = static_cast<float>(p.mLifetime);
    // age / lifetime and the table slot it reads, shared by every over-life
    // lookup at the particle's age.
    const float at = life > 0.0f ? age / life : 0.0f;
    const LifePlace place(at, mLifeTableSpan, mLifeTableSize);

    // Alpha. The repeat age advances by the repeat count times the update
    // frequency per update: that is how the shipped effects were tuned.
    if (mAlphaRepeat <= 1) {
        p.fAlpha = f.fCurrentAlpha * c[AlphaOvertime].LookupAt(place);
    } else {
        p.fAlphaRepeatAge += static_cast<float>(mAlphaRepeat) * gUpdateFrequency;
        p.fAlpha = f.fCurrentAlpha * c[AlphaOvertime].LookupOverLife(p.fAlphaRepeatAge, life);
        if (p.fAlphaRepeatAge > life && p.mAlphaRepeats < mAlphaRepeat) {
            ++p.mAlphaRepeats;
            p.fAlphaRepeatAge -= life;
        }
    }

    // Rotation.
    const float offset = static_cast<float>(mAngleOffset);
    if (!bLockAngle || mAngleType != 0) {
        if (!bSpinConstantZero)
            p.fRotation += c[SpinOvertime].LookupAt(place) * p.fSpin * f.fCurrentSpin / gUpdateFrequency;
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
            float w = c[DirectionVariationOT].LookupAt(place) * p.fDirectionVariation;
            p.mWobbleTimer += TruncToInt(gUpdateTime);
            if (p.mWobbleTimer > 30) {
                p.fDirectionWobble += Rnd(-w, w) * 22.5f;
                p.fSpeedWobble += Rnd(-w, w) * 30.0f;
                p.mWobbleTimer = 0;
            }
        }
        p.fDirection = p.fBaseDirection + c[Direction].LookupAt(place) + p.fDirectionWobble;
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
        p.fScaleX = shape.PerWidth(p.fSizeFactorX * c[ScaleXOvertime].LookupAt(place) * p.fBaseWidth);
    if (bUniform) {
        if (!bScaleXConstant)
            p.fScaleY = p.fScaleX;
    } else if (!bScaleYConstant) {
        p.fScaleY = shape.PerHeight(c[ScaleYOvertime].LookupAt(place) * p.fSizeFactorY * p.fBaseHeight);
    }

    // Colour.
    if (!bColorConstant && !bRandomColor) {
        LifePlace colorPlace = place;
        if (mColorRepeat > 1) {
            p.fColorRepeatAge += static_cast<float>(mColorRepeat) * gUpdateFrequency;
            colorPlace = LifePlace(life > 0.0f ? p.fColorRepeatAge / life : 0.0f, mLifeTableSpan, mLifeTableSize);
        }
        p.mRed = ColorByte(c[RedOvertime].LookupAt(colorPlace));
        p.mGreen = ColorByte(c[GreenOvertime].LookupAt(colorPlace));
        p.mBlue = ColorByte(c[BlueOvertime].LookupAt(colorPlace));
        if (mColorRepeat > 1 && p.fColorRepeatAge > life && p.mColorRepeats < mColorRepeat) {
            ++p.mColorRepeats;
            p.fColorRepeatAge -= life;
        }
    }

    if (!bFrameRateConstant)
        p.fFrameRate = static_cast<float>(mAnimationDirection) * c[FramerateOvertime].LookupAt(place);

    // Speed.
    if (!bSpeedConstantZero)
        p.fSpeed = p.fBaseSpeed * c[VelocityOvertime].LookupAt(place)
                   * c[GlobalVelocity].Lookup(f.fCurrentIndex) + p.fSpeedWobble;
    else
        p.fSpeed = p.fSpeedWobble;

    // Stretch.
    if (!bStretchConstantZero) {
        float stretch = c[StretchOvertime].LookupAt(place) * std::fabs(p.fSpeed) * f.fCurrentStretch;
        if (bUniform)
            p.fScaleY = shape.PerWidth((stretch + p.fBaseWidth) * c[ScaleXOvertime].LookupAt(place)
                                       * p.fSizeFactorX);
        else
            p.fScaleY = shape.PerHeight((stretch + p.fBaseHeight) * c[ScaleYOvertime].LookupAt(place)
                                        * p.fSizeFactorY);
        if (p.fScaleY < p.fScaleX)
            p.fScaleY = p.fScaleX;
    }

    if (!bWeightConstantZero)
        p.fWeight = p.fBaseWeight * c[WeightOvertime].LookupAt(place);
}

} // namespace Pfx
