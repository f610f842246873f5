/*
 * Drives one puzzle by hand in a test: the scene is written, loaded and shifted, the puzzle is
 * made on it, and frames and pointer events are then fed in. The start functions keep that order
 * because each step reads what the one before left behind. Pointer helpers and HintButton use the
 * puzzle without a null check, so a start call has to come first; Frame copes with a missing scene
 * or puzzle.
 */
#include "PuzzleFixture.h"

#include "base/Random.h"
#include "graphics/DrawContext.h"
#include "scene/McfFile.h"

void PuzzleTest::SetUp()
{
    SceneDrawTest::SetUp();
    StartDrawingApp();
}

void PuzzleTest::TearDown()
{
    // The puzzle was given a raw pointer to the scene, so it goes before the base class is torn
    // down.
    puzzle.reset();
    SceneDrawTest::TearDown();
}

Kite::McfFile* PuzzleTest::LoadScene(const std::string& name)
{
    // The list keeps earlier scenes, so a second start in one test leaves the old puzzle's scene
    // alive until the new puzzle has replaced it.
    scenes.push_back(std::make_unique<Kite::McfFile>(name, false));
    scene = scenes.back().get();
    scene->LoadImages();
    scene->fOffsetX = scene->fRestOffsetX = kOffsetX;
    scene->fOffsetY = scene->fRestOffsetY = kOffsetY;
    return scene;
}

Kite::CEventListener* PuzzleTest::Start(const PuzzleScene& written, const std::string& puzzleName)
{
    written.Write();
    LoadScene(written.Name());
    puzzle = Kite::MakeScreenPuzzle(puzzleName, scene, host);
    return puzzle.get();
}

Kite::CEventListener* PuzzleTest::StartFromState(const PuzzleScene& written, const std::string& puzzleName,
                                                 uint32_t state)
{
    written.Write();
    LoadScene(written.Name());
    // Set after loading, right before the puzzle is made, so its first draw comes from this state.
    Kite::SetRandState(state);
    puzzle = Kite::CreatePuzzle(puzzleName, scene, host);
    return puzzle.get();
}

McfObject* PuzzleTest::Object(const std::string& name) const { return scene ? scene->FindObject(name) : nullptr; }

void PuzzleTest::Frame(float dt)
{
    if (scene)
        scene->Update(dt);
    if (puzzle)
        puzzle->Update(dt);
    Clear();
    dc->SetClipRect(0, 0, 1366, 768);
    if (puzzle)
        puzzle->DrawUnderPanel(dc.get());
    if (scene)
        scene->Draw(dc.get(), 0);
    if (puzzle)
        puzzle->Draw(dc.get());
    if (scene)
        scene->Draw(dc.get(), 1);
    if (puzzle)
        puzzle->DrawOverlay(dc.get());
    dc->Flush();
}

void PuzzleTest::Run(int frames, float dt)
{
    for (int i = 0; i < frames; ++i)
        Frame(dt);
}

// A default frame is 20 ms, so 50 make a second; the added half rounds to the nearest frame, and
// 1.5 seconds give 75.
void PuzzleTest::RunSeconds(float seconds) { Run(static_cast<int>(seconds * 50 + 0.5f)); }

void PuzzleTest::Move(float x, float y, bool frame)
{
    puzzle->MouseMove(ScreenX(x), ScreenY(y));
    if (frame)
        Frame();
}

void PuzzleTest::Press(float x, float y, bool frame)
{
    puzzle->MouseMove(ScreenX(x), ScreenY(y));
    puzzle->MouseDown(ScreenX(x), ScreenY(y), 1);
    if (frame)
        Frame();
}

void PuzzleTest::Release(float x, float y, bool frame)
{
    puzzle->MouseMove(ScreenX(x), ScreenY(y));
    puzzle->MouseUp(ScreenX(x), ScreenY(y), 1);
    if (frame)
        Frame();
}

void PuzzleTest::Click(float x, float y)
{
    Press(x, y);
    Release(x, y);
}

void PuzzleTest::Drag(float fromX, float fromY, float toX, float toY, int steps)
{
    Press(fromX, fromY);
    // Starts at 1 because Press already stands at the start: from 0 to 80 in 8 steps the moves go
    // to 10, 20 and on to 80.
    for (int i = 1; i <= steps; ++i)
        Move(fromX + (toX - fromX) * i / steps, fromY + (toY - fromY) * i / steps);
    Release(toX, toY);
}

bool PuzzleTest::HintButton()
{
    if (!puzzle->CanSkip())
        return false;
    puzzle->fSkip = 0;
    if (!puzzle->Skip()) {
        // Pushed straight into the record, so onFire does not run for these two.
        host.fired.push_back("SOLVED");
        host.fired.push_back("SKIP");
    }
    return true;
}
