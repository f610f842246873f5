#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <string>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "suitcase": a cryptex of seven dials showing 0 to 7, each turned one on
// by a click on its column; the first, fourth and seventh dials are fixed
// and already show their part of the combination. SOLVED fires when a
// turn ends on the combination.
class CSuitcasePuzzle : public CEventListener {
public:
    static constexpr int kDials = 7;
    static constexpr std::array<int, kDials> kCombination{2, 6, 1, 5, 0, 7, 4};
    static constexpr std::array<int, kDials> kDialX{160, 213, 264, 315, 368, 420, 471};
    static constexpr int kDialY = 274;

    CSuitcasePuzzle(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override { return true; }
    std::string GetInstructions() override;

    int Shown(int i) const { return mShown[static_cast<size_t>(i)]; }
    int Next(int i) const { return mNext[static_cast<size_t>(i)]; }
    bool Turning() const { return fTurn > 0; }
    int TurningDial() const { return mTurning; }
    static bool IsFixed(int i) { return i == 0 || i == 3 || i == 6; }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::array<int, kDials> mShown{}, mNext{};
    float fTurn = 0;
    int mTurning = 0;
    std::array<McfObject*, 8> mDigits{};
    McfObject* mBlur = nullptr;
    float fClock = 0;
};

// "tvpanel": three dials ("DIAL_1" to "DIAL_3") turned 30 degrees a click
// through 30 ... 360, in play while "CLOSED" shows. SOLVED fires when they
// stand at the panel's angles.
class CTVPanelPuzzle : public CEventListener {
public:
    static constexpr std::array<int, 3> kTargets{90, 300, 150};

    CTVPanelPuzzle(McfFile* scene, PuzzleHost& host);

    void MouseDown(int x, int y, int button) override;

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::array<McfObject*, 3> mDials{};
    McfObject* mClosed = nullptr;
};

} // namespace Kite
