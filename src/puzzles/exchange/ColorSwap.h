#pragma once
#include "effects/EventListener.h"
#include "puzzles/exchange/NumberedPieces.h"
#include "puzzles/kit/Firing.h"

#include <string>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "colorswap": eighteen glass pieces "1" to "18" whose colours (their
// tints) two clicks exchange, until no piece has the colour of a piece on
// its neighbour list. The puzzle draws the pieces and the "GLASS" over them.
class CColorSwap : public CEventListener {
public:
    CColorSwap(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    int Selected() const { return mSelected; }
    // The colour rule: no piece 1 to 18 has exactly the colour of one of
    // the pieces on its neighbour list (missing pieces are passed over).
    bool ColoursApart() const;
    // Piece n's neighbour list as the table holds it (names separated by
    // commas).
    static const char* NeighbourList(int piece);

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    int mSelected = -1; // list position
    bool bSolved = false;
    float fTime = 0;
    PuzzleKit::NumberedPieces mPieces;
    McfObject* mGlass = nullptr;
};

} // namespace Kite
