/*
 * Fires lightning bolts at an object or a point and sets the object burning. A text command picks
 * source, target and number and leads to Fire, which queues bolts with rising starting lives.
 * Update counts those lives down, and Draw shows the bolts whose life lies between 0 and 1, so the
 * rising lives alone stagger the bolts. A bolt's end points must be set before its first draw,
 * because its curve is built there once and then kept.
 */
#include "effects/FxEnergyBolts.h"

#include "base/FileUtil.h"
#include "base/Random.h"
#include "base/TruncToInt.h"
#include "effects/FxCommon.h"
#include "effects/FxParticleEffects.h"
#include "graphics/DrawContext.h"
#include "graphics/StartupFonts.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"

#include <algorithm>
#include <cmath>

using namespace Kite::Fx;

// --- one bolt -----------------------------------------------------------------

int BoltSegments(float length)
{
    // Written as a negation so that a NaN length also gives 0. Lengths from 10 up to 20 end at 0
    // too, as 15 / 20 truncates to 0, while 50 gives 2.
    if (!(length > 10))
        return 0;
    return std::min(TruncToInt(length / 20), kMaxBoltSegments);
}

C01Kingdom::~C01Kingdom() = default;

// The effect passes dt * 0.4 at speed 1, so a life of 1 lasts 50 units of dt.
void C01Kingdom::Update(float elapsed) { fLife -= elapsed * 0.05f; }

void C01Kingdom::Draw(DrawContext* dc)
{
    const float dx = static_cast<float>(mTargetX) - static_cast<float>(mSourceX);
    const float dy = static_cast<float>(mTargetY) - static_cast<float>(mSourceY);
    // This runs before the life test, so a waiting bolt already gets its curve. The middle control
    // point is shifted sideways by half the distance, to a random side: from (0, 0) to (300, 400)
    // the distance is 500, which puts it at (400, 200) or (-100, 200).
    if (!mSpline) {
        const int d = TruncToInt(std::sqrt(dy * dy + dx * dx));
        const int bend = (Kite::Rand() & 1) ? d / 2 : -(d / 2);
        mSpline = std::make_unique<BoltSpline>();
        mSpline->mPoints = {
            {static_cast<float>(mSourceX), static_cast<float>(mSourceY)},
            {dx * 0.5f + static_cast<float>(mSourceX) + static_cast<float>(bend), dy * 0.5f + static_cast<float>(mSourceY)},
            {static_cast<float>(mTargetX), static_cast<float>(mTargetY)},
        };
        BSplineKnots(mSpline->mKnots, mSpline->mLastIndex, mSpline->mOrder);
    }
    if (!dc || !(fLife > 0 && fLife < 1))
        return;
    // Opacity follows a quarter sine wave: nearly 255 just below life 1, 180 at life 0.5, and
    // towards 0 at the end.
    const int alpha = TruncToInt(std::fabs(std::sin(fLife * kPi / 2) * 255)) & 0xFF;
    const int n = mSpline->mLastIndex, t = mSpline->mOrder;
    const float length = std::sqrt(dx * dx + dy * dy);

    dc->SetDrawMode(1);
    dc->SetColorizeImages(true);
    const int segs = BoltSegments(length);
    // Each pass walks the same curve with fresh random jitter, which makes separate strands that
    // change at every draw.
    for (int pass = 1; pass <= 5; ++pass) {
        int cx = mSourceX, cy = mSourceY;
        if (segs <= 0)
            continue;
        // The factor 6 makes the bolt reach its target early, once life has dropped to about 5/6.
        // With 20 segments and life 0.875, 0.125 * 20 * 6 = 15 of them are shown.
        const int shown = std::min(segs, TruncToInt((1 - fLife) * static_cast<float>(segs) * 6));
        float glow = 70;
        for (int i = 0; i < shown; ++i) {
            // The jitter widens along the bolt: the first segment's end moves by -2 to 2 pixels,
            // the 21st (j = 25) by -12 to 12.
            const int j = i + 5;
            const float f = static_cast<float>(i + 1) / static_cast<float>(segs);
            BoltPoint p = f >= 1 ? mSpline->mPoints[static_cast<size_t>(n)]
                                 : BSplinePoint(mSpline->mKnots, n, t, static_cast<float>(n - t + 2) * f,
                                                mSpline->mPoints);
            const int jitterX = Kite::Rand() % j - j / 2;
            const int jitterY = Kite::Rand() % j - j / 2;
            int nx = TruncToInt(static_cast<double>(TruncToInt(p.x)) + jitterX);
            int ny = TruncToInt(static_cast<double>(TruncToInt(p.y)) + jitterY);
            // The last segment drops its jitter so that the grown bolt ends exactly on the target.
            if (i == segs - 1) {
                nx = mTargetX;
                ny = mTargetY;
            }
            dc->SetColor(Color(255, 255, 255, alpha));
            dc->DrawLine(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(nx),
                         static_cast<float>(ny));
            // Glows come with the last strand only, centred on the start of each segment and 5
            // pixels larger each time: 70, 75, 80. The colour has to be set per segment because
            // the line before it is drawn in white.
            if (pass == 5 && gImageFireworks) {
                dc->SetColor(Color(mRed, mGreen, mBlue, alpha));
                dc->DrawImageScaled(gImageFireworks, TruncToInt(static_cast<float>(cx) - glow / 2),
                                    TruncToInt(static_cast<float>(cy) - glow / 2), TruncToInt(glow),
                                    TruncToInt(glow));
            }
            cx = nx;
            cy = ny;
            glow += 5;
        }
    }
    // The flash at the source.
    const int q = Kite::Rand() % 100 + 100;
    // The flash has a new random side of 100 to 199 pixels at each draw, and it appears even when
    // the bolt is too short for a segment.
    if (gImageFireworks) {
        dc->SetColor(Color(mRed, mGreen, mBlue, alpha));
        dc->DrawImageScaled(gImageFireworks, TruncToInt(static_cast<double>(mSourceX) - q / 2),
                            TruncToInt(static_cast<double>(mSourceY) - q / 2), q, q);
    }
    dc->SetColorizeImages(false);
    dc->SetDrawMode(0);
}

