/*
 * Runs three puzzles in which the pointer drags blocks along one axis. A press stores a marked
 * block (bPiece) in mGrabbed; pointer moves then shift it by the distance since the last event and
 * hold its edges between mLower and mUpper. Those bounds start as the frame's limits and are
 * narrowed by the other marked blocks, so grab and axis must be set before they are worked out.
 * The constructors set the marks that hit tests and bounds depend on. A win is found in MouseMove,
 * which fires "SOLVED".
 */
#include "puzzles/board/SlidingBlocks.h"

#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Timing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Kite {

using namespace PuzzleKit;

// ---------------------------------------------------------------- shared

SlidingBlockPuzzle::SlidingBlockPuzzle(int kind, McfFile* scene, PuzzleHost& host)
    : CEventListener(kind, scene), mHost(host), mFiring(host)
{
}

// Gives 0 for a null block or scene, so the size arithmetic below needs no checks of its own.
int SlidingBlockPuzzle::BlockWidth(const McfObject* block) const
{
    return block && mScene ? mScene->GetFrameWidth(block->mFrame) : 0;
}

int SlidingBlockPuzzle::BlockHeight(const McfObject* block) const
{
    return block && mScene ? mScene->GetFrameHeight(block->mFrame) : 0;
}

SlidingBlockPuzzle::Axis SlidingBlockPuzzle::AxisOfShape(const McfObject* block) const
{
    // A square block counts as vertical.
    return BlockWidth(block) > BlockHeight(block) ? Axis::Horizontal : Axis::Vertical;
}

// Only tightens mLower and mUpper, so the caller must first set them to the frame's limits.
// Positions are centres, hence the half sizes throughout.
void SlidingBlockPuzzle::NarrowByBlocks(Axis axis)
{
    McfObject* g = mGrabbed;
    if (!g || !mScene)
        return;
    const bool horizontal = axis == Axis::Horizontal;
    const int gAcross = horizontal ? BlockHeight(g) / 2 : BlockWidth(g) / 2;
    const float gCentre = horizontal ? g->fY : g->fX;
    const int gLow = TruncToInt(gCentre - gAcross), gHigh = TruncToInt(gCentre + gAcross);
    for (const auto& object : mScene->mObjects) {
        McfObject* b = object.get();
        if (b == g || !b->bPiece)
            continue;
        const int bw = BlockWidth(b) / 2, bh = BlockHeight(b) / 2;
        const int bAcross = horizontal ? bh : bw;
        const float bCentre = horizontal ? b->fY : b->fX;
        // The 6 taken off each end lets blocks in neighbouring lanes touch or overlap slightly
        // without blocking. A grabbed block spanning 170 to 230 ignores a neighbour centred at 260
        // with half size 35: its span starts at 231 instead of 225.
        const int bLow = TruncToInt(bCentre - bAcross + 6), bHigh = TruncToInt(bCentre + bAcross - 6);
        if (gHigh < bLow || bHigh < gLow)
            continue;
        // Sideways, the centres decide which side the neighbour is on, and its near edge becomes
        // the bound. A neighbour with exactly the same centre sets no bound.
        if (horizontal) {
            if (b->fX > g->fX)
                mUpper = std::min(mUpper, TruncToInt(b->fX - bw));
            else if (b->fX < g->fX)
                mLower = std::max(mLower, TruncToInt(b->fX + bw));
        } else {
            // Up and down, the grabbed centre is compared with the neighbour's near edge instead
            // of its centre.
            const int t = TruncToInt(b->fY - bh);
            if (g->fY < t && t < mUpper) {
                mUpper = t;
            } else {
                const int bottom = TruncToInt(b->fY + bh);
                if (g->fY > bottom && bottom > mLower)
                    mLower = bottom;
            }
        }
    }
}

