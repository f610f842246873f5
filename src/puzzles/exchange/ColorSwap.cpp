/*
 * A colouring puzzle: the player exchanges the tints of two pieces until no piece matches a listed
 * neighbour. The constructor sets the tints and mixes them. MouseDown remembers a first click in
 * mSelected, exchanges on the second and asks ColoursApart whether the puzzle is done. The pieces
 * themselves never move; Draw paints them, the highlight of the selected one and the glass in that
 * order.
 */
#include "puzzles/exchange/ColorSwap.h"

#include "base/Random.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Drawing.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

namespace Kite {

using namespace PuzzleKit;

namespace {

constexpr int kPieces = 18;

// Neighbour lists by piece (index 0 unused). They are not symmetric: 9
// names 16 but 16 does not name 9, and 16 names 2 twice.
constexpr std::array<const char*, kPieces + 1> kNeighbours{
    "",           "17,15,5,2,6,16", "1,14,16,5", "",           "18,6,13,8", "2,14,1,15",
    "4,13,1",     "8",              "4,18,15,11,12,7,13",       "13,16",     "",
    "8,18",       "8",              "9,16,6,4,15,8",            "16,2,5,15", "1,18,8,13,5,14",
    "2,2,14,13",  "1",              "8,11,15"};

// One row of the starting table: a piece number and its three tint channels.
struct Colour {
    int piece, red, green, blue;
};

// The starting colours; pieces 3 and 10 keep the scene's tint.
constexpr std::array<Colour, 16> kColours{{{1, 50, 200, 50},
                                           {2, 200, 200, 50},
                                           {4, 200, 50, 50},
                                           {5, 50, 50, 200},
                                           {6, 200, 200, 50},
                                           {7, 50, 200, 50},
                                           {8, 50, 50, 200},
                                           {9, 200, 50, 50},
                                           {11, 200, 50, 50},
                                           {12, 50, 200, 50},
                                           {13, 50, 200, 50},
                                           {14, 200, 50, 50},
                                           {15, 200, 200, 50},
                                           {16, 50, 50, 200},
                                           {17, 200, 200, 50},
                                           {18, 50, 200, 50}}};

// Passing the same piece twice is harmless, since swapping a value with itself leaves it
// unchanged.
void ExchangeColours(McfObject* a, McfObject* b)
{
    std::swap(a->mRed, b->mRed);
    std::swap(a->mGreen, b->mGreen);
    std::swap(a->mBlue, b->mBlue);
}

// Colours match only when all three channels are equal, so near shades count as different.
bool SameColour(const McfObject* a, const McfObject* b)
{
    return a->mRed == b->mRed && a->mGreen == b->mGreen && a->mBlue == b->mBlue;
}

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

} // namespace

// Numbers outside 1 to 18 get an empty list, which ColoursApart reads as having no neighbours.
const char* CColorSwap::NeighbourList(int piece)
{
    return piece >= 1 && piece <= kPieces ? kNeighbours[static_cast<size_t>(piece)] : "";
}

CColorSwap::CColorSwap(McfFile* scene, PuzzleHost& host)
    : CEventListener(1001, scene), mHost(host), mFiring(host), mPieces(scene, kPieces),
      mGlass(FindPiece(scene, "GLASS"))
{
    for (McfObject* piece : mPieces.All())
        if (piece)
            piece->bInvisible = true;
    SetHidden(mGlass, true);
    // The table as written already keeps the listed neighbours apart: piece 8 is blue, while its
    // neighbours are red, green or yellow. Anyone changing a colour here should check the lists
    // again, because the mixing below only moves these tints around and the solution depends on
    // them.
    for (const Colour& c : kColours)
        if (McfObject* piece = mPieces.Get(c.piece)) {
            piece->mRed = c.red;
            piece->mGreen = c.green;
            piece->mBlue = c.blue;
            piece->bInvisible = true;
        }
    for (int i = 0; i < 10; ++i) {
        // The result is 1 to 18. Both draws may give the same number, and that round then changes
        // nothing.
        const int a = Rand() % kPieces + 1;
        const int b = Rand() % kPieces + 1;
        McfObject* first = mPieces.Get(a);
        McfObject* second = mPieces.Get(b);
        if (first && second)
            ExchangeColours(first, second);
    }
}

bool CColorSwap::ColoursApart() const
{
    // A one-sided entry is enough for a pair to be compared, since each piece's own list is
    // walked. Pieces 3 and 10 have empty lists and stand in no other, so any tint may be parked on
    // them.
    for (int n = 1; n <= kPieces; ++n) {
        const McfObject* piece = mPieces.Get(n);
        if (!piece)
            continue;
        std::string_view list = NeighbourList(n);
        while (!list.empty()) {
            // Takes one name off the front per round: "13,16" gives "13", then "16". Without a
            // comma find returns npos, so substr takes the whole rest and the list is emptied,
            // which ends the loop.
            const size_t comma = list.find(',');
            const std::string_view name = Trimmed(list.substr(0, comma));
            list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
            const McfObject* other = FindOptional(mScene, name);
            if (other && SameColour(piece, other))
                return false;
        }
    }
    return true;
}

void CColorSwap::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved)
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!NameBeginsWithOneOf(hit, "0123456789"))
        return;
    // A leading digit alone does not make an object one of the numbered pieces, so the set is
    // asked as well.
    if (mPieces.NumberOf(hit) < 0)
        return;
    mHost.PlaySound("glass_click");
    if (mSelected < 0) {
        mSelected = hit->mIndex;
        return;
    }
    // mSelected is a position in the scene's list, not a piece number, so it goes through
    // GetObject. A second click on the same piece just drops the selection. Neighbours or not, any
    // two pieces can be exchanged.
    ExchangeColours(mScene->GetObject(mSelected), hit);
    mSelected = -1;
    fTime = 0;
    if (ColoursApart()) {
        bSolved = true;
        mFiring.Fire("SOLVED");
    }
}

void CColorSwap::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
}

void CColorSwap::Draw(DrawContext* dc)
{
    for (McfObject* piece : mPieces.All()) {
        if (!piece)
            continue;
        DrawPiece(dc, piece);
        if (piece->mIndex == mSelected) {
            // The highlight is a second, additive pass over the piece just drawn. Its alpha swings
            // between 0 and 128, with a peak whenever 4 * fTime is a multiple of pi.
            piece->bAdditive = true;
            piece->fAlpha = std::fabs(128.0f * std::cos(4.0f * fTime));
            DrawPiece(dc, piece);
            // Both values are put back so that the next frame's plain pass draws the piece
            // normally at full alpha.
            piece->bAdditive = false;
            piece->fAlpha = 255;
        }
    }
    // Drawn after the loop so that the glass lies over the pieces and the highlight.
    DrawPiece(dc, mGlass);
}

bool CColorSwap::CanSkip() { return CanSkipWhileUnsolved(bSolved); }

bool CColorSwap::Skip() { return SkipBySolving(bSolved); }

std::string CColorSwap::GetInstructions() { return bSolved ? std::string() : mHost.GetString("COLOR_SWAP"); }

} // namespace Kite
