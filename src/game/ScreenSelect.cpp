/*
 * Builds and searches the list of screens that the rest of the screen manager works on. Screens
 * are kept in the order they were added, and that position is the id used for the active, previous
 * and pending screen. Lookups by name or scene give an index, and Screen turns it into an entry.
 */
#include "game/ScreenSelect.h"

#include "base/FileUtil.h"
#include "game/AppServices.h"
#include "game/Player.h"

namespace Kite {

ScreenSelect::ScreenSelect(GameApp* app, Player* game) : CEventListener(4, nullptr), mApp(app), mGame(game)
{
    mGuiPanel = SharedScene("gui_panel");
    if (mGuiPanel)
        mGuiPanel->SendEvent("_enter", nullptr, false, kSlotNone);
    mFrameScene = SharedScene("frame_big");
}

ScreenSelect::~ScreenSelect()
{
    for (ScreenEntry& screen : Screens) {
        // The puzzle goes before the scene, so it is never left alive without its screen's scene.
        screen.mPuzzle.reset();
        screen.mScene.reset();
    }
    Screens.clear();
}

ScreenEntry* ScreenSelect::AddScreen(const std::string& name, const std::string& parentName)
{
    auto scene = std::make_unique<McfFile>(name, false);
    if (!scene->bLoaded)
        return nullptr;
    // Adding at the end of a deque leaves existing entries in place, so pointers from earlier
    // calls stay valid.
    ScreenEntry& screen = Screens.emplace_back();
    screen.mName = StringToUpper(name);
    screen.mParentName = parentName;
    screen.mScene = std::move(scene);
    return &screen;
}

int ScreenSelect::FindScreen(const std::string& name) const
{
    for (size_t i = 0; i < Screens.size(); ++i)
        if (Screens[i].mName == name)
            return static_cast<int>(i);
    return -1;
}

int ScreenSelect::FindScreenOfScene(const McfFile* scene) const
{
    for (size_t i = 0; i < Screens.size(); ++i)
        if (Screens[i].mScene.get() == scene)
            return static_cast<int>(i);
    return -1;
}

ScreenEntry* ScreenSelect::Screen(int index)
{
    // A failed lookup's -1 can be passed straight in and comes out as null.
    return index >= 0 && index < ScreenCount() ? &Screens[static_cast<size_t>(index)] : nullptr;
}

ScreenEntry* ScreenSelect::ActiveScreen() { return Screen(ActiveScreenID); }

void ScreenSelect::RunInitAction(ScreenEntry& screen, const std::string& action, bool init)
{
    ScriptItem* item = mGame ? mGame->FindItem("INIT", &screen) : nullptr;
    if (!item)
        return;
    const int index = item->FindActionByName(action);
    if (index >= 0)
        mGame->RunCommands(item->mActions[static_cast<size_t>(index)].mCommands, item, init);
}

} // namespace Kite
