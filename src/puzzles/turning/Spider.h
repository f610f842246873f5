#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "spider": eight legs ("LEG_1" to "LEG_8") turned 30 degrees by a click,
// up or down in turn; a leg stops on its neighbour (or its own bound) and
// then swings back. Solved in one fixed pose.
class CSpider : public CEventListener {
public:
    static constexpr std::array<float, 8> kPose{-60, -30, 0, 30, 30, 30, -30, -30};

    CSpider(McfFile* scene, PuzzleHost& host);

    // Only runs what the construction fired.
    void Update(float elapsed) override;
    void MouseDown(int x, int y, int button) override;

    // Turns leg p (0 to 7); answers whether its angle changed.
    bool TurnLeg(int p, bool repeat);
    bool Solved() const { return bSolved; }
    int Direction(int p) const { return mDirection[static_cast<size_t>(p)]; }
    // The next turn of leg p: 1 up, 0 down.
    void SetDirection(int p, int direction) { mDirection[static_cast<size_t>(p & 7)] = direction ? 1 : 0; }

private:
    float Angle(int i) const;
    bool Turn(int p, bool repeat);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::array<McfObject*, 8> mLegs{};
    std::array<int, 8> mDirection{};
    bool bSolved = false;
};

} // namespace Kite
