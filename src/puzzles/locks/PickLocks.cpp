/*
 * Runs two lock puzzles. In the first, five bars are lifted one after another: a press takes hold
 * of the current bar, pointer moves set its level, and the release either accepts it or drops them
 * all. In the second, a bullet is dragged over a grid of three by three cells, into and out of
 * pieces that open on one side, until the counted pieces share a cell. In both, the mouse handlers
 * change the logical state, while Update watches for the solution and fires the action.
 */
#include "puzzles/locks/PickLocks.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <algorithm>

namespace Kite {

using namespace PuzzleKit;

namespace {

// Eases a value toward a goal by a tenth of the distance per hundredth; a
// long frame lands on the goal instead of overshooting it.
float Ease(float value, float goal, float hundredths)
{
    const float share = std::clamp(0.1f * hundredths, 0.0f, 1.0f);
    return value + (goal - value) * share;
}

} // namespace

// ------------------------------------------------------------- CPicklock

CPicklock::CPicklock(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int n = 1; n <= 5; ++n)
        mBars[static_cast<size_t>(n - 1)] = FindPiece(scene, IndexedName("BAR", n));
    mPick = FindPiece(scene, "picklock");
    if (mPick) {
        mPick->fX = -43;
        mPick->fY = 305;
    }
}

// Only the bar at mCurrent can be lifted, so the order is fixed. mCurrent reaches 5 after the last
// bar, so it is tested before it is used as an index.
void CPicklock::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved || mCurrent >= 5)
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit || hit != mBars[static_cast<size_t>(mCurrent)])
        return;
    mHost.PlaySound("metalbar_click");
    mLifted = hit;
    mLevels[static_cast<size_t>(mCurrent)] = 4.5f;
    mPressX = x;
    mPressY = y;
    fFallSpeed = 0;
}

void CPicklock::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    mPointerX = x;
    mPointerY = y;
    if (mLifted && mCurrent < 5) {
        float& level = mLevels[static_cast<size_t>(mCurrent)];
        const float before = level;
        // One level is 30 pixels, counted down from 4.5 as the pointer goes up: 60 pixels up give
        // 2.5. The clamp limits the lift to 120 pixels and keeps the bar from being pushed below
        // its start.
        level = std::clamp(static_cast<float>(y - mPressY) / 30.0f + 4.5f, 0.5f, 4.5f);
        if (level != before && fSlideTimer < 0) {
            mHost.PlaySound("metalbar_slide");
            fSlideTimer = 1;
        }
    }
    fFallSpeed = 0;
}

void CPicklock::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter() || !mLifted || mCurrent >= 5)
        return;
    const size_t bar = static_cast<size_t>(mCurrent);
    const float level = mLevels[bar];
    // A bar that was not raised gives -1 instead of 4. Otherwise the fraction is dropped, so any
    // level from 2 to just under 3 counts as 2.
    mSet[bar] = level == 4.5f ? -1 : TruncToInt(level);
    if (mSet[bar] == kTargets[bar]) {
        mHost.PlaySound("metalbar_click");
        ++mCurrent;
    } else {
        mHost.PlaySound("metalbar_fall");
        // One miss starts the whole row over: with mSet cleared, Update no longer leaves the
        // accepted bars hanging, and they fall too.
        mCurrent = 0;
        mSet.fill(-1);
    }
    mLifted = nullptr;
    fFallSpeed = 0;
}

