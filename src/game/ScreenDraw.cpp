#include "game/ScreenSelect.h"

#include "base/Globals.h"
#include "base/Types.h"
#include "game/AppServices.h"
#include "game/Player.h"
#include "game/PlayerCall.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "base/TruncToInt.h"
#include "script/LuaHost.h"

#include <cmath>

namespace Kite {

namespace {

struct ZoomState {
    bool enabled = false;
    float scale = 1, offsetX = 0, offsetY = 0;

    static ZoomState Now() { return {gZoomEnabled, gZoomScale, gZoomOffsetX, gZoomOffsetY}; }
    void Restore() const
    {
        gZoomEnabled = enabled;
        gZoomScale = scale;
        gZoomOffsetX = offsetX;
        gZoomOffsetY = offsetY;
    }
};

void WholeScreenClip(DrawContext* dc)
{
    if (dc)
        dc->SetClipRect(0, 0, LogicalScreenWidth(), LogicalScreenHeight());
}

void FillBlack(DrawContext* dc, int alpha)
{
    if (!dc)
        return;
    dc->SetColor(Color(0, 0, 0, alpha));
    dc->FillRect(0, 0, static_cast<float>(LogicalScreenWidth()), static_cast<float>(LogicalScreenHeight()));
    dc->SetColor(Color(255, 255, 255, 255));
}

// "globaldraw" for a screen's scene, with that scene as the script context.
void GlobalDraw(DrawContext* dc, McfFile* scene, const std::string& screenName)
{
    SetLuaContext(scene, nullptr);
    SetLuaGraphics(dc);
    SetLuaString("globalscreen", screenName);
    CallLuaFunction("globaldraw", scene, nullptr);
    SetLuaGraphics(nullptr);
}

int CentringOffset() { return LogicalScreenWidth() / 2 - GameLayoutWidth() / 2; }

// The top-left corner of a close-up's frame, placed by its first object.
struct FramePlace {
    float left = 0, top = 0;
};
FramePlace CloseUpFrame(const McfFile& scene)
{
    const McfObject& first = *scene.mObjects.front();
    return {static_cast<float>(GetLuaNumber("ZOOMDX") + first.fX + scene.fOffsetX - scene.GetObjectWidth(0) / 2),
            first.fY + scene.fOffsetY - static_cast<float>(scene.GetObjectHeight(0) / 2)};
}

} // namespace

void ScreenSelect::Draw(DrawContext* dc)
{
    if (Screens.empty() || !mGame)
        return;
    PlayerCall call(*mGame);
    const bool modal = IsModalDialogOpen();
    // The cut-scene as the frame starts decides what this frame shows; the
    // scripts that the draw runs may stop or replace it, so the player
    // itself is read again where it is drawn.
    const bool cutScene = mGame->mIntro != nullptr;
    // A full-screen cut-scene at full fade covers the screen, which is then
    // not drawn; an overlay covers only its own place.
    const bool clearView = !cutScene || mGame->mIntro->IsInScene() || mGame->mIntro->GetFade() < 1;
    ScreenEntry& active = Screens[static_cast<size_t>(ActiveScreenID)];
    McfFile& scene = *active.mScene;
    const bool closeUp = active.IsCloseUp();

    if (!modal) {
        if (!mHeldItem && mHoverCursor && !cutScene && !bCloseHover && !bCloseRequested)
            SetGameCursorObject(mHoverCursor);
        else
            SetGameCursor("cursor");
    }

    gZoomEnabled = false;
    WholeScreenClip(dc);
    if (mItemsScene)
        mItemsScene->Draw(nullptr);
    scene.Draw(nullptr);
    scene.bNoSparkles = modal || TruncToInt(GetLuaNumber("PARAM_1")) == 0;

    bool main = true;
    if (closeUp && !cutScene && modal)
        main = false;
    if (closeUp && !active.bTransition && bZoomClosing)
        main = false;

    if (closeUp)
        DrawParentBackdrop(dc, active, clearView);

    if (scene.fShakeTime <= 0) {
        scene.fOffsetX = scene.fRestOffsetX = static_cast<float>(CentringOffset());
        scene.fOffsetY = scene.fRestOffsetY = 0;
    }

    mHoverObject = -1;
    if (main && active.mPuzzle)
        active.mPuzzle->DrawUnderPanel(dc);

    const float p = fZoomProgress;
    if (closeUp && p > 0) {
        const float k = (p - 0.005f) / 0.995f;
        const int w = scene.mScreenWidth, h = scene.mScreenHeight;
        gZoomEnabled = true;
        gZoomScale = p;
        gZoomOffsetX = (1 - p) / p * ((TruncToInt(scene.fOffsetX) - mZoomOriginX + w) * k + mZoomOriginX);
        gZoomOffsetY = (1 - p) / p * ((TruncToInt(scene.fOffsetY) - mZoomOriginY + h / 2) * k + mZoomOriginY);
        const float a = p < 0.505f ? (p - 0.005f) * 2 : 1.0f;
        scene.mAlpha = scene.mBackground ? TruncToInt(255 * a) : 255;
    }
    const ZoomState preCamera = ZoomState::Now();

    const bool framed = closeUp && !scene.mObjects.empty();
    const int w0 = framed ? scene.GetObjectWidth(0) : 0, h0 = framed ? scene.GetObjectHeight(0) : 0;
    if (framed) {
        gZoomEnabled = false;
        WholeScreenClip(dc);
        if (main && clearView)
            scene.SendEvent("_predrawnoscale", nullptr, false, kSlotNone);
        gZoomEnabled = preCamera.enabled;
        if (main && clearView)
            scene.SendEvent("_predraw", nullptr, false, kSlotNone);
        const FramePlace frame = CloseUpFrame(scene);
        if (!active.bFromInventory && dc)
            dc->SetClipRect(TruncToInt(frame.left), TruncToInt(frame.top), scene.mScreenWidth - 1, scene.mScreenHeight);
    }

    // The camera: "#CAMERA" shows the part of the scene it stands on, its
    // scale in percent. A scale that is not above 0 or not finite gives no
    // view: no camera for this draw.
    mCameraObject = scene.FindObject("#CAMERA");
    if (mCameraObject && std::isfinite(mCameraObject->fScaleX) && mCameraObject->fScaleX > 0) {
        int cx = TruncToInt(mCameraObject->fX), cy = TruncToInt(mCameraObject->fY);
        if (framed) {
            const McfObject& first = *scene.mObjects.front();
            cx = TruncToInt(cx - (first.fX - w0 / 2));
            cy = TruncToInt(cy - (first.fY - h0 / 2));
        }
        const int width = scene.mBackground ? scene.mBackground->GetWidth() : scene.mScreenWidth;
        const int height = scene.mBackground ? scene.mBackground->GetHeight() : scene.mScreenHeight;
        const float s = 100 / mCameraObject->fScaleX, i = 1 / s;
        if (!gZoomEnabled) {
            gZoomEnabled = true;
            gZoomScale = s;
            gZoomOffsetX = static_cast<float>(width / 2 - cx) + (i * static_cast<float>(width / 2) - width / 2);
            gZoomOffsetY = static_cast<float>(height / 2 - cy) + (i * static_cast<float>(height / 2) - height / 2);
        } else {
            gZoomOffsetX += static_cast<float>(width / 2 - cx) + (width * i - width);
            gZoomOffsetY += static_cast<float>(height / 2 - cy) + (i * static_cast<float>(height / 2) - height / 2);
            gZoomScale *= s;
        }
    }

    const float zoomDx = GetLuaNumber("ZOOMDX");
    if (main && clearView) {
        if (gZoomScale > 1.0f)
            scene.bNested = true;
        gZoomOffsetX += zoomDx;
        scene.Draw(dc, 0);
        McfObject* held = mHeldItem ? mHeldItem->mCursorObject : nullptr;
        const bool wasHidden = held && held->bHidden;
        if (held)
            held->bHidden = true;
        mHoverObject = scene.FindObjectAt(mMouseX, mMouseY, 6, 0);
        if (held)
            held->bHidden = wasHidden;
        if (!closeUp)
            GlobalDraw(dc, &scene, active.mName);
        gZoomOffsetX -= zoomDx;
        scene.bNested = false;
    }
    if (main && active.mPuzzle)
        active.mPuzzle->Draw(dc);

    const ZoomState camera = ZoomState::Now();
    preCamera.Restore();
    gZoomEnabled = false;
    WholeScreenClip(dc);

    if (CutScene* intro = mGame->mIntro.get(); intro && intro->IsInScene()) {
        if (framed) {
            const FramePlace frame = CloseUpFrame(scene);
            intro->SetPosition(TruncToInt(frame.left), TruncToInt(frame.top));
        } else {
            intro->SetPosition(TruncToInt(scene.fOffsetX), TruncToInt(scene.fOffsetY));
        }
        intro->Draw(dc, &scene);
        gZoomEnabled = false;
        // The overlay hides the scene until its first frame; the draw may
        // have ended it, so it is read again.
        if (mGame->mIntro && !mGame->mIntro->HasShownFrame() && !mGame->mIntro->FadesIn())
            FillBlack(dc, 255);
    }

    if (closeUp && main)
        DrawCloseUpFrame(dc, scene);

    gZoomScale = camera.scale;
    gZoomOffsetX = camera.offsetX;
    gZoomOffsetY = camera.offsetY;

    if (main && clearView) {
        gZoomEnabled = true;
        gZoomOffsetX += zoomDx;
        scene.Draw(dc, 1);
        gZoomEnabled = false;
        gZoomOffsetX -= zoomDx;
    }

    if (bPanelShown) {
        if (mGuiPanel)
            mGuiPanel->Draw(dc, 0);
        if (mItemsScene)
            mItemsScene->Draw(dc, 1);
    }

    WholeScreenClip(dc);
    scene.SendEvent("_drawinterface", nullptr, false, kSlotNone);
    if (mGuiPanel)
        mGuiPanel->SendEvent("_drawinterface", nullptr, false, kSlotNone);

    if (main && fZoomProgress == 1.0f && active.mPuzzle)
        active.mPuzzle->DrawOverlay(dc);

    WholeScreenClip(dc);
    if (McfObject* cursor = mHeldItem ? mHeldItem->mCursorObject : nullptr) {
        cursor->fX = static_cast<float>(mMouseX) - (cursor->mScene ? cursor->mScene->fOffsetX : 0.0f);
        cursor->fY = static_cast<float>(mMouseY);
        cursor->Draw(dc, nullptr, nullptr);
    }

    if (fBlackAlpha > 0)
        FillBlack(dc, TruncToInt(fBlackAlpha));

    DrawBackCursor(active, scene);
}

// The parent screen behind a close-up: it grows by up to a tenth about the
// point the close-up opens from and darkens as the close-up opens.
void ScreenSelect::DrawParentBackdrop(DrawContext* dc, ScreenEntry& active, bool clearView)
{
    ScreenEntry* parent = Screen(FindScreen(active.mParentName));
    if (!parent)
        return;
    const float k = (fZoomProgress - 0.005f) / 0.995f;
    McfFile& scene = *parent->mScene;
    scene.bNoSparkles = true;
    gZoomScale = 1 + 0.1f * k;
    gZoomOffsetX = mZoomOriginX * (1 - gZoomScale);
    gZoomOffsetY = mZoomOriginY * (1 - gZoomScale);
    gZoomEnabled = true;
    scene.bNested = true;
    scene.Draw(dc, 0);
    GlobalDraw(dc, &scene, parent->mName);
    scene.bNested = false;
    if (clearView && parent->mPuzzle)
        parent->mPuzzle->Draw(dc);
    gZoomEnabled = false;
    FillBlack(dc, TruncToInt(k * 150));
}

// The frame around a close-up with its close button; it grows with the
// close-up's zoom.
void ScreenSelect::DrawCloseUpFrame(DrawContext* dc, McfFile& scene)
{
    gZoomEnabled = true;
    ScreenEntry* active = ActiveScreen();
    if (mFrameScene && active && !active->bFromInventory) {
        McfFile& frame = *mFrameScene;
        frame.Draw(nullptr);
        frame.fOffsetX = static_cast<float>(GetLuaNumber("ZOOMDX") +
                                            (LogicalScreenWidth() / 2 - GameLayoutNarrowWidth() / 2) +
                                            (scene.fOffsetX - CentringOffset()));
        frame.fOffsetY = scene.fOffsetY - static_cast<float>(320 - GameLayoutHeight() / 2);
        frame.mAlpha = scene.mAlpha;
        frame.FindObjectOrDummy("FRAME")->Draw(dc, nullptr, nullptr);
        mCloseButton = frame.FindObject("CLOSE");
        frame.FindObjectOrDummy("CLOSE")->Draw(dc, nullptr, nullptr);
        if (bCloseHover)
            frame.FindObjectOrDummy("CLOSE_HIGHLIGHT")->Draw(dc, nullptr, nullptr);
        if (bCloseRequested)
            frame.FindObjectOrDummy("CLOSE_PRESSED")->Draw(dc, nullptr, nullptr);
    }
    gZoomEnabled = false;
}

// Outside an open close-up's frame the cursor points back down, where a
// click there leaves the close-up.
void ScreenSelect::DrawBackCursor(ScreenEntry& active, McfFile& scene)
{
    if (!active.IsCloseUp() || fZoomProgress < 1.0f || mHeldItem || active.bFromInventory || scene.mBackground ||
        scene.mObjects.empty() || !OutsideClickCloses())
        return;
    const FramePlace frame = CloseUpFrame(scene);
    const int left = TruncToInt(frame.left), top = TruncToInt(frame.top);
    const bool outside = mMouseX <= left - 10 || mMouseX >= left + scene.mScreenWidth + 20 || mMouseY <= top - 20 ||
                         mMouseY >= top + scene.mScreenHeight + 10;
    if (outside && !IsPointBlocked(mMouseX, mMouseY))
        SetGameCursor("down");
}

} // namespace Kite
