/*
 * Draws test patterns and animated scenes as tightly packed RGB bytes, computed from formulas
 * alone, so the same arguments give the same picture again. Scenes turn index and count into a
 * time or a loop phase and then colour each pixel by layers, later layers overwriting or
 * brightening earlier ones. Two of the pictures carry colour in the upper half and a grey alpha
 * mask in the lower half. Randomness comes from an integer hash of the pixel position, which keeps
 * stars and paper grain in place from picture to picture.
 */
#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace makeclip {

namespace {
// Does no bounds check, so callers must keep x and y inside the picture. With width 4, pixel 1, 2
// starts at byte (2 * 4 + 1) * 3 = 27.
void Put(Picture& p, int width, int x, int y, Rgb c)
{
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    p[i] = c.r;
    p[i + 1] = c.g;
    p[i + 2] = c.b;
}

// Clamps before rounding, so layers may add up past 255 without wrapping around in the byte.
uint8_t Clamp8(double v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// A small integer hash for repeatable noise and star positions.
uint32_t Hash(uint32_t v)
{
    // Unsigned arithmetic wraps by definition here. Each step can be undone, so different inputs
    // never share a hash; 0 maps to 0.
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// Eases from 0 at a to 1 at b with a level start and end; a and b must differ. Smooth(0, 0.12,
// 0.03) has t = 0.25 and gives about 0.156.
double Smooth(double a, double b, double x)
{
    double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
} // namespace

Picture SolidPicture(int width, int height, Rgb colour)
{
    Picture p(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Put(p, width, x, y, colour);
    return p;
}

// Runs from 0 in the first column to 255 in the last, rounding down: width 5 gives 0, 63, 127,
// 191, 255. A single column counts as opaque, which also avoids dividing by zero.
int AlphaRampAt(int x, int width)
{
    return width > 1 ? x * 255 / (width - 1) : 255;
}

Picture AlphaLayoutPicture(int width, int height, Rgb colour)
{
    Picture p = SolidPicture(width, height, colour);
    // With an odd height the extra row goes to the ramp: of 5 rows, 0 and 1 keep the colour and 2
    // to 4 hold alpha.
    for (int y = height / 2; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t g = static_cast<uint8_t>(AlphaRampAt(x, width));
            Put(p, width, x, y, {g, g, g});
        }
    return p;
}

Picture QuadrantPicture(int width, int height)
{
    Picture p(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With odd sizes the middle column belongs to the right and the middle row to the
            // bottom.
            bool right = x >= width / 2, bottom = y >= height / 2;
            Rgb c = !bottom ? (right ? Rgb{0, 255, 0} : Rgb{255, 0, 0}) : (right ? Rgb{255, 255, 255} : Rgb{0, 0, 255});
            Put(p, width, x, y, c);
        }
    return p;
}

Picture NoisePicture(int width, int height, int index)
{
    Picture p(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The index goes into the hash, so the noise is new in each picture, while the wave
            // below drifts 3 pixels left and 2 rows down per picture.
            uint32_t h = Hash(static_cast<uint32_t>((y * 7919 + x) * 31 + index * 104729));
            double wave = 127.5 + 127.5 * std::sin((x + index * 3) * 0.05) * std::cos((y - index * 2) * 0.04);
            // Each channel takes its noise, 0 to 63, from separate bits of the hash. The highest
            // red is 178.5 + 63 = 241.5, so nothing clips.
            Put(p, width, x, y,
                {Clamp8(wave * 0.7 + (h & 0x3f)), Clamp8(((x + index) & 0xff) * 0.6 + ((h >> 8) & 0x3f)),
                 Clamp8((255 - wave) * 0.7 + ((h >> 16) & 0x3f))});
        }
    return p;
}

Picture LanternScene(int width, int height, int index, int count)
{
    Picture p(static_cast<size_t>(width) * height * 3);
    const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
    // Black at both ends of the scene: full brightness holds from t = 0.12 to 0.88. A scene of one
    // picture has t = 0 and is therefore black.
    const double fade = Smooth(0.0, 0.12, t) * (1.0 - Smooth(0.88, 1.0, t));
    // The lantern rises along a gentle curve from the valley floor.
    const double lx = width * (0.42 + 0.12 * std::sin(t * 5.0));
    const double ly = height * (0.86 - 0.62 * t);
    // The flicker follows the index and not t, so its speed per picture does not depend on the
    // length of the scene.
    const double glowRadius = height * (0.16 + 0.02 * std::sin(index * 0.9));
    for (int y = 0; y < height; ++y) {
        const double fy = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double fx = static_cast<double>(x) / width;
            // Night sky: deep blue at the top, violet haze near the hills.
            double r = 10 + 40 * fy, g = 12 + 18 * fy, b = 40 + 60 * fy;
            // Stars that twinkle.
            uint32_t h = Hash(static_cast<uint32_t>(y * 4099 + x));
            // Picks about one pixel in 1024. The hash leaves out the index, so stars stay put; its
            // upper bits give each star its own twinkle phase.
            if ((h & 0x3ff) == 7 && fy < 0.6) {
                double tw = 0.6 + 0.4 * std::sin(index * 0.35 + (h >> 12));
                r = g = b = 170 + 80 * tw;
            }
            // Two rows of hills.
            double far = 0.62 + 0.06 * std::sin(fx * 7.0 + 1.3) + 0.03 * std::sin(fx * 17.0);
            double near = 0.74 + 0.08 * std::sin(fx * 4.0 + 0.4) + 0.02 * std::sin(fx * 23.0 + 2.0);
            if (fy > far) {
                r = 22;
                g = 28;
                b = 52;
            }
            // Drawn after the far hills so that the near row covers them.
            if (fy > near) {
                r = 10;
                g = 14;
                b = 24;
            }
            // The lantern's warm glow and its body.
            double dx = x - lx, dy = y - ly;
            double d = std::sqrt(dx * dx + dy * dy);
            // Falls off as a Gaussian: at a distance of glowRadius the factor is about 0.61,
            // adding some 143 to red. Added after the hills, the light falls on them as well.
            double glow = std::exp(-(d * d) / (2 * glowRadius * glowRadius));
            r += 235 * glow;
            g += 150 * glow;
            b += 40 * glow;
            if (std::fabs(dx) < height * 0.018 && std::fabs(dy) < height * 0.028) {
                r = 255;
                g = 224;
                b = 150;
            }
            Put(p, width, x, y, {Clamp8(r * fade), Clamp8(g * fade), Clamp8(b * fade)});
        }
    }
    return p;
}

Picture HearthFire(int width, int height, int index, int count)
{
    Picture p(static_cast<size_t>(width) * height * 3);
    const int half = height / 2;
    // The phase stops one step short of a full turn, so picture 0 follows the last one smoothly.
    // This holds only while phase is multiplied by whole numbers in the sines below.
    const double phase = count > 0 ? 2 * 3.14159265358979 * index / count : 0.0;
    for (int y = 0; y < half; ++y) {
        // 0 at the top of the picture, 1 at the hearth's floor.
        const double fy = half > 1 ? static_cast<double>(y) / (half - 1) : 1.0;
        for (int x = 0; x < width; ++x) {
            const double fx = static_cast<double>(x) / std::max(1, width - 1);
            // Three tongues of flame swaying with the loop's phase.
            double tongue = 0;
            for (int k = 0; k < 3; ++k) {
                const double centre = 0.3 + 0.2 * k + 0.04 * std::sin(phase * (k + 1) + fy * 6.0 + k);
                // Reach swings between 0.55 and 0.8, so a flame's tip lies between 0.45 and 0.2 of
                // the way down.
                const double reach = 0.55 + 0.25 * (0.5 + 0.5 * std::sin(phase * (2 + k) + k * 2.1));
                // Half the flame's width: 0 at the tip, 0.16 at the floor. Above the tip it is
                // negative, and the test below keeps it out of the division.
                const double widthAt = 0.16 * (fy - (1 - reach)) / reach;
                if (widthAt > 0)
                    tongue = std::max(tongue, 1.0 - std::fabs(fx - centre) / widthAt);
            }
            tongue = std::clamp(tongue, 0.0, 1.0);
            // Embers along the floor.
            const double embers = Smooth(0.82, 1.0, fy) * (0.6 + 0.4 * std::sin(fx * 40.0 + phase * 3));
            const double heat = std::clamp(std::max(tongue * (0.4 + 0.6 * fy), embers), 0.0, 1.0);
            // The powers of heat make green and blue lag behind red: heat 0.5 gives 188, 78, 18.
            // Cold pixels stay dark red instead of black.
            Put(p, width, x, y, {Clamp8(120 + 135 * heat), Clamp8(30 + 190 * heat * heat), Clamp8(10 + 60 * heat * heat * heat)});
            // Transparent up to heat 0.02 and opaque from 0.35. The mask pixel lies exactly half
            // rows below its colour pixel.
            const uint8_t a = Clamp8(255 * Smooth(0.02, 0.35, heat));
            Put(p, width, x, y + half, {a, a, a});
        }
    }
    // An odd last row belongs to neither half.
    for (int y = 2 * half; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Put(p, width, x, y, {0, 0, 0});
    return p;
}

Picture DawnScene(int width, int height, int index, int count)
{
    Picture p(static_cast<size_t>(width) * height * 3);
    const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
    const double fade = Smooth(0.0, 0.1, t) * (1.0 - Smooth(0.9, 1.0, t));
    // The sun climbs out of the far hills.
    const double sx = width * 0.68, sy = height * (0.78 - 0.3 * t);
    const double sunRadius = height * 0.07;
    for (int y = 0; y < height; ++y) {
        const double fy = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double fx = static_cast<double>(x) / width;
            // Sky from night blue to a warm morning.
            double r = 30 + 170 * t * fy + 40 * t, g = 30 + 90 * t * fy + 40 * t, b = 70 + 40 * t - 30 * fy * t;
            const double dx = x - sx, dy = y - sy, d = std::sqrt(dx * dx + dy * dy);
            // The 9 is 3 squared, so the glow spreads with three times the sun's radius. Scaling
            // by t lets it grow from nothing.
            const double glow = std::exp(-(d * d) / (2 * sunRadius * sunRadius * 9));
            r += 120 * glow * t;
            g += 80 * glow * t;
            b += 20 * glow * t;
            if (d < sunRadius) {
                r = 255;
                g = 220;
                b = 150;
            }
            const double far = 0.66 + 0.05 * std::sin(fx * 6.0 + 0.7);
            const double near = 0.78 + 0.07 * std::sin(fx * 3.5 + 2.0);
            if (fy > far) {
                r = 40 + 40 * t;
                g = 45 + 35 * t;
                b = 60 + 10 * t;
            }
            // The house on the near hill: walls and a pointed roof.
            const double hx = fx - 0.3;
            // The wall is measured from the hill line in the same column, so its foot follows the
            // slope without a gap.
            const bool wall = std::fabs(hx) < 0.06 && fy > near - 0.1 && fy <= near;
            // The roof peaks 0.06 above the wall and loses height evenly to both sides: at 0.02
            // off the middle 0.04 is left, and at 0.06 none.
            const bool roof = fy > near - 0.1 - (0.06 - std::fabs(hx)) && fy <= near - 0.1 && std::fabs(hx) < 0.07;
            if (fy > near || wall || roof) {
                r = 14 + 20 * t;
                g = 16 + 18 * t;
                b = 22 + 10 * t;
            }
            // One lit window.
            if (std::fabs(hx - 0.015) < 0.008 && std::fabs(fy - (near - 0.05)) < 0.012) {
                r = 250;
                g = 200;
                b = 110;
            }
            Put(p, width, x, y, {Clamp8(r * fade), Clamp8(g * fade), Clamp8(b * fade)});
        }
    }
    return p;
}

Picture LetterScene(int width, int height, int index, int count)
{
    Picture p(static_cast<size_t>(width) * height * 3);
    const double t = count > 1 ? static_cast<double>(index) / (count - 1) : 0.0;
    const double open = Smooth(0.0, 0.35, t);       // the sheet unfolds
    const double written = Smooth(0.35, 0.9, t);    // then the lines appear
    // The floor of 0.05 leaves a thin strip at the start and keeps the division by sheetHalf below
    // away from zero.
    const double sheetHalf = 0.45 * height * std::max(0.05, open);
    const double cy = height / 2.0;
    const int lines = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double r = 20, g = 16, b = 12; // the dark desk behind
            const double fx = static_cast<double>(x) / width;
            if (fx > 0.12 && fx < 0.88 && std::fabs(y - cy) < sheetHalf) {
                const uint32_t h = Hash(static_cast<uint32_t>(y * 613 + x));
                r = 226 + (h & 7);
                g = 208 + ((h >> 3) & 7);
                b = 160 + ((h >> 6) & 7);
                // Lines of writing, each drawn from the left as time goes on.
                const double fy = (y - (cy - sheetHalf)) / (2 * sheetHalf);
                // The sheet is cut into 8 bands; band 0 is the top margin, and bands 1 to 7 carry
                // one line each.
                const int line = static_cast<int>(fy * (lines + 1));
                const double inLine = fy * (lines + 1) - line;
                const double reach = 0.18 + 0.64 * std::clamp(written * lines - (line - 1), 0.0, 1.0);
                // Ink fills only a thin strip of each band. The sine cuts gaps into it, and adding
                // the line number shifts them so that they do not line up.
                if (line >= 1 && line <= lines && inLine > 0.45 && inLine < 0.6 && fx < reach &&
                    std::sin(fx * 90.0 + line) > -0.6) {
                    r = 50;
                    g = 40;
                    b = 70;
                }
            }
            Put(p, width, x, y, {Clamp8(r), Clamp8(g), Clamp8(b)});
        }
    return p;
}

} // namespace makeclip
