/*
 * Settles the rings until they agree, then turns them to 0 and fires SOLVED. A skip goes straight
 * to the turn home, whatever the angles, but still waits for a held ring to be let go. RING_2
 * gates grabs, skipping and the instructions by its visibility.
 */
#include "puzzles/turning/RingPuzzle.h"

#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

namespace Kite {

using namespace PuzzleKit;

namespace {

constexpr RingSettings kRing{1011, "RING", nullptr, 12, 30, 15, "wood_slide", 3, 0};

} // namespace

CRingPuzzle::CRingPuzzle(McfFile* scene, PuzzleHost& host) : CTurningRings(scene, host, kRing)
{
    mSecond = FindPiece(scene, "RING_2");
}

bool CRingPuzzle::RefusesGrab() const { return IsInvisible(mSecond) || bTurningHome || bSolved; }

void CRingPuzzle::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    StartUpdate(elapsed);
    if (bSolved || mDrag.Piece() || mPieces.empty())
        return;
    if (!AllSameAngle() && !bSkip) {
        Settle(elapsed, false);
        return;
    }
    // Once the rings start home they stay out of the player's hands.
    bTurningHome = true;
    // Read before the rings move, so SOLVED comes one pass after the last arrival. After a skip at
    // 60 and 30 with elapsed 30, the passes leave 30 and 0, then 0 and 0, then fire.
    const bool firstHome = mPieces.front()->fAngle == 0;
    bool above = false;
    for (McfObject* ring : mPieces) {
        if (!(ring->fAngle > 0))
            continue;
        above = true;
        ring->fAngle -= elapsed;
        // Overshoot is cut to exactly 0, which firstHome tests for, and each ring sounds once as
        // it arrives.
        if (ring->fAngle <= 0) {
            ring->fAngle = 0;
            mHost.PlaySound("wood_slide");
        }
    }
    if (firstHome && !above) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

bool CRingPuzzle::CanSkip() { return !IsInvisible(mSecond); }

bool CRingPuzzle::Skip()
{
    bSkip = true;
    return true;
}

std::string CRingPuzzle::GetInstructions()
{
    return IsInvisible(mSecond) ? std::string() : mHost.GetString("RING_PUZZLE_INSTRUCTIONS");
}

} // namespace Kite
