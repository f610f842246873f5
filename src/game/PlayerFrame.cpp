#include "game/Player.h"

#include "base/FileUtil.h"
#include "game/AppServices.h"
#include "game/GameMenu.h"
#include "game/PlayerCall.h"
#include "game/ProfileSummary.h"
#include "script/LuaHost.h"

#include <algorithm>
#include <cmath>

namespace Kite {

void Player::Update(float elapsed)
{
    PlayerCall call(*this);
    // Every frame has its work budget, also the nested frames of a dialog
    // that a command opened.
    RenewWork();
    if (mIntro) {
        mIntro->UpdateAndFireEvents(elapsed, this, ActiveScene());
        // Its events may have ended it or started another.
        if (mIntro && mIntro->IsFinished() && !(mScreenSelect && mScreenSelect->bClosing))
            mIntro.reset();
    }
    if (mIntro) {
        ScreenEntry* active = mScreenSelect ? mScreenSelect->ActiveScreen() : nullptr;
        const bool named = !mIntro->IsEnding() && !(active && active->IsCloseUp());
        SetLuaString("INTROPLAYING", named ? mIntro->GetVideoName() : std::string());
        SetGameCursor("cursor");
    } else {
        SetLuaString("INTROPLAYING", "");
    }
    if (!mScreenSelect)
        return;

    if (ProfileSummary* profile = !mIntro && mMainMenu ? mMainMenu->CurrentProfile() : nullptr) {
        profile->fGlobalTime = std::max(profile->fGlobalTime, 0.0f);
        profile->fGlobalTime += elapsed * 0.01f;
    }

    if (mScreenSelect->ActiveScreen() && !IsModalDialogOpen()) {
        SetLuaNumber("HINT_VALUE", fHint);
        const float charged = fHint + elapsed * 0.01f / GetLuaNumber("SKIPTIME");
        // 0 / 0 (no time at a SKIPTIME of 0) or a SKIPTIME that is not a
        // number would leave the meter NaN for ever: it stays as it was.
        if (!std::isnan(charged))
            fHint = std::clamp(charged, 0.0f, 1.0f);
    }

    UpdateDelayedCommands(elapsed);
    if (mScreenSelect)
        mScreenSelect->Update(elapsed);
}

void Player::Draw(DrawContext* dc)
{
    PlayerCall call(*this);
    if (!mIntro || mIntro->IsInScene()) {
        if (mScreenSelect)
            mScreenSelect->Draw(dc);
    } else {
        mIntro->Draw(dc, ActiveScene());
    }
}

void Player::MouseMove(int x, int y)
{
    PlayerCall call(*this);
    if (mIntro)
        mIntro->MouseMove(x, y);
    else if (mScreenSelect)
        mScreenSelect->MouseMove(x, y);
}

void Player::MouseDown(int x, int y, int button)
{
    PlayerCall call(*this);
    if (mIntro)
        mIntro->MouseDown(x, y, button);
    else if (mScreenSelect)
        mScreenSelect->MouseDown(x, y, button);
}

void Player::MouseUp(int x, int y, int button)
{
    PlayerCall call(*this);
    if (mIntro)
        mIntro->MouseUp(x, y, button);
    else if (mScreenSelect)
        mScreenSelect->MouseUp(x, y, button);
}

void Player::KeyDown(int key)
{
    PlayerCall call(*this);
    if (mIntro)
        mIntro->KeyDown(key);
    else if (mScreenSelect)
        mScreenSelect->KeyDown(key);
}

void Player::KeyChar(int character)
{
    PlayerCall call(*this);
    if (mIntro)
        mIntro->KeyChar(character);
    if (mScreenSelect)
        mScreenSelect->KeyChar(character);
}

void Player::KeyUp(int key)
{
    PlayerCall call(*this);
    if (mScreenSelect)
        mScreenSelect->KeyUp(key);
}

void Player::MouseDrag(int x, int y)
{
    PlayerCall call(*this);
    if (mScreenSelect)
        mScreenSelect->MouseDrag(x, y);
}

void Player::Command(const std::string& text, const std::string& argument)
{
    PlayerCall call(*this);
    if (mScreenSelect)
        mScreenSelect->Command(text, argument);
    if (!EqualsNoCase(text, "updateplusitemsnow"))
        return;
    // By index, the length read again after each query: a query runs the
    // screens' HINT actions, which may spawn items.
    for (size_t i = 0; i < mItems.size(); ++i) {
        ScreenSelect* screens = mScreenSelect.get();
        const int zoom = mItems[i].mZoomScreen;
        int8_t plus = 0;
        if (screens && mItems[i].InInventory() && screens->Screen(zoom) && zoom != screens->ActiveScreenID)
            plus = screens->QueryHint(zoom) ? 1 : 0;
        if (i < mItems.size())
            mItems[i].mPlus = plus;
    }
}

void Player::ReplaceItems(ScriptItemList items)
{
    // The held item points into the list being replaced.
    if (mScreenSelect)
        mScreenSelect->ReleaseHeldItem();
    mItems = std::move(items);
    ++mItemsVersion;
}

} // namespace Kite
