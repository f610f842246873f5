#pragma once
#include <string>

namespace Kite {

class GameApp;
class McfFile;

// What the cut-scene player uses of the application, in one place. Each
// does nothing (or answers null, empty, 0) without an application.
namespace IntroApp {

// The shared skip scene "introgui" (the shared empty scene when it is
// missing).
McfFile* SkipScene(GameApp* app);
std::string GetString(GameApp* app, const std::string& key);
void SetString(GameApp* app, const std::string& key, const std::string& value);
// A sound by name at levels 1.0 and 1.0, once; with stop set it is released.
void PlaySound(GameApp* app, const std::string& name, bool stop);
// The sounds loaded by name, stopped and released.
void StopSoundsByName(GameApp* app);
// Every sound of the sound manager, stopped.
void StopMixerSounds(GameApp* app);
void FadeOutMusic(GameApp* app, double speed);
// The cursor of the "cursors" scene for the next drawn frame.
void RequestCursor(GameApp* app, const std::string& name);
// The logical screen size.
int ScreenWidth(GameApp* app);
int ScreenHeight(GameApp* app);

} // namespace IntroApp
} // namespace Kite
