#include "game/Player.h"

#include "base/FileUtil.h"

#include <string>
#include <utility>

namespace Kite {

namespace {

// ACTION runs actions that may run ACTION again, directly or through script
// functions and the console: past this depth a further ACTION does nothing.
constexpr int kMaxActionDepth = 64;

// One ACTION running: its depth, and its name as the innermost action for
// the log.
class ActionDepth {
public:
    ActionDepth(int& depth, const std::string*& running, const std::string& name)
        : mDepth(depth), mRunning(running), mOuter(std::exchange(running, &name))
    {
        ++mDepth;
    }
    ~ActionDepth()
    {
        --mDepth;
        mRunning = mOuter;
    }
    ActionDepth(const ActionDepth&) = delete;
    ActionDepth& operator=(const ActionDepth&) = delete;

private:
    int& mDepth;
    const std::string*& mRunning;
    const std::string* mOuter;
};

} // namespace

void Player::ExecuteAction(const std::string& argument, ScriptItem* item, bool init)
{
    const std::string name = StringToLower(argument);
    if (mActionDepth >= kMaxActionDepth) {
        LogRunLimit(item, FormatString("ACTION nests more than %d deep at action \"%s\"; the innermost is not run",
                                       kMaxActionDepth, name.c_str()));
        return;
    }
    ActionDepth depth(mActionDepth, mRunningAction, name);
    if (item && RunNamedAction(*item, name, init))
        return;

    // The first item of a list that has the action runs it; the lists are
    // walked by index, since actions may add items.
    auto runFirstIn = [&](int screenIndex) {
        for (size_t i = 0;; ++i) {
            ScriptItemList* list = ItemList(screenIndex);
            if (!list || i >= list->size())
                return false;
            if (RunNamedAction((*list)[i], name, init))
                return true;
        }
    };

    if (mScreenSelect && mScreenSelect->ActiveScreen()) {
        const int active = mScreenSelect->ActiveScreenID;
        if (runFirstIn(active))
            return;
        ScreenEntry* screen = mScreenSelect ? mScreenSelect->Screen(active) : nullptr;
        McfFile* scene = screen ? screen->mScene.get() : nullptr;
        // Each scene event is work like a command.
        if (scene && SpendWork(scene->ObjectCount() + 1, item)) {
            scene->SendEvent(name, nullptr, false, kSlotNone);
            for (int i = 0; i < scene->ObjectCount(); ++i)
                scene->SendEvent(name, scene->GetObject(i), false, kSlotNone);
        }
    }
    if (runFirstIn(-1))
        return;
    if (EqualsNoCase(name, "solved"))
        return;
    for (int s = 0; mScreenSelect && s < mScreenSelect->ScreenCount(); ++s)
        runFirstIn(s);
}

void Player::ExecuteDeleteAction(const std::string& argument, ScriptItem* item)
{
    if (!item)
        return;
    auto removeFrom = [&argument](ScriptItem& owner) {
        const int index = owner.FindActionByName(argument);
        if (index < 0)
            return false;
        // A runner working through this action's list keeps it until done.
        owner.mActions.erase(owner.mActions.begin() + index);
        return true;
    };
    if (removeFrom(*item))
        return;
    for (ScriptItem& global : mItems)
        if (removeFrom(global))
            return;
}

} // namespace Kite
