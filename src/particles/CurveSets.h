#pragma once
#include "particles/AttributeCurve.h"

#include <array>

namespace Pfx {

// The attributes of an effect, each a curve over effect time.
namespace EffectCurve {
enum Id : int {
    Life, Amount, SizeX, SizeY, Velocity, Weight, Spin, Alpha, EmissionAngle, EmissionRange,
    AreaWidth, AreaHeight, Angle, Stretch, GlobalZoom,
    Count
};
}

// The attributes of an emitter: the first ones are curves over effect time
// (read at the current index of the emitter's effect), the rest curves over
// a particle's life.
namespace EmitterCurve {
enum Id : int {
    Life, Amount, BaseSpeed, BaseWeight, BaseSizeX, BaseSizeY, BaseSpin, Splatter,
    LifeVariation, AmountVariation, VelocityVariation, WeightVariation, SizeXVariation,
    SizeYVariation, SpinVariation, DirectionVariation, GlobalVelocity, EmissionAngle,
    EmissionRange,
    // over life
    AlphaOvertime, VelocityOvertime, WeightOvertime, ScaleXOvertime, ScaleYOvertime,
    SpinOvertime, Direction, DirectionVariationOT, FramerateOvertime, StretchOvertime,
    RedOvertime, GreenOvertime, BlueOvertime,
    Count,
    FirstOverLife = AlphaOvertime
};
}

// What the library file calls each attribute, and the clamp of its curved
// segments.
struct CurveInfo {
    const char* element;
    float lower;
    float upper;
    bool readControlPoints;
};
extern const std::array<CurveInfo, EffectCurve::Count> kEffectCurveInfo;
extern const std::array<CurveInfo, EmitterCurve::Count> kEmitterCurveInfo;

struct EffectCurves {
    EffectCurves();
    AttributeCurve& operator[](int id) { return curve[id]; }
    const AttributeCurve& operator[](int id) const { return curve[id]; }
    std::array<AttributeCurve, EffectCurve::Count> curve;
};

struct EmitterCurves {
    EmitterCurves();
    AttributeCurve& operator[](int id) { return curve[id]; }
    const AttributeCurve& operator[](int id) const { return curve[id]; }
    std::array<AttributeCurve, EmitterCurve::Count> curve;
};

} // namespace Pfx
