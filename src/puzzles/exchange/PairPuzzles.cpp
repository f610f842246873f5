/*
 * Implements two games of finding pairs on top of one shared matcher. PairMatching looks up the
 * members once, keeps the selection and hides matched objects; progress is read back from the
 * objects' hidden state rather than from a counter. The two listeners pass clicks to it, fire
 * SOLVED when the last pair goes, and use their running time to pulse the selected object.
 */
#include "puzzles/exchange/PairPuzzles.h"

#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

namespace Kite {

using namespace PuzzleKit;

namespace PuzzleKit {

// Both lists grow together, so index n - 1 holds the two members of pair n.
PairMatching::PairMatching(McfFile* scene, const Style& style) : mScene(scene), mStyle(style)
{
    for (int n = 1; n <= style.pairs; ++n) {
        mFirst.push_back(FindPieceIndex(scene, IndexedName(style.prefix, n, "-1")));
        mSecond.push_back(FindPieceIndex(scene, IndexedName(style.prefix, n, "-2")));
    }
}

int PairMatching::Member(int n, int which) const
{
    if (n < 1 || n > mStyle.pairs)
        return -1;
    // Any value of which other than 1 means the second member.
    return (which == 1 ? mFirst : mSecond)[static_cast<size_t>(n - 1)];
}

void PairMatching::Hide(int listPosition)
{
    McfObject* member = mScene->GetObject(listPosition);
    if (!member)
        return;
    member->bHidden = true;
    if (mStyle.hideShadows && member->mShadow)
        member->mShadow->bHidden = true;
}

int PairMatching::HiddenPairs() const
{
    int hidden = 0;
    for (int n = 1; n <= mStyle.pairs; ++n) {
        const int a = Member(n, 1), b = Member(n, 2);
        // With 17 pairs and one stone missing from the scene, hiding the other 16 pairs gives 17
        // and finishes the game.
        if (a < 0 || b < 0 || (IsHidden(mScene->GetObject(a)) && IsHidden(mScene->GetObject(b))))
            ++hidden;
    }
    return hidden;
}

bool PairMatching::Click(int x, int y, PuzzleHost& host)
{
    McfObject* hit = ObjectAt(mScene, x, y);
    // Only the first letter is tested here. An object with that letter that belongs to no pair can
    // become the selection, but it matches nothing below.
    if (!NameStartsWith(hit, mStyle.letter))
        return false;
    host.PlaySound(mStyle.sound);
    if (mSelected < 0) {
        mSelected = hit->mIndex;
        return false;
    }
    // Without a match the clicked object becomes the new selection, so a wrong second click also
    // serves as the first click of the next try.
    int next = hit->mIndex;
    for (int n = 1; n <= mStyle.pairs; ++n) {
        const int a = Member(n, 1), b = Member(n, 2);
        if (a < 0 || b < 0)
            continue;
        // The members may be clicked in either order. Clicking the same object twice fits neither
        // case and leaves it selected.
        if ((mSelected == a && next == b) || (mSelected == b && next == a)) {
            Hide(a);
            Hide(b);
            // Ends the selection, since both objects are now hidden.
            next = -1;
        }
    }
    if (HiddenPairs() == mStyle.pairs) {
        mSelected = -1;
        return true;
    }
    mSelected = next;
    return false;
}

void PairMatching::HideAll()
{
    mSelected = -1;
    for (int n = 1; n <= mStyle.pairs; ++n) {
        Hide(Member(n, 1));
        Hide(Member(n, 2));
    }
}

} // namespace PuzzleKit

namespace {

// Fish take their shadows with them when hidden; stones leave theirs untouched.
const PairMatching::Style kHooks{"Fish_", 9, "F", "wood_click", true};
const PairMatching::Style kStones{"Stone_", 17, "S", "stone_click", false};

} // namespace

CHooksPair::CHooksPair(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host), mPairs(scene, kHooks)
{
}

void CHooksPair::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    if (mPairs.Click(x, y, mHost)) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CHooksPair::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    // The time runs on regardless of clicks, so the pulse does not restart with a new selection.
    fTime += Seconds(elapsed);
}

void CHooksPair::Draw(DrawContext* dc)
{
    if (mPairs.Selected() >= 0)
        DrawSelectionPulse(dc, mScene->GetObject(mPairs.Selected()), mScene, fTime);
}

bool CHooksPair::CanSkip() { return CanSkipWhileUnsolved(bSolved); }

// Hides everything and marks the puzzle solved, but does not fire SOLVED itself.
bool CHooksPair::Skip()
{
    mPairs.HideAll();
    bSolved = true;
    return false;
}

std::string CHooksPair::GetInstructions()
{
    return bSolved ? std::string() : mHost.GetString("FISHPAIR_INSTRUCTIONS");
}

CStonesPair::CStonesPair(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host), mPairs(scene, kStones),
      mRasp(FindPiece(scene, "NORASP"))
{
}

// Governs skipping and the instructions only; clicks on the stones are accepted either way.
bool CStonesPair::RaspShown() const { return !IsHidden(mRasp); }

void CStonesPair::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    if (mPairs.Click(x, y, mHost)) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CStonesPair::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
}

void CStonesPair::Draw(DrawContext* dc)
{
    if (mPairs.Selected() >= 0)
        DrawSelectionPulse(dc, mScene->GetObject(mPairs.Selected()), mScene, fTime);
}

// Unlike the hooks, skipping also needs "NORASP" to be shown.
bool CStonesPair::CanSkip() { return !bSolved && RaspShown(); }

bool CStonesPair::Skip()
{
    mPairs.HideAll();
    bSolved = true;
    return false;
}

std::string CStonesPair::GetInstructions()
{
    return bSolved || !RaspShown() ? std::string() : mHost.GetString("STONESPAIR_INSTRUCTIONS");
}

} // namespace Kite
