/*
 * Settles the picture parts until all stand at zero, then fires SOLVED once and uses the later
 * updates to slide one part up from its home position.
 */
#include "puzzles/turning/PictureTurn.h"

#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <algorithm>

namespace Kite {

namespace {

constexpr RingSettings kPictureTurn{1001, "PIC", nullptr, 12, 30, 15, "slide", 0, 0};
constexpr float kSlideLength = 50;

} // namespace

CPictureTurn::CPictureTurn(McfFile* scene, PuzzleHost& host) : CTurningRings(scene, host, kPictureTurn)
{
    mSlider = PuzzleKit::FindPiece(scene, "PIC_2");
}

void CPictureTurn::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    StartUpdate(elapsed);
    if (bSolved) {
        // The cap ends the slide exactly at its length: with elapsed 20 the offsets are 20, 40,
        // 50, and it then stays there.
        fSlide = std::min(kSlideLength, fSlide + elapsed);
        if (mSlider)
            mSlider->fY = mSlider->fHomeY - fSlide;
        return;
    }
    if (mDrag.Piece() || mPieces.empty())
        return;
    if (!AllAtZero()) {
        Settle(elapsed, false);
        return;
    }
    bSolved = true;
    mFiring.Fire("SOLVED");
}

} // namespace Kite
