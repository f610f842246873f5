/*
 * Lets scripts find, read, change and hit-test the objects of a scene. Each native first resolves
 * its target from gLuaScene and, where the call permits it, gLuaObject, and returns no results
 * when there is none. Changes go through setobject, which hands each text key of the script's
 * table to ApplyKey and then invalidates the object's quad once. Queries build a result table or
 * push a single number. The scene, the current object and the mouse position are shared globals
 * that must be set before a script calls in.
 */
#include "natives/LuaNatives.h"

#include "base/FileUtil.h"
#include "base/Globals.h"
#include "base/TruncToInt.h"
#include "natives/RunningGameAccess.h"
#include "scene/EffectMaker.h"
#include "scene/HitTest.h"
#include "scene/McfFile.h"
#include "scene/McfFx.h"
#include "scene/McfObject.h"
#include "script/DialogService.h"
#include "script/LuaHost.h"

#include <string>

// Script functions that act on scenes and their objects.

namespace {

// Both selectors are negative, so they can't collide with an object index, which starts at 0.
constexpr long long kSelectAll = -1000;
constexpr long long kSelectPosition = -2000;

// The object of an integer index of the current scene, or null.
McfObject* IndexedObject(lua_State* L, int arg)
{
    long long index;
    if (!gLuaScene || !LuaArgInteger(L, arg, index))
        return nullptr;
    // The range is tested before the narrowing cast, so a huge integer can't wrap round to a valid
    // index.
    if (index < 0 || index >= gLuaScene->ObjectCount())
        return nullptr;
    return gLuaScene->GetObject(static_cast<int>(index));
}

// "setobject"'s target: an index of the current scene (an out-of-range
// integer keeps the current object) or a name; nothing for anything else.
McfObject* SelectedObject(lua_State* L, int arg)
{
    long long index;
    // Integers are tried first, so an object whose name is a whole number can't be reached by that
    // name if LuaArgInteger accepts the text.
    if (LuaArgInteger(L, arg, index)) {
        if (gLuaScene && index >= 0 && index < gLuaScene->ObjectCount())
            return gLuaScene->GetObject(static_cast<int>(index));
        return gLuaObject;
    }
    // A text, or a float as its text ("2.0"), names the object.
    const int type = lua_type(L, arg);
    if (!gLuaScene || (type != LUA_TSTRING && type != LUA_TNUMBER))
        return nullptr;
    size_t length = 0;
    // lua_tolstring rewrites a number as text in place; working on a copy keeps the caller's
    // argument a number.
    lua_pushvalue(L, arg);
    const char* name = lua_tolstring(L, -1, &length);
    McfObject* object = name ? gLuaScene->FindObject(std::string(name, length)) : nullptr;
    lua_pop(L, 1);
    return object;
}

std::string ValueText(lua_State* L, int index)
{
    const char* text = nullptr;
    size_t length = 0;
    lua_pushvalue(L, index); // converting a copy leaves the table walk alone
    std::string out;
    if (LuaArgText(L, -1, text, length))
        out.assign(text, length);
    lua_pop(L, 1);
    return out;
}

// Alpha is left alone, so the colour words of "cmd" keep the object's transparency.
void SetTint(McfObject& object, int r, int g, int b)
{
    object.mRed = r;
    object.mGreen = g;
    object.mBlue = b;
}

void RunObjectCommand(McfObject& object, const std::string& text)
{
    if (CompareNoCase(text, "hide") == 0)
        HideObject(&object, true);
    else if (CompareNoCase(text, "show") == 0)
        ShowObject(&object, true);
    else if (CompareNoCase(text, "blue") == 0)
        SetTint(object, 100, 100, 255);
    else if (CompareNoCase(text, "black") == 0)
        SetTint(object, 0, 0, 0);
    else if (CompareNoCase(text, "white") == 0)
        SetTint(object, 255, 255, 255);
    // The effect gets every text, including the words handled above: "hide" hides the object and
    // also reaches its effect.
    if (object.mFx)
        Kite::FxCommand(object, text);
}

// Reads one decimal number at pos (leading blanks skipped, an optional
// sign) into out, saturating at the int range; false when no digit follows.
bool ReadDecimal(const std::string& text, size_t& pos, int& out)
{
    // Works on a copy of the position; pos moves only on success, so a failed read leaves the
    // caller where it was.
    size_t p = pos;
    while (p < text.size() && (text[p] == ' ' || (text[p] >= '\t' && text[p] <= '\r')))
        ++p;
    const size_t start = p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
        ++p;
    // Marks the place after the sign, so a lone "-" counts as having no digits and fails.
    const size_t digits = p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9')
        ++p;
    if (p == digits)
        return false;
    out = ParseInt(std::string_view(text).substr(start, p - start));
    pos = p;
    return true;
}

// "r,g,b,a": the numbers are read up to the first that is missing; each
// missing number stays 255.
void ApplyColour(McfObject& object, const std::string& text)
{
    // "10, 20" gives red 10, green 20, and 255 for blue and alpha, since blanks after a comma are
    // skipped. "10 ,20" stops after red, because the blank stands where the comma must be. An
    // empty text gives full white and alpha 255.
    int c[4] = {255, 255, 255, 255};
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (pos >= text.size() || text[pos] != ',')
                break;
            ++pos;
        }
        if (!ReadDecimal(text, pos, c[i]))
            break;
    }
    SetTint(object, c[0], c[1], c[2]);
    object.fAlpha = static_cast<float>(c[3]);
}

