/*
 * Advances the active screen by one frame. Elapsed time arrives in hundredths of a second, and
 * Update turns it into seconds for its countdowns. The panel, close-up zoom and fade run first,
 * then the scenes, the hover pass and the puzzle. The zoom and the fade can both change the screen
 * midway, so the active screen is looked up again between steps. An open modal dialog holds back
 * the help countdown, the clock, the active scene and the hover pass, while the panel, zoom, fade
 * and puzzle go on.
 */
#include "game/ScreenSelect.h"

#include "base/Globals.h"
#include "game/AppServices.h"
#include "game/GameMenu.h"
#include "game/Player.h"
#include "game/PlayerCall.h"
#include "scene/McfAnimation.h"
#include "base/TruncToInt.h"
#include "script/LuaHost.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Kite {

namespace {

bool PanelIsWide() { return GetAppString("PARAM_GUI_WIDE") == "ON"; }

// "FADESPEED" in percent of full per hundredth, read as a number the way
// data numbers are (leading blanks skipped, the longest number that fits);
// text that is no number reads 0. False for an empty text and for one
// that reads as NaN: the default speeds apply.
bool FadeSpeed(double& speed)
{
    const std::string text = GetAppString("FADESPEED");
    if (text.empty())
        return false;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    // std::from_chars takes a minus sign but no plus, so a plus is stepped over here.
    if (first < last && *first == '+')
        ++first;
    double value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec != std::errc())
        value = 0;
    if (std::isnan(value))
        return false;
    // The floor keeps the fade moving for zero, negative or unreadable text: "3" gives 0.03, while
    // "0" and "abc" both give 0.01.
    speed = std::max(value / 100, 0.01);
    return true;
}

// Animation keys on channel 0 shift along with the position and home, or an animation would play
// at the old place.
void MovePanelObject(McfObject& object, float dx)
{
    object.fX += dx;
    object.fHomeX += dx;
    for (McfAnimation& animation : object.mAnimations)
        for (McfAnimationKey& key : animation.mKeys)
            if (key.mChannel == 0)
                key.fValue += dx;
}

} // namespace

void ScreenSelect::Update(float elapsed)
{
    if (Screens.empty() || !mGame)
        return;
    PlayerCall call(*mGame);
    const float seconds = elapsed * 0.01f;
    const bool modal = IsModalDialogOpen();

    // Without the wide style the whole layout is centred: a screen 1000 wide and a layout 800 wide
    // give an offset of 100. The wide style needs none, as UpdatePanelLayout moves single objects
    // instead.
    if (mGuiPanel)
        mGuiPanel->fOffsetX =
            PanelIsWide() ? 0.0f : static_cast<float>(LogicalScreenWidth() / 2 - GameLayoutWidth() / 2);

    ScreenEntry* active = ActiveScreen();
    // The zoom falls back to 1 by one unit a second, so 1.5 takes half a second. A hidden-object
    // screen that is no close-up keeps its zoom until an item is held or bZoomOut is set.
    if (mHeldItem || active->IsCloseUp() || !active->bHOScene || bZoomOut) {
        gZoomScale -= seconds;
        if (gZoomScale < 1.0f) {
            gZoomScale = 1.0f;
            bZoomOut = false;
        }
    }

    if (mGame->fShowHelp > 0 && !modal) {
        mGame->fShowHelp -= seconds;
        // Setting the countdown to exactly 0 fails the outer test from then on, so the event goes
        // out once per countdown.
        if (mGame->fShowHelp <= 0) {
            mGame->fShowHelp = 0;
            if (mGuiPanel)
                mGuiPanel->SendEvent("_tutorialstart", nullptr, true, kSlotNone);
        }
    }

    ActiveScreen()->mScene->bNested = false;
    UpdateSkipMeter(elapsed);
    if (mGuiPanel)
        mGuiPanel->Update(elapsed);
    UpdatePanelLayout();
    if (bPanelShown && mGuiPanel)
        mGuiPanel->mAlpha = std::min(255, TruncToInt(elapsed * 255 * 0.02 + mGuiPanel->mAlpha));

    active = ActiveScreen();
    if (active->IsCloseUp()) {
        // Opening from 0 to 1 takes half a second. When closing, the close-up stays the active
        // screen until progress reaches 0.005, and the parent is entered then only if bClosing is
        // set.
        const float step = elapsed * 0.01f * 2;
        if (!bZoomClosing) {
            fZoomProgress = std::min(fZoomProgress + step, 1.0f);
        } else {
            fZoomProgress -= step;
            if (fZoomProgress <= 0.005f) {
                fZoomProgress = 0.005f;
                if (bClosing) {
                    ChangeScreen(FindScreen(active->mParentName));
                    bClosing = false;
                }
            }
        }
    } else {
        bClosing = false;
    }

    UpdateFade(elapsed);

    if (fFreeze > 0) {
        fFreeze -= seconds;
        if (fFreeze < 0)
            fFreeze = 0;
    }
    if (mItemsScene)
        mItemsScene->Update(elapsed);
    if (!modal)
        fClock += seconds;

    if (!modal) {
        active = ActiveScreen();
        active->mScene->Update(elapsed);
        if (!active->IsCloseUp()) {
            CallLuaFunction("globalupdate");
        } else if (ScreenEntry* parent = Screen(FindScreen(active->mParentName))) {
            parent->mScene->Update(elapsed);
            CallLuaFunction("globalupdate");
        }
    }

    if (!modal && fClock > 0.01f && !IsPointBlocked(mMouseX, mMouseY) && !mGame->mIntro) {
        gZoomEnabled = true;
        UpdateHover();
        gZoomEnabled = false;
    }

    if (ScreenEntry* now = ActiveScreen(); now && now->mPuzzle)
        now->mPuzzle->Update(elapsed);
}