// --- the effect ---------------------------------------------------------------

namespace {

// Whole numbers separated by commas; missing or unreadable ones are 0.
void ReadNumbers(std::string_view text, int* out, int count)
{
    // For "12,34" the first round reads 12 and leaves "34"; there find returns npos, so substr
    // takes the whole remainder.
    for (int i = 0; i < count; ++i) {
        const size_t comma = text.find(',');
        out[i] = ParseInt(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
}

} // namespace

CFxRoyalAmulet::CFxRoyalAmulet(McfObject* object) : McfFx(object) {}

CFxRoyalAmulet::~CFxRoyalAmulet() = default;

void CFxRoyalAmulet::Command(const std::string& text)
{
    // The point the bolts of "energyhit" and "!" start from, in the panel.
    const float fromX = static_cast<float>((ScreenWidth() - 1024) / 2 + 217), fromY = 656;
    // The flags are read when Fire runs, so they affect later shots only: "noburn" does not put
    // out a flame that already burns.
    if (EqualsNoCase(text, "noburn"))
        bBurn = false;
    if (EqualsNoCase(text, "green"))
        bGreen = true;
    // On a screen 1366 wide the start is ((1366 - 1024) / 2 + 217, 656), that is (388, 656).
    if (EqualsNoCase(text, "energyhit"))
        Fire(fromX, fromY, 30, nullptr);
    // Must stay ahead of the next steps: substr(1) on an empty view throws.
    if (text.empty())
        return;
    const std::string_view rest = std::string_view(text).substr(1);
    int numbers[4] = {0, 0, 0, 0};
    switch (text[0]) {
    // A percentage: "#150" gives 1.5, and "#0" stops the bolts' lives from running.
    case '#':
        fSpeed = static_cast<float>(ParseInt(rest)) / 100.0f;
        break;
    case '!':
        ReadNumbers(rest, numbers, 2);
        Fire(fromX, fromY, 1, numbers);
        break;
    case '^':
        ReadNumbers(rest, numbers, 2);
        Fire(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]), 15, nullptr);
        break;
    // "$10,20,300,400" fires one bolt from (10, 20) to (300, 400); numbers + 2 points at the
    // second pair.
    case '$':
        ReadNumbers(rest, numbers, 4);
        Fire(static_cast<float>(numbers[0]), static_cast<float>(numbers[1]), 1, numbers + 2);
        break;
    default:
        break;
    }
}

