#include "game/Player.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "game/AppServices.h"
#include "game/PlayerCall.h"

#include <tinyxml.h>

#include <algorithm>

namespace Kite {

namespace {

std::string Attribute(const TiXmlElement* element, const char* name)
{
    const char* value = element->Attribute(name);
    return value ? std::string(value) : std::string();
}

// Why a game script file did not load, for the log.
// The file layer names a file that is there but wrong; a missing one is
// named here.
void LogMissing(const TiXmlDocument& doc, const std::string& path)
{
    if (doc.ErrorId() == TiXmlBase::TIXML_ERROR_OPENING_FILE)
        LogBadData(path, "cannot be read");
}

ScriptAction MakeAction(const std::string& name, const std::string& script, const std::string& target)
{
    ScriptAction action;
    action.mCode = CommandCodeFromKeyword(name);
    action.mName = name;
    action.mTargetName = target;
    Player::ParseCommands(script, *action.mCommands);
    return action;
}

// The item made from a scene's script block (the scene's init block or an
// object's block).
ScriptItem ItemFromBlock(const std::string& name, const McfScript& block, int screenIndex)
{
    ScriptItem item;
    item.mName = name;
    item.mName2 = name;
    item.mScreenIndex = screenIndex;
    if (name == "nav_back") {
        item.bNavBack = true;
        McfFile* cursors = SharedScene("cursors");
        item.mHoverCursor = cursors ? cursors->FindObject("DOWN") : nullptr;
    }
    Player::ParseCommands(block.mText, *item.mInitCommands);
    for (const McfAction& action : block.mActions)
        if (action.mName.empty() || action.mName.front() != '_')
            item.mActions.push_back(MakeAction(action.mName, action.mScript, action.mTarget));
    return item;
}

// Marks a script load as running for as long as it lives.
class LoadRunning {
public:
    explicit LoadRunning(bool& running) : mRunning(running) { mRunning = true; }
    ~LoadRunning() { mRunning = false; }
    LoadRunning(const LoadRunning&) = delete;
    LoadRunning& operator=(const LoadRunning&) = delete;

private:
    bool& mRunning;
};

// Why a screen that res.xml lists has no scene. A scene file that is there
// but broken is named by the file layer.
void LogSkippedScreen(const std::string& list, const std::string& name)
{
    const std::string file = "data/xml/" + StringToLower(name) + ".xml";
    if (name.empty())
        LogBadData(list, "a script element without a name; skipped");
    else if (LeavesGameFolder(name))
        LogBadData(list, "the screen name \"" + name + "\" leaves the game folder; skipped");
    else if (!FileExists(file))
        LogBadData(list, "no scene file " + file + " for the screen \"" + name + "\"; skipped");
}

} // namespace

void Player::NewSession(bool loadAll, bool bonus)
{
    PlayerCall call(*this);
    ExecuteCommand(GetAppString("CEBUILD") == "TRUE" ? Cmd::Set : Cmd::Clear, "CEBUILD", nullptr, nullptr, nullptr,
                   false);
    bBonusChapter = bonus;
    ClearDelayedCommands();
    fHint = 1;

    mScreenSelect.reset();
    mItems.clear();
    ++mItemsVersion;
    mScreenSelect = std::make_unique<ScreenSelect>(mApp, this);
    mScreenSelect->mItemsScene = SharedScene("items");

    mScriptFolder = "xml";
    const std::string path = "data/" + mScriptFolder + "/res.xml";
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, path)) {
        LogMissing(doc, path);
    } else if (!doc.RootElement() || std::string(doc.RootElement()->Value()) != "scripts") {
        LogBadData(path, "the root element is not \"scripts\"");
    } else {
        mScriptNames.clear();
        mNextScript = 0;
        for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("script"); e;
             e = e->NextSiblingElement("script")) {
            const std::string name = Attribute(e, "name");
            if (!EqualsNoCase(name, "main"))
                mScriptNames.push_back(name);
        }
    }
    // Not while a load of this game runs: it would refuse every script.
    if (loadAll)
        while (!bLoadingScript && LoadNextScript() < 100) {
        }
}

int Player::LoadNextScript()
{
    PlayerCall call(*this);
    const int count = static_cast<int>(mScriptNames.size());
    auto percent = [count](long long loaded) { return static_cast<int>(loaded * 100 / count); };
    if (count == 0)
        return 100;
    // The scripts of a screen may run nested frames (a modal dialog) whose
    // loading screen asks for the next script: nothing loads while a load
    // runs, and the answer stays below 100 until it is done.
    if (bLoadingScript)
        return percent(std::max(0, mNextScript - 1));
    if (mNextScript >= count)
        return 100;
    LoadRunning running(bLoadingScript);
    // Each screen's scripts are one run, also when everything loads at once.
    RenewWork();
    // The index is claimed before any script runs.
    const int index = mNextScript++;
    const std::string name = mScriptNames[static_cast<size_t>(index)];
    if (mScreenSelect && mScreenSelect->AddScreen(name, ""))
        LoadScript(name, mScreenSelect->ScreenCount() - 1);
    else
        LogSkippedScreen("data/" + mScriptFolder + "/res.xml", name);
    if (index == count - 1) {
        LoadScript("main", -1);
        for (ScriptItem& item : mItems)
            item.mZoomScreen = mScreenSelect ? mScreenSelect->FindScreen(StringToUpper(item.mName) + "_ZOOM") : -1;
    }
    return percent(mNextScript);
}

