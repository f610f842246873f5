#pragma once
#include "puzzles/exchange/NumberedPieces.h"

#include <string>

struct McfObject;

namespace Kite {
class McfFile;
class PuzzleHost;
} // namespace Kite

namespace Kite::PuzzleKit {

class ActionFiring;

// The swap of the books and the bars: pieces "1" to "N" exchange one
// coordinate; every piece is grey (128) but the selected one (255), and a
// piece is home when that coordinate equals its home one as whole numbers.
class GreySwap {
public:
    enum class Axis { X, Y };

    GreySwap(McfFile* scene, int count, Axis axis, std::string sound);

    // Tints piece k + 1 bright and every other piece grey (k = -1: all
    // grey); answers whether every piece is home. A piece the scene lacks
    // counts as home.
    bool TintPass(int k);
    // Exchanges the coordinate of pieces a and b (numbers).
    void Exchange(int a, int b);
    // Every piece back on its home coordinate.
    void PutHome();

    // A click at a point of the logical screen: the first click selects a
    // piece, the second exchanges the two. Answers true when the exchange
    // left every piece home (the caller then sets its solved flag and
    // fires SOLVED).
    bool Click(int x, int y, PuzzleHost& host);

    int Selected() const { return mSelected; }
    const NumberedPieces& Pieces() const { return mPieces; }

private:
    float& Coordinate(McfObject* piece) const;
    float Home(const McfObject* piece) const;

    McfFile* mScene;
    NumberedPieces mPieces;
    Axis mAxis;
    std::string mSound;
    int mSelected = -1; // list position
};

} // namespace Kite::PuzzleKit
