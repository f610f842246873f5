/*
 * Runs a maze board: presses steer a figure one cell at a time, a small clipped window shows the
 * hedges round it, and smoke drawn over the board thins near it. The grid is built lazily: Draw
 * calls BuildGrid while bRebuild is set, and before that the cell list is empty, so input and
 * Update find no figure. Press starts a step by marking the target cell and closing all of mOpen;
 * Update counts the step down, and SetCurrent ends it and reopens the directions. Update also
 * turns the smoke and lowers the fog values that DrawFog reads.
 */
#include "puzzles/board/Maze.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Kite {

using namespace PuzzleKit;
using BoardKit::DrawAt;
using BoardKit::FrameHeight;

CMaze::CMaze(McfFile* scene, PuzzleHost& host) : CEventListener(1006, scene), mHost(host), mFiring(host)
{
    mMap = FindPiece(scene, "MAP");
    mFront = FindPiece(scene, "FRONT");
    mBush = FindPiece(scene, "BUSH_1");
    mSmoke = FindPiece(scene, "SMOKE");
    // Draw places the front, bush and smoke itself, and the map is only read for its pixels.
    for (McfObject* object : {mMap, mFront, mBush, mSmoke})
        SetHidden(object, true);
    mFigure.Find(scene);
    mOk = FindPiece(scene, "OK");
    FindOptional(scene, "OK_HIGHLIGHT");
    FindOptional(scene, "OK_PRESSED");
}

CMaze::~CMaze() = default;

void CMaze::BuildGrid()
{
    // Cleared before anything can fail, so a board that does not start is not tried again on each
    // draw. In that case mCurrent stays -1 and Draw stops after the scene.
    bRebuild = false;
    mCells.clear();
    mOrder.clear();
    mFog.Forget();
    fFastestTurn = 0;
    mShape = GridShape();
    mCurrent = -1;
    mWalkFrom = mWalkTo = -1;
    fProgress = 0;
    for (bool& open : mOpen)
        open = false;
    if (!mMap)
        return;
    if (!BoardKit::StartMapBoard(mScene, mMap, kStartCell, "the maze map", mShape, mOrder, mCells))
        return;
    const int w = mShape.Columns(), h = mShape.Rows();
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            Cell& cell = mCells[static_cast<size_t>(j * w + i)];
            cell.blocked = BoardKit::MaskMarked(BoardKit::MaskPixel(mScene, mMap, i, j));
            cell.smokeAngle = static_cast<float>(Rand() % 360);
            // The speed runs from 2 to just under 9 (254 / 255 * 7 + 2 = 8.97), and 49 of the 100
            // remainders turn it the other way. fFastestTurn keeps the largest size without the
            // sign, which the fog uses to pace its redrawing.
            cell.smokeSpeed = static_cast<float>(Rand() % 255) / 255.0f * 7.0f + 2.0f;
            if (Rand() % 100 > 50)
                cell.smokeSpeed = -cell.smokeSpeed;
            cell.fog = 1.0f;
            fFastestTurn = std::max(fFastestTurn, std::fabs(cell.smokeSpeed));
            // A column step leads right and down, a row step left and down, with halves cut to
            // whole pixels: column 1, row 0 lies at (526, 77), column 0, row 1 at (482, 77).
            cell.x = CellX(i, j);
            cell.y = CellY(i, j);
        }
    // Must follow the loop, because it reads the blocked flags of the neighbours.
    SetCurrent(kStartCell);
}

int CMaze::Neighbour(int cell, int direction) const { return BoardKit::StepNeighbour(mShape, cell, direction); }

// Ends any double marking left by a step: exactly one cell keeps the figure flag, and mOpen is
// worked out again for the four directions. A number outside the grid changes nothing.
void CMaze::SetCurrent(int cell)
{
    if (cell < 0 || cell >= static_cast<int>(mCells.size()))
        return;
    mCurrent = cell;
    for (Cell& c : mCells)
        c.figure = false;
    mCells[static_cast<size_t>(cell)].figure = true;
    for (int d = 0; d < 4; ++d) {
        const int n = Neighbour(cell, d);
        // A negative neighbour lies off the board and counts as closed, like a hedge.
        mOpen[d] = n >= 0 && !mCells[static_cast<size_t>(n)].blocked;
    }
}

int CMaze::FigureCell() const
{
    // During a step both the from and the to cell are marked, so the higher number wins: walking
    // from 375 to 374 gives 375 until the arrival. Press and the fog clearing in Update both
    // depend on this.
    for (int n = static_cast<int>(mCells.size()) - 1; n >= 0; --n)
        if (mCells[static_cast<size_t>(n)].figure)
            return n;
    return -1;
}

int CMaze::CellUnder(int x, int y) const
{
    int best = -1;
    // This is 64 squared, compared with squared distances so that no root is needed. The test is
    // strict: a point exactly 64 away misses, and of two equally near cells the lower number is
    // kept.
    long long bestDistance = 4096;
    for (size_t n = 0; n < mCells.size(); ++n) {
        // Distances are measured to a point 35 above the cell's own position.
        const long long dx = x - mCells[n].x, dy = y - (mCells[n].y - 35);
        const long long d = dx * dx + dy * dy;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(n);
        }
    }
    return best;
}

