/*
 * Plays a box-pushing game on a grid read from mask pictures, one pixel per cell. Draw builds the
 * grid whenever bRebuild is set, and SetCurrent then puts arrows on the cells the figure may
 * enter. A click on an arrow starts a step in MouseDown; Update runs fProgress from 1 down to 0,
 * then completes the move and looks for a win. During a step both the old and the new cell carry
 * the figure, and likewise the box, so Draw has to choose one of them.
 */
#include "puzzles/board/Sokoban.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <cmath>

namespace Kite {

using namespace PuzzleKit;
using BoardKit::DrawAt;
using BoardKit::FrameHeight;
using BoardKit::MaskMarked;
using BoardKit::MaskPixel;

namespace {
// The index is the direction number used throughout: opposite directions are two apart, which
// CanPush relies on.
constexpr const char* kArrowNames[4] = {"ARROW_LEFT", "ARROW_UP", "ARROW_RIGHT", "ARROW_DOWN"};

// Hides the piece because this class either only reads it as a mask or places it itself while
// drawing.
McfObject* FindHidden(McfFile* scene, const std::string& name)
{
    McfObject* object = FindPiece(scene, name);
    SetHidden(object, true);
    return object;
}
} // namespace

CSokoban::CSokoban(McfFile* scene, PuzzleHost& host) : CEventListener(1005, scene), mHost(host), mFiring(host)
{
    mMaskBlock = FindHidden(scene, "MAP_BLOCK");
    mMaskStatue1 = FindHidden(scene, "MAP_STATUE_1");
    mMaskStatue2 = FindHidden(scene, "MAP_STATUE_2");
    mMaskChest = FindHidden(scene, "MAP_CHEST");
    // Names count from 1 and indices from 0: box 0 is "BOX_1" and belongs on "PLACE_1".
    for (int j = 0; j < 4; ++j) {
        mMaskBox[j] = FindHidden(scene, IndexedName("MAP_BOX_", j + 1));
        mMaskPlace[j] = FindHidden(scene, IndexedName("MAP_PLACE_", j + 1));
        mArrows[j] = FindHidden(scene, kArrowNames[j]);
        mBoxes[j] = FindHidden(scene, IndexedName("BOX_", j + 1));
        mBoxFrames[j] = FindHidden(scene, IndexedName("BOX_", j + 1, "_FRAME"));
        mPlaces[j] = FindHidden(scene, IndexedName("PLACE_", j + 1));
    }
    mFront = FindHidden(scene, "FRONT");
    mFront1 = FindHidden(scene, "FRONT_1");
    mBlock = FindHidden(scene, "BLOCK");
    mChest = FindHidden(scene, "CHEST");
    mStatue1 = FindHidden(scene, "STATUE_1");
    mStatue2 = FindHidden(scene, "STATUE_2");
    mFigure.Find(scene);
    mOk = FindPiece(scene, "OK");
    FindOptional(scene, "OK_HIGHLIGHT");
    FindOptional(scene, "OK_PRESSED");
}

CSokoban::~CSokoban() = default;

// A cell without an arrow holds -1 and gets null here, which the callers use to pass it over.
McfObject* CSokoban::Arrow(int direction) const { return direction >= 0 && direction < 4 ? mArrows[direction] : nullptr; }

// Starts the board afresh and drops any step still under way. The flag is cleared first, so a
// scene without the map is not tried again on each frame.
void CSokoban::BuildGrid()
{
    bRebuild = false;
    mCells.clear();
    mOrder.clear();
    mShape = GridShape();
    mCurrent = -1;
    mFigureFrom = mFigureTo = mBoxFrom = mBoxTo = -1;
    fProgress = 0;
    if (!mMaskBlock)
        return;
    if (!BoardKit::StartMapBoard(mScene, mMaskBlock, kStartCell, "the box map", mShape, mOrder, mCells))
        return;
    const int w = mShape.Columns(), h = mShape.Rows();
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // Cells are stored row by row, so column c of row r has index r * w + c.
            Cell& cell = mCells[static_cast<size_t>(r * w + c)];
            for (int j = 0; j < 4; ++j) {
                cell.box[j] = MaskMarked(MaskPixel(mScene, mMaskBox[j], c, r));
                cell.place[j] = MaskMarked(MaskPixel(mScene, mMaskPlace[j], c, r));
            }
            cell.block = MaskMarked(MaskPixel(mScene, mMaskBlock, c, r));
            cell.statue1 = MaskMarked(MaskPixel(mScene, mMaskStatue1, c, r));
            cell.statue2 = MaskMarked(MaskPixel(mScene, mMaskStatue2, c, r));
            cell.chest = MaskMarked(MaskPixel(mScene, mMaskChest, c, r));
            // Combines the four fixed marks for the movement rules; the single flags are still
            // needed to pick the sprite.
            cell.obstacle = cell.block || cell.statue1 || cell.statue2 || cell.chest;
            // The screen centre is worked out once per cell. Column 2, row 1 lies at x = 106 + 514
            // - 53 = 567 and y = 120 + 75 + 37 = 232.
            cell.x = CellX(c, r);
            cell.y = CellY(c, r);
        }
    // Comes last because the arrows depend on the obstacles and boxes of the finished grid.
    SetCurrent(kStartCell);
}

