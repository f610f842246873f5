/*
 * A sliding puzzle on a graph of eight nodes, where token 0 stands for the gap. mGraph holds which
 * token is on which node and the move in progress; the scene objects only follow it. MouseDown
 * turns a hit into a node and starts a move, and Update places the spiders, advances the move and
 * commits it to the graph at its end. Only then can the last move solve the puzzle.
 */
#include "puzzles/exchange/ColorSpiders.h"

#include "puzzles/PuzzleHost.h"
#include "puzzles/kit/Names.h"
#include "puzzles/kit/Pieces.h"
#include "puzzles/kit/SkipBodies.h"
#include "puzzles/kit/Timing.h"
#include "scene/McfFile.h"

#include <algorithm>
#include <cmath>

namespace Kite {

using namespace PuzzleKit;

namespace {

// One node of the wheel: its direction in degrees and the nodes it is linked to, with -1 in unused
// slots.
struct NodeRow {
    float angle;
    std::array<int, 4> neighbours;
};

// Rows are in node order, not in order of angle. Links run both ways, so a new one has to be
// entered in both rows: node 0 lists 3 and node 3 lists 0.
constexpr std::array<NodeRow, CColorSpiders::kNodes> kWheel{{{270, {7, 5, 3, -1}},
                                                             {0, {4, 6, -1, -1}},
                                                             {45, {3, 6, -1, -1}},
                                                             {90, {2, 0, 4, -1}},
                                                             {135, {3, 1, 7, -1}},
                                                             {180, {7, 0, -1, -1}},
                                                             {225, {1, 2, -1, -1}},
                                                             {315, {0, 4, 5, -1}}}};

// The immediate moves that make the start from the solved wheel.
constexpr std::array<int, 8> kScramble{3, 2, 6, 1, 4, 7, 5, 0};

} // namespace

float CColorSpiders::NodeAngle(int node)
{
    return node >= 0 && node < kNodes ? kWheel[static_cast<size_t>(node)].angle : 0;
}

CColorSpiders::CColorSpiders(McfFile* scene, PuzzleHost& host) : CEventListener(1001, scene), mHost(host), mFiring(host)
{
    for (int n = 0; n < kNodes; ++n) {
        TokenGraph::Node node;
        // Token n belongs on node n, so the graph starts solved and is then scrambled by legal
        // moves, which can be walked back.
        node.home = node.token = n;
        node.neighbours = kWheel[static_cast<size_t>(n)].neighbours;
        mGraph.Nodes().push_back(node);
        // Token 0 is the empty place: a spider "S0" is not expected.
        mSpiders[static_cast<size_t>(n)] =
            n == 0 ? FindOptional(scene, "S0") : FindPiece(scene, IndexedName("S", n));
        mGlows[static_cast<size_t>(n)] = FindPiece(scene, IndexedName("F", n));
        mBases[static_cast<size_t>(n)] = FindPiece(scene, IndexedName("B", n));
        Lock(mGlows[static_cast<size_t>(n)]);
    }
    // The gap walks 0, 3, 2, 6, 1, 4, 7, 5 and back to 0. Nodes 1 to 7 end up holding spiders 4,
    // 6, 2, 7, 3, 1 and 5, so none is at home.
    for (int node : kScramble)
        mGraph.MoveNow(node);
    bSolved = mGraph.AllHome();
}

void CColorSpiders::MouseDown(int x, int y, int /*button*/)
{
    // Clicks are ignored during a move, so one move at a time changes the graph.
    if (!mFiring.Enter() || bSolved || mGraph.Moving())
        return;
    McfObject* hit = ObjectAt(mScene, x, y);
    // Past this test hit is not null, so an empty entry such as a missing S0 cannot match it
    // below.
    if (!hit)
        return;
    for (int i = 0; i < kNodes; ++i) {
        if (hit == mBases[static_cast<size_t>(i)]) {
            mHost.PlaySound("glass_click");
            mGraph.StartMove(i);
            return;
        }
        if (hit == mSpiders[static_cast<size_t>(i)]) {
            // Here i is a token number, so the node it stands on now has to be looked up first.
            const int node = mGraph.NodeHolding(i);
            mHost.PlaySound("glass_click");
            mGraph.StartMove(node);
            return;
        }
    }
}

void CColorSpiders::PlaceSpider(int token, float x, float y, float angle)
{
    if (token <= 0 || token >= kNodes)
        return;
    McfObject* spider = mSpiders[static_cast<size_t>(token)];
    if (!spider)
        return;
    spider->fX = x;
    spider->fY = y;
    spider->fAngle = angle;
}

void CColorSpiders::Update(float elapsed)
{
    if (!mFiring.Enter())
        return;
    fTime += Seconds(elapsed);
    if (bSolved)
        fSpin = std::min(fSpin + 2 * elapsed, 360.0f);
    for (int n = 0; n < kNodes; ++n) {
        const TokenGraph::Node& node = mGraph.At(n);
        if (McfObject* glow = mGlows[static_cast<size_t>(n)]) {
            // Node 0 counts as home while it is empty, so its glow pulses as well. A node that
            // loses its token fades from whatever alpha the pulse had reached.
            if (node.token == node.home)
                glow->fAlpha = std::fabs(128.0f * std::sin((bSolved ? 20.0f : 4.0f) * fTime)) + 128;
            else
                glow->fAlpha = std::max(glow->fAlpha - 4 * elapsed, 0.0f);
        }
        const McfObject* base = mBases[static_cast<size_t>(n)];
        // This puts a walking spider on its starting base too; the move code further down then
        // overrides that position in the same update.
        if (node.token != 0 && base)
            PlaceSpider(node.token, base->fX, base->fY, 360 - NodeAngle(n) + fSpin);
    }
    if (!mGraph.Moving())
        return;
    TokenGraph::Move& move = mGraph.Running();
    move.progress += Seconds(elapsed);
    const McfObject* from = mBases[static_cast<size_t>(move.from)];
    const McfObject* to = mBases[static_cast<size_t>(move.to)];
    if (move.progress >= 1) {
        // Until this call the graph still has the spider on move.from, which is why the walking
        // branch looks the token up there. Afterwards it has to be looked up at the destination.
        const int destination = mGraph.MoveNow(move.from);
        // A skip during the move keeps the puzzle solved.
        bSolved = bSolved || mGraph.AllHome();
        if (destination >= 0 && to)
            PlaceSpider(mGraph.At(destination).token, to->fX, to->fY, 360 - NodeAngle(destination));
        mGraph.EndMove();
    } else if (from && to) {
        const float p = move.progress;
        // Halfway from node 3 at 90 to node 4 at 135 the angle is 112.5, and the spider is drawn
        // at 247.5.
        const float angle = NodeAngle(move.from) + (NodeAngle(move.to) - NodeAngle(move.from)) * p;
        PlaceSpider(mGraph.At(move.from).token, from->fX + (to->fX - from->fX) * p, from->fY + (to->fY - from->fY) * p,
                    360 - angle);
    }
    // Updates without a running move have already returned, so SOLVED is fired as part of a move.
    if (bSolved)
        mFiring.Fire("SOLVED");
}

bool CColorSpiders::CanSkip() { return CanSkipWhileUnsolved(bSolved); }

bool CColorSpiders::Skip() { return SkipBySolving(bSolved); }

std::string CColorSpiders::GetInstructions()
{
    return bSolved ? std::string() : mHost.GetString("COLOR_SPIDERS");
}

} // namespace Kite
