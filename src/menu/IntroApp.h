#pragma once
#include <string>

namespace Kite {

class McfFile;

// What the cut-scene player uses of the application, in one place, through
// the services the application installs. Each does nothing (or answers
// null, empty, or the default screen size) without an application.
namespace IntroApp {

// The shared skip scene "introgui" (the shared empty scene when it is
// missing).
McfFile* SkipScene();
std::string GetString(const std::string& key);
void SetString(const std::string& key, const std::string& value);
// A sound by name at levels 1.0 and 1.0, once; with stop set it is released.
void PlaySound(const std::string& name, bool stop);
// The sounds loaded by name, stopped and released.
void StopSoundsByName();
// Every sound of the sound manager, stopped.
void StopMixerSounds();
void FadeOutMusic(double speed);
// The cursor of the "cursors" scene for the next drawn frame.
void RequestCursor(const std::string& name);
// The logical screen size.
int ScreenWidth();
int ScreenHeight();

} // namespace IntroApp
} // namespace Kite
