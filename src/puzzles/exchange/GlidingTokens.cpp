/*
 * Moves numbered tokens by separating where a token stands from where it should go. Exchanges
 * alter only the targets, and repeated calls of Glide then bring the positions after them. Targets
 * must be filled, for instance by TargetsFromPositions, before the first exchange or glide.
 */
#include "puzzles/exchange/GlidingTokens.h"

#include "puzzles/kit/Motion.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfObject.h"

namespace Kite::PuzzleKit {

GlidingTokens::GlidingTokens(McfFile* scene, int count) : mPieces(scene, count) {}

bool GlidingTokens::Tint(McfObject* token)
{
    const bool home = IsAtHome(token);
    token->mRed = 255;
    token->mGreen = token->mBlue = home ? 255 : 200;
    return home;
}

// This is the place in the scene's list, not the token's number; the selection is stored in this
// form.
int GlidingTokens::ListPosition(const McfObject* token) { return token->mIndex; }

void GlidingTokens::TargetsFromPositions()
{
    for (McfObject* token : mPieces.All())
        if (token) {
            token->fUserX = token->fX;
            token->fUserY = token->fY;
        }
}

// Ends a glide at once, without the steps between.
void GlidingTokens::PutOnTargets()
{
    for (McfObject* token : mPieces.All())
        if (token) {
            token->fX = token->fUserX;
            token->fY = token->fUserY;
        }
}

void GlidingTokens::ExchangeTargets(int a, int b) { ExchangeGlideTargets(mPieces.Get(a), mPieces.Get(b)); }

bool GlidingTokens::AllOnTargets() const
{
    for (const McfObject* token : mPieces.All())
        if (!IsOnGlideTarget(token))
            return false;
    return true;
}

void GlidingTokens::Glide()
{
    for (McfObject* token : mPieces.All())
        GlideToTarget(token);
}

} // namespace Kite::PuzzleKit
