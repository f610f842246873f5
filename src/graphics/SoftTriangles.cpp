#include "graphics/SoftTriangles.h"

#include "base/TruncToInt.h"

#include <algorithm>
#include <array>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Kite {

namespace {

// Corners are kept in half pixels, as the renderer keeps them, so that the
// centre of a pixel lies on whole numbers. Corners farther out than this
// many pixels are held there (no product below leaves 64 bits).
constexpr int kFar = 1 << 15;

struct Point {
    int64_t x = 0, y = 0;
};

int64_t Cross(const Point& a, const Point& b, int64_t cx, int64_t cy)
{
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// An edge from a to b that is a top or a left edge owns the pixels whose
// centre lies on it.
bool IsTopLeft(const Point& a, const Point& b, bool clockwise)
{
    if (clockwise)
        return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// A whole number divided by a positive divisor, kept as the quotient
// (rounded down) and the remainder, so that adding a constant needs no
// division.
class Quotient {
public:
    struct Step {
        int64_t quotient = 0, rest = 0;
    };
    Quotient() = default;
    Quotient(int64_t number, int64_t divisor) : mDivisor(divisor), mQuotient(FloorDiv(number, divisor))
    {
        mRest = number - mQuotient * divisor;
    }
    Step StepOf(int64_t amount) const
    {
        const int64_t q = FloorDiv(amount, mDivisor);
        return Step{q, amount - q * mDivisor};
    }
    void Add(const Step& step)
    {
        mRest += step.rest;
        const int64_t carry = mRest >= mDivisor;
        mQuotient += step.quotient + carry;
        mRest -= carry * mDivisor;
    }
    void Subtract(const Step& step)
    {
        mQuotient -= step.quotient;
        mRest -= step.rest;
        if (mRest < 0) {
            mRest += mDivisor;
            --mQuotient;
        }
    }
    int64_t Floor() const { return mQuotient; }
    // The value in 32.32 fixed point, rounded up (the divisor below 2^31).
    int64_t Fixed() const { return mQuotient * (int64_t{1} << 32) + CeilDiv(mRest * (int64_t{1} << 32), mDivisor); }

private:
    int64_t mDivisor = 1, mQuotient = 0, mRest = 0;
};

// One texel coordinate of a triangle's pixels: (w0 (s0 - s2) + w1 (s1 -
// s2) + s2 area) / area rounded down, which for a pixel inside is never
// negative and so is the renderer's cut toward zero. Its numerator steps by
// a constant along a row and down the rows; the coordinate is followed from
// the start of one row's run to the next without dividing, exactly, or,
// where that is safe, in 32.32 fixed point rounded up.
class TexelAxis {
public:
    // Fixed point is exact while fewer than 2^15 rounded steps pile up
    // between two exact starts (2048 rows of at most 9 steps, and a run of at
    // most 2048) and the area is below 2^16: the error stays below 2^-17,
    // less than the gap 1 / area between a value that is not whole and the
    // next whole number. (Steps of 2^16 texels or more are left to the exact
    // way, so that no sum leaves 64 bits.)
    static bool FixedPointIsExact(int64_t along, int64_t down, int64_t area, int64_t rows, int64_t width)
    {
        const int64_t limit = area << 16;
        return area < (int64_t{1} << 16) && rows <= 2048 && width <= 2048 && along > -limit && along < limit &&
               down > -limit && down < limit;
    }

    TexelAxis(int64_t rowStart, int64_t along, int64_t down, int64_t area, bool fixed)
        : mRow(rowStart), mAlong(along), mDown(down), mArea(area), bFixed(fixed), mStart(rowStart, area),
          mAlongStep(mStart.StepOf(along)), mDownStep(mStart.StepOf(down))
    {
        if (bFixed) {
            mFixed = mStart.Fixed();
            mFixedAlong = CeilDiv(along * kOne, area);
            mFixedBack = FloorDiv(along * kOne, area);
            mFixedDown = CeilDiv(down * kOne, area);
        }
    }
    // To pixel x of the current row.
    void MoveTo(int64_t x)
    {
        const int64_t steps = x - mX;
        mX = x;
        if (steps > 8 || steps < -8) {
            mStart = Quotient(mRow + x * mAlong, mArea);
            mFixed = bFixed ? mStart.Fixed() : 0;
        } else if (bFixed) {
            mFixed += steps * (steps > 0 ? mFixedAlong : mFixedBack);
        } else {
            for (int64_t i = 0; i < steps; ++i)
                mStart.Add(mAlongStep);
            for (int64_t i = 0; i > steps; --i)
                mStart.Subtract(mAlongStep);
        }
    }
    // Down to the next row.
    void NextRow()
    {
        mRow += mDown;
        if (bFixed)
            mFixed += mFixedDown;
        else
            mStart.Add(mDownStep);
    }
    const Quotient& Start() const { return mStart; }
    const Quotient::Step& AlongStep() const { return mAlongStep; }
    int64_t FixedStart() const { return mFixed; }
    int64_t FixedAlong() const { return mFixedAlong; }

private:
    static constexpr int64_t kOne = int64_t{1} << 32;
    int64_t mRow, mAlong, mDown, mArea;
    bool bFixed;
    int64_t mX = 0;
    Quotient mStart;
    Quotient::Step mAlongStep, mDownStep;
    int64_t mFixed = 0, mFixedAlong = 0, mFixedBack = 0, mFixedDown = 0;
};

// Texels (multiplied by the colour) laid over premultiplied words, n of
// each, as the renderer blends: with c the colour, a = A c.a / 255 and each
// channel x = X c.x / 255 multiplied by a / 255; then under = x + (255 - a)
// under / 255, the alpha likewise. Every division cuts toward zero.
inline uint32_t Over(uint32_t texel, uint32_t color, uint32_t under)
{
    const uint32_t a = (texel >> 24) * (color >> 24) / 255;
    const uint32_t r = ((texel >> 16) & 0xFF) * ((color >> 16) & 0xFF) / 255 * a / 255;
    const uint32_t g = ((texel >> 8) & 0xFF) * ((color >> 8) & 0xFF) / 255 * a / 255;
    const uint32_t b = (texel & 0xFF) * (color & 0xFF) / 255 * a / 255;
    const uint32_t keep = 255 - a;
    return (a + keep * (under >> 24) / 255) << 24 | (r + keep * ((under >> 16) & 0xFF) / 255) << 16 |
           (g + keep * ((under >> 8) & 0xFF) / 255) << 8 | (b + keep * (under & 0xFF) / 255);
}

#if defined(__SSE2__)
// (x * 0x8081) >> 23 is x / 255 for every 16-bit x.
inline __m128i Div255(__m128i x)
{
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Over for two pixels, in 16-bit lanes.
inline __m128i OverTwo(__m128i texels, __m128i color, __m128i under)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i m = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(texels, zero), color));
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(m, 0xFF), 0xFF);
    // The colour lanes times a, the alpha lane times 255 (it stays a).
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i colourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i premultiplied =
        Div255(_mm_mullo_epi16(m, _mm_or_si128(_mm_and_si128(alpha, colourLanes), alphaLane)));
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const __m128i kept = Div255(_mm_mullo_epi16(_mm_unpacklo_epi8(under, zero), keep));
    return _mm_packus_epi16(_mm_add_epi16(premultiplied, kept), zero);
}
#endif

