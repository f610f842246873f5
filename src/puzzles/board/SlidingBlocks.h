#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"
#include "scene/McfFile.h"

#include <string>

struct McfObject;

namespace Kite {

class PuzzleHost;

// What the three sliding-block puzzles share: a block grabbed with the
// pointer moves along one axis between the frame's bounds and the near
// edges of the blocks in its way.
class SlidingBlockPuzzle : public CEventListener {
public:
    enum class Axis { None, Horizontal, Vertical };

    SlidingBlockPuzzle(int kind, McfFile* scene, PuzzleHost& host);

    McfObject* Grabbed() const { return mGrabbed; }
    int Lower() const { return mLower; }
    int Upper() const { return mUpper; }

protected:
    // Every object back home; the block mark on the objects that pass the
    // test, cleared on all others.
    template <typename IsBlock>
    void PutHome(IsBlock isBlock);
    int BlockWidth(const McfObject* block) const;
    int BlockHeight(const McfObject* block) const;
    // Horizontal when the block's frame is wider than high.
    Axis AxisOfShape(const McfObject* block) const;
    // Narrows the bounds of the grabbed block by the other marked blocks
    // that lie across its axis (their extent shrunk by 6 at each end).
    void NarrowByBlocks(Axis axis);
    // Moves the grabbed block along the axis by delta and holds it between
    // the bounds. Answers +1 when it was held at the upper bound, -1 at the
    // lower one, 0 otherwise.
    int SlideGrabbed(Axis axis, int delta);
    void Grab(McfObject* block, int x, int y);
    // Ends the grab; the release sound when the pointer is more than 20
    // from the grab position in x or y.
    void EndGrab(int x, int y, const char* sound);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    McfObject* mGrabbed = nullptr;
    int mGrabX = 0, mGrabY = 0;
    int mLastX = 0, mLastY = 0;
    int mLower = 0, mUpper = 0;
    float fTime = 0;
};

template <typename IsBlock>
void SlidingBlockPuzzle::PutHome(IsBlock isBlock)
{
    if (!mScene)
        return;
    for (const auto& object : mScene->mObjects) {
        object->fX = object->fHomeX;
        object->fY = object->fHomeY;
        object->bPiece = isBlock(*object) ? 1 : 0;
    }
}

// "barndoor": the bar "BLOCK_1" must leave the frame to the right; "OK"
// puts every block back.
class CBarnDoor : public SlidingBlockPuzzle {
public:
    CBarnDoor(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    std::string GetInstructions() override;
    int GetPanelOffsetY() override { return -20; }

    bool Pressed() const { return bPressed; }
    bool Hover() const { return bHover; }

private:
    void ResetBlocks();
    void ComputeBounds();

    McfObject* mOk = nullptr;
    McfObject* mOkHighlight = nullptr;
    McfObject* mOkPressed = nullptr;
    McfObject* mBar = nullptr;
    Axis mAxis = Axis::None;
    bool bPressed = false;
    bool bHover = false;
};

// "bricks": once the spring is used, "BLOCK_1" must leave the frame at the
// bottom; released blocks settle onto the 67-pixel grid.
class CBricks : public SlidingBlockPuzzle {
public:
    static constexpr int kGrid = 67;

    CBricks(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    McfObject* Settling() const { return mSettling; }
    Axis DragAxis() const { return mAxis; }
    // The grid lines a block settles between: L the nearest line counted
    // from lower not above lo, U the nearest counted from upper not below
    // hi. An edge already on a line stays there.
    static int LineBelow(int lower, int lo);
    static int LineAbove(int upper, int hi);

private:
    void ComputeBounds();
    void Settle(float elapsed);

    bool bSolved = false;
    Axis mAxis = Axis::None;
    McfObject* mSettling = nullptr;
    Axis mSettlingAxis = Axis::None;
    float fSoundTimer = 0;
    McfObject* mBar = nullptr;
    McfObject* mBarPicture = nullptr;
};

// "bricks1": every block must be slid into its own hole (block name +
// "_HOLE"), after the lid "Krishka" is gone.
class CBricks1 : public SlidingBlockPuzzle {
public:
    CBricks1(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    int Goal() const { return mGoal; }

private:
    bool Playable() const;
    void ComputeBounds();

    bool bSolved = false;
    Axis mAxis = Axis::None;
    int mGoal = -1;
    McfObject* mLid = nullptr;
};

} // namespace Kite
