/*
 * Lets the player carry twelve pieces F1 to F12 and sort them to two sides of the field. A press
 * takes a piece and clears its bPiece flag; a release or another press drops it, and landing on a
 * zone snaps it there and sets the flag. Each drop ends with a check of all pieces, which locks
 * them and fires SOLVED when they are sorted.
 */
#include "puzzles/carry/GooPuzzle.h"

#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <algorithm>

namespace Kite {

using namespace PuzzleKit;

CGooPuzzle::CGooPuzzle(McfFile* scene, PuzzleHost& host) : CEventListener(1201, scene), mHost(host), mFiring(host)
{
    for (int n = 1; n <= 12; ++n) {
        mPieces[n - 1] = FindPiece(scene, IndexedName("F", n));
        mZones[n - 1] = FindPiece(scene, IndexedName("STATIC_T", n));
        // The zones are only shapes for the drop test.
        SetHidden(mZones[n - 1], true);
    }
}

void CGooPuzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    if (mCarry.Active()) {
        Drop(x, y);
        return;
    }
    McfObject* hit = ObjectAt(mScene, x, y);
    // Objects whose names begin with an underscore cannot be picked up.
    if (!hit || (!hit->mName.empty() && hit->mName[0] == '_'))
        return;
    mHost.PlaySound("wood_slide");
    mCarry.Take(hit);
    hit->bPiece = 0;
}

void CGooPuzzle::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    McfObject* piece = mCarry.Piece();
    if (!piece)
        return;
    // A piece that starts to fade (a script hides it) is let go where it is.
    if (piece->fAlpha < 255) {
        mCarry.Drop();
        return;
    }
    piece->fX = std::clamp(x - mScene->fOffsetX - 30.0f, 93.0f, 453.0f);
    piece->fY = std::clamp(y - mScene->fOffsetY - 30.0f, 81.0f, 460.0f);
}

void CGooPuzzle::MouseUp(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    if (mCarry.Active())
        Drop(x, y);
}

void CGooPuzzle::Draw(DrawContext* dc)
{
    McfObject* piece = mCarry.Piece();
    if (!piece)
        return;
    // The piece is shown at 150 while carried; 100 is restored at once, so the larger scale lasts
    // for this draw alone.
    piece->fScaleX = 150;
    DrawPiece(dc, piece);
    piece->fScaleX = 100;
}

void CGooPuzzle::Drop(int x, int y)
{
    McfObject* piece = mCarry.Piece();
    const int px = x - 30, py = y - 30;
    // Hidden during the tests so that the piece does not find itself in its way.
    piece->bHidden = true;
    if (ObjectAt(mScene, px, py, 15, 0)) {
        mCarry.PutBack();
    } else {
        // Off every zone, the piece stays where it was let go, with bPiece still 0, which keeps
        // the puzzle unsolved.
        for (McfObject* zone : mZones) {
            if (zone && AlphaUnder(mScene, zone, px, py) > 0) {
                piece->fX = zone->fX;
                piece->fY = zone->fY;
                piece->bPiece = 1;
                break;
            }
        }
    }
    mHost.PlaySound("wood_slide");
    piece->bHidden = false;
    mCarry.Drop();
    if (AllSorted()) {
        for (McfObject* p : mPieces)
            Lock(p);
        mFiring.Fire("SOLVED");
    }
}

bool CGooPuzzle::AllSorted() const
{
    for (int n = 1; n <= 12; ++n) {
        const McfObject* p = mPieces[n - 1];
        if (!p) // a piece the scene lacks does not hold the sorting up
            continue;
        if (!p->bPiece)
            return false;
        // F7 to F12 belong left of x = 225 and F1 to F6 right of it. F7 also passes on the right,
        // so it fails only at exactly 225.
        if (n >= 7 && !(p->fX < 225) && !(n == 7 && p->fX > 225))
            return false;
        if (n <= 6 && !(p->fX > 225))
            return false;
    }
    return true;
}

} // namespace Kite
