#pragma once
#include "effects/EventListener.h"
#include "puzzles/kit/Firing.h"

#include <memory>
#include <string>
#include <vector>

struct McfObject;

namespace Kite {

class PuzzleHost;
struct Gear;

// One rod a gear can sit on.
struct GearRod {
    McfObject* mRod = nullptr; // null when the scene lacks it: never used
    Gear* mGear = nullptr;     // the gear on it, or none
    bool bUsable = true;
    float fPhase = 0;
};

// One gear of the train.
struct Gear {
    bool bFixed = false;
    float fSpeed = 0; // +1, -1 or 0
    float fPhase = 0; // degrees
    float fRadius = 0;
    float fTurned = 0; // sum over time of |speed| x seconds
    McfObject* mObject = nullptr;
};

// "gears": a driving gear turns; the player carries loose gears onto free
// rods (a press picks up, the next press drops), and every gear that
// meshes with a turning gear turns the other way. When the target gear has
// turned for a second, the hidden "MESSAGE_PART" shows and turns with it;
// the screen's script reacts to it. The only puzzle with saved keys of its
// own: which gear sits on which rod.
class CGears : public CEventListener {
public:
    CGears(McfFile* scene, PuzzleHost& host);
    ~CGears() override;

    void Update(float elapsed) override;
    void Draw(DrawContext* dc) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button) override;
    bool Save(ValueStore& store) override;
    bool Load(ValueStore& store) override;
    bool CanSkip() override;
    std::string GetInstructions() override;

    // Every gear's speed from the driving gear through the meshes.
    void UpdateDrive();
    Gear* FindGear(const std::string& name) const;
    GearRod* FindRod(const std::string& name);
    void PutGearOnRod(const std::string& gearName, const std::string& rodName);

    // Read-only views.
    const std::vector<Gear*>& Gears() const { return mGears; }
    const std::vector<GearRod>& Rods() const { return mRods; }
    int CarriedIndex() const { return mCarried; }
    const Gear* Target() const { return mTarget; }
    const Gear* Driver() const { return mDriver; }
    int RodIndexOf(const Gear* gear) const;

private:
    float TargetTurned() const;
    float DrawAngle(const Gear& gear) const;
    void PickUp(int x, int y);
    void DropCarried();
    void PlaceRandomly();

    PuzzleHost& mHost;
    PuzzleKit::ActionFiring mFiring;
    std::vector<GearRod> mRods;
    std::vector<std::unique_ptr<Gear>> mStore; // stable storage
    std::vector<Gear*> mGears;                 // list order (draw and save order)
    int mCarried = -1;
    McfObject* mStatic = nullptr;
    McfObject* mPanel = nullptr;
    McfObject* mMessage = nullptr;
    Gear* mTarget = nullptr;
    Gear* mDriver = nullptr;
    float fClock = 0;
    int mGrabX = 0, mGrabY = 0;
};

} // namespace Kite