// n texels, each given by next(), laid over the words from out on.
template <typename NextTexel>
void BlendRun(NextTexel next, int64_t n, uint32_t color, uint32_t* out)
{
    int64_t i = 0;
#if defined(__SSE2__)
    const __m128i color16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), _mm_setzero_si128());
    for (; i + 2 <= n; i += 2) {
        const uint32_t first = next(), second = next();
        const __m128i t = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(first)),
                                             _mm_cvtsi32_si128(static_cast<int>(second)));
        const __m128i u = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(out + i));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), OverTwo(t, color16, u));
    }
#endif
    for (; i < n; ++i)
        out[i] = Over(next(), color, out[i]);
}

void BlendTriangle(const TriVertex* v, const Texels& texels, const PremultipliedPixels& target)
{
    Point d[3], s[3];
    for (int k = 0; k < 3; ++k) {
        if (!std::isfinite(v[k].x) || !std::isfinite(v[k].y) || !std::isfinite(v[k].u) || !std::isfinite(v[k].v))
            return;
        d[k].x = int64_t{std::clamp(TruncToInt(v[k].x), -kFar, kFar)} * 2;
        d[k].y = int64_t{std::clamp(TruncToInt(v[k].y), -kFar, kFar)} * 2;
        s[k].x = std::clamp(TruncToInt(v[k].u * static_cast<float>(texels.width)), -kFar, kFar);
        s[k].y = std::clamp(TruncToInt(v[k].v * static_cast<float>(texels.height)), -kFar, kFar);
    }
    // The texel positions span one less than the corners give: the corners
    // at the far end step back by one.
    const int64_t farU = std::max({s[0].x, s[1].x, s[2].x}), farV = std::max({s[0].y, s[1].y, s[2].y});
    const bool wide = farU > std::min({s[0].x, s[1].x, s[2].x}), tall = farV > std::min({s[0].y, s[1].y, s[2].y});
    for (Point& p : s) {
        p.x -= wide && p.x == farU;
        p.y -= tall && p.y == farV;
    }
    // The pixels the corners span, inside the picture.
    const int64_t left = std::max<int64_t>(std::min({d[0].x, d[1].x, d[2].x}) / 2, target.area.x);
    const int64_t top = std::max<int64_t>(std::min({d[0].y, d[1].y, d[2].y}) / 2, target.area.y);
    const int64_t right =
        std::min<int64_t>(std::max({d[0].x, d[1].x, d[2].x}) / 2, int64_t{target.area.x} + target.area.width);
    const int64_t bottom =
        std::min<int64_t>(std::max({d[0].y, d[1].y, d[2].y}) / 2, int64_t{target.area.y} + target.area.height);
    if (left >= right || top >= bottom)
        return;
    int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0)
        return;
    const bool clockwise = area > 0;
    const int64_t sign = clockwise ? 1 : -1;
    area *= sign;

    // Edge values at the centre of the first pixel and their steps per pixel.
    const int64_t cx = left * 2 + 1, cy = top * 2 + 1;
    int64_t row[3] = {Cross(d[1], d[2], cx, cy) * sign, Cross(d[2], d[0], cx, cy) * sign,
                      Cross(d[0], d[1], cx, cy) * sign};
    const int64_t stepX[3] = {(d[1].y - d[2].y) * 2 * sign, (d[2].y - d[0].y) * 2 * sign,
                              (d[0].y - d[1].y) * 2 * sign};
    const int64_t stepY[3] = {(d[2].x - d[1].x) * 2 * sign, (d[0].x - d[2].x) * 2 * sign,
                              (d[1].x - d[0].x) * 2 * sign};
    const int64_t bias[3] = {IsTopLeft(d[1], d[2], clockwise) ? 0 : -1, IsTopLeft(d[2], d[0], clockwise) ? 0 : -1,
                             IsTopLeft(d[0], d[1], clockwise) ? 0 : -1};
    // Texel positions inside the texture's bounds stay inside it.
    const bool inside = std::min({s[0].x, s[1].x, s[2].x}) >= 0 && farU - wide < texels.width &&
                        std::min({s[0].y, s[1].y, s[2].y}) >= 0 && farV - tall < texels.height;
    const int64_t su0 = s[0].x - s[2].x, su1 = s[1].x - s[2].x, sv0 = s[0].y - s[2].y, sv1 = s[1].y - s[2].y;
    const int64_t alongU = stepX[0] * su0 + stepX[1] * su1, alongV = stepX[0] * sv0 + stepX[1] * sv1;
    const int64_t downU = stepY[0] * su0 + stepY[1] * su1, downV = stepY[0] * sv0 + stepY[1] * sv1;
    const bool fixed = inside && TexelAxis::FixedPointIsExact(alongU, downU, area, bottom - top, right - left) &&
                       TexelAxis::FixedPointIsExact(alongV, downV, area, bottom - top, right - left);
    TexelAxis u(row[0] * su0 + row[1] * su1 + s[2].x * area, alongU, downU, area, fixed);
    TexelAxis tv(row[0] * sv0 + row[1] * sv1 + s[2].y * area, alongV, downV, area, fixed);

    // Each edge bounds the run of pixels of a row whose centres lie inside:
    // from the left (the first pixel, -floor(w / step)) or from the right
    // (the last, floor(w / -step)), at a place that moves down the rows by
    // a constant; an edge along the rows bounds all or nothing.
    struct Bound {
        int side = 0; // 1 first, -1 last, 0 along the rows
        Quotient place;
        Quotient::Step down;
        int64_t value = 0, step = 0;
    };
    Bound bounds[3];
    for (int k = 0; k < 3; ++k) {
        Bound& b = bounds[k];
        b.value = row[k] + bias[k];
        b.step = stepY[k];
        if (stepX[k] != 0) {
            b.side = stepX[k] > 0 ? 1 : -1;
            b.place = Quotient(b.value, stepX[k] > 0 ? stepX[k] : -stepX[k]);
            b.down = b.place.StepOf(b.step);
        }
    }

    const uint32_t color = v[0].color;
    const int64_t width = right - left;
    for (int64_t y = top; y < bottom; ++y) {
        int64_t first = 0, last = width - 1;
        for (Bound& b : bounds) {
            if (b.side > 0)
                first = std::max(first, -b.place.Floor());
            else if (b.side < 0)
                last = std::min(last, b.place.Floor());
            else if (b.value < 0)
                last = -1;
            b.place.Add(b.down);
            b.value += b.step;
        }
        if (first <= last) {
            u.MoveTo(first);
            tv.MoveTo(first);
            uint32_t* out = target.pixels + (y - target.area.y) * target.pitch + (left + first - target.area.x);
            if (fixed) {
                int64_t fu = u.FixedStart(), fv = tv.FixedStart();
                const int64_t du = u.FixedAlong(), dv = tv.FixedAlong();
                BlendRun(
                    [&] {
                        const uint32_t texel = texels.pixels[(fv >> 32) * texels.width + (fu >> 32)];
                        fu += du;
                        fv += dv;
                        return texel;
                    },
                    last - first + 1, color, out);
            } else {
                Quotient eu = u.Start(), ev = tv.Start();
                BlendRun(
                    [&] {
                        const int64_t tx = std::clamp<int64_t>(eu.Floor(), 0, texels.width - 1);
                        const int64_t ty = std::clamp<int64_t>(ev.Floor(), 0, texels.height - 1);
                        eu.Add(u.AlongStep());
                        ev.Add(tv.AlongStep());
                        return texels.pixels[ty * texels.width + tx];
                    },
                    last - first + 1, color, out);
            }
        }
        u.NextRow();
        tv.NextRow();
    }
}

