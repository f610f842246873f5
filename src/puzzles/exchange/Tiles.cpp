/*
 * Runs a sliding picture puzzle in which the TokenGraph holds the layout and the scene objects
 * merely follow it. The constructor builds the grid, shuffles it and repairs a layout that cannot
 * be slid home. MouseDown starts a move in the graph; Update animates it, commits it when its
 * progress reaches 1 and then tests for the solution. Tokens are tile indices from 0, so token k
 * is the tile named k + 1, and a token's node says where that tile now lies.
 */
#include "puzzles/exchange/Tiles.h"

#include "base/Random.h"
#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <cstdlib>
#include <utility>

namespace Kite {

using namespace PuzzleKit;

namespace {

// The node of the missing tile "2".
constexpr int kGapHome = 1;

} // namespace

bool CTiles::CanBeSolved(const std::array<int, kNodes>& tokens)
{
    // The arrangement as a permutation of home nodes; the gap's home is
    // node 1. Its parity is that of the count of its inversions.
    std::array<int, kNodes> homes{};
    int gap = -1;
    for (int k = 0; k < kNodes; ++k) {
        const int token = tokens[static_cast<size_t>(k)];
        homes[static_cast<size_t>(k)] = token == kEmpty ? kGapHome : token;
        if (token == kEmpty)
            gap = k;
    }
    int inversions = 0;
    for (int a = 0; a < kNodes; ++a)
        for (int b = a + 1; b < kNodes; ++b)
            if (homes[static_cast<size_t>(a)] > homes[static_cast<size_t>(b)])
                ++inversions;
    if (gap < 0)
        return inversions % 2 == 0;
    // A slide exchanges the gap with a neighbour, which flips the parity of the inversions and
    // changes this distance by one, so the two parities stay equal or stay different. With the gap
    // on node 0 and tile 0 on node 1 there is one inversion and a distance of one: solvable.
    const int distance =
        std::abs(gap % kColumns - kGapHome % kColumns) + std::abs(gap / kColumns - kGapHome / kColumns);
    return inversions % 2 == distance % 2;
}

CTiles::CTiles(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int k = 0; k < kNodes; ++k) {
        TokenGraph::Node node;
        node.home = node.token = k;
        const int column = k % kColumns, row = k / kColumns;
        // Left, right, up, down, with -1 beyond an edge: node 4 gets 3, 5, 1 and 7, node 0 gets
        // -1, 1, -1 and 3.
        node.neighbours = {column > 0 ? k - 1 : -1, column < kColumns - 1 ? k + 1 : -1, row > 0 ? k - kColumns : -1,
                           row < kRows - 1 ? k + kColumns : -1};
        mGraph.Nodes().push_back(node);
        McfObject* tile = FindPiece(scene, IndexedName("", k + 1));
        mTiles[static_cast<size_t>(k)] = tile;
        if (tile)
            mPlaces[static_cast<size_t>(k)] = Place{tile->fX, tile->fY};
    }
    // The gap counts as the token that belongs on its home node, so AllHome also requires the gap
    // to be back there.
    mGraph.At(kGapHome).home = kEmpty;
    mGraph.At(kGapHome).token = kEmpty;
    for (int i = 0; i < 12; ++i) {
        const int a = Rand() % kNodes;
        const int b = Rand() % kNodes;
        std::swap(mGraph.At(a).token, mGraph.At(b).token);
    }
    // Random exchanges leave about half of all layouts impossible to slide
    // home; one more exchange of two tiles (never the gap) mends those.
    std::array<int, kNodes> tokens{};
    for (int k = 0; k < kNodes; ++k)
        tokens[static_cast<size_t>(k)] = mGraph.At(k).token;
    if (!CanBeSolved(tokens)) {
        // Exchanging two tiles flips the parity of the inversions while the gap's distance stays
        // the same. The gap is stepped over because moving it could change both.
        int last = kNodes - 1;
        while (mGraph.At(last).token == kEmpty)
            --last;
        int before = last - 1;
        while (mGraph.At(before).token == kEmpty)
            --before;
        std::swap(mGraph.At(last).token, mGraph.At(before).token);
    }
    bSolved = false;
}

void CTiles::PutTile(int tile, float x, float y)
{
    // This also turns away kEmpty, so callers may pass the token of any node without testing for
    // the gap.
    if (tile < 0 || tile >= kNodes)
        return;
    if (McfObject* object = mTiles[static_cast<size_t>(tile)]) {
        object->fX = x;
        object->fY = y;
    }
}

void CTiles::MouseDown(int x, int y, int /*button*/)
{
    if (!mFiring.Enter() || bSolved || mGraph.Moving())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    if (!hit)
        return;
    for (int i = 0; i < kNodes; ++i)
        if (hit == mTiles[static_cast<size_t>(i)]) {
            // The tile's index is not its place, so the node must be looked up. StartMove refuses
            // a tile with no gap beside it, and then no sound is played.
            const int node = mGraph.NodeHolding(i);
            if (node >= 0 && mGraph.StartMove(node))
                mHost.PlaySound("tile_click");
            return;
        }
}

void CTiles::Update(float elapsed)
{
    if (!mFiring.Enter() || bSolved)
        return;
    const McfObject* missing = mTiles[static_cast<size_t>(kGapHome)];
    if (!IsHidden(missing)) {
        // The complete picture is shown (a solved screen's saved scene):
        // the puzzle is solved without a report.
        Skip();
        return;
    }
    fTime += Seconds(elapsed);
    // Resting places are written first; the code below then overrides the position of the one tile
    // that is sliding.
    for (int k = 0; k < kNodes; ++k) {
        const Place& place = mPlaces[static_cast<size_t>(k)];
        PutTile(mGraph.At(k).token, place.x, place.y);
    }
    if (!mGraph.Moving())
        return;
    TokenGraph::Move& move = mGraph.Running();
    // The slide takes 1 / 0.03, or about 33 units of elapsed.
    move.progress += elapsed * 0.03f;
    const Place& from = mPlaces[static_cast<size_t>(move.from)];
    const Place& to = mPlaces[static_cast<size_t>(move.to)];
    if (move.progress >= 1) {
        // The token changes node only now. Since the loop above has already run with the old
        // layout, the tile is put on its new place here, and the move is ended last because move
        // refers to the graph's own record.
        const int destination = mGraph.MoveNow(move.from);
        bSolved = mGraph.AllHome();
        if (destination >= 0)
            PutTile(mGraph.At(destination).token, to.x, to.y);
        mGraph.EndMove();
    } else {
        const float p = move.progress;
        PutTile(mGraph.At(move.from).token, from.x + (to.x - from.x) * p, from.y + (to.y - from.y) * p);
    }
    if (bSolved)
        mFiring.Fire("SOLVED");
}

bool CTiles::CanSkip() { return CanSkipWhileUnsolved(bSolved); }

bool CTiles::Skip()
{
    // With this flag set Update no longer places tiles from the graph, whose tokens stay shuffled;
    // otherwise it would undo the home positions set below.
    bSolved = true;
    mGraph.EndMove();
    for (McfObject* tile : mTiles)
        if (tile) {
            tile->fX = tile->fHomeX;
            tile->fY = tile->fHomeY;
        }
    return false;
}

std::string CTiles::GetInstructions() { return bSolved ? std::string() : mHost.GetString("TILES"); }

} // namespace Kite
