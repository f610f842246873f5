#pragma once
#include "game/CommandCode.h"

#include <memory>
#include <string>
#include <vector>

struct McfObject;

namespace Kite {

// One parsed command of the command language.
struct ScriptCommand {
    CommandCode mCode = 0;
    bool bStop = false;            // written with a leading '#': the list ends after it
    std::string mArgument;         // for code 0 the whole "name=value" text
    McfObject* mTarget = nullptr;  // the scene object the argument names (not owned)
};

using CommandList = std::vector<ScriptCommand>;

// A command list owned by an item or action. A runner working through the
// list shares it, so a command that removes the list's action (DELETEACTION)
// lets the running list finish. Copies are deep.
class SharedCommandList {
public:
    SharedCommandList() : mList(std::make_shared<CommandList>()) {}
    SharedCommandList(const SharedCommandList& other) : mList(std::make_shared<CommandList>(*other.mList)) {}
    SharedCommandList& operator=(const SharedCommandList& other)
    {
        if (this != &other)
            mList = std::make_shared<CommandList>(*other.mList);
        return *this;
    }
    SharedCommandList(SharedCommandList&&) noexcept = default;
    SharedCommandList& operator=(SharedCommandList&&) noexcept = default;

    CommandList& operator*() const { return *mList; }
    CommandList* operator->() const { return mList.get(); }
    const std::shared_ptr<CommandList>& Share() const { return mList; }

private:
    std::shared_ptr<CommandList> mList;
};

// A command waiting in the running game's delay queue.
struct DelayedCommand {
    ScriptCommand mCommand;  // a copy of the command that followed the DELAY
    float fSeconds = 0;
    int mItemIndex = -1;     // the item that ran the DELAY in its list
    int mScreenIndex = -1;   // the screen whose list holds that item, -1 for the global list
    // Taken out of the queue (run, flushed or removed) while a pass walks
    // it; swept when the pass ends.
    bool bGone = false;
};

} // namespace Kite
