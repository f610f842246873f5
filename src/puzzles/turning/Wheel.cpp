/*
 * Runs a ring that shifts eight cams from place to place, and draws the wheel itself. TurnWheel
 * sets new goals: an angle in fTarget and a cam value for each place. Update moves fCurrent and
 * the shown values towards those goals and tests the shown values against the solution, and Draw
 * turns them into positions. MouseMove records in mR's bInvisible whether the pointer is on the
 * piece, and MouseDown relies on that instead of its own coordinates. A new turn has to wait until
 * the ring has reached its goal.
 */
#include "puzzles/turning/Wheel.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "scene/McfFile.h"

#include <cmath>
#include <numbers>

namespace Kite {

using namespace PuzzleKit;

namespace {

constexpr bool kBig[8] = {true, true, false, true, true, false, false, false};
// These values are both the start and the solution. The pattern repeats only after eight steps, so
// the two to five turns in the constructor always leave it unsolved: after two, six clicks are
// needed.
constexpr float kStart[8] = {1, 0, 1, 0, 1, 1, 0, 0};
constexpr float kStep = 45;
// A full cam travel takes about 31 hundredths of a second and a ring step 45, so the cams arrive
// first and SOLVED can fire while the ring still turns.
constexpr float kCamSpeed = 0.032f;

float Toward(float value, float goal, float by)
{
    // Returns the goal itself when it is within reach, so values don't overshoot and the exact
    // comparisons in Update come true. A NaN jumps to the goal.
    if (std::fabs(goal - value) <= by || std::isnan(value))
        return goal;
    return value < goal ? value + by : value - by;
}

} // namespace

CWheel::CWheel(McfFile* scene, PuzzleHost& host) : CEventListener(1000, scene), mHost(host), mFiring(host)
{
    for (int k = 0; k < 8; ++k)
        mPositions[static_cast<size_t>(k)] = {kBig[k], kStart[k], kStart[k], kStart[k]};
    mBig = FindPiece(scene, "PBIG");
    mSmall = FindPiece(scene, "PSMALL");
    mCentre = FindPiece(scene, "CENTRAL_PART");
    mR = FindPiece(scene, "R");
    mStatic = FindPiece(scene, "STATIC_1");
    for (McfObject* part : {mBig, mSmall, mCentre, mR, mStatic})
        SetHidden(part, true);
    if (mR)
        mR->bInvisible = true;
    const int turns = Rand() % 4 + 2;
    for (int n = 0; n < turns; ++n)
        TurnWheel(true);
}

bool CWheel::HasSolution() const { return mHost.IsFlagSet("WHEELSOLUTION"); }

void CWheel::TurnWheel(bool instant)
{
    fTarget += kStep;
    if (instant) {
        fCurrent = fTarget;
        // Both angles drop together so that they stay equal. 360 itself is kept.
        while (fCurrent > 360) {
            fCurrent -= 360;
            fTarget -= 360;
        }
    }
    // Each cam value moves one place on and the eighth goes to the first. Running from the end
    // copies each value before it is overwritten. Size and target stay with the place.
    const float last = mPositions[7].cam;
    for (int k = 7; k > 0; --k)
        mPositions[static_cast<size_t>(k)].cam = mPositions[static_cast<size_t>(k - 1)].cam;
    mPositions[0].cam = last;
    if (instant)
        for (Position& p : mPositions)
            p.shown = p.cam;
}

void CWheel::MouseMove(int x, int y)
{
    mPointerX = x;
    mPointerY = y;
    if (mR)
        mR->bInvisible = AlphaUnder(mScene, mR, x, y) == 0;
}

void CWheel::MouseDown(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter() || bSolved || fCurrent != fTarget)
        return;
    // The message doesn't stop the turn: the wheel can be turned without the solution, but Update
    // won't count it as solved.
    if (!HasSolution())
        mHost.ShowMessage("NEED_WHEELSOLUTION");
    if (IsInvisible(mR))
        return;
    mHost.PlaySound("gear_click");
    TurnWheel(false);
}

void CWheel::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += elapsed * 0.01f;
    if (fCurrent != fTarget) {
        fCurrent = Toward(fCurrent, fTarget, elapsed);
        // Wrapped on arrival, not on the way: from 360 the ring runs up to 405 and then both
        // angles become 45.
        if (fCurrent == fTarget && fCurrent > 360) {
            fCurrent -= 360;
            fTarget -= 360;
        }
    }
    for (Position& p : mPositions)
        p.shown = Toward(p.shown, p.cam, elapsed * kCamSpeed);
    // Cams that already match before the flag is set solve the puzzle at the first update after
    // it.
    if (HasSolution() && !bSolved) {
        bool match = true;
        for (const Position& p : mPositions)
            match = match && p.shown == p.target;
        if (match) {
            bSolved = true;
            mFiring.Fire("SOLVED");
        }
    }
}

void CWheel::Draw(DrawContext* dc)
{
    constexpr float kRadians = static_cast<float>(std::numbers::pi) / 180.0f;
    for (int k = 0; k < 8; ++k) {
        const Position& p = mPositions[static_cast<size_t>(k)];
        McfObject* part = p.big ? mBig : mSmall;
        if (!part)
            continue;
        part->fScaleX = 100;
        part->fAngle = static_cast<float>(-45 * k);
        const int w = mScene->GetFrameWidth(part->mFrame), h = mScene->GetFrameHeight(part->mFrame);
        // The distance from the centre is 61 percent of half the frame height for a cam at 0 and
        // all of it at 1: for a height of 200, about 61 or 100. The minus sign puts place 0 at the
        // top, and the later places follow clockwise.
        const int r = TruncToInt((p.shown * 0.39 + 0.61) * -(h / 2));
        const float a = static_cast<float>(-45 * k) * kRadians;
        part->fX = static_cast<float>(r) * std::sin(a) + 311 + static_cast<float>(w / 2);
        part->fY = static_cast<float>(r) * std::cos(a) + 244;
        part->InvalidateQuad();
        DrawPiece(dc, part);
    }
    if (mCentre) {
        // The minus matches the cams' angles of -45 times k, so the ring turns the way the cam
        // values move.
        mCentre->fAngle = -fCurrent;
        DrawPiece(dc, mCentre);
    }
    if (mR) {
        mR->fAngle = -fCurrent;
        // "R" is drawn while the pointer is away from it.
        if (mR->bInvisible)
            DrawPiece(dc, mR);
    }
    DrawPiece(dc, mStatic);
}

void CWheel::DrawOverlay(DrawContext* dc)
{
    if (!bSolved && HasSolution())
        mClue.Draw(dc, mScene, mHost);
}

bool CWheel::CanSkip() { return HasSolution() && !bSolved; }

bool CWheel::Skip() { return SkipBySolving(bSolved); }

std::string CWheel::GetInstructions()
{
    return HasSolution() && !bSolved ? mHost.GetString("WHEEL_INSTRUCTIONS") : std::string();
}

} // namespace Kite
