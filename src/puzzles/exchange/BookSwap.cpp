/*
 * Two exchange puzzles built on the same GreySwap helper, one along x and one along y. Each
 * constructor tints the pieces and sets a fixed starting order; MouseDown hands clicks to
 * mSwap.Click, whose true answer sets bSolved and fires SOLVED. After that bSolved turns away
 * clicks, skipping and instructions.
 */
#include "puzzles/exchange/BookSwap.h"

#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"

namespace Kite {

using namespace PuzzleKit;

CBookSwap::CBookSwap(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host), mSwap(scene, 5, GreySwap::Axis::X, "book")
{
    mSwap.TintPass(-1);
    // These two exchanges reverse the row 1 2 3 4 5 into 5 4 3 2 1; book 3 keeps its place.
    mSwap.Exchange(1, 5);
    mSwap.Exchange(2, 4);
}

void CBookSwap::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    if (mSwap.Click(x, y, mHost)) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

bool CBookSwap::CanSkip() { return CanSkipWhileUnsolved(bSolved); }

bool CBookSwap::Skip()
{
    mSwap.PutHome();
    bSolved = true;
    return false;
}

std::string CBookSwap::GetInstructions()
{
    return bSolved ? std::string() : mHost.GetString("CE_BOOK_SWAP_INSTRUCTIONS");
}

CELock::CELock(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host), mSwap(scene, 6, GreySwap::Axis::Y, "metalbar_click"),
      mDoor(FindPiece(scene, "DOOR_CLOSED"))
{
    mSwap.TintPass(-1);
    mSwap.Exchange(1, 6);
    mSwap.Exchange(2, 5);
    mSwap.Exchange(3, 4);
}

// Read afresh on each call, so clicks, skipping and instructions become available as soon as the
// scene hides the door.
bool CELock::DoorClosed() const { return !IsHidden(mDoor); }

void CELock::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved || DoorClosed())
        return;
    if (mSwap.Click(x, y, mHost)) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

bool CELock::CanSkip() { return !bSolved && !DoorClosed(); }

bool CELock::Skip() { return SkipBySolving(bSolved); }

std::string CELock::GetInstructions()
{
    return bSolved || DoorClosed() ? std::string() : mHost.GetString("ELOCK_INSTRUCTIONS");
}

} // namespace Kite
