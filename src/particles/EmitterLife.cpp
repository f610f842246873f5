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
    // age / lifetime, shared by every over-life lookup at the particle's age.
    const float at = life > 0.0f ? age / life : 0.0f;

    // Alpha. The repeat age advances by the repeat count times the update
    // frequency per update: that is how the shipped effects were tuned.
    if (mAlphaRepeat <= 1) {
        p.fAlpha = f.fCurrentAlpha * c[AlphaOvertime].LookupAtFraction(at);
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
            p.fRotation += c[SpinOvertime].LookupAtFraction(at) * p.fSpin * f.fCurrentSpin / gUpdateFrequency;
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
            float w = c[DirectionVariationOT].LookupAtFraction(at) * p.fDirectionVariation;
            p.mWobbleTimer += TruncToInt(gUpdateTime);
            if (p.mWobbleTimer > 30) {
                p.fDirectionWobble += Rnd(-w, w) * 22.5f;
                p.fSpeedWobble += Rnd(-w, w) * 30.0f;
                p.mWobbleTimer = 0;
            }
        }
        p.fDirection = p.fBaseDirection + c[Direction].LookupAtFraction(at) + p.fDirectionWobble;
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
        p.fScaleX = shape.PerWidth(p.fSizeFactorX * c[ScaleXOvertime].LookupAtFraction(at) * p.fBaseWidth);
    if (bUniform) {
        if (!bScaleXConstant)
            p.fScaleY = p.fScaleX;
    } else if (!bScaleYConstant) {
        p.fScaleY = shape.PerHeight(c[ScaleYOvertime].LookupAtFraction(at) * p.fSizeFactorY * p.fBaseHeight);
    }

    // Colour.
    if (!bColorConstant && !bRandomColor) {
        float colorAt = at;
        if (mColorRepeat > 1) {
            p.fColorRepeatAge += static_cast<float>(mColorRepeat) * gUpdateFrequency;
            colorAt = life > 0.0f ? p.fColorRepeatAge / life : 0.0f;
        }
        p.mRed = ColorByte(c[RedOvertime].LookupAtFraction(colorAt));
        p.mGreen = ColorByte(c[GreenOvertime].LookupAtFraction(colorAt));
        p.mBlue = ColorByte(c[BlueOvertime].LookupAtFraction(colorAt));
        if (mColorRepeat > 1 && p.fColorRepeatAge > life && p.mColorRepeats < mColorRepeat) {
            ++p.mColorRepeats;
            p.fColorRepeatAge -= life;
        }
    }

    if (!bFrameRateConstant)
        p.fFrameRate = static_cast<float>(mAnimationDirection) * c[FramerateOvertime].LookupAtFraction(at);

    // Speed.
    if (!bSpeedConstantZero)
        p.fSpeed = p.fBaseSpeed * c[VelocityOvertime].LookupAtFraction(at)
                   * c[GlobalVelocity].Lookup(f.fCurrentIndex) + p.fSpeedWobble;
    else
        p.fSpeed = p.fSpeedWobble;

    // Stretch.
    if (!bStretchConstantZero) {
        float stretch = c[StretchOvertime].LookupAtFraction(at) * std::fabs(p.fSpeed) * f.fCurrentStretch;
        if (bUniform)
            p.fScaleY = shape.PerWidth((stretch + p.fBaseWidth) * c[ScaleXOvertime].LookupAtFraction(at)
                                       * p.fSizeFactorX);
        else
            p.fScaleY = shape.PerHeight((stretch + p.fBaseHeight) * c[ScaleYOvertime].LookupAtFraction(at)
                                        * p.fSizeFactorY);
        if (p.fScaleY < p.fScaleX)
            p.fScaleY = p.fScaleX;
    }

    if (!bWeightConstantZero)
        p.fWeight = p.fBaseWeight * c[WeightOvertime].LookupAtFraction(at);
}

} // namespace Pfx
