/*
 * Holds object effects that share one cycle: an update picks random points in the object's box,
 * usually keeps those that hit a visible pixel, adds particles there and then advances the
 * emitter, which the draw step paints with an image. The emitters are given their particles by
 * hand, so without updates nothing new appears. Two effects also act on the object itself: the
 * sleep effect replaces its sprite, and the portal shifts its height while it is being drawn and
 * has to take that back afterwards.
 */
#include "effects/FxParticleEffects.h"

#include "base/FileUtil.h"
#include "base/Random.h"
#include "base/TruncToInt.h"
#include "effects/FxCommon.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/ImageCache.h"
#include "graphics/ImageSource.h"
#include "graphics/StartupFonts.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"
#include "scene/McfObject.h"

#include <algorithm>
#include <cmath>

using namespace Kite::Fx;

namespace {

// Emitters that never spawn by themselves: the effects add every particle.
SimpleEmitter FlameEmitter() { return SimpleEmitter(0, 0, 0, 0, 0, 500, 0, true, 0, true, 255, 0, 0); }

bool StartsWithNoCase(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(std::string_view(text).substr(0, prefix.size()), prefix);
}

} // namespace

// --- burn -------------------------------------------------------------------

CFxBurn::CFxBurn(McfObject* object) : McfFx(object), mEmitter(FlameEmitter()) { PlayEffectSound("fire"); }

void CFxBurn::Update(float dt)
{
    McfObject& object = *mObject;
    // With dt in hundredths of a second, fTime counts seconds.
    fTime += dt * 0.01f;
    float x, y;
    // There is one try per update, so the number of flames depends on how often this runs and on
    // how much of the box is opaque, not on dt.
    RandomBoxPoint(object, EffectBox(object), x, y);
    const float vx = RandomSpread() * 5;
    // The negated absolute value keeps every flame moving upwards, at a speed of 0 to 5.
    const float vy = -std::fabs(RandomSpread() * 5);
    // A nameless object burns over its whole box for the first two seconds.
    const bool tested = fTime >= 2 || object.mNameIndex != -1;
    if (!tested || HitsObject(object, x, y, true)) {
        const int green = Kite::Rand() % 100 + 100;
        // The offset is added after the hit test, which needs the point without it. Full red with
        // green from 100 to 199 gives orange to yellow.
        AddEffectParticle(mEmitter, x + SceneRestOffsetX(object), y, vx, vy, 255, green, 0,
                          TruncToInt(object.fAlpha));
    }
    mEmitter.Update(dt * 0.1f);
}

void CFxBurn::Draw(DrawContext* dc)
{
    mEmitter.fAlpha = mObject->fAlpha;
    DrawEmitterAdditive(dc, mEmitter, gImageFlare);
}

// --- dust -------------------------------------------------------------------

CFxDust::CFxDust(McfObject* object, int /*flag*/) : McfFx(object), mEmitter(FlameEmitter()) {}

void CFxDust::Command(const std::string& text)
{
    if (EqualsNoCase(text, "additive")) {
        bAdditive = true;
        return;
    }
    // Any text other than "additive" is taken as the rate. A rate of 0 or less stops new dust,
    // while particles already there live on.
    fRate = ParseFloat(text);
    if (fRate > 0)
        fAccumulator = 1.0f / fRate; // the next update emits at once
}

void CFxDust::Update(float dt)
{
    McfObject& object = *mObject;
    const float s = dt * 0.01f;
    fTime += s;
    fAccumulator += s;
    // Testing the rate first keeps the division from dividing by zero. At rate 20 a try is due
    // after more than 0.05 seconds.
    if (fRate > 0 && fAccumulator > 1.0f / fRate) {
        float x, y;
        RandomBoxPoint(object, EffectBox(object), x, y);
        const float vx = RandomSpread() * 5;
        const float vy = -std::fabs(RandomSpread() * 5);
        if (HitsObject(object, x, y, false)) {
            const int g = Kite::Rand() % 100 + 100;
            AddEffectParticle(mEmitter, x, y, vx, vy, g, g, g, TruncToInt(object.fAlpha * 0.5f));
        }
        // The timer restarts at 0 after a miss as well, and time beyond the interval is dropped,
        // so the rate is an upper limit: with updates 0.1 seconds apart, a rate of 20 gives at
        // most 10 particles per second.
        fAccumulator = 0;
    }
    mEmitter.Update(dt * 0.1f);
}

