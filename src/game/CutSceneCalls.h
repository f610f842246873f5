#pragma once
#include <string>

class DrawContext;

namespace Kite {

class Intro;
class McfFile;
class ScreenSelect;

// What the running game and its screen manager ask of a cut-scene (the
// game's own, full screen or over a scene, and the videos of VIDEO_
// objects). The cut-scene player lives in the menu layer; until the game
// is connected to it no cut-scene is ever made, and each question below
// gives the answer of a full-screen cut-scene that has finished.

// Advances the cut-scene by the elapsed hundredths and fires its screen
// events (frame, loop, finish) through the screen manager.
void UpdateCutScene(Intro& intro, float elapsed, ScreenSelect* screens, McfFile* scene);
bool CutSceneFinished(const Intro& intro);
// Made for use over a scene (OVERLAY) rather than full screen.
bool CutSceneIsOverlay(const Intro& intro);
bool CutSceneStopped(const Intro& intro);
// Its video name is not published as "INTROPLAYING".
bool CutSceneHidesName(const Intro& intro);
std::string CutSceneName(const Intro& intro);
// The fade level over the scene, 0 (clear) to 1.
float CutSceneFade(const Intro& intro);
bool CutSceneShownFrame(const Intro& intro);
bool CutSceneFadesIn(const Intro& intro);
void SetCutScenePosition(Intro& intro, int x, int y);
void DrawCutScene(Intro& intro, DrawContext* dc, McfFile* scene);
// Stops it and lets its end events fire at once.
void StopCutScene(Intro& intro, ScreenSelect* screens, McfFile* scene);

void CutSceneMouseDown(Intro& intro, int x, int y, int button);
void CutSceneMouseUp(Intro& intro, int x, int y, int button);
void CutSceneMouseMove(Intro& intro, int x, int y);
void CutSceneKeyChar(Intro& intro, int character);
void CutSceneKeyDown(Intro& intro, int key);

// Object videos: a clip that exists and is not paused; a clip that has
// shown a frame.
bool VideoClipPlaying(const Intro& video);
bool VideoShownFrame(const Intro& video);

} // namespace Kite
