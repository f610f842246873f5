#pragma once
#include <cstddef>
#include <vector>

// A B-spline curve by the Cox-de Boor recursion: order t over the control
// points 0..n. Energy bolts use n = 2, t = 3 (a quadratic curve through a
// bent midpoint).
struct BoltPoint {
    float x = 0, y = 0;
};

struct BoltSpline {
    std::vector<int> mKnots; // n + t + 1 knots
    std::vector<BoltPoint> mPoints;
    int mOrder = 3;     // t
    int mLastIndex = 2; // n
};

// Fills knots[0 .. n + t]: 0 for j < t, j - t + 1 for t <= j <= n and
// n - t + 2 for j > n.
void BSplineKnots(std::vector<int>& knots, int n, int t);
// The basis function k of order t at the parameter v; terms whose
// denominator is 0 are left out.
float BSplineBasis(int k, int t, const std::vector<int>& knots, float v);
// The point of the curve at v (0 at the last knot, where every basis is 0).
BoltPoint BSplinePoint(const std::vector<int>& knots, int n, int t, float v, const std::vector<BoltPoint>& points);
