#include "game/Player.h"

#include "game/GameMenu.h"
#include "game/GamePuzzleHost.h"

namespace Kite {

Player::Player(GameApp* app, GameMenu* menu)
    : CEventListener(6, nullptr), mApp(app), mMainMenu(menu), mPuzzleHost(std::make_unique<GamePuzzleHost>(*this))
{
}

Player::~Player()
{
    // The screen manager goes first, while the running game no longer
    // counts as running (scripts of scenes being deleted may ask), and
    // with it the puzzles, before the host that serves them.
    mScreenSelect.reset();
    mIntro.reset();
    mPuzzleHost.reset();
}

ScriptItemList* Player::ItemList(int screenIndex)
{
    if (screenIndex == -1)
        return &mItems;
    ScreenEntry* screen = mScreenSelect ? mScreenSelect->Screen(screenIndex) : nullptr;
    return screen ? &screen->mScreenItems : nullptr;
}

ScreenEntry* Player::CommandScreen(const ScriptItem* item)
{
    if (!mScreenSelect)
        return nullptr;
    if (item && item->mScreenIndex != -1)
        return mScreenSelect->Screen(item->mScreenIndex);
    return mScreenSelect->ActiveScreen();
}

bool Player::IsFlagSet(const std::string& flag) const
{
    for (const std::string& f : mStoryFlags)
        if (f == flag)
            return true;
    return false;
}

} // namespace Kite
