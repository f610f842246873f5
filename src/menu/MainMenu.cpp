#include "menu/MainMenu.h"

#include "base/ScreenSizes.h"
#include "app/AppBase.h"
#include "app/GameApp.h"
#include "game/AppServices.h"
#include "game/DownloadProgress.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "graphics/StartupFonts.h"
#include "menu/Dialogs.h"
#include "script/LuaHost.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace Kite {

namespace {

void FillScreen(DrawContext* dc, int alpha)
{
    if (!dc)
        return;
    dc->SetColor(Color(0, 0, 0, alpha));
    dc->FillRect(0, 0, static_cast<float>(LogicalScreenWidth()), static_cast<float>(LogicalScreenHeight()));
}

// The object's right crop for a bar filled to the percent, from the left.
void CropBar(McfFile& scene, const char* name, int percent)
{
    McfObject* bar = scene.FindObject(name);
    if (!bar)
        return;
    const int w = scene.GetObjectWidth(bar->mIndex);
    bar->mCropRight = w - w * percent / 100;
}

} // namespace

std::string CurrentPlayerName()
{
    const auto* menu = dynamic_cast<const MainMenu*>(InstalledGameMenu());
    return menu ? menu->mProfileName : std::string();
}

MainMenu::MainMenu(GameApp* app, const Adopter& adopt)
    : CEventListener(7, nullptr), McfFile("MainMenu", false), mApp(app)
{
    mScene = this;
    // Full screen, not skippable unless its own settings offer it, playing,
    // not looping.
    InstallGameMenu(this);
    mOpeningVideo = OwnIntro(new Intro(app, "preintro", false, false, false, true));
    SendEvent("_enter");
}

MainMenu::~MainMenu()
{
    mOpeningVideo.reset();
    mPlayer.reset();
    CloseAllDialogs();
    RemoveGameMenu(this);
}

void MainMenu::Update(float elapsed)
{
    const float seconds = elapsed * 0.01f;
    DeleteClosedDialogs();

    if (bStarting) {
        const bool wasBelow = fTransition < 1;
        fTransition += seconds;
        if (wasBelow && fTransition >= 1) {
            if (GameBusy()) {
                // A game that runs a command now is replaced on a later
                // frame, when the command is over.
                fTransition = std::nextafter(1.0f, 0.0f);
                return;
            }
            fTransition = 1;
            SaveLastProfile(mProfileName);
            MakeGame();
        }
        return;
    }

    // The opening video "preintro" plays here, alone, until it ends.

    if (bReturnToMenu && gDialogStack.empty() && !GameBusy())
        ReturnToMenu();

    if (mPlayer) {
        CEventListener& game = *mPlayer;
        game.Update(elapsed);
    } else {
        McfFile::Update(elapsed);
        fMenuFade = std::max(0.0f, fMenuFade - seconds);
    }

    if (DialogModal* top = TopDialog())
        top->Update(elapsed);
}

void MainMenu::Update(float elapsed)
{
    if (mOpeningVideo && !mOpeningVideo->IsFinished()) {
        mOpeningVideo->Update(elapsed);
        // The menu scene shows through while the video fades.
        if (!mOpeningVideo || mOpeningVideo->fFade < 1)
            McfFile::Update(elapsed);
        return;
    }
    mOpeningVideo.reset();
    McfFile::Update(elapsed);
}

void MainMenu::Draw(DrawContext* dc)
{
    SetGameCursor("");
    if (bStarting && fTransition >= 0.5f) {
        DrawLoadingScreen(dc);
        return;
    }
    if (!mOpeningVideo || mOpeningVideo->fFade < 1) {
        McfFile::Draw(dc, 0);
        McfFile::Draw(dc, 1);
    }
    if (mOpeningVideo) {
        Intro* video = mOpeningVideo.get();
        const bool shownBefore = video->bFrameShown;
        if (!shownBefore && dc && gAppBase) {
            dc->SetColorizeImages(false);
            dc->SetColor(Color(0, 0, 0, 255));
            dc->FillRect(0, 0, static_cast<float>(gAppBase->mWidth), static_cast<float>(gAppBase->mHeight));
        }
        video->Draw(dc, nullptr);
        // Scripts of the skip scene run during the draw: the video is read
        // again afterwards.
        if (!shownBefore && mOpeningVideo.get() == video && video->bFrameShown && mApp)
            mApp->PlaySound("preintro", 1.0f, 1.0f, false, false);
    }
}

void MainMenu::MouseMove(int x, int y)
{
    if (mOpeningVideo)
        mOpeningVideo->MouseMove(x, y);
    else
        McfFile::MouseMove(x, y);
}

void MainMenu::MouseDown(int x, int y, int button)
{
    if (mOpeningVideo)
        mOpeningVideo->MouseDown(x, y, button);
    else
        McfFile::MouseDown(x, y);
}

void MainMenu::MouseUp(int x, int y, int button)
{
    if (mOpeningVideo)
        mOpeningVideo->MouseUp(x, y, button);
    else
        McfFile::MouseUp(x, y);
}

void MainMenu::KeyChar(int character)
{
    if (mOpeningVideo)
        mOpeningVideo->KeyChar(character);
}

void MainMenu::KeyDown(int key)
{
    if (mOpeningVideo)
        mOpeningVideo->KeyDown(key);
}

void MainMenu::Command(const std::string& text, const std::string& argument)
{
    if (mOpeningVideo)
        mOpeningVideo->Command(text, argument);
    if (CutScene* cutScene = GetGameCutScene())
        cutScene->Command(text, argument);
    if (mPlayer)
        mPlayer->Command(text, argument);
}

} // namespace Kite
