/*
 * Draws a scene in two passes, 0 for the background and ordinary objects and 1 for overlay
 * objects, with script events sent between the steps. Pass 0 also works out the objects' screen
 * positions, so it has to come before pass 1 in a frame. Sparkle points are chosen on visible
 * pixels at first need, and the timers set by Update decide when each one shows. A stack of
 * running draws lets other code ask whether a scene is being drawn.
 */
#include "base/Globals.h"
#include "base/Random.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/ImageCache.h"
#include "graphics/StartupFonts.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"
#include "scene/McfFx.h"
#include "scene/ObjectDraw.h"
#include "scene/ObjectParticles.h"
#include "scene/SimpleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Kite {

namespace {

Image* SharedImage(const char* path)
{
    ImageCache* cache = ImageCache::Installed();
    return cache ? cache->GetCachedImage(path) : nullptr;
}

// Picks up to ten points on the object's visible pixels, once per object.
void PlaceBlinkPoints(McfFile& scene, McfObject& object)
{
    // Without a picture no point array is made, so the object is tried again on a later draw.
    Image* image = scene.mAtlas ? scene.mAtlas.get() : object.mImage.get();
    if (!image)
        return;
    // Made before the size test, so an object of size 0 counts as handled and is not tried on
    // every draw.
    object.mBlinkPoints = std::make_unique<std::array<McfBlinkPoint, 10>>();
    int w = scene.GetObjectWidth(object.mIndex), h = scene.GetObjectHeight(object.mIndex);
    // An invisible object gets its points from a box a fifth of its size around its centre.
    if (object.bInvisible) {
        w = TruncToInt(w * 0.2);
        h = TruncToInt(h * 0.2);
    }
    // Sizes are tested after the scaling, so a box of 0 never divides.
    if (w <= 0 || h <= 0)
        return;
    // Slots fill from 9 downwards because Update watches the timer of slot 9 to restart the wave.
    // An object with few visible pixels thus has that slot filled first.
    int next = 9;
    // The limit of 100 tries keeps a mostly transparent picture from holding up the frame; it may
    // end with fewer than ten points.
    for (int tries = 0; tries < 100 && next >= 0; ++tries) {
        const int rx = Rand() % w, ry = Rand() % h;
        // fX and fY are the centre: with a width of 40 and fX at 300, x falls between 280 and 319.
        const int x = TruncToInt(rx + object.fX - w / 2), y = TruncToInt(ry + object.fY - h / 2);
        // With colour set the whole pixel word comes back, so the shift takes out its alpha.
        // Nearly clear pixels, up to 10 of 255, are refused.
        if ((ObjectAlphaAt(&object, x, y, image, &scene, true) >> 24) > 10) {
            McfBlinkPoint& point = (*object.mBlinkPoints)[static_cast<size_t>(next--)];
            point.x = x;
            point.y = y;
            point.timer = 0;
            point.placed = true;
        }
    }
}

void DrawBlinkSparkles(DrawContext* dc, McfFile& scene)
{
    Image* blink = nullptr;
    for (size_t i = 0; i < scene.mObjects.size(); ++i) {
        McfObject& object = *scene.mObjects[i];
        if (!object.bBlink || object.bHidden || !(object.fAlpha > 0) ||
            (object.mFlags & (kObjectLocked | kObjectFadingOut)))
            continue;
        if (!object.mBlinkPoints) {
            if (!scene.mAtlas && !object.mImage)
                continue;
            PlaceBlinkPoints(scene, object);
        }
        if (!blink)
            blink = SharedImage("data/images/blink");
        if (!blink)
            return;
        dc->SetColorizeImages(true);
        for (const McfBlinkPoint& point : *object.mBlinkPoints) {
            // Update starts the timers half a second apart and counts them down, so each point
            // waits above 1, shows from 1 to 0 and then rests. Fresh points start at 0 and stay
            // dark until Update sets them.
            if (!point.placed || !(point.timer > 0 && point.timer <= 1))
                continue;
            // The sine makes a sparkle swell and fade: a timer of 0.5 gives alpha 255, and 0.25
            // gives 180.
            dc->SetColor(Color(255, 255, 255, TruncToInt(std::sin(point.timer * std::numbers::pi) * 255)));
            // Points are kept without the scene offset, which is added here so that sparkles
            // follow a shake. Subtracting 10 centres the 20 pixel picture.
            dc->DrawImageScaled(blink, TruncToInt(point.x - 10 + scene.fOffsetX),
                                TruncToInt(point.y - 10 + scene.fOffsetY), 20, 20);
        }
        dc->SetColorizeImages(false);
    }
}

// The scenes whose Draw is running, outermost first.
std::vector<const McfFile*>& ScenesBeingDrawn()
{
    static std::vector<const McfFile*> scenes;
    return scenes;
}

// Puts the scene on the stack for the length of a Draw and takes it off on every way out, so the
// stack stays matched when draws nest.
class DrawingMark {
public:
    explicit DrawingMark(const McfFile* scene) { ScenesBeingDrawn().push_back(scene); }
    ~DrawingMark() { ScenesBeingDrawn().pop_back(); }
    DrawingMark(const DrawingMark&) = delete;
    DrawingMark& operator=(const DrawingMark&) = delete;
};

} // namespace

