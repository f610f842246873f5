/*
 * Small value types for colours and integer rectangles, usable in constant expressions and
 * compared member by member.
 */
#pragma once
#include <cstdint>

// Colour as four bytes; Packed() gives a<<24 | b<<16 | g<<8 | r.
struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color() = default;
    // The casts keep only the low eight bits: 256 becomes 0 and -1 becomes 255, with no clamping.
    constexpr Color(int red, int green, int blue, int alpha = 255)
        : r(static_cast<uint8_t>(red)), g(static_cast<uint8_t>(green)),
          b(static_cast<uint8_t>(blue)), a(static_cast<uint8_t>(alpha)) {}

    constexpr uint32_t Packed() const
    {
        // Opaque red (255, 0, 0) gives 0xFF0000FF.
        return (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(g) << 8) | uint32_t(r);
    }
    constexpr bool operator==(const Color&) const = default;
};

// Integer rectangle; Contains includes the edges.
struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;

    constexpr bool Contains(int px, int py) const
    {
        // With x = 10 and width = 5, px from 10 to 15 is accepted, six columns in all.
        return px >= x && py >= y && px <= x + width && py <= y + height;
    }
    constexpr bool operator==(const IntRect&) const = default;
};
