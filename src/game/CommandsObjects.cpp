/*
 * Applies script commands to the look and state of scene objects. The first switch holds the
 * commands that can reach either the item's own object or the target, chosen by small helpers from
 * whether the argument is empty. Codes it does not know fall through to a second switch, which
 * changes only the item's own object and does nothing without one. Every path answers true, so a
 * missing object is not reported to the caller.
 */
#include "game/Player.h"

#include "base/FileUtil.h"
#include "base/TruncToInt.h"
#include "script/LuaHost.h"

namespace Kite {

namespace {

// The object of most object commands: the target for a non-empty argument,
// the item's own object for an empty one; null when that is missing.
McfObject* CommandObject(const std::string& argument, McfObject* itemObject, McfObject* target)
{
    // There is no fallback to the target here: an empty argument without an own object gives null,
    // unlike in ItemOrTarget.
    return argument.empty() ? itemObject : target;
}

// DISABLE, ENABLE and FORCECENTER: the item's own object for an empty
// argument when it has one, else the target.
McfObject* ItemOrTarget(const std::string& argument, McfObject* itemObject, McfObject* target)
{
    return argument.empty() && itemObject ? itemObject : target;
}

struct NamedColor {
    const char* name;
    int red, green, blue;
};

constexpr NamedColor kColors[] = {
    {"RED", 255, 0, 0},      {"GREEN", 0, 255, 0},      {"BLUE", 0, 0, 255},
    {"PURPLE", 255, 0, 255}, {"YELLOW", 255, 255, 0}, {"BLACK", 0, 0, 0},
};

} // namespace

bool Player::ExecuteObjectCommand(CommandCode code, const std::string& argument, McfObject* itemObject,
                                  McfObject* target, ScriptItem* item, bool init)
{
    switch (code) {
    case Cmd::Hide:
    case Cmd::HideNow:
        if (McfObject* object = CommandObject(argument, itemObject, target)) {
            // The last argument is true only for plain HIDE outside init; HIDENOW and any hide
            // during init pass false. SHOW follows the same rule.
            HideObject(object, code == Cmd::Hide && !init);
            // The position goes to Lua for hiding only, so a script can use the place of the
            // object just hidden.
            SetLuaItemPosition(static_cast<float>(TruncToInt(object->fX)), static_cast<float>(TruncToInt(object->fY)));
        }
        return true;
    case Cmd::Show:
    case Cmd::ShowNow:
        if (McfObject* object = CommandObject(argument, itemObject, target))
            ShowObject(object, code == Cmd::Show && !init);
        return true;
    case Cmd::Invisible:
        if (McfObject* object = CommandObject(argument, itemObject, target)) {
            object->bInvisible = true;
            if (object->mShadow)
                object->mShadow->bInvisible = true;
        }
        return true;
    case Cmd::Apply:
        // Both objects are locked, whatever the argument says.
        if (itemObject)
            itemObject->mFlags |= kObjectLocked;
        if (target)
            target->mFlags |= kObjectLocked;
        return true;
    case Cmd::Disable:
        if (McfObject* object = ItemOrTarget(argument, itemObject, target))
            object->mFlags |= kObjectLocked;
        // The item loses bNavBack even when the command locks a different object, and ENABLE does
        // not give it back.
        if (item && item->bNavBack)
            item->bNavBack = false;
        return true;
    case Cmd::Enable:
        if (McfObject* object = ItemOrTarget(argument, itemObject, target))
            object->mFlags &= ~kObjectLocked;
        return true;
    case Cmd::ForceCenter:
        if (McfObject* object = ItemOrTarget(argument, itemObject, target))
            object->bCenterX = true;
        return true;
    case Cmd::Stars:
        // A target always gets its sparkle switched on. The argument is read as a number only
        // without one: empty or "1" switches the own object on, "0" off.
        if (target)
            target->bSparkle = true;
        else if (itemObject)
            itemObject->bSparkle = argument.empty() || ParseInt(argument) > 0;
        return true;
    default:
        break;
    }

    // The object's look: on the item's own object only.
    if (!itemObject)
        return true;
    McfObject& object = *itemObject;
    switch (code) {
    case Cmd::Blink:
        if (argument.empty()) {
            object.bBlink = false;
        } else {
            // "3" gives phase 3 and timer 5. Zero or less stops the blinking but still writes both
            // fields: 0 leaves phase 0 and timer 2.
            const int n = ParseInt(argument);
            object.bBlink = n > 0;
            object.fBlinkPhase = static_cast<float>(n);
            object.fTimer = static_cast<float>(n) + 2.0f;
        }
        break;
    case Cmd::AlphaSpeed: {
        const float speed = ParseFloat(argument);
        object.fFadeSpeed = speed;
        if (object.mShadow)
            object.mShadow->fFadeSpeed = speed;
        break;
    }
    case Cmd::Color:
        // Names match in any letter case; an unknown one leaves the colour as it was.
        for (const NamedColor& color : kColors)
            if (EqualsNoCase(argument, color.name)) {
                object.mRed = color.red;
                object.mGreen = color.green;
                object.mBlue = color.blue;
                break;
            }
        break;
    case Cmd::Dx:
        // The offset counts from the home position, so repeating the command does not add up: with
        // home at 200, "10" gives 210 each time, and "0" goes back home.
        object.fX = object.fHomeX + static_cast<float>(ParseInt(argument));
        break;
    case Cmd::Dy:
        object.fY = object.fHomeY + static_cast<float>(ParseInt(argument));
        break;
    default:
        break;
    }
    return true;
}

} // namespace Kite
