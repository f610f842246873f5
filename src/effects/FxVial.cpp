#include "effects/FxVial.h"

#include "effects/FxCommon.h"
#include "effects/GameStory.h"
#include "base/FileUtil.h"
#include "base/Random.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/ImageSource.h"
#include "graphics/StartupFonts.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "base/TruncToInt.h"

#include <algorithm>
#include <cmath>

using namespace Kite::Fx;

namespace {

constexpr int kMaxIngredients = 5;

// Emitters that never spawn by themselves: the effects add every particle.
SimpleEmitter VialEmitter(float alpha) { return SimpleEmitter(0, 0, 0, 0, 0, 200, 0, true, 0, true, alpha, 0, 0); }

} // namespace

// --- the ready potion --------------------------------------------------------

CFxVialReady::CFxVialReady(McfObject* object) : McfFx(object), mEmitter(VialEmitter(150)) { PlayEffectSound("Vial"); }

void CFxVialReady::Update(float dt)
{
    McfObject& object = *mObject;
    fRed += (static_cast<float>(Kite::Rand() % 255) - fRed) * 0.1f;
    fGreen += (static_cast<float>(Kite::Rand() % 255) - fGreen) * 0.1f;
    fBlue += (static_cast<float>(Kite::Rand() % 255) - fBlue) * 0.1f;
    fTime += (fTime * 0.1f + dt) * 0.01f;

    const Box box = EffectBox(object);
    const float a = -4 * fTime;
    const float px = object.fX + std::sin(a) * box.w * 0.5f;
    const float py = object.fY + std::cos(a) * box.h * 0.5f;
    const float dx = px - object.fX, dy = py - object.fY;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0) {
        const int red = Kite::Rand() % 100;
        const int green = Kite::Rand() % 100;
        const int blue = Kite::Rand() % 100;
        AddEffectParticle(mEmitter, px, py, dx * 10 / length, dy * 10 / length, red, green, blue, 255);
    }
    mEmitter.Update(dt * 0.01f);
}

void CFxVialReady::DrawBehind(DrawContext* dc)
{
    if (!dc || !gImageFlare)
        return;
    const McfObject& object = *mObject;
    dc->SetDrawMode(1);
    if (fTime < 1)
        dc->SetColor(Color(TruncToInt(fRed * fTime), TruncToInt(fGreen * fTime), TruncToInt(fBlue * fTime), 255));
    else
        dc->SetColor(Color(TruncToInt(fRed), TruncToInt(fGreen), TruncToInt(fBlue), 255));
    dc->SetColorizeImages(true);
    dc->DrawImageRotated(gImageFlare, TruncToInt(object.fX - static_cast<float>(gImageFlare->GetWidth()) / 2),
                         TruncToInt(object.fY - static_cast<float>(gImageFlare->GetHeight()) / 2), fTime * 3,
                         nullptr);
    dc->SetColorizeImages(false);
    dc->SetDrawMode(0);
}

void CFxVialReady::Draw(DrawContext* dc) { DrawEmitterAdditive(dc, mEmitter, gImageFlare); }

// --- the vial -----------------------------------------------------------------

CFxVial::CFxVial(McfObject* object) : McfFx(object), mEmitter(VialEmitter(255))
{
    mDustImage.reset(Kite::GetNamedAppImage("Data/Images/dust"));
    mRecipeImage.reset(Kite::GetNamedAppImage("Data/Images/recipe"));
}

CFxVial::~CFxVial() = default;

void CFxVial::RemoveJitter()
{
    if (bJitterApplied && mObject->fX == fJitterX)
        mObject->fX = fJitterBaseX;
    bJitterApplied = false;
}

