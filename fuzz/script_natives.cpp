// Arbitrary bytes as calls of the script functions: each call is a function
// (one byte), a count of arguments (one byte) and the arguments, each a kind
// from a table (one byte) or a short text of a safe alphabet taken from the
// input. The calls run against a fixture scene made current, on a software
// renderer, and the scene is updated and drawn afterwards. A call that
// raises a script error stops the run.
#include "app/GameApp.h"
#include "base/Globals.h"
#include "graphics/DrawContext.h"
#include "menu/Dialogs.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "support/FuzzFrames.h"
#include "support/FuzzGameFolder.h"

#include <SDL.h>
#include <lua.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Looked up as Lua globals by a byte modulo the count: with 44 names, byte 50 picks index 6,
// getobject. A name that is not installed yields nil, and calling that aborts the run. Reordering
// the list changes what existing inputs do.
const char* const kNatives[] = {
    "write", "read", "writes", "reads", "getitem", "getparam", "getobject", "setobject", "addaction", "getrect",
    "setrect", "getrectuv", "setrectuv", "findobject", "xmlopen", "xmlclose", "xmlfirst", "xmlvalue", "xmlnext",
    "xmlattribute", "setmcf", "makemcf", "cursor", "domodal", "endmodal", "findobjectat", "getobjectalpha", "draw",
    "drawimage", "drawimagef", "getimagedata", "getimagesize", "batchdraw", "update", "stringwidth", "cmd",
    "executecmd", "action", "console", "delay", "print", "copyfile", "setstring", "getstring"};
constexpr int kNativeCount = static_cast<int>(sizeof(kNatives) / sizeof(kNatives[0]));

// Mixes names the fixture defines (room, lamp, front, idle, _ping, note) with numbers as text, an
// empty text and one with a zero byte inside.
const char* const kTexts[] = {"room",  "lamp",  "front",      "1",      "pic",   "current", "_mousedown",
                              "_ping", "play",  "idle",       "x",      "frame", "rows",    "color",
                              "10,20", "hint",  "location",   "lock",   "sfx",   "ALL",     "wallpaper3",
                              "-7",    "2.5",   "data/shared/pic", "note", "",     "a\0b"};
constexpr int kTextCount = static_cast<int>(sizeof(kTexts) / sizeof(kTexts[0]));

// Keys of the tables handed to the functions.
const char* const kKeys[] = {"x", "y", "scale", "scaley", "rotation", "alpha", "invisible", "hidden", "additive",
                             "rows", "columns", "locked", "cmd", "play", "hint", "fx", "offsetx", "offsety",
                             "color", "frame", "stop", "x1", "y1", "x2", "y3", "y4"};
constexpr int kKeyCount = static_cast<int>(sizeof(kKeys) / sizeof(kKeys[0]));

// Walks the input without owning it. Past the end Byte gives 0 and does not advance, so a call cut
// short is still complete: a missing count means no arguments, a missing kind means nil.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
};

// Writes an uncompressed 32-bit TGA, top row first, filled with one colour. Width and height must
// fit in 16 bits.
void WriteImage(const std::string& base, int width, int height, uint32_t argb)
{
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = static_cast<char>(width & 0xFF);
    tga[13] = static_cast<char>(width >> 8);
    tga[14] = static_cast<char>(height & 0xFF);
    tga[15] = static_cast<char>(height >> 8);
    tga[16] = 32;
    tga[17] = 0x28;
    // TGA stores blue, green, red, alpha, which is ARGB from the low byte up: 0xFF804020 becomes
    // 20 40 80 FF.
    for (int i = 0; i < width * height; ++i)
        for (int shift : {0, 8, 16, 24})
            tga.push_back(static_cast<char>((argb >> shift) & 0xFF));
    WriteFuzzFile(base + ".tga", tga);
    WriteFuzzFile(base + ".gif", "placeholder");
}

