#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// One lever of a lever box: a handle in a small grid of slots.
struct LeverRecord {
    int originX = 0, originY = 0;
    float column = 0, row = 0;             // drawn cell, animated
    float targetColumn = 0, targetRow = 0; // logical cell
    float pull = 0;                        // 0..1, out of the slot
    int lastDirection = 1;                 // 1, 2, 4 or 8
    int goalColumn = 0, goalRow = 0;
    int number = 0;
    // Bits per cell (index column * 3 + row): 1 next column, 2 next row,
    // 4 previous column, 8 previous row.
    std::array<int, 9> moves{};

    bool Allows(int direction) const;
    bool AtRest() const { return column == targetColumn && row == targetRow && pull == 0; }
    bool Sliding() const { return column != targetColumn || row != targetRow; }
    // Moves the target one cell; false when the cell lacks the direction.
    bool Move(int direction);
    void Undo(int direction);
    // One update of the slide and the pull.
    void Animate(float hundredths);
};

// The direction a drag vector selects beyond a threshold (0 within it).
int DragDirection(int dx, int dy, int threshold);

// The pointer over a lever box: the lever under it, and a drag from the
// press until it has gone far enough to move that lever.
struct LeverDrag {
    int grabbed = -1;
    int pointerX = 0, pointerY = 0;
    int pressX = 0, pressY = 0;
    bool dragging = false;

    void Press(int x, int y);
    // The pointer's new place; the direction to move the grabbed lever
    // once the drag passes the threshold, else 0.
    int Move(int x, int y, int threshold);
    // After the grabbed lever has moved: nothing is held any more.
    void End()
    {
        grabbed = -1;
        dragging = false;
    }
};

// "LeverBox": three levers, each in its own grid of slots, that all try the
// move the player drags one of them through. Its middle lever is missing
// while "TARGET_LEVER" is shown.
class CLeverBox : public CEventListener {
public:
    CLeverBox(McfFile* scene, PuzzleHost& host);
    ~CLeverBox() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    void MoveLever(int lever, int direction);

    bool Solved() const { return bSolved; }
    const std::vector<LeverRecord>& Levers() const { return mLevers; }
    int Grabbed() const { return mDrag.grabbed; }
    // Where lever i is drawn, relative to the scene.
    float LeverX(int i) const;
    float LeverY(int i) const;

private:
    bool TargetShown() const;
    bool AnySliding() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    LeverDrag mDrag;
    std::vector<LeverRecord> mLevers;
    std::array<McfObject*, 4> mHandles{}; // 0, 90, 180, 270
    McfObject* mLever = nullptr;
    McfObject* mLeverActive = nullptr;
    std::array<McfObject*, 3> mLamps{};
    McfObject* mTarget = nullptr;
};

// "LeverBox1": four coloured levers sharing one grid; a lever may not enter
// a cell another lever holds.
class CLeverBox1 : public CEventListener {
public:
    CLeverBox1(McfFile* scene, PuzzleHost& host);
    ~CLeverBox1() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    void MoveLever(int lever, int direction);

    bool Solved() const { return bSolved; }
    const std::vector<LeverRecord>& Levers() const { return mLevers; }
    int Grabbed() const { return mDrag.grabbed; }
    static float PlaceX(float column) { return 172 + 96 * column; }
    static float PlaceY(float row) { return 112 + 164 * row; }

private:
    bool AnySliding() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    LeverDrag mDrag;
    std::vector<LeverRecord> mLevers;
    std::array<McfObject*, 4> mObjects{};
};

} // namespace Kite
