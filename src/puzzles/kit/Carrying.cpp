/*
 * Remembers one borrowed piece and its truncated start position between pick-up and drop.
 */
#include "puzzles/kit/Carrying.h"

#include "base/TruncToInt.h"
#include "scene/McfObject.h"

namespace Kite::PuzzleKit {

void Carry::Take(McfObject* piece, int index)
{
    mPiece = piece;
    mIndex = index;
    if (piece) {
        mFromX = TruncToInt(piece->fX);
        mFromY = TruncToInt(piece->fY);
    }
}

void Carry::PutBack()
{
    // PutBack has to run before Drop, because Drop clears the piece and leaves nothing to move.
    if (!mPiece)
        return;
    mPiece->fX = static_cast<float>(mFromX);
    mPiece->fY = static_cast<float>(mFromY);
}

McfObject* Carry::Drop()
{
    McfObject* piece = mPiece;
    mPiece = nullptr;
    mIndex = -1;
    return piece;
}

} // namespace Kite::PuzzleKit
