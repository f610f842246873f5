/*
 * Runs the root widget through two phases: splash images first, then the main menu. Each update
 * hands at most one typed character to the scripts and runs them and the sound scheme, even during
 * the splash; the menu is made in the first update without a splash image and receives updates,
 * draws and input from then on. A cursor request lasts for one drawn frame: Draw paints the menu,
 * takes the request through UpdateCursor and puts a custom cursor on top.
 */
#include "app/Board.h"

#include "app/GameApp.h"
#include "base/FileUtil.h"
#include "base/PlatformExtras.h"
#include "graphics/DrawContext.h"
#include "graphics/Image.h"
#include "menu/MainMenu.h"
#include "menu/SoundScheme.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kite {

namespace {
// The main menu as the listener that receives the frame's calls.
CEventListener& Listener(MainMenu& menu) { return menu; }
} // namespace

// Codes above 127 turn negative as signed char and give an empty text: 200 becomes -56. The range
// 65 to 122 also lets through the six signs between Z and a, while digits give nothing.
std::string KeyCharText(int c)
{
    const int value = static_cast<signed char>(c & 0xFF);
    if (value == 8)
        return "<";
    if (value == 13)
        return ">";
    if (value == 32 || (value >= 65 && value <= 122))
        return std::string(1, static_cast<char>(value));
    return std::string();
}

Board::Board(GameApp* app) : mApp(app)
{
    if (app)
        mSplash.reset(app->GetImage("data/images/splash"));
}

Board::~Board()
{
    mMainMenu.reset();
    mSplash.reset();
}

bool Board::CutScenePlaying() const { return mMainMenu && mMainMenu->IsPlayingCutScene(); }

void Board::SetCursor(const std::string& name)
{
    if (!mCursors || !mCursors->bLoaded)
        return;
    mRequestedCursor = CutScenePlaying() ? mCursors->FindObject("cursor") : mCursors->FindObject(name);
}

void Board::SetCursorObject(McfObject* object)
{
    if (CutScenePlaying() && mCursors)
        object = mCursors->FindObject("cursor");
    mRequestedCursor = object;
}

void Board::SetPaused(bool)
{
    // Whatever the flag: the ambient sound starts again at the next update.
    if (mSoundScheme)
        mSoundScheme->ClearAmbientSound();
}

void Board::SaveProfileAtExit()
{
    if (mMainMenu)
        mMainMenu->SaveAtExit();
}

void Board::Update(float step)
{
    if (mApp)
        mApp->ClearUpdatedMarks();
    PassTypedChar();
    UpdateLua(step);
    if (mSoundScheme)
        mSoundScheme->Update(step);

    if (mSplash) {
        // At step 1 an image stays for about 200 updates, at step 3 for about 67.
        fSplashTimer += step * 0.005f;
        if (fSplashTimer >= 1) {
            fSplashTimer = 0;
            mSplash.reset();
            // The paths run splash, splash1, splash2 and so on; the first that yields no image
            // ends the phase, and this same update goes on to make the menu.
            if (mApp)
                mSplash.reset(mApp->GetImage(FormatString("data/images/splash%d", mSplashIndex)));
            ++mSplashIndex;
        }
        if (mSplash)
            return;
    }

    if (!mMainMenu) {
        if (mApp) {
            mCursors = mApp->GetScene("cursors");
            if (mCursors) {
                for (auto& object : mCursors->mObjects)
                    if (!object->mAnimations.empty())
                        object->mAnimations.front().bPlaying = true;
                mCurrentCursor = mCursors->FindObject("cursor");
            }
        }
        // The menu hands itself over before its "_enter" event: frames that
        // a handler runs meanwhile find it here and make no second one.
        MainMenu* menu = new MainMenu(mApp, [this](MainMenu* made) { mMainMenu.reset(made); });
        // Resetting the pointer to the object it already holds would delete the menu, so this runs
        // only if the hand-over did not happen.
        if (mMainMenu.get() != menu)
            mMainMenu.reset(menu);
    }
    Listener(*mMainMenu).Update(step);
}

