#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Carrying.h"

struct McfObject;

namespace Kite {

class PuzzleHost;

// "FireBox": a box of the carry-and-drop kind that nothing in play can
// take a piece from, so it is solved only through the skip button. It
// keeps the pointer like the wire puzzle; its carry code, which no input
// can reach, is not built.
class CFireBox : public CEventListener {
public:
    CFireBox(McfFile* scene, PuzzleHost& host);

    void MouseMove(int x, int y) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }

private:
    PuzzleHost& mHost;
    bool bSolved = false;
    PuzzleKit::PointerPosition mPointer;
};

} // namespace Kite