void CFxDust::Draw(DrawContext* dc)
{
    if (!dc)
        return;
    // The blend mode can be switched here, so the emitter is drawn directly and not through the
    // additive helper.
    dc->SetDrawMode(bAdditive ? 1 : 0);
    mEmitter.fAlpha = mObject->fAlpha * 0.5f;
    mEmitter.Draw(dc, nullptr, gImageSmoke, nullptr, 0);
    dc->SetDrawMode(0);
}

// --- fountain ---------------------------------------------------------------

CFxFountain::CFxFountain(McfObject* object)
    : McfFx(object), mEmitter(0, 0, 0, 0, 100, 1200, 0, false, 0, true, 255, 0, 0)
{
}

void CFxFountain::Update(float dt)
{
    // The fountain stands at one place of the scene, whatever its object.
    const float x = SceneOffsetX(*mObject) + 656;
    // Ten particles per update, whatever dt is.
    for (int i = 0; i < 10; ++i) {
        const float vx = RandomSpread() * 5;
        // The spread is scaled by 5 twice, so the upward speed reaches 25: a spread of -0.5 gives
        // -12.5. The downward acceleration set below then pulls the particle back.
        const float vy = -5 * std::fabs(RandomSpread() * 5);
        const int c = Kite::Rand() % 50;
        // Filled in by hand because AddEffectParticle has no parameter for an acceleration.
        SimpleParticle p;
        p.x = x;
        p.y = 231;
        p.vx = vx;
        p.vy = vy;
        p.ay = 2.0f;
        p.red = c + 100;
        p.green = c + 100;
        p.blue = c + 200;
        p.alpha = TruncToInt(mObject->fAlpha * 0.5f);
        p.tag = -1;
        mEmitter.AddParticle(p);
    }
    mEmitter.Update(dt * 0.1f);
}

void CFxFountain::Draw(DrawContext* dc)
{
    mEmitter.fAlpha = mObject->fAlpha * 0.5f;
    DrawEmitterAdditive(dc, mEmitter, gImageFlare);
}

// --- magic ------------------------------------------------------------------

CFxMagic::CFxMagic(McfObject* object) : McfFx(object), mEmitter(FlameEmitter()) { PlayEffectSound("Magic"); }

void CFxMagic::Command(const std::string& text)
{
    // Each number starts right behind its prefix, 6 characters in or 5 for "TIME=". "COUNT=5000"
    // is cut to 1000, which bounds the loop in Update; a count of 0 or less gives no tries at all.
    if (StartsWithNoCase(text, "SCALE="))
        fScale = ParseFloat(std::string_view(text).substr(6)) / 100.0f;
    else if (StartsWithNoCase(text, "COUNT="))
        mCount = std::min(ParseInt(std::string_view(text).substr(6)), kMaxCount);
    else if (StartsWithNoCase(text, "TIME="))
        fTimeLeft = ParseFloat(std::string_view(text).substr(5));
}

void CFxMagic::Update(float dt)
{
    McfObject& object = *mObject;
    const float s = dt * 0.01f;
    // While time is left, every update raises the flag anew, so "TIME=3" sparkles for three
    // seconds even on an object at rest.
    fTimeLeft -= s;
    if (fTimeLeft > 0)
        bMoved = true;
    fTime += s;
    Box box = EffectBox(object);
    box.w = std::max(box.w, 1.0f);
    box.h = std::max(box.h, 1.0f);
    for (int i = 0; i < mCount; ++i) {
        float x, y;
        RandomBoxPoint(object, box, x, y);
        const float vx = RandomSpread() * 5;
        const float vy = -std::fabs(RandomSpread() * 5);
        // The first hit clears the flag, so an update adds at most one sparkle and mCount is only
        // the number of tries. On a box that is a quarter opaque, four tries succeed in about 68%
        // of updates. If all miss, the flag stays set for the next update. A nameless object
        // accepts its first point untested.
        if (bMoved && (object.mNameIndex == -1 || HitsObject(object, x, y, true))) {
            bMoved = false;
            const int red = Kite::Rand() % 255;
            const int green = Kite::Rand() % 255;
            const int blue = Kite::Rand() % 255;
            AddEffectParticle(mEmitter, x + SceneOffsetX(object), y, vx, vy, red, green, blue,
                              TruncToInt(object.fAlpha));
        }
    }
    mEmitter.Update(dt * 0.1f);
}

