#pragma once
#include "effects/EventListener.h"
#include "game/ScriptItem.h"
#include "scene/McfFile.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Kite {

// A list of script items whose items keep their places while the list grows
// (a spawn during an action appends while the runner holds items of it).
using ScriptItemList = std::deque<ScriptItem>;

// One screen of the running game: a full screen, or a close-up when it has
// a parent name.
struct ScreenEntry {
    bool bHintVisited = false;      // mark of the hint path search
    bool bTeleport = true;          // TELEPORT; nothing reads it
    std::string mName;              // upper-cased; screen lookups compare it exactly
    std::string mParentName;        // empty for a full screen, else the parent's name
    std::string mHOItem;            // hidden-object state
    bool bTransition = true;        // changes between two full screens fade through black
    std::unique_ptr<McfFile> mScene;
    std::unique_ptr<CEventListener> mPuzzle;  // made by PUZZLE
    bool bHOScene = false, bAllFound = false;
    ScriptItemList mScreenItems;
    std::vector<int> mHOSceneItems;
    bool bFromInventory = false;    // the close-up was opened from an inventory item

    bool IsCloseUp() const { return !mParentName.empty(); }
};

} // namespace Kite
