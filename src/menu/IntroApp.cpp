#include "menu/IntroApp.h"

#include "app/Board.h"
#include "app/GameApp.h"
#include "sound/SDLMixerMusicInterface.h"
#include "sound/SDLMixerSoundManager.h"

namespace Kite::IntroApp {

McfFile* SkipScene(GameApp* app) { return app ? app->GetScene("introgui") : nullptr; }

std::string GetString(GameApp* app, const std::string& key) { return app ? app->GetString(key) : std::string(); }

void SetString(GameApp* app, const std::string& key, const std::string& value)
{
    if (app)
        app->SetString(key, value);
}

void PlaySound(GameApp* app, const std::string& name, bool stop)
{
    if (app)
        app->PlaySound(name, 1.0f, 1.0f, stop, false);
}

void StopSoundsByName(GameApp* app)
{
    if (app)
        app->StopAllSounds();
}

void StopMixerSounds(GameApp* app)
{
    if (app && app->mSoundManager)
        app->mSoundManager->StopAllSounds();
}

void FadeOutMusic(GameApp* app, double speed)
{
    if (app && app->mMusicInterface)
        app->mMusicInterface->FadeOutAll(true, speed);
}

void RequestCursor(GameApp* app, const std::string& name)
{
    if (app && app->mBoard)
        app->mBoard->SetCursor(name);
}

int ScreenWidth(GameApp* app) { return app ? app->mWidth : 1366; }
int ScreenHeight(GameApp* app) { return app ? app->mHeight : 768; }

} // namespace Kite::IntroApp
