#pragma once

struct McfObject;

namespace Kite::PuzzleKit {

// The shared MouseMove body: the pointer position stored unchanged (logical
// screen coordinates), for puzzles that read it in Draw or on a release.
struct PointerPosition {
    int x = 0, y = 0;
    void Store(int px, int py)
    {
        x = px;
        y = py;
    }
};

// A piece in the hand. In the carry-and-drop puzzles a press picks a piece
// up and the next press, or the release while something is carried, drops
// it. The hand remembers the piece, its place in the scene's object list
// (-1 when the puzzle does not use it) and where it was taken from, as
// whole numbers.
class Carry {
public:
    void Take(McfObject* piece, int index = -1);
    bool Active() const { return mPiece != nullptr; }
    McfObject* Piece() const { return mPiece; }
    int Index() const { return mPiece ? mIndex : -1; }
    int FromX() const { return mFromX; }
    int FromY() const { return mFromY; }
    // Puts the piece back where it was taken (the hand keeps it).
    void PutBack();
    // Empties the hand and answers the piece (null when empty).
    McfObject* Drop();

private:
    McfObject* mPiece = nullptr;
    int mIndex = -1;
    int mFromX = 0, mFromY = 0;
};

} // namespace Kite::PuzzleKit
