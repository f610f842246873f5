#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/CluePicture.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "bomb": an eight-digit display typed from the right, as on a calculator,
// under a countdown that never stops. The scene shows only its background;
// the puzzle draws the display, and a key shows while it is held.
class CBomb : public CEventListener {
public:
    // The code the story hides on the computer's screen.
    static constexpr std::array<int, 8> kCode{4, 0, 7, 1, 9, 2, 6, 3};

    CBomb(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    bool Solved() const { return bSolved; }
    const std::array<int, 8>& Entry() const { return mCode; }
    float Countdown() const { return fCountdown; }
    float SinceSolved() const { return fSinceSolved; }
    // What the countdown shows: "MM:SS", the colon as ' ' in its off beat,
    // empty while it blinks off.
    std::string ShownCountdown() const;

private:
    static bool IsClearKey(const McfObject* object);
    static int DigitKey(const McfObject* object);
    void Clear() { mCode.fill(-1); }

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    std::array<int, 8> mCode{-1, -1, -1, -1, -1, -1, -1, -1};
    float fCountdown = 3600;
    float fSinceSolved = 0;
    McfObject* mCodeAnchor = nullptr;
    McfObject* mTimer = nullptr;
    McfObject* mUnder = nullptr;
    McfObject* mDivider = nullptr;
    McfObject* mWellDone = nullptr;
    McfObject* mHaHa = nullptr;
    McfObject* mNewspaper = nullptr;
    std::array<McfObject*, 10> mSmallDigits{};
    std::array<McfObject*, 10> mDigits{};
};

// "computer": a four-digit badge reader; the right code fills the screen
// with digits that carry the bomb's code. It works only while "OFF" is
// hidden.
class CComputer : public CEventListener {
public:
    static constexpr std::array<int, 4> kCode{5, 8, 3, 1};
    static constexpr int kRows = 14;
    static constexpr int kColumns = 30;
    // The cells of the screen that carry the bomb's code, in its order.
    static constexpr std::array<int, 8> kCodeCells{37, 70, 133, 165, 198, 260, 292, 323};

    CComputer(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    bool Solved() const { return bSolved; }
    int EnteredCount() const { return mCount; }
    float ErrorTimer() const { return fError; }
    float SuccessTimer() const { return fSuccess; }
    int ScreenDigit(int cell) const { return mScreen[static_cast<size_t>(cell)]; }
    // How many screen digits are drawn.
    int RevealedDigits() const;

private:
    bool Off() const;
    int KeyIndex(const McfObject* hit) const;
    void Refuse();

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::array<McfObject*, 10> mDigitSprites{};
    std::array<McfObject*, 3> mFrames{};
    std::array<McfObject*, 12> mKeys{};
    McfObject* mCursor = nullptr;
    McfObject* mTargetPattern = nullptr;
    McfObject* mGranted = nullptr;
    McfObject* mDenied = nullptr;
    McfObject* mBadge = nullptr;
    McfObject* mNoPanel = nullptr;
    McfObject* mOff = nullptr;
    std::array<int, 4> mEntered{};
    int mCount = 0;
    bool bSolved = false;
    float fError = 0;
    float fSuccess = 0;
    float fClock = 0;
    std::array<int, kRows * kColumns> mScreen{};
    float fReveal = 0;
};

// "keypadlock": a chest with five keys; three of them, pressed in any
// order while the clue is known, open it.
class CKeypadlock : public CEventListener {
public:
    static constexpr std::array<int, 3> kKeys{1, 3, 4};
    static constexpr const char* kClueFlag = "KEYPADCLUE";

    CKeypadlock(McfFile* scene, PuzzleHost& host);

    void DrawOverlay(DrawContext* dc) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;

    bool Solved() const { return bSolved; }
    const PuzzleKit::CluePicture& Clue() const { return mClue; }

private:
    bool ChestClosed() const;
    static bool Opens(int key);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    PuzzleKit::CluePicture mClue{"Keypad_hint"};
    std::array<McfObject*, 5> mButtons{};
    McfObject* mChest = nullptr;
};

} // namespace Kite