void CMaze::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    mPointerX = x;
    mPointerY = y;
    bHover = AlphaUnder(mScene, mOk, x, y) > 0;
}

void CMaze::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    Press(x, y);
}

// Shared by MouseDown and the repeat in Update, both of which have already passed mFiring.Enter().
// A first press that returns early leaves bHeld false, so it never starts repeating.
void CMaze::Press(int x, int y)
{
    if (bHover) {
        mHost.PlaySound("BUTTON");
        bPressed = true;
    }
    if (mHost.IsPointBlocked(x, y) || IsInPanelArea(y))
        return;
    mPointerX = x;
    mPointerY = y;
    fRepeat = 1.0f;
    // Cells lie on the scene's picture: the pointer is taken into the
    // scene's coordinates first.
    const int target = CellUnder(SceneX(mScene, x), SceneY(mScene, y));
    const int figure = FigureCell();
    if (target >= 0 && figure >= 0) {
        const int w = mShape.Columns();
        // The longer axis decides and a tie goes to the row: dr = -2, dc = 2 gives direction 1.
        // Directions 0 and 2 lower and raise the column, 1 and 3 lower and raise the row.
        const int dr = target / w - figure / w, dc = target % w - figure % w;
        int direction;
        if (std::abs(dr) < std::abs(dc))
            direction = dc <= 0 ? 0 : 2;
        else if (dr < 0)
            direction = 1;
        else if (dr > 0)
            direction = 3;
        else
            direction = target == figure ? 3 - mFacing : 0;
        // While a step is running all four entries are false, so a press cannot start a second
        // one.
        if (mOpen[direction]) {
            const int next = Neighbour(figure, direction);
            if (next >= 0) {
                mFacing = 3 - direction;
                // bHeld is set only at the end of Press, so the sound plays for the first press
                // and not for repeats.
                if (!bHeld)
                    mHost.PlaySound("WG");
                mWalkFrom = figure;
                mWalkTo = next;
                // The from cell keeps its mark too, until Update finishes the step.
                mCells[static_cast<size_t>(next)].figure = true;
                fProgress = 1.0f;
                for (bool& open : mOpen)
                    open = false;
            }
        }
    }
    bHeld = true;
}

void CMaze::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    bHeld = false;
    // Counts only if the button went down and came up over OK, the hover being that of the last
    // MouseMove. The new grid is built by the next Draw.
    if (bPressed && bHover)
        bRebuild = true;
    bPressed = bHover = false;
}

void CMaze::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
    if (bHeld) {
        // Falls from 1 to below 0 in a little over 33 units of elapsed. MouseMove keeps the
        // pointer current, so a repeat steers toward where it is now.
        fRepeat -= elapsed * 0.03f;
        if (fRepeat < 0) {
            Press(mPointerX, mPointerY);
            fRepeat = 1.0f;
        }
    }
    if (mWalkTo >= 0) {
        fProgress -= elapsed * 0.03f;
        if (fProgress <= 0) {
            fProgress = 0;
            if (mWalkFrom >= 0 && mWalkFrom < static_cast<int>(mCells.size()))
                mCells[static_cast<size_t>(mWalkFrom)].figure = false;
            const int arrived = mWalkTo;
            // The walk is closed before SetCurrent and the firing, so by the time SOLVED goes out
            // the figure already stands on the goal with its directions open.
            mWalkFrom = mWalkTo = -1;
            SetCurrent(arrived);
            if (arrived == kGoalCell)
                mFiring.Fire("SOLVED");
        }
    }
    for (Cell& cell : mCells)
        cell.smokeAngle += cell.smokeSpeed * elapsed * 0.01f;
    const int figure = FigureCell();
    // Without a marked cell there may be no grid, so the divisions by the column count are not
    // reached.
    if (figure < 0)
        return;
    const int w = mShape.Columns(), h = mShape.Rows();
    const int fc = figure % w, fr = figure / w;
    for (int r = std::max(0, fr - 4); r <= std::min(h - 1, fr + 4); ++r)
        for (int c = std::max(0, fc - 4); c <= std::min(w - 1, fc + 4); ++c) {
            const float g = std::sqrt(static_cast<float>((r - fr) * (r - fr) + (c - fc) * (c - fc)));
            // The 9 by 9 block is cut to a circle: 3 rows and 4 columns away is exactly 5 and
            // stays foggy.
            if (g >= 5)
                continue;
            Cell& cell = mCells[static_cast<size_t>(r * w + c)];
            // Fog goes from 1 to 0 in 100 units of elapsed on the figure's cell and in 500 at
            // distance 4, where the factor is 0.2. It never comes back until the grid is rebuilt.
            cell.fog = std::max(0.0f, cell.fog - (1 - g / 5) * elapsed * 0.01f);
        }
}

