/*
 * Moves eighteen records over a ring of 15 places and a bar that crosses it, until each token is
 * back at its home. MouseDown picks ring or bar from the record that was hit, using the screen
 * positions stored by the last Draw. Update then turns pointer movement into steps while the drag
 * lasts, lets everything settle after release, and tests for the win only when nothing moved.
 * After the win it only lowers the locks.
 */
#include "puzzles/locks/TokenBox.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/Timing.h"
#include "puzzles/kit/Turning.h"
#include "scene/McfFile.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace Kite {

using namespace PuzzleKit;

CTokenBox::CTokenBox(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    // T1 is the picture of an empty holder and T2 to T5 show tokens 1 to 4. They are hidden as
    // scene pieces because Draw paints them once per record.
    for (int n = 1; n <= 5; ++n) {
        mPictures[static_cast<size_t>(n - 1)] = FindPiece(scene, IndexedName("T", n));
        SetHidden(mPictures[static_cast<size_t>(n - 1)], true);
    }
    mTarget = FindPiece(scene, "TARGET_TOKEN");
    BuildSlots();
    // Token and home are swapped together, so a token keeps its home wherever it lands: token 4
    // still belongs at offset 1. The places themselves stay put.
    for (int i = 0; i < 20; ++i) {
        TokenRecord& a = mRecords[static_cast<size_t>(Rand() % 18)];
        TokenRecord& b = mRecords[static_cast<size_t>(Rand() % 18)];
        std::swap(a.token, b.token);
        std::swap(a.homeAngle, b.homeAngle);
        std::swap(a.homeOffset, b.homeOffset);
    }
    for (int n = 1; n <= 4; ++n) {
        McfObject* lock = FindPiece(scene, IndexedName("LOCK_", n));
        mLocks[static_cast<size_t>(n - 1)] = lock;
        if (lock) {
            // The lock's place in the scene file: a saved game holds the
            // raised position, which would otherwise rise again each visit.
            mLockY[static_cast<size_t>(n - 1)] = lock->fRestY;
            // The locks wait 22 above their rest height; Update brings them down after the win.
            lock->fY = lock->fRestY - 22;
        }
    }
}

CTokenBox::~CTokenBox() = default;

// Lays out the solved order, which the constructor then shuffles and Skip restores. The ring gets
// 14 records at 0, 24 up to 312, leaving 336 free. The bar gets offsets 1 to 4 with tokens 4 down
// to 1. Record 0 sits at angle 0 and offset 0, where ring and bar cross.
void CTokenBox::BuildSlots()
{
    mRecords.assign(18, TokenRecord{});
    for (int i = 0; i < 14; ++i) {
        TokenRecord& record = mRecords[static_cast<size_t>(i)];
        record.angle = static_cast<float>(i * 360 / 15);
        record.homeAngle = i * 360 / 15;
    }
    for (int i = 0; i < 4; ++i) {
        TokenRecord& record = mRecords[static_cast<size_t>(14 + i)];
        record.offset = static_cast<float>(i + 1);
        record.homeOffset = i + 1;
        record.token = 4 - i;
    }
}

// A scene without "TARGET_TOKEN" has every token in the box.
bool CTokenBox::Working() const { return !bSolved && IsHidden(mTarget); }

bool CTokenBox::Settled() const
{
    for (const TokenRecord& record : mRecords)
        if (std::fmod(record.angle, 24.0f) != 0 || record.offset != std::trunc(record.offset))
            return false;
    return true;
}

// Angle 0 is the ring's leftmost point and growing angles run down from there: 90 is the bottom,
// at (459, 440). Bar offsets grow to the left, with wider spacing on the negative side: offset 1
// is at x 268.5, offset -1 at 378.
void CTokenBox::PlaceOf(const TokenRecord& record, float& x, float& y)
{
    if (record.angle != 0) {
        const float theta = (record.angle - 90) * 2 * std::numbers::pi_v<float> / 360;
        x = kCentreX + kRadius * std::sin(theta);
        y = kCentreY + kRadius * std::cos(theta);
    } else {
        x = record.offset > 0 ? 318 - 49.5f * record.offset : 318 - 60 * record.offset;
        y = 300;
    }
}

void CTokenBox::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    mPointerX = SceneX(mScene, x);
    mPointerY = SceneY(mScene, y);
}

void CTokenBox::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !Working())
        return;
    // A record still settling would not move with the others: the next
    // drag waits until everything rests on its place.
    if (!Settled())
        return;
    const int px = SceneX(mScene, x), py = SceneY(mScene, y);
    for (const TokenRecord& record : mRecords) {
        const int dx = record.screenX - px, dy = record.screenY - py;
        // A hit lies just under 25 pixels from the centre: (24, 6) gives 612 and counts, (20, 15)
        // gives 625 and does not.
        if (dx * dx + dy * dy <= 624) {
            // The record at the crossing has angle 0, so grabbing it slides the bar.
            bRingGrabbed = record.angle != 0;
            bDragging = true;
            mPointerX = mPreviousX = px;
            mPointerY = mPreviousY = py;
            return;
        }
    }
}

void CTokenBox::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter())
        return;
    bDragging = false;
}

