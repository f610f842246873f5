/*
 * Draws one scene object with everything attached to it. McfObject::Draw settles the scene and the
 * image, then takes the first path that fits: effect and particles alone, a nested scene, an
 * override object, a video, a label, or the sprite as grid, quad or plain image. FxDrawBehind runs
 * before the sprite and FxDraw after it, with the particles on the side that bFxBefore picks. For
 * a quad, BuildQuad fills mQuad and sends "_project" before the triangles are drawn.
 */
#include "base/Globals.h"
#include "base/ScreenSizes.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/ImageSource.h"
#include "scene/CutScene.h"
#include "scene/McfFile.h"
#include "scene/McfFx.h"
#include "scene/ObjectDraw.h"
#include "scene/ObjectParticles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

using Kite::McfFile;

namespace {

int LogicalWidth(const McfFile& scene) { return Kite::LogicalWidthOr(scene.mScreenWidth); }

// The pan is added before the zoom and the scene offset after it: fX 100, pan 20, zoom 2 and
// offset 5 give fScreenX 245.
void ComputeScreenPosition(McfObject& object, const McfFile& scene)
{
    const float zoom = gZoomEnabled ? gZoomScale : 1.0f;
    const float panX = gZoomEnabled ? gZoomOffsetX : 0.0f, panY = gZoomEnabled ? gZoomOffsetY : 0.0f;
    object.fScreenX = (object.fX + panX) * zoom + scene.fOffsetX;
    object.fScreenY = (object.fY + panY) * zoom + scene.fOffsetY;
}

// Null for a frame number outside the scene's list, so callers must test the result. The pointer
// leads into mFrameRects and must not be kept across changes to that vector.
const Kite::McfFrameRect* CurrentFrame(const McfObject& object, const McfFile& scene)
{
    if (object.mFrame < 0 || object.mFrame >= static_cast<int>(scene.mFrameRects.size()))
        return nullptr;
    return &scene.mFrameRects[static_cast<size_t>(object.mFrame)];
}

void DrawNested(DrawContext* dc, McfObject& object, McfFile& scene)
{
    McfFile* nested = object.mNested;
    nested->mAlpha = TruncToInt(object.fAlpha);
    nested->fZoom = object.fScaleX / 100.0f * scene.fZoom;
    nested->fAngle = object.fAngle + scene.fAngle;
    // At a zoom of 0 (an object scaled to nothing) the offset keeps its last
    // value rather than becoming infinite or not a number.
    if (nested->fZoom != 0) {
        // Divided by the zoom because drawing multiplies by it after adding the offset: a sum of
        // 300 at zoom 2 gives 150, and a nested object at 0 lands on (0 + 150) * 2 = 300.
        nested->fOffsetX = (scene.fOffsetX + object.fX) / nested->fZoom;
        nested->fOffsetY = (scene.fOffsetY + object.fY) / nested->fZoom;
    }
    if (object.bHidden || object.fAlpha == 0 || object.bInvisible)
        return;
    nested->bNested = true;
    // The flushes keep the nested scene's drawing apart from what was queued before it and what
    // follows.
    dc->Flush();
    nested->Draw(dc, 0);
    nested->Draw(dc, 1);
    dc->Flush();
}

void DrawOverride(DrawContext* dc, McfObject& object, McfFile& scene)
{
    // The replacement is drawn with a null scene, so it uses its own mScene; this scene's offset
    // and alpha must therefore be worked into its fields first. Scene alpha 51 and object alpha
    // 200 give 51 * 200 / 255 = 40.
    McfObject* replacement = object.mOverride;
    replacement->fScaleX = object.fScaleX;
    replacement->fAngle = object.fAngle;
    replacement->fX = scene.fOffsetX + object.fX;
    replacement->fY = scene.fOffsetY + object.fY;
    replacement->fAlpha = static_cast<float>(scene.mAlpha) * object.fAlpha / 255.0f;
    replacement->bQuad = object.bQuad;
    if (replacement->fAlpha == 0 || object.bInvisible)
        return;
    if (replacement->mScene)
        replacement->mScene->LoadImages();
    replacement->Draw(dc, nullptr, nullptr);
}

void DrawQuadTriangles(DrawContext* dc, Kite::Image* image, const McfQuadVertex* quad)
{
    dc->DrawTriangles(image, quad, 2);
}

void DrawPlain(DrawContext* dc, McfObject& object, Kite::Image* image, McfFile& scene)
{
    const int iw = image->GetWidth(), ih = image->GetHeight();
    IntRect source{0, 0, iw, ih};
    // Only the object's own image is drawn whole. Any other image is treated as an atlas, where a
    // valid frame is needed to know which part to take.
    if (image != object.mImage.get()) {
        const Kite::McfFrameRect* r = CurrentFrame(object, scene);
        if (!r)
            return;
        source = IntRect{r->left, r->top, r->right - r->left, r->bottom - r->top};
    }
    // Cut to the image, then by the crop insets.
    const int left = std::max(source.x, 0), top = std::max(source.y, 0);
    const int right = std::min(source.x + source.width, iw), bottom = std::min(source.y + source.height, ih);
    // Example: edges 10 and 110 with crops of 5 left and 15 right give x 15 and width 80. Crops
    // that use up the whole frame leave nothing to draw.
    source = IntRect{left + object.mCropLeft, top + object.mCropTop,
                     right - left - object.mCropRight - object.mCropLeft,
                     bottom - top - object.mCropBottom - object.mCropTop};
    if (source.width <= 0 || source.height <= 0)
        return;

    // Colouring is needed only when the object isn't plain opaque white or the scene is faded. It
    // is switched off again at the end so that later images are not tinted.
    const bool tinted = !(object.fAlpha == 255 && object.mRed == 255 && object.mGreen == 255 && object.mBlue == 255 &&
                          scene.mAlpha == 255);
    dc->SetColorizeImages(tinted);
    if (tinted)
        dc->SetColor(Color(std::clamp(object.mRed, 0, 255), std::clamp(object.mGreen, 0, 255),
                           std::clamp(object.mBlue, 0, 255), ObjectAlphaByte(object, scene)));
    const int w = source.width, h = source.height;
    if (object.fScaleX != 100 || scene.fZoom != 1) {
        const float zoom = scene.fZoom;
        // The size is truncated before it is halved, and the scene zoom comes last: w 50, fScaleX
        // 150, fX 200, no offset and zoom 2 give sw 75, half 37, left edge 326 and width 150.
        const int sw = TruncToInt(w * object.fScaleX / 100.0f);
        const int sh = TruncToInt(h * (object.bUniform ? object.fScaleX : object.fScaleY) / 100.0f);
        // Whole-pixel halves, as the hit test uses.
        const IntRect dest{TruncToInt((object.fX - static_cast<float>(sw / 2) + scene.fOffsetX) * zoom),
                           TruncToInt((object.fY - static_cast<float>(sh / 2) + scene.fOffsetY) * zoom),
                           TruncToInt(static_cast<float>(sw) * zoom), TruncToInt(static_cast<float>(sh) * zoom)};
        dc->DrawImageRect(image, dest, source);
    } else {
        dc->DrawImageSub(image, TruncToInt(object.fX - static_cast<float>(w / 2) + scene.fOffsetX),
                         TruncToInt(object.fY - static_cast<float>(h / 2) + scene.fOffsetY), source);
    }
    dc->SetColorizeImages(false);
}

// Draws the object's video into the object's box. True once the video has
// shown a frame: the object's own frame is then not drawn.
bool DrawObjectVideo(DrawContext* dc, McfObject& object, McfFile& scene)
{
    const float w = static_cast<float>(scene.GetObjectWidth(object.mIndex));
    const float h = static_cast<float>(scene.GetObjectHeight(object.mIndex));
    const float zoom = scene.fZoom;
    object.mVideo->SetBox(TruncToInt((object.fX - w / 2 + scene.fOffsetX) * zoom),
                          TruncToInt((object.fY - h / 2 + scene.fOffsetY) * zoom), TruncToInt(w * zoom),
                          TruncToInt(h * zoom));
    object.mVideo->SetLook(object.fAlpha, object.mRed, object.mGreen, object.mBlue);
    // The draw may fire the video's first-frame action, which may release
    // the video: it is read again afterwards.
    object.mVideo->Draw(dc, &scene);
    if (!scene.bNoSparkles)
        object.bVideoDrawn = true;
    return object.mVideo && object.mVideo->HasShownFrame();
}

} // namespace