int CSokoban::Neighbour(int cell, int direction) const { return BoardKit::StepNeighbour(mShape, cell, direction); }

static bool HasBox(const CSokoban::Cell& cell)
{
    return cell.box[0] || cell.box[1] || cell.box[2] || cell.box[3];
}

// The cell beyond must be on the board and hold neither obstacle nor box, so two boxes in a row
// cannot be pushed. The cell on the near side, where the pusher stands, must be free as well; for
// direction 0 that is the neighbour in direction 2.
bool CSokoban::CanPush(int cell, int direction) const
{
    const int beyond = Neighbour(cell, direction);
    const int behind = Neighbour(cell, (direction + 2) % 4);
    if (beyond < 0 || behind < 0)
        return false;
    const Cell& b = mCells[static_cast<size_t>(beyond)];
    const Cell& f = mCells[static_cast<size_t>(behind)];
    return !b.obstacle && !HasBox(b) && !f.obstacle && !HasBox(f);
}

void CSokoban::ClearArrows()
{
    for (Cell& cell : mCells)
        cell.arrow = -1;
}

// An index outside the board changes nothing. Otherwise all old arrows go, and each neighbour that
// can be entered gets the direction of travel from the figure, whether it is empty or holds a box
// that can be pushed on.
void CSokoban::SetCurrent(int cell)
{
    if (cell < 0 || cell >= static_cast<int>(mCells.size()))
        return;
    mCurrent = cell;
    for (Cell& c : mCells) {
        c.figure = false;
        c.arrow = -1;
    }
    mCells[static_cast<size_t>(cell)].figure = true;
    for (int d = 0; d < 4; ++d) {
        const int m = Neighbour(cell, d);
        if (m < 0)
            continue;
        Cell& next = mCells[static_cast<size_t>(m)];
        if (next.obstacle)
            continue;
        if (!HasBox(next) || CanPush(m, d))
            next.arrow = d;
    }
}

// Used for both drawing and clicking, so the two agree. An arrow 40 high is centred 50 above the
// cell's centre. The cell must be a valid index.
void CSokoban::ArrowPlace(int cell, int& x, int& y) const
{
    const Cell& c = mCells[static_cast<size_t>(cell)];
    x = c.x;
    y = c.y - FrameHeight(mScene, Arrow(c.arrow)) / 2 - 30;
}

void CSokoban::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    bHover = AlphaUnder(mScene, mOk, x, y) > 0;
}

