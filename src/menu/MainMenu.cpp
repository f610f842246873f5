#include "menu/MainMenu.h"

#include "base/ScreenSizes.h"
#include "base/SoundEvents.h"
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
    InstallGameMenu(this);
    mLoadingScene = SharedScene("loading");

    const std::string defaultName = GetAppString("DEFAULT_PLAYER");
    mProfileName = defaultName;
    LoadLastProfile(mProfileName);
    if (mProfileName.empty())
        mProfileName = defaultName;

    ListProfiles();

    if (adopt)
        adopt(this);

    // Full screen, not skippable unless its own settings offer it, not
    // looping, playing.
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
            } else {
                fTransition = 1;
                SaveLastProfile(mProfileName);
                MakeGame();
            }
        }
        // A modal dialog that a screen's script opens while the game loads
        // holds the loading until it has its answer: it fades and ends here.
        if (DialogModal* top = TopDialog())
            top->Update(elapsed);
        return;
    }

    // The opening video plays alone until it has finished; the menu scene
    // shows through while it fades.
    if (mOpeningVideo && !mOpeningVideo->IsFinished()) {
        mOpeningVideo->Update(elapsed);
        if (!mOpeningVideo || mOpeningVideo->fFade < 1)
            McfFile::Update(elapsed);
        return;
    }
    mOpeningVideo.reset();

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

void MainMenu::MakeGame()
{
    // The old game goes before the new one is made: nothing may reach it
    // while it is deleted.
    std::unique_ptr<Player> old = std::move(mPlayer);
    old.reset();
    mPlayer = std::make_unique<Player>(mApp, this);
    SendSoundEvent("reset", nullptr);
    mPlayer->NewSession(false, bBonusChapter);
}

void MainMenu::ReturnToMenu()
{
    bStarting = false;
    mLoadingPercent = 0;
    fTransition = 0;
    StopGameSounds();
    SetGameCursor("cursor");
    fMenuFade = 1;
    bReturnToMenu = false;
    // The summary is reset only for a profile without a name: a finished
    // game has just marked it (bRestart), which must be kept.
    if (mProfileName.empty()) {
        mProfileName = GetAppString("DEFAULT_PLAYER");
        mProfile.Reset();
    }
    SaveProfile(mProfileName, true);
    std::unique_ptr<Player> game = std::move(mPlayer);
    game.reset();
    ListProfiles();
    SendEvent("_enter");
}

void MainMenu::Draw(DrawContext* dc)
{
    SetGameCursor("");
    if (bStarting && fTransition >= 0.5f) {
        DrawLoadingScreen(dc);
        return;
    }
    if (mPlayer) {
        // The menu's pictures are not needed while a game runs.
        mAtlas.reset();
        mBackground.reset();
        bImagesPending = true;
        CEventListener& game = *mPlayer;
        game.Draw(dc);
        DrawDialogs(dc);
        return;
    }
    DrawMenu(dc);
}

