/*
 * Makes a short trail of sparks run around an object's outline. Trace turns the outline into an
 * ordered list of coloured points, Update moves a head position along that list, and Draw lights
 * the points up to ten places behind the head. The points are relative to the object, so the trail
 * follows it when it moves, but a change of size shows only after another Trace.
 */
#include "effects/FxGlowContour.h"

#include "base/FileUtil.h"
#include "base/TruncToInt.h"
#include "effects/FxCommon.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/StartupFonts.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"

#include <algorithm>
#include <cmath>

using Kite::Fx::kPi;

namespace {

// True when the text begins with the word, ignoring case.
bool BeginsWith(const std::string& text, std::string_view word)
{
    return text.size() >= word.size() && EqualsNoCase(std::string_view(text).substr(0, word.size()), word);
}

} // namespace

CFxGlowContour::CFxGlowContour(McfObject* object) : McfFx(object) { Trace(); }

void CFxGlowContour::Trace()
{
    // Cleared before the early returns, so a trace that cannot run leaves no points and nothing is
    // drawn.
    mPoints.clear();
    McfObject& object = *mObject;
    Kite::McfFile* scene = object.mScene;
    if (!scene || fStep <= 0)
        return;
    // The full larger side serves as radius, so every ray starts outside the box: for 100 x 60 it
    // is 100, while a corner lies only about 58 from the centre.
    const int radius = std::max(scene->GetObjectWidth(object.mIndex), scene->GetObjectHeight(object.mIndex));
    if (radius <= 0)
        return;
    Kite::Image* image = scene->mAtlas ? scene->mAtlas.get() : object.mImage.get();
    // The default step of 6 gives 60 rays, the first straight down and the next ones turning
    // towards the left. A ray that meets no fitting pixel adds no point, so the list can be
    // shorter.
    for (float a = 0; a < 360; a += fStep) {
        const float e = -a * kPi / 180.0f;
        for (int r = radius; r > 0; r -= 2) {
            const int px = TruncToInt(static_cast<float>(r) * std::sin(e));
            const int py = TruncToInt(static_cast<float>(r) * std::cos(e));
            const uint32_t pixel = ObjectAlphaAt(&object, TruncToInt(static_cast<float>(px) + object.fX),
                                                 TruncToInt(static_cast<float>(py) + object.fY), image, scene, true);
            const int alpha = static_cast<int>(pixel >> 24), red = static_cast<int>((pixel >> 16) & 0xFF),
                      green = static_cast<int>((pixel >> 8) & 0xFF), blue = static_cast<int>(pixel & 0xFF);
            // Faint or nearly black pixels are passed over, and the ray goes on inward to the
            // first one that is visibly coloured.
            if (alpha > 60 && (red > 50 || green > 50 || blue > 50)) {
                mPoints.push_back({TruncToInt(static_cast<float>(px) + scene->fOffsetX), py, red, green, blue});
                break;
            }
        }
    }
}

void CFxGlowContour::Update(float dt)
{
    fHead += fSpeed * dt;
    // The extra 10 lets the tail run off the last point before the restart: with 60 points the
    // head returns to 0 after passing 70. Without bContinuous it runs on and the trail ends.
    if (bContinuous && fHead > static_cast<float>(mPoints.size()) + 10)
        fHead = 0;
}

void CFxGlowContour::Draw(DrawContext* dc)
{
    if (!dc || fHead <= 0 || !gImageFireworks)
        return;
    McfObject& object = *mObject;
    dc->SetDrawMode(1);
    dc->SetColorizeImages(true);
    const float halfW = static_cast<float>(gImageFireworks->GetWidth()) / 2;
    const float halfH = static_cast<float>(gImageFireworks->GetHeight()) / 2;
    const float tail = fHead - 10;
    // Only the indices within [head - 10, head] are drawn.
    const int first = std::max(0, TruncToInt(std::ceil(tail)));
    const int last = std::min(static_cast<int>(mPoints.size()) - 1, TruncToInt(std::floor(fHead)));
    for (int j = first; j <= last; ++j) {
        const Point& p = mPoints[static_cast<size_t>(j)];
        // Brightness rises from 0 at the tail to 255 at the head. With the head at 25 the tail is
        // 15, so point 20 gets 5 * 255 / 10 = 127.5, which becomes alpha 127 on an opaque object.
        const float b = std::min((static_cast<float>(j) - tail) * 255.0f / 10.0f, 255.0f);
        const int alpha = std::clamp(TruncToInt(object.fAlpha * b / 255.0f), 0, 255);
        dc->SetColor(Color(p.red, p.green, p.blue, alpha));
        dc->DrawImage(gImageFireworks, TruncToInt(static_cast<float>(p.x) + object.fX - halfW),
                      TruncToInt(static_cast<float>(p.y) + object.fY - halfH));
    }
    dc->SetColorizeImages(false);
    dc->SetDrawMode(0);
}

void CFxGlowContour::Command(const std::string& text)
{
    if (BeginsWith(text, "SPEED")) {
        // "SPEED150" gives 1.5.
        fSpeed = static_cast<float>(ParseInt(std::string_view(text).substr(5))) / 100.0f;
    } else if (BeginsWith(text, "CONTI")) {
        bContinuous = true;
    } else if (BeginsWith(text, "STEP")) {
        // A step below one degree would never finish the circle.
        const int step = ParseInt(std::string_view(text).substr(4));
        if (step < 1)
            return;
        fStep = static_cast<float>(step);
        // The new list replaces the old one while fHead keeps its value, so the trail goes on from
        // the same index.
        Trace();
    }
}