void Board::Draw(DrawContext* dc)
{
    SetLuaGraphics(dc);
    SetLuaContext(nullptr, nullptr);

    if (mSplash) {
        if (dc) {
            // The factor 2 with the clamp makes a fade in, a hold and a fade out: the sine reaches
            // one half at timer 1/6, where grey is full, and falls below it after 5/6.
            const int grey = std::clamp(
                static_cast<int>(2.0 * 255.0 * std::sin(fSplashTimer * std::numbers::pi)), 0, 255);
            dc->SetColorizeImages(true);
            dc->SetColor(Color(grey, grey, grey, 255));
            const int width = mApp ? mApp->mWidth : 0;
            dc->DrawImage(mSplash.get(), width / 2 - mSplash->GetWidth() / 2, 0);
            dc->SetColorizeImages(false);
        }
    } else if (mMainMenu) {
        Listener(*mMainMenu).Draw(dc);
        UpdateCursor(1.0f);
        const bool custom = gAppBase && gAppBase->bCustomCursors;
        if (custom) {
            if (dc) {
                dc->SetColor(Color(255, 255, 255, 255));
                dc->SetColorizeImages(false);
            }
            if (mCurrentCursor && mCursors) {
                McfObject* cursor = mCurrentCursor;
                const float x = cursor->fX, y = cursor->fY;
                // The mouse position is added for this one draw and taken back below; otherwise
                // the offset would grow with each frame.
                cursor->fX = x + static_cast<float>(mMouseX);
                cursor->fY = y + static_cast<float>(mMouseY);
                mCursors->Draw(nullptr, 0);
                cursor->Draw(dc, mCursors->mAtlas.get(), mCursors);
                cursor->fX = x;
                cursor->fY = y;
                SDL_ShowCursor(0);
            }
        } else {
            SDL_ShowCursor(1);
        }
    }

    SetLuaGraphics(nullptr);
    SetLuaContext(nullptr, nullptr);
}

void Board::UpdateCursor(float step)
{
    mPreviousCursor = mCurrentCursor;
    mCurrentCursor = mRequestedCursor;
    if (!mCurrentCursor && mCursors)
        mCurrentCursor = mCursors->FindObject("cursor");
    // A request counts once: unless it is made again before the next call, the cursor falls back
    // to "cursor".
    mRequestedCursor = nullptr;

    const bool loaded = mCursors && mCursors->bLoaded;
    if (gAppBase && gAppBase->bCustomCursors) {
        SDL_ShowCursor(0);
        // Restarted only on a change; doing it each frame would hold the animation at its start.
        if (mCurrentCursor != mPreviousCursor && mCurrentCursor && !mCurrentCursor->mAnimations.empty())
            mCurrentCursor->mAnimations.front().fTime = 0;
    } else if (mCurrentCursor) {
        SetNamedSystemCursor(mCurrentCursor->mName);
    } else if (loaded) {
        SDL_ShowCursor(0);
    }

    if (!loaded) {
        // Draw reads this flag after the call, so the system cursor appears in the same frame.
        if (gAppBase)
            gAppBase->bCustomCursors = false;
    } else {
        mCursors->Update(step);
    }
}

void Board::MouseMove(int x, int y)
{
    SetLuaMouse(x, y, 0);
    mMouseX = x;
    mMouseY = y;
    if (mMainMenu)
        Listener(*mMainMenu).MouseMove(x, y);
}

void Board::MouseDown(int x, int y, int clickCount)
{
    SetLuaMouse(x, y, clickCount);
    if (mSplash)
        return;
    mMouseX = x;
    mMouseY = y;
    if (mMainMenu) {
        Listener(*mMainMenu).MouseMove(x, y);
        Listener(*mMainMenu).MouseDown(x, y, clickCount);
    }
}

void Board::MouseUp(int x, int y, int clickCount)
{
    SetLuaMouse(x, y, clickCount);
    mMouseX = x;
    mMouseY = y;
    if (mMainMenu)
        Listener(*mMainMenu).MouseUp(x, y, clickCount);
}

void Board::KeyChar(int c)
{
    // The scripts read "keychar" once a frame: a character that arrives
    // while another waits for its frame queues behind it.
    if (!bKeyCharFresh && mTypedChars.empty()) {
        SetLuaString("keychar", KeyCharText(c));
        bKeyCharFresh = true;
    } else if (mTypedChars.size() < kTypedCharLimit) {
        // Past the limit the character is lost to the scripts, yet the menu still gets it below.
        mTypedChars.push_back(c);
    }
    if (mMainMenu)
        Listener(*mMainMenu).KeyChar(c);
}

void Board::PassTypedChar()
{
    // A character typed since the last update is this frame's.
    if (bKeyCharFresh) {
        // KeyChar already set the string, so this update leaves it alone. If a, b and c arrive
        // between two updates, a is set at once, and the next three updates see a, b and c in
        // turn.
        bKeyCharFresh = false;
        return;
    }
    if (mTypedChars.empty())
        return;
    SetLuaString("keychar", KeyCharText(mTypedChars.front()));
    mTypedChars.pop_front();
}

void Board::KeyDown(int key)
{
    if (mMainMenu)
        Listener(*mMainMenu).KeyDown(key);
}

void Board::KeyUp(int key)
{
    if (mMainMenu)
        Listener(*mMainMenu).KeyUp(key);
}

void Board::MouseDrag(int x, int y) { MouseMove(x, y); }

} // namespace Kite