void CSokoban::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    if (bHover) {
        mHost.PlaySound("BUTTON");
        bPressed = true;
    }
    // No test for a running step is needed: the arrows are cleared when one starts, so no target
    // is found until it ends.
    const int w = mShape.Columns();
    int target = -1;
    for (const GridCell& at : mOrder) {
        const int n = at.row * w + at.column;
        const int d = mCells[static_cast<size_t>(n)].arrow;
        if (d < 0)
            continue;
        McfObject* arrow = Arrow(d);
        if (!arrow)
            continue;
        int ax, ay;
        ArrowPlace(n, ax, ay);
        // The sprite has to stand at this cell before its alpha can be tested under the pointer.
        arrow->fX = static_cast<float>(ax);
        arrow->fY = static_cast<float>(ay);
        // The arrows are drawn on the scene's picture: AlphaUnder takes
        // the pointer into the scene's coordinates.
        if (AlphaUnder(mScene, arrow, x, y) > 0) {
            target = n;
            break;
        }
    }
    if (target < 0)
        return;
    const int d = mCells[static_cast<size_t>(target)].arrow;
    // Turns the direction into the figure's facing, which runs the other way: left 0 becomes 3 and
    // down 3 becomes 0.
    mFacing = 3 - d;
    Cell& v = mCells[static_cast<size_t>(target)];
    for (int j = 0; j < 4; ++j) {
        if (!v.box[j])
            continue;
        // The box is entered in its new cell at once but stays in the old one until Update
        // finishes the step. The break is enough because a cell holds one box at most in play.
        mBoxFrom = target;
        mBoxTo = Neighbour(target, d);
        if (mBoxTo >= 0)
            mCells[static_cast<size_t>(mBoxTo)].box[j] = true;
        mHost.PlaySound("SLIDE");
        break;
    }
    mHost.PlaySound("WW");
    mFigureFrom = mCurrent;
    mFigureTo = target;
    // mCurrent and the old cell's flag stay as they are until arrival.
    v.figure = true;
    fProgress = 1.0f;
    ClearArrows();
}

void CSokoban::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    // Press and release must both be over "OK". The rebuild itself waits for the next Draw.
    if (bPressed && bHover)
        bRebuild = true;
    // Clearing the hover too means the pointer must move over the button again before another
    // press counts.
    bPressed = bHover = false;
}

void CSokoban::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
    if (mFigureTo < 0)
        return;
    // A step lasts until elapsed adds up to about 33.3, since 1 / 0.03 = 33.3.
    fProgress -= elapsed * 0.03f;
    if (fProgress > 0)
        return;
    fProgress = 0;
    if (mFigureFrom >= 0)
        mCells[static_cast<size_t>(mFigureFrom)].figure = false;
    if (mBoxFrom >= 0) {
        Cell& from = mCells[static_cast<size_t>(mBoxFrom)];
        // The box was already entered in its new cell, so emptying the old one completes the push.
        from.box = {false, false, false, false};
        if (mBoxTo >= 0) {
            const Cell& to = mCells[static_cast<size_t>(mBoxTo)];
            // The sound needs a box on the place with its own number; a foreign place stays
            // silent.
            for (int j = 0; j < 4; ++j)
                if (to.box[j] && to.place[j]) {
                    mHost.PlaySound("FOUND");
                    break;
                }
        }
    }
    const int arrived = mFigureTo;
    // The target is saved first because these fields are cleared to mark the step as over.
    // SetCurrent follows once the boxes are final, so the new arrows fit the new position.
    mFigureFrom = mFigureTo = mBoxFrom = mBoxTo = -1;
    SetCurrent(arrived);
    // A single place without its matching box means the game goes on.
    for (const Cell& cell : mCells)
        for (int j = 0; j < 4; ++j)
            if (cell.place[j] && !cell.box[j])
                return;
    bSolved = true;
    // Takes away the arrows SetCurrent has just set, so the finished board offers no further step.
    ClearArrows();
    mFiring.Fire("SOLVED");
}

