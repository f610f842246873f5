#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <memory>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "picklock": five spring bars "BAR1".."BAR5", lifted one after another
// with the pick to their set heights. A bar's level runs from 0.5 (top) to
// 4.5 (resting); a wrong setting drops every bar.
class CPicklock : public CEventListener {
public:
    static constexpr std::array<int, 5> kTargets{2, 0, 3, 1, 2};
    static constexpr int kFloor = 360;

    CPicklock(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    int Current() const { return mCurrent; }
    int SetLevel(int bar) const { return mSet[static_cast<size_t>(bar)]; }
    float Level(int bar) const { return mLevels[static_cast<size_t>(bar)]; }
    McfObject* Lifted() const { return mLifted; }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    int mPointerX = 0, mPointerY = 0;
    bool bSolved = false;
    float fClock = 0;
    int mPressX = 0, mPressY = 0;
    float fFallSpeed = 0;
    std::array<int, 5> mSet{-1, -1, -1, -1, -1};
    std::array<McfObject*, 5> mBars{};
    std::array<float, 5> mLevels{4.5f, 4.5f, 4.5f, 4.5f, 4.5f};
    McfObject* mPick = nullptr;
    McfObject* mLifted = nullptr;
    int mCurrent = 0;
    float fSlideTimer = 0;
};

// One piece of the nesting lock.
struct PieceRecord {
    McfObject* object = nullptr;
    int column = 0, row = 0;
    int previousColumn = 0, previousRow = 0;
    int openSide = -1; // 0 top, 90 right, 180 bottom, 270 left, -1 none
    int rank = 0;      // 0 bullet, 1 small, 2 big
    bool counted = true;
};

// "lock1" and "lock2": a bullet and hollow pieces with one open side on a
// 3 x 3 grid. Dragging the bullet moves it, with the pieces it sits in, one
// cell; the goal is every counted piece nested on one cell. Inert once the
// solved scene has locked "BULLET".
class CLockPuzzle : public CEventListener {
public:
    CLockPuzzle(McfFile* scene, PuzzleHost& host, int variant);
    static std::unique_ptr<CEventListener> Create(McfFile* scene, PuzzleHost& host, int variant);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    std::string GetInstructions() override;
    int GetPanelOffsetY() override { return -20; }

    static float PlaceX(int column) { return 228.0f + 92.0f * static_cast<float>(column); }
    static float PlaceY(int row) { return 139.0f + 91.0f * static_cast<float>(row); }

    const std::vector<PieceRecord>& Pieces() const { return mPieces; }
    const PieceRecord* Piece(const char* name) const;
    bool Aligned() const { return bAligned; }
    bool Dragging() const { return bDragging; }
    float RefusedTimer() const { return fRefused; }
    bool Inert() const;

    void BuildPieces();
    void PlacePieces(bool immediate);
    // The first piece in the cell above the rank (-1: any), lowest rank
    // first; null when none is left.
    const PieceRecord* FindPiece(int column, int row, int aboveRank) const;

private:
    PieceRecord* Bullet();
    bool Moving(const PieceRecord& piece) const;
    void TryMove(int dx, int dy);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    int mPressX = 0, mPressY = 0;
    bool bAligned = false;
    int mVariant = 0;
    float fAlignedTime = 0;
    float fRefused = 0;
    bool bDragging = false;
    float fRebuild = 0;
    std::vector<PieceRecord> mPieces;
    McfObject* mHighlight = nullptr;
    McfObject* mOk = nullptr;
    McfObject* mOkPressed = nullptr;
    bool bOverOk = false;
    bool bOkPressed = false;
    bool bFired = false;
};

} // namespace Kite