void CPicklock::Update(float elapsed)
{
    if (!mFiring.Enter() || bSolved)
        return;
    const float seconds = Seconds(elapsed);
    fClock += seconds;
    fSlideTimer -= seconds;
    int set = 0;
    for (size_t i = 0; i < mBars.size(); ++i) {
        McfObject* bar = mBars[i];
        if (mSet[i] == kTargets[i]) {
            ++set;
            continue;
        }
        if (!bar || bar == mLifted)
            continue;
        fFallSpeed += 0.1f * elapsed;
        const float half = static_cast<float>(mScene->GetObjectHeight(bar->mIndex) / 2);
        bar->fY += fFallSpeed;
        if (bar->fY + half > kFloor)
            bar->fY = kFloor - half;
    }
    if (set == 5) {
        mFiring.FireOnce(bSolved);
        return;
    }
    if (mLifted) {
        const float half = static_cast<float>(mScene->GetObjectHeight(mLifted->mIndex) / 2);
        // Puts the lower edge at 225 + 30 * level, so the bar follows the pointer pixel for pixel:
        // toward 360 when first gripped, 300 at level 2.5. mLifted is set only while mCurrent is
        // below 5, so the index is valid.
        mLifted->fY = Ease(mLifted->fY, 225 + 30 * mLevels[static_cast<size_t>(mCurrent)] - half, elapsed);
    }
    if (mPick) {
        float goalX = -43, goalY = 305;
        if (mLifted) {
            const float pickW = static_cast<float>(mScene->GetObjectWidth(mPick->mIndex) / 2);
            const float pickH = static_cast<float>(mScene->GetObjectHeight(mPick->mIndex) / 2);
            const float barH = static_cast<float>(mScene->GetObjectHeight(mLifted->mIndex) / 2);
            goalX = mLifted->fX - pickW;
            goalY = pickH + mLifted->fY + barH - 95;
        }
        mPick->fX = Ease(mPick->fX, goalX, elapsed);
        mPick->fY = Ease(mPick->fY, goalY, elapsed);
    }
}

void CPicklock::Draw(DrawContext* /*dc*/)
{
    for (size_t i = 0; i < mBars.size(); ++i) {
        if (McfObject* bar = mBars[i]) {
            const int shade = static_cast<int>(i) == mCurrent ? 255 : 128;
            bar->mRed = bar->mGreen = bar->mBlue = shade;
        }
    }
}

bool CPicklock::CanSkip() { return CanSkipWhileUnsolved(bSolved); }

bool CPicklock::Skip() { return SkipBySolving(bSolved); }

std::string CPicklock::GetInstructions()
{
    return bSolved ? std::string() : mHost.GetString("PICKLOCK_INSTRUCTIONS");
}

// ----------------------------------------------------------- CLockPuzzle

CLockPuzzle::CLockPuzzle(McfFile* scene, PuzzleHost& host, int variant)
    : CEventListener(1004, scene), mHost(host), mFiring(host), mVariant(variant == 1 ? 1 : 0)
{
    BuildPieces();
    PlacePieces(true);
    mHighlight = PuzzleKit::FindPiece(scene, "OK_HIGHLIGHT");
    mOk = PuzzleKit::FindPiece(scene, "OK");
    mOkPressed = PuzzleKit::FindPiece(scene, "OK_PRESSED");
}

std::unique_ptr<CEventListener> CLockPuzzle::Create(McfFile* scene, PuzzleHost& host, int variant)
{
    return std::make_unique<CLockPuzzle>(scene, host, variant);
}

void CLockPuzzle::BuildPieces()
{
    // After the cell come the open side in degrees (0 top, 90 right, 180 bottom, 270 left, -1
    // none) and the rank; a smaller rank fits inside a larger one. BIG_270 is not counted: it can
    // be in the way but need not join the others.
    struct Layout {
        const char* name;
        int column, row, open, rank;
        bool counted;
    };
    static constexpr Layout kLock1[] = {
        {"BULLET", 1, 1, -1, 0, true}, {"SMALL_0", 2, 1, 270, 1, true}, {"BIG_0", 0, 1, 0, 2, true}};
    static constexpr Layout kLock2[] = {{"BULLET", 0, 0, -1, 0, true},
                                        {"SMALL_0", 0, 2, 0, 1, true},
                                        {"BIG_0", 1, 1, 0, 2, true},
                                        {"BIG_270", 2, 0, 270, 2, false}};
    mPieces.clear();
    const auto add = [this](const Layout& layout) {
        McfObject* object = PuzzleKit::FindPiece(mScene, layout.name);
        // A piece the scene lacks is left out, so each record in mPieces has an object and the
        // other methods use it unchecked.
        if (!object)
            return;
        mPieces.push_back(PieceRecord{object, layout.column, layout.row, layout.column, layout.row, layout.open,
                                      layout.rank, layout.counted});
    };
    if (mVariant == 0)
        for (const Layout& layout : kLock1)
            add(layout);
    else
        for (const Layout& layout : kLock2)
            add(layout);
    // While the bullet is locked, the scene's objects are left as they are and Update tries again
    // after a second. Otherwise they are all hidden, and Draw shows the pieces.
    if (Inert()) {
        fRebuild = 1;
        return;
    }
    for (auto& object : mScene->mObjects)
        SetHidden(object.get(), true);
}

