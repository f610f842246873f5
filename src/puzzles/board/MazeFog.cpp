/*
 * Keeps the fog as one picture between frames and redraws only the rectangles that need it. Draw
 * first has Prepare turn the puffs into window-pixel quads in mDrawn and notice changes that move
 * all of them. A fresh picture is then placed by Start and drawn whole; otherwise ChangedPuffs
 * returns the rectangle of visible alpha changes, and a few bands catch up the turning. Refresh
 * does the drawing for each case, and the result is copied to the screen. mShown remembers by cell
 * what the picture holds, so ChangedPuffs must run before Refresh in every frame.
 */
#include "puzzles/board/MazeFog.h"

#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/SoftTriangles.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "scene/ObjectDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kite::BoardKit {

namespace {

bool Empty(const IntRect& r) { return r.width <= 0 || r.height <= 0; }

IntRect Intersect(const IntRect& a, const IntRect& b)
{
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that only touch give the empty one, which callers test with Empty.
    return x0 < x1 && y0 < y1 ? IntRect{x0, y0, x1 - x0, y1 - y0} : IntRect{};
}

IntRect Unite(const IntRect& a, const IntRect& b)
{
    // An empty rectangle adds nothing, so a union can start from a default IntRect without pulling
    // in the origin.
    if (Empty(a))
        return b;
    if (Empty(b))
        return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return IntRect{x0, y0, x1 - x0, y1 - y0};
}

// The smoke placed and turned as the scene draws one puff, its quad built.
void PlacePuff(McfObject& smoke, McfFile& scene, Image& atlas, float x, float y, float angle, float alpha)
{
    smoke.fX = x;
    smoke.fY = y;
    smoke.fAngle = angle;
    smoke.fAlpha = alpha;
    smoke.BuildQuad(&atlas, &scene);
}

// The middle of a quad's corners (vertices 0, 1, 2 and 5) and how far the
// farthest lies from it, the coordinates scaled: the corners stay on that
// circle whatever the turn.
struct Circle {
    float x = 0, y = 0, radius = 0;
};
Circle AroundCorners(const std::array<TriVertex, 6>& quad, float sx, float sy)
{
    Circle c;
    for (int k : {0, 1, 2, 5}) {
        // Each corner adds a quarter, so the sum is the middle. For a 60 by 80 quad the radius is
        // 50.
        c.x += quad[static_cast<size_t>(k)].x * sx / 4;
        c.y += quad[static_cast<size_t>(k)].y * sy / 4;
    }
    for (int k : {0, 1, 2, 5})
        c.radius = std::max(c.radius, std::hypot(quad[static_cast<size_t>(k)].x * sx - c.x,
                                                 quad[static_cast<size_t>(k)].y * sy - c.y));
    return c;
}

bool SameVertex(const TriVertex& a, const TriVertex& b)
{
    // Compared exactly, colour included, so a changed tint counts as a new setting.
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.color == b.color;
}

} // namespace

bool MazeFog::Setting::operator==(const Setting& other) const
{
    for (size_t i = 0; i < quad.size(); ++i)
        if (!SameVertex(quad[i], other.quad[i]))
            return false;
    return sx == other.sx && sy == other.sy && atlas == other.atlas && screen == other.screen;
}

MazeFog::MazeFog() = default;
MazeFog::~MazeFog() = default;

bool MazeFog::Suits(const McfFile* scene, const McfObject* smoke)
{
    // Draw relies on this test for the pointers that Prepare uses unchecked.
    return scene && smoke && scene->mAtlas && DrawsOnlyItsPicture(*smoke);
}

void MazeFog::Forget() { bFresh = true; }

