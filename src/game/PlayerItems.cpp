#include "game/Player.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/SavedReads.h"
#include "game/ItemNameIndex.h"
#include "game/PlayerCall.h"

namespace Kite {

namespace {
ScriptItemList& ListOf(ScriptItemList& global, ScreenEntry* screen)
{
    return screen ? screen->mScreenItems : global;
}
} // namespace

ScriptItem* Player::FindItem(const std::string& name, ScreenEntry* screen)
{
    for (ScriptItem& item : ListOf(mItems, screen))
        if (EqualsNoCase(item.mName, name))
            return &item;
    return nullptr;
}

int Player::IndexOfItem(const ScriptItem* item, ScreenEntry* screen)
{
    ScriptItemList& list = ListOf(mItems, screen);
    for (size_t i = 0; i < list.size(); ++i)
        if (&list[i] == item)
            return static_cast<int>(i);
    return -1;
}

int Player::IndexOfItemName(const std::string& name, ScreenEntry* screen)
{
    ScriptItemList& list = ListOf(mItems, screen);
    for (size_t i = 0; i < list.size(); ++i)
        if (EqualsNoCase(list[i].mName, name))
            return static_cast<int>(i);
    return -1;
}

bool Player::IsListedItem(const ScriptItem* item)
{
    if (!item)
        return false;
    ScriptItemList* list = ItemList(item->mScreenIndex);
    if (!list)
        return false;
    for (const ScriptItem& listed : *list)
        if (&listed == item)
            return true;
    return false;
}

bool Player::RunNamedAction(ScriptItem& item, const std::string& name, bool init)
{
    const int index = item.FindActionByName(name);
    if (index < 0)
        return false;
    RunCommands(item.mActions[static_cast<size_t>(index)].mCommands, &item, init);
    return true;
}

bool Player::SpawnItem(const std::string& name) { return SpawnItem(name, nullptr); }

bool Player::SpawnItem(const std::string& name, ItemNameIndex* globals)
{
    PlayerCall call(*this);
    auto findGlobal = [this, globals](const std::string& n) {
        return globals ? globals->Find(n) : FindItem(n, nullptr);
    };
    if (mScreenSelect)
        mScreenSelect->ReleaseHeldItem();
    ScriptItem* found = findGlobal(name);
    if (!found)
        return false;
    // A saved game holds no more items than this.
    if (found->mAlias == 0 && mItems.size() >= static_cast<size_t>(kMaxSavedCount)) {
        LogBadData("game scripts", FormatString("the global item list holds %d items; no more are spawned",
                                                kMaxSavedCount));
        return false;
    }
    // The global list keeps its items in place as it grows, so the template
    // stays valid while its copy is appended.
    const ScriptItem& templ = *found;
    ScriptItem copy = templ;
    copy.mUseCount = 0;
    copy.fInvX = static_cast<float>(mSpawnX);
    copy.fInvY = static_cast<float>(mSpawnY);
    copy.fRestX = templ.fInvX;
    copy.fRestY = templ.fInvY + 2;
    copy.fDisplayA = 100;
    copy.bFlyIn = true;
    copy.mFlyFromX = mSpawnX;
    copy.mFlyFromY = mSpawnY;
    copy.bBonus = bBonusChapter;
    if (templ.mAlias == 0)
        mItems.push_back(std::move(copy));
    if (ScriptItem* init = findGlobal("INIT"))
        RunNamedAction(*init, "SPAWN", false);
    return true;
}

void Player::ProcessSpawnLater()
{
    PlayerCall call(*this);
    // Taken out first: the SPAWN actions below may add names (ADD) or spawn
    // again themselves; names added meanwhile wait for the next round.
    const std::vector<std::string> names = std::move(mSpawnLater);
    mSpawnLater.clear();

    auto activeInit = [this]() -> ScriptItem* {
        ScreenEntry* active = mScreenSelect ? mScreenSelect->ActiveScreen() : nullptr;
        return active ? FindItem("INIT", active) : nullptr;
    };

    ScreenEntry* active = mScreenSelect ? mScreenSelect->ActiveScreen() : nullptr;
    if (names.empty() || (active && EqualsNoCase(names.front(), active->mHOItem)))
        if (ScriptItem* init = activeInit())
            RunNamedAction(*init, "SPAWN", false);
    for (const std::string& name : names)
        if (ScriptItem* init = activeInit())
            RunNamedAction(*init, "SPAWN_" + StringToUpper(name), false);
    // The global list grows by one item per name: looking each name up by
    // walking it would take time in the square of the list's length.
    ItemNameIndex globals(mItems, mItemsVersion);
    for (const std::string& name : names) {
        SpawnItem(name, &globals);
        if (ScriptItem* templ = globals.Find(name))
            templ->fTimer = 0.1f;
    }
}

} // namespace Kite