// The answer is non-zero only when the move would have gone past a bound; coming to rest exactly
// on it gives 0. With mLower 152, half size 40 and centre 200, a delta of -20 puts the edge at
// 140, so the centre goes back to 192 and the answer is -1.
int SlidingBlockPuzzle::SlideGrabbed(Axis axis, int delta)
{
    McfObject* g = mGrabbed;
    if (!g || axis == Axis::None)
        return 0;
    const bool horizontal = axis == Axis::Horizontal;
    float& centre = horizontal ? g->fX : g->fY;
    const int h = (horizontal ? BlockWidth(g) : BlockHeight(g)) / 2;
    centre += static_cast<float>(delta);
    int held = 0;
    if (centre - h < mLower) {
        centre = static_cast<float>(mLower + h);
        held = -1;
    }
    // Tested after the lower bound, so the upper one wins if the block does not fit between the
    // two.
    if (centre + h > mUpper) {
        centre = static_cast<float>(mUpper - h);
        held = 1;
    }
    return held;
}

void SlidingBlockPuzzle::Grab(McfObject* block, int x, int y)
{
    mGrabbed = block;
    // The grab position stays fixed for the whole drag, while the last position follows the
    // pointer and yields the deltas.
    mGrabX = mLastX = x;
    mGrabY = mLastY = y;
}

void SlidingBlockPuzzle::EndGrab(int x, int y, const char* sound)
{
    mGrabbed = nullptr;
    // Compares only the two ends of the drag: a block dragged far and brought back makes no sound.
    if (std::abs(x - mGrabX) > 20 || std::abs(y - mGrabY) > 20)
        mHost.PlaySound(sound);
}

// ---------------------------------------------------------------- CBarnDoor

CBarnDoor::CBarnDoor(McfFile* scene, PuzzleHost& host) : SlidingBlockPuzzle(1010, scene, host)
{
    mOk = FindPiece(scene, "OK");
    mOkHighlight = FindOptional(scene, "OK_HIGHLIGHT");
    mOkPressed = FindOptional(scene, "OK_PRESSED");
    mBar = FindPiece(scene, "BLOCK_1");
    // Comes after the lookups because it also hides the three "OK" pieces.
    ResetBlocks();
}

void CBarnDoor::ResetBlocks()
{
    PutHome([](const McfObject& o) { return NameStartsWith(&o, "BLOCK"); });
    SetHidden(mOk, true);
    SetHidden(mOkHighlight, true);
    SetHidden(mOkPressed, true);
}

// Sets the frame's limits for the current axis, then narrows them. MouseMove compares mUpper with
// the same 497 to recognise the open right edge, so the two numbers must change together.
void CBarnDoor::ComputeBounds()
{
    if (mAxis == Axis::Horizontal) {
        mLower = 152;
        mUpper = 497;
    } else {
        mLower = 67;
        mUpper = 399;
    }
    NarrowByBlocks(mAxis);
}

void CBarnDoor::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
}

void CBarnDoor::MouseMove(int x, int y)
{
    // A locked bar ends play: the pointer handlers, the skip and the instructions all test it.
    if (!mFiring.Enter() || IsLocked(mBar))
        return;
    // Hover is refreshed only with an empty hand, so dragging a block across "OK" does not arm the
    // button.
    if (!mGrabbed) {
        bHover = AlphaUnder(mScene, mOk, x, y) > 0;
        return;
    }
    const int delta = mAxis == Axis::Horizontal ? x - mLastX : y - mLastY;
    const int held = SlideGrabbed(mAxis, delta);
    mLastX = x;
    mLastY = y;
    // mUpper is still 497 only if no block narrowed the right side, so the bar wins by being
    // pushed against the frame and not against another block.
    if (held == 1 && mAxis == Axis::Horizontal && mGrabbed == mBar && mUpper == 497)
        mFiring.Fire("SOLVED");
}

