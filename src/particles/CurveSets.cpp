/*
 * Supplies the element name and value bounds of each effect and emitter attribute, and builds the
 * curve sets from them. The constructors walk a table and its curve array with the same index, so
 * each curve carries its own bounds from the start. These bounds reach GetBezierValue when a
 * curved segment is evaluated; they do not limit straight segments.
 */
#include "particles/CurveSets.h"

namespace Pfx {

// Rows are found by EffectCurve::Id, so their order must match the enum. A row too few would still
// compile and leave a null name at the end.
const std::array<CurveInfo, EffectCurve::Count> kEffectCurveInfo = {{
    {"LIFE", 0, 20, true},
    {"AMOUNT", 0, 20, true},
    {"SIZEX", 0, 20, true},
    {"SIZEY", 0, 20, true},
    {"VELOCITY", 0, 20, true},
    {"WEIGHT", 0, 20, true},
    {"SPIN", 0, 20, true},
    {"ALPHA", 0, 1, true},
    {"EMISSIONANGLE", 0, 1080, true},
    {"EMISSIONRANGE", 0, 180, true},
    {"AREA_WIDTH", 0, 200, true},
    {"AREA_HEIGHT", 0, 200, true},
    {"ANGLE", 0, 1080, true},
    {"STRETCH", 0, 20, true},
    {"GLOBAL_ZOOM", 0, 20, true},
}};

// Same order as EmitterCurve::Id. The three colour rows have both bounds at 0, which would clamp a
// curved segment to 0 and make ValueAt interpolate linearly.
const std::array<CurveInfo, EmitterCurve::Count> kEmitterCurveInfo = {{
    {"LIFE", 0, 100000, true},
    {"AMOUNT", 0, 2000, true},
    {"BASE_SPEED", 0, 10000, true},
    {"BASE_WEIGHT", -2500, 2500, true},
    {"BASE_SIZE_X", 0, 200, true},
    {"BASE_SIZE_Y", 0, 200, true},
    {"BASE_SPIN", -2000, 2000, true},
    {"SPLATTER", 0, 200, true},
    {"LIFE_VARIATION", 0, 100000, true},
    {"AMOUNT_VARIATION", 0, 2000, true},
    {"VELOCITY_VARIATION", 0, 10000, true},
    {"WEIGHT_VARIATION", 0, 2500, true},
    {"SIZE_X_VARIATION", 0, 200, true},
    {"SIZE_Y_VARIATION", 0, 200, true},
    {"SPIN_VARIATION", 0, 2000, true},
    {"DIRECTION_VARIATION", 0, 20, true},
    {"GLOBAL_VELOCITY", 0, 20, true},
    {"EMISSION_ANGLE", 0, 1080, true},
    {"EMISSION_RANGE", 0, 180, true},
    {"ALPHA_OVERTIME", 0, 1, true},
    {"VELOCITY_OVERTIME", -20, 20, true},
    {"WEIGHT_OVERTIME", 0, 20, true},
    {"SCALE_X_OVERTIME", 0, 20, true},
    {"SCALE_Y_OVERTIME", 0, 20, true},
    {"SPIN_OVERTIME", -20, 20, true},
    {"DIRECTION", 0, 4320, true},
    {"DIRECTION_VARIATIONOT", 0, 20, true},
    {"FRAMERATE_OVERTIME", 0, 200, true},
    {"STRETCH_OVERTIME", 0, 20, true},
    {"RED_OVERTIME", 0, 0, false},
    {"GREEN_OVERTIME", 0, 0, false},
    {"BLUE_OVERTIME", 0, 0, false},
}};

// Replaces the default curves, whose bounds are both 0, with empty ones that carry the bounds of
// their rows.
EffectCurves::EffectCurves()
{
    for (int i = 0; i < EffectCurve::Count; ++i)
        curve[i] = AttributeCurve(kEffectCurveInfo[i].lower, kEffectCurveInfo[i].upper);
}

EmitterCurves::EmitterCurves()
{
    for (int i = 0; i < EmitterCurve::Count; ++i)
        curve[i] = AttributeCurve(kEmitterCurveInfo[i].lower, kEmitterCurveInfo[i].upper);
}

} // namespace Pfx
