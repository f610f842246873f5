#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <string>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "Escape": a runner on a board of hexagonal tiles. The player blocks one
// free tile per turn, then the runner steps toward the edge along the
// direction that looks easiest. Trapped, it fires SOLVED; at the edge it
// escapes and a new try starts a second later.
class CEscape : public CEventListener {
public:
    static constexpr int kColumns = 13, kRows = 10;
    static constexpr int kStoreColumns = 15, kStoreRows = 11;
    struct Hex {
        int column = 0, row = 0;
        bool operator==(const Hex&) const = default;
    };

    CEscape(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    bool Reset() override;
    bool CanSkip() override { return true; }
    std::string GetInstructions() override;

    // The neighbour in a direction (0..5); the cell is given also when it
    // lies off the board, and the answer tells whether it is on it.
    static bool Neighbour(Hex cell, int direction, Hex& out);
    static bool OnBoard(Hex cell) { return cell.column >= 0 && cell.column < kColumns && cell.row >= 0 && cell.row < kRows; }
    // Where the tile of a cell is drawn (scene coordinates).
    static int TileX(int column) { return 65 + 42 * column; }
    static int TileY(int column, int row) { return 20 * (2 * row + ((column - 1) & 1)) + 55; }
    // The easiest direction from a cell, or -1 when every way is blocked.
    int ChooseDirection(Hex from) const;
    // The score of one direction, or -1 when it is rejected.
    int Score(Hex from, int direction) const;

    bool Blocked(Hex cell) const;
    void SetBlocked(Hex cell, bool blocked);
    float Height(Hex cell) const;
    Hex Runner() const { return mRunner; }
    Hex Target() const { return mTarget; }
    bool Waiting() const { return bWaiting; }
    float RestartTimer() const { return fRestart; }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    McfObject* mRunnerFrames[6][7] = {};
    McfObject* mTile = nullptr;
    McfObject* mShadow = nullptr;
    int mDirection = 0;
    float fClock = 0;
    float fProgress = 0;
    bool bWaiting = false;
    Hex mRunner{6, 5};
    Hex mTarget{6, 5};
    float fRestart = 0;
    float mHeight[kStoreColumns][kStoreRows] = {};
    bool mBlocked[kStoreColumns][kStoreRows] = {};
};

} // namespace Kite
