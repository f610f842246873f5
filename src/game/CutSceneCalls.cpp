#include "game/CutSceneCalls.h"

namespace Kite {

// No cut-scene is made yet (see the header): these are reached by no game
// and answer as for a finished full-screen cut-scene.

void UpdateCutScene(Intro&, float, ScreenSelect*, McfFile*) {}
bool CutSceneFinished(const Intro&) { return true; }
bool CutSceneIsOverlay(const Intro&) { return false; }
bool CutSceneStopped(const Intro&) { return true; }
bool CutSceneHidesName(const Intro&) { return true; }
std::string CutSceneName(const Intro&) { return std::string(); }
float CutSceneFade(const Intro&) { return 0; }
bool CutSceneShownFrame(const Intro&) { return true; }
bool CutSceneFadesIn(const Intro&) { return true; }
void SetCutScenePosition(Intro&, int, int) {}
void DrawCutScene(Intro&, DrawContext*, McfFile*) {}
void StopCutScene(Intro&, ScreenSelect*, McfFile*) {}

void CutSceneMouseDown(Intro&, int, int, int) {}
void CutSceneMouseUp(Intro&, int, int, int) {}
void CutSceneMouseMove(Intro&, int, int) {}
void CutSceneKeyChar(Intro&, int) {}
void CutSceneKeyDown(Intro&, int) {}

bool VideoClipPlaying(const Intro&) { return false; }
bool VideoShownFrame(const Intro&) { return false; }

} // namespace Kite