// The target, when given, is two ints x and y that are read only during the call. A count of 0
// adds no bolt but still renews the flame.
void CFxRoyalAmulet::Fire(float sourceX, float sourceY, int count, const int* target)
{
    McfObject* object = mObject;
    Kite::McfFile* scene = object ? object->mScene : nullptr;
    const int w = scene ? scene->GetObjectWidth(object->mIndex) : 0;
    const int h = scene ? scene->GetObjectHeight(object->mIndex) : 0;
    for (int b = 0; b < count; ++b) {
        auto bolt = std::make_unique<C01Kingdom>();
        bolt->fLife = fNextLife;
        if (target) {
            bolt->mTargetX = target[0];
            bolt->mTargetY = target[1];
        } else if (object) {
            float x = object->fX, y = object->fY;
            // An object without a drawn size has no random point: its centre.
            if (w > 0 && h > 0) {
                Kite::Image* image = scene && scene->mAtlas ? scene->mAtlas.get() : object->mImage.get();
                // Up to five tries for an opaque pixel; after that the last point tried is used
                // even if it is transparent. With w = 40 and fX = 300, x falls between 280 and
                // 319.
                for (int attempt = 0; attempt < 5; ++attempt) {
                    x = static_cast<float>(TruncToInt(static_cast<float>(Kite::Rand() % w) + object->fX -
                                                      static_cast<float>(w / 2)));
                    y = static_cast<float>(TruncToInt(static_cast<float>(Kite::Rand() % h) + object->fY -
                                                      static_cast<float>(h / 2)));
                    if (ObjectAlphaAt(object, TruncToInt(x), TruncToInt(y), image, scene, false) > 0)
                        break;
                }
            }
            // The scene offset is added only now, since the hit test above works on the point
            // without it.
            bolt->mTargetX = TruncToInt(x + SceneOffsetX(*object));
            bolt->mTargetY = TruncToInt(y + SceneOffsetY(*object));
        } else {
            // Without an object the bolt ends where it starts.
            bolt->mTargetX = TruncToInt(sourceX);
            bolt->mTargetY = TruncToInt(sourceY);
        }
        // Green bolts keep red and blue equal and below 50 with green at 50 to 249. The others mix
        // red 127 to 254 with green 50 to 177 and no blue.
        if (bGreen) {
            bolt->mRed = Kite::Rand() % 50;
            bolt->mGreen = Kite::Rand() % 200 + 50;
            bolt->mBlue = bolt->mRed;
        } else {
            bolt->mRed = Kite::Rand() % 128 + 127;
            bolt->mGreen = Kite::Rand() % 128 + 50;
            bolt->mBlue = 0;
        }
        bolt->mSourceX = TruncToInt(sourceX);
        bolt->mSourceY = TruncToInt(sourceY);
        mBolts.push_back(std::move(bolt));
        // The next bolt starts up to a quarter of a life later. The sum carries over to the next
        // call, whose first bolt begins at that value and not at 1.
        fNextLife += static_cast<float>(Kite::Rand() % 255) / 255.0f * 0.25f;
    }
    if (object && bBurn) {
        // The old flame is destroyed before the new one is built, so two never exist together.
        // Each new one plays its sound again and starts without particles.
        mBurn.reset();
        mBurn = std::make_unique<CFxBurn>(object);
    }
}

void CFxRoyalAmulet::Update(float dt)
{
    for (auto& bolt : mBolts) {
        if (bolt->fLife <= 0)
            continue;
        const float before = bolt->fLife;
        bolt->Update(dt * 0.4f * fSpeed);
        // Crossing below 1 happens once in a countdown, so each bolt sounds once, just as it
        // becomes visible. A starting life of exactly 1 counts as waiting.
        if (before >= 1 && bolt->fLife < 1)
            PlayEffectSound("ZAP");
        if (bolt->fLife <= 0)
            break; // the bolts after it move on from the next update
    }
    if (mBurn)
        mBurn->Update(dt);
}

void CFxRoyalAmulet::Draw(DrawContext* dc)
{
    // The flame goes first so that the bolts are drawn over it.
    if (mBurn)
        mBurn->Draw(dc);
    for (auto& bolt : mBolts)
        bolt->Draw(dc);
}
