/*
 * Runs two dial puzzles that fire SOLVED. The suitcase keeps two rows of numbers, the one on show
 * and the one to come. A click changes the coming row and starts a timer; Update runs the timer
 * down, copies the coming row over the shown one and only then compares it with the combination.
 * Draw paints all seven dials from one shared set of eight digit pieces. The TV panel has no
 * timer: a click turns the dial's scene object and compares at once, so its state is the angles in
 * the scene.
 */
#include "puzzles/turning/Suitcase.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "graphics/DrawContext.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "scene/McfFile.h"

#include <cmath>
#include <numbers>

namespace Kite {

using namespace PuzzleKit;

CSuitcasePuzzle::CSuitcasePuzzle(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int i = 0; i < kDials; ++i)
        mShown[static_cast<size_t>(i)] = mNext[static_cast<size_t>(i)] = Rand() & 7;
    // Overwrites the random start of the fixed dials with 2, 5 and 4, leaving four dials to set.
    for (int i : {0, 3, 6})
        mShown[static_cast<size_t>(i)] = mNext[static_cast<size_t>(i)] = kCombination[static_cast<size_t>(i)];
    for (int d = 0; d < 8; ++d) {
        mDigits[static_cast<size_t>(d)] = FindPiece(scene, IndexedName("DIAL_", d));
        SetHidden(mDigits[static_cast<size_t>(d)], true);
    }
    mBlur = FindPiece(scene, "DIAL_BLUR");
    SetHidden(mBlur, true);
}

void CSuitcasePuzzle::MouseDown(int x, int y, int /*button*/)
{
    // One turn at a time: mTurning and fTurn describe a single dial, and Update copies the whole
    // row when it ends.
    if (!mFiring.Enter() || fTurn > 0)
        return;
    const int rx = SceneX(mScene, x), ry = SceneY(mScene, y);
    if (ry < 192 || ry > 350)
        return;
    for (int i = 0; i < kDials; ++i) {
        const int dx = kDialX[static_cast<size_t>(i)];
        // Both bounds are open and the columns leave gaps: the first dial takes 141 to 179, the
        // second 194 to 232, and a click at 185 turns nothing.
        if (!(dx - 20 < rx && rx < dx + 20))
            continue;
        int& next = mNext[static_cast<size_t>(i)];
        ++next;
        // A fixed dial has its step undone here but still clicks, blurs and ends a turn like the
        // others.
        if (IsFixed(i)) {
            next = kCombination[static_cast<size_t>(i)];
            mHost.ShowMessage("CRYPTEX_FIXED");
        }
        if (next > 7)
            next = 0;
        mHost.PlaySound("SUITCASE_BUTTON");
        mTurning = i;
        fTurn = 0.5f;
        return;
    }
}

void CSuitcasePuzzle::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fClock += elapsed * 0.01f;
    if (!(fTurn > 0))
        return;
    fTurn -= 0.02f * elapsed;
    // The turn ends at 0.25, not at 0: from 0.5 at 0.02 per hundredth of a second it lasts about
    // 12.5 hundredths.
    if (fTurn > 0.25f)
        return;
    fTurn = 0;
    mShown = mNext;
    // A random start that already matches fires nothing until some turn ends.
    if (mShown == kCombination)
        mFiring.Fire("SOLVED");
}

void CSuitcasePuzzle::Draw(DrawContext* dc)
{
    if (!dc)
        return;
    // fClock counts seconds, so the parity changes every tenth of a second.
    const bool flicker = TruncToInt(fClock * 10.0) % 2 != 0;
    for (int i = 0; i < kDials; ++i) {
        McfObject* digit = mDigits[static_cast<size_t>(mShown[static_cast<size_t>(i)] & 7)];
        if (!digit)
            continue;
        const float x = static_cast<float>(kDialX[static_cast<size_t>(i)]);
        DrawPieceAt(dc, digit, x, kDialY);
        if (IsFixed(i) && flicker) {
            AdditiveDraw additive(dc);
            digit->bAdditive = true;
            digit->fAlpha = 64;
            DrawPiece(dc, digit);
            // Put back because another dial may show the same digit piece.
            digit->bAdditive = false;
            digit->fAlpha = 255;
        }
    }
    if (fTurn > 0 && mBlur) {
        // As fTurn falls from 0.5 to 0.25 the sine rises from 0 to 1, so the blur fades in from
        // nothing to full until the turn ends.
        mBlur->fAlpha = std::sin(fTurn * 2 * static_cast<float>(std::numbers::pi)) * 255;
        DrawPieceAt(dc, mBlur, static_cast<float>(kDialX[static_cast<size_t>(mTurning)]), kDialY);
    }
}

std::string CSuitcasePuzzle::GetInstructions() { return mHost.GetString("CRYPTEX_INSTRUCTIONS"); }

CTVPanelPuzzle::CTVPanelPuzzle(McfFile* scene, PuzzleHost& host)
    : CEventListener(1201, scene), mHost(host), mFiring(host)
{
    for (int n = 1; n <= 3; ++n) {
        McfObject* dial = FindPiece(scene, IndexedName("DIAL_", n));
        mDials[static_cast<size_t>(n - 1)] = dial;
        const int angle = (Rand() % 12) * 30;
        if (dial)
            dial->fAngle = static_cast<float>(angle);
    }
    mClosed = FindPiece(scene, "CLOSED");
}

void CTVPanelPuzzle::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || IsHidden(mClosed))
        return;
    // This is a reminder and doesn't block the click.
    if (!mHost.IsFlagSet("TVSIGNS"))
        mHost.ShowMessage("TVSIGNS_COMBINATION");
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!NameStartsWith(hit, "DIAL"))
        return;
    mHost.PlaySound("TVCLICK");
    float angle = std::isfinite(hit->fAngle) ? hit->fAngle + 30 : 30.0f;
    // Brought down into (0, 360] in one step: 360 stays 360.
    if (angle > 360) {
        // From 330 a click gives 360, and the next gives 390, brought down to 30. A remainder of
        // 0, as from 720, becomes 360.
        angle = std::fmod(angle, 360.0f);
        if (angle == 0)
            angle = 360;
    }
    hit->fAngle = angle;
    bool match = true;
    // A missing dial can't match, so the panel then stays unsolved.
    for (size_t i = 0; i < 3; ++i)
        match = match && mDials[i] && TruncToInt(mDials[i]->fAngle) == kTargets[i];
    if (match)
        mFiring.Fire("SOLVED");
}

} // namespace Kite
