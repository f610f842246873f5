#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

struct McfObject;

namespace Kite {

class PuzzleHost;

// "Net": a net of ropes (every object whose name begins with "ROPE") taken
// away from the top down: a rope with a rope above it (later in the
// scene's list) still there only pulses red for half a second.
class CNet : public CEventListener {
public:
    CNet(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void DrawUnderPanel(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    int PulsingRope() const { return mPulsing; }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    float fPulse = 0;
    int mPulsing = -1;
};

} // namespace Kite