bool MazeFog::Prepare(DrawContext* dc, McfFile* scene, McfObject* smoke, const std::vector<Puff>& puffs,
                      const IntRect& screen)
{
    Image* atlas = scene->mAtlas.get();
    // Without a frame the quad would not be built at all.
    if (scene->GetFrameWidth(smoke->mFrame) <= 0 || scene->GetFrameHeight(smoke->mFrame) <= 0)
        return false;
    Setting now;
    dc->GetImageScale(now.sx, now.sy);
    now.atlas = atlas;
    now.screen = screen;
    // A reference puff with fixed place, turn and alpha: its quad differs from the last one only
    // if something common to all puffs has changed.
    PlacePuff(*smoke, *scene, *atlas, 0, 0, 0, 255);
    std::copy(std::begin(smoke->mQuad), std::end(smoke->mQuad), now.quad.begin());
    // A default setting has no atlas, so the first call always gets here, and fLagDegrees is set
    // before Draw divides by it.
    if (!(now == mSetting)) {
        mSetting = now;
        bFresh = true;
        const float radius = AroundCorners(now.quad, now.sx, now.sy).radius;
        // The angle whose arc at that radius is kLagPixels long: a radius of 50 gives 1 / 50 * 180
        // / pi, about 1.15 degrees. With a radius of one pixel or less, a full turn is allowed.
        fLagDegrees = radius > kLagPixels ? kLagPixels / radius * 180 / std::numbers::pi_v<float> : 360;
    }

    mDrawn.clear();
    for (const Puff& puff : puffs) {
        PlacePuff(*smoke, *scene, *atlas, puff.x, puff.y, puff.angle, puff.alpha);
        Drawn d;
        d.cell = puff.cell;
        d.alpha = static_cast<int>(smoke->mQuad[0].color >> 24);
        // Alpha 0 means "not shown" in mShown, so such a puff must not enter the list; a negative
        // cell could not index it.
        if (d.alpha == 0 || d.cell < 0)
            continue;
        for (size_t i = 0; i < d.quad.size(); ++i) {
            d.quad[i] = smoke->mQuad[i];
            d.quad[i].x *= now.sx;
            d.quad[i].y *= now.sy;
        }
        // The square round the corners' circle, two pixels more for the cut
        // to whole pixels.
        const Circle around = AroundCorners(d.quad, 1, 1);
        const float radius = around.radius + 2;
        // Values that are not finite have no whole-pixel square.
        if (!std::isfinite(around.x) || !std::isfinite(around.y) || !std::isfinite(radius))
            continue;
        const int x0 = TruncToInt(std::floor(around.x - radius)), y0 = TruncToInt(std::floor(around.y - radius));
        // The extra one takes in the last pixel: a middle of 100 and a radius of 52 give 48 to
        // 152, which is 105 wide.
        d.reach = IntRect{x0, y0, TruncToInt(std::ceil(around.x + radius)) - x0 + 1,
                          TruncToInt(std::ceil(around.y + radius)) - y0 + 1};
        mDrawn.push_back(d);
    }
    return true;
}