// Pushes one argument; nested tells whether a table may be made.
void PushArgument(lua_State* L, Reader& in, bool nested)
{
    const uint8_t kind = in.Byte();
    // The low four bits choose the kind and bit 0x10 the variant: 0x03 gives the smallest integer,
    // 0x13 the largest. Every branch must push exactly one value, because the caller passes its
    // argument count to lua_pcall.
    switch (kind % 16) {
    case 0: lua_pushnil(L); break;
    case 1: lua_pushboolean(L, kind & 0x10); break;
    case 2: lua_pushinteger(L, static_cast<int8_t>(in.Byte())); break;
    case 3: lua_pushinteger(L, (kind & 0x10) ? LUA_MAXINTEGER : LUA_MININTEGER); break;
    // A signed byte in quarters, from -32 to 31.75: 0xFE is -2 and becomes -0.5.
    case 4: lua_pushnumber(L, static_cast<int8_t>(in.Byte()) / 4.0); break;
    case 5: lua_pushnumber(L, (kind & 0x10) ? HUGE_VAL : -HUGE_VAL); break;
    case 6: lua_pushnumber(L, NAN); break;
    case 7: lua_pushnumber(L, (kind & 0x10) ? 1e300 : -1e300); break;
    case 8:
    case 9: {
        const char* text = kTexts[in.Byte() % kTextCount];
        // strlen would cut the text with the inner zero to one character, so it is recognised by
        // its start and given length 3. A plain "a" added to kTexts would match too and be read
        // past its end.
        lua_pushlstring(L, text, text[0] == 'a' && text[1] == '\0' ? 3 : std::strlen(text));
        break;
    }
    case 10: {
        // A short text of letters, digits, '_', ',' and '-': never a script
        // that could loop (texts reach "delay" and "addaction").
        static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789_,-";
        std::string text;
        const int length = in.Byte() % 12;
        for (int i = 0; i < length; ++i)
            text.push_back(kAlphabet[in.Byte() % (sizeof(kAlphabet) - 1)]);
        lua_pushlstring(L, text.data(), text.size());
        break;
    }
    // Lua copies the text, so the temporary string may go at the end of the statement.
    case 11: lua_pushstring(L, std::string(10240, 'x').c_str()); break;
    case 12:
        // Fields are pushed with nested false, so tables are one level deep and the recursion
        // stops there.
        if (nested) {
            const int fields = in.Byte() % 6;
            lua_createtable(L, 0, fields);
            for (int i = 0; i < fields; ++i) {
                // The value goes on top of the table, and lua_setfield pops it again. A nil value
                // leaves the key unset, and a repeated key replaces the earlier value.
                PushArgument(L, in, false);
                lua_setfield(L, -2, kKeys[in.Byte() % kKeyCount]);
            }
        } else {
            lua_pushinteger(L, 1);
        }
        break;
    case 13: lua_pushcfunction(L, [](lua_State*) { return 0; }); break;
    default: lua_pushinteger(L, in.Byte() % 4); break;
    }
}

