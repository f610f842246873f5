/*
 * Two puzzles where a press flips a piece together with the ones tied to it. COnOffLock keeps its
 * state in the scene itself, as the invisible mark on the nine buttons: mouse down toggles them
 * and mouse up looks for the win. CSwitch keeps two numbers per tile: MouseDown changes mLogical
 * at once, Update moves mShown towards it, and DrawTile paints the turn from mShown. Its win is
 * found in Update, once nothing moves and every tile shows 1.
 */
#include "puzzles/locks/ToggleGrids.h"

#include "base/Random.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Grid.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/PuzzleLog.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

namespace Kite {

using namespace PuzzleKit;

// ------------------------------------------------------------ COnOffLock

const std::vector<int>& COnOffLock::Links(int n)
{
    // The links run both ways: 2 lists 9 and 9 lists 2. A link changed in one row needs the same
    // change in its partner's row to stay mutual. Row 0 is the empty answer for an n outside 1..9.
    static const std::array<std::vector<int>, 10> kLinks{{
        {},
        {2},
        {1, 9, 3},
        {2, 4},
        {3, 5, 9},
        {4, 6, 9},
        {5, 7},
        {8, 6},
        {9, 7},
        {2, 4, 5, 8},
    }};
    return kLinks[static_cast<size_t>(n >= 1 && n <= 9 ? n : 0)];
}

COnOffLock::COnOffLock(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int n = 1; n <= 9; ++n)
        mButtons[static_cast<size_t>(n - 1)] = FindPiece(scene, IndexedName("BUTTON_", n));
    mChain = FindPiece(scene, "Chain");
    // The scramble uses real presses. A second press of the same button undoes the first and the
    // order does not matter, so repeating the drawn presses always leads back to the scene's own
    // state.
    for (int i = 0; i < 3; ++i)
        Press(Rand() % 9 + 1);
}

bool COnOffLock::IsIn(int n) const { return IsInvisible(mButtons[static_cast<size_t>(n - 1)]); }

bool COnOffLock::Active() const { return !bSolved && !IsHidden(mChain); }

void COnOffLock::Toggle(int n)
{
    if (McfObject* button = mButtons[static_cast<size_t>(n - 1)])
        button->bInvisible = !button->bInvisible;
}

void COnOffLock::Press(int n)
{
    Toggle(n);
    for (int linked : Links(n))
        Toggle(linked);
}

void COnOffLock::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || !Active())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit)
        return;
    const int n = IndexOfName(hit, "button_", 1, 9);
    if (n < 0) {
        if (NameStartsWith(hit, "b"))
            LogSceneProblem(mScene, "\"" + hit->mName + "\" begins like a chest button but is none");
        return;
    }
    Press(n);
    mHost.PlaySound("BTN_PUSH");
}

// The win is looked for on release, after the press has done its toggling. It goes by the names in
// the scene's list, not by mButtons; a number without an invisible piece leaves its entry false
// and the chest shut.
void COnOffLock::MouseUp(int /*x*/, int /*y*/, int /*button*/)
{
    if (!mFiring.Enter() || !Active())
        return;
    std::array<bool, 9> in{};
    for (auto& object : mScene->mObjects) {
        const int n = object->bInvisible ? IndexOfName(object.get(), "button_", 1, 9) : -1;
        if (n > 0)
            in[static_cast<size_t>(n - 1)] = true;
    }
    for (bool b : in)
        if (!b)
            return;
    // This takes in every invisible piece of the scene, not just the nine buttons.
    for (auto& object : mScene->mObjects)
        if (object->bInvisible)
            HideObject(object.get(), false);
    bSolved = true;
    mFiring.Fire("SOLVED");
}

bool COnOffLock::CanSkip() { return Active(); }

std::string COnOffLock::GetInstructions() { return Active() ? mHost.GetString("CHESTBUTTONS") : std::string(); }

// --------------------------------------------------------------- CSwitch

CSwitch::CSwitch(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (size_t i = 0; i < kTiles; ++i) {
        const int n = static_cast<int>(i) + 1;
        mLogical[i] = static_cast<float>(Rand() & 1);
        // Fixed for the tile's life: it picks the back (_2 or _3) and the direction in which the
        // tile turns and later falls.
        mFlip[i] = (Rand() & 1) != 0;
        mOn[i] = FindPiece(scene, std::to_string(n) + "_1");
        mBack2[i] = FindPiece(scene, std::to_string(n) + "_2");
        mBack3[i] = FindPiece(scene, std::to_string(n) + "_3");
        if (mOn[i])
            mOn[i]->bInvisible = true;
        SetHidden(mBack2[i], true);
        SetHidden(mBack3[i], true);
    }
    // Tiles 1, 2 and 5 start off, which is just what a press of tile 1 changes. mShown gets the
    // same values, so nothing turns when the puzzle opens.
    for (size_t i = 0; i < kTiles; ++i) {
        const bool off = i == 0 || i == 1 || i == 4;
        mLogical[i] = mShown[i] = off ? 0.0f : 1.0f;
    }
}