void MazeFog::Start(const IntRect& screen)
{
    // With their alpha at zero, all puffs count as new in the ChangedPuffs call that follows.
    for (int cell : mShownCells)
        mShown[static_cast<size_t>(cell)].alpha = 0;
    mShownCells.clear();
    fBandsOwed = 0;
    // The new picture may have fewer bands, and Draw needs this index to stay below their number.
    mNextBand = 0;

    // The picture covers the puffs on the screen, placed on whole logical
    // pixels so that the image lands on the window pixels it was drawn for.
    const float sx = mSetting.sx, sy = mSetting.sy;
    const IntRect window{TruncToInt(static_cast<float>(screen.x) * sx), TruncToInt(static_cast<float>(screen.y) * sy),
                         TruncToInt(static_cast<float>(screen.width) * sx),
                         TruncToInt(static_cast<float>(screen.height) * sy)};
    IntRect covered;
    for (const Drawn& d : mDrawn)
        covered = Unite(covered, d.reach);
    covered = Intersect(covered, window);
    // Both stay empty on the early returns below, and Draw then copies nothing.
    mPlace = mPixels = IntRect{};
    if (Empty(covered) || !(sx > 0) || !(sy > 0))
        return;
    // A first guess one logical pixel wider than needed, kept within the screen. At scale 1.5 a
    // covered left edge of 10 gives 6 - 1 = 5, which maps to window pixel 7.
    int left = std::max(screen.x, TruncToInt(std::floor(static_cast<float>(covered.x) / sx)) - 1);
    int top = std::max(screen.y, TruncToInt(std::floor(static_cast<float>(covered.y) / sy)) - 1);
    int right = std::min(screen.x + screen.width,
                         TruncToInt(std::ceil(static_cast<float>(covered.x + covered.width) / sx)) + 1);
    int bottom = std::min(screen.y + screen.height,
                          TruncToInt(std::ceil(static_cast<float>(covered.y + covered.height) / sy)) + 1);
    // As the drawing context maps an image's place and size.
    const auto place = [&] {
        return IntRect{TruncToInt(static_cast<float>(left) * sx), TruncToInt(static_cast<float>(top) * sy),
                       TruncToInt(static_cast<float>(right - left) * sx),
                       TruncToInt(static_cast<float>(bottom - top) * sy)};
    };
    // Place and size are cut to whole pixels separately, which can lose a pixel: at scale 1.5,
    // left 5 and right 68 end at 7 + 94 = 101, not 102. Each side therefore moves out until the
    // mapped rectangle covers the puffs or meets the screen's edge. Left and top go first, because
    // the width and height are counted from them.
    for (IntRect p = place(); p.x > covered.x && left > screen.x; p = place())
        --left;
    for (IntRect p = place(); p.y > covered.y && top > screen.y; p = place())
        --top;
    for (IntRect p = place(); p.x + p.width < covered.x + covered.width && right < screen.x + screen.width;
         p = place())
        ++right;
    for (IntRect p = place(); p.y + p.height < covered.y + covered.height && bottom < screen.y + screen.height;
         p = place())
        ++bottom;
    const IntRect pixels = place();
    if (Empty(pixels) || pixels.width > kMaxImageSide || pixels.height > kMaxImageSide)
        return;
    mPlace = IntRect{left, top, right - left, bottom - top};
    mPixels = pixels;
    // A picture of the same size is kept with its old pixels, which the full Refresh in Draw
    // clears.
    if (!mPicture || mPicture->mWidth != pixels.width || mPicture->mHeight != pixels.height) {
        mPicture = std::make_unique<MemoryImage>();
        mPicture->SetSize(pixels.width, pixels.height);
    }
}

// Brings mShown up to date with mDrawn and returns one rectangle round everything that must be
// redrawn, empty if nothing changed visibly.
IntRect MazeFog::ChangedPuffs()
{
    ++mFrame;
    IntRect changed;
    for (Drawn& d : mDrawn) {
        // The list grows before the reference below is taken, since growing can move its elements.
        if (static_cast<size_t>(d.cell) >= mShown.size())
            mShown.resize(static_cast<size_t>(d.cell) + 1);
        Shown& shown = mShown[static_cast<size_t>(d.cell)];
        // Compared with the alpha in the picture, not that of the last frame, so slow thinning
        // adds up: shown at 39, a puff waits at 37 and is redrawn at 36.
        if (shown.alpha == 0 || std::abs(d.alpha - shown.alpha) >= kAlphaStep) {
            if (shown.alpha == 0)
                mShownCells.push_back(d.cell);
            else
                changed = Unite(changed, shown.reach);
            changed = Unite(changed, d.reach);
            shown.alpha = d.alpha;
            shown.reach = d.reach;
        }
        shown.frame = mFrame;
        // Until it changes visibly, a puff keeps the alpha it is shown with.
        d.shown = shown.alpha;
    }
    // Puffs that are gone (their fog cleared) leave their square to draw.
    std::erase_if(mShownCells, [&](int cell) {
        Shown& shown = mShown[static_cast<size_t>(cell)];
        // Cells not stamped in this call had no puff in mDrawn.
        if (shown.frame == mFrame)
            return false;
        changed = Unite(changed, shown.reach);
        shown.alpha = 0;
        return true;
    });
    return changed;
}

