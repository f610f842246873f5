#pragma once
#include "puzzles/turning/TurningRings.h"

#include <string>

namespace Kite {

// "ring": the rings of a lock ("RING..."), in play once "RING_2" shows.
// When they all stand at one angle, or on a skip, they turn home to 0
// together and take no more grabs; SOLVED fires when they are home.
class CRingPuzzle : public CTurningRings {
public:
    CRingPuzzle(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool TurningHome() const { return bTurningHome; }

protected:
    bool RefusesGrab() const override;

private:
    McfObject* mSecond = nullptr;
    bool bTurningHome = false;
    bool bSkip = false;
};

} // namespace Kite
