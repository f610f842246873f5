/*
 * Runs a puzzle on a square grid of tokens of several kinds, solved when no kind occurs twice in a
 * row or a column. MouseDown selects a cell, or exchanges the targets of two tokens; Update slides
 * the tokens toward their targets and tests the grid once they have come to rest. Columns and rows
 * are floats that hold whole numbers at rest and fractions during a slide. The item pieces stay
 * hidden in the scene, and Draw paints them wherever tokens need them.
 */
#include "puzzles/exchange/TokenSwap1.h"

#include "base/Random.h"
#include "base/TruncToInt.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "scene/McfFile.h"

#include <cmath>
#include <utility>

namespace Kite {

using namespace PuzzleKit;

namespace {

constexpr float kPitch = 71;
constexpr float kLeft = 175;
constexpr float kTop = 100;
// A radius of 35 is just under half the pitch of 71, so the hit circles of neighbouring cells do
// not overlap.
constexpr int kHitRadiusSquared = 35 * 35;

// A fifth of the way per update, landing within a hundredth.
void Slide(float& value, float target)
{
    value += (target - value) * 0.2f;
    // Landing exactly on the target matters because AnyAway compares for equality. A slide of one
    // cell leaves 0.8, then 0.64 of the way, and lands at the 21st update.
    if (std::fabs(target - value) < 0.01f || !std::isfinite(value))
        value = target;
}

} // namespace

CTokenSwap1::CTokenSwap1(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int n = 0; n < kTokens; ++n) {
        Token& t = mTokens[static_cast<size_t>(n)];
        t.column = t.targetColumn = static_cast<float>(n / kSize);
        t.row = t.targetRow = static_cast<float>(n % kSize);
        t.kind = n % kSize;
        // Placed at once, so that a click before the first draw finds the
        // tokens where they will be drawn.
        PlaceDrawn(t);
    }
    for (int k = 0; k < kSize; ++k) {
        mItems[static_cast<size_t>(k)] = FindPiece(scene, IndexedName("Item_", k + 1));
        SetHidden(mItems[static_cast<size_t>(k)], true);
    }
    mSelection = FindPiece(scene, "SELECTION");
    SetHidden(mSelection, true);
    for (int i = 0; i < 20; ++i) {
        // The numbers are drawn in separate declarations, which fixes their order. Just the kinds
        // are exchanged, so there remain as many tokens of each kind as before.
        const int a = Rand(), b = Rand(), c = Rand(), d = Rand();
        std::swap(mTokens[static_cast<size_t>(c % 5 + 5 * (d % 5))].kind,
                  mTokens[static_cast<size_t>(a % 5 + 5 * (b % 5))].kind);
    }
}

void CTokenSwap1::PlaceDrawn(Token& token)
{
    // Column 4, row 2 comes out at (459, 242).
    token.x = token.column * kPitch + kLeft;
    token.y = token.row * kPitch + kTop;
}

bool CTokenSwap1::AnyAway() const
{
    for (const Token& t : mTokens)
        if (t.column != t.targetColumn || t.row != t.targetRow)
            return true;
    return false;
}

int CTokenSwap1::TokenAtSelection() const
{
    // The selection is remembered as a cell, with a negative column for none, and the token
    // standing there is searched for when needed.
    if (mSelectedColumn < 0)
        return -1;
    for (int n = 0; n < kTokens; ++n) {
        const Token& t = mTokens[static_cast<size_t>(n)];
        if (TruncToInt(t.column) == mSelectedColumn && TruncToInt(t.row) == mSelectedRow)
            return n;
    }
    return -1;
}

void CTokenSwap1::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved || AnyAway())
        return;
    const int px = SceneX(mScene, x), py = SceneY(mScene, y);
    int hit = -1;
    for (int n = 0; n < kTokens && hit < 0; ++n) {
        const Token& t = mTokens[static_cast<size_t>(n)];
        const double dx = t.x - px, dy = t.y - py;
        if (dx * dx + dy * dy < kHitRadiusSquared)
            hit = n;
    }
    if (hit < 0)
        return;
    mHost.PlaySound("wood_click");
    Token& clicked = mTokens[static_cast<size_t>(hit)];
    const int selected = TokenAtSelection();
    if (selected < 0) {
        mSelectedColumn = TruncToInt(clicked.column);
        mSelectedRow = TruncToInt(clicked.row);
        return;
    }
    Token& other = mTokens[static_cast<size_t>(selected)];
    // Only the targets change hands; each token keeps its index and kind and slides over in
    // Update. A second click on the same token changes nothing but still clears the selection.
    std::swap(clicked.targetColumn, other.targetColumn);
    std::swap(clicked.targetRow, other.targetRow);
    mSelectedColumn = mSelectedRow = -1;
}

bool CTokenSwap1::IsLatinSquare() const
{
    // kinds[column][row] from the cells the tokens stand on.
    int kinds[kSize][kSize];
    // A cell that no token fills keeps -1, and two such cells in one line count as equal, so the
    // grid is then not accepted.
    for (auto& column : kinds)
        for (int& cell : column)
            cell = -1;
    for (const Token& t : mTokens) {
        const int c = TruncToInt(t.column), r = TruncToInt(t.row);
        if (c >= 0 && c < kSize && r >= 0 && r < kSize)
            kinds[c][r] = t.kind;
    }
    for (int a = 0; a < kSize; ++a)
        for (int b = 0; b < kSize; ++b)
            for (int other = b + 1; other < kSize; ++other) {
                // The first comparison looks along column a, the second along row a.
                if (kinds[a][b] == kinds[a][other] || kinds[b][a] == kinds[other][a])
                    return false;
            }
    return true;
}

void CTokenSwap1::Update(float /*elapsed*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    // This is taken before the slide, so the update in which the last token lands still counts as
    // moving. The next one finds away false and bWasMoving true, and tests the grid once for that
    // exchange.
    const bool away = AnyAway();
    for (Token& t : mTokens) {
        Slide(t.column, t.targetColumn);
        Slide(t.row, t.targetRow);
    }
    const bool test = !away && bWasMoving;
    bWasMoving = away;
    if (test && IsLatinSquare()) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CTokenSwap1::Draw(DrawContext* dc)
{
    const int selected = TokenAtSelection();
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c) {
            // This numbers tokens, not cells: after an exchange token n may stand anywhere, so its
            // place comes from PlaceDrawn, which also refreshes the position MouseDown tests
            // clicks against.
            const int n = r + kSize * c;
            Token& t = mTokens[static_cast<size_t>(n)];
            PlaceDrawn(t);
            DrawPieceAt(dc, mItems[static_cast<size_t>(t.kind)], t.x, t.y);
            if (n == selected)
                DrawPieceAt(dc, mSelection, t.x, t.y);
        }
}

bool CTokenSwap1::CanSkip() { return CanSkipWhileUnsolved(bSolved); }

bool CTokenSwap1::Skip() { return SkipBySolving(bSolved); }

std::string CTokenSwap1::GetInstructions()
{
    return bSolved ? std::string() : mHost.GetString("TOKENSWAP_INSTRUCTIONS");
}

} // namespace Kite
