#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "TokenSwap1": a 5 x 5 grid of tokens of five kinds, 71 pixels apart from
// (175, 100). Two clicks exchange two tokens' places; solved when no row
// and no column repeats a kind. The puzzle draws the tokens as stamps of
// the objects "Item_1" to "Item_5" and the frame "SELECTION".
class CTokenSwap1 : public CEventListener {
public:
    struct Token {
        float column = 0, row = 0;             // current cell, sliding
        float targetColumn = 0, targetRow = 0; // where it slides to
        int kind = 0;                          // 0 to 4: "Item_<kind + 1>"
        float x = 0, y = 0;                    // drawn position (scene)
    };
    static constexpr int kSize = 5;
    static constexpr int kTokens = kSize * kSize;

    CTokenSwap1(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    // What the board shows: the tokens, and the selected cell (-1 none).
    const std::array<Token, kTokens>& Tokens() const { return mTokens; }
    int SelectedColumn() const { return mSelectedColumn; }
    int SelectedRow() const { return mSelectedRow; }

private:
    bool AnyAway() const;
    bool IsLatinSquare() const;
    int TokenAtSelection() const;
    static void PlaceDrawn(Token& token);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    int mSelectedColumn = -1, mSelectedRow = -1;
    bool bWasMoving = false;
    std::array<Token, kTokens> mTokens{};
    std::array<McfObject*, kSize> mItems{};
    McfObject* mSelection = nullptr;
};

} // namespace Kite