// 256 / a in 16.16, rounded up, so that dividing by the alpha is a
// multiplication; an opaque word keeps its colour, a clear one has none.
// It is kept split into 16-bit halves, one copy for each lane of a word
// (blue, green, red, alpha); the alpha lane gets 1 and 0, so that it stays.
struct InverseAlpha {
    std::array<uint64_t, 256> high{}, low{};
};
constexpr InverseAlpha kInverseAlpha = [] {
    InverseAlpha table;
    for (uint64_t a = 0; a < 256; ++a) {
        const uint64_t inverse = a == 0 ? 0 : a == 255 ? 1u << 16 : ((256u << 16) + a - 1) / a;
        const uint64_t high = inverse >> 16, low = inverse & 0xFFFF;
        table.high[a] = high | high << 16 | high << 32 | uint64_t{1} << 48;
        table.low[a] = low | low << 16 | low << 32;
    }
    return table;
}();

// A channel (taken as no more than the alpha) divided by the alpha:
// (c inverse + 0xFFFF) >> 16, at most 255.
inline uint32_t Unpremultiplied(uint32_t word)
{
    const uint32_t a = word >> 24;
    const uint32_t high = static_cast<uint32_t>(kInverseAlpha.high[a] & 0xFFFF);
    const uint32_t low = static_cast<uint32_t>(kInverseAlpha.low[a] & 0xFFFF);
    const auto channel = [&](uint32_t c) {
        c = std::min(c, a);
        return std::min<uint32_t>(255, c * high + ((c * low + 0xFFFF) >> 16));
    };
    return a << 24 | channel((word >> 16) & 0xFF) << 16 | channel((word >> 8) & 0xFF) << 8 | channel(word & 0xFF);
}

