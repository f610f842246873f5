#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <string>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "flowers": twenty flower pots in four rows of five, each showing a
// three-digit number as three flowers ("FLOWER_<d + 1>" for the digit d)
// round a "POT". In each of three stages the player finds two pots whose
// numbers have the same digits; the stages draw their digits below 5, 6
// and 8. After the third pair SOLVED is fired at every update.
class CFlowersPuzzle : public CEventListener {
public:
    struct Pot {
        int number = 0; // 0 to 999
        int angle = 0;  // -20 to 19 degrees
    };
    static constexpr int kPots = 20;

    explicit CFlowersPuzzle(McfFile* scene, PuzzleHost& host);
    ~CFlowersPuzzle() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    std::string GetInstructions() override;

    // Starts the next stage: new pots, some of them pairs.
    void NewRound();
    // Two numbers match when equal or made of the same three digits.
    static bool SameDigits(int a, int b);
    // The centre of pot i in scene coordinates.
    static int PotX(int i) { return 212 + 160 * (i % 5); }
    static int PotY(int i) { return 149 + 140 * (i / 5); }
    // The stage title: the text with its first "%d" replaced by the stage.
    static std::string RoundTitle(const std::string& text, int stage);

    int Stage() const { return mStage; }
    int SelectedPot() const { return mSelected; }
    int MatchedPot() const { return mMatchedPot; }
    bool Matched() const { return bMatched; }
    float Clock() const { return fClock; }
    const std::vector<Pot>& Pots() const { return mPots; }

private:
    void DrawPot(DrawContext* dc, int x, int y, const Pot& pot, float size, int brightness);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::vector<Pot> mPots;
    int mStage = 0;
    int mSelected = -1;
    int mMatchedPot = -1;
    float fClock = 0;
    bool bMatched = false;
    std::array<McfObject*, 10> mFlowers{};
    McfObject* mPot = nullptr;
};

} // namespace Kite
