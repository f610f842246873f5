/*
 * Plays nothing: PlaySound answers its stop argument and StopAllSounds has no effect.
 */
#include "framework/GameApp.h"

namespace Kite {

bool GameApp::PlaySound(const std::string&, float, float, bool stop, bool) { return stop; }
void GameApp::StopAllSounds() {}

} // namespace Kite
