#pragma once
#include <climits>

// The one conversion of a number from data, scripts or saved files to an
// int: cut toward zero; NaN gives 0; values beyond the int range, infinities
// included, saturate at INT_MIN or INT_MAX. Floats convert exactly on the way
// in, so this serves them too.
inline int TruncToInt(double v)
{
    if (v != v)
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

// A count grown by one that stops at INT_MAX instead of overflowing.
inline int PlusOne(int value) { return value < INT_MAX ? value + 1 : value; }
