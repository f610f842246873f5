#pragma once
#include <cstdint>
#include <vector>

// Pictures for clips: RGB, three bytes per pixel, red first, rows top down.
namespace makeclip {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

using Picture = std::vector<uint8_t>;

Picture SolidPicture(int width, int height, Rgb colour);
// The alpha layout: the colour picture fills the upper half, its alpha the
// lower half as grey, here a ramp from 0 at the left to 255 at the right.
Picture AlphaLayoutPicture(int width, int height, Rgb colour);
// Grey of the alpha ramp at column x of a picture width pixels wide.
int AlphaRampAt(int x, int width);
// Four quadrants: red, green (top), blue, white (bottom).
Picture QuadrantPicture(int width, int height);
// Busy, changing content (costly to code): picture index of a sequence.
Picture NoisePicture(int width, int height, int index);
// The sample game's opening: a lantern drifting up a night valley, with
// fades in and out. index runs from 0 to count - 1.
Picture LanternScene(int width, int height, int index, int count);

// The sample game's fireplace in the alpha layout (flames above, their alpha
// below as grey): flames that flicker and loop seamlessly over count
// pictures.
Picture HearthFire(int width, int height, int index, int count);
// The sample game's opening cut-scene: dawn over the valley and the house on
// the hill, with fades in and out.
Picture DawnScene(int width, int height, int index, int count);
// The sample game's overlay clip: a letter unfolding and its lines of
// writing appearing.
Picture LetterScene(int width, int height, int index, int count);

} // namespace makeclip
