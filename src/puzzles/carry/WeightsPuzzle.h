#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Carrying.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "Weights": four weights "14", "31", "28", "23" on vertical rails, dragged
// into two height bands. A press takes a weight (a second press lets it
// go); every release that leaves "14" and "31" in -100 < y < -55 and "28"
// and "23" in -10 < y < 50 fires SOLVED.
class CWeightsPuzzle : public CEventListener {
public:
    CWeightsPuzzle(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    std::string GetInstructions() override;

    const McfObject* Carried() const { return mCarried; }

private:
    bool IsWeight(const McfObject* object) const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    PuzzleKit::PointerPosition mPointer;
    McfObject* mCarried = nullptr;
    float fClickTimer = 0;
    std::array<McfObject*, 4> mWeights{}; // "14", "31", "28", "23"
    McfObject* mTarget = nullptr;         // "T14"
};

} // namespace Kite
