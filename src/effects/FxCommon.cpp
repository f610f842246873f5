/*
 * Helpers shared by effects: random points in an object's scaled box, hit tests against its image,
 * scene offsets, sounds and additive particle drawing. EffectBox supplies the box that
 * RandomBoxPoint spreads its points over. Where the scene, sound player or draw context is
 * missing, the helpers that need it fall back to a default or do nothing.
 */
#include "effects/FxCommon.h"

#include "base/Random.h"
#include "base/ScreenSizes.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"
#include "scene/SimpleEmitter.h"
#include "sound/SoundPlayer.h"

namespace Kite::Fx {

Box EffectBox(const McfObject& object)
{
    Box box;
    if (!object.mScene)
        return box;
    // fScaleX is a percentage and serves both sides: a 200 by 80 object at 50 gives a box of 100
    // by 40.
    box.w = static_cast<float>(object.mScene->GetObjectWidth(object.mIndex)) * object.fScaleX / 100.0f;
    box.h = static_cast<float>(object.mScene->GetObjectHeight(object.mIndex)) * object.fScaleX / 100.0f;
    return box;
}

namespace {

// rand() % n for the box side, with a side below one pixel kept at one.
int RandomBelow(float side)
{
    int n = TruncToInt(side);
    // A side of 0 would make the remainder below divide by zero; a NaN side also arrives here as
    // 0.
    if (n < 1)
        n = 1;
    return Kite::Rand() % n;
}

} // namespace

void RandomBoxPoint(const McfObject& object, const Box& box, float& x, float& y)
{
    // The box is centred on the object: with w = 100 and fX = 300, draws of 0 and 99 give 250 and
    // 349.
    x = static_cast<float>(RandomBelow(box.w)) + object.fX - box.w / 2;
    y = static_cast<float>(RandomBelow(box.h)) + object.fY - box.h / 2;
}

// Remainders of 0 and 254 give -1 and about 0.98, so the range stops just short of 1.
float RandomSpread() { return static_cast<float>(Kite::Rand() % 255 - 128) / 128.0f; }

bool HitsObject(McfObject& object, float x, float y, bool ownImageFirst)
{
    McfFile* scene = object.mScene;
    Image* atlas = scene ? scene->mAtlas.get() : nullptr;
    Image* own = object.mImage.get();
    // The flag only sets the preference: the other image stands in when the preferred one is
    // missing, and the result is null when neither exists.
    Image* image = ownImageFirst ? (own ? own : atlas) : (atlas ? atlas : own);
    return ObjectAlphaAt(&object, TruncToInt(x), TruncToInt(y), image, scene, false) > 0;
}

float SceneOffsetX(const McfObject& object) { return object.mScene ? object.mScene->fOffsetX : 0.0f; }
float SceneOffsetY(const McfObject& object) { return object.mScene ? object.mScene->fOffsetY : 0.0f; }
float SceneRestOffsetX(const McfObject& object) { return object.mScene ? object.mScene->fRestOffsetX : 0.0f; }

int ScreenWidth() { return LogicalWidthOr(1366); }
int ScreenHeight() { return LogicalHeightOr(768); }

void PlayEffectSound(const std::string& name)
{
    if (SoundPlayer* sounds = SoundPlayer::Installed())
        sounds->PlaySound(name, 1.0f, 1.0f, false, false);
}

void DrawEmitterAdditive(DrawContext* dc, SimpleEmitter& emitter, Image* image)
{
    if (!dc)
        return;
    dc->SetDrawMode(1);
    emitter.Draw(dc, nullptr, image, nullptr, 0);
    // The mode goes back to 0, not to what it was before, so a caller drawing in another mode must
    // set it again.
    dc->SetDrawMode(0);
}

void AddEffectParticle(SimpleEmitter& emitter, float x, float y, float vx, float vy, int red, int green, int blue,
                       int alpha)
{
    SimpleParticle p;
    p.x = x;
    p.y = y;
    p.vx = vx;
    p.vy = vy;
    p.red = red;
    p.green = green;
    p.blue = blue;
    p.alpha = alpha;
    p.tag = -1;
    emitter.AddParticle(p);
}

} // namespace Kite::Fx