void CBarnDoor::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || IsLocked(mBar))
        return;
    if (bHover) {
        mHost.PlaySound("BUTTON");
        bPressed = true;
        return;
    }
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit || !hit->bPiece)
        return;
    // The order matters: ComputeBounds needs both the grabbed block and its axis. One computation
    // per drag is enough, since no other block moves meanwhile.
    Grab(hit, x, y);
    mAxis = AxisOfShape(hit);
    ComputeBounds();
}

void CBarnDoor::MouseUp(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || IsLocked(mBar))
        return;
    if (bPressed && bHover) {
        // The reset also lets go of a block still in the hand.
        mGrabbed = nullptr;
        ResetBlocks();
    } else if (mGrabbed) {
        EndGrab(x, y, "slide");
    }
    // The press of "OK" counts for this release only.
    bPressed = false;
}

bool CBarnDoor::CanSkip() { return !IsLocked(mBar); }

std::string CBarnDoor::GetInstructions()
{
    return IsLocked(mBar) ? std::string() : mHost.GetString("BARN_PUZZLE_INSTRUCTIONS");
}

// ---------------------------------------------------------------- CBricks

CBricks::CBricks(McfFile* scene, PuzzleHost& host) : SlidingBlockPuzzle(1010, scene, host)
{
    // "_BLOCK_1" does not begin with "BLOCK", so the pictures stay unmarked. The marked blocks are
    // made invisible and carry the movement; Update makes the pictures follow them.
    PutHome([](const McfObject& o) { return NameStartsWith(&o, "BLOCK"); });
    if (scene)
        for (const auto& object : scene->mObjects)
            if (object->bPiece)
                object->bInvisible = true;
    mBar = FindPiece(scene, "BLOCK_1");
    mBarPicture = FindPiece(scene, "_BLOCK_1");
}

// With lower 123 and lo 200 the distance is 77, which holds one whole step of 67, so the line is
// 190. The integer division drops the remainder.
int CBricks::LineBelow(int lower, int lo)
{
    if (lo <= lower)
        return lower;
    return lower + (lo - lower) / kGrid * kGrid;
}

// Mirror of LineBelow, counted down from upper: with upper 458 and hi 380 the distance 78 holds
// one step, giving 391.
int CBricks::LineAbove(int upper, int hi)
{
    if (hi >= upper)
        return upper;
    return upper - (upper - hi) / kGrid * kGrid;
}

void CBricks::ComputeBounds()
{
    if (mAxis == Axis::Horizontal) {
        mLower = 123;
        mUpper = 458;
    } else {
        mLower = 95;
        // Only the bar, and only while its centre is left of 164, may go 120 further down than the
        // rest. This is the exit that MouseMove recognises by the value 494.
        mUpper = mGrabbed == mBar && mBar && mBar->fX < 164 ? 494 : 374;
    }
    NarrowByBlocks(mAxis);
}

void CBricks::Settle(float elapsed)
{
    McfObject* s = mSettling;
    const bool horizontal = mSettlingAxis == Axis::Horizontal;
    float& centre = horizontal ? s->fX : s->fY;
    const int half = (horizontal ? BlockWidth(s) : BlockHeight(s)) / 2;
    const float lo = centre - half, hi = centre + half;
    const int low = LineBelow(mLower, TruncToInt(std::floor(lo)));
    const int high = LineAbove(mUpper, TruncToInt(std::ceil(hi)));
    if (high - hi > lo - low) {
        centre -= elapsed;
        if (centre - half < low) {
            centre = static_cast<float>(low + half);
            mSettling = nullptr;
        }
    } else {
        // Equal distances also end up here. A block already resting on both lines oversteps at
        // once and is put back, which ends the settling.
        centre += elapsed;
        if (centre + half > high) {
            centre = static_cast<float>(high - half);
            mSettling = nullptr;
        }
    }
}

