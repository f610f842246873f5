/*
 * Chooses what HINT highlights: the bound target, else the named objects of the active screen's
 * scene, else an inventory item the player carries. Older hints are cleared only right before a
 * new mark is set, so a HINT that finds nothing leaves the present ones alone.
 */
#include "game/Player.h"

#include "base/FileUtil.h"

namespace Kite {

namespace {

bool IsFadingOut(const McfObject& object) { return (object.mFlags & kObjectFadingOut) != 0; }

void Mark(McfObject& object)
{
    object.bHint = true;
    // Restarts the hint's time, also for an object that is already marked.
    object.fHintTime = 0;
}

} // namespace

void Player::ExecuteHint(const std::string& argument, McfObject* target)
{
    if (!mScreenSelect)
        return;
    ScreenSelect& screens = *mScreenSelect;
    if (target) {
        // A target that cannot be used now ends the command, with no try at the names or the
        // inventory.
        if (target->bHidden || target->IsLocked() || IsFadingOut(*target))
            return;
        screens.ClearHints(true);
        Mark(*target);
        return;
    }

    ScreenEntry* active = screens.ActiveScreen();
    McfFile* scene = active ? active->mScene.get() : nullptr;
    bool marked = false;
    size_t start = 0;
    // "key,lamp" is read as 0 to 3 and 4 to 8; start then becomes 9, past the size of 8, and the
    // loop ends.
    while (scene && start <= argument.size()) {
        size_t end = argument.find_first_of(",;", start);
        if (end == std::string::npos)
            end = argument.size();
        McfObject* object = scene->FindObject(argument.substr(start, end - start));
        if (object) {
            if (!object->bHidden && !object->IsLocked()) {
                if (!marked) {
                    screens.ClearHints(true);
                    marked = true;
                }
                Mark(*object);
            } else {
                marked = false;
            }
        }
        start = end + 1;
    }
    if (marked || !screens.mItemsScene)
        return;

    // Nothing to show on the screen: the inventory item of that name, when
    // the player has it.
    const std::string wanted = "_" + argument;
    // The whole argument is one item name here, commas included. For "key" the player must have
    // the item KEY, and the object "_key" of the items scene is marked.
    if (!ExecuteCommand(Cmd::IfHave, StringToUpper(argument), nullptr, nullptr, nullptr, false))
        return;
    for (auto& object : screens.mItemsScene->mObjects)
        if (EqualsNoCase(object->mName, wanted)) {
            screens.ClearHints(true);
            Mark(*object);
            return;
        }
}

} // namespace Kite
