/*
 * Runs a puzzle in which a turning gear carries stones between the four slots around it. MouseDown
 * merely records what was asked, as bTurning or bMoving plus a new slot number in the stone's
 * fTimer. Update then turns the gear, and MoveCarried walks the stone to the place that number
 * implies. Further clicks are ignored while either flag is set, so a turn and a glide do not
 * overlap. The goal is tested when a glide ends, and SOLVED is fired from there.
 */
#include "puzzles/exchange/StoneSwap.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "scene/McfFile.h"

#include <cmath>
#include <numbers>

namespace Kite {

using namespace PuzzleKit;

namespace {

struct StoneStart {
    const char* name;
    float x, y, angle;
    int slot;
};

// These places lie 160 from the point (321, 238): slot 0 toward larger y, slot 2 toward smaller y
// and slot 3 toward larger x. Slot 1 starts empty, which leaves room for the first exchange.
constexpr std::array<StoneStart, 3> kStart{{{"ORANGE", 481, 238, -180, 3},
                                            {"GREEN", 321, 78, -180, 2},
                                            {"BLUE", 321, 398, -90, 0}}};
// The solved slots of ORANGE, GREEN and BLUE.
constexpr std::array<int, 3> kGoal{1, 0, 3};

constexpr float kSlotRadius = 160;
constexpr float kGearRadius = 100;

// One axis moved toward its goal by at most step, never beyond it.
void Approach(float& value, int goal, float step)
{
    if (value < goal)
        value = std::fmin(value + step, static_cast<float>(goal));
    else if (value > goal)
        value = std::fmax(value - step, static_cast<float>(goal));
}

} // namespace

CStoneSwap::CStoneSwap(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (size_t i = 0; i < kStart.size(); ++i) {
        McfObject* stone = FindPiece(scene, kStart[i].name);
        mStones[i] = stone;
        if (!stone)
            continue;
        stone->fX = kStart[i].x;
        stone->fY = kStart[i].y;
        stone->fAngle = kStart[i].angle;
        stone->fTimer = static_cast<float>(kStart[i].slot);
    }
    mGear = FindPiece(scene, "GEAR");
    mPin = FindPiece(scene, "PIN");
}

bool CStoneSwap::GearReady() const { return !IsInvisible(mGear); }

int CStoneSwap::SlotOf(int stone) const
{
    const McfObject* object = mStones[static_cast<size_t>(stone)];
    // A missing stone answers with its goal slot, so a caller asking which slots are occupied must
    // check the pointer first, as MouseDown does.
    return object ? TruncToInt(object->fTimer) : kGoal[static_cast<size_t>(stone)];
}

bool CStoneSwap::InGoal() const
{
    // A stone the scene lacks counts as in its goal slot.
    for (int i = 0; i < 3; ++i)
        if (SlotOf(i) != kGoal[static_cast<size_t>(i)])
            return false;
    return true;
}

void CStoneSwap::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !GearReady() || bTurning || bMoving || bSolved)
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit)
        return;
    if (hit == mGear || hit == mPin) {
        mHost.PlaySound("gear_click");
        bTurning = true;
    }
    int stone = kNoStone;
    for (int i = 0; i < 3; ++i)
        if (mStones[static_cast<size_t>(i)] == hit)
            stone = i;
    if (stone == kNoStone)
        return;
    const int slot = SlotOf(stone);
    // A pick-up needs a free gear and a stone in the slot pointed at; slot -1 means the clicked
    // stone is riding and is to be put down.
    if (!((slot == mStep && mCarried == kNoStone) || slot == -1))
        return;
    if (slot == -1)
        for (int i = 0; i < 3; ++i)
            if (i != stone && mStones[static_cast<size_t>(i)] && SlotOf(i) == mStep)
                return;
    mHost.PlaySound("stonegear_click");
    bMoving = true;
    if (mCarried == kNoStone)
        mCarried = stone;
    // The new slot is written before the stone moves, because MoveCarried picks its radius from
    // it: -1 draws the stone in to 100, a slot number sends it out to 160.
    hit->fTimer = static_cast<float>(slot == -1 ? mStep : -1);
}

void CStoneSwap::MoveCarried(float elapsed)
{
    McfObject* stone = mCarried == kNoStone ? nullptr : mStones[static_cast<size_t>(mCarried)];
    if (!stone || !mGear)
        return;
    const double radius = TruncToInt(stone->fTimer) == -1 ? kGearRadius : kSlotRadius;
    const double a = mGear->fAngle * std::numbers::pi / 180.0;
    // With the gear at -90 degrees the sine is -1 and the cosine 0, so a stone being put down
    // heads for 160 to the left of the gear's centre, which is slot 1.
    const int tx = TruncToInt(std::sin(a) * radius + mGear->fX);
    const int ty = TruncToInt(std::cos(a) * radius + mGear->fY);
    Approach(stone->fX, tx, elapsed);
    Approach(stone->fY, ty, elapsed);
    // A riding stone is set on its target outright, since one degree at radius 100 is about 1.75
    // units of arc, more than Approach grants an axis for the same elapsed.
    if (bTurning) {
        stone->fX = static_cast<float>(tx);
        stone->fY = static_cast<float>(ty);
    }
    if (!bMoving || TruncToInt(stone->fX) != tx || TruncToInt(stone->fY) != ty)
        return;
    // A stone that reached a slot frees the gear; one that reached the gear stays carried.
    if (TruncToInt(stone->fTimer) != -1)
        mCarried = kNoStone;
    bMoving = false;
    if (InGoal()) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CStoneSwap::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    McfObject* carried = mCarried == kNoStone ? nullptr : mStones[static_cast<size_t>(mCarried)];
    if (bTurning && mGear) {
        mGear->fAngle -= elapsed;
        if (carried)
            carried->fAngle -= elapsed;
        // At step 2 the target is -270. If the gear overshoots to -273, the carried stone gets 3
        // degrees back and so turns a quarter as well.
        const float target = -90.0f * static_cast<float>(mStep + 1);
        if (mGear->fAngle < target) {
            if (carried)
                carried->fAngle += target - mGear->fAngle;
            mGear->fAngle = target;
            mStep = (mStep + 1) % 4;
            // The fourth quarter ends at -360, which is reset to 0 so that the next target, -90,
            // lies ahead again.
            if (mStep == 0)
                mGear->fAngle = 0;
            bTurning = false;
        }
    }
    if (bMoving || (bTurning && carried))
        MoveCarried(elapsed);
}

bool CStoneSwap::CanSkip() { return !bSolved && GearReady(); }

bool CStoneSwap::Skip() { return SkipBySolving(bSolved); }

std::string CStoneSwap::GetInstructions()
{
    return bSolved || !GearReady() ? std::string() : mHost.GetString("STONE_SWAP_INSTRUCTIONS");
}

} // namespace Kite
