#pragma once
#include "effects/EventListener.h"
#include "puzzles/exchange/TokenGraph.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "tiles": a picture of twelve fields, three columns by four rows, cut
// into the tiles "1" to "12". Node k holds tile k when solved; node 1 is
// the field of tile "2", which is missing (the scene keeps it hidden until
// the picture is complete), so node 1 starts empty. A clicked tile next to
// the empty field slides there in a third of a second.
class CTiles : public CEventListener {
public:
    static constexpr int kColumns = 3;
    static constexpr int kRows = 4;
    static constexpr int kNodes = kColumns * kRows;
    static constexpr int kEmpty = -1;

    CTiles(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    const PuzzleKit::TokenGraph& Graph() const { return mGraph; }

    // Whether tiles laid out as tokens (node k holds tokens[k], kEmpty for
    // the gap) can be slid home: the parity of the arrangement, gap
    // included, equals the parity of the gap's distance from node 1.
    static bool CanBeSolved(const std::array<int, kNodes>& tokens);

private:
    struct Place {
        float x = 0, y = 0;
    };

    void PutTile(int tile, float x, float y);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    float fTime = 0;
    PuzzleKit::TokenGraph mGraph{kEmpty};
    std::array<Place, kNodes> mPlaces{};
    std::array<McfObject*, kNodes> mTiles{}; // by tile (node of home)
};

} // namespace Kite
