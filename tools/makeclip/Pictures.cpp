#include "Pictures.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace makeclip {

namespace {
void Put(Picture& p, int width, int x, int y, Rgb c)
{
    size_t i = (static_cast<size_t>(y) * width + x) * 3;
    p[i] = c.r;
    p[i + 1] = c.g;
    p[i + 2] = c.b;
}

uint8_t Clamp8(double v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// A small integer hash for repeatable noise and star positions.
uint32_t Hash(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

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

int AlphaRampAt(int x, int width)
{
    return width > 1 ? x * 255 / (width - 1) : 255;
}

Picture AlphaLayoutPicture(int width, int height, Rgb colour)
{
    Picture p = SolidPicture(width, height, colour);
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
            uint32_t h = Hash(static_cast<uint32_t>((y * 7919 + x) * 31 + index * 104729));
            double wave = 127.5 + 127.5 * std::sin((x + index * 3) * 0.05) * std::cos((y - index * 2) * 0.04);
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
    const double fade = Smooth(0.0, 0.12, t) * (1.0 - Smooth(0.88, 1.0, t));
    // The lantern rises along a gentle curve from the valley floor.
    const double lx = width * (0.42 + 0.12 * std::sin(t * 5.0));
    const double ly = height * (0.86 - 0.62 * t);
    const double glowRadius = height * (0.16 + 0.02 * std::sin(index * 0.9));
    for (int y = 0; y < height; ++y) {
        const double fy = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double fx = static_cast<double>(x) / width;
            // Night sky: deep blue at the top, violet haze near the hills.
            double r = 10 + 40 * fy, g = 12 + 18 * fy, b = 40 + 60 * fy;
            // Stars that twinkle.
            uint32_t h = Hash(static_cast<uint32_t>(y * 4099 + x));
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
            if (fy > near) {
                r = 10;
                g = 14;
                b = 24;
            }
            // The lantern's warm glow and its body.
            double dx = x - lx, dy = y - ly;
            double d = std::sqrt(dx * dx + dy * dy);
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

} // namespace makeclip