void CBricks::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
    fSoundTimer -= Seconds(elapsed);
    // Runs before the pictures are placed, so they show this frame's position.
    if (mSettling)
        Settle(elapsed);
    if (!mScene)
        return;
    for (const auto& object : mScene->mObjects) {
        if (!object->bPiece)
            continue;
        McfObject* picture = FindOptional(mScene, "_" + object->mName);
        if (!picture)
            continue;
        // The picture keeps its own home and takes over only the block's displacement, cut to
        // whole pixels.
        picture->fX = static_cast<float>(TruncToInt(object->fX - object->fHomeX)) + picture->fHomeX;
        picture->fY = static_cast<float>(TruncToInt(object->fY - object->fHomeY)) + picture->fHomeY;
    }
}

void CBricks::Draw(DrawContext* dc)
{
    if (!mBarPicture || !mHost.IsFlagSet("SPRINGUSED"))
        return;
    // Draws the bar's picture once more as a pulsing glow, with alpha swinging between 1 and 255.
    // Both settings are put back afterwards because the object belongs to the scene.
    mBarPicture->bAdditive = true;
    mBarPicture->fAlpha = std::sin(5.0f * fTime) * 127.0f + 128.0f;
    DrawPiece(dc, mBarPicture);
    mBarPicture->bAdditive = false;
    mBarPicture->fAlpha = 255;
}

void CBricks::MouseDown(int x, int y, int /*button*/)
{
    // A new grab has to wait for the settling to end, because its ComputeBounds would overwrite
    // the bounds Settle is using.
    if (!mFiring.Enter() || mSettling || bSolved || !mHost.IsFlagSet("SPRINGUSED"))
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit || !hit->bPiece)
        return;
    Grab(hit, x, y);
    // The axis stays open until the pointer shows a direction; shape plays no part in this puzzle.
    mAxis = Axis::None;
}

void CBricks::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || !mGrabbed)
        return;
    // Returning before mLastX and mLastY are updated lets small movements add up, so none of the
    // distance is lost when the drag begins.
    if (mAxis == Axis::None && std::abs(x - mGrabX) < 2 && std::abs(y - mGrabY) < 2)
        return;
    const int dx = x - mLastX, dy = y - mLastY;
    // Only a jump of more than 10 in one event is heard, and fSoundTimer then keeps the sound
    // quiet for a second.
    if ((std::abs(dx) > 10 || std::abs(dy) > 10) && fSoundTimer < 0) {
        mHost.PlaySound("wood_slide1");
        fSoundTimer = 1;
    }
    // The larger movement fixes the axis for the rest of the drag; a tie goes to vertical.
    if (mAxis == Axis::None)
        mAxis = std::abs(dx) > std::abs(dy) ? Axis::Horizontal : Axis::Vertical;
    ComputeBounds();
    const int held = SlideGrabbed(mAxis, mAxis == Axis::Horizontal ? dx : dy);
    mLastX = x;
    mLastY = y;
    // mUpper equal to 494 means the bar is in the exit column with nothing below it. bSolved keeps
    // further moves of the same drag from firing again.
    if (held == 1 && mAxis == Axis::Vertical && mGrabbed == mBar && mUpper == 494 && !bSolved) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CBricks::MouseUp(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !mGrabbed)
        return;
    // Without an axis the block never moved and need not settle. The block must be handed over
    // before EndGrab clears mGrabbed.
    if (mAxis != Axis::None) {
        mSettling = mGrabbed;
        mSettlingAxis = mAxis;
    }
    EndGrab(x, y, "slide");
}

bool CBricks::CanSkip() { return mHost.IsFlagSet("SPRINGUSED") && !bSolved; }

bool CBricks::Skip() { return SkipBySolving(bSolved); }

std::string CBricks::GetInstructions()
{
    return mHost.IsFlagSet("SPRINGUSED") && !bSolved ? mHost.GetString("BRICKS_INSTRUCTIONS") : std::string();
}

// ---------------------------------------------------------------- CBricks1

