/*
 * Runs two sliding-lever puzzles on shared lever records. A press starts a drag, the first pointer
 * move past the threshold becomes a one-cell step in MoveLever, and that step changes only a
 * lever's logical cell. Update then lets the drawn cell catch up and fires the solved action when
 * every lever rests on its goal. Draw picks the lever a drag will act on, by testing the sprites
 * against the last pointer position. In the first box a step is tried on all levers; in the second
 * the levers share one grid and block each other.
 */
#include "puzzles/locks/LeverBoxes.h"

#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "scene/McfFile.h"

namespace Kite {

using namespace PuzzleKit;

namespace {

// Lands exactly on the goal instead of passing it, which lets AtRest and Sliding compare floats
// with ==. From 0.98 toward 1 with a step of 0.03 the result is 1, not 1.01.
void StepToward(float& value, float goal, float step)
{
    if (value < goal)
        value = value + step >= goal ? goal : value + step;
    else if (value > goal)
        value = value - step <= goal ? goal : value - step;
}

// The unit vector of a direction: 1 right, 2 down, 4 left, 8 up.
void DirectionVector(int direction, float& ax, float& ay)
{
    ax = direction == 1 ? 1.0f : direction == 4 ? -1.0f : 0.0f;
    ay = direction == 2 ? 1.0f : direction == 8 ? -1.0f : 0.0f;
}

// Moves by column (rows 0, 1, 2) into the column-major table.
std::array<int, 9> MovesByColumn(std::array<int, 3> c0, std::array<int, 3> c1, std::array<int, 3> c2)
{
    return {c0[0], c0[1], c0[2], c1[0], c1[1], c1[2], c2[0], c2[1], c2[2]};
}

LeverRecord MakeLever(int originX, int originY, int column, int row, int goalColumn, int goalRow, int number,
                      const std::array<int, 9>& moves)
{
    LeverRecord lever;
    lever.originX = originX;
    lever.originY = originY;
    lever.column = lever.targetColumn = static_cast<float>(column);
    lever.row = lever.targetRow = static_cast<float>(row);
    lever.goalColumn = goalColumn;
    lever.goalRow = goalRow;
    lever.number = number;
    lever.moves = moves;
    return lever;
}

} // namespace

bool LeverRecord::Allows(int direction) const
{
    // The logical cell decides, not the drawn one, which may still be between two cells. The range
    // check keeps the table index within 0 to 8.
    const int c = static_cast<int>(targetColumn), r = static_cast<int>(targetRow);
    if (c < 0 || c > 2 || r < 0 || r > 2)
        return false;
    // Column 1, row 2 is index 5. For the first lever of CLeverBox that entry is 9, or 1 + 8, so
    // it may go right or up from there.
    return (moves[static_cast<size_t>(c * 3 + r)] & direction) != 0;
}

bool LeverRecord::Move(int direction)
{
    if (!Allows(direction))
        return false;
    lastDirection = direction;
    if (direction == 1)
        targetColumn += 1;
    else if (direction == 4)
        targetColumn -= 1;
    else if (direction == 2)
        targetRow += 1;
    else if (direction == 8)
        targetRow -= 1;
    return true;
}

// Reverses only the target cell. lastDirection stays as Move left it, so a caller that wants the
// old one back must save it first.
void LeverRecord::Undo(int direction)
{
    if (direction == 1)
        targetColumn -= 1;
    else if (direction == 4)
        targetColumn += 1;
    else if (direction == 2)
        targetRow -= 1;
    else if (direction == 8)
        targetRow += 1;
}

// A step has three phases: the handle comes out until pull is 1, the lever slides, and the handle
// goes back in. At one hundredth per update they take about 9, 34 and 17 updates.
void LeverRecord::Animate(float hundredths)
{
    if (pull == 1) {
        if (column != targetColumn)
            StepToward(column, targetColumn, 0.03f * hundredths);
        else
            StepToward(row, targetRow, 0.03f * hundredths);
    }
    if (Sliding())
        pull = pull + 0.12f * hundredths >= 1 ? 1.0f : pull + 0.12f * hundredths;
    else
        pull = pull - 0.06f * hundredths <= 0 ? 0.0f : pull - 0.06f * hundredths;
}

// Horizontal movement is tested first and wins: with a threshold of 50, a drag of 60 right and 200
// down gives 1. Exactly 50 still gives 0.
int DragDirection(int dx, int dy, int threshold)
{
    if (dx > threshold)
        return 1;
    if (dx < -threshold)
        return 4;
    if (dy > threshold)
        return 2;
    if (dy < -threshold)
        return 8;
    return 0;
}

// Does not choose a lever: grabbed comes from the last Draw and stays fixed while dragging is
// true, even when the pointer leaves the lever.
void LeverDrag::Press(int x, int y)
{
    pressX = x;
    pressY = y;
    dragging = true;
}

int LeverDrag::Move(int x, int y, int threshold)
{
    // Stored before the early return, because Draw needs the pointer for its hit test when no drag
    // is on.
    pointerX = x;
    pointerY = y;
    if (!dragging || grabbed < 0)
        return 0;
    return DragDirection(x - pressX, y - pressY, threshold);
}

// ------------------------------------------------------------- CLeverBox

CLeverBox::CLeverBox(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    mLevers.push_back(MakeLever(135, 128, 1, 0, 2, 2, 0, MovesByColumn({1, 1, 0}, {7, 15, 9}, {4, 4, 4})));
    mLevers.push_back(MakeLever(280, 128, 1, 0, 1, 1, 1, MovesByColumn({0, 1, 0}, {2, 15, 8}, {0, 4, 0})));
    mLevers.push_back(MakeLever(428, 128, 1, 0, 2, 0, 2, MovesByColumn({1, 0, 0}, {7, 10, 8}, {4, 0, 0})));
    static constexpr const char* kHandles[4] = {"HANDLER0", "HANDLER90", "HANDLER180", "HANDLER270"};
    for (size_t i = 0; i < 4; ++i) {
        mHandles[i] = FindPiece(scene, kHandles[i]);
        SetHidden(mHandles[i], true);
    }
    mLever = FindPiece(scene, "LEVER");
    mLeverActive = FindPiece(scene, "LEVER_ACTIVE");
    SetHidden(mLever, true);
    SetHidden(mLeverActive, true);
    static constexpr const char* kLamps[3] = {"Lamp_1_Glow", "Lamp_2_Glow", "Lamp_3_Glow"};
    for (size_t i = 0; i < 3; ++i) {
        mLamps[i] = FindPiece(scene, kLamps[i]);
        HideObject(mLamps[i], false);
    }
    mTarget = FindPiece(scene, "TARGET_LEVER");
}

CLeverBox::~CLeverBox() = default;

// A scene without "TARGET_LEVER" has its middle lever in place.
bool CLeverBox::TargetShown() const { return mTarget && !mTarget->bHidden; }

bool CLeverBox::AnySliding() const
{
    for (const LeverRecord& lever : mLevers)
        if (lever.Sliding())
            return true;
    return false;
}

// Columns are 55 pixels apart, and a full pull shifts the lever 70 more in its last direction. The
// first lever in column 1 stands at 135 + 55 = 190, and at 260 when pulled fully to the right.
float CLeverBox::LeverX(int i) const
{
    const LeverRecord& lever = mLevers[static_cast<size_t>(i)];
    float ax = 0, ay = 0;
    if (lever.pull > 0)
        DirectionVector(lever.lastDirection, ax, ay);
    return static_cast<float>(lever.originX) + 55 * lever.column + 70 * lever.pull * ax;
}

float CLeverBox::LeverY(int i) const
{
    const LeverRecord& lever = mLevers[static_cast<size_t>(i)];
    float ax = 0, ay = 0;
    if (lever.pull > 0)
        DirectionVector(lever.lastDirection, ax, ay);
    return static_cast<float>(lever.originY) + 103 * lever.row + 70 * lever.pull * ay;
}

void CLeverBox::MouseDown(int x, int y, int /*button*/)
{
    // A press during a slide is refused, so a drag starts from settled cells. A handle still going
    // back in does not block it, since AnySliding ignores pull.
    if (!mFiring.Enter() || AnySliding() || bSolved || TargetShown())
        return;
    mDrag.Press(x, y);
}

void CLeverBox::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    mDrag.dragging = false;
}