void ScreenSelect::UpdatePanelLayout()
{
    if (!mGuiPanel || !PanelIsWide())
        return;
    // Suppose the layouts are 1366 and 1024 wide: the shift is 342 and the limit 683, so an object
    // with its home at 1200 moves to 858. bShifted stops a second move next frame and marks what
    // to move back, which position alone could not tell afterwards. At other screen widths
    // everything stays where it is.
    const int shift = GameLayoutWidth() - GameLayoutNarrowWidth();
    const float limit = static_cast<float>(GameLayoutWidth() / 2);
    const int width = LogicalScreenWidth();
    if (width == GameLayoutNarrowWidth()) {
        for (const auto& object : mGuiPanel->mObjects)
            if (object->fHomeX > limit && !object->bShifted) {
                object->bShifted = true;
                MovePanelObject(*object, static_cast<float>(-shift));
            }
    } else if (width == GameLayoutWidth()) {
        for (const auto& object : mGuiPanel->mObjects)
            if (object->bShifted) {
                object->bShifted = false;
                MovePanelObject(*object, static_cast<float>(shift));
            }
    }
}

void ScreenSelect::UpdateFade(float elapsed)
{
    double speed = 0;
    const bool custom = FadeSpeed(speed);
    // With nothing pending and no hold, the black clears at 0.02 of full per hundredth, about half
    // a second from 255. Otherwise it deepens at 0.03, about a third of a second.
    if (!bFadeHold && mPendingScreen == -1) {
        if (fBlackAlpha > 0) {
            const float next = fBlackAlpha - static_cast<float>((custom ? speed : 0.02) * elapsed * 255);
            // An infinite speed times an elapsed time of 0 is NaN, which would stick in the alpha
            // for good.
            if (!std::isnan(next))
                fBlackAlpha = std::max(next, 0.0f);
        }
        return;
    }
    if (fBlackAlpha < 255) {
        const float next = fBlackAlpha + static_cast<float>((custom ? speed : 0.03) * elapsed * 255);
        if (!std::isnan(next))
            fBlackAlpha = next;
    }
    if (fBlackAlpha >= 255) {
        fBlackAlpha = 255;
        // The change waits for full black, so the switch is hidden. A hold with no pending screen
        // just stays black.
        if (mPendingScreen != -1)
            ChangeScreen(mPendingScreen);
    }
}

void ScreenSelect::UpdateHover()
{
    const int screenIndex = ActiveScreenID;
    auto underPointer = [this, screenIndex](const ScriptItem& item) {
        McfFile* scene = Screens[static_cast<size_t>(screenIndex)].mScene.get();
        McfObject* hover = mHoverObject != -1 ? scene->GetObject(mHoverObject) : nullptr;
        return (hover && item.mObject == hover && !hover->IsLocked()) || (item.bNavBack && bNavBack);
    };

    // MOUSEIN and MOUSEOUT. By index, the list read again after every
    // action; candidates index the scene of this screen, so the pass ends
    // when an action changes the screen.
    ScriptItemList& items = Screens[static_cast<size_t>(screenIndex)].mScreenItems;
    for (size_t i = items.size(); i-- > 0;) {
        if (ActiveScreenID != screenIndex)
            return;
        // An action may have shortened the list, so the index is tested before use.
        if (i >= items.size())
            continue;
        ScriptItem& item = items[i];
        const bool under = underPointer(item);
        if (under == item.bHover)
            continue;
        // The mark is set before the commands run, because they may remove the item.
        item.bHover = under;
        const int action = item.FindActionByName(under ? "MOUSEIN" : "MOUSEOUT");
        if (action >= 0)
            mGame->RunCommands(item.mActions[static_cast<size_t>(action)].mCommands, &item, false);
    }
    if (ActiveScreenID != screenIndex || mHeldItem)
        return;

    McfFile* cursors = CursorScene();
    McfObject* magnify = cursors ? cursors->FindObjectOrDummy("magnify") : nullptr;
    McfObject* hand = cursors ? cursors->FindObjectOrDummy("hand") : nullptr;
    const int difficulty = mGame->mMainMenu ? mGame->mMainMenu->Difficulty() : 0;
    McfObject* choice = nullptr;
    bool choiceTop = false;
    for (size_t i = items.size(); i-- > 0;) {
        const ScriptItem& item = items[i];
        if (!item.mHoverCursor || !underPointer(item))
            continue;
        McfObject* before = choice;
        // The list is walked from its end, so the last match wins unless a bTop item lower down
        // replaces it. With indexes 0, 1 and 2 under the pointer and only 0 marked bTop, 2 is
        // chosen, 1 is passed over and 0 takes its place. An active back item beats any choice
        // that is not bTop.
        if (bNavBack && item.bNavBack && !choiceTop) {
            choice = item.mHoverCursor;
        } else if (!choice || item.bTop) {
            choice = item.mHoverCursor;
            choiceTop = item.bTop;
        }
        // At difficulty 2 an item that only offers a tip does not bring up the magnifier; the
        // earlier choice returns.
        if (difficulty == 2 && item.bClickTip && choice == magnify)
            choice = before;
    }
    if (fFreeze > 0)
        choice = nullptr;
    if (TruncToInt(GetLuaNumber("PARAM_6")) == 0 && choice && (choice == magnify || choice == hand))
        choice = nullptr;
    mHoverCursor = choice;

    // Only timers that have run out are started again, so a running one is not reset every frame.
    for (const ScriptItem& item : items)
        if (item.mObject && item.mObject->bSparkle && !item.mObject->IsLocked() && item.mObject->fTimer <= 0)
            item.mObject->fTimer = 0.1f;
}

} // namespace Kite
