#pragma once
#include "effects/EventListener.h"
#include "puzzles/exchange/TokenGraph.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "colorspiders": seven spiders "S1" to "S7" on eight bases "B0" to "B7"
// round a wheel; a clicked spider (or its base) walks to the empty base
// next to it in one second. Each base's glow "F<n>" pulses while its own
// spider sits there; when all are home the spiders spin once round.
class CColorSpiders : public CEventListener {
public:
    static constexpr int kNodes = 8;

    CColorSpiders(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    const PuzzleKit::TokenGraph& Graph() const { return mGraph; }
    float Spin() const { return fSpin; }
    // The angle of node n in degrees.
    static float NodeAngle(int node);

private:
    void PlaceSpider(int token, float x, float y, float angle);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    float fTime = 0;
    float fSpin = 0;
    PuzzleKit::TokenGraph mGraph{0};
    std::array<McfObject*, kNodes> mSpiders{}; // by token
    std::array<McfObject*, kNodes> mGlows{};   // by node
    std::array<McfObject*, kNodes> mBases{};   // by node
};

} // namespace Kite
