#pragma once
// The puzzle test fixture: a scene written by the test, a recording host,
// and a player that runs frames as the screen manager does, with the scene
// at the widescreen offset (171, 0) of the 1366 x 768 logical screen.
//
//   PuzzleScene scene("goo");            // objects and their atlas
//   scene.Add("F1", 300, 200, 40, 40);
//   Start(scene, "Goo");                 // loads, places, makes the puzzle
//   Click(300, 200);                     // scene coordinates, as seen
//   RunSeconds(1);
//   EXPECT_EQ(host.Fired("SOLVED"), 1);
//
// Input helpers take scene coordinates (what the player sees on the
// picture) and pass logical screen coordinates to the puzzle, each event
// followed by one frame unless said otherwise. A frame is: the scene's
// update, the puzzle's update (last, as in the screen manager), then
// DrawUnderPanel, the scene's main pass, Draw, the overlay pass and
// DrawOverlay, on a software renderer whose pixels the test can read.
#include "PuzzleScene.h"
#include "RecordingHost.h"
#include "scene/SceneDrawFixture.h"

#include "effects/EventListener.h"
#include "puzzles/PuzzleCatalogue.h"

#include <memory>
#include <string>

class PuzzleTest : public SceneDrawTest {
protected:
    static constexpr int kOffsetX = 171;
    static constexpr int kOffsetY = 0;

    void SetUp() override;
    void TearDown() override;

    // Writes the scene, loads it at the widescreen offset and makes the
    // puzzle of that catalogue name as the PUZZLE command does (seed 101).
    Kite::CEventListener* Start(const PuzzleScene& scene, const std::string& puzzleName);
    // The same, but built from another generator state than the PUZZLE
    // command's seed 101, for starts other than the game's.
    Kite::CEventListener* StartFromState(const PuzzleScene& scene, const std::string& puzzleName, uint32_t state);
    // Loads a scene already written.
    Kite::McfFile* LoadScene(const std::string& name);
    // The puzzle as its class (null when it is another class).
    template <typename T>
    T* As() const
    {
        return dynamic_cast<T*>(puzzle.get());
    }
    McfObject* Object(const std::string& name) const;

    // One frame of dt hundredths (2 = 20 ms).
    void Frame(float dt = 2);
    void Run(int frames, float dt = 2);
    void RunSeconds(float seconds);

    // Pointer input in scene coordinates.
    void Move(float x, float y, bool frame = true);
    void Press(float x, float y, bool frame = true);
    void Release(float x, float y, bool frame = true);
    void Click(float x, float y);
    // Press at from, moves in steps, release at to.
    void Drag(float fromX, float fromY, float toX, float toY, int steps = 8);

    // The hint button with a full skip meter, as the screen manager presses
    // it: false when CanSkip refuses; a Skip that answers false is followed
    // by SOLVED and SKIP (recorded by the host).
    bool HintButton();

    static int ScreenX(float x) { return static_cast<int>(x) + kOffsetX; }
    static int ScreenY(float y) { return static_cast<int>(y) + kOffsetY; }

    RecordingHost host;
    Kite::McfFile* scene = nullptr;
    std::unique_ptr<Kite::CEventListener> puzzle;
};
