/*
 * Thin forwards from game code to application-wide services. Functions that ask for an Installed()
 * service look it up again on each call and keep no pointer, so the service may come or go between
 * calls. A missing service is an ordinary case here, and callers need no check of their own.
 */
#include "game/AppServices.h"

#include "base/AppShutdown.h"
#include "base/GameCursor.h"
#include "base/ScreenSizes.h"
#include "base/SoundEvents.h"
#include "graphics/Image.h"
#include "graphics/ImageSource.h"
#include "scene/SceneCache.h"
#include "sound/SoundPlayer.h"

namespace Kite {

McfFile* SharedScene(const std::string& name)
{
    SceneCache* scenes = SceneCache::Installed();
    return scenes ? scenes->GetScene(name) : nullptr;
}

bool PlayGameSound(const std::string& name, float lowLevel, float highLevel, bool stop, bool loop)
{
    SoundPlayer* sounds = SoundPlayer::Installed();
    // False has two meanings that the caller cannot tell apart: no player is installed, or the
    // player's own PlaySound returned false.
    return sounds && sounds->PlaySound(name, lowLevel, highLevel, stop, loop);
}

void StopGameSounds()
{
    if (SoundPlayer* sounds = SoundPlayer::Installed())
        sounds->StopAllSounds();
}

void SetAppString(const std::string& key, const std::string& value)
{
    if (StringSource* strings = StringSource::Installed())
        strings->SetString(key, value);
}

void SetGameCursor(const std::string& name)
{
    if (GameCursor* cursor = GameCursor::Installed())
        cursor->SetCursor(name);
}

void SetGameCursorObject(McfObject* object)
{
    if (GameCursor* cursor = GameCursor::Installed())
        cursor->SetCursorObject(object);
}

McfFile* CursorScene() { return SharedScene("cursors"); }

void SoundSchemeEvent(const char* event, const std::string& name) { SendSoundEvent(event, name.c_str()); }

void ShutdownApp()
{
    if (AppShutdown* app = AppShutdown::Installed())
        app->Shutdown();
}

// The raw pointer is wrapped at once, so the image is deleted with its unique_ptr; a null pointer
// simply gives an empty one.
std::unique_ptr<Image> LoadGameImage(const std::string& path) { return std::unique_ptr<Image>(GetNamedAppImage(path)); }

int LogicalScreenWidth() { return LogicalWidthOr(1366); }

int LogicalScreenHeight() { return LogicalHeightOr(768); }

int GameLayoutWidth()
{
    const ScreenSizes* screen = ScreenSizes::Installed();
    return screen ? screen->GameWidth() : 1366;
}

int GameLayoutNarrowWidth()
{
    const ScreenSizes* screen = ScreenSizes::Installed();
    // The fallback pairs with the 768 height as a 4:3 layout (1024 / 768), while 1366 above is the
    // wide one.
    return screen ? screen->GameWidthNoWidescreen() : 1024;
}

int GameLayoutHeight()
{
    const ScreenSizes* screen = ScreenSizes::Installed();
    return screen ? screen->GameHeight() : 768;
}

} // namespace Kite
