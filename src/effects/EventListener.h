#pragma once
#include <cstdint>
#include <string>

class DrawContext;
class ValueStore;

namespace Kite {

class McfFile;

// The common base of everything that receives the frame's update, draw and
// input calls and takes part in saving: the main menu, the running game,
// the screen manager, the cut-scene player, energy bolts and the puzzles.
// Every operation has a default body; a derived class overrides only what
// it needs. The reserved operations keep their places and do nothing.
class CEventListener {
public:
    CEventListener(int32_t kind, McfFile* scene) : mKind(kind), mScene(scene) {}
    virtual ~CEventListener() = default;

    virtual void ReservedA(int32_t, int32_t) {}
    virtual void Update(float /*elapsed*/) {}
    virtual void ReservedB(int32_t, int32_t) {}
    virtual void Draw(DrawContext*) {}
    virtual void ReservedC(int32_t, int32_t) {}
    virtual void DrawUnderPanel(DrawContext*) {}
    virtual void DrawOverlay(DrawContext*) {}
    virtual void MouseMove(int /*x*/, int /*y*/) {}
    virtual void KeyChar(int /*character*/) {}
    virtual void KeyDown(int /*key*/) {}
    virtual void KeyUp(int /*key*/) {}
    virtual void MouseDown(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void MouseUp(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void MouseDrag(int /*x*/, int /*y*/) {}
    virtual bool IsPointBlocked(int /*x*/, int /*y*/) { return false; }
    virtual void ReservedD(int32_t) {}
    virtual void ReservedE(int32_t) {}
    virtual void ReservedF(int32_t) {}
    virtual bool Save(ValueStore&) { return true; }
    virtual bool Load(ValueStore&) { return true; }
    virtual bool CanSkip() { return false; }
    virtual bool IsUnsolved() { return true; }
    virtual bool Reset() { return false; }
    virtual bool Skip() { return false; }
    virtual void Command(const std::string& /*command*/, const std::string& /*argument*/) {}
    virtual void FastForward() {}
    virtual std::string GetInstructions() { return std::string(); }
    virtual bool ReservedFlag() { return true; }
    virtual std::string ReservedTextA() { return std::string(); }
    virtual std::string ReservedTextB() { return std::string(); }
    virtual int GetPanelOffsetY() { return 0; }
    virtual bool IsInPanelArea(int /*y*/) { return false; }

    int32_t mKind = 0;
    std::string mName;
    float fSkip = 0;
    McfFile* mScene = nullptr; // not owned
};

} // namespace Kite