void CLeverBox::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || bSolved)
        return;
    const int direction = mDrag.Move(x, y, 50);
    if (direction == 0)
        return;
    MoveLever(mDrag.grabbed, direction);
    // Ends the drag even when the move was refused, so one press gives at most one step.
    mDrag.End();
}

// The dragged lever must be able to make the step, or nothing moves. The others follow where their
// own cell allows it and otherwise stay, which is how they get out of step. From the start,
// dragging the first lever right also moves the third, while the second, whose mask is 2, stays.
void CLeverBox::MoveLever(int lever, int direction)
{
    if (lever < 0 || lever >= static_cast<int>(mLevers.size()))
        return;
    if (!mLevers[static_cast<size_t>(lever)].Move(direction))
        return;
    mHost.PlaySound("lever");
    for (size_t i = 0; i < mLevers.size(); ++i)
        if (static_cast<int>(i) != lever)
            mLevers[i].Move(direction);
}

void CLeverBox::Update(float elapsed)
{
    if (!mFiring.Enter() || bSolved)
        return;
    int counted = 0;
    for (size_t i = 0; i < mLevers.size(); ++i) {
        LeverRecord& lever = mLevers[i];
        lever.Animate(elapsed);
        // A lever in motion keeps its lamp as it was and does not count, so the solution waits
        // until the last handle is back in.
        if (!lever.AtRest())
            continue;
        const bool home = lever.column == static_cast<float>(lever.goalColumn) &&
                          lever.row == static_cast<float>(lever.goalRow);
        if (home) {
            ++counted;
            ShowObject(mLamps[i], true);
        } else {
            HideObject(mLamps[i], true);
        }
    }
    if (counted == static_cast<int>(mLevers.size()))
        mFiring.FireOnce(bSolved);
}