// Applies one key of the script's table. The value is read once as a number for the numeric keys,
// while text keys fetch it again through ValueText. Key names are matched exactly, including case.
void ApplyKey(McfObject& object, const std::string& key, lua_State* L, int valueIndex)
{
    double value = 0;
    LuaArgNumber(L, valueIndex, value);
    const float f = static_cast<float>(value);
    // Keys that test whole and keys that test value differ for fractions: 0.5 turns "hidden" on
    // but leaves "additive" off.
    const int whole = TruncToInt(value);
    Kite::McfFile* scene = object.mScene;

    if (key == "x") {
        // An object named "front" ignores "x" but still accepts "y".
        if (object.mName != "front")
            object.fX = f;
    } else if (key == "y") {
        object.fY = f;
    } else if (key == "scale") {
        object.fScaleX = f;
    } else if (key == "scaley") {
        // Clearing bUniform marks the vertical scale as separate; a later "scale" changes only
        // fScaleX and does not set the flag again.
        object.fScaleY = f;
        object.bUniform = false;
    } else if (key == "rotation") {
        object.fAngle = f;
    } else if (key == "alpha") {
        object.fAlpha = f;
    } else if (key == "invisible") {
        object.bInvisible = value > 0;
    } else if (key == "hidden") {
        object.bHidden = value > 0;
    } else if (key == "additive") {
        object.bAdditive = whole > 0;
    } else if (key == "rows" || key == "columns") {
        (key == "rows" ? object.mRows : object.mColumns) = whole;
        // A new row or column count also sets the quad flag and the grid and project entries of
        // the handler cache, so these have to change together.
        object.bQuad = true;
        object.mHandlerCache[kSlotGrid] = 1;
        object.mHandlerCache[kSlotProject] = 1;
    } else if (key == "locked") {
        // Only an exact 0 unlocks. A value of -1 locks, whereas the switches tested with "> 0"
        // treat it as off.
        if (value == 0)
            object.mFlags &= ~kObjectLocked;
        else
            object.mFlags |= kObjectLocked;
    } else if (key == "cmd") {
        RunObjectCommand(object, ValueText(L, valueIndex));
    } else if (key == "play" || key == "stop") {
        PlayObjectAnimation(&object, ValueText(L, valueIndex), key == "play");
    } else if (key == "hint") {
        // The hint time restarts from 0 even when the value turns the hint off.
        object.fHintTime = 0;
        object.bHint = value > 0;
    } else if (key == "fx") {
        // A running game makes the effect through its command; without one
        // it is made here. Replacing an effect while it runs is safe (the
        // old one goes when its own call returns).
        std::string name = ValueText(L, valueIndex);
        Kite::RunningGameAccess* game = Kite::RunningGameAccess::Installed();
        // The local path is also taken when a game is installed but RunEffect answers false.
        if (!game || !game->RunEffect(name, &object))
            Kite::SetObjectEffect(object, Kite::MakeObjectEffect(&object, name, 0));
    } else if (key == "selectbyrect") {
        object.bSelectByRect = whole > 0;
    } else if (key == "alphaspeed") {
        object.fFadeSpeed = f;
    } else if (key == "offsety") {
        // This key, like "offsetx" and "save", changes the scene that owns the object, not the
        // object itself; without a scene it is dropped.
        if (scene)
            scene->fOffsetY = f;
    } else if (key == "offsetx") {
        if (scene)
            scene->fOffsetX = f;
    } else if (key == "trail") {
        object.bTrail = value > 0;
    } else if (key == "before") {
        object.bFxBefore = value > 0;
    } else if (key == "save") {
        if (scene)
            scene->bSave = value > 0;
    } else if (key == "color") {
        ApplyColour(object, ValueText(L, valueIndex));
    } else if (key == "frame") {
        // The scene works out the frame index from the object's name index and the requested
        // number, so an object without a scene keeps its frame.
        if (scene)
            object.mFrame = scene->GetFrameIndex(object.mNameIndex, whole);
    }
    // "z", "rotationy", "rotationz" and unknown keys have no effect.
}

