/*
 * Mixes up ring pieces by turning them and lets the player sort them with pairs of clicks. Setup
 * and play both go through Exchange, which works on positions in the scene's object list and
 * refuses pairs that SameRing rejects. MouseDown keeps the first click in mSelected, exchanges on
 * the second and fires SOLVED when Exchange reports that the pieces are locked. Draw pulses the
 * selected piece with the time Update gathers.
 */
#include "puzzles/exchange/ArcSwap.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Timing.h"
#include "puzzles/kit/Turning.h"
#include "scene/McfFile.h"

namespace Kite {

using namespace PuzzleKit;

namespace {

// The name's 7th character is the position digit, the 9th the ring digit.
constexpr size_t kPositionChar = 6;
constexpr size_t kRingChar = 8;

// The part of the picture the piece shows, as a whole number.
int ShownPart(const McfObject* piece)
{
    const int p = piece->mName[kPositionChar] - '0';
    // A piece at position 3 turned by 0 shows part 90; turned by 90 it shows part 0.
    return TruncToInt((p - 1) * 45.0 - piece->fAngle);
}

} // namespace

CArcSwap::CArcSwap(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int r = 1; r <= 2; ++r)
        for (int p = 1; p <= 8; ++p)
            mPieces[static_cast<size_t>((r - 1) * 8 + p - 1)] =
                FindPiece(scene, "PIECE_" + std::to_string(p) + "_" + std::to_string(r));
    const int count = scene->ObjectCount();
    // An empty scene must not reach the remainder by count. The draws cover the whole object list,
    // so a pair may be no ring pair at all and then changes nothing.
    if (count > 0)
        for (int n = 0; n < 10; ++n) {
            const int a = Rand() % count;
            const int b = Rand() % count;
            if (a != b)
                Exchange(a, b, false);
        }
    // No piece starts in its place: each one at 0 is exchanged with the
    // others of its ring, keeping only exchanges that leave neither at 0.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < count; ++i) {
            if (scene->GetObject(i)->fAngle != 0)
                continue;
            for (int j = 0; j < count; ++j) {
                if (j == i || !SameRing(i, j))
                    continue;
                // Calling Exchange again with the same pair swaps the parts back, which is how the
                // next test undoes it. The inner loop goes on after a kept exchange, so piece i
                // can change several times.
                Exchange(i, j, false);
                if (scene->GetObject(i)->fAngle == 0 || scene->GetObject(j)->fAngle == 0)
                    Exchange(i, j, false);
            }
        }
}

bool CArcSwap::SameRing(int i, int j) const
{
    const McfObject* a = mScene->GetObject(i);
    const McfObject* b = mScene->GetObject(j);
    // The length tests come first so that the 9th character exists. Exchange relies on this answer
    // before it uses either pointer or lets ShownPart read the 7th character.
    return a && b && a->mName.size() > kRingChar && b->mName.size() > kRingChar &&
           a->mName[kRingChar] == b->mName[kRingChar];
}

bool CArcSwap::AllPlaced() const
{
    // A piece the scene lacks cannot be placed; it does not hold up the rest.
    for (const McfObject* piece : mPieces)
        if (piece && !piece->IsLocked())
            return false;
    return true;
}

bool CArcSwap::Exchange(int i, int j, bool animate)
{
    if (!SameRing(i, j))
        return false;
    McfObject* a = mScene->GetObject(i);
    McfObject* b = mScene->GetObject(j);
    // With a at position 1 and b at position 3, both at angle 0, c is 90. Then a turns to -90, the
    // same as 270, and b to 90, so a shows part 90 and b part 0.
    int c = ShownPart(b) - ShownPart(a);
    if (c < 0)
        c += 360;
    else if (c >= 360)
        c -= 360;
    a->fAngle = WrapAngle(a->fAngle - static_cast<float>(c));
    b->fAngle = WrapAngle(b->fAngle + static_cast<float>(c));
    // The constructor passes false, so a piece that goes through 0 during the mixing is not
    // locked.
    if (animate)
        for (McfObject* piece : {a, b})
            if (piece->fAngle == 0) {
                HideObject(piece, false);
                Lock(piece);
            }
    return AllPlaced();
}

void CArcSwap::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    McfObject* hit = ObjectAt(mScene, x, y, 0, 32);
    if (!NameStartsWith(hit, "P"))
        return;
    if (hit->mName.size() <= kRingChar)
        LogSceneProblem(mScene, "\"" + hit->mName + "\" is too short to be an arc piece (PIECE_<p>_<r>)");
    mHost.PlaySound("wood_click");
    if (mSelected < 0) {
        mSelected = hit->mIndex;
        return;
    }
    // The selection is dropped whether or not the exchange succeeds. A second click on the same
    // piece exchanges it with itself: c is 0 and no angle changes.
    const int selected = mSelected;
    mSelected = -1;
    if (Exchange(hit->mIndex, selected, true)) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CArcSwap::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
    if (!bSolved)
        return;
    for (McfObject* piece : mPieces)
        if (piece && piece->fAngle > 0) {
            piece->fAngle -= elapsed * 0.5f;
            // Stopping at exactly 0 ends the turn, as the test above then skips the piece.
            if (piece->fAngle < 0)
                piece->fAngle = 0;
        }
}

void CArcSwap::Draw(DrawContext* dc)
{
    if (mSelected >= 0)
        DrawSelectionPulse(dc, mScene->GetObject(mSelected), mScene, fTime);
}

bool CArcSwap::CanSkip() { return CanSkipWhileUnsolved(bSolved); }

std::string CArcSwap::GetInstructions()
{
    return bSolved ? std::string() : mHost.GetString("ARCSWAP_INSTRUCTIONS");
}

} // namespace Kite
