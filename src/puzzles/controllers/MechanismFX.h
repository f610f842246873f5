#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

struct McfObject;

namespace Kite {

class PuzzleHost;

// "MechanismFX": a fire on a skeleton's hand that builds up over eight
// seconds: "SKELETON_HAND_FIRE" fades in, and from two seconds on the
// flickering flame "SKELETON_HAND_FIRE_FX" grows under it.
class CMechanismFX : public CEventListener {
public:
    CMechanismFX(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;

    float Timer() const { return fTimer; }

private:
    PuzzleKit::ActionFiring mFiring;
    float fTimer = 0;
    McfObject* mHand = nullptr;
    McfObject* mFlame = nullptr;
};

} // namespace Kite