struct Fixture {
    Fixture()
    {
        // Comes first, because it changes the working directory that the relative image paths
        // below depend on, and makes the Lua state.
        PrepareFuzzGameFolder(
            "script_natives",
            "function CheckGlobal(c, h) local t = rawget(_G, c) "
            "if type(t) ~= 'table' or type(t[h]) ~= 'function' then return 0 end t[h]() return 1 end "
            "dofile = nil loadfile = nil require = nil "
            "class_room = {} function class_room._ping() pinged = (pinged or 0) + 1 end",
            {{"data/xml/room.xml",
              "<resource><init script=\"\"><action name=\"_hello\" script=\"hello = 1\"/></init>"
              "<object><properties name=\"front\" x=\"20\" y=\"20\"/><frame x=\"0\" y=\"0\" w=\"8\" h=\"8\"/></object>"
              "<object><properties name=\"lamp\" x=\"40\" y=\"30\"/><frame x=\"8\" y=\"0\" w=\"8\" h=\"8\"/>"
              "<frame x=\"0\" y=\"8\" w=\"8\" h=\"8\"/><animation preset=\"idle\" default=\"1\" loop=\"1\">"
              "<y><key frame=\"0\">0</key><key frame=\"4\">3</key></y></animation></object>"
              "<object><properties name=\"#label\" x=\"10\" y=\"50\"/></object></resource>"},
             {"data/xml/note.xml", "<resource><object><properties name=\"ok\"/></object></resource>"}});
        // 16 x 16 just covers the frames in room.xml, which reach 16 in both directions.
        WriteImage("data/room/room", 16, 16, 0xFF804020u);
        WriteImage("data/shared/pic", 12, 9, 0xFF2040A0u);
        // Must be set before the video subsystem starts, which is when SDL picks its driver; no
        // display is needed then.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            std::abort();
        window = SDL_CreateWindow("fuzz", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        // Stays null when the window failed, so one check covers both.
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (!renderer)
            std::abort();
        gRenderer = renderer;
        gWindow = window;
        app = std::make_unique<Kite::GameApp>();
        app->mRenderer = renderer;
        dc = std::make_unique<DrawContext>();
        dc->SetRenderer(renderer);
        dc->SetWindowSize(64, 64);
        gDrawContext = dc.get();
        // After the app, which installs the unbounded runner this wraps.
        frames = std::make_unique<BoundedFrames>();
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Members are destroyed in reverse order: frames would put the wrapped runner back while the
    // app still exists.
    std::unique_ptr<Kite::GameApp> app;
    std::unique_ptr<DrawContext> dc;
    std::unique_ptr<BoundedFrames> frames;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built on the first input and never deleted, so the global pointers to its window, renderer
    // and context stay valid between inputs.
    static Fixture* fixture = new Fixture();
    lua_State* L = gLuaState;
    if (!L)
        return 0;
    // Gives this input its own eight nested frames; without it, a later input would find them used
    // up by earlier ones.
    fixture->frames->Reset();
    auto scene = std::make_unique<Kite::McfFile>("room", true);
    SetLuaContext(scene.get(), scene->GetObject(1));
    Reader in{data, size};
    // At most 64 calls. More is checked only between calls, so the last one may run out of input
    // and be filled up with zeros.
    for (int call = 0; call < 64 && in.More(); ++call) {
        const int top = lua_gettop(L);
        lua_getglobal(L, kNatives[in.Byte() % kNativeCount]);
        const int count = in.Byte() % 6;
        for (int i = 0; i < count; ++i)
            PushArgument(L, in, true);
        // Natives have to cope with wrong arguments quietly: an error raised for a bad type counts
        // as a failure here.
        if (lua_pcall(L, count, LUA_MULTRET, 0) != LUA_OK) {
            std::fprintf(stderr, "script error from a native: %s\n", lua_tostring(L, -1));
            std::abort();
        }
        // LUA_MULTRET leaves however many results the native returned; dropping them keeps the
        // stack from growing over the calls.
        lua_settop(L, top);
        // The scene belongs to the unique_ptr above, so no native may destroy it.
        if (!Kite::IsLiveScene(scene.get()))
            std::abort();
    }
    // The calls may have changed the context, so it is set back to this scene, now without an
    // object.
    SetLuaContext(scene.get(), nullptr);
    scene->Update(1);
    SetLuaGraphics(fixture->dc.get());
    scene->Draw(fixture->dc.get(), 0);
    scene->Draw(fixture->dc.get(), 1);
    SetLuaGraphics(nullptr);
    fixture->dc->Flush();
    UpdateLua(1);
    // The scene is destroyed on return, so the script context must let go of it first.
    SetLuaContext(nullptr, nullptr);
    // Dialogs opened without waiting stay open until ended: each run starts
    // with none.
    Kite::CloseAllDialogs();
    return 0;
}