bool CLockPuzzle::Inert() const { return IsLocked(FindOptional(mScene, "BULLET")); }

// Turns logical cells into sprite positions. With immediate the pieces jump there; otherwise they
// get a home position and the kObjectMovingHome flag, and count as moving until that flag is
// cleared.
void CLockPuzzle::PlacePieces(bool immediate)
{
    for (PieceRecord& piece : mPieces) {
        McfObject* object = piece.object;
        object->fHomeX = PlaceX(piece.column);
        object->fHomeY = PlaceY(piece.row);
        if (immediate) {
            object->fX = object->fHomeX;
            object->fY = object->fHomeY;
            object->mFlags &= ~kObjectMovingHome;
        } else {
            object->bMoveLinear = true;
            object->mFlags |= kObjectMovingHome;
        }
    }
    PieceRecord* bullet = Bullet();
    McfObject* hole = FindOptional(mScene, "BULLET_HOLE");
    if (bullet && hole) {
        hole->fX = bullet->object->fX;
        hole->fY = bullet->object->fY;
        hole->fHomeX = bullet->object->fHomeX;
        hole->fHomeY = bullet->object->fHomeY;
        hole->bMoveLinear = bullet->object->bMoveLinear;
        hole->mFlags = (hole->mFlags & ~kObjectMovingHome) | (bullet->object->mFlags & kObjectMovingHome);
    }
}

const PieceRecord* CLockPuzzle::Piece(const char* name) const
{
    for (const PieceRecord& piece : mPieces)
        if (NameIs(piece.object, name))
            return &piece;
    return nullptr;
}

PieceRecord* CLockPuzzle::Bullet()
{
    for (PieceRecord& piece : mPieces)
        if (piece.rank == 0)
            return &piece;
    return nullptr;
}

bool CLockPuzzle::Moving(const PieceRecord& piece) const { return (piece.object->mFlags & kObjectMovingHome) != 0; }

// Returns the innermost piece in the cell with a rank above aboveRank. Starting at -1 and passing
// each result's rank back in walks a stack outward: BULLET 0, SMALL_0 1, BIG_0 2, then null.
const PieceRecord* CLockPuzzle::FindPiece(int column, int row, int aboveRank) const
{
    const PieceRecord* best = nullptr;
    for (const PieceRecord& piece : mPieces)
        if (piece.column == column && piece.row == row && piece.rank > aboveRank && (!best || piece.rank < best->rank))
            best = &piece;
    return best;
}

void CLockPuzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || Inert())
        return;
    // MouseUp does not end a drag, so the bullet stays picked up after the button is released; a
    // second press lets go of it.
    if (bDragging) {
        bDragging = false;
        return;
    }
    if (bAligned)
        return;
    if (bOverOk) {
        mHost.PlaySound("BUTTON");
        bOkPressed = true;
    }
    mPressX = x;
    mPressY = y;
    PieceRecord* bullet = Bullet();
    if (bullet && !Moving(*bullet) && AlphaUnder(mScene, bullet->object, x, y) != 0)
        bDragging = true;
}

// Moves the bullet's stack one cell once the pointer is more than 30 pixels from the press. Needs
// a bullet, which MouseMove checks. At the edge of the grid the cell does not change, so the drag
// simply goes on.
void CLockPuzzle::TryMove(int dx, int dy)
{
    PieceRecord* bullet = Bullet();
    const int fromColumn = bullet->column, fromRow = bullet->row;
    int column = fromColumn, row = fromRow, entry = 0, exit = 0;
    if (dx > 30) {
        column = std::min(column + 1, 2);
        entry = 270;
        exit = 90;
    } else if (dx < -30) {
        column = std::max(column - 1, 0);
        entry = 90;
        exit = 270;
    } else if (dy < -30) {
        row = std::max(row - 1, 0);
        entry = 180;
        exit = 0;
    } else if (dy > 30) {
        row = std::min(row + 1, 2);
        entry = 0;
        exit = 180;
    }
    if (column == fromColumn && row == fromRow)
        return;
    mHost.PlaySound("SAFE_BUTTON");
    int biggest = 0;
    for (const PieceRecord& piece : mPieces)
        if (piece.column == fromColumn && piece.row == fromRow)
            biggest = std::max(biggest, piece.rank);
    // The innermost piece in the new cell must open on the side the stack comes from and outrank
    // everything in the old cell. In the first lock, the bullet moving right meets SMALL_0, open
    // at 270, and enters. A refused move still sets off; after 0.05 seconds Update sends the
    // pieces back.
    if (const PieceRecord* blocker = FindPiece(column, row, -1))
        if (blocker->openSide != entry || biggest >= blocker->rank)
            fRefused = 0.05f;
    // The stack leaves from the inside out; an outer piece open toward the
    // move stays and lets its contents out.
    std::vector<PieceRecord*> moving;
    // Collected before any cell changes, because FindPiece searches by cell.
    for (const PieceRecord* piece = FindPiece(fromColumn, fromRow, -1); piece;
         piece = FindPiece(fromColumn, fromRow, piece->rank))
        moving.push_back(const_cast<PieceRecord*>(piece));
    for (PieceRecord* piece : moving) {
        // When SMALL_0 of the first lock is outermost, moving left takes the bullet out of it, and
        // any other direction carries it along. The bullet's own -1 never equals an exit, so it
        // always moves.
        if (piece->rank == biggest && piece->openSide == exit)
            continue;
        piece->previousColumn = piece->column;
        piece->previousRow = piece->row;
        piece->column = column;
        piece->row = row;
    }
    PlacePieces(false);
    bDragging = false;
}

