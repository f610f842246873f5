// The sample game's picture medallions as a player sees them in their
// close-up: where they stand on the 1366 x 768 layout, the gold arrowhead on
// each one's rim that shows its picture's top, and the gem that shows once
// the middle one has slid away.
#pragma once

#include "SampleTitleRun.h"

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace e2e::sample {

inline constexpr std::array<Point, 3> kMedallions{{{493, 364}, {683, 364}, {873, 364}}};
// Where they stand once solved: the middle one slid up from the gem.
inline constexpr std::array<Point, 3> kMedallionsSolved{{{493, 364}, {683, 314}, {873, 364}}};
inline constexpr Point kGem{683, 400}; // in its niche, under the middle medallion

// The arrowheads' gold: yellower and brighter than the brass rims and every
// colour of the pictures.
inline bool UpMarkGold(uint32_t p) { return Red(p) > 220 && Green(p) > 200 && Blue(p) < 110; }
inline bool GemShown(uint32_t p) { return Blue(p) > 200 && Green(p) > 180 && Red(p) < 170; }

// A point at the given distance from a centre, in the direction the given
// degrees clockwise from straight up.
inline Point Around(Point centre, double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180;
    return {static_cast<int>(std::lround(centre.x + radius * std::sin(a))),
            static_cast<int>(std::lround(centre.y - radius * std::cos(a)))};
}

// Where a medallion's arrowhead points, in degrees clockwise from straight
// up in [0, 360): the mean direction of the gold found on circles at the
// arrowhead's radii around the centre. Nothing when too little gold shows,
// or when it lies in more than one place.
inline std::optional<double> UpMarkAngle(const Screenshot& shot, const Desktop& desktop, Point centre)
{
    double sx = 0, sy = 0;
    int hits = 0;
    for (int radius = 60; radius <= 70; radius += 2)
        for (int degrees = 0; degrees < 360; ++degrees) {
            const Point p = Around(centre, radius, degrees);
            int x = 0, y = 0;
            desktop.ToScreen(p.x, p.y, x, y);
            if (!UpMarkGold(shot.At(x, y)))
                continue;
            const double a = degrees * std::numbers::pi / 180;
            sx += std::sin(a);
            sy += std::cos(a);
            ++hits;
        }
    // One arrowhead spans some twenty degrees: its directions nearly agree.
    if (hits < 8 || std::hypot(sx, sy) < 0.9 * hits)
        return std::nullopt;
    const double degrees = std::atan2(sx, sy) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
}

// The turn, in degrees (clockwise positive), that brings a mark at the
// given angle to straight up the shorter way.
inline double TurnToUp(double degrees) { return degrees > 180 ? 360 - degrees : -degrees; }

// A drag round a centre at the given radius, from one direction through the
// given turn, as a hand makes it: a small first step (the press may be
// taken there), then steps of at most 15 degrees; no point twice in a row.
inline std::vector<std::pair<int, int>> ArcPath(Point centre, double radius, double from, double turn)
{
    std::vector<double> at{from, from + (turn < 0 ? -4 : 4)};
    const int steps = static_cast<int>(std::ceil(std::fabs(turn) / 15));
    for (int i = 1; i <= steps; ++i)
        at.push_back(from + turn * i / steps);
    std::vector<std::pair<int, int>> path;
    for (double degrees : at) {
        const Point p = Around(centre, radius, degrees);
        if (path.empty() || path.back() != std::pair{p.x, p.y})
            path.emplace_back(p.x, p.y);
    }
    return path;
}

} // namespace e2e::sample
