/*
 * Turns wheel drags into needle movement and scores the needles against their targets. The mouse
 * handlers only turn a wheel; Update compares each wheel with its angle in fLast and passes the
 * difference to the needles. Closeness then places the float and decides the solution, which has
 * to wait until no wheel is held. The needles' tremble is kept apart in fTimer and added only
 * between DrawUnderPanel and Draw, so the scoring never sees it.
 */
#include "puzzles/turning/Pressure.h"

#include "base/Random.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>

namespace Kite {

using namespace PuzzleKit;

namespace {

constexpr float kLow = -270, kHigh = 0;

void HoldNeedle(McfObject* needle)
{
    if (needle)
        needle->fAngle = std::clamp(needle->fAngle, kLow, kHigh);
}

void TurnNeedle(McfObject* needle, float by)
{
    if (needle) {
        needle->fAngle += by;
        HoldNeedle(needle);
    }
}

// The jitter in fTimer moves toward a random value in [-50, 50).
void Tremble(McfObject* object, float elapsed)
{
    const float v = static_cast<float>(Rand() % 100 - 50);
    // Moves a fraction elapsed * 0.01 of the way: with elapsed 10, a jitter of 0 and a random
    // value of 40 give 4.
    object->fTimer += (v - object->fTimer) * elapsed * 0.01f;
}

} // namespace

CPressure::CPressure(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (const auto& object : scene->mObjects) {
        if (!NameStartsWith(object.get(), "ARRO"))
            continue;
        object->bPiece = 1;
        Lock(object.get());
        // Whole degrees from 0 down to -269, which lies within the range HoldNeedle keeps.
        object->fAngle = -static_cast<float>(Rand() % 270);
        object->fUserX = object->fAngle;
        mGauges.push_back(object.get());
    }
    for (int k = 1; k <= 4; ++k) {
        mNeedles[k - 1] = FindPiece(scene, IndexedName("ARROW_", k));
        mWheels[k - 1] = FindPiece(scene, IndexedName("WHEEL_", k));
        if (mWheels[k - 1]) {
            mWheels[k - 1]->bPiece = 1;
            // Starting from the wheel's present angle keeps the first update from reading it as a
            // turn.
            fLast[k - 1] = mWheels[k - 1]->fAngle;
        }
    }
    mFloat = FindPiece(scene, "FLOATER");
}

void CPressure::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved || IsInvisible(mWheels[2]) || mDrag.Piece())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit || !hit->bPiece || std::find(std::begin(mWheels), std::end(mWheels), hit) == std::end(mWheels))
        return;
    mDrag.Grab(hit, mScene, x, y);
    if (!mHost.IsFlagSet("16_HOLD_ZI_4"))
        mHost.Tip("NEED_PRESSURE");
}

void CPressure::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || bSolved || !mDrag.Piece())
        return;
    mDrag.Move(mScene, x, y);
    // The timer drops by elapsed * 0.01, so the sound repeats at the earliest after 100 units of
    // elapsed, however often the mouse moves.
    if (fValveTimer <= 0) {
        mHost.PlaySound("valve");
        fValveTimer = 1;
    }
}

void CPressure::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter() || !mDrag.Piece())
        return;
    mHost.PlaySound("steam");
    // The wheel keeps its angle as turned: the needles follow its changes.
    mDrag.Cancel();
}

float CPressure::Closeness() const
{
    float c = 0;
    for (int k = 0; k < 4; ++k) {
        const float angle = mNeedles[k] ? mNeedles[k]->fAngle : 0.0f;
        // The sum is the total deviation divided by 480. Four needles each 12 degrees off give 0.1
        // and a closeness of 0.9, so solving needs a total below 48 degrees. A missing needle
        // counts as standing at 0.
        c += std::fabs(angle - static_cast<float>(kTargets[static_cast<size_t>(k)])) / 120.0f * 0.25f;
    }
    // NaN counts as far off.
    if (!(c >= 0.05f))
        c = std::isnan(c) ? 0.9f : 0.05f;
    return 1 - std::min(c, 0.9f);
}

void CPressure::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fValveTimer -= elapsed * 0.01f;
    for (McfObject* gauge : mGauges)
        if (gauge->IsLocked())
            Tremble(gauge, elapsed);
    if (mFloat)
        Tremble(mFloat, elapsed);

    // Measured before the wheels are read below, so a turn shows in the float and the solution one
    // update later.
    const float q = Closeness();
    if (mFloat) {
        if (bSolved)
            mFloat->fX = std::min(400.0f, mFloat->fX + elapsed * 0.5f);
        else
            mFloat->fX = std::max(260.0f, q * 150 + 250 + mFloat->fTimer);
    }
    if (!bSolved && !mDrag.Piece() && q > 0.9f) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }

    // Which wheel each wheel drives besides its own needle (-1: none).
    constexpr int kDriven[4] = {2, -1, 1, 0};
    for (int k = 0; k < 4; ++k) {
        McfObject* wheel = mWheels[k];
        if (!wheel)
            continue;
        const float now = wheel->fAngle;
        const float d = now - fLast[k];
        // A jump of 90 or more, such as 350 to 10, moves no needle; only fLast takes it up.
        if (std::fabs(d) > 0 && std::fabs(d) < 90) {
            TurnNeedle(mNeedles[k], d);
            const int driven = kDriven[k];
            if (driven >= 0) {
                TurnNeedle(mNeedles[driven], d);
                if (McfObject* other = mWheels[driven]) {
                    other->fAngle += d;
                    // Recording the driven wheel's new angle keeps this turn from counting as its
                    // own, which would pass it on along the chain from wheel 1 to 3 to 2.
                    fLast[driven] = other->fAngle;
                }
            }
        }
        fLast[k] = now;
        // After the solution the needles run up until HoldNeedle stops them at 0.
        if (bSolved && mNeedles[k])
            mNeedles[k]->fAngle += elapsed;
        HoldNeedle(mNeedles[k]);
    }
}

void CPressure::DrawUnderPanel(DrawContext* /*dc*/)
{
    for (McfObject* gauge : mGauges) {
        if (!gauge->IsLocked())
            continue;
        // Draw puts this saved angle back, so the two must run as a pair in this order; otherwise
        // the jitter would stay in the angle or an old angle would return.
        gauge->fUserX = gauge->fAngle;
        gauge->fAngle += gauge->fTimer;
        gauge->InvalidateQuad();
    }
}

void CPressure::Draw(DrawContext* /*dc*/)
{
    for (McfObject* gauge : mGauges)
        if (gauge->IsLocked())
            gauge->fAngle = gauge->fUserX;
}

void CPressure::DrawOverlay(DrawContext* dc)
{
    if (mHost.IsFlagSet("16_HOLD_ZI_4") && !IsInvisible(mWheels[2]))
        mClue.Draw(dc, mScene, mHost);
}

bool CPressure::CanSkip() { return !bSolved && !IsInvisible(mWheels[2]); }

bool CPressure::Skip() { return SkipBySolving(bSolved); }

std::string CPressure::GetInstructions()
{
    return bSolved || IsInvisible(mWheels[2]) ? std::string() : mHost.GetString("PRESSURE_INSTRUCTIONS");
}

} // namespace Kite
