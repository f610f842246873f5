#pragma once
#include <array>
#include <cstddef>
#include <vector>

namespace Kite::PuzzleKit {

// Tokens on the nodes of a small graph with one empty node: a token moves
// to the empty node next to it. Shared by the spiders and the tiles.
class TokenGraph {
public:
    struct Node {
        int home = 0;  // the token that belongs here
        int token = 0; // the token here now
        std::array<int, 4> neighbours{-1, -1, -1, -1}; // tested in order, -1 none
    };
    // A move that runs over several updates: from and to are nodes, from is
    // -1 when none runs.
    struct Move {
        int from = -1, to = -1;
        float progress = 0;
    };

    // emptyToken: the token value that marks the empty node.
    explicit TokenGraph(int emptyToken) : mEmpty(emptyToken) {}

    std::vector<Node>& Nodes() { return mNodes; }
    const std::vector<Node>& Nodes() const { return mNodes; }
    Node& At(int node) { return mNodes[static_cast<std::size_t>(node)]; }
    const Node& At(int node) const { return mNodes[static_cast<std::size_t>(node)]; }
    int Size() const { return static_cast<int>(mNodes.size()); }
    int EmptyToken() const { return mEmpty; }

    // The first neighbour of node a that exists and is empty, or -1.
    int EmptyNeighbour(int a) const;
    // Moves the token of node a to its empty neighbour at once; answers
    // the node it went to (-1: no move).
    int MoveNow(int a);
    // Starts an animated move of node a's token; false without an empty
    // neighbour.
    bool StartMove(int a);
    // Every node holds its home token.
    bool AllHome() const;
    // The node that holds token t, or -1.
    int NodeHolding(int token) const;

    Move& Running() { return mMove; }
    const Move& Running() const { return mMove; }
    bool Moving() const { return mMove.from >= 0; }
    void EndMove() { mMove = Move{}; }

private:
    int mEmpty;
    std::vector<Node> mNodes;
    Move mMove;
};

} // namespace Kite::PuzzleKit
