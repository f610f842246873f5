#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Carrying.h"
#include "puzzles/kit/Firing.h"

#include <array>
#include <memory>

class SimpleEmitter;
struct McfObject;

namespace Kite {

class PuzzleHost;

// "fuses": sixteen sockets "STATIC_<row>_<column>" in 4 rows and 4
// columns; a socket holds a fuse unless it is marked invisible. A column's
// lamp goes out when the column holds its required number of fuses. Until
// the story flag FUSE_SET is set the broken socket sparks, the lamps
// flicker and presses only remind.
class CFuses : public CEventListener {
public:
    static constexpr std::array<int, 4> kRequired{2, 2, 1, 3};

    CFuses(McfFile* scene, PuzzleHost& host);
    ~CFuses() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    bool Solved() const { return bSolved; }
    // Rows and columns count from 1.
    McfObject* Socket(int row, int column) const
    {
        return mSockets[static_cast<size_t>((row - 1) * 4 + column - 1)];
    }
    bool HasFuse(int row, int column) const;
    int FusesInColumn(int column) const;
    // The scene index of the socket the fuse in hand came from, or -1.
    int InHand() const { return mHand; }
    McfObject* SparkSource() const { return mSparkSource; }
    float SparkTimer() const { return fSparkTimer; }
    const SimpleEmitter& Sparks() const { return *mSparks; }

    void CheckLamps();

private:
    void Press(int x, int y);
    void PutInto(McfObject* socket);
    McfObject* SocketAt(int x, int y) const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    PuzzleKit::PointerPosition mPointer;
    bool bSolved = false;
    int mHand = -1;
    McfObject* mSparkSource = nullptr;
    float fSparkTimer = 0;
    std::unique_ptr<SimpleEmitter> mSparks;
    std::array<McfObject*, 16> mSockets{};
    std::array<McfObject*, 4> mLamps{};
    McfObject* mCursorFuse = nullptr;
};

// "valves": seven valves, each toggling two of seven indicator lamps;
// gauges tremble while their lamp is lit. Solved once every lamp is out
// and the needles have come back.
class CValves : public CEventListener {
public:
    CValves(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void MouseDown(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    void FastForward() override;
    std::string GetInstructions() override;

    void Turn(int valve);

    bool Solved() const { return bSolved; }
    // Indicators and valves count from 1.
    bool Indicator(int n) const { return mIndicators[static_cast<size_t>(n - 1)]; }
    bool ValveState(int k) const { return mValves[static_cast<size_t>(k - 1)]; }
    static std::array<int, 2> IndicatorsOf(int valve);

private:
    bool Working() const;

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    std::array<bool, 7> mIndicators{true, false, true, true, false, false, true};
    std::array<bool, 7> mValves{true, true, true, true, true, true, true};
    std::array<int, 7> mFirst{4, 1, 6, 3, 2, 4, 1};
    std::array<int, 7> mSecond{5, 5, 2, 7, 3, 7, 6};
    float fClock = 0;
    std::array<McfObject*, 7> mLamps{};
    std::array<McfObject*, 7> mNeedles{};
    std::array<McfObject*, 7> mSmallNeedles{};
    std::array<McfObject*, 7> mWheels{};
};

} // namespace Kite
