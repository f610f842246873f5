#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <string>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "safe": six digit wheels set by up and down buttons named "<wheel>_up"
// and "<wheel>_down" (wheels 1 to 6 from the left), which show only while
// pressed. Every press reports SOLVED or UNSOLVED.
class CSafePuzzle : public CEventListener {
public:
    static constexpr std::array<int, 6> kCombination{5, 3, 0, 7, 2, 8};

    CSafePuzzle(McfFile* scene, PuzzleHost& host);

    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    int Digit(int i) const { return mDigits[static_cast<size_t>(i)]; }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::array<int, 6> mDigits{};
};

// "safe1": letter wheels set by buttons "button_<n>_<d>" (n 5 the leftmost
// wheel, 0 a sixth wheel that takes no part; d 1 up). The first five
// letters must spell the word; every press reports SOLVED or UNSOLVED.
class CSafe1Puzzle : public CEventListener {
public:
    static constexpr std::array<int, 6> kWheelX{392, 424, 462, 498, 538, 582};

    CSafe1Puzzle(McfFile* scene, PuzzleHost& host);

    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    int Letter(int i) const { return mLetters[static_cast<size_t>(i)]; }
    const std::string& Word() const { return mWord; }

private:
    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::array<int, 6> mLetters{};
    std::string mWord = "LUMEN";
    McfObject* mDoor = nullptr;
};

} // namespace Kite
