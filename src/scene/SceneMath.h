#pragma once
#include <climits>
#include <cmath>

// Cuts a value toward zero to an int; values beyond the int range are
// clamped and values that are not finite give 0.
inline int TruncToInt(double v)
{
    if (!std::isfinite(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}