void CFxMagic::Draw(DrawContext* dc)
{
    McfObject& object = *mObject;
    mEmitter.fAlpha = object.fAlpha;
    DrawEmitterAdditive(dc, mEmitter, gImageFlare);
    const int x = TruncToInt(object.fX), y = TruncToInt(object.fY), scale = TruncToInt(object.fScaleX);
    // Position and scale are compared as truncated whole numbers, so smaller changes do not count.
    // The flag set here is used by the next Update, which means movement is noticed only while the
    // effect is being drawn.
    if (x != mLastX || y != mLastY || scale != mLastScale) {
        mLastX = x;
        mLastY = y;
        mLastScale = scale;
        bMoved = true; // a moving or scaling object keeps sparkling
    }
}

// --- foundho ----------------------------------------------------------------

CFxFoundHO::CFxFoundHO(McfObject* object)
    : McfFx(object), mDustEmitter(FlameEmitter()), mBurstEmitter(0, 0, 0, 0, 0, 700, 0, false, 0, true, 255, 0, 0)
{
    McfObject& o = *mObject;
    const Box box = EffectBox(o);
    // All particles are made here, at most 100 in each emitter; Update only ages them.
    for (int i = 0; i < 100; ++i) {
        float x, y;
        RandomBoxPoint(o, box, x, y);
        // fTime is still 0 at this point, so the name alone decides: a nameless object takes all
        // 100 points untested.
        const bool tested = fTime >= 2 || o.mNameIndex != -1;
        if (tested && !HitsObject(o, x, y, true))
            continue;
        const float px = x + SceneRestOffsetX(o);
        // Each point gets two white particles: this one hardly moves and keeps the object's shape,
        // while the second flies off in a random direction.
        AddEffectParticle(mDustEmitter, px, y, 0, -0.01f, 255, 255, 255, 255);
        const float vx = RandomSpread() * 5;
        const float vy = RandomSpread() * 5;
        AddEffectParticle(mBurstEmitter, px, y, vx, vy, 255, 255, 255, 255);
    }
}

void CFxFoundHO::Update(float dt)
{
    mDustEmitter.Update(dt * 0.1f);
    mBurstEmitter.Update(dt * 0.1f);
    fTime += dt * 0.01f;
}

void CFxFoundHO::DrawExtra(DrawContext* dc)
{
    if (!dc)
        return;
    // The images belong to the cache and are looked up at each draw; without an installed cache
    // both pointers are null.
    Kite::ImageCache* cache = Kite::ImageCache::Installed();
    Kite::Image* dust2 = cache ? cache->GetCachedImage("Data/Images/dust2") : nullptr;
    Kite::Image* dust = cache ? cache->GetCachedImage("Data/Images/dust") : nullptr;
    dc->SetDrawMode(1);
    mDustEmitter.fAlpha = 255;
    mBurstEmitter.Draw(dc, nullptr, dust, nullptr, 0);
    mDustEmitter.Draw(dc, nullptr, dust2, nullptr, 0);
    dc->SetDrawMode(0);
}

// --- sleep ------------------------------------------------------------------

CFxSleep::CFxSleep(McfObject* object) : McfFx(object), mEmitter(FlameEmitter())
{
    mImage.reset(Kite::GetNamedAppImage("Data/Images/zzzz"));
    // A sleeping object cannot be clicked.
    bHidesObject = true;
}

// Defined here because deleting mImage needs the complete Image type, which the header only
// declares.
CFxSleep::~CFxSleep() = default;