void CLeverBox::Draw(DrawContext* dc)
{
    if (!mDrag.dragging)
        mDrag.grabbed = -1;
    const bool target = TargetShown();
    for (size_t i = 0; i < mLevers.size(); ++i) {
        if (i == 1 && target)
            continue;
        const LeverRecord& lever = mLevers[i];
        const float x = LeverX(static_cast<int>(i)), y = LeverY(static_cast<int>(i));
        if (lever.pull > 0) {
            const int d = lever.lastDirection;
            McfObject* handle = mHandles[d == 8 ? 0 : d == 1 ? 1 : d == 2 ? 2 : 3];
            if (handle) {
                float ax = 0, ay = 0;
                DirectionVector(d, ax, ay);
                // Only the axis of the pull is stretched, so the two scales differ. Half pulled to
                // the right, the handle is scaled 50 by 99 and drawn 15 pixels left of the lever.
                handle->bUniform = false;
                handle->fScaleX = ax != 0 ? 100 * lever.pull : 99;
                handle->fScaleY = ay != 0 ? 100 * lever.pull : 99;
                DrawPieceAt(dc, handle, x - 30 * lever.pull * ax, y - 30 * lever.pull * ay);
            }
        }
        bool over = false;
        if (mLever) {
            // One sprite serves all three levers, so it has to stand at this lever's place before
            // the hit test.
            mLever->fX = x;
            mLever->fY = y;
            over = !target && AlphaUnder(mScene, mLever, mDrag.pointerX, mDrag.pointerY) != 0;
        }
        if (over && !mDrag.dragging)
            mDrag.grabbed = static_cast<int>(i);
        DrawPieceAt(dc, over ? mLeverActive : mLever, x, y);
    }
}

bool CLeverBox::CanSkip() { return !TargetShown() && !bSolved; }

bool CLeverBox::Skip() { return SkipBySolving(bSolved); }

