/*
 * Keeps the rules for sliding tokens into the one empty node, either at once through MoveNow or as
 * a move that StartMove records and the owner advances, commits and ends.
 */
#include "puzzles/exchange/TokenGraph.h"

namespace Kite::PuzzleKit {

int TokenGraph::EmptyNeighbour(int a) const
{
    if (a < 0 || a >= Size())
        return -1;
    for (int n : At(a).neighbours)
        if (n >= 0 && n < Size() && At(n).token == mEmpty)
            return n;
    return -1;
}

int TokenGraph::MoveNow(int a)
{
    const int to = EmptyNeighbour(a);
    if (to < 0)
        return -1;
    // The token must be copied before its old node is emptied, or it would be lost.
    At(to).token = At(a).token;
    At(a).token = mEmpty;
    return to;
}

bool TokenGraph::StartMove(int a)
{
    const int to = EmptyNeighbour(a);
    if (to < 0)
        return false;
    mMove = Move{a, to, 0};
    return true;
}

bool TokenGraph::AllHome() const
{
    for (const Node& node : mNodes)
        if (node.token != node.home)
            return false;
    return true;
}

int TokenGraph::NodeHolding(int token) const
{
    for (int i = 0; i < Size(); ++i)
        if (At(i).token == token)
            return i;
    return -1;
}

} // namespace Kite::PuzzleKit
