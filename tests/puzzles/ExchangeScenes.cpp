/*
 * Builds the test scenes of the exchange and matching puzzles in code. Each builder makes a
 * PuzzleScene under the given name, adds its objects in a fixed order and returns it by value, so
 * the builders share no state. The objects' names carry their index, mostly counted from 1. Where
 * a builder gives its pieces different colours, the index is scaled into one or two colour
 * channels over an opaque alpha, so that neighbouring pieces can be told apart.
 */
#include "ExchangeScenes.h"

#include "puzzles/exchange/ColorSpiders.h"

#include <cmath>

namespace ExchangeScenes {

namespace {

std::string N(int n) { return std::to_string(n); }
constexpr double kPi = 3.14159265358979;

} // namespace

PuzzleScene Books(const std::string& name)
{
    PuzzleScene written(name);
    // The shift binds tighter than the |, so n * 40 lands in the green byte. Book 5 gives 200, and
    // a seventh book would pass 255 and spill into red.
    for (int n = 1; n <= 5; ++n)
        written.Add(N(n), 100.0f + 90 * n, 240, 60, 120, 0xFF000000u | static_cast<uint32_t>(n * 40) << 8);
    return written;
}

PuzzleScene Bars(const std::string& name)
{
    PuzzleScene written(name);
    for (int n = 1; n <= 6; ++n)
        written.Add(N(n), 320, 40.0f + 60 * n, 200, 40, 0xFF000000u | static_cast<uint32_t>(n * 40));
    written.Add("DOOR_CLOSED", 600, 50, 40, 40);
    return written;
}

// Token 1 is at the top and the rest follow clockwise, since sine drives x and the cosine is
// subtracted from a y that grows downward. With count 4, token 2 is at (470, 240). The red value n
// * 20 fits its byte up to count 12.
PuzzleScene Ring(int count, const std::string& name)
{
    PuzzleScene written(name);
    for (int n = 1; n <= count; ++n) {
        // Starting from the double kPi keeps the whole product in floating point; (n - 1) / count
        // on its own would be an integer division and give 0 for each token.
        const double a = 2 * kPi * (n - 1) / count;
        written.Disc(N(n), static_cast<float>(std::round(320 + 150 * std::sin(a))),
                     static_cast<float>(std::round(240 - 150 * std::cos(a))), 40,
                     0xFF000000u | static_cast<uint32_t>(n * 20) << 16);
    }
    written.Add("No_Circle", 600, 450, 20, 20);
    return written;
}

PuzzleScene Glass(const std::string& name)
{
    PuzzleScene written(name);
    // Here the integer division is wanted: it gives the row, and the remainder gives the column.
    // Piece 7 starts the second row at (100, 200), and piece 18 ends the third at (500, 300).
    for (int n = 1; n <= 18; ++n)
        written.Add(N(n), 100.0f + 80 * ((n - 1) % 6), 100.0f + 100 * ((n - 1) / 6), 50, 50);
    written.Add("GLASS", 320, 240, 20, 20);
    written.Add("frame", 600, 450, 30, 30);
    return written;
}

PuzzleScene Rings(const std::string& name)
{
    PuzzleScene written(name);
    for (int r = 1; r <= 2; ++r)
        for (int p = 1; p <= 8; ++p) {
            // Eight pieces a ring make steps of 45 degrees, again clockwise from the top:
            // PIECE_3_2 is at (500, 240). Green tells the places apart, blue the rings.
            const double a = (p - 1) * kPi / 4;
            const double radius = r == 1 ? 90 : 180;
            written.Disc("PIECE_" + N(p) + "_" + N(r), static_cast<float>(std::round(320 + radius * std::sin(a))),
                         static_cast<float>(std::round(240 - radius * std::cos(a))), 40,
                         0xFF000000u | static_cast<uint32_t>(p * 30) << 8 | static_cast<uint32_t>(r * 100));
        }
    written.Add("PIN", 320, 240, 20, 20);
    written.Add("frame", 600, 450, 20, 20);
    return written;
}

PuzzleScene Gear(const std::string& name)
{
    PuzzleScene written(name);
    written.Disc("GEAR", 321, 238, 120, 0xFF606060);
    written.Disc("PIN", 321, 238, 16, 0xFF202020);
    written.Disc("ORANGE", 100, 100, 40, 0xFFFF8000);
    written.Disc("GREEN", 100, 100, 40, 0xFF00FF00);
    written.Disc("BLUE", 100, 100, 40, 0xFF0000FF);
    return written;
}

PuzzleScene Grid(const std::string& name)
{
    PuzzleScene written(name);
    for (int k = 0; k < 5; ++k)
        written.Disc("Item_" + N(k + 1), 900, 100.0f + 60 * k, 50, 0xFF000000u | kItemColours[k]);
    written.Add("SELECTION", 900, 450, 8, 8, 0xFFFFFFFF);
    return written;
}

PuzzleScene Hooks(const std::string& name, int lacking)
{
    PuzzleScene written(name);
    for (int n = 1; n <= 9; ++n)
        for (int which : {2, 1}) {
            // The skip comes before both Add calls, so the shadow goes with its fish. Pairs count
            // from 1, so the default lacking of 0 matches none and leaves the scene complete.
            if (n == lacking && which == 2)
                continue;
            const std::string member = "Fish_" + N(n) + "-" + N(which);
            const float x = 40.0f + 60 * n, y = which == 1 ? 120.0f : 320.0f;
            written.Add(member + "_shadow", x + 5, y + 5, 30, 30, 0xFF101010);
            written.Add(member, x, y, 30, 30, 0xFF000000u | static_cast<uint32_t>(n * 25) << 8);
        }
    written.Add("Frame", 600, 450, 20, 20);
    return written;
}

PuzzleScene Stones(const std::string& name)
{
    PuzzleScene written(name);
    for (int n = 1; n <= 17; ++n)
        for (int which : {1, 2})
            written.Add("Stone_" + N(n) + "-" + N(which), 30.0f + 34 * n, which == 1 ? 150.0f : 350.0f, 24, 24,
                        0xFF000000u | static_cast<uint32_t>(n * 14) << 16);
    written.Add("NORASP", 600, 450, 20, 20);
    return written;
}

PuzzleScene Wheel(const std::string& name)
{
    PuzzleScene written(name);
    for (int n = 0; n < 8; ++n) {
        // The angles come from the puzzle's own NodeAngle, in degrees, so the scene follows its
        // wheel. Unlike the rings above, angle 0 is to the right, at (490, 240), and 90 is at the
        // bottom.
        const double a = Kite::CColorSpiders::NodeAngle(n) * kPi / 180;
        const float x = static_cast<float>(std::round(320 + 170 * std::cos(a)));
        const float y = static_cast<float>(std::round(240 + 170 * std::sin(a)));
        written.Disc("B" + N(n), x, y, 70, 0xFF303030);
        written.Disc("F" + N(n), x, y, 80, 0xFFFFFF80);
    }
    for (int n = 1; n <= 7; ++n)
        written.Disc("S" + N(n), 0, 0, 40, 0xFF000000u | static_cast<uint32_t>(n * 30) << 16);
    return written;
}

// Nodes count from 0 while the tiles' names count from 1: node 5, tile "6", is in column 2 of row
// 1, at (420, 190).
float TileX(int node) { return 220.0f + 100 * (node % 3); }
float TileY(int node) { return 90.0f + 100 * (node / 3); }

PuzzleScene Picture(const std::string& name)
{
    PuzzleScene written(name);
    for (int k = 0; k < 12; ++k)
        written.Add(N(k + 1), TileX(k), TileY(k), 96, 96,
                    0xFF000000u | static_cast<uint32_t>(20 * k + 10) << 16 | static_cast<uint32_t>(200 - 10 * k));
    return written;
}

// Digit 0 has red 20 and digit 9 has 227, so each of the ten digits keeps a red of its own within
// the byte.
uint32_t FlowerColour(int digit) { return 0xFF000000u | static_cast<uint32_t>(20 + 23 * digit) << 16 | 0x40; }

PuzzleScene Pots(const std::string& name)
{
    PuzzleScene written(name);
    for (int d = 0; d < 10; ++d)
        written.Disc("FLOWER_" + N(d + 1), 900, 40.0f + 40 * d, 16, FlowerColour(d));
    written.Add("POT", 900, 500, 30, 24, 0xFF804020);
    return written;
}

PuzzleScene Keys(const std::string& name)
{
    PuzzleScene written(name);
    for (int k = 1; k <= 8; ++k)
        written.Add(N(k), 100.0f + 55 * k, 300, 50, 160, 0xFFF0F0F0);
    written.Add("Wind_Rose", 320, 80, 40, 40);
    return written;
}

} // namespace ExchangeScenes
