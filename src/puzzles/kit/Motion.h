#pragma once

struct McfObject;

namespace Kite::PuzzleKit {

// The glide of exchanged pieces: each update a piece moves the given
// fraction (a tenth by default) of the way to its target on each axis, and
// an axis less than 1 away after the step lands exactly on the target.
// True when the piece stands on its target on both axes (a missing piece
// counts as arrived).
bool GlideStep(McfObject* piece, float targetX, float targetY, float fraction = 0.1f);
// The same toward the piece's own glide target (fUserX, fUserY).
bool GlideToTarget(McfObject* piece, float fraction = 0.1f);
// Exchanges the glide targets (fUserX, fUserY) of two pieces.
void ExchangeGlideTargets(McfObject* a, McfObject* b);
// True when the piece stands on its glide target, on whole numbers.
bool IsOnGlideTarget(const McfObject* piece);

} // namespace Kite::PuzzleKit