CBricks1::CBricks1(McfFile* scene, PuzzleHost& host) : SlidingBlockPuzzle(1010, scene, host)
{
    // The length test marks names such as "BLOCK_1" and leaves out longer ones such as
    // "BLOCK_1_hole".
    PutHome([](const McfObject& o) { return NameStartsWith(&o, "BLOCK") && o.mName.size() == 7; });
    mLid = FindPiece(scene, "Krishka");
}

bool CBricks1::Playable() const { return IsHidden(mLid) && !bSolved; }

// The side of the hole on which the block's home lies decides which bound becomes the goal, one
// block size past the hole's position. With home 300, hole 150 and size 80, mLower and mGoal are
// both 70. If another block then narrows that bound, it no longer equals mGoal and the hole is out
// of reach.
void CBricks1::ComputeBounds()
{
    const bool horizontal = mAxis == Axis::Horizontal;
    mLower = horizontal ? 78 : 97;
    mUpper = horizontal ? 558 : 377;
    McfObject* g = mGrabbed;
    if (McfObject* hole = FindOptional(mScene, g->mName + "_hole")) {
        const float home = horizontal ? g->fHomeX : g->fHomeY;
        const float at = horizontal ? hole->fX : hole->fY;
        const int size = horizontal ? mScene->GetObjectWidth(g->mIndex) : mScene->GetObjectHeight(g->mIndex);
        if (home > at)
            mLower = mGoal = TruncToInt(at - size);
        else if (at > home)
            mUpper = mGoal = TruncToInt(size + at);
    }
    NarrowByBlocks(mAxis);
}

void CBricks1::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
}

void CBricks1::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !Playable())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit || !hit->bPiece || hit->IsLocked())
        return;
    Grab(hit, x, y);
    // Cleared before ComputeBounds, which leaves mGoal alone for a block without a hole; the last
    // block's goal would otherwise carry over.
    mGoal = -1;
    mAxis = AxisOfShape(hit);
    ComputeBounds();
}

void CBricks1::MouseMove(int x, int y)
{
    if (!mFiring.Enter() || !mGrabbed)
        return;
    McfObject* g = mGrabbed;
    const bool horizontal = mAxis == Axis::Horizontal;
    float& centre = horizontal ? g->fX : g->fY;
    const int h = (horizontal ? BlockWidth(g) : BlockHeight(g)) / 2;
    centre += static_cast<float>(horizontal ? x - mLastX : y - mLastY);
    mLastX = x;
    mLastY = y;
    bool reached = false;
    // A bound that is the goal pulls the block in from 10 pixels away: with mUpper and mGoal at
    // 400, an edge beyond 390 jumps to 400. Ordinary bounds just stop the block.
    const int lowerSnap = mLower == mGoal ? mLower + 10 : mLower;
    const int upperSnap = mUpper == mGoal ? mUpper - 10 : mUpper;
    if (centre - h < lowerSnap) {
        centre = static_cast<float>(mLower + h);
        reached = mLower == mGoal;
    } else if (centre + h > upperSnap) {
        centre = static_cast<float>(mUpper - h);
        reached = mUpper == mGoal;
    }
    if (!reached)
        return;
    mHost.PlaySound("metalslide2");
    // The lock keeps the block from being grabbed again and is what the loop below counts.
    // Emptying the hand ends the drag here, so the later release plays no sound.
    Lock(g);
    mGrabbed = nullptr;
    for (const auto& object : mScene->mObjects)
        if (object->bPiece && !object->IsLocked())
            return;
    bSolved = true;
    mFiring.Fire("SOLVED");
}

void CBricks1::MouseUp(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !mGrabbed)
        return;
    EndGrab(x, y, "metalslide1");
}

bool CBricks1::CanSkip() { return Playable(); }

bool CBricks1::Skip() { return SkipBySolving(bSolved); }

std::string CBricks1::GetInstructions()
{
    return Playable() ? mHost.GetString("BRICKS1_INSTRUCTIONS") : std::string();
}

} // namespace Kite
