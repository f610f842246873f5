/*
 * Answers script queries about an image: the colour of one pixel as a table, or the size as two
 * integers. Both resolve argument 1 through ScriptImage and return no results when it yields no
 * image.
 */
#include "natives/ArgDefaults.h"
#include "natives/LuaNatives.h"
#include "natives/ScriptImage.h"

#include "base/TruncToInt.h"
#include "graphics/Image.h"

#include <cstdint>
#include <string>

// Script functions that read an image's size and pixels; they decode the
// image when it was never drawn.

namespace {

void SetIntegerField(lua_State* L, const char* name, uint32_t value)
{
    // The push moves the table to -2; lua_setfield pops the value, leaving the table on top for
    // the next field.
    lua_pushinteger(L, static_cast<lua_Integer>(value));
    lua_setfield(L, -2, name);
}

} // namespace

int LuaNative_getimagedata(lua_State* L)
{
    Kite::Image* image = ScriptImage(L, 1);
    if (!image)
        return 0;
    const int x = TruncToInt(NumberOr(L, 2, 0));
    const int y = TruncToInt(NumberOr(L, 3, 0));
    const uint32_t* bits = image->GetBits();
    const int width = image->GetWidth(), height = image->GetHeight();
    if (!bits || x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    // Rows lie one after another, width words each: with width 10, x 3 and y 2 read word 23.
    const uint32_t word = bits[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    lua_createtable(L, 0, 4);
    // Alpha is the highest byte: 0x80FF4020 gives a 128, r 255, g 64, b 32.
    SetIntegerField(L, "a", word >> 24);
    SetIntegerField(L, "r", (word >> 16) & 0xFF);
    SetIntegerField(L, "g", (word >> 8) & 0xFF);
    SetIntegerField(L, "b", word & 0xFF);
    return 1;
}

int LuaNative_getimagesize(lua_State* L)
{
    Kite::Image* image = ScriptImage(L, 1);
    if (!image)
        return 0;
    lua_pushinteger(L, image->GetWidth());
    lua_pushinteger(L, image->GetHeight());
    return 2;
}
