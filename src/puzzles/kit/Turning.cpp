/*
 * Turns a piece with the pointer in three steps: Grab stores an offset, Move derives the angle
 * from it, and Release wraps the angle and lets go. Between Grab and Release the angle may lie
 * outside [0, 360).
 */
#include "puzzles/kit/Turning.h"

#include "scene/McfFile.h"

#include <cmath>

namespace Kite::PuzzleKit {

float WrapAngle(float degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    // fmod keeps the sign: -400 gives -40, which becomes 320 below.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0)
        wrapped += 360.0f;
    // A tiny negative angle rounds up to 360 when 360 is added.
    if (wrapped >= 360.0f)
        wrapped = 0;
    return wrapped;
}

namespace {

float PointerDirection(const McfFile* scene, const McfObject* piece, int x, int y, float fallback)
{
    const float sx = scene ? scene->fOffsetX : 0.0f, sy = scene ? scene->fOffsetY : 0.0f;
    return DirectionToDegrees(sx + piece->fX - static_cast<float>(x), sy + piece->fY - static_cast<float>(y),
                              fallback);
}

} // namespace

void DragTurn::Grab(McfObject* piece, const McfFile* scene, int x, int y)
{
    mPiece = piece;
    // With direction 30 and angle 100 the offset is -130; a move to direction 50 then gives -50 +
    // 130 = 80.
    if (piece)
        fOffset = -PointerDirection(scene, piece, x, y, 0) - piece->fAngle;
}

void DragTurn::Move(const McfFile* scene, int x, int y)
{
    if (mPiece)
        mPiece->fAngle = -PointerDirection(scene, mPiece, x, y, mPiece->fAngle) - fOffset;
}

McfObject* DragTurn::Release()
{
    McfObject* piece = mPiece;
    if (piece)
        piece->fAngle = WrapAngle(piece->fAngle);
    mPiece = nullptr;
    return piece;
}

} // namespace Kite::PuzzleKit