void CSokoban::Draw(DrawContext* dc)
{
    // bRebuild starts out true, so the first frame builds the board.
    if (bRebuild)
        BuildGrid();
    if (!mScene)
        return;
    mScene->Draw(dc, 0);
    const int w = mShape.Columns();
    const bool boxMoving = mBoxFrom >= 0 && mBoxTo >= 0;
    // Cells are painted in the order of mOrder, and later ones cover earlier ones.
    for (const GridCell& at : mOrder) {
        const int n = at.row * w + at.column;
        const Cell& cell = mCells[static_cast<size_t>(n)];
        const float x = static_cast<float>(cell.x), y = static_cast<float>(cell.y);
        for (int j = 0; j < 4; ++j)
            if (cell.place[j] && !cell.box[j])
                DrawAt(dc, mScene, mPlaces[j], x, y - FrameHeight(mScene, mPlaces[j]) / 2 - 20);
        for (int j = 0; j < 4; ++j) {
            if (cell.box[j]) {
                if (!cell.place[j])
                    DrawAt(dc, mScene, mBoxFrames[j], x, y - FrameHeight(mScene, mPlaces[j]) / 2 - 20);
                const int h = FrameHeight(mScene, mBoxes[j]);
                // A box on the move is in two cells but is drawn once: at the old cell's turn for
                // the first half of the step and at the new cell's turn after that, so the overlap
                // with other pieces stays right. At fProgress 0.75, k is 0.25 and a quarter of the
                // way is covered.
                if (!boxMoving || (n != mBoxFrom && n != mBoxTo)) {
                    DrawAt(dc, mScene, mBoxes[j], x, y - h / 2);
                } else if (n == (fProgress > 0.5f ? mBoxFrom : mBoxTo)) {
                    const Cell& from = mCells[static_cast<size_t>(mBoxFrom)];
                    const Cell& to = mCells[static_cast<size_t>(mBoxTo)];
                    const float k = 1 - fProgress;
                    DrawAt(dc, mScene, mBoxes[j], from.x + (to.x - from.x) * k + 3,
                           from.y + (to.y - from.y) * k - h / 2);
                }
            }
            // The four marks map to the sprites in a crossed order.
            McfObject* mark = cell.block     ? mStatue1
                              : cell.statue1 ? mChest
                              : cell.statue2 ? mBlock
                              : cell.chest   ? mStatue2
                                             : nullptr;
            if (mark)
                DrawAt(dc, mScene, mark, x, y - FrameHeight(mScene, mark) / 2);
        }
        if (!cell.figure)
            continue;
        BoardKit::WalkingFigure::Pose pose;
        pose.facing = mFacing;
        pose.x = cell.x;
        pose.y = cell.y;
        if (mFigureTo >= 0) {
            // Same choice for the walking figure: the cell whose turn it is not is passed over.
            if (n != (fProgress > 0.5f ? mFigureFrom : mFigureTo) || mFigureFrom < 0)
                continue;
            const Cell& from = mCells[static_cast<size_t>(mFigureFrom)];
            const Cell& to = mCells[static_cast<size_t>(mFigureTo)];
            pose.Step(fProgress, from.x, from.y, to.x, to.y);
        }
        mFigure.Draw(dc, pose);
    }
    // The front pieces come after all cells and so cover boxes and figure; the arrows follow and
    // stay on top.
    DrawPiece(dc, mFront);
    DrawPiece(dc, mFront1);
    // Swings between 155 and 255 and is used for red and blue alike with green at 0, which makes
    // the arrows pulse in magenta.
    const int g = TruncToInt(std::sin(8 * fTime) * 50 + 205);
    for (const GridCell& at : mOrder) {
        const int n = at.row * w + at.column;
        const int d = mCells[static_cast<size_t>(n)].arrow;
        McfObject* arrow = Arrow(d);
        if (!arrow)
            continue;
        int ax, ay;
        ArrowPlace(n, ax, ay);
        DrawAt(dc, mScene, arrow, static_cast<float>(ax), static_cast<float>(ay));
        arrow->mRed = g;
        arrow->mGreen = 0;
        arrow->mBlue = g;
    }
}

// Sets the solved state without firing "SOLVED" here; MouseDown then ignores clicks and CanSkip
// answers false.
bool CSokoban::Skip()
{
    bSolved = true;
    return false;
}

std::string CSokoban::GetInstructions()
{
    return bSolved ? std::string() : mHost.GetString("SOKOBAN_PUZZLE_INSTRUCTIONS");
}

} // namespace Kite
