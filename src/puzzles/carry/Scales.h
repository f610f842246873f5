#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "scales": five weights "S1".."S5" of hidden mass are compared on a
// two-pan balance and laid out heaviest first on the targets "T1".."T5".
// A press picks a weight up from a spot, the next press puts it on a spot.
// A second after a drop the targets are tested; solved, the balance sinks.
class CScales : public CEventListener {
public:
    // One place a weight can lie: 0..4 the start places, 5..9 the targets,
    // 10 the left pan, 11 the right pan (scene coordinates).
    struct Spot {
        int weight = -1;
        int x = 0, y = 0;
    };
    static constexpr int kLeftPan = 10, kRightPan = 11;

    CScales(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    // Read-only views of what the player sees: where each weight lies.
    const std::array<Spot, 12>& Spots() const { return mSpots; }
    int Carried() const { return mCarried; }
    bool Solved() const { return bSolved; }
    float BeamAngle() const { return fBeamAngle; }

private:
    bool InPlay() const;
    void UpdateBalance(float elapsed);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    float fDropTimer = 0;
    bool bSolved = false;
    int mCarried = -1;
    int mCarriedFrom = -1;
    std::array<Spot, 12> mSpots{};
    std::array<McfObject*, 5> mWeights{};
    std::array<int, 5> mMasses{2, 0, 3, 1, 4};
    float fBeamAngle = 0;
    float fBeamSpeed = 0;
    float fPreviousTarget = 0;
    float fSink = 0;
    McfObject* mMagnet = nullptr;
    McfObject* mBar = nullptr;
    McfObject* mLeft = nullptr;
    McfObject* mRight = nullptr;
    McfObject* mLow = nullptr;
    McfObject* mUp = nullptr;
};

} // namespace Kite
