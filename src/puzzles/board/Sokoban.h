#pragma once
#include "effects/EventListener.h"
#include "puzzles/board/IsoFigure.h"
#include "puzzles/kit/Firing.h"
#include "puzzles/kit/Grid.h"

#include <array>
#include <string>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "sokoban": a figure pushes four numbered boxes onto their four numbered
// places on a board seen from above at an angle. Arrows on the cells next
// to the figure show where it may go; a click on an arrow walks there,
// pushing the box that stands there.
class CSokoban : public CEventListener {
public:
    static constexpr int kOriginX = 514, kOriginY = 120;
    static constexpr int kCellWidth = 106, kCellHeight = 75;
    static constexpr int kStartCell = 26;

    struct Cell {
        std::array<bool, 4> box{};
        std::array<bool, 4> place{};
        bool obstacle = false;
        bool block = false, statue1 = false, statue2 = false, chest = false;
        bool figure = false;
        int arrow = -1;
        int x = 0, y = 0;
    };

    CSokoban(McfFile* scene, PuzzleHost& host);
    ~CSokoban() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override { return !bSolved; }
    bool Skip() override;
    std::string GetInstructions() override;
    int GetPanelOffsetY() override { return bSolved ? 0 : -20; }
    bool IsInPanelArea(int y) override { return bSolved ? y > 650 : y > 630; }

    static int CellX(int column, int row) { return (kCellWidth * column) / 2 + kOriginX - (kCellWidth * row) / 2; }
    static int CellY(int column, int row) { return kOriginY + (kCellHeight * column) / 2 + (kCellHeight * row) / 2; }

    const std::vector<Cell>& Cells() const { return mCells; }
    const PuzzleKit::GridShape& Shape() const { return mShape; }
    int Current() const { return mCurrent; }
    bool Walking() const { return mFigureTo >= 0; }
    bool Solved() const { return bSolved; }
    // The cell in that direction (0 left, 1 up, 2 right, 3 down), or -1.
    int Neighbour(int cell, int direction) const;
    // Whether the box standing in the cell can be pushed that way.
    bool CanPush(int cell, int direction) const;
    // Where the arrow of a cell is drawn (scene coordinates).
    void ArrowPlace(int cell, int& x, int& y) const;

private:
    void BuildGrid();
    void SetCurrent(int cell);
    void ClearArrows();
    McfObject* Arrow(int direction) const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    McfObject* mMaskBlock = nullptr;
    McfObject* mMaskStatue1 = nullptr;
    McfObject* mMaskStatue2 = nullptr;
    McfObject* mMaskChest = nullptr;
    std::array<McfObject*, 4> mMaskBox{};
    std::array<McfObject*, 4> mMaskPlace{};
    std::array<McfObject*, 4> mArrows{};
    McfObject* mFront = nullptr;
    McfObject* mFront1 = nullptr;
    McfObject* mBlock = nullptr;
    McfObject* mChest = nullptr;
    McfObject* mStatue1 = nullptr;
    McfObject* mStatue2 = nullptr;
    std::array<McfObject*, 4> mBoxes{};
    std::array<McfObject*, 4> mBoxFrames{};
    std::array<McfObject*, 4> mPlaces{};
    McfObject* mOk = nullptr;
    BoardKit::WalkingFigure mFigure;
    PuzzleKit::GridShape mShape;
    std::vector<PuzzleKit::GridCell> mOrder;
    std::vector<Cell> mCells;
    int mCurrent = -1;
    int mFacing = 0;
    int mFigureFrom = -1, mFigureTo = -1;
    int mBoxFrom = -1, mBoxTo = -1;
    float fProgress = 0;
    bool bSolved = false;
    bool bRebuild = true;
    bool bHover = false, bPressed = false;
    float fTime = 0;
};

} // namespace Kite