// Redraws one rectangle, given in window pixels, from nothing. Each puff that touches it is
// blended again in mDrawn order, because overlapping puffs cannot be taken out of the picture
// singly.
void MazeFog::Refresh(const IntRect& rect, const uint32_t* texels, int texelWidth, int texelHeight)
{
    const IntRect r = Intersect(rect, mPixels);
    uint32_t* bits = mPicture ? mPicture->GetBits() : nullptr;
    if (Empty(r) || !bits)
        return;
    const int pitch = mPixels.width;
    const IntRect local{r.x - mPixels.x, r.y - mPixels.y, r.width, r.height};
    for (int y = local.y; y < local.y + local.height; ++y)
        std::fill_n(bits + static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(local.x),
                    local.width, 0u);
    // The pointer starts at the rectangle's first pixel while the pitch stays that of the whole
    // picture; r gives the same place in window pixels, as the quads are.
    const PremultipliedPixels target{bits + static_cast<size_t>(local.y) * static_cast<size_t>(pitch) +
                                         static_cast<size_t>(local.x),
                                     pitch, r};
    const Texels source{texels, texelWidth, texelHeight};
    std::array<TriVertex, 6> quad;
    for (Drawn& d : mDrawn) {
        const IntRect part = Intersect(d.reach, r);
        if (Empty(part))
            continue;
        // A puff drawn whole takes its alpha of this frame.
        if (part == d.reach)
            d.shown = mShown[static_cast<size_t>(d.cell)].alpha = d.alpha;
        quad = d.quad;
        for (TriVertex& v : quad)
            v.color = (v.color & 0xFFFFFFu) | static_cast<uint32_t>(d.shown) << 24;
        BlendSoftTriangles(quad.data(), 2, source, target);
    }
    // Blending works on premultiplied pixels, the finished picture does not. Only the part just
    // cleared is converted, as the rest was converted when it was drawn.
    UnpremultiplyPixels(PremultipliedPixels{bits, pitch, mPixels}, local);
    mPicture->CommitRect(local.x, local.y, local.width, local.height);
}

void MazeFog::Draw(DrawContext* dc, McfFile* scene, McfObject* smoke, const std::vector<Puff>& puffs, float seconds,
                   float turnSpeed, const IntRect& screen)
{
    if (!dc || !Suits(scene, smoke) || !Prepare(dc, scene, smoke, puffs, screen))
        return;
    Image* atlas = scene->mAtlas.get();
    const uint32_t* texels = atlas->GetBits();
    const int texelWidth = atlas->GetWidth(), texelHeight = atlas->GetHeight();
    if (!texels || texelWidth <= 0 || texelHeight <= 0)
        return;

    if (bFresh) {
        // Cleared only after the checks above, so a draw that gives up early leaves the fresh
        // start pending.
        bFresh = false;
        Start(screen);
        // The rectangle is not needed here, but the call fills the shown alphas that Refresh
        // reads.
        ChangedPuffs();
        Refresh(mPixels, texels, texelWidth, texelHeight);
    } else {
        Refresh(ChangedPuffs(), texels, texelWidth, texelHeight);
        // The turning caught up band by band: all of them once in the time
        // the fastest puff turns its corners by the largest lag.
        const int bands = (mPixels.height + kBandRows - 1) / kBandRows;
        // At 9 degrees per second, a lag of 1.15 degrees and 37 bands, about 290 bands fall due
        // each second. A frame of 1/60 second owes about 4.8: four are drawn and the rest is
        // carried over. Time running backwards owes nothing.
        if (bands > 0 && turnSpeed > 0)
            fBandsOwed += std::max(0.0f, seconds - fLastSeconds) * turnSpeed / fLagDegrees * static_cast<float>(bands);
        const int count = std::min(bands, static_cast<int>(std::min(fBandsOwed, static_cast<float>(bands))));
        // Once every band is drawn the turning is fully caught up, so any further debt is dropped.
        fBandsOwed = count == bands ? 0 : fBandsOwed - static_cast<float>(count);
        for (int done = 0; done < count;) {
            // A run stops at the bottom of the picture and goes on from the top: with 37 bands,
            // four from band 35 become 35 and 36, then 0 and 1.
            const int run = std::min(count - done, bands - mNextBand);
            Refresh(IntRect{mPixels.x, mPixels.y + mNextBand * kBandRows, mPixels.width, run * kBandRows}, texels,
                    texelWidth, texelHeight);
            done += run;
            mNextBand = (mNextBand + run) % bands;
        }
    }
    fLastSeconds = seconds;
    if (mShownCells.empty() || !mPicture || Empty(mPixels))
        return;
    dc->SetDrawMode(0);
    dc->SetColorizeImages(false);
    // The source is measured in window pixels and the target in logical ones; Start chose the two
    // to match.
    dc->CopyImage(mPicture.get(), mPlace, IntRect{0, 0, mPixels.width, mPixels.height});
}

} // namespace Kite::BoardKit