// Multiplies first and divides once, in 64 bits so that large values can't overflow: 128 and 128
// give 16384 / 255 = 64. The clamp keeps the result a byte even when either alpha is out of range.
int ObjectAlphaByte(const McfObject& object, const McfFile& scene)
{
    const int64_t product = static_cast<int64_t>(TruncToInt(object.fAlpha)) * scene.mAlpha;
    return static_cast<int>(std::clamp<int64_t>(product / 255, 0, 255));
}

unsigned ObjectVertexColor(const McfObject& object, const McfFile& scene)
{
    auto c = [](int v) { return static_cast<unsigned>(std::clamp(v, 0, 255)); };
    // Clamping before the shift keeps an out-of-range channel from spilling into its neighbour.
    // Alpha 255 with red 255, green 128 and blue 0 gives 0xFFFF8000.
    return (c(ObjectAlphaByte(object, scene)) << 24) | (c(object.mRed) << 16) | (c(object.mGreen) << 8) |
           c(object.mBlue);
}

bool DrawsAsQuad(const McfObject& object, const McfFile& scene)
{
    bool transformed = object.fScaleX != 100 || object.fAngle != 0;
    const bool cameraNearOne = !gZoomEnabled || std::fabs(gZoomScale - 1.0f) < 0.1f;
    // Near a camera zoom of 1, an unrotated object within 10 percent of full size doesn't count as
    // transformed: fScaleX 108 can stay on the plain path, 120 can't. With the zoom enabled at
    // 1.5, 108 needs the quad too.
    if (cameraNearOne && object.fAngle == 0 && std::fabs(object.fScaleX - 100.0f) <= 10.0f)
        transformed = false;
    return scene.bNested || object.bQuad || !object.mAnimations.empty() || scene.fAngle != 0 || transformed;
}