void SetField(lua_State* L, const char* name, double value)
{
    lua_pushnumber(L, static_cast<lua_Number>(value));
    lua_setfield(L, -2, name);
}

void SetIntegerField(lua_State* L, const char* name, long long value)
{
    lua_pushinteger(L, static_cast<lua_Integer>(value));
    lua_setfield(L, -2, name);
}

} // namespace

// Writes a table of properties to an object. Lua gives no fixed order for the keys, so a script
// can't rely on which wins when two of them touch the same field, such as "color" and a "cmd" of
// "blue".
int LuaNative_setobject(lua_State* L)
{
    McfObject* object = SelectedObject(L, 1);
    if (!object || !lua_istable(L, 2))
        return 0;
    // A nil key tells lua_next to start the walk.
    lua_pushnil(L);
    while (lua_next(L, 2) != 0) {
        // Numeric keys are skipped without being converted: lua_tolstring would change such a key
        // in place and break the following lua_next.
        if (lua_type(L, -2) == LUA_TSTRING) {
            size_t length = 0;
            const char* key = lua_tolstring(L, -2, &length);
            // lua_gettop gives the value's absolute index, which still points at it while ApplyKey
            // pushes copies above it.
            ApplyKey(*object, std::string(key, length), L, lua_gettop(L));
        }
        // Drops the value but keeps the key, which lua_next needs to find the next pair.
        lua_pop(L, 1);
    }
    // Done once after all keys, and also for an empty table.
    object->InvalidateQuad();
    return 0;
}

