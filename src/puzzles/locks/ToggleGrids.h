#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Carrying.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "onofflock": nine chest buttons "BUTTON_1".."BUTTON_9"; a press toggles
// the button and those linked to it. A button is in while it is marked
// invisible; all nine in open the chest. Acts while "Chain" is shown.
class COnOffLock : public CEventListener {
public:
    COnOffLock(McfFile* scene, PuzzleHost& host);

    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    std::string GetInstructions() override;

    // The buttons a press of button n (1..9) toggles besides itself.
    static const std::vector<int>& Links(int n);
    bool Solved() const { return bSolved; }
    bool IsIn(int n) const;

private:
    bool Active() const;
    void Toggle(int n);
    void Press(int n);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    std::array<McfObject*, 9> mButtons{};
    McfObject* mChain = nullptr;
};

// "switch": twelve tiles in 3 rows of 4; a press flips the tile and its
// neighbours, the goal is every tile on. Tiles flip over with an animation;
// solved, the faces fall and fade.
class CSwitch : public CEventListener {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 3;
    static constexpr int kTiles = 12;

    CSwitch(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    // Tiles count from 1, row by row.
    float Shown(int tile) const { return mShown[static_cast<size_t>(tile - 1)]; }
    float Logical(int tile) const { return mLogical[static_cast<size_t>(tile - 1)]; }
    bool FlipSide(int tile) const { return mFlip[static_cast<size_t>(tile - 1)]; }
    float SolvedTime() const { return fSolvedTime; }
    // The tiles a press of tile n changes (itself first).
    static std::vector<int> Affected(int tile);

private:
    void DrawTile(DrawContext* dc, size_t i);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    PuzzleKit::PointerPosition mPointer;
    bool bSolved = false;
    std::array<float, kTiles> mShown{};
    std::array<float, kTiles> mLogical{};
    std::array<bool, kTiles> mFlip{};
    std::array<McfObject*, kTiles> mOn{};
    std::array<McfObject*, kTiles> mBack2{};
    std::array<McfObject*, kTiles> mBack3{};
    float fSolvedTime = 0;
};

} // namespace Kite
