/*
 * Connects the application object to the layers around it. The constructor publishes it in
 * gAppBase and installs it as the lower layers' services; the destructor takes both back. Volume
 * changes are stored and passed to the sound objects, and focus changes reach them too. A change
 * of window mode ends with the real window size copied to the globals, the members and the drawing
 * context, which must agree for mouse positions and drawing to match.
 */
#include "app/AppBase.h"
#include "app/WidgetManager.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "graphics/ResourceRegistry.h"
#include "sound/SDLMixerMusicInterface.h"
#include "sound/SDLMixerSoundManager.h"

#include <algorithm>

Kite::AppBase* gAppBase = nullptr;

namespace Kite {

AppBase::AppBase()
    : mWidgetManager(std::make_unique<WidgetManager>()),
      mResources(std::make_unique<ResourceRegistry>()),
      mMusicInterface(std::make_unique<SDLMixerMusicInterface>()),
      mSoundManager(std::make_unique<SDLMixerSoundManager>())
{
    gAppBase = this;
    PlaceServices(true);
}

AppBase::~AppBase()
{
    // A later application object may have taken the pointer over; then it stays.
    if (gAppBase == this)
        gAppBase = nullptr;
    PlaceServices(false);
}

void AppBase::PlaceServices(bool install)
{
    Kite::PlaceServices<StringSource, ScreenSizes, UserFolder, ImageSource, FrameRunner>(this, install);
}

// Music is only paused, so GotFocus can resume it; sounds are stopped and do not come back.
void AppBase::LostFocus()
{
    if (mMusicInterface)
        mMusicInterface->PauseAllMusic();
    if (mSoundManager)
        mSoundManager->StopAllSounds();
}

void AppBase::GotFocus()
{
    if (mMusicInterface)
        mMusicInterface->ResumeAllMusic();
}

std::string AppBase::GetUserDataFolder() const { return UserDataFolderFor(mProdName); }
std::string AppBase::DefaultUserDataFolder() { return UserDataFolderFor(""); }

void AppBase::SetMusicVolume(float v)
{
    fMusicVolume = v;
    if (mMusicInterface)
        mMusicInterface->SetVolume(v);
}

void AppBase::SetSfxVolume(float v)
{
    fSfxVolume = v;
    if (mSoundManager)
        mSoundManager->SetVolume(v);
}

// Fits a logical w x h to a display, leaving 100 pixels on each axis.
static SDL_Rect FitWindow(int w, int h, int displayWidth, int displayHeight)
{
    w = std::max(w, 1);
    h = std::max(h, 1);
    int maxW = std::max(displayWidth - 100, 1);
    int maxH = std::max(displayHeight - 100, 1);
    // The height is cut after the width, from the already narrowed size. A 1366 x 768 window on a
    // display of that size may take 1266 x 668: the width step gives 1266 x 711, the height step
    // 1189 x 668.
    if (w > maxW) {
        h = std::max(static_cast<int>(static_cast<long long>(h) * maxW / w), 1);
        w = maxW;
    }
    if (h > maxH) {
        w = std::max(static_cast<int>(static_cast<long long>(w) * maxH / h), 1);
        h = maxH;
    }
    return SDL_Rect{displayWidth / 2 - w / 2, displayHeight / 2 - h / 2, w, h};
}

SDL_Rect FitWindowToDisplay(int w, int h, int displayWidth, int displayHeight)
{
    return FitWindow(w, h, displayWidth, displayHeight);
}

void AppBase::SwitchScreenMode(bool windowed, int, int)
{
    bWindowed = windowed;
    if (!gWindow)
        return;
    SDL_SetWindowFullscreen(gWindow, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) != 0) {
        SDL_Log("SDL_GetDisplayBounds failed: %s", SDL_GetError());
        return;
    }
    if (windowed) {
        SDL_Rect r = FitWindow(mWidth, mHeight, bounds.w, bounds.h);
        SDL_SetWindowPosition(gWindow, r.x, r.y);
        SDL_SetWindowSize(gWindow, r.w, r.h);
    }
    // The size is read back because full screen sets none here.
    SDL_GetWindowSize(gWindow, &gWindowWidth, &gWindowHeight);
    mWindowWidth = gWindowWidth;
    mWindowHeight = gWindowHeight;
    if (gDrawContext)
        gDrawContext->SetWindowSize(gWindowWidth, gWindowHeight);
}

} // namespace Kite
