#pragma once
#include "puzzles/turning/TurningRings.h"

namespace Kite {

// "PictureTurn": picture parts ("PIC...") turned in 30-degree steps until
// every one stands upright; then SOLVED fires and "PIC_2" slides 50 units
// up over half a second.
class CPictureTurn : public CTurningRings {
public:
    CPictureTurn(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;

    float SlideOffset() const { return fSlide; }

private:
    McfObject* mSlider = nullptr;
    float fSlide = 0;
};

} // namespace Kite
