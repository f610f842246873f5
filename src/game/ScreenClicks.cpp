/*
 * Routes mouse and key input to a playing overlay cut-scene, the active screen's puzzle and scene,
 * its objects, or the GUI panel. A press that reaches the objects goes through ObjectStage, which
 * clicks an item or tries the held one on the candidates under it. Closing a close-up by mouse
 * takes two calls: MouseDown only sets bCloseRequested, and MouseUp starts the closing. MouseMove
 * keeps the mouse position and bCloseHover up to date for later presses. Commands run on the way
 * can change the screen, so the active screen is fetched again between steps.
 */
#include "game/ScreenSelect.h"

#include "base/Globals.h"
#include "base/FileUtil.h"
#include "base/Types.h"
#include "game/AppServices.h"
#include "game/GameMenu.h"
#include "game/Player.h"
#include "game/PlayerCall.h"
#include "graphics/Image.h"
#include "scene/HitTest.h"
#include "base/TruncToInt.h"

#include <algorithm>
#include <cmath>
#include "script/LuaHost.h"

namespace Kite {

namespace {

// An overlay cut-scene that still plays takes the pointer.
CutScene* PlayingOverlay(Player* game)
{
    // A full-screen cut-scene gives null here, so callers that must hold back for one test mIntro
    // themselves.
    CutScene* intro = game ? game->mIntro.get() : nullptr;
    return intro && intro->IsInScene() && !intro->IsStopped() ? intro : nullptr;
}

// Whether the pointer is over an object of another scene (the close-up
// frame's close button), tested on the object's own pixels.
bool OverObject(McfObject* object, int x, int y)
{
    McfFile* scene = object ? object->mScene : nullptr;
    // The scene is checked to be live before its atlas is read. The point is relative to that
    // scene, so callers take its offset off first.
    if (!scene || !IsLiveScene(scene))
        return false;
    return ObjectAlphaAt(object, x, y, scene->mAtlas.get(), scene, false) > 0;
}

// The two click-sound names of an item: up to the first digit or '_', and
// up to the first '_' that a digit follows.
std::pair<std::string, std::string> ClickSoundNames(const std::string& itemName)
{
    // For example, "old_key_2" gives "old" and "old_key", while "key2" gives "key" and the whole
    // "key2".
    const std::string name = StringToLower(itemName);
    size_t a = 0;
    while (a < name.size() && name[a] != '_' && !(name[a] >= '0' && name[a] <= '9'))
        ++a;
    size_t b = 0;
    while (b < name.size() && !(name[b] == '_' && b + 1 < name.size() && name[b + 1] >= '0' && name[b + 1] <= '9'))
        ++b;
    return {name.substr(0, a), name.substr(0, b)};
}

} // namespace

// Where a close-up's frame ends: a click beyond it closes the close-up.
bool ScreenSelect::IsOutsideCloseUp(ScreenEntry& active, int x, int y)
{
    McfFile& scene = *active.mScene;
    const int sceneX = TruncToInt(scene.fOffsetX), sceneY = TruncToInt(scene.fOffsetY);
    if (scene.mBackground) {
        const int w = scene.mBackground->GetWidth(), h = scene.mBackground->GetHeight();
        // A background that fills the screen leaves no outside to click.
        if (w >= LogicalScreenWidth() && h >= LogicalScreenHeight())
            return false;
        const IntRect frame{sceneX - 20, sceneY - 20, scene.mScreenWidth + 40, scene.mScreenHeight + 40};
        return !frame.Contains(x, y);
    }
    if (scene.mObjects.empty())
        return true;
    const McfObject& first = *scene.mObjects.front();
    // Without a background the first object places the frame, with fX and fY taken as its centre.
    // For a left of 200 and a scene 400 wide, x from 191 to 619 is inside.
    const int left = TruncToInt(GetLuaNumber("ZOOMDX") + first.fX + sceneX - scene.GetObjectWidth(0) / 2);
    const int top = TruncToInt(first.fY + sceneY - scene.GetObjectHeight(0) / 2);
    const bool inside = left - 10 < x && x < left + scene.mScreenWidth + 20 && top - 10 < y &&
                        y < top + scene.mScreenHeight + 10;
    return !inside;
}

// Scripts turn closing off with the value 1; any other number leaves it on.
bool ScreenSelect::OutsideClickCloses() { return GetLuaNumber("DISABLEOUTSIDECLICK") != 1; }

void ScreenSelect::MouseDown(int x, int y, int button)
{
    if (Screens.empty() || !mGame)
        return;
    PlayerCall call(*mGame);
    if (CutScene* overlay = PlayingOverlay(mGame)) {
        overlay->MouseDown(x, y, button);
        return;
    }
    // Tested before the fade and freeze below, so the item can be dropped even during those.
    if (button == -1 && mHeldItem) {
        ReleaseHeldItem();
        return;
    }
    // A fade of up to 100 still lets a press through, while MouseUp ignores releases during any
    // fade.
    if (fBlackAlpha > 100 || bClosing || fFreeze > 0)
        return;

    // A locked point does not end the press: the puzzle and scene still get it, and ObjectStage
    // tests the point again.
    const bool locked = IsPointBlocked(x, y);
    if (!locked)
        ClearHints(true);
    mGame->Command("updateplusitemsnow", "");

    ScreenEntry* active = ActiveScreen();
    if (active && active->IsCloseUp() && !locked && !mHeldItem && !active->bFromInventory) {
        active->mScene->Draw(nullptr);
        // The press only asks for the close. The request also keeps this press from ObjectStage
        // below.
        if (IsOutsideCloseUp(*active, x, y) && OutsideClickCloses())
            bCloseRequested = true;
    }

    // ApplyHeldItem clears this when the held item has to stay on the cursor, and the panel then
    // does not get the press.
    bool panelClick = true;
    if (active && active->IsCloseUp() && mCloseButton && mCloseButton->mScene &&
        OverObject(mCloseButton, TruncToInt(x - mCloseButton->mScene->fOffsetX),
                   TruncToInt(y - mCloseButton->mScene->fOffsetY))) {
        PlayGameSound("btn", 1.0f, 1.0f, false, false);
        bCloseRequested = true;
    }

    // The screen is looked up again for each step, as the step before may have changed it.
    if (ScreenEntry* screen = ActiveScreen(); screen && screen->mPuzzle)
        screen->mPuzzle->MouseDown(x, y, button);
    if (ScreenEntry* screen = ActiveScreen())
        screen->mScene->MouseDown(x, y);
    if (ScreenEntry* screen = ActiveScreen(); screen && !screen->IsCloseUp())
        CallLuaFunction("globalmousedown");
    if (ActiveScreen() && !bCloseRequested && !bCloseHover)
        ObjectStage(x, y, panelClick);
    // mIntro is tested only now, so a cut-scene started by this same press also keeps the panel
    // from getting it.
    if (mGame && !mGame->mIntro && panelClick && mGuiPanel)
        mGuiPanel->MouseDown(x, y);
}

std::vector<int> ScreenSelect::ApplyCandidates(int x, int y)
{
    // Order matters, as ApplyHeldItem tries the candidates from first to last: the hovered object
    // comes first, then each other object once, as it is found.
    std::vector<int> candidates;
    if (mHoverObject != -1)
        candidates.push_back(mHoverObject);
    McfObject* cursor = mHeldItem ? mHeldItem->mCursorObject : nullptr;
    // Needs an active screen; MouseDown makes sure of one before it calls ObjectStage.
    McfFile* scene = ActiveScreen()->mScene.get();
    if (!mItemsScene || !cursor)
        return candidates;
    auto add = [&](int px, int py) {
        const int found = scene->FindObjectAt(px, py, 0, 0);
        if (found != -1 && std::find(candidates.begin(), candidates.end(), found) == candidates.end())
            candidates.push_back(found);
    };
    // An item with a hotspot tests that single point instead of the area of its picture.
    if (mHeldItem->mHotspotX != 0 || mHeldItem->mHotspotY != 0) {
        // CURSORX and CURSORY may hold any int: the point saturates.
        add(TruncToInt(static_cast<double>(x) + mHeldItem->mHotspotX),
            TruncToInt(static_cast<double>(y) + mHeldItem->mHotspotY));
        return candidates;
    }
    // The area under the cursor picture, on a 2-pixel grid; no wider than
    // half the screen whatever the picture's scale.
    McfFile* cursorScene = cursor->mScene;
    int w = 0, h = 0;
    // The sizes are asked for by index, so the cursor object is first looked up in its scene. w
    // and h are half sizes with the scale in percent: a picture 100 wide at scale 100 gives w =
    // 50, so dx runs from -50 to 48. If the scale is not finite or the object is not found, both
    // stay 0 and the grid is empty.
    if (cursorScene && std::isfinite(cursor->fScaleX)) {
        int index = -1;
        for (size_t i = 0; i < cursorScene->mObjects.size(); ++i)
            if (cursorScene->mObjects[i].get() == cursor)
                index = static_cast<int>(i);
        if (index >= 0) {
            w = TruncToInt(cursorScene->GetObjectWidth(index) * static_cast<double>(cursor->fScaleX) / 200);
            h = TruncToInt(cursorScene->GetObjectHeight(index) * static_cast<double>(cursor->fScaleX) / 200);
        }
    }
    // As these are half sizes, the grid can span at most the whole screen, which bounds the number
    // of hit tests.
    w = std::min(w, LogicalScreenWidth() / 2);
    h = std::min(h, LogicalScreenHeight() / 2);
    // The grid is centred on the cursor object's own position, not on x and y.
    const float baseX = cursor->fX + (cursorScene ? cursorScene->fOffsetX : 0.0f);
    const float baseY = cursor->fY + (cursorScene ? cursorScene->fOffsetY : 0.0f);
    for (int dy = -h; dy < h; dy += 2)
        for (int dx = -w; dx < w; dx += 2)
            add(TruncToInt(dx + baseX), TruncToInt(baseY + dy));
    return candidates;
}

void ScreenSelect::ObjectStage(int x, int y, bool& panelClick)
{
    // Gathered before the CLICK action below runs, since that action may change what lies under
    // the pointer.
    const std::vector<int> candidates = mHeldItem ? ApplyCandidates(x, y) : std::vector<int>();
    gZoomEnabled = false;

    if (ScreenEntry* active = ActiveScreen())
        RunInitAction(*active, "CLICK", false);
    if (!ActiveScreen())
        return;

    // With an item in hand a press on nothing, or on a blocked point, counts as a miss and puts
    // the item back; with an empty hand it does nothing.
    if ((mHoverObject == -1 && candidates.empty() && !bNavBack) || IsPointBlocked(x, y)) {
        if (mHeldItem) {
            ShowMissMessage();
            ReleaseHeldItem();
        }
        return;
    }
    // Read again here, because the CLICK action may have changed the held item.
    if (!mHeldItem) {
        ClickItem(x, y);
        return;
    }
    ApplyHeldItem(candidates, panelClick);
}

void ScreenSelect::ClickItem(int x, int y)
{
    const int clicked = ActiveScreenID;
    ScreenEntry& screen = Screens[static_cast<size_t>(clicked)];
    McfObject* hover = mHoverObject != -1 ? screen.mScene->GetObject(mHoverObject) : nullptr;

    ScriptItem* choice = nullptr;
    bool choiceTop = false;
    // Walked from last to first, so the last match wins unless an earlier one has bTop. With
    // matches 0, 1 and 2 and only 0 marked bTop, 2 is taken, 1 is passed over and 0 replaces it.
    for (size_t i = screen.mScreenItems.size(); i-- > 0;) {
        ScriptItem& item = screen.mScreenItems[i];
        const bool candidate = (hover && item.mObject == hover) || (bNavBack && item.bNavBack);
        if (!candidate)
            continue;
        // While bNavBack is set, a bNavBack item replaces an ordinary match, but not a bTop one
        // taken in the branch below.
        if (bNavBack && !choiceTop && item.bNavBack) {
            choice = &item;
        } else if (!choice || item.bTop) {
            choice = &item;
            choiceTop = item.bTop;
        }
    }
    const int action = choice ? choice->FindAction(Cmd::Click, std::string()) : -1;
    if (action < 0)
        return;

    ClearHints(true);
    mGame->mSpawnX = x;
    mGame->mSpawnY = y;
    SetLuaNumber("ITEM_X", x);
    SetLuaNumber("ITEM_Y", y);
    // Both names are copied now, as the commands may replace the items or the screen; choice is
    // not read after they run.
    const std::string sceneName = screen.mScene->mName;
    const std::string itemName = choice->mName;
    mGame->RunCommands(choice->mActions[static_cast<size_t>(action)].mCommands, choice, false);

    // The click sound, from the item's name; a click that changed the
    // screen tries the sound with an empty name.
    std::pair<std::string, std::string> names;
    if (ActiveScreenID == clicked)
        names = ClickSoundNames(itemName);
    // The second name is tried only when the first plays nothing: "old_key_2" tries click_old,
    // then click_old_key. CLICKSNDPLAYED then tells scripts whether either one played.
    const bool played = mGame->PlaySfx(FormatString("%s/click_%s", sceneName.c_str(), names.first.c_str()), true) ||
                        mGame->PlaySfx(FormatString("%s/click_%s", sceneName.c_str(), names.second.c_str()), true);
    mGame->ExecuteCommand(played ? Cmd::Set : Cmd::Clear, "CLICKSNDPLAYED", nullptr, nullptr, nullptr, false);
}

void ScreenSelect::MouseUp(int x, int y, int button)
{
    if (Screens.empty() || fBlackAlpha > 0 || !mGame)
        return;
    PlayerCall call(*mGame);
    if (ScreenEntry* screen = ActiveScreen(); screen && screen->mPuzzle)
        screen->mPuzzle->MouseUp(x, y, button);
    if (ScreenEntry* screen = ActiveScreen())
        screen->mScene->MouseUp(x, y);
    ScreenEntry* active = ActiveScreen();
    // A held item keeps the close-up open even when a close was requested. Setting bClosing here
    // lets a later ChangeScreen to the parent go through instead of starting the shrink again.
    if (active && active->IsCloseUp() && bCloseRequested && !mHeldItem) {
        active->mScene->SendEvent("_leaving", nullptr, true, kSlotNone);
        bClosing = true;
        ShowMessage("", 5.0f);
        bZoomClosing = true;
    }
    if (mGuiPanel)
        mGuiPanel->MouseUp(x, y);
    bCloseRequested = false;
}

void ScreenSelect::MouseMove(int x, int y)
{
    if (Screens.empty() || !mGame)
        return;
    PlayerCall call(*mGame);
    // Kept for code that gets no point of its own: ApplyHeldItem spawns items here, and
    // ChangeScreen releases the old puzzle here.
    mMouseX = x;
    mMouseY = y;
    if (ScreenEntry* screen = ActiveScreen(); screen && screen->mPuzzle)
        screen->mPuzzle->MouseMove(x, y);
    if (ScreenEntry* screen = ActiveScreen())
        screen->mScene->MouseMove(x, y);
    // During a full-screen cut-scene neither the overlay nor the panel gets the move.
    if (CutScene* overlay = PlayingOverlay(mGame))
        overlay->MouseMove(x, y);
    else if (!mGame->mIntro && mGuiPanel)
        mGuiPanel->MouseMove(x, y);
    UpdateCloseHover(x, y);
}

void ScreenSelect::MouseDrag(int x, int y) { MouseMove(x, y); }

void ScreenSelect::UpdateCloseHover(int x, int y)
{
    if (!bPanelShown)
        return;
    if (!mCloseButton || !mCloseButton->mScene) {
        bCloseHover = false;
        return;
    }
    const McfFile& buttonScene = *mCloseButton->mScene;
    const float panelX = mGuiPanel ? mGuiPanel->fOffsetX : 0.0f;
    // The panel's offset is cut to a whole pixel before the button scene's is taken off. With x =
    // 500 and offsets of 20.5 and 100.5 this gives 479, then 378; a single step would give 379.
    bCloseHover = OverObject(mCloseButton, TruncToInt(TruncToInt(x - panelX) - buttonScene.fOffsetX),
                             TruncToInt(y - buttonScene.fOffsetY));
}

void ScreenSelect::KeyChar(int character)
{
    const bool dialogOpen = mGame && mGame->mMainMenu && mGame->mMainMenu->IsDialogOpen();
    // Character 27 is Escape. An open menu dialog keeps it from the panel.
    if (character == 27 && !dialogOpen && mGuiPanel)
        mGuiPanel->SendEvent("_menupressed", nullptr, false, kSlotNone);
}

void ScreenSelect::KeyDown(int key)
{
    // Unlike Escape in KeyChar, this key reaches the panel even while a dialog is open.
    if (key == 270 && mGuiPanel)
        mGuiPanel->SendEvent("_back", nullptr, false, kSlotNone);
}

} // namespace Kite