void CTokenBox::DragStep()
{
    float g = 0, h = 0;
    if (bRingGrabbed) {
        const float before = DirectionToDegrees(static_cast<float>(mPreviousX) - kCentreX,
                                                static_cast<float>(mPreviousY) - kCentreY, 0);
        const float now = DirectionToDegrees(static_cast<float>(mPointerX) - kCentreX,
                                             static_cast<float>(mPointerY) - kCentreY, before);
        // A jump over the 0/360 seam needs no special case: from 359 to 1 gives 358, which
        // WrapAngle makes the same turn as -2.
        g = -std::fmod(now - before, 360.0f);
    } else {
        // Dragging right lowers the offsets, since they grow to the left; 100 pixels make 1.5
        // places.
        h = -0.015f * static_cast<float>(mPointerX - mPreviousX);
    }
    mPreviousX = mPointerX;
    mPreviousY = mPointerY;
    // The timer counts down in Update, which keeps the click to about one a second during a long
    // drag.
    if (fClickTimer < 0 && (g != 0 || h != 0)) {
        mHost.PlaySound("gear_click");
        fClickTimer = 1;
    }
    bool refused = false;
    for (TokenRecord& record : mRecords) {
        record.savedAngle = record.angle;
        record.savedOffset = record.offset;
        // The tests use the values from before this step. A ring drag moves everything at offset
        // 0, a bar drag everything at angle 0, so the record at the crossing goes with either.
        if (record.savedOffset == 0)
            record.angle = WrapAngle(record.angle + g);
        if (record.savedAngle == 0)
            record.offset += h;
        if (record.offset < -4 || record.offset > 4)
            refused = true;
    }
    // One record past the end of the bar undoes the step for all, which keeps their spacing.
    if (refused)
        for (TokenRecord& record : mRecords) {
            record.angle = record.savedAngle;
            record.offset = record.savedOffset;
        }
}

// Moves each record towards its nearest place, one degree or a tenth of a place per hundredth.
// Angle 30 goes back to 24, 40 on to 48, and 350 through 360 to 0. Exact halves go to the lower
// angle or towards offset 0. The step that arrives still returns true.
bool CTokenBox::Settle(float hundredths)
{
    bool moved = false;
    for (TokenRecord& record : mRecords) {
        const float base = std::floor(record.angle / 24) * 24;
        const float above = record.angle - base;
        if (above != 0) {
            moved = true;
            const float step = hundredths;
            if (above <= 12)
                record.angle = record.angle - step <= base ? base : record.angle - step;
            else
                record.angle = record.angle + step >= base + 24 ? base + 24 : record.angle + step;
            // A full turn is the place at 0, on the bar.
            if (record.angle >= 360)
                record.angle = 0;
        }
        const float size = std::fabs(record.offset);
        const float whole = std::floor(size);
        const float fraction = size - whole;
        if (fraction != 0) {
            moved = true;
            const float step = 0.1f * hundredths;
            float next;
            if (fraction > 0.5f)
                next = size + step >= whole + 1 ? whole + 1 : size + step;
            else
                next = size - step <= whole ? whole : size - step;
            record.offset = record.offset < 0 ? -next : next;
        }
    }
    return moved;
}

// Empty holders may lie anywhere; only the four tokens count.
bool CTokenBox::AllHome() const
{
    for (const TokenRecord& record : mRecords)
        if (record.token != 0 &&
            (TruncToInt(record.angle) != record.homeAngle || TruncToInt(record.offset) != record.homeOffset))
            return false;
    return true;
}

void CTokenBox::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fClickTimer -= Seconds(elapsed);
    if (bSolved) {
        fLockSlide = fLockSlide + Seconds(elapsed) >= 1 ? 1.0f : fLockSlide + Seconds(elapsed);
        // The slide runs from 0 to 1 in a second: at 0.5 a lock is 11 above its rest height, at 1
        // it is on it.
        for (size_t i = 0; i < mLocks.size(); ++i)
            if (mLocks[i])
                mLocks[i]->fY = mLockY[i] + static_cast<float>(TruncToInt(fLockSlide * 22 - 22));
        return;
    }
    if (!Working())
        return;
    if (bDragging) {
        DragStep();
        return;
    }
    if (!Settle(elapsed) && AllHome()) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CTokenBox::Draw(DrawContext* dc)
{
    const bool target = !IsHidden(mTarget);
    for (TokenRecord& record : mRecords) {
        float x = 0, y = 0;
        PlaceOf(record, x, y);
        record.screenX = TruncToInt(x);
        record.screenY = TruncToInt(y);
        // While the target piece is shown it stands in for token 1 and follows that record's
        // place, so the picture is left out.
        if (target && record.token == 1) {
            mTarget->fX = x;
            mTarget->fY = y;
            continue;
        }
        const int picture = record.token >= 1 && record.token <= 4 ? record.token : 0;
        DrawPieceAt(dc, mPictures[static_cast<size_t>(picture)], x, y);
    }
}

bool CTokenBox::CanSkip() { return Working(); }

// Restores the solved order and sets the flag directly, so Update goes straight to lowering the
// locks. The drag is ended first.
bool CTokenBox::Skip()
{
    bDragging = false;
    BuildSlots();
    bSolved = true;
    return false;
}

std::string CTokenBox::GetInstructions()
{
    if (!Working())
        return std::string();
    return mHost.GetString("TOKENBOX_INSTRUCTIONS");
}

} // namespace Kite
