#pragma once
#include "game/ScriptCommand.h"

#include <cstdint>
#include <string>
#include <vector>

struct McfObject;

namespace Kite {

// One named or triggered action of a script item.
struct ScriptAction {
    CommandCode mCode = 0;         // of the name: CLICK 7, APPLY 1, any other name 0
    std::string mName;             // as the script source has it
    std::string mTargetName;       // the object an APPLY or CLICK action is meant for
    McfObject* mTarget = nullptr;  // that object on the item's screen (not owned)
    SharedCommandList mCommands;
};

// A scripted scene object, a screen's "INIT" item, the global "INIT" item or
// an inventory item (template or in play). Copies are deep; the object
// references are copied as references.
struct ScriptItem {
    int8_t mPlus = 0;                    // hint query for the item's close-up ("updateplusitemsnow")
    bool bBonus = false;                 // spawned in the bonus chapter ("I.CE")
    int mZoomScreen = -1;                // the close-up screen "<NAME>_ZOOM", -1 when none
    McfObject* mObject = nullptr;        // the item's own scene object (screen items)
    McfObject* mCursorObject = nullptr;  // the picture on the cursor while held
    McfObject* mTargetObject = nullptr;  // restored from a saved game ("I.OT")
    std::string mName;
    std::string mName2;
    SharedCommandList mInitCommands;
    std::vector<ScriptAction> mActions;
    int mUseCount = -1;                  // -1 template; in the inventory while 0 <= use < max
    bool bStateA = false, bStateB = false;
    bool bHover = false;                 // the pointer is over the item (MOUSEIN / MOUSEOUT)
    int mHotspotX = 0, mHotspotY = 0;    // the held item's click point (CURSORX, CURSORY)
    int mMaxCount = 1;
    int mGroup = 0;                      // GROUP ("I.G")
    int mAlias = 0;                      // ALIAS: a template that adds nothing when spawned
    float fInvX = 0, fInvY = 0;          // where the item is drawn in the inventory
    float fRestX = 0, fRestY = 0;        // where it settles ("I.TX", "I.TY")
    float fDisplayA = 100, fDisplayB = 40;
    float fAnim = 0;
    bool bClickTip = false;              // its CLICK action shows a TIP
    float fApplyAnim = 0;                // set when the item is applied
    bool bNavBack = false;               // a "NAV_BACK" item; cleared by DISABLE
    bool bTop = false;                   // TOP: first choice on a click
    float fTimer = 0;                    // 0.1 on the template when an item of it is spawned
    int mScreenIndex = -1;               // the screen whose list holds the item, -1 global
    McfObject* mHoverCursor = nullptr;   // cursor while the pointer is over the item
    bool bFlyIn = false;                 // spawned items fly in ("I.FPU")
    bool bCursorFlag = false;            // cleared by CURSOR
    int mFlyFromX = 0, mFlyFromY = 0;    // where a spawned item starts

    // The first action of that code whose target name equals the name
    // exactly; an empty name matches any target. -1 when none.
    int FindAction(CommandCode code, const std::string& targetName) const;
    // The first action whose name equals the name, case ignored; -1 when none.
    int FindActionByName(const std::string& name) const;

    // The first APPLY action bound to the object; the first APPLY action
    // whatever its target when the object is the item's own target object.
    // -1 when none.
    int FindApplyAction(const McfObject* object) const;

    bool InInventory() const { return mUseCount >= 0 && mUseCount < mMaxCount; }
};

} // namespace Kite
