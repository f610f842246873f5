#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <string>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "bug": a beetle with twelve leg segments ("Leg_1_1" to "Leg_1_6" below,
// "Leg_2_1" to "Leg_2_6" above), each swung by clicks through 0, -30, 0,
// 30, ... Lower segments ride on their upper ones. When every segment rests
// in the target pose SOLVED fires and the beetle flies off.
class CBugPuzzle : public CEventListener {
public:
    static constexpr int kLegs = 12;
    static constexpr std::array<int, kLegs> kTargets{-30, 30, 0, 0, -30, 30, -30, 0, 0, 30, 0, 30};
    static constexpr float kFlight = 265;

    struct Leg {
        McfObject* object = nullptr;
        int parent = -1;
        int set = 0;
        int direction = 0;
        int target = 0;
    };

    CBugPuzzle(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void MouseDown(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    bool CanSkip() override { return !bSolved; }
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    const Leg& LegRecord(int i) const { return mLegs[static_cast<size_t>(i)]; }
    float Flown() const { return fFlown; }
    // The click's step of a set angle and swing direction.
    static void Swing(int& set, int& direction);

private:
    // One pass of the legs; answers whether any leg moved.
    bool MoveLegs(float elapsed, bool pointer);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::array<Leg, kLegs> mLegs;
    McfObject* mLeaf = nullptr;
    McfObject* mBug = nullptr;
    int mPointerX = 0, mPointerY = 0;
    bool bSolved = false;
    float fFlown = 0;
};

} // namespace Kite
