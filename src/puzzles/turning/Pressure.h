#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/CluePicture.h"
#include "puzzles/kit/Firing.h"
#include "puzzles/kit/Turning.h"

#include <array>
#include <string>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "Pressure": a steam machine, in play once "WHEEL_3" shows. Four hand
// wheels ("WHEEL_1" to "WHEEL_4") turned by dragging move the needles
// ("ARROW_1" to "ARROW_4", held in [-270, 0]); wheels 1, 3 and 4 also drive
// another wheel and its needle. The float ("FLOATER") shows how close the
// needles stand to their targets; close enough solves it.
class CPressure : public CEventListener {
public:
    static constexpr std::array<int, 4> kTargets{-200, -30, -120, -240};

    CPressure(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void DrawUnderPanel(DrawContext* dc) override;
    void Draw(DrawContext* dc) override;
    void DrawOverlay(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    void MouseMove(int x, int y) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    McfObject* Grabbed() const { return mDrag.Piece(); }
    // 1 - the needles' summed deviation scaled, between 0.1 and 0.95.
    float Closeness() const;

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::vector<McfObject*> mGauges;
    McfObject* mNeedles[4] = {nullptr, nullptr, nullptr, nullptr};
    McfObject* mWheels[4] = {nullptr, nullptr, nullptr, nullptr};
    McfObject* mFloat = nullptr;
    float fLast[4] = {0, 0, 0, 0};
    float fValveTimer = 0;
    PuzzleKit::DragTurn mDrag;
    PuzzleKit::CluePicture mClue{"Pressure_hint"};
    bool bSolved = false;
};

} // namespace Kite