std::string CLeverBox::GetInstructions()
{
    if (bSolved || TargetShown())
        return std::string();
    return mHost.GetString("LEVERBOX_INSTRUCTIONS");
}

// ------------------------------------------------------------ CLeverBox1

CLeverBox1::CLeverBox1(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    // All four levers use this table. Rows 0 and 1 of the outer columns connect only through the
    // middle column, whose row 2 is a dead end where a lever can wait. Each lever has to change
    // sides.
    const auto moves = MovesByColumn({1, 1, 0}, {7, 15, 8}, {4, 4, 0});
    mLevers.push_back(MakeLever(172, 112, 0, 0, 2, 1, 0, moves));
    mLevers.push_back(MakeLever(172, 112, 0, 1, 2, 0, 1, moves));
    mLevers.push_back(MakeLever(172, 112, 2, 0, 0, 1, 2, moves));
    mLevers.push_back(MakeLever(172, 112, 2, 1, 0, 0, 3, moves));
    static constexpr const char* kNames[4] = {"LEVER_RED", "LEVER_GREEN", "LEVER_BLUE", "LEVER_YELLOW"};
    for (size_t i = 0; i < 4; ++i) {
        mObjects[i] = FindPiece(scene, kNames[i]);
        SetHidden(mObjects[i], true);
    }
}

CLeverBox1::~CLeverBox1() = default;

bool CLeverBox1::AnySliding() const
{
    for (const LeverRecord& lever : mLevers)
        if (lever.Sliding())
            return true;
    return false;
}

void CLeverBox1::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || AnySliding() || bSolved)
        return;
    mDrag.Press(x, y);
}

void CLeverBox1::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    mDrag.dragging = false;
}

void CLeverBox1::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || bSolved)
        return;
    const int direction = mDrag.Move(x, y, 20);
    if (direction == 0)
        return;
    MoveLever(mDrag.grabbed, direction);
    mDrag.End();
}

// Makes the step first and takes it back if another lever is in the new cell. With levers in rows
// 0 and 1 of column 1, dragging the upper one down changes nothing and plays no sound.
void CLeverBox1::MoveLever(int lever, int direction)
{
    if (lever < 0 || lever >= static_cast<int>(mLevers.size()))
        return;
    LeverRecord& moved = mLevers[static_cast<size_t>(lever)];
    const int lastDirection = moved.lastDirection;
    if (!moved.Move(direction))
        return;
    for (size_t i = 0; i < mLevers.size(); ++i) {
        const LeverRecord& other = mLevers[i];
        if (static_cast<int>(i) != lever && other.column == moved.targetColumn && other.row == moved.targetRow) {
            moved.Undo(direction);
            moved.lastDirection = lastDirection;
            return;
        }
    }
    mHost.PlaySound("lever");
}

void CLeverBox1::Update(float elapsed)
{
    if (!mFiring.Enter() || bSolved)
        return;
    int counted = 0;
    for (LeverRecord& lever : mLevers) {
        // The pull is not drawn in this box, but Animate still runs it, so a lever waits for it
        // before sliding and counts only once it is back at 0.
        lever.Animate(elapsed);
        if (lever.AtRest() && lever.column == static_cast<float>(lever.goalColumn) &&
            lever.row == static_cast<float>(lever.goalRow))
            ++counted;
    }
    if (counted == static_cast<int>(mLevers.size()))
        mFiring.FireOnce(bSolved);
}

void CLeverBox1::Draw(DrawContext* dc)
{
    if (bSolved)
        return;
    if (!mDrag.dragging)
        mDrag.grabbed = -1;
    for (size_t i = 0; i < mLevers.size(); ++i) {
        McfObject* object = mObjects[i];
        if (!object)
            continue;
        object->fX = PlaceX(mLevers[i].column);
        object->fY = PlaceY(mLevers[i].row);
        if (!mDrag.dragging && AlphaUnder(mScene, object, mDrag.pointerX, mDrag.pointerY) != 0)
            mDrag.grabbed = static_cast<int>(i);
        DrawPiece(dc, object);
    }
}

} // namespace Kite