bool Player::LoadScript(const std::string& name, int screenIndex)
{
    PlayerCall call(*this);
    ScriptItemList* list = ItemList(screenIndex);
    if (!list)
        return false;
    McfFile* source = nullptr;
    if (screenIndex == -1) {
        McfFile* items = mScreenSelect ? mScreenSelect->mItemsScene : nullptr;
        source = items && items->bLoaded ? items : nullptr;
    } else {
        McfFile* scene = mScreenSelect->Screen(screenIndex)->mScene.get();
        source = scene && scene->bLoaded ? scene : nullptr;
    }

    if (source) {
        if (source->mInitScript)
            list->push_back(ItemFromBlock("INIT", *source->mInitScript, screenIndex));
        for (const auto& object : source->mObjects) {
            if (object->mScript) {
                list->push_back(ItemFromBlock(object->mName, *object->mScript, screenIndex));
            } else if (screenIndex == -1 && (object->mName.empty() || object->mName.front() != '_')) {
                ScriptItem& plain = list->emplace_back();
                plain.mName = object->mName;
                plain.mName2 = object->mName;
            }
        }
        if (screenIndex != -1) {
            BindScreenItems(screenIndex);
            return true;
        }
    }

    const std::string path = NormalizePath("data/" + mScriptFolder + "/" + name + ".xml");
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, path)) {
        LogMissing(doc, path);
        return false;
    }
    if (!doc.RootElement() || std::string(doc.RootElement()->Value()) != "items") {
        LogBadData(path, "the root element is not \"items\"");
        return false;
    }
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("item"); e; e = e->NextSiblingElement("item")) {
        const std::string itemName = Attribute(e, "name");
        // With the inventory scene loaded, the file gives only its "INIT".
        if (source && itemName != "INIT")
            continue;
        ScriptItem& item = list->emplace_back();
        item.mName = itemName;
        item.mName2 = itemName;
        item.mScreenIndex = screenIndex;
        item.bNavBack = itemName == "NAV_BACK";
        ParseCommands(e->Attribute("script"), *item.mInitCommands);
        for (const TiXmlElement* a = e->FirstChildElement("action"); a; a = a->NextSiblingElement("action"))
            item.mActions.push_back(MakeAction(Attribute(a, "name"), Attribute(a, "script"), Attribute(a, "target")));
    }
    BindScreenItems(screenIndex);
    return true;
}

void Player::BindScreenItems(int screenIndex)
{
    if (!mScreenSelect)
        return;
    PlayerCall call(*this);
    ScriptItemList* list = ItemList(screenIndex);
    if (!list)
        return;
    McfFile* scene = screenIndex == -1 ? nullptr : mScreenSelect->Screen(screenIndex)->mScene.get();
    if (scene)
        for (ScriptItem& item : *list)
            item.mObject = scene->FindObject(item.mName);
    for (ScriptItem& item : *list) {
        BindCommandTargets(*item.mInitCommands, screenIndex);
        for (ScriptAction& action : item.mActions) {
            BindCommandTargets(*action.mCommands, screenIndex);
            if (scene && !action.mTargetName.empty())
                action.mTarget = scene->FindObject(action.mTargetName);
        }
        const int click = item.FindAction(Cmd::Click, std::string());
        if (click >= 0)
            for (const ScriptCommand& command : *item.mActions[static_cast<size_t>(click)].mCommands)
                if (command.mCode == Cmd::Tip)
                    item.bClickTip = true;
    }
    // The init commands may add items to the lists (spawning): walked by
    // index, the list fetched again each time. Only the items bound here
    // run theirs; items spawned meanwhile are copies in play, and running
    // their init commands too would let an item that spawns itself spawn
    // for ever.
    const size_t bound = list->size();
    for (size_t i = 0; i < bound; ++i) {
        list = ItemList(screenIndex);
        if (!list || i >= list->size())
            break;
        ScriptItem& item = (*list)[i];
        RunCommands(item.mInitCommands, &item, true);
    }
}

void Player::BindCommandTargets(CommandList& list, int screenIndex)
{
    if (list.empty() || screenIndex == -1 || !mScreenSelect)
        return;
    ScreenEntry* screen = mScreenSelect->Screen(screenIndex);
    McfFile* scene = screen ? screen->mScene.get() : nullptr;
    for (ScriptCommand& command : list) {
        command.mTarget = nullptr;
        if (!command.mArgument.empty() && scene)
            command.mTarget = scene->FindObject(SceneObjectName(command.mArgument));
    }
}

} // namespace Kite
