/*
 * Keeps the puzzle in twelve spots, each holding a weight index or -1, while a lifted weight is in
 * mCarried and in no spot. Presses move weights between spots and start a timer; when it runs out,
 * Update compares the target spots with the solution. Until the puzzle is solved, Update also
 * tilts the beam by what lies on the pans and moves the pan spots along with the pans.
 */
#include "puzzles/carry/Scales.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kite {

using namespace PuzzleKit;

namespace {

// T1..T5 must hold S5, S3, S1, S4, S2: heaviest first.
constexpr int kSolution[5] = {4, 2, 0, 3, 1};

} // namespace

CScales::CScales(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    // A missing object leaves its spot at 0, 0.
    auto place = [](McfObject* object, Spot& spot) {
        if (object) {
            spot.x = TruncToInt(object->fX);
            spot.y = TruncToInt(object->fY);
        }
    };
    for (int i = 0; i < 5; ++i) {
        mWeights[static_cast<size_t>(i)] = FindPiece(scene, IndexedName("S", i + 1));
        McfObject* target = FindPiece(scene, IndexedName("T", i + 1));
        place(mWeights[static_cast<size_t>(i)], mSpots[static_cast<size_t>(i)]);
        mSpots[static_cast<size_t>(i)].weight = i;
        place(target, mSpots[static_cast<size_t>(i + 5)]);
        // Draw paints the weights at their spots itself, so the scene objects are hidden.
        SetHidden(mWeights[static_cast<size_t>(i)], true);
        SetHidden(target, true);
    }
    mLeft = FindPiece(scene, "LEFT");
    mRight = FindPiece(scene, "RIGHT");
    place(mLeft, mSpots[kLeftPan]);
    place(mRight, mSpots[kRightPan]);
    mMagnet = FindPiece(scene, "TARGET_MAGNET");
    mBar = FindPiece(scene, "BAR");
    mLow = FindPiece(scene, "SCALES_LOW");
    mUp = FindPiece(scene, "SCALES_UP");
}

bool CScales::InPlay() const { return IsHidden(mMagnet) && !bSolved; }

void CScales::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !InPlay())
        return;
    const int px = SceneX(mScene, x), py = SceneY(mScene, y);
    int hit = -1;
    for (size_t i = 0; i < mSpots.size(); ++i) {
        const double dx = static_cast<double>(px) - mSpots[i].x, dy = static_cast<double>(py) - mSpots[i].y;
        // Within 60 pixels of the spot, compared as squares; the lowest index wins where circles
        // overlap.
        if (dx * dx + dy * dy < 3600) {
            hit = static_cast<int>(i);
            break;
        }
    }
    if (mCarried < 0) {
        if (hit >= 0 && mSpots[static_cast<size_t>(hit)].weight >= 0) {
            mCarried = mSpots[static_cast<size_t>(hit)].weight;
            mCarriedFrom = hit;
            // An emptied target holds -1, so lifting a weight before the timer ends makes the test
            // fail.
            mSpots[static_cast<size_t>(hit)].weight = -1;
        }
        return;
    }
    // A miss or an occupied spot sends the weight back to where it was taken. That spot is sure to
    // be free, since only one weight is in the hand at a time.
    const int to = hit >= 0 && mSpots[static_cast<size_t>(hit)].weight < 0 ? hit : mCarriedFrom;
    mSpots[static_cast<size_t>(to)].weight = mCarried;
    mCarried = -1;
    mHost.PlaySound("skull");
    fDropTimer = 1;
}

void CScales::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || mCarried < 0)
        return;
    if (McfObject* weight = mWeights[static_cast<size_t>(mCarried)]) {
        weight->fX = x - mScene->fOffsetX;
        weight->fY = y - mScene->fOffsetY;
    }
}

void CScales::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    if (bSolved) {
        // Falls from 0 to -71 and is added to the home heights, which also drops any swing left in
        // the pans.
        fSink = std::max(fSink - elapsed, -71.0f);
        for (McfObject* part : {mBar, mLow, mUp, mLeft, mRight})
            if (part)
                part->fY = part->fHomeY + fSink;
        return;
    }
    if (fDropTimer > 0) {
        fDropTimer -= Seconds(elapsed);
        if (fDropTimer <= 0) {
            bool right = true;
            for (int i = 0; i < 5; ++i)
                right = right && mSpots[static_cast<size_t>(5 + i)].weight == kSolution[i];
            if (right)
                mFiring.FireOnce(bSolved);
        }
    }
    UpdateBalance(elapsed);
}