void CLockPuzzle::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || Inert())
        return;
    if (!bDragging) {
        bOverOk = AlphaUnder(mScene, mOk, x, y) != 0;
        return;
    }
    PieceRecord* bullet = Bullet();
    if (bullet && !Moving(*bullet))
        TryMove(x - mPressX, y - mPressY);
}

void CLockPuzzle::MouseUp(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || Inert())
        return;
    // Press and release must both be on OK; the pieces then return to their start layout.
    if (bOkPressed && AlphaUnder(mScene, mOk, x, y) != 0) {
        BuildPieces();
        PlacePieces(true);
        fRefused = 0;
    }
    bOkPressed = false;
    bOverOk = false;
}

void CLockPuzzle::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    const float seconds = Seconds(elapsed);
    if (fRebuild > 0) {
        fRebuild -= seconds;
        if (fRebuild <= 0) {
            // Sets fRebuild again while the bullet is still locked, so this repeats about every
            // second until it is free.
            BuildPieces();
            if (!Inert())
                PlacePieces(true);
        }
        return;
    }
    if (Inert())
        return;
    if (fRefused > 0) {
        fRefused -= seconds;
        if (fRefused <= 0) {
            for (PieceRecord& piece : mPieces) {
                piece.column = piece.previousColumn;
                piece.row = piece.previousRow;
            }
            PlacePieces(false);
        }
    }
    if (!bAligned) {
        bool anyMoving = false;
        for (const PieceRecord& piece : mPieces)
            anyMoving = anyMoving || Moving(piece);
        const PieceRecord* first = nullptr;
        bool together = !mPieces.empty();
        for (const PieceRecord& piece : mPieces) {
            if (!piece.counted)
                continue;
            if (!first)
                first = &piece;
            else if (piece.column != first->column || piece.row != first->row)
                together = false;
        }
        // During a refused move the logical cells can already coincide, so a pending refusal must
        // not count as solved.
        if (!anyMoving && fRefused <= 0 && together)
            bAligned = true;
        // Refreshed only at rest, so a gliding piece remembers the cell it left, which a refused
        // move needs to send it back.
        for (PieceRecord& piece : mPieces)
            if (!Moving(piece)) {
                piece.previousColumn = piece.column;
                piece.previousRow = piece.row;
            }
    }
    if (bAligned) {
        fAlignedTime += seconds;
        // The joined pieces stay in view for a second before the action fires, and bFired limits
        // it to one time.
        if (fAlignedTime > 1 && !bFired) {
            bFired = true;
            mFiring.Fire("SOLVED");
        }
    }
}

void CLockPuzzle::Draw(DrawContext* dc)
{
    if (!dc || Inert())
        return;
    for (const PieceRecord& piece : mPieces)
        DrawPieceWith(dc, piece.object, mScene->mAtlas.get(), mScene);
}

bool CLockPuzzle::CanSkip() { return !Inert(); }

std::string CLockPuzzle::GetInstructions()
{
    return Inert() ? std::string() : mHost.GetString("LOCK_PUZZLE_INSTRUCTIONS");
}

} // namespace Kite
