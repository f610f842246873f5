#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <string>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;

// One moving body of the virus field.
struct VirusBody {
    enum Kind { kVirus = 0, kBubble = 1, kGrowing = 2 };
    float x = 0, y = 0;   // centre, scene coordinates
    float vx = 0, vy = 0; // pixels a second
    float size = 0;       // diameter
    float scale = 0.8f;
    int kind = kVirus;
    bool settled = false;
    float timer = 0;
    int stay = 0;
    bool caught = false;
    float sampleX = 0, sampleY = 0;
    bool removed = false; // taken out during a pass; compacted after it
};

// "Virus": viruses bounce in a 640 x 480 field; each press blows a bubble
// that grows until the next press; finished bubbles fall and pile up. A
// virus that stays in one place long enough is caught; when all are, they
// gather in the middle and SOLVED fires.
class CVirus : public CEventListener {
public:
    static constexpr int kMinViruses = 5, kMaxViruses = 20;

    CVirus(McfFile* scene, PuzzleHost& host);
    ~CVirus() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    bool Reset() override;
    bool Skip() override;
    bool CanSkip() override { return !bSolved; }
    bool IsUnsolved() override { return !bSolved; }
    std::string GetInstructions() override;

    // The number of viruses for a difficulty: 5 more, between 5 and 20.
    static int VirusCount(int difficulty);

    bool Solved() const { return bSolved; }
    const std::vector<VirusBody>& Bodies() const { return mBodies; }
    std::vector<VirusBody>& Bodies() { return mBodies; }
    float CollisionTimer() const { return fCollisionTimer; }

private:
    void UpdatePlay(float elapsed);
    void UpdateSolved(float elapsed);
    void Pass(int pass, float elapsed, int& viruses, int& caught);
    void Walls(VirusBody& m, float stepX, float stepY, bool& moveX, bool& moveY);
    void Collide(int pass, size_t mi);
    void Finish(VirusBody& bubble);
    void Compact();

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    bool bSolved = false;
    McfObject* mVirusPicture = nullptr;
    McfObject* mBubblePicture = nullptr;
    McfObject* mSelection = nullptr;
    std::vector<VirusBody> mBodies;
    int mPointerX = 0, mPointerY = 0;
    float fCollisionTimer = 0;
};

} // namespace Kite