void CScales::UpdateBalance(float elapsed)
{
    // The spots take the pan heights left by the previous call, less 60, so that weights and hit
    // circles move with the pans.
    if (mLeft)
        mSpots[kLeftPan].y = TruncToInt(mLeft->fY - 60);
    if (mRight)
        mSpots[kRightPan].y = TruncToInt(mRight->fY - 60);
    // Whether a pan is loaded depends on the weight index, not the mass: S2 has mass 0 and still
    // tips an empty balance. No two masses are equal. S5 (mass 4) on the left against S3 (mass 3)
    // gives 15, left side down.
    const int left = mSpots[kLeftPan].weight, right = mSpots[kRightPan].weight;
    float target = 0;
    if (left >= 0 && right < 0)
        target = 15;
    else if (left < 0 && right >= 0)
        target = -15;
    else if (left >= 0 && right >= 0)
        target = mMasses[static_cast<size_t>(left)] > mMasses[static_cast<size_t>(right)] ? 15.0f : -15.0f;
    // One squeak for each change of direction, not one for each update.
    if (target != fPreviousTarget) {
        mHost.PlaySound("scales_squeak");
        fPreviousTarget = target;
    }
    // The speed builds up to 4 and keeps its sign when the target changes, so a moving beam first
    // slows down before it turns. The clamp limits that overrun, and min or max stops the beam
    // exactly on the target, which makes the equality test below reliable.
    if (fBeamAngle < target) {
        fBeamSpeed = std::min(fBeamSpeed + elapsed, 4.0f);
        fBeamAngle = std::min(std::clamp(fBeamAngle + fBeamSpeed * 0.1f * elapsed, -15.0f, 15.0f), target);
    } else if (fBeamAngle > target) {
        fBeamSpeed = std::max(fBeamSpeed - elapsed, -4.0f);
        fBeamAngle = std::max(std::clamp(fBeamAngle + fBeamSpeed * 0.1f * elapsed, -15.0f, 15.0f), target);
    }
    if (fBeamAngle == target)
        fBeamSpeed = 0;
    if (mBar)
        mBar->fAngle = fBeamAngle;
    // At 15 degrees the sine is about 0.259, so one pan goes down by about 19 pixels and the other
    // up by as much.
    const float swing = 75.0f * std::sin(fBeamAngle * std::numbers::pi_v<float> / 180.0f);
    if (mLeft)
        mLeft->fY = mLeft->fHomeY + swing;
    if (mRight)
        mRight->fY = mRight->fHomeY - swing;
}

void CScales::Draw(DrawContext* dc)
{
    if (!IsHidden(mMagnet))
        return;
    for (const Spot& spot : mSpots)
        if (spot.weight >= 0)
            DrawPieceAt(dc, mWeights[static_cast<size_t>(spot.weight)], static_cast<float>(spot.x),
                        static_cast<float>(spot.y));
    // Drawn last, so it lies over the others, at the position MouseMove gave it.
    if (mCarried >= 0)
        DrawPiece(dc, mWeights[static_cast<size_t>(mCarried)]);
}

bool CScales::CanSkip() { return InPlay(); }

bool CScales::Skip()
{
    // A weight in the hand is not left there: every weight gets its place.
    mCarried = -1;
    // The solved flag is not set here: the weights are laid out and Update's usual test fires a
    // second later.
    fDropTimer = 1;
    for (Spot& spot : mSpots)
        spot.weight = -1;
    for (int i = 0; i < 5; ++i)
        mSpots[static_cast<size_t>(5 + i)].weight = kSolution[i];
    return false;
}

std::string CScales::GetInstructions()
{
    if (bSolved || !IsHidden(mMagnet))
        return std::string();
    return mHost.GetString("SCALES_INSTRUCTIONS");
}

} // namespace Kite