void CFxSleep::Update(float dt)
{
    McfObject& object = *mObject;
    // Repeated at every update, so hiding or fading done elsewhere does not last while the object
    // sleeps.
    object.bHidden = false;
    object.fAlpha = 255;
    fTime += dt * 0.01f;
    // Here fTime is an interval timer: one try after more than 0.2 seconds, then back to 0 whether
    // or not it hit.
    if (fTime > 0.2f) {
        float x, y;
        RandomBoxPoint(object, EffectBox(object), x, y);
        const float vx = RandomSpread();
        const float vy = -std::fabs(RandomSpread() * 10);
        Kite::McfFile* scene = object.mScene;
        Kite::Image* atlas = scene ? scene->mAtlas.get() : nullptr;
        if (ObjectAlphaAt(&object, TruncToInt(x), TruncToInt(y), atlas, scene, false) > 0)
            AddEffectParticle(mEmitter, x, y, vx, vy, 50, 50, 200, TruncToInt(object.fAlpha));
        fTime = 0;
    }
    mEmitter.Update(dt * 0.1f);
}

void CFxSleep::DrawBehind(DrawContext* dc)
{
    // The sprite is left out of this one draw only; the object itself stays
    // visible and opaque, so nothing transient reaches a saved game.
    bHideSprite = true;
    mEmitter.fAlpha = 255;
    DrawEmitterAdditive(dc, mEmitter, mImage.get());
}

// --- portal -----------------------------------------------------------------

CFxPortal::CFxPortal(McfObject* object)
    : McfFx(object), mEmitter(0, 0, 0, 0, 0, 200, 0, true, 0, true, 150, 0, 0)
{
    PlayEffectSound("Magic");
}

void CFxPortal::RemoveSway()
{
    // The height is restored only if it is still exactly the value DrawBehind wrote. With a base
    // of 200 swayed to 205, 205 goes back to 200, but a 300 set by other code in between stays.
    // Clearing the flag makes a second call harmless.
    if (bSwayApplied && mObject->fY == fSwayY)
        mObject->fY = fSwayBaseY;
    bSwayApplied = false;
}

void CFxPortal::Update(float dt)
{
    McfObject& object = *mObject;
    // Has to come before the position is read, or the particles would circle the swayed height.
    RemoveSway();
    const float s = dt * 0.01f;
    fTime += s;
    const Box box = EffectBox(object);
    // Four radians per second, so one round takes about 1.57 seconds, on an ellipse as wide and
    // high as the box.
    const float a = -4 * fTime;
    const float px = object.fX + std::sin(a) * box.w / 2;
    const float py = object.fY + std::cos(a) * box.h / 2;
    const float dx = px - object.fX, dy = py - object.fY;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Particles leave straight outwards at speed 10: for a box 80 high at time 0, dy and the
    // length are both 40, giving a velocity of (0, 10). A box of size 0 has length 0 and is
    // skipped to avoid dividing by it.
    if (length > 0)
        AddEffectParticle(mEmitter, px + SceneOffsetX(object), py, dx * 10 / length, dy * 10 / length, 255, 100, 255,
                          255);
    // This emitter advances by dt * 0.01, ten times slower than the others here.
    mEmitter.Update(s);
}

void CFxPortal::DrawBehind(DrawContext* dc)
{
    McfObject& object = *mObject;
    RemoveSway();
    if (dc && gImageFlare) {
        dc->SetDrawMode(1);
        // The flare fades in during the first second through its colour, since in additive drawing
        // a dark colour adds little. At 0.5 seconds it is (127, 50, 127).
        if (fTime < 1) {
            const int c = TruncToInt(fTime * 255);
            dc->SetColor(Color(c, TruncToInt(fTime * 100), c, 255));
        } else {
            dc->SetColor(Color(255, 100, 255, 255));
        }
        dc->SetColorizeImages(true);
        dc->DrawImageRotated(gImageFlare,
                             TruncToInt(object.fX - static_cast<float>(gImageFlare->GetWidth()) / 2 +
                                        SceneOffsetX(object)),
                             TruncToInt(object.fY - static_cast<float>(gImageFlare->GetHeight()) / 2), fTime * 3,
                             nullptr);
        dc->SetColorizeImages(false);
        dc->SetDrawMode(0);
    }
    // A sway of 10 pixels around the object's own position.
    fSwayBaseY = object.fY;
    // Applied after the flare is drawn, so the flare stays in place while the sprite moves.
    object.fY += 10 * std::sin(fTime);
    fSwayY = object.fY;
    bSwayApplied = true;
}

void CFxPortal::Draw(DrawContext* dc)
{
    RemoveSway();
    DrawEmitterAdditive(dc, mEmitter, gImageFlare);
}