void MainMenu::DrawMenu(DrawContext* dc)
{
    // Centred and bottom-aligned on the logical screen.
    const ScreenSizes* screen = ScreenSizes::Installed();
    if (screen) {
        fOffsetX = static_cast<float>((screen->LogicalWidth() - screen->GameWidth()) / 2);
        fOffsetY = static_cast<float>(screen->LogicalHeight() - screen->GameHeight());
    }

    if (!mOpeningVideo || mOpeningVideo->fFade < 1) {
        McfFile::Draw(dc, 0);
        McfFile::Draw(dc, 1);
        if (dc && screen) {
            dc->SetFont(gMedFont);
            dc->SetColor(Color(255, 255, 255, 255));
            dc->WriteString("v1.0", screen->LogicalWidth() - 100, screen->LogicalHeight() - 10, 0, -1);
        }
        if (fMenuFade > 0)
            FillScreen(dc, std::min(255, static_cast<int>(fMenuFade * 255)));
    }
    if (mOpeningVideo) {
        DrawOpeningVideo(dc);
        return;
    }

    if (dc)
        dc->SetColorizeImages(false);
    if (DownloadProgress() < 100 && mLoadingScene && screen) {
        // The download bar: the status bar once where it stands, then the
        // scene placed above the bottom with the bar cropped to the percent.
        if (McfObject* status = mLoadingScene->FindObject("lbarstatus"))
            status->Draw(dc, mLoadingScene->mAtlas.get(), mLoadingScene);
        const int bar = mLoadingScene->FindObjectIndex("lbar");
        mLoadingScene->fOffsetX =
            static_cast<float>(screen->LogicalWidth() / 2 - mLoadingScene->GetObjectWidth(bar) / 2);
        mLoadingScene->fOffsetY =
            static_cast<float>(screen->LogicalHeight() - mLoadingScene->GetObjectHeight(bar) - 400);
        if (McfObject* status = mLoadingScene->FindObject("lbarstatus")) {
            status->fAlpha = 255;
            status->mRed = status->mGreen = status->mBlue = 255;
        }
        CropBar(*mLoadingScene, "lbarstatus", DownloadProgress());
        mLoadingScene->Draw(dc, 0);
        mLoadingScene->Draw(dc, 1);
    }
    if (!bStarting)
        DrawLogo(dc);
    DrawDialogs(dc);

    if (bStarting) {
        FillScreen(dc, std::min(255, static_cast<int>(fTransition * 2 * 255)));
        DrawLogo(dc);
    }
}

void MainMenu::DrawOpeningVideo(DrawContext* dc)
{
    Intro* video = mOpeningVideo.get();
    const bool shownBefore = video->bFrameShown;
    if (!shownBefore) {
        if (dc)
            dc->SetColorizeImages(false);
        FillScreen(dc, 255);
    }
    video->Draw(dc, nullptr);
    // Scripts of the skip scene run during the draw: the video is read
    // again afterwards.
    if (!shownBefore && mOpeningVideo.get() == video && video->bFrameShown)
        PlayGameSound("preintro", 1.0f, 1.0f, false, false);
}

void MainMenu::DrawLoadingScreen(DrawContext* dc)
{
    FillScreen(dc, 255);
    if (dc) {
        dc->SetColor(Color(255, 255, 255, 255));
        dc->SetColorizeImages(false);
    }
    if (mLoadingScene) {
        mLoadingScene->mAlpha = std::clamp(static_cast<int>((fTransition - 0.5f) * 2 * 255), 0, 255);
        if (const ScreenSizes* screen = ScreenSizes::Installed())
            mLoadingScene->fOffsetX =
                static_cast<float>(screen->LogicalWidth() / 2 - screen->GameWidth() / 2);
    }

    // The game's scripts load two a frame; at 100 the saved game loads.
    for (int i = 0; i < 2 && mPlayer && bStarting; ++i) {
        mLoadingPercent = mPlayer->LoadNextScript();
        if (mLoadingPercent == 100) {
            bStarting = false;
            LoadGame(mProfileName);
            CallLuaFunction("loadcomplete");
        }
    }

    if (mLoadingScene) {
        CropBar(*mLoadingScene, "lbarstatus", mLoadingPercent);
        mLoadingScene->Draw(dc, 0);
        mLoadingScene->Draw(dc, 1);
    }
    DrawDialogs(dc);
}

void MainMenu::DrawDialogs(DrawContext* dc)
{
    // Walked by index: a dialog's draw handlers may end dialogs.
    for (size_t i = 0; i < gDialogStack.size(); ++i)
        gDialogStack[i]->Draw(dc);
}

void MainMenu::DrawLogo(DrawContext* dc)
{
    if (McfObject* logo = FindObject("LOGO"))
        logo->Draw(dc, mAtlas.get(), this);
}

bool MainMenu::IsDialogOpen() const { return !gDialogStack.empty(); }

} // namespace Kite
