#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <array>

struct McfObject;

namespace Kite {

class PuzzleHost;

// "piano": eight keys "1" to "8". While the object "Wind_Rose" is shown,
// the piano plays the first five notes of its melody and the player
// repeats them; each success adds a note, up to eight. Then the piano
// plays the whole melody of twelve notes and the puzzle is solved.
class CPiano : public CEventListener {
public:
    static constexpr int kKeys = 8;
    // Letter 'a' is key 1.
    static constexpr const char* kMelody = "ecdgeahfbcgd";
    static constexpr int kMelodyLength = 12;
    static constexpr int kFinalPlay = -1;

    CPiano(McfFile* scene, PuzzleHost& host);

    void Update(float elapsed) override;
    void MouseDown(int x, int y, int button) override;
    void MouseUp(int x, int y, int button) override;
    bool CanSkip() override;
    bool Skip() override;
    std::string GetInstructions() override;

    // The key (1 to 8) of note i of the melody.
    static int KeyOfNote(int i);

    bool Solved() const { return bSolved; }
    bool DemoPlaying() const { return bDemo; }
    int Length() const { return mLength; }
    int Progress() const { return mProgress; }

private:
    bool Active() const;
    void ShowKeys();
    void StartDemo(int length);
    void PlayNote(int note);

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::array<McfObject*, kKeys> mKeys{};
    McfObject* mWindRose = nullptr;
    bool bSolved = false;
    float fDemo = 0;
    float fKeyLight = 0;
    bool bDemo = true;
    int mLength = 4;
    int mProgress = 0;
    float fWrong = 0;
};

} // namespace Kite
