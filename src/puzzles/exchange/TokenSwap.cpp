/*
 * Runs two puzzles in which clicking one token and then another exchanges their targets, after
 * which both glide to their new places. The two classes share the same flow: MouseDown changes the
 * selection or the targets in mTokens, Update lets the tokens glide and reports when TintPass
 * answers true, and Draw marks the selected token. New clicks wait until all tokens are on their
 * targets. They differ in how they are scrambled and in that the first is also blocked while its
 * circle is shown.
 */
#include "puzzles/exchange/TokenSwap.h"

#include "base/Random.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

namespace Kite {

using namespace PuzzleKit;

CTokenSwap::CTokenSwap(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host), mTokens(scene, 8),
      mNoCircle(FindPiece(scene, "No_Circle"))
{
    mTokens.TargetsFromPositions();
    mTokens.TintPass();
    // The four calls pair 1 with 8, 2 with 7, 3 with 6 and 4 with 5. PutOnTargets has to follow
    // them, so that play begins with the tokens in the exchanged places.
    for (int n = 1; n <= 4; ++n)
        mTokens.ExchangeTargets(n, 9 - n);
    mTokens.PutOnTargets();
    mTokens.TintPass();
}

bool CTokenSwap::CircleShown() const { return !IsHidden(mNoCircle); }

void CTokenSwap::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved || CircleShown() || !mTokens.AllOnTargets())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    // This tests just the first character; NumberOf then has the final say, with a negative answer
    // for a piece that is not one of the tokens.
    if (!NameBeginsWithOneOf(hit, "12345678"))
        return;
    const int number = mTokens.Pieces().NumberOf(hit);
    if (number < 0)
        return;
    mHost.PlaySound("metalbar_click");
    if (mTokens.Selected() < 0) {
        // The selection is kept as an index into the scene, not as a token number, so the second
        // click converts it with NumberAt before the exchange.
        mTokens.Select(hit->mIndex);
        mTokens.TintPass([k = number - 1](int n, int) { return n - 1 == k; });
        return;
    }
    mTokens.ExchangeTargets(mTokens.Pieces().NumberAt(mTokens.Selected()), number);
    mTokens.Select(-1);
    bSolved = mTokens.TintPass();
}

void CTokenSwap::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
    mTokens.Glide();
    // There is no early return on bSolved, so this goes on being evaluated after the puzzle is
    // solved.
    if (mTokens.TintPass()) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CTokenSwap::Draw(DrawContext* dc)
{
    if (mTokens.Selected() >= 0)
        DrawSelectionPulse(dc, mScene->GetObject(mTokens.Selected()), mScene, fTime);
}

bool CTokenSwap::CanSkip() { return !bSolved && !CircleShown(); }

bool CTokenSwap::Skip() { return SkipBySolving(bSolved); }

std::string CTokenSwap::GetInstructions()
{
    return bSolved || CircleShown() ? std::string() : mHost.GetString("CIRCLESWAP_INSTRUCTIONS");
}

CTokenSwap2::CTokenSwap2(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host), mTokens(scene, 11)
{
    mTokens.TargetsFromPositions();
    mTokens.TintPass();
    for (int i = 0; i < 11; ++i) {
        // Numbers run from 1 to 11, and a may equal b. Any scramble can be undone, since the
        // player may exchange any two tokens.
        const int a = Rand() % 11 + 1;
        const int b = Rand() % 11 + 1;
        mTokens.ExchangeTargets(a, b);
    }
    mTokens.PutOnTargets();
    mTokens.TintPass();
}

void CTokenSwap2::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved || !mTokens.AllOnTargets())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    // "10" and "11" pass as well, because they begin with "1".
    if (!NameBeginsWithOneOf(hit, "123456789"))
        return;
    const int number = mTokens.Pieces().NumberOf(hit);
    if (number < 0)
        return;
    mHost.PlaySound("wood_click");
    if (mTokens.Selected() < 0) {
        mTokens.Select(hit->mIndex);
        // The predicate picks out the clicked token by its scene index here, where CTokenSwap
        // compares token numbers.
        mTokens.TintPass([k = hit->mIndex](int, int position) { return position == k; });
        return;
    }
    mTokens.ExchangeTargets(mTokens.Pieces().NumberAt(mTokens.Selected()), number);
    mTokens.Select(-1);
    bSolved = mTokens.TintPass();
}

void CTokenSwap2::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
    mTokens.Glide();
    if (mTokens.TintPass()) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CTokenSwap2::Draw(DrawContext* dc)
{
    if (mTokens.Selected() >= 0)
        DrawSelectionPulse(dc, mScene->GetObject(mTokens.Selected()), mScene, fTime);
}

} // namespace Kite