bool DrawsOnlyItsPicture(const McfObject& object)
{
    // Rules out, one by one, what makes Draw leave the sprite path or add something to it. A new
    // kind of attachment or branch in Draw needs a matching test here.
    return object.mNameIndex != -1 && !object.mNested && (!object.mOverride || object.mOverride == &object) &&
           !object.mFx && !object.mParticles && !object.mEffect && object.mVideoKind == 0 && !object.mVideo &&
           (object.mName.empty() || object.mName[0] != '#') && object.mColumns <= 1 && object.mRows <= 1 &&
           !object.bCenterX && !object.bAdditive;
}

Kite::Image* McfObject::OwnImage(const std::string& sceneName)
{
    // A failed lookup is remembered too, so a missing image isn't searched for again at every
    // draw.
    if (!mImage && !bImageLookedUp)
        mImage.reset(Kite::GetAppImage("data/" + sceneName + "/" + mName));
    bImageLookedUp = true;
    return mImage.get();
}

void McfObject::ReleaseOwnImage()
{
    mImage.reset();
    bImageLookedUp = false;
}

void McfObject::Draw(DrawContext* dc, Kite::Image* image, McfFile* scene)
{
    McfFile* owner = scene ? scene : mScene;
    if (!owner)
        return;
    ComputeScreenPosition(*this, *owner);

    // The effect and particles of a nested scene's object are drawn first and so lie beneath that
    // scene. An object with no name index and no nested scene ends here.
    if (mNameIndex == -1 || mNested) {
        Kite::FxDraw(*this, dc);
        DrawObjectParticles(dc, *owner, *this);
        if (!mNested)
            return;
    }
    // The offset is taken off because drawing adds it again: a logical width of 800 and an offset
    // of 50 give fX 350. This overwrites the stored position.
    if (bCenterX)
        fX = static_cast<float>(LogicalWidth(*owner)) / 2 - owner->fOffsetX;

    if (mNested) {
        // Any scene already being drawn further up is skipped, not only the
        // owner: a loop of nested scenes would never end.
        if (dc && mNested != owner && !IsSceneBeingDrawn(mNested))
            DrawNested(dc, *this, *owner);
        return;
    }
    if (mOverride && mOverride != this) {
        if (dc)
            DrawOverride(dc, *this, *owner);
        return;
    }

    // The caller's image comes first, then the scene's atlas, and the object's own image only when
    // there is neither.
    if (!image)
        image = owner->mAtlas.get();
    if (!image) {
        image = OwnImage(owner->mName);
    }
    // The effect may take the sprite's place for this one draw.
    const bool spriteHidden = Kite::FxDrawBehind(*this, dc);
    if (bFxBefore)
        DrawObjectParticles(dc, *owner, *this);
    // Created at the first draw that gets here. The six characters of "VIDEO_" are dropped from
    // the name; the min keeps substr from throwing on a shorter one.
    if (mVideoKind == 1 && !mVideo)
        mVideo = Kite::OwnCutScene(Kite::MakeObjectVideo(mName.substr(std::min<size_t>(6, mName.size()))));
    // Written as a negated test so that an alpha that is not a number returns here as well.
    if (!image || !dc || !(fAlpha > 0))
        return;
    // Until the video has shown a frame this is false, and the object's own sprite is drawn in the
    // meantime.
    if (mVideo && DrawObjectVideo(dc, *this, *owner))
        return;

    if (!mName.empty() && mName[0] == '#') {
        DrawObjectLabel(dc, *this, *owner);
        return;
    }

    if (bAdditive)
        dc->SetDrawMode(1);
    if (spriteHidden) {
        // drawn by the effect
    } else if (DrawsAsQuad(*this, *owner)) {
        if (mColumns > 1 || mRows > 1) {
            DrawObjectGrid(dc, *this, image, *owner);
        } else {
            BuildQuad(image, owner);
            // The vertex colours carry the tint and alpha.
            dc->SetColorizeImages(false);
            // BuildQuad has run even for an invisible object, so mQuad and the "_project" event
            // are kept up to date.
            if (!bInvisible)
                DrawQuadTriangles(dc, image, mQuad);
        }
    } else {
        DrawPlain(dc, *this, image, *owner);
    }
    // Back to the normal mode before the effect and the particles, which would otherwise inherit
    // the additive one.
    dc->SetDrawMode(0);
    Kite::FxDraw(*this, dc);
    if (!bFxBefore)
        DrawObjectParticles(dc, *owner, *this);
}

