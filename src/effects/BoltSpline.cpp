/*
 * Evaluates a B-spline curve: BSplineKnots fills the knots, and BSplinePoint then sums the control
 * points weighted by BSplineBasis, so both need the same n and t.
 */
#include "effects/BoltSpline.h"

void BSplineKnots(std::vector<int>& knots, int n, int t)
{
    // For n = 2 and t = 3 the knots are 0, 0, 0, 1, 1, 1, so the curve runs over v from 0 to 1.
    knots.assign(static_cast<size_t>(n + t + 1), 0);
    for (int j = 0; j <= n + t; ++j) {
        if (j < t)
            knots[static_cast<size_t>(j)] = 0;
        else if (j <= n)
            knots[static_cast<size_t>(j)] = j - t + 1;
        else
            knots[static_cast<size_t>(j)] = n - t + 2;
    }
}

float BSplineBasis(int k, int t, const std::vector<int>& knots, float v)
{
    auto knot = [&knots](int i) { return static_cast<float>(knots[static_cast<size_t>(i)]); };
    // The half-open interval keeps a v that lies on an inner knot from being counted in two
    // neighbouring spans.
    if (t == 1)
        return (knot(k) <= v && v < knot(k + 1)) ? 1.0f : 0.0f;
    float sum = 0;
    const float d1 = knot(k + t - 1) - knot(k);
    if (d1 != 0)
        sum += (v - knot(k)) / d1 * BSplineBasis(k, t - 1, knots, v);
    const float d2 = knot(k + t) - knot(k + 1);
    if (d2 != 0)
        sum += (knot(k + t) - v) / d2 * BSplineBasis(k + 1, t - 1, knots, v);
    return sum;
}

BoltPoint BSplinePoint(const std::vector<int>& knots, int n, int t, float v, const std::vector<BoltPoint>& points)
{
    BoltPoint result;
    for (int k = 0; k <= n; ++k) {
        // With n = 2, t = 3 and v = 0.5 the three weights are 0.25, 0.5 and 0.25.
        const float b = BSplineBasis(k, t, knots, v);
        result.x += b * points[static_cast<size_t>(k)].x;
        result.y += b * points[static_cast<size_t>(k)].y;
    }
    return result;
}
