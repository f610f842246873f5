/*
 * Lets two clicks swap one coordinate of two numbered pieces, while the other coordinate stays as
 * it is. Click keeps the selection as a list position, and TintPass both recolours the pieces and
 * reports whether the order is complete.
 */
#include "puzzles/exchange/GreySwap.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <string>
#include <utility>

namespace Kite::PuzzleKit {

GreySwap::GreySwap(McfFile* scene, int count, Axis axis, std::string sound)
    : mScene(scene), mPieces(scene, count), mAxis(axis), mSound(std::move(sound))
{
}

// Returns a reference, so Exchange and PutHome write straight into the piece.
float& GreySwap::Coordinate(McfObject* piece) const { return mAxis == Axis::X ? piece->fX : piece->fY; }

float GreySwap::Home(const McfObject* piece) const { return mAxis == Axis::X ? piece->fHomeX : piece->fHomeY; }

bool GreySwap::TintPass(int k)
{
    int home = 0;
    for (int n = 1; n <= mPieces.Count(); ++n) {
        McfObject* piece = mPieces.Get(n);
        if (!piece) {
            ++home;
            continue;
        }
        const int tint = n - 1 == k ? 255 : 128;
        piece->mRed = piece->mGreen = piece->mBlue = tint;
        // Fractions are dropped on both sides: 120.9 and 120.2 count as the same place.
        if (TruncToInt(Home(piece)) == TruncToInt(Coordinate(piece)))
            ++home;
    }
    return home == mPieces.Count();
}

void GreySwap::Exchange(int a, int b)
{
    McfObject* first = mPieces.Get(a);
    McfObject* second = mPieces.Get(b);
    if (first && second)
        std::swap(Coordinate(first), Coordinate(second));
}

// Leaves tints and selection alone; a caller that wants them renewed must do so itself.
void GreySwap::PutHome()
{
    for (McfObject* piece : mPieces.All())
        if (piece)
            Coordinate(piece) = Home(piece);
}

bool GreySwap::Click(int x, int y, PuzzleHost& host)
{
    McfObject* hit = ObjectAt(mScene, x, y);
    const std::string digits = "123456789";
    // With eight pieces the accepted first characters are "12345678". This is only a first filter,
    // and NumberOf then checks the whole name.
    if (!NameBeginsWithOneOf(hit, digits.substr(0, static_cast<size_t>(mPieces.Count()))))
        return false;
    const int number = mPieces.NumberOf(hit);
    if (number < 0)
        return false;
    host.PlaySound(mSound);
    if (mSelected < 0) {
        mSelected = hit->mIndex;
        TintPass(number - 1);
        return false;
    }
    // A second click on the selected piece swaps it with itself, which moves nothing and just ends
    // the selection.
    Exchange(mPieces.NumberAt(mSelected), number);
    mSelected = -1;
    return TintPass(-1);
}

} // namespace Kite::PuzzleKit
