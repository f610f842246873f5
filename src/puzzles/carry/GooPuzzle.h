#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Carrying.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "Goo": twelve pieces "F1".."F12" sorted onto twelve drop zones
// "STATIC_T1".."STATIC_T12", pieces 1 to 7 right of x 225 and 7 to 12 left
// of it. A press picks a piece up, the next press or the release drops it.
// A piece's bPiece mark says that it lies on a drop zone. There is no
// solved flag: every drop that completes the sorting locks the pieces and
// fires SOLVED.
class CGooPuzzle : public CEventListener {
public:
    CGooPuzzle(McfFile* scene, PuzzleHost& host);

    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    McfObject* Carried() const { return mCarry.Piece(); }

private:
    void Drop(int x, int y);
    bool AllSorted() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    PuzzleKit::Carry mCarry;
    std::array<McfObject*, 12> mPieces{};
    std::array<McfObject*, 12> mZones{};
};

} // namespace Kite
