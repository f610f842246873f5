/*
 * Poses a bug's jointed legs: a click gives a leg a new set angle, and Update turns all legs
 * towards their angles through MoveLegs. The pose is compared with the targets only in an update
 * where no leg moved. Once it matches, legs, leaf and bug fly upwards together.
 */
#include "puzzles/turning/BugPuzzle.h"

#include "base/Random.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Kite {

using namespace PuzzleKit;

namespace {

// Records 0 to 5 are Leg_1_1 to Leg_1_6, records from 6 on start at Leg_2_1.
std::string LegName(int record)
{
    return record < 6 ? IndexedName("Leg_1_", record + 1) : IndexedName("Leg_2_", record - 5);
}

} // namespace

// Swings like a pendulum over -30, 0 and 30, turning back at the ends. From 0 with direction 0 the
// clicks give -30, 0, 30, 0.
void CBugPuzzle::Swing(int& set, int& direction)
{
    if (direction == 0) {
        if (set == -30) {
            set = 0;
            direction = 1;
        } else {
            set -= 30;
        }
    } else if (set == 30) {
        set = 0;
        direction = 0;
    } else {
        set += 30;
    }
}

CBugPuzzle::CBugPuzzle(McfFile* scene, PuzzleHost& host) : CEventListener(1000, scene), mHost(host), mFiring(host)
{
    for (int i = 0; i < kLegs; ++i) {
        Leg& leg = mLegs[static_cast<size_t>(i)];
        leg.object = FindPiece(scene, LegName(i));
        // Legs 0 to 5 hang on legs 6 to 11, which have no parent themselves.
        leg.parent = i < 6 ? i + 6 : -1;
        leg.target = kTargets[static_cast<size_t>(i)];
    }
    mLeaf = FindPiece(scene, "LEAF");
    mBug = FindPiece(scene, "BUG");
    for (Leg& leg : mLegs) {
        leg.set = (Rand() % 3) * 30 - 30;
        leg.direction = 0;
    }
    // The legs take their start pose at once; a pose that happens to be
    // the target is only found by the first update.
    MoveLegs(100, false);
    // A second pass is needed because the hanging legs come before their parents in the list: the
    // first pass placed them by the parents' old angles.
    MoveLegs(100, false);
}

bool CBugPuzzle::MoveLegs(float elapsed, bool pointer)
{
    bool moving = false;
    for (Leg& leg : mLegs) {
        McfObject* object = leg.object;
        if (!object)
            continue;
        if (pointer && AlphaUnder(mScene, object, mPointerX, mPointerY) > 0)
            mHost.SetCursor("hand");
        // The set angle is relative to the parent: set 30 on a parent at -30 aims at 0.
        float goal = static_cast<float>(leg.set);
        if (leg.parent >= 0) {
            const McfObject* parent = mLegs[static_cast<size_t>(leg.parent)].object;
            if (parent) {
                goal += parent->fAngle;
                // Carries the joint round the parent's home point. At 30 degrees a joint 100 below
                // it moves to 50 right and 86.6 below.
                const float h = parent->fAngle * static_cast<float>(std::numbers::pi) / 180.0f;
                const float dx = object->fHomeX - parent->fHomeX, dy = object->fHomeY - parent->fHomeY;
                object->fX = std::cos(h) * dx + std::sin(h) * dy + parent->fHomeX;
                object->fY = -std::sin(h) * dx + std::cos(h) * dy + parent->fHomeY;
            }
        }
        if (object->fAngle != goal) {
            // A NaN angle is taken as standing on its goal.
            if (std::isnan(object->fAngle) || std::fabs(goal - object->fAngle) <= elapsed)
                object->fAngle = goal;
            else
                object->fAngle += object->fAngle < goal ? elapsed : -elapsed;
            // Also set on the step that arrives, so a parent's last move still reaches its hanging
            // leg before the pose is judged.
            moving = true;
        }
    }
    return moving;
}

void CBugPuzzle::MouseMove(int x, int y)
{
    mPointerX = x;
    mPointerY = y;
}

void CBugPuzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit)
        return;
    for (Leg& leg : mLegs) {
        if (leg.object != hit)
            continue;
        mHost.PlaySound("BTN");
        Swing(leg.set, leg.direction);
        return;
    }
}

void CBugPuzzle::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    if (bSolved) {
        // MoveLegs must not run during the flight, as it would put the hanging legs back by their
        // home points. The last step is cut so that the flight covers exactly kFlight.
        if (fFlown < kFlight) {
            const float step = std::min(elapsed, kFlight - fFlown);
            for (Leg& leg : mLegs)
                if (leg.object)
                    leg.object->fY -= step;
            if (mLeaf)
                mLeaf->fY -= step;
            if (mBug)
                mBug->fY -= step;
            fFlown += step;
        }
        return;
    }
    if (MoveLegs(elapsed, true))
        return;
    const bool posed = std::all_of(mLegs.begin(), mLegs.end(), [](const Leg& leg) { return leg.set == leg.target; });
    if (posed) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

bool CBugPuzzle::Skip() { return SkipBySolving(bSolved); }

std::string CBugPuzzle::GetInstructions()
{
    return bSolved ? std::string() : mHost.GetString("BUG_PUZZLE_INSTRUCTIONS");
}

} // namespace Kite