void CFxVial::Update(float dt)
{
    RemoveJitter();
    Kite::GameStory* story = Kite::RunningGameStory();
    if (!story)
        return;
    const float s = dt * 0.01f;

    bRecipe = story->IsFlagSet("VIAL_RECIPE");
    fShake -= s;
    if (story->IsFlagSet("VIAL_SHAKE")) {
        fShake = 0.5f;
        story->ClearFlag("VIAL_SHAKE");
    }
    mUsed = 0;
    mComponents = 0;
    for (int k = 1; k <= kMaxIngredients; ++k)
        if (story->IsFlagSet(FormatString("VIAL_USED_%d", k)))
            ++mUsed;
    for (int k = 1; k <= kMaxIngredients && mComponents == 0; ++k)
        if (story->IsFlagSet(FormatString("VIAL_COMPONENTS_%d", k)))
            mComponents = k;

    if (mReady)
        mReady->Update(dt);
    if (mComponents == mUsed && mComponents > 0) {
        fMixTime += s;
    } else {
        fMixTime = 0;
        // Idle shows no glow (a kept glow's timer would grow without bound).
        mReady.reset();
    }
    if (fMixTime > 1 && !mReady)
        mReady = std::make_unique<CFxVialReady>(mObject);
    if (fMixTime > 7) {
        story->RunGlobalAction("VIAL", "FINISH_SPELL");
        // The spell's commands may have replaced or removed this effect:
        // from here on it touches only its own members.
        mComponents = mUsed = 0;
        fMixTime = 0;
        mReady.reset();
    }

    // Sparkles inside the vial, drawn towards the point 30 pixels below its
    // centre.
    if (mUsed == 0) {
        mEmitter.Update(dt * 0.1f);
        return;
    }
    McfObject& object = *mObject;
    Kite::McfFile* scene = object.mScene;
    Kite::Image* atlas = scene ? scene->mAtlas.get() : nullptr;
    for (int k = 0; k < mUsed; ++k) {
        const float angle = static_cast<float>(Kite::Rand() % 1024) / 1024.0f * 2 * kPi;
        const float radius = static_cast<float>(Kite::Rand() % 255) / 255.0f * 30;
        const float px = object.fX + std::sin(angle) * radius;
        const float py = object.fY + 30 + std::cos(angle) * radius;
        if (ObjectAlphaAt(&object, TruncToInt(px), TruncToInt(py), atlas, scene, false) > 0) {
            const int red = Kite::Rand() % 255;
            const int green = Kite::Rand() % 255;
            const int blue = Kite::Rand() % 255;
            AddEffectParticle(mEmitter, px, py, (object.fX - px) * 0.1f, (object.fY + 30 - py) * 0.1f, red, green,
                              blue, TruncToInt(object.fAlpha));
        }
        mEmitter.Update(dt * 0.1f);
    }
}

void CFxVial::DrawBehind(DrawContext* dc)
{
    McfObject& object = *mObject;
    RemoveJitter();
    // The drift to the centre of the screen stays with the object.
    if (fMixTime > 2) {
        const float a = std::min(1.0f, (fMixTime - 2) * 0.5f);
        object.fX += (static_cast<float>(ScreenWidth()) / 2 - object.fX) * a;
        object.fY += (static_cast<float>(ScreenHeight()) / 2 - object.fY) * a;
    }
    int k = TruncToInt(fMixTime);
    if (k > 5 || fShake > 0)
        k = 5;
    if (k != 0) {
        fJitterBaseX = object.fX;
        object.fX += static_cast<float>(Kite::Rand() % k);
        fJitterX = object.fX;
        bJitterApplied = true;
    }
    if (McfObject* shadow = object.mShadow) {
        shadow->fX = object.fX;
        shadow->fY = object.fY;
        shadow->Draw(dc, nullptr, nullptr);
    }
    if (mReady)
        mReady->DrawBehind(dc);
    if (bRecipe && dc) {
        dc->SetDrawMode(1);
        mEmitter.fAlpha = object.fAlpha;
        mEmitter.Draw(dc, nullptr, mDustImage.get(), nullptr, 0);
        dc->SetDrawMode(0);
    }
}

void CFxVial::Draw(DrawContext* dc)
{
    RemoveJitter();
    const McfObject& object = *mObject;
    if (bRecipe && mRecipeImage && dc) {
        dc->SetDrawMode(1);
        if (fMixTime < 1) {
            const int c = TruncToInt(fMixTime * 255);
            dc->SetColor(Color(c, TruncToInt(fMixTime * 100), c, 255));
        } else {
            dc->SetColor(Color(255, 100, 255, 255));
        }
        dc->DrawImage(mRecipeImage.get(), TruncToInt(object.fX), TruncToInt(object.fY + 10));
        dc->SetDrawMode(0);
    }
    if (mReady)
        mReady->Draw(dc);
}
