/*
 * Drags four weights up and down by the pointer's vertical movement and tests their heights at
 * each release. Nothing is stored about progress: the weights' positions are the whole state, and
 * whether the puzzle is still open is read from the object T14.
 */
#include "puzzles/carry/WeightsPuzzle.h"

#include "base/Random.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <algorithm>

namespace Kite {

using namespace PuzzleKit;

CWeightsPuzzle::CWeightsPuzzle(McfFile* scene, PuzzleHost& host)
    : CEventListener(1201, scene), mHost(host), mFiring(host)
{
    // MouseUp relies on this order for its height bands.
    const char* const names[4] = {"14", "31", "28", "23"};
    for (size_t i = 0; i < 4; ++i)
        mWeights[i] = FindPiece(scene, names[i]);
    // "28", "23" and "31" start at random heights, in that order.
    for (McfObject* weight : {mWeights[2], mWeights[3], mWeights[1]}) {
        // Gives -85 to 236, within the range a drag allows. The number is drawn even for a missing
        // weight, so the later ones are not affected.
        const int y = Rand() % 322 - 85;
        if (weight)
            weight->fY = static_cast<float>(y);
    }
    mTarget = FindPiece(scene, "T14");
}

bool CWeightsPuzzle::IsWeight(const McfObject* object) const
{
    // The null test matters because a missing weight leaves a null entry that the search would
    // match.
    return object && std::find(mWeights.begin(), mWeights.end(), object) != mWeights.end();
}

void CWeightsPuzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    if (mCarried) {
        mCarried = nullptr;
        return;
    }
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!IsWeight(hit))
        return;
    mCarried = hit;
    // Gives the next move the right starting height even if no move came before the press.
    mPointer.y = y;
}

void CWeightsPuzzle::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    // Must be taken before Store overwrites the old height.
    const int change = y - mPointer.y;
    mPointer.Store(x, y);
    if (!mCarried)
        return;
    mCarried->fY = std::clamp(mCarried->fY + static_cast<float>(change), -85.0f, 237.0f);
    // At most about one click a second while dragging.
    if (fClickTimer < 0) {
        mHost.PlaySound("gear_click");
        fClickTimer = 1;
    }
}

void CWeightsPuzzle::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fClickTimer -= Seconds(elapsed);
}

void CWeightsPuzzle::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    mCarried = nullptr;
    auto in = [](const McfObject* weight, float low, float high) {
        return weight && weight->fY > low && weight->fY < high;
    };
    // Dragging stops at -85, so the upper band is in effect -85 to just under -55.
    if (in(mWeights[0], -100, -55) && in(mWeights[1], -100, -55) && in(mWeights[2], -10, 50) &&
        in(mWeights[3], -10, 50))
        mFiring.Fire("SOLVED");
}

bool CWeightsPuzzle::CanSkip() { return IsHidden(mTarget); }

std::string CWeightsPuzzle::GetInstructions()
{
    return IsHidden(mTarget) ? mHost.GetString("WEIGHTS_INSTRUCTIONS") : std::string();
}

} // namespace Kite
