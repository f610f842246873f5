/*
 * Runs two ring puzzles with the same order of work: Enter gates the pass, StartUpdate runs, a
 * held ring ends the pass, and rings at unequal angles go to Settle. They differ once the angles
 * agree. The first turns its rings down to 0 and ends there, while the second reports the common
 * angle and stays playable. The second also places its follower objects from the ring angles,
 * ahead of the test for a held ring.
 */
#include "puzzles/turning/DiskJigsaw.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kite {

using namespace PuzzleKit;

namespace {

constexpr RingSettings kDiskJigsaw{1001, "RING", nullptr, 12, 30, 15, "wood_slide", 6, 0};
constexpr RingSettings kDiskJigsaw1{1001, "RING", nullptr, 8, 45, 22, "stone_click", 0, 0};

constexpr float Radians(float degrees) { return degrees * static_cast<float>(std::numbers::pi) / 180.0f; }

} // namespace

CDiskJigsaw::CDiskJigsaw(McfFile* scene, PuzzleHost& host) : CTurningRings(scene, host, kDiskJigsaw) {}

void CDiskJigsaw::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    StartUpdate(elapsed);
    if (bSolved || mDrag.Piece() || mPieces.empty())
        return;
    if (!AllSameAngle()) {
        Settle(elapsed, bSkip);
        return;
    }
    bAligned = true;
    const bool home = mPieces.front()->fAngle == 0;
    // Equal angles lose equal amounts, so the rings still agree on the next pass. home was read
    // before this turn, so SOLVED waits one pass after the front ring reaches 0: from 30 with
    // elapsed 20, the passes leave 10, then 0, then fire.
    for (McfObject* ring : mPieces)
        if (ring->fAngle > 0)
            ring->fAngle = std::max(0.0f, ring->fAngle - elapsed);
    if (home) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

bool CDiskJigsaw::Skip()
{
    if (!bSolved)
        bSkip = true;
    return false;
}

std::string CDiskJigsaw::GetInstructions() { return bSolved ? std::string() : mHost.GetString("DISKJIGSAW"); }

CDiskJigsaw1::CDiskJigsaw1(McfFile* scene, PuzzleHost& host) : CTurningRings(scene, host, kDiskJigsaw1)
{
    for (McfObject* ring : mPieces)
        ring->bInvisible = true;
    for (int n = 1; n <= 3; ++n)
        mRings[n - 1] = FindPiece(scene, IndexedName("RING_", n));
    mSeparator = FindPiece(scene, "SEPARATOR");
    // Hidden because it serves only as the image that Draw repeats around the rings.
    SetHidden(mSeparator, true);
    MoveFollowers();
}

void CDiskJigsaw1::MoveFollowers()
{
    for (int n = 1; n <= 3; ++n) {
        const McfObject* ring = mRings[n - 1];
        if (!ring)
            continue;
        const char digit = static_cast<char>('0' + n);
        for (const auto& object : mScene->mObjects) {
            if (object->mName.empty() || object->mName[0] != digit)
                continue;
            // Offsets start from the home positions, not the current ones, so repeated calls add
            // up no rounding error. The radius is kept: an offset of (3, 4) stays 5 from the
            // ring's centre at any angle.
            const float dx = object->fHomeX - ring->fHomeX, dy = object->fHomeY - ring->fHomeY;
            const float b = DirectionToDegrees(dx, dy, 0);
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = Radians(WrapAngle(-b - ring->fAngle));
            object->fX = std::cos(a) * r + ring->fHomeX;
            object->fY = std::sin(a) * r + ring->fHomeY;
        }
    }
}

void CDiskJigsaw1::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    StartUpdate(elapsed);
    // Done before the held-ring test, so followers keep up with a ring during a drag.
    MoveFollowers();
    if (mDrag.Piece() || mPieces.empty())
        return;
    if (!AllSameAngle()) {
        bAligned = false;
        Settle(elapsed, bSkip);
        return;
    }
    // One report for each alignment: bAligned is cleared only when free rings disagree, so
    // standing still at 90 fires once.
    if (!bAligned) {
        bAligned = true;
        mFiring.Fire(AngleAction(TruncToInt(mPieces.front()->fAngle)));
    }
}

void CDiskJigsaw1::Draw(DrawContext* dc)
{
    if (!mSeparator)
        return;
    for (const McfObject* ring : mRings) {
        if (!ring)
            continue;
        const int r = mScene->GetObjectWidth(ring->mIndex) / 2 - 20;
        for (int k = 0; k < 8; ++k) {
            // The 22.5 puts separators halfway between the 45-degree steps: at ring angle 0 they
            // stand at -22.5, 22.5, 67.5 and so on.
            const float a = Radians(static_cast<float>(k * 45) - (ring->fAngle + 22.5f));
            DrawPieceAt(dc, mSeparator, std::cos(a) * static_cast<float>(r) + ring->fHomeX,
                        std::sin(a) * static_cast<float>(r) + ring->fHomeY);
        }
    }
}

bool CDiskJigsaw1::Skip()
{
    bSkip = true;
    return false;
}

std::string CDiskJigsaw1::GetInstructions() { return mHost.GetString("DISKJIGSAW1"); }

} // namespace Kite