void UnpremultiplyRow(uint32_t* row, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
    for (; i + 2 <= n; i += 2) {
        const uint32_t a0 = row[i] >> 24, a1 = row[i + 1] >> 24;
        const auto lanes = [](const std::array<uint64_t, 256>& table, uint32_t first, uint32_t second) {
            return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&table[first])),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&table[second])));
        };
        const __m128i high = lanes(kInverseAlpha.high, a0, a1), low = lanes(kInverseAlpha.low, a0, a1);
        __m128i c = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + i)), zero);
        c = _mm_min_epi16(c, _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF));
        const __m128i whole = _mm_add_epi16(_mm_mullo_epi16(c, high), _mm_mulhi_epu16(c, low));
        // One more where the low product leaves a remainder.
        const __m128i up = _mm_add_epi16(one, _mm_cmpeq_epi16(_mm_mullo_epi16(c, low), zero));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(_mm_add_epi16(whole, up), zero));
    }
#endif
    for (; i < n; ++i)
        row[i] = Unpremultiplied(row[i]);
}

} // namespace

void BlendSoftTriangles(const TriVertex* vertices, int triangleCount, const Texels& texels,
                        const PremultipliedPixels& target)
{
    if (!vertices || !texels.pixels || texels.width <= 0 || texels.height <= 0 || !target.pixels)
        return;
    for (int t = 0; t < triangleCount; ++t)
        BlendTriangle(vertices + 3 * t, texels, target);
}

void UnpremultiplyPixels(const PremultipliedPixels& picture, const IntRect& rect)
{
    if (!picture.pixels)
        return;
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min(rect.x + rect.width, picture.area.width);
    const int y1 = std::min(rect.y + rect.height, picture.area.height);
    for (int y = y0; y < y1 && x0 < x1; ++y)
        UnpremultiplyRow(picture.pixels + static_cast<int64_t>(y) * picture.pitch + x0, x1 - x0);
}

} // namespace Kite
