#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "StoneSwap": three stones ("ORANGE", "GREEN", "BLUE") in four slots
// round a gear ("GEAR", with its "PIN"). A click on the gear turns it a
// quarter (one degree per hundredth); a stone is picked up from, or put
// down into, only the slot the gear points at, riding on the gear between.
// Solved with ORANGE in slot 1, GREEN in 0 and BLUE in 3. Each stone's
// slot is its fTimer (-1 while on the gear).
class CStoneSwap : public CEventListener {
public:
    static constexpr int kNoStone = -1;

    CStoneSwap(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    int Step() const { return mStep; }
    bool Turning() const { return bTurning; }
    bool Moving() const { return bMoving; }
    int Carried() const { return mCarried; }

private:
    bool GearReady() const;
    int SlotOf(int stone) const;
    bool InGoal() const;
    void MoveCarried(float elapsed);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    int mStep = 0;
    bool bTurning = false;
    bool bMoving = false;
    int mCarried = kNoStone;
    std::array<McfObject*, 3> mStones{};
    McfObject* mGear = nullptr;
    McfObject* mPin = nullptr;
};

} // namespace Kite