// Steps that lead off the grid add nothing: corner tile 1 gives 1, 5, 2, while tile 6 gives 6, 2,
// 10, 5, 7. A tile number outside the grid gives an empty list.
std::vector<int> CSwitch::Affected(int tile)
{
    const GridShape shape(kColumns, kRows);
    const auto cell = shape.CellOf(tile - 1);
    if (!cell)
        return {};
    std::vector<int> tiles{tile};
    static constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& step : kSteps)
        if (const auto next = shape.Neighbour(*cell, step[0], step[1]))
            tiles.push_back(shape.Index(*next) + 1);
    return tiles;
}

void CSwitch::MouseMove(int x, int y)
{
    if (!mFiring.Enter())
        return;
    mPointer.Store(x, y);
}

void CSwitch::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit)
        return;
    // Until the flag is set, a click on any piece only brings up the clue and no tile changes.
    if (!mHost.IsFlagSet("MIRRORSIGNS")) {
        mHost.ShowMessage("MIRRORSIGNS_CLUE");
        return;
    }
    const int tile = IndexOfName(hit, "", 1, kTiles, "_1");
    if (tile < 0)
        return;
    // Only the goal changes here. A tile pressed in mid-turn heads back from where mShown stands.
    for (int n : Affected(tile)) {
        float& state = mLogical[static_cast<size_t>(n - 1)];
        state = state == 0 ? 1.0f : 0.0f;
    }
    mHost.PlaySound("TILE_BTN");
}

void CSwitch::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    if (bSolved) {
        if (fSolvedTime >= 1)
            return;
        fSolvedTime += Seconds(elapsed);
        // The tick that completes the second returns before the faces are moved again; DrawTile
        // then has them at alpha 0.
        if (fSolvedTime >= 1) {
            fSolvedTime = 1;
            return;
        }
        for (size_t i = 0; i < kTiles; ++i) {
            if (McfObject* face = mOn[i]) {
                face->fY += 4 * elapsed;
                face->fAngle += mFlip[i] ? elapsed : -elapsed;
            }
        }
        return;
    }
    // A whole turn takes about 33 units of elapsed. The last step is cut to the goal, so the exact
    // comparisons with goal, 0 and 1 hold.
    const float step = 0.03f * elapsed;
    bool moved = false;
    for (size_t i = 0; i < kTiles; ++i) {
        float& shown = mShown[i];
        const float goal = mLogical[i];
        if (shown == goal)
            continue;
        moved = true;
        if (shown < goal)
            shown = shown + step >= goal ? goal : shown + step;
        else
            shown = shown - step <= goal ? goal : shown - step;
    }
    // The tick in which the last tile arrives still counts as moving, so the win comes one update
    // later.
    if (moved)
        return;
    for (float shown : mShown)
        if (shown != 1)
            return;
    bSolved = true;
    mFiring.Fire("SOLVED");
}

// Between the ends both sides are drawn, 90 degrees apart. With mShown 0.25 and mFlip set, the
// face stands at -67.5 and the back at 22.5 with alpha 191.25; without mFlip the signs swap.
void CSwitch::DrawTile(DrawContext* dc, size_t i)
{
    const float s = mShown[i];
    McfObject* on = mOn[i];
    McfObject* back = mFlip[i] ? mBack2[i] : mBack3[i];
    if (s >= 1) {
        if (!on)
            return;
        // Once solved, the angle belongs to Update, which spins the falling face; resetting it
        // here would stop the spin.
        if (bSolved) {
            on->fAlpha = 255 - fSolvedTime * 255;
        } else {
            on->fAngle = 0;
            on->fAlpha = 255;
        }
        DrawPiece(dc, on);
        return;
    }
    if (s <= 0) {
        if (back) {
            back->fAngle = 0;
            back->fAlpha = 255;
            DrawPiece(dc, back);
        }
        return;
    }
    if (on) {
        const float angle = 90 - 90 * s;
        on->fAngle = mFlip[i] ? -angle : angle;
        on->fAlpha = 255;
        DrawPiece(dc, on);
    }
    if (back) {
        back->fAngle = mFlip[i] ? 90 * s : -90 * s;
        back->fAlpha = 255 - 255 * s;
        DrawPiece(dc, back);
    }
}

void CSwitch::Draw(DrawContext* dc)
{
    // The cursor is set before the test of dc, so it changes even when there is nothing to draw
    // on.
    if (!mHost.IsFlagSet("MIRRORSIGNS") && ObjectAt(mScene, mPointer.x, mPointer.y))
        mHost.SetCursor("magnify");
    if (!dc)
        return;
    for (size_t i = 0; i < kTiles; ++i)
        DrawTile(dc, i);
}

bool CSwitch::CanSkip() { return !bSolved && mHost.IsFlagSet("MIRRORSIGNS"); }

bool CSwitch::Skip()
{
    // The solved flag stays clear: the tiles flip over and report SOLVED
    // again when they settle.
    mHost.PlaySound("TILE_BTN");
    mLogical.fill(1.0f);
    return false;
}

std::string CSwitch::GetInstructions()
{
    if (bSolved || mHost.IsFlagSet("MIRRORSIGNS"))
        return std::string();
    return mHost.GetString("MIRRORSIGNS_INSTRUCTIONS");
}

} // namespace Kite