void McfObject::BuildQuad(Kite::Image* image, McfFile* scene)
{
    if (!scene)
        scene = mScene;
    if (!scene || !image)
        return;
    const Kite::McfFrameRect* r = CurrentFrame(*this, *scene);
    if (!r)
        return;
    // The left crop moves the edge and the right crop comes off the width: a frame from 10 to 110
    // with crops 5 and 15 gives x0 15 and w 80. The lower bound of 0 keeps an oversized crop from
    // turning the quad inside out.
    const float x0 = static_cast<float>(std::max(0, r->left + mCropLeft));
    const float y0 = static_cast<float>(std::max<int>(0, r->top));
    const float w = std::max(0.0f, static_cast<float>(r->right) - x0 - static_cast<float>(mCropRight));
    const float h = std::max(0.0f, static_cast<float>(r->bottom) - y0);
    const float wd = w * fScaleX / 100.0f;
    const float hd = h * (bUniform ? fScaleX : fScaleY) / 100.0f;

    const float iw = static_cast<float>(std::max(1, image->GetWidth()));
    const float ih = static_cast<float>(std::max(1, image->GetHeight()));
    float uL = x0 / iw, vT = y0 / ih, uR = (x0 + w) / iw, vB = (y0 + h) / ih;
    // The object's own image is sampled half a pixel inside its edges, so that filtering doesn't
    // reach past them: a full 64 pixel width runs from 0.5 / 64 to 63.5 / 64.
    if (image == mImage.get()) {
        uL = (x0 + 0.5f) / iw;
        vT = (y0 + 0.5f) / ih;
        uR = (x0 + w - 0.5f) / iw;
        vB = (y0 + h - 0.5f) / ih;
    }
    const uint32_t color = ObjectVertexColor(*this, *scene);

    // Corners run clockwise from the top left, relative to the centre; mCorners, U and V below use
    // the same index and must keep this order.
    float cx[4] = {-wd / 2, wd / 2, wd / 2, -wd / 2};
    float cy[4] = {-hd / 2, -hd / 2, hd / 2, hd / 2};
    float c = 1, s = 0;
    if (fAngle != 0) {
        const float a = fAngle * std::numbers::pi_v<float> / 180.0f;
        c = std::cos(a);
        s = std::sin(a);
    }
    float X[4], Y[4];
    for (int k = 0; k < 4; ++k) {
        // With y growing downwards, a positive fAngle turns counter-clockwise: at 90 degrees the
        // corner offset (10, 0) becomes (0, -10), above the centre.
        X[k] = (cx[k] * c + cy[k] * s + fX + static_cast<float>(mCropLeft) - static_cast<float>(mCropRight) / 2 +
                scene->fOffsetX) *
               scene->fZoom;
        Y[k] = (cy[k] * c - cx[k] * s + fY + scene->fOffsetY) * scene->fZoom;
        // A corner object pulls its corner along by the way it has moved from home, unscaled by
        // the zoom: from 50 to 65 adds 15 to X.
        if (const McfObject* corner = mCorners[k]) {
            X[k] += corner->fX - corner->fHomeX;
            Y[k] += corner->fY - corner->fHomeY + scene->fOffsetY;
        }
    }
    // The scene's own angle turns the finished corners about the scene's offset point. That point
    // is multiplied by the zoom first, because X and Y already include it.
    if (scene->fAngle != 0) {
        const float a = scene->fAngle * std::numbers::pi_v<float> / 180.0f;
        const float sc = std::cos(a), ss = std::sin(a);
        const float ox = scene->fOffsetX * scene->fZoom, oy = scene->fOffsetY * scene->fZoom;
        for (int k = 0; k < 4; ++k) {
            const float dx = X[k] - ox, dy = Y[k] - oy;
            X[k] = sc * dx + ss * dy + ox;
            Y[k] = sc * dy - ss * dx + oy;
        }
    }
    const float U[4] = {uL, uR, uR, uL}, V[4] = {vT, vT, vB, vB};
    // Two triangles that share the diagonal from top left to bottom right.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        const int k = kOrder[i];
        mQuad[i].x = X[k];
        mQuad[i].y = Y[k];
        mQuad[i].z = 0;
        mQuad[i].color = color;
        mQuad[i].u = U[k];
        mQuad[i].v = V[k];
    }

    // Sent only once all six vertices are filled in, since the event comes before Draw passes
    // mQuad on. The cache spares later draws the script lookup: 1 sends at once, 2 skips.
    if (mHandlerCache[kSlotProject] == 1 ||
        (mHandlerCache[kSlotProject] != 2 && mScript && mScript->FindAction("_project"))) {
        mHandlerCache[kSlotProject] = 1;
        scene->SendEvent("_project", this, false, kSlotNone);
    } else {
        mHandlerCache[kSlotProject] = 2;
    }
}