void McfFile::Draw(DrawContext* dc, int pass)
{
    // Comes before the null test, because a draw without a context is how nested scenes get their
    // pictures loaded.
    LoadImages();
    if (!dc || mAlpha == 0)
        return;
    const DrawingMark mark(this);
    dc->SetDrawMode(0);
    dc->SetColor(Color(255, 255, 255, 255));
    dc->SetColorizeImages(false);

    if (pass == 0) {
        SendEvent("_draw");
        if (mBackground && bDrawBackground) {
            if (gZoomEnabled && gZoomScale < 1.001f)
                gZoomEnabled = false;
            dc->SetColorizeImages(true);
            dc->SetColor(Color(255, 255, 255, std::clamp(mAlpha, 0, 255)));
            dc->DrawImageScaled(mBackground.get(), TruncToInt(fOffsetX * fZoom), TruncToInt(fOffsetY * fZoom),
                                TruncToInt(mBackground->GetWidth() * fZoom), TruncToInt(mBackground->GetHeight() * fZoom));
            dc->SetColorizeImages(false);
        }
    } else if (mGlowEmitter) {
        dc->SetDrawMode(1);
        if (gImageLensFlare)
            mGlowEmitter->Draw(dc, nullptr, gImageLensFlare, this, 1);
        if (gImageSmokeSmall)
            mGlowEmitter->Draw(dc, nullptr, gImageSmokeSmall, this, 2);
        dc->SetDrawMode(0);
    }

    // Handlers may add objects: the list is walked by index.
    for (size_t i = 0; i < mObjects.size(); ++i) {
        McfObject* object = mObjects[i].get();
        if (pass == 1) {
            FxDrawExtra(*object, dc);
            if (!object->bOverlay)
                continue;
        } else {
            // Done for overlay objects too, before they are skipped, as pass 1 does not compute
            // positions. With fX 100, pan -20, zoom 2 and offset 5 the result is 165.
            const float zoom = gZoomEnabled ? gZoomScale : 1.0f;
            const float panX = gZoomEnabled ? gZoomOffsetX : 0.0f, panY = gZoomEnabled ? gZoomOffsetY : 0.0f;
            object->fScreenX = (object->fX + panX) * zoom + fOffsetX;
            object->fScreenY = (object->fY + panY) * zoom + fOffsetY;
            if (object->bOverlay)
                continue;
        }
        // Precedes the hidden test, so the nested scene of a hidden object is loaded as well.
        if (object->mNested && object->mNested != this) {
            object->mNested->bNested = true;
            object->mNested->Draw(nullptr, 0);
        }
        if (object->bHidden)
            continue;
        // An invisible object is not painted but still gets its "_draw" event, unlike a hidden
        // one.
        if (!object->bInvisible)
            object->Draw(dc, mAtlas.get(), this);
        // The index is tested again and the object fetched anew, in case drawing changed the list.
        if (i < mObjects.size())
            SendEvent("_draw", mObjects[i].get(), false, kSlotDraw);
    }
    dc->Flush();

    if (!bNoSparkles)
        DrawBlinkSparkles(dc, *this);

    if (pass == 0) {
        if (mGlowEmitter) {
            if (Image* ho = SharedImage("data/images/ho")) {
                dc->SetColorizeImages(false);
                dc->SetDrawMode(1);
                mGlowEmitter->Draw(dc, nullptr, ho, this, 0);
                dc->SetDrawMode(0);
            }
        }
        SendEvent("_enddraw");
        // The "_postdraw" handler runs with zoom off. The saved flag is put back afterwards, which
        // overwrites a change the handler made to it.
        const bool zoom = gZoomEnabled;
        gZoomEnabled = false;
        SendEvent("_postdraw");
        gZoomEnabled = zoom;
    } else if (mHintEmitter) {
        if (Image* hint = SharedImage("data/images/hint")) {
            dc->SetColorizeImages(false);
            dc->SetDrawMode(1);
            // Hint particles are drawn without zoom, and the flag is restored for whatever draws
            // next.
            const bool zoom = gZoomEnabled;
            gZoomEnabled = false;
            mHintEmitter->Draw(dc, nullptr, hint, this, 0);
            dc->SetDrawMode(0);
            gZoomEnabled = zoom;
        }
    }
    FlushObjectParticles(dc);
}

} // namespace Kite

// True for outer scenes as well as the innermost one, since the whole stack is searched. Just the
// address is compared.
bool IsSceneBeingDrawn(const Kite::McfFile* scene)
{
    const auto& scenes = Kite::ScenesBeingDrawn();
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}
