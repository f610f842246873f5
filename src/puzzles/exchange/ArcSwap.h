#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "ArcSwap": two rings of eight arc pieces "PIECE_<p>_<r>" (position p 1
// to 8, ring r 1 or 2). A piece shows the part L = (p - 1) * 45 - angle of
// the picture; exchanging two pieces of one ring exchanges their parts by
// turning them. A piece turned to 0 is placed: hidden and locked.
class CArcSwap : public CEventListener {
public:
    CArcSwap(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    std::string GetInstructions() override;

    // Exchanges the parts shown by the objects at two list positions when
    // both belong to one ring; with animate, a piece turned to 0 is hidden
    // and locked. Answers whether all sixteen pieces are locked.
    bool Exchange(int i, int j, bool animate);

    bool Solved() const { return bSolved; }
    int Selected() const { return mSelected; }

private:
    bool SameRing(int i, int j) const;
    bool AllPlaced() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    int mSelected = -1; // list position
    float fTime = 0;
    std::array<McfObject*, 16> mPieces{};
};

} // namespace Kite
