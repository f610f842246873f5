/*
 * Samples one channel of a key-frame animation at fTime: it finds the first pair of neighbouring
 * keys that encloses the time and blends their values, evenly or eased as the earlier key's mCurve
 * says.
 */
#include "scene/McfAnimation.h"

#include <cmath>
#include <numbers>

float McfAnimation::Evaluate(int channel, float current, bool* bracketed) const
{
    if (bracketed)
        *bracketed = false;
    const float t = fTime;
    for (size_t i = 0; i + 1 < mKeys.size(); ++i) {
        const McfAnimationKey& a = mKeys[i];
        const McfAnimationKey& b = mKeys[i + 1];
        if (a.mChannel != channel || b.mChannel != channel)
            continue;
        if (!(t >= a.fTime && t <= b.fTime))
            continue;
        if (bracketed)
            *bracketed = true;
        float span = b.fTime - a.fTime;
        if (!(span > 0))
            return b.fValue;
        float f = (t - a.fTime) / span;
        if (!a.mCurve)
            return a.fValue + (b.fValue - a.fValue) * f;
        // Half a cosine wave gives a slow start and end: f = 0.25 becomes about 0.146, while f =
        // 0.5 stays 0.5.
        float e = (1.0f - std::cos(f * std::numbers::pi_v<float>)) / 2.0f;
        return (1.0f - e) * a.fValue + e * b.fValue;
    }
    return current;
}
