/*
 * Plays a chase on a hexagonal board in which the player sinks tiles to pen in a runner. MouseDown
 * marks a tile blocked and sets bWaiting; Update then lowers the blocked tiles and, once they are
 * down, asks ChooseDirection for the runner's move. A move is a pair of cells, mRunner and
 * mTarget, with fProgress between them, and the two being equal means the runner stands still.
 * Leaving the board starts a timer that ends in Reset, while having no direction left fires
 * SOLVED.
 */
#include "puzzles/board/Escape.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

namespace Kite {

using namespace PuzzleKit;

namespace {
// Neighbour offsets (column, row) by direction, for even and odd columns.
constexpr int kEven[6][2] = {{1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {0, -1}, {1, 0}};
// Even columns are drawn half a tile lower than odd ones, so a diagonal step changes the row
// differently by parity. Direction 0 is down and right in both tables: (6, 5) leads to (7, 6), and
// from there to (8, 6). Directions three apart are opposites, and kOffsetX, kOffsetY and the
// runner's frames use the same numbering.
constexpr int kOdd[6][2] = {{1, 0}, {0, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
constexpr int kOffsetX[6] = {10, 0, -10, -10, 0, 10};
constexpr int kOffsetY[6] = {5, 5, 5, -5, -10, -10};
} // namespace

CEscape::CEscape(McfFile* scene, PuzzleHost& host) : CEventListener(1000, scene), mHost(host), mFiring(host)
{
    for (int d = 0; d < 6; ++d)
        for (int f = 0; f < 7; ++f) {
            mRunnerFrames[d][f] = FindPiece(scene, IndexedName("MOUSE_", d, "_" + std::to_string(f)));
            SetHidden(mRunnerFrames[d][f], true);
        }
    mTile = FindPiece(scene, "TILE");
    mShadow = FindPiece(scene, "SHADOW");
    // Hidden as scene objects because Draw places and paints them itself, using the one tile for
    // the whole board.
    SetHidden(mTile, true);
    SetHidden(mShadow, true);
    Reset();
}

bool CEscape::Neighbour(Hex cell, int direction, Hex& out)
{
    const auto& offsets = (cell.column & 1) ? kOdd : kEven;
    // Wraps any whole number into 0 to 5, negative ones included: -1 becomes 5.
    const int d = ((direction % 6) + 6) % 6;
    out = Hex{cell.column + offsets[d][0], cell.row + offsets[d][1]};
    return OnBoard(out);
}

bool CEscape::Blocked(Hex cell) const { return OnBoard(cell) && mBlocked[cell.column][cell.row]; }

void CEscape::SetBlocked(Hex cell, bool blocked)
{
    if (OnBoard(cell))
        mBlocked[cell.column][cell.row] = blocked;
}

float CEscape::Height(Hex cell) const { return OnBoard(cell) ? mHeight[cell.column][cell.row] : 0.0f; }

// Puts runner and target on the same cell, so no walk is under way and MouseDown accepts a press.
// The animation clock, bWaiting and fRestart are left as they are.
bool CEscape::Reset()
{
    for (int c = 0; c < kStoreColumns; ++c)
        for (int r = 0; r < kStoreRows; ++r) {
            mBlocked[c][r] = false;
            mHeight[c][r] = 1;
        }
    mRunner = mTarget = Hex{6, 5};
    mDirection = 0;
    fProgress = 0;
    return true;
}

// Lower is easier. An edge cell whose next step leaves the board scores 0; otherwise the straight
// line to the edge costs 1 per cell plus 2 for each blocked neighbour of those cells. A blocked
// cell further along does not end the line. From (6, 5) on an empty board, down costs 4 and up
// costs 5; with (6, 8) blocked, down rises to 8 because (6, 7) and (6, 9) both touch it, and up
// wins.
int CEscape::Score(Hex from, int direction) const
{
    Hex next;
    if (!Neighbour(from, direction, next))
        return 0;
    if (Blocked(next))
        return -1;
    int score = 0;
    Hex at = from;
    for (int steps = 0; steps < 100 && Neighbour(at, direction, next); ++steps) {
        at = next;
        ++score;
        for (int d = 0; d < 6; ++d) {
            Hex around;
            if (Neighbour(at, d, around) && Blocked(around))
                score += 2;
        }
    }
    return score;
}

int CEscape::ChooseDirection(Hex from) const
{
    int best = -1, bestScore = 0;
    for (int d = 0; d < 6; ++d) {
        const int score = Score(from, d);
        if (score < 0)
            continue;
        // The strict comparison leaves a tie with the lower direction number.
        if (best < 0 || score < bestScore) {
            best = d;
            bestScore = score;
        }
    }
    return best;
}

void CEscape::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !(mRunner == mTarget) || !mTile)
        return;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const Hex cell{c, r};
            if (Blocked(cell) || cell == mRunner)
                continue;
            // The shared tile is moved to the cell so that its own picture decides the hit. It
            // stays where the search ended, which does no harm because Draw sets its position
            // again before painting.
            mTile->fX = static_cast<float>(TileX(c));
            mTile->fY = static_cast<float>(TileY(c, r));
            if (AlphaUnder(mScene, mTile, x, y) >= 6) {
                SetBlocked(cell, true);
                mHost.PlaySound("BUTTON");
                bWaiting = true;
                return;
            }
        }
}

void CEscape::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    const float seconds = Seconds(elapsed);
    if (fRestart > 0) {
        fRestart -= seconds;
        if (fRestart <= 0) {
            fRestart = 0;
            Reset();
        }
    }
    fClock += 10 * seconds;
    if (!(mRunner == mTarget)) {
        // A walk takes 50 units of elapsed. fProgress may stay above 1 afterwards; it is set to 0
        // before the next walk.
        fProgress += 0.02f * elapsed;
        if (fProgress >= 1)
            mRunner = mTarget;
    }
    if (!bWaiting)
        return;
    bool sinking = false;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            if (!mBlocked[c][r] || !(mHeight[c][r] > 0))
                continue;
            // A tile needs 20 units of elapsed to go from 1 to 0. The runner's choice waits until
            // no blocked tile is above 0.
            mHeight[c][r] -= 0.05f * elapsed;
            if (mHeight[c][r] <= 0)
                mHeight[c][r] = 0;
            else
                sinking = true;
        }
    if (sinking)
        return;
    bWaiting = false;
    // A runner that has left the board waits for the new try.
    if (!OnBoard(mRunner) || !(mRunner == mTarget))
        return;
    fProgress = 0;
    const int direction = ChooseDirection(mRunner);
    // Reached only when all six neighbours are on the board and blocked, since a step off the edge
    // scores 0 and would be chosen.
    if (direction < 0) {
        mHost.PlaySound("FISH");
        mFiring.Fire("SOLVED");
        return;
    }
    mDirection = direction;
    // Neighbour fills mTarget even when it lies off the board, so the runner is still seen walking
    // out while the restart timer runs.
    if (!Neighbour(mRunner, direction, mTarget)) {
        mHost.ShowMessage("ESCAPE_FAILED");
        fRestart = 1;
    }
}