// Returns a table describing an object. An index in range picks that object with the full set of
// fields; otherwise only the two selectors are accepted, and they mean the current object. So
// getobject(-2000) gives the short table for the current object, and getobject(3, -2000) gives it
// for object 3.
int LuaNative_getobject(lua_State* L)
{
    long long selector;
    if (!LuaArgInteger(L, 1, selector))
        return 0;
    McfObject* object = IndexedObject(L, 1);
    long long mode = kSelectAll;
    if (!object) {
        if (selector != kSelectAll && selector != kSelectPosition)
            return 0;
        object = gLuaObject;
        mode = selector;
    }
    if (!object)
        return 0;
    long long explicitMode;
    // A second integer overrides the mode for either kind of target; any value other than -1000
    // gives the short table.
    if (LuaArgInteger(L, 2, explicitMode))
        mode = explicitMode;
    // The current scene is preferred over the object's own, and the sizes and name are then looked
    // up there by the object's index.
    Kite::McfFile* scene = gLuaScene ? gLuaScene : object->mScene;

    lua_newtable(L);
    SetField(L, "x", object->fX);
    SetField(L, "y", object->fY);
    SetField(L, "rotation", object->fAngle);
    SetField(L, "scale", object->fScaleX);
    // Without a scene there is nothing to measure with, so width and height are reported as 0.
    SetField(L, "width", scene ? scene->GetObjectWidth(object->mIndex) : 0);
    SetField(L, "height", scene ? scene->GetObjectHeight(object->mIndex) : 0);
    if (mode == kSelectAll) {
        SetField(L, "ox", object->fHomeX);
        SetField(L, "oy", object->fHomeY);
        SetField(L, "alpha", object->fAlpha);
        SetIntegerField(L, "invisible", object->bInvisible ? 1 : 0);
        SetIntegerField(L, "hidden", object->bHidden ? 1 : 0);
        SetIntegerField(L, "locked", object->IsLocked() ? 1 : 0);
        SetIntegerField(L, "id", object->mIndex);
        const std::string name = scene ? scene->GetObjectName(object->mIndex) : object->mName;
        lua_pushlstring(L, name.data(), name.size());
        lua_setfield(L, -2, "name");
    }
    return 1;
}

int LuaNative_findobject(lua_State* L)
{
    const char* name = nullptr;
    size_t length = 0;
    if (!gLuaScene || !LuaArgText(L, 1, name, length))
        return 0;
    const int index = gLuaScene->FindObjectIndex(std::string(name, length));
    // No match returns no results rather than a negative index, so the script sees nil.
    if (index < 0)
        return 0;
    lua_pushinteger(L, index);
    return 1;
}

int LuaNative_findobjectat(lua_State* L)
{
    if (!gLuaScene)
        return 0;
    // A missing or nil coordinate falls back to the mouse position, so a bare call tests what lies
    // under the cursor.
    double x = gLuaMouseX, y = gLuaMouseY, camera = 0;
    if (!lua_isnoneornil(L, 1))
        LuaArgNumber(L, 1, x);
    if (!lua_isnoneornil(L, 2))
        LuaArgNumber(L, 2, y);
    LuaArgNumber(L, 3, camera);
    // A scene under an open dialog finds nothing.
    if (Kite::DialogService* dialogs = Kite::InstalledDialogService())
        if (dialogs->IsCoveredByDialog(gLuaScene))
            return 0;
    // The zoom switch is global, so it is set for this one hit test and then put back. The early
    // returns all come before the change or after the restore.
    const bool previous = gZoomEnabled;
    gZoomEnabled = camera > 0;
    const int index = gLuaScene->FindObjectAt(TruncToInt(x), TruncToInt(y), 0, 0);
    gZoomEnabled = previous;
    if (index == -1)
        return 0;
    lua_pushinteger(L, index);
    return 1;
}

// Reports the alpha of an object at a point. The coordinates are arguments 2 and 3, because the
// object index comes first, and each defaults to the mouse position.
int LuaNative_getobjectalpha(lua_State* L)
{
    McfObject* object = IndexedObject(L, 1);
    if (!object)
        return 0;
    double x = gLuaMouseX, y = gLuaMouseY;
    if (!lua_isnoneornil(L, 2))
        LuaArgNumber(L, 2, x);
    if (!lua_isnoneornil(L, 3))
        LuaArgNumber(L, 3, y);
    // IndexedObject returns an object only when gLuaScene is set, so no second check is needed
    // here. The scene's atlas takes precedence over the object's own image.
    Kite::Image* image = gLuaScene->mAtlas ? gLuaScene->mAtlas.get() : object->mImage.get();
    const uint32_t alpha = ObjectAlphaAt(object, TruncToInt(x), TruncToInt(y), image, gLuaScene, false);
    lua_pushnumber(L, static_cast<lua_Number>(alpha));
    return 1;
}

