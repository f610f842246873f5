#include "effects/FxSpriteEffects.h"

#include "base/FileUtil.h"
#include "base/Random.h"
#include "base/TruncToInt.h"
#include "effects/FxCommon.h"
#include "graphics/DrawContext.h"
#include "graphics/StartupFonts.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"

#include <cmath>

using Kite::Fx::kPi;

namespace {

int ObjectWidth(const McfObject& object)
{
    return object.mScene ? object.mScene->GetObjectWidth(object.mIndex) : 0;
}

// gImageFlare stretched to a square of side d around the object's position
// (scene coordinates alone, no scene offset).
void DrawFlareSquare(DrawContext* dc, const McfObject& object, int d)
{
    if (d <= 0)
        return;
    dc->DrawImageScaled(gImageFlare, TruncToInt(object.fX - static_cast<float>(d / 2)),
                        TruncToInt(object.fY - static_cast<float>(d / 2)), d, d);
}

} // namespace

// --- flare ------------------------------------------------------------------

void CFxFlare::Command(const std::string& text)
{
    if (!text.empty() && text[0] == 'P')
        bPink = true;
    else
        fSpeed = ParseFloat(text);
}

void CFxFlare::Update(float dt) { fPhase -= dt * 0.005f * fSpeed / 100.0f; }

void CFxFlare::DrawBehind(DrawContext* dc)
{
    if (!dc || fPhase <= 0)
        return;
    const int d = TruncToInt(static_cast<float>(ObjectWidth(*mObject)) * std::fabs(std::sin(fPhase * 0.5f * kPi)) * 4);
    dc->SetColorizeImages(true);
    dc->SetColor(bPink ? Color(255, 0, 255, 255) : Color(255, 255, 155, 255));
    dc->SetDrawMode(1);
    DrawFlareSquare(dc, *mObject, d);
    dc->SetColorizeImages(false);
    dc->SetDrawMode(0);
}

// --- shakeflare -------------------------------------------------------------

void CFxShakeFlare::Update(float dt) { fPhase -= dt * 0.005f; }

void CFxShakeFlare::DrawBehind(DrawContext*)
{
    if (fPhase <= 1)
        return; // the object keeps its last position
    McfObject& object = *mObject;
    const int a = TruncToInt(static_cast<float>(ObjectWidth(object)) * (2 - fPhase) / 10);
    if (a <= 0)
        return;
    object.fX = static_cast<float>(Kite::Rand() % a) + object.fHomeX - static_cast<float>(a / 2);
    object.fY = static_cast<float>(Kite::Rand() % a) + object.fHomeY - static_cast<float>(a / 2);
}

void CFxShakeFlare::Draw(DrawContext* dc)
{
    if (!dc || fPhase <= 0)
        return;
    const int d = TruncToInt(static_cast<float>(ObjectWidth(*mObject)) * std::fabs(std::sin(fPhase * kPi / 2)) * 10);
    dc->SetColorizeImages(true);
    dc->SetColor(Color(255, 0, 255, 255));
    DrawFlareSquare(dc, *mObject, d);
    dc->SetColorizeImages(false);
    dc->SetDrawMode(0);
}

// --- magichit ---------------------------------------------------------------

void CFxMagicHit::Update(float dt)
{
    fPhase -= dt * 0.01f;
    if (fPhase < 0)
        fPhase = 0;
}

void CFxMagicHit::Draw(DrawContext* dc)
{
    if (bBusy)
        return;
    McfObject& object = *mObject;
    const int n = TruncToInt(std::fabs(std::sin(fPhase * 0.5f * kPi) * 5));
    const int m = 4 * n;
    for (int i = 0; i < n; ++i) {
        object.bAdditive = true;
        object.fX = static_cast<float>(Kite::Rand() % m) + object.fHomeX - static_cast<float>(m / 2);
        object.fY = static_cast<float>(Kite::Rand() % m) + object.fHomeY - static_cast<float>(m / 2);
        bBusy = true;
        object.Draw(dc, nullptr, nullptr);
        bBusy = false;
        object.bAdditive = false;
    }
}

// --- follow_cursor ----------------------------------------------------------

void CFxFollowCursor::DrawBehind(DrawContext*)
{
    // The running game is not part of the program yet: without one the
    // object stays where it is. With it, the object takes the screen
    // manager's mMouseX and mMouseY here.
}

// --- sizeout ----------------------------------------------------------------

CFxSizeout::CFxSizeout(McfObject* object) : McfFx(object), fStartScale(object->fScaleX) {}

void CFxSizeout::Update(float dt)
{
    McfObject& object = *mObject;
    fTime += dt * 0.01f;
    const float k = 1 - fTime;
    float scale = 40 * k * std::sin(2 * kPi * fTime) + 0.9f * k * fStartScale + 0.1f * fStartScale;
    if (scale < 0.1f * fStartScale)
        scale = 0.1f * fStartScale;
    object.fScaleX = scale;
    object.fAlpha -= dt;
    if (object.fAlpha < 1)
        object.fAlpha = 1;
    if (fTime >= 1)
        fTime = 1;
    object.InvalidateQuad();
}

// --- softcolor --------------------------------------------------------------

CFxSoftColor::CFxSoftColor(McfObject* object)
    : McfFx(object), mTargetRed(Kite::Rand() % 255), mTargetGreen(Kite::Rand() % 255), mTargetBlue(Kite::Rand() % 255)
{
}

void CFxSoftColor::Command(const std::string&)
{
    mTargetRed = Kite::Rand() % 255;
    mTargetGreen = Kite::Rand() % 255;
    mTargetBlue = Kite::Rand() % 255;
}

void CFxSoftColor::Update(float)
{
    auto toward = [](int& value, int target) {
        if (value < target)
            ++value;
        else if (value > target)
            --value;
    };
    toward(mObject->mRed, mTargetRed);
    toward(mObject->mGreen, mTargetGreen);
    toward(mObject->mBlue, mTargetBlue);
}
