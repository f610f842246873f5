#pragma once
#include "puzzles/exchange/NumberedPieces.h"

struct McfObject;

namespace Kite {
class McfFile;
}

namespace Kite::PuzzleKit {

// The tokens "1" to "N" of the two token swaps: an exchange swaps their
// glide targets (fUserX, fUserY) and the tokens glide there in the
// updates. A token at home (its scene-file place, whole numbers) is white,
// any other pink (255, 200, 200).
class GlidingTokens {
public:
    GlidingTokens(McfFile* scene, int count);

    // The tint pass: tints every token by whether it is home and answers
    // whether all are (a token the scene lacks counts as home). The token
    // for which selects(number, list position) holds becomes the selection.
    template <typename Selects>
    bool TintPass(Selects selects)
    {
        int home = 0;
        for (int n = 1; n <= mPieces.Count(); ++n) {
            McfObject* token = mPieces.Get(n);
            if (!token) {
                ++home;
                continue;
            }
            home += Tint(token) ? 1 : 0;
            if (selects(n, ListPosition(token)))
                mSelected = ListPosition(token);
        }
        return home == mPieces.Count();
    }
    bool TintPass()
    {
        return TintPass([](int, int) { return false; });
    }

    // Every token's glide target becomes its position.
    void TargetsFromPositions();
    // Every token is put on its glide target.
    void PutOnTargets();
    // Exchanges the glide targets of tokens a and b (numbers).
    void ExchangeTargets(int a, int b);
    // Whether every token stands on its glide target (whole numbers).
    bool AllOnTargets() const;
    // One glide step of every token (a tenth of the way, landing within 1).
    void Glide();

    int Selected() const { return mSelected; }
    void Select(int listPosition) { mSelected = listPosition; }
    const NumberedPieces& Pieces() const { return mPieces; }

private:
    static bool Tint(McfObject* token);
    static int ListPosition(const McfObject* token);

    NumberedPieces mPieces;
    int mSelected = -1; // list position
};

} // namespace Kite::PuzzleKit