void CMaze::Draw(DrawContext* dc)
{
    if (bRebuild)
        BuildGrid();
    if (!mScene)
        return;
    mScene->Draw(dc, 0);
    if (mCurrent < 0 || !dc)
        return;
    // mCurrent changes only on arrival, so during a step the window stays round the from cell.
    const Cell& here = mCells[static_cast<size_t>(mCurrent)];
    const int fx = here.x, fy = here.y;
    // The window around the figure lies on the scene's picture.
    dc->SetClipRect(TruncToInt(fx - 40 + mScene->fOffsetX), TruncToInt(fy - 100 + mScene->fOffsetY), 80, 100);
    const int bushHeight = FrameHeight(mScene, mBush);
    const int w = mShape.Columns();
    for (const GridCell& at : mOrder) {
        const int n = at.row * w + at.column;
        const Cell& cell = mCells[static_cast<size_t>(n)];
        // A margin wider than the clip window, so that bushes reaching into it from outside are
        // still drawn.
        if (cell.x < fx - 90 || cell.x > fx + 130 || cell.y < fy - 150 || cell.y > fy + 100)
            continue;
        if (cell.blocked)
            DrawAt(dc, mScene, mBush, static_cast<float>(cell.x - 10), static_cast<float>(cell.y - bushHeight / 2));
        // The figure is drawn inside the cell loop, so bushes later in mOrder cover it.
        if (!cell.figure)
            continue;
        BoardKit::WalkingFigure::Pose pose;
        pose.facing = mFacing;
        pose.x = cell.x;
        pose.y = cell.y;
        pose.standingOver = !bHeld;
        if (mWalkTo >= 0) {
            // Drawn once: at the from cell for the first half of the step.
            const int drawnAt = fProgress > 0.5f ? mWalkFrom : mWalkTo;
            if (n != drawnAt)
                continue;
            const Cell& from = mCells[static_cast<size_t>(mWalkFrom)];
            const Cell& to = mCells[static_cast<size_t>(mWalkTo)];
            pose.Step(fProgress, from.x, from.y, to.x, to.y);
        }
        mFigure.Draw(dc, pose);
    }
    DrawPiece(dc, mFront);
    // The fog spreads over the whole screen, so the small window has to be lifted first.
    ClipToScreen(dc, mHost);
    DrawFog(dc);
}

void CMaze::DrawFog(DrawContext* dc)
{
    if (!mSmoke)
        return;
    const int smokeHeight = FrameHeight(mScene, mSmoke);
    // Smoke that falls wholly outside the screen is not drawn: on large
    // maps most cells lie there. The reach covers any turn of the picture.
    const float reach = std::hypot(static_cast<float>(mScene->GetFrameWidth(mSmoke->mFrame)),
                                   static_cast<float>(smokeHeight)) / 2 + 1;
    const int screenWidth = mHost.LogicalWidth(), screenHeight = mHost.LogicalHeight();
    const float width = static_cast<float>(screenWidth), height = static_cast<float>(screenHeight);
    const int w = mShape.Columns();
    mPuffs.clear();
    for (const GridCell& at : mOrder) {
        const int n = at.row * w + at.column;
        const Cell& cell = mCells[static_cast<size_t>(n)];
        if (!(cell.fog > 0))
            continue;
        // The offset is added for the screen test only; the puff itself is stored in scene
        // coordinates.
        const float sx = cell.x + mScene->fOffsetX, sy = cell.y - smokeHeight / 2 - 50 + mScene->fOffsetY;
        if (sx + reach < 0 || sx - reach > width || sy + reach < 0 || sy - reach > height)
            continue;
        mPuffs.push_back({n, static_cast<float>(cell.x), static_cast<float>(cell.y - smokeHeight / 2 - 50),
                          cell.smokeAngle, cell.fog * 100});
    }
    // Turned and scaled, so that each puff goes through the turned drawing.
    mSmoke->fScaleX = 100.01f;
    mSmoke->InvalidateQuad();
    // The puffs are kept as one picture; a smoke object with more to it
    // than its picture is drawn puff by puff by the scene.
    if (BoardKit::MazeFog::Suits(mScene, mSmoke)) {
        mFog.Draw(dc, mScene, mSmoke, mPuffs, fTime, fFastestTurn, IntRect{0, 0, screenWidth, screenHeight});
    } else {
        // The kept picture is not updated on this path, so it must start afresh if it is used
        // again.
        mFog.Forget();
        for (const BoardKit::MazeFog::Puff& puff : mPuffs) {
            mSmoke->fAngle = puff.angle;
            mSmoke->fAlpha = puff.alpha;
            DrawAt(dc, mScene, mSmoke, puff.x, puff.y);
        }
    }
    // Both paths leave the last puff's alpha on the shared smoke object.
    mSmoke->fAlpha = 255;
}

std::string CMaze::GetInstructions() { return mHost.GetString("MAZE_PUZZLE_INSTRUCTIONS"); }

} // namespace Kite
