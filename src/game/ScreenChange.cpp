#include "game/ScreenSelect.h"

#include "base/Globals.h"
#include "base/FileUtil.h"
#include "game/AppServices.h"
#include "game/GameMenu.h"
#include "game/Player.h"
#include "game/PlayerCall.h"
#include "graphics/Image.h"
#include "graphics/ImageSource.h"
#include "script/LuaHost.h"

#include <cstdint>

namespace Kite {

namespace {

// Bytes of an image as it stands (an image not decoded yet counts its
// known size, 0 before the first decode).
int64_t ImageBytes(const Image* image)
{
    return image ? static_cast<int64_t>(image->mWidth) * image->mHeight * 4 : 0;
}

int64_t SceneImageBytes(const McfFile& scene)
{
    int64_t bytes = ImageBytes(scene.mAtlas.get()) + ImageBytes(scene.mBackground.get());
    for (const auto& object : scene.mObjects) {
        if (object->mNested)
            bytes += ImageBytes(object->mNested->mAtlas.get()) + ImageBytes(object->mNested->mBackground.get());
        bytes += ImageBytes(object->mImage.get());
    }
    return bytes;
}

void FreeSceneImages(McfFile& scene)
{
    scene.mAtlas.reset();
    scene.mBackground.reset();
    scene.bImagesPending = true;
    for (const auto& object : scene.mObjects) {
        if (McfFile* nested = object->mNested) {
            nested->mAtlas.reset();
            nested->mBackground.reset();
            nested->bImagesPending = true;
        }
        object->ReleaseOwnImage();
    }
}

} // namespace

void ScreenSelect::PublishImageMemory()
{
    int64_t bytes = 0;
    for (const ScreenEntry& screen : Screens)
        if (screen.mScene)
            bytes += SceneImageBytes(*screen.mScene);
    SetLuaNumber("screensmemory", static_cast<double>(bytes));
}

void ScreenSelect::FreeImagesExcept(int keepA, int keepB)
{
    for (int i = 0; i < ScreenCount(); ++i)
        if (i != keepA && i != keepB && Screens[static_cast<size_t>(i)].mScene)
            FreeSceneImages(*Screens[static_cast<size_t>(i)].mScene);
}

// Screens are never removed while the manager lives, so the two records
// stay valid through every script and command the change runs.
void ScreenSelect::ChangeScreen(int index)
{
    if (mItemsScene)
        for (const auto& object : mItemsScene->mObjects)
            object->bHint = false;
    mHoverObject = -1;
    if (index < 0 || index >= ScreenCount() || !mGame)
        return;
    PlayerCall call(*mGame);

    const int from = ActiveScreenID;
    ScreenEntry& a = Screens[static_cast<size_t>(from)];
    ScreenEntry& n = Screens[static_cast<size_t>(index)];
    const bool differ = index != from;
    const bool bothFull = !a.IsCloseUp() && !n.IsCloseUp();

    // Fade out first; the update calls again once the screen is black.
    if (differ && bothFull && a.bTransition && n.bTransition) {
        if (mPendingScreen == -1 && fBlackAlpha < 255) {
            mPendingScreen = index;
            return;
        }
        mPendingScreen = -1;
    }

    PublishImageMemory();
    if (differ && bothFull)
        FreeImagesExcept(from, index);

    if (differ && a.IsCloseUp() && n.mName != a.mParentName) {
        bClosing = false;
        ShowMessage("", 5.0f);
    }

    gZoomOffsetX = 0;
    gZoomOffsetY = 0;
    gZoomScale = 1;

    // Sounds waiting for more than half a second would play on the wrong
    // screen.
    mGame->RemoveDelayedCommandsIf(
        [](const DelayedCommand& e) { return e.mCommand.mCode == Cmd::Sfx && e.fSeconds > 0.5f; });

    SetAppString("BLACKBARTEXT", "");
    if (mGuiPanel)
        mGuiPanel->SendEvent("_bbt", nullptr, false, kSlotNone);

    if (differ) {
        if (bothFull) {
            StopSceneVideos();
        } else if (n.mName == a.mParentName && !bClosing) {
            // Back to the parent: the close-up shrinks first, and the
            // update calls again once it has closed.
            bZoomClosing = true;
            SetAppString("BLACKBARTEXT", "");
            if (mGuiPanel)
                mGuiPanel->SendEvent("_bbt", nullptr, false, kSlotNone);
            bClosing = true;
            a.mScene->SendEvent("_leaving", nullptr, true, kSlotNone);
            return;
        }
    }

    RunInitAction(a, "LEAVE", true);
    if (mGuiPanel)
        mGuiPanel->SendEvent("_leave", nullptr, false, kSlotNone);
    a.mScene->SendEvent("_leave", nullptr, true, kSlotNone);

    if (a.IsCloseUp())
        SoundSchemeEvent("leave", StringToLower(a.mParentName));
    SoundSchemeEvent("leave", a.mScene->mName);

    // A is still the active screen: the overlay's end events see its scene.
    StopGameVideo();

    if (bothFull) {
        McfFile& scene = *a.mScene;
        // Walked by index, each video read again: the end events run
        // scripts.
        for (size_t i = 0; i < scene.mObjects.size(); ++i) {
            CutScene* video = scene.mObjects[i]->mVideo.get();
            if (!video || !video->HasClip() || !video->HasShownFrame())
                continue;
            video->Stop();
            if (i < scene.mObjects.size() && scene.mObjects[i]->mVideo.get() == video)
                video->UpdateAndFireEvents(0, mGame, &scene);
        }
        for (size_t i = 0; i < scene.mObjects.size(); ++i)
            scene.mObjects[i]->mVideo.reset();
    }

    if (!a.IsCloseUp())
        PrevScreenID = from;
    if (PrevScreenID != -1 && a.mPuzzle)
        a.mPuzzle->MouseUp(mMouseX, mMouseY, 0);

    if (bothFull && a.bTransition && n.bTransition)
        fBlackAlpha = 255;

    SetLuaString("prevscreen", a.mName);
    ActiveScreenID = index;
    SetLuaString("screen", n.mName);

    n.mScene->ClearHint();
    if (n.IsCloseUp()) {
        bZoomClosing = false;
        fZoomProgress = 0.005f;
        PlayGameSound("gui/zoomin", 1.0f, 1.0f, false, false);
    } else {
        // A full screen is drawn over its background picture; without one
        // it stays black behind its objects.
        McfFile& scene = *n.mScene;
        scene.LoadImages();
        if (!scene.mBackground)
            LogMissingImage("data/" + scene.mName + "/" + scene.mName + "_bg");
    }
    n.mScene->bHintToPanel = false;
    for (const auto& object : n.mScene->mObjects)
        object->bHint = false;

    mGame->Command("updateplusitemsnow", "");
    if (n.mPuzzle)
        n.mPuzzle->FastForward();

    n.mScene->SendEvent("_enter", nullptr, true, kSlotNone);
    if (!n.IsCloseUp())
        CallLuaFunction("globalenter");
    RunInitAction(n, "ENTER", true);
    mGame->ExecuteCommand(Cmd::Set, StringToUpper(n.mName + "_VISITED"), nullptr, nullptr, nullptr, false);

    if (n.IsCloseUp())
        SoundSchemeEvent("enter", StringToLower(n.mParentName));
    SoundSchemeEvent("enter", n.mScene->mName);

    if (bothFull && bSavePending && mGame->DelayedCommandCount() == 0) {
        // The flag stays set when nothing was written: a later change tries
        // again.
        bSaving = true;
        if (mGame->mMainMenu && mGame->mMainMenu->SaveCurrentProfile())
            bSavePending = false;
        bSaving = false;
    }
}

} // namespace Kite
