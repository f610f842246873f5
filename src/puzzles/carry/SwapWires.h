#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Carrying.h"
#include "puzzles/kit/CluePicture.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <memory>

class SimpleEmitter;

struct McfObject;

namespace Kite {

class PuzzleHost;

// "SwapWires": first a radar to tune (range and frequency handles, while
// the flags HAVE_FREQ and RADAR_FIXED are set; tuned it fires SOLVED2),
// then nineteen wires "P1".."P19" whose places are exchanged pairwise until
// each is home (while PLAY_SWAP_WIRES is set; SOLVED once). A press picks a
// wire up (it hangs 50 pixels up and left of the pointer), the next press
// or the release exchanges it with the wire under it.
class CSwapWires : public CEventListener {
public:
    // The radar's target tuning, which the picture "freq_hint" shows.
    static constexpr int kTargetRange = 64;
    static constexpr int kTargetFrequency = 150;

    CSwapWires(McfFile* scene, PuzzleHost& host);
    ~CSwapWires() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void DrawUnderPanel(DrawContext* dc) override;
    void DrawOverlay(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    // What the radar's dials show.
    int Range() const { return mRange; }
    int Frequency() const { return mFrequency; }
    bool Tuned() const { return bTuned; }
    bool Solved() const { return bSolved; }
    int CarriedIndex() const { return mCarry.Index(); }
    const SimpleEmitter& Sparks() const { return *mSparks; }

private:
    void Press(int x, int y);
    void PressRadar(McfObject* hit);
    void PressWires(McfObject* hit);
    void PutCarriedBack();
    int WireNumber(const McfObject* object) const;
    void Spark(const McfObject* wire);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    PuzzleKit::Carry mCarry;
    PuzzleKit::PointerPosition mPointer;
    int mRange = 32;
    int mFrequency = 80;
    bool bTuned = false;
    std::array<int, 5> mRangeScale{85, 65, 100, 75, 95};
    int mRangeIndex = 2;
    std::unique_ptr<SimpleEmitter> mSparks;
    PuzzleKit::CluePicture mHint{"freq_hint"};
    std::array<McfObject*, 19> mWires{};
    McfObject* mGlow = nullptr;
};

} // namespace Kite
