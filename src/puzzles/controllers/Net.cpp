/*
 * Lets the player take marked objects off a pile, with the scene's list order as the stacking
 * order. The constructor marks the ropes through bPiece; MouseDown then either hides the clicked
 * one or starts a pulse on it. Update runs the pulse down and fires once no marked object is left
 * showing, and DrawUnderPanel tints the pulsing rope.
 */
#include "puzzles/controllers/Net.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <cmath>

namespace Kite {

using namespace PuzzleKit;

namespace {

void SetTint(McfObject* object, int value)
{
    if (object)
        object->mRed = object->mGreen = object->mBlue = value;
}

} // namespace

CNet::CNet(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (auto& object : scene->mObjects)
        if (NameStartsWith(object.get(), "ROPE"))
            object->bPiece = 1;
}

void CNet::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    McfObject* rope = ObjectAt(mScene, x, y);
    if (!rope || !rope->bPiece)
        return;
    // Any visible rope later in the list blocks this one, whether or not the two overlap on
    // screen. Hidden ropes no longer count.
    for (int i = rope->mIndex + 1; i < mScene->ObjectCount(); ++i) {
        const McfObject* above = mScene->GetObject(i);
        if (above->bPiece && !above->bHidden) {
            // The pulse moves to this rope; the one pulsing before turns
            // back to its own colour.
            if (mPulsing != rope->mIndex)
                SetTint(mScene->GetObject(mPulsing), 255);
            fPulse = 0.5f;
            mPulsing = rope->mIndex;
            return;
        }
    }
    mHost.PlaySound("rope");
    HideObject(rope, true);
}

void CNet::DrawUnderPanel(DrawContext* /*dc*/)
{
    if (bSolved || !(fPulse > 0))
        return;
    // The tint stays between 205 and 255. At fPulse 0.5 the sine of 5 is about -0.96, which gives
    // 207.
    SetTint(mScene->GetObject(mPulsing), TruncToInt(255 - 50 * std::fabs(std::sin(10 * fPulse))));
}

void CNet::Update(float elapsed)
{
    if (!mFiring.Enter() || bSolved)
        return;
    if (fPulse > 0) {
        fPulse -= Seconds(elapsed);
        // The last tint drawn may be dark, so the end of the pulse puts 255 back.
        if (fPulse <= 0)
            SetTint(mScene->GetObject(mPulsing), 255);
    }
    for (auto& object : mScene->mObjects)
        if (object->bPiece && !object->bHidden)
            return;
    mFiring.FireOnce(bSolved);
}

bool CNet::CanSkip() { return CanSkipWhileUnsolved(bSolved); }

bool CNet::Skip()
{
    // With bSolved set, Update returns before it reaches FireOnce.
    bSolved = true;
    for (auto& object : mScene->mObjects)
        if (object->bPiece)
            HideObject(object.get(), false);
    return false;
}

std::string CNet::GetInstructions() { return bSolved ? std::string() : mHost.GetString("NET_INSTRUCTIONS"); }

} // namespace Kite