void CEscape::Draw(DrawContext* dc)
{
    const int ox = kOffsetX[mDirection], oy = kOffsetY[mDirection];
    auto placeX = [&](Hex h) { return 42 * h.column - ox + 60; };
    // Same columns and rows as TileX and TileY, shifted by the direction's offset. The shadow adds
    // that offset back, so it follows the cell and not the frame's shift.
    auto placeY = [&](Hex h) { return 20 * (2 * h.row + ((h.column - 1) & 1) + 2) - oy; };
    const float p = fProgress > 1 ? 1.0f : fProgress;
    const int x = TruncToInt(placeX(mRunner) + (placeX(mTarget) - placeX(mRunner)) * p);
    const int y = TruncToInt(placeY(mRunner) + (placeY(mTarget) - placeY(mRunner)) * p);
    DrawPieceAt(dc, mShadow, static_cast<float>(x + ox), static_cast<float>(y + oy));
    DrawPieceAt(dc, mRunnerFrames[mDirection][TruncToInt(fClock) % 7], static_cast<float>(x), static_cast<float>(y));
    if (!mTile)
        return;
    // Within a row the odd columns come first because the even ones lie 20 lower and must overlap
    // them.
    for (int r = 0; r < kRows; ++r)
        for (int odd = 1; odd >= 0; --odd)
            for (int c = odd; c < kColumns; c += 2) {
                const float height = mHeight[c][r];
                // Full height gives 255 and a sunk tile 127. Only red and green are dimmed, so
                // blue gains weight as the tile goes down, and it is drawn up to 5 lower.
                const int shade = TruncToInt(height * 128) + 127;
                mTile->mRed = shade;
                mTile->mGreen = shade;
                DrawPieceAt(dc, mTile, static_cast<float>(TileX(c)),
                            static_cast<float>(TruncToInt(TileY(c, r) - 5 * height)));
            }
}

std::string CEscape::GetInstructions() { return mHost.GetString("ESCAPE_INSTRUCTIONS"); }

} // namespace Kite
