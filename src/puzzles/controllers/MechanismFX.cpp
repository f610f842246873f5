/*
 * Turns a running timer into the opacity and size of two scene objects. Update moves the timer on
 * when mFiring.Enter() allows it, and Draw reads it: the hand's alpha follows it from the start,
 * while the flame waits until it passes 1 and stops growing at 2.
 */
#include "puzzles/controllers/MechanismFX.h"

#include "base/Random.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfObject.h"

#include <algorithm>

namespace Kite {

using namespace PuzzleKit;

namespace {

// Shown (not hidden) and drawn additively by the puzzle.
void DrawFire(DrawContext* dc, McfObject* object)
{
    object->bHidden = false;
    const bool additive = object->bAdditive;
    object->bAdditive = true;
    DrawPiece(dc, object);
    object->bAdditive = additive;
}

} // namespace

CMechanismFX::CMechanismFX(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mFiring(host), mHand(FindPiece(scene, "SKELETON_HAND_FIRE")),
      mFlame(FindPiece(scene, "SKELETON_HAND_FIRE_FX"))
{
}

void CMechanismFX::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTimer += 0.005f * elapsed;
}

void CMechanismFX::Draw(DrawContext* dc)
{
    const float a = std::min(fTimer - 1, 1.0f);
    if (a > 0 && mFlame) {
        const float r1 = static_cast<float>(Rand() % 255) / 255.0f;
        const float r2 = static_cast<float>(Rand() % 255) / 255.0f;
        // At timer 1.5, a is 0.5, so the scale flickers between about 61.75 and 68.25; the random
        // part adds at most 0.05 of 130.
        mFlame->fScaleX = (0.05f * r1 + 0.95f * a) * 130.0f;
        mFlame->fAlpha = (0.2f * r2 + 0.8f * a) * 255.0f * 0.5f;
        DrawFire(dc, mFlame);
    }
    if (mHand) {
        mHand->fAlpha = std::min(64 * fTimer, 255.0f);
        DrawFire(dc, mHand);
    }
}

} // namespace Kite
