#pragma once

struct McfObject;
namespace Kite {
class McfFile;
}

namespace Kite::PuzzleKit {

// An angle brought into [0, 360) in one step (no loop, so 1e9 costs the
// same as 1); an angle that is not finite becomes 0.
float WrapAngle(float degrees);

// Turning a piece by dragging round its centre. With D the scene's
// DirectionToDegrees and (x, y) the pointer on the logical screen:
//   grab:    offset = -D(sceneX + fX - x, sceneY + fY - y, 0) - fAngle
//   move:    fAngle = -D(sceneX + fX - x, sceneY + fY - y, fAngle) - offset
//   release: fAngle wrapped into [0, 360), the grab ends.
// The piece keeps the angle at which it was taken relative to the pointer.
class DragTurn {
public:
    void Grab(McfObject* piece, const McfFile* scene, int x, int y);
    // Turns the grabbed piece; nothing without one.
    void Move(const McfFile* scene, int x, int y);
    // Wraps the piece's angle and ends the grab; answers the piece (null
    // when none was grabbed).
    McfObject* Release();
    McfObject* Piece() const { return mPiece; }
    float Offset() const { return fOffset; }
    void Cancel() { mPiece = nullptr; }

private:
    McfObject* mPiece = nullptr;
    float fOffset = 0;
};

} // namespace Kite::PuzzleKit
