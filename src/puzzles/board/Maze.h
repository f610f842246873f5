#pragma once
#include "effects/EventListener.h"
#include "puzzles/board/IsoFigure.h"
#include "puzzles/board/MazeFog.h"
#include "puzzles/kit/Firing.h"
#include "puzzles/kit/Grid.h"

#include <string>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "maze": a figure walks a hedge maze seen from above at an angle, one
// cell per click toward the pointer; drifting smoke hides the cells it has
// not been near yet, and each arrival at the goal cell fires SOLVED. The
// layout is the picture "MAP", one pixel per cell (blue above 128 is a
// hedge).
class CMaze : public CEventListener {
public:
    static constexpr int kOriginX = 504, kOriginY = 60;
    static constexpr int kCellWidth = 45, kCellHeight = 35;
    static constexpr int kStartCell = 375, kGoalCell = 14;

    struct Cell {
        bool blocked = false;
        float smokeAngle = 0;
        float smokeSpeed = 0;
        float fog = 1;
        bool figure = false;
        int x = 0, y = 0;
    };

    CMaze(McfFile* scene, PuzzleHost& host);
    ~CMaze() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override { return true; }
    std::string GetInstructions() override;
    int GetPanelOffsetY() override { return -20; }
    bool IsInPanelArea(int y) override { return y > 630; }

    // The screen position (scene coordinates) of a cell.
    static int CellX(int column, int row) { return kOriginX + (kCellWidth * column) / 2 - (kCellWidth * row) / 2; }
    static int CellY(int column, int row) { return kOriginY + (kCellHeight * row) / 2 + (kCellHeight * column) / 2; }

    const std::vector<Cell>& Cells() const { return mCells; }
    const PuzzleKit::GridShape& Shape() const { return mShape; }
    int Current() const { return mCurrent; }
    int Facing() const { return mFacing; }
    bool Walking() const { return mWalkTo >= 0; }
    bool Open(int direction) const { return mOpen[direction & 3]; }
    // The cell the figure stands on (the last marked one), or -1.
    int FigureCell() const;
    // The cell drawn nearest to a point of the scene (within 64), or -1.
    int CellUnder(int x, int y) const;

private:
    void BuildGrid();
    void DrawFog(DrawContext* dc);
    void SetCurrent(int cell);
    void Press(int x, int y);
    int Neighbour(int cell, int direction) const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    McfObject* mMap = nullptr;
    McfObject* mFront = nullptr;
    McfObject* mBush = nullptr;
    McfObject* mSmoke = nullptr;
    McfObject* mOk = nullptr;
    BoardKit::WalkingFigure mFigure;
    PuzzleKit::GridShape mShape;
    std::vector<PuzzleKit::GridCell> mOrder;
    std::vector<Cell> mCells;
    BoardKit::MazeFog mFog;
    std::vector<BoardKit::MazeFog::Puff> mPuffs; // this frame's, reused
    float fFastestTurn = 0;                      // degrees per second
    int mCurrent = -1;
    bool mOpen[4] = {false, false, false, false};
    int mFacing = 2;
    int mWalkFrom = -1, mWalkTo = -1;
    float fProgress = 0;
    bool bHeld = false;
    int mPointerX = 0, mPointerY = 0;
    float fRepeat = 0;
    bool bRebuild = true;
    bool bHover = false, bPressed = false;
    float fTime = 0;
};

} // namespace Kite
