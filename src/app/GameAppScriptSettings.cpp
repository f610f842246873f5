/*
 * Carries the settings between the application's fields and the Lua globals. Volumes cross as
 * whole percents and switches as 0 or 1, so a script changes a setting by assigning its global.
 * ReadBackSettings takes the values back and switches the screen when fullscreen or widescreen
 * differs. The sizes sent by PublishFrameGlobals go one way only.
 */
#include "app/GameApp.h"

#include "script/LuaHost.h"

#include <cmath>

// The settings as the scripts see them: published when the state is made and
// every frame, read back after each frame's scripts.

namespace Kite {

namespace {

// The integer part of a global, 0 when missing or not finite.
long long GlobalWholeNumber(const char* name)
{
    double v = GetLuaNumber(name);
    // The bounds lie just inside the range of long long; casting a double beyond it is undefined.
    if (!std::isfinite(v) || v > 9.2e18 || v < -9.2e18)
        return 0;
    return static_cast<long long>(v);
}

} // namespace

void GameApp::PublishSettings()
{
    SetLuaNumber("PARAM_FULLSCREEN", bWindowed ? 0 : 1);
    SetLuaNumber("PARAM_WIDESCREEN", bWidescreen ? 1 : 0);
    SetLuaNumber("PARAM_CUSTOM_CURSOR", bCustomCursors ? 1 : 0);
    // The fraction is cut off, so 0.756 goes out as 75 and comes back as 0.75.
    SetLuaNumber("MUSICVOLUME", std::trunc(fMusicVolume * 100.0f));
    SetLuaNumber("SOUNDVOLUME", std::trunc(fSfxVolume * 100.0f));
    SetLuaNumber("ENVIRONMENTVOLUME", std::trunc(fEnvironmentVolume * 100.0f));
    SetLuaNumber("VOICEVOLUME", std::trunc(fVoiceVolume * 100.0f));
}

void GameApp::PublishFrameGlobals()
{
    SetLuaNumber("screen_width", mWidth);
    SetLuaNumber("screen_height", mHeight);
    SetLuaNumber("desktop_width", mWindowWidth);
    SetLuaNumber("desktop_height", mWindowHeight);
    SetLuaNumber("widescreen", bWidescreen ? 1 : 0);
    SetLuaNumber("windowed", bWindowed ? 1 : 0);
}

void GameApp::ReadBackSettings()
{
    SetMusicVolume(GetLuaNumber("MUSICVOLUME") / 100.0f);
    SetSfxVolume(GetLuaNumber("SOUNDVOLUME") / 100.0f);
    // Copied after the setter has run. PlaySound returns to this level after raising the effect
    // volume for a moment.
    fSavedSfxVolume = fSfxVolume;
    fEnvironmentVolume = GetLuaNumber("ENVIRONMENTVOLUME") / 100.0f;
    fVoiceVolume = GetLuaNumber("VOICEVOLUME") / 100.0f;
    long long fullscreen = GlobalWholeNumber("PARAM_FULLSCREEN");
    long long wide = GlobalWholeNumber("PARAM_WIDESCREEN");
    bCustomCursors = GlobalWholeNumber("PARAM_CUSTOM_CURSOR") != 0;

    // bWindowed is the opposite of fullscreen, so the two being equal means a change.
    if ((wide != 0) != bWidescreen || (fullscreen != 0) == bWindowed) {
        bWidescreen = wide != 0;
        mWidth = bWidescreen ? mGameWidth : mGameWidthNoWidescreen;
        mHeight = mGameHeight;
        SwitchScreenMode(fullscreen == 0);
        SetLuaNumber("PARAM_WIDESCREEN", mWidth != mGameWidthNoWidescreen ? 1 : 0);
    }
}

} // namespace Kite
