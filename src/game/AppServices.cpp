#include "game/AppServices.h"

#include "app/Board.h"
#include "app/GameApp.h"
#include "graphics/Image.h"

namespace Kite {

McfFile* SharedScene(const std::string& name) { return gApp ? gApp->GetScene(name) : nullptr; }

bool PlayGameSound(const std::string& name, float lowLevel, float highLevel, bool stop, bool loop)
{
    return gApp && gApp->PlaySound(name, lowLevel, highLevel, stop, loop);
}

void StopGameSounds()
{
    if (gApp)
        gApp->StopAllSounds();
}

std::string GetAppString(const std::string& key) { return gApp ? gApp->GetString(key) : std::string(); }

void SetAppString(const std::string& key, const std::string& value)
{
    if (gApp)
        gApp->SetString(key, value);
}

void SetGameCursor(const std::string& name)
{
    if (gApp && gApp->mBoard)
        gApp->mBoard->SetCursor(name);
}

void ShutdownApp()
{
    if (gApp)
        gApp->Shutdown();
}

std::unique_ptr<Image> LoadGameImage(const std::string& path)
{
    return std::unique_ptr<Image>(gApp ? gApp->GetImage(path) : nullptr);
}

int LogicalScreenWidth() { return gApp ? gApp->mWidth : 1366; }

int LogicalScreenHeight() { return gApp ? gApp->mHeight : 768; }

} // namespace Kite
