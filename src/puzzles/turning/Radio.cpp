/*
 * Passes the handle's turns on to whichever disk was pressed last. PressBeside picks the disk, and
 * Update adds the handle's change since fLastHandle to it. The disks are tested against the
 * combination only while nothing is held. Until a disk is selected, RefusesGrab keeps the handle
 * fixed.
 */
#include "puzzles/turning/Radio.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

namespace Kite {

using namespace PuzzleKit;

namespace {

constexpr RingSettings kRadio{1001, "DISK", "HANDLE", 10, 36, 18, "radio_tune", 0, 0};

} // namespace

CRadio::CRadio(McfFile* scene, PuzzleHost& host) : CTurningRings(scene, host, kRadio)
{
    // Locking keeps the disks from being grabbed directly, so a press on one reaches PressBeside.
    for (McfObject* piece : mPieces)
        if (NameStartsWith(piece, "DISK"))
            Lock(piece);
    for (int n = 1; n <= 3; ++n)
        mDisks[n - 1] = FindPiece(scene, IndexedName("DISK_", n));
    mHandle = FindPiece(scene, "HANDLE");
    if (mHandle)
        fLastHandle = mHandle->fAngle;
}

void CRadio::PressBeside(int x, int y)
{
    if (bSolved)
        return;
    // Locked disks are never hit, so the press is tested on their pixels,
    // the topmost disk first.
    McfObject* best = nullptr;
    int selected = 0;
    for (int n = 1; n <= 3; ++n) {
        McfObject* disk = mDisks[n - 1];
        if (!disk || disk->bHidden || AlphaUnder(mScene, disk, x, y) == 0)
            continue;
        if (!best || disk->mIndex > best->mIndex) {
            best = disk;
            selected = n;
        }
    }
    if (!best)
        return;
    mSelected = selected;
    // Restarting from the handle's present angle gives the new disk only the turns made from now
    // on.
    if (mHandle)
        fLastHandle = mHandle->fAngle;
}

void CRadio::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    StartUpdate(elapsed);
    if (!bSolved && !mDrag.Piece()) {
        bool match = true;
        // A disk's angle is never wrapped when it is turned, so it is wrapped here for the test. A
        // missing disk rules out a match.
        for (int i = 0; i < 3; ++i)
            match = match && mDisks[i] && TruncToInt(WrapAngle(mDisks[i]->fAngle)) == kCombination[i];
        if (match) {
            bSolved = true;
            mFiring.Fire("SOLVED");
        }
        Settle(elapsed, false);
    }
    // Runs after Settle and also during a drag, so the disk gets both kinds of handle movement: a
    // handle going from 30 to 36 adds 6.
    if (mSelected >= 1 && mSelected <= 3 && mHandle) {
        if (McfObject* disk = mDisks[mSelected - 1])
            disk->fAngle += mHandle->fAngle - fLastHandle;
        fLastHandle = mHandle->fAngle;
    }
}

void CRadio::DrawOverlay(DrawContext* dc)
{
    if (!bSolved && mHost.IsFlagSet("12_CABIN_ZI_1"))
        mClue.Draw(dc, mScene, mHost);
}

} // namespace Kite
