#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/CluePicture.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <string>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "Wheel": the outer ring turns 45 degrees a click on "R" and moves eight
// cams in and out; solved, once the story flag "WHEELSOLUTION" is set, when
// the cams match the solution sheet. The puzzle draws the wheel itself.
class CWheel : public CEventListener {
public:
    struct Position {
        bool big = false;
        float shown = 0, cam = 0, target = 0;
    };

    CWheel(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void DrawOverlay(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    // The ring one step on; instantly or turning at a degree a hundredth.
    void TurnWheel(bool instant);
    bool Solved() const { return bSolved; }
    const Position& At(int k) const { return mPositions[static_cast<size_t>(k)]; }
    float Current() const { return fCurrent; }
    float Target() const { return fTarget; }

private:
    bool HasSolution() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::array<Position, 8> mPositions;
    float fCurrent = 0, fTarget = 0;
    float fTime = 0;
    bool bSolved = false;
    int mPointerX = 0, mPointerY = 0;
    McfObject* mBig = nullptr;
    McfObject* mSmall = nullptr;
    McfObject* mCentre = nullptr;
    McfObject* mR = nullptr;
    McfObject* mStatic = nullptr;
    PuzzleKit::CluePicture mClue{"WHEELSOLUTION_HINT"};
};

} // namespace Kite
