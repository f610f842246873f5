// Loads one scene file of arbitrary bytes, then runs a few updates, events,
// hit tests, natives called from the scene's script, a drawn frame on a
// software renderer, and a save and load of its state.
#include "base/ValueStore.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "support/FuzzDrawing.h"
#include "support/FuzzGameFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Natives called with the scene as the script's context, on every object,
// with ordinary and hostile numbers.
const char* const kNativeCalls =
    "local odd = {0, 1, -1, 255, 256, 1e10, -1e10, 0/0, math.huge, -math.huge, 2^31, 0.5}\n"
    "local n = 0\n"
    "while getobject(n) do n = n + 1 end\n"
    "for i = 0, n - 1 do\n"
    "  local v = odd[i % #odd + 1]\n"
    "  local o = getobject(i)\n"
    "  getobjectalpha(i, o.x, o.y)\n"
    "  getobjectalpha(i, v, v)\n"
    "  findobjectat(o.x, o.y)\n"
    "  findobjectat(v, -v)\n"
    "  setobject(i, {alpha = v})\n"
    "  setobject(i, {x = v, y = v})\n"
    "  setobject(i, {scale = v, rotation = v})\n"
    "  setobject(i, {color = {v, 0, 0}})\n"
    "  findobject(o.name)\n"
    "end\n";

bool Prepare()
{
    FuzzDrawContext();
    return PrepareFuzzGameFolder("scene",
                                 "function CheckGlobal(c, h) local t = rawget(_G, c) "
                                 "if type(t) ~= 'table' or type(t[h]) ~= 'function' then return 0 end t[h]() return 1 end "
                                 "dofile = nil loadfile = nil require = nil print = function() end");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = Prepare();
    (void)ready;
    if (std::FILE* f = std::fopen("data/xml/fuzz.xml", "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        Kite::McfFile scene("fuzz", false);
        scene.bImagesPending = false;
        scene.mAtlas.reset(FuzzAtlas());
        for (int i = 0; i < 3; ++i)
            scene.Update(2);
        scene.bRectHitTest = true;
        scene.MouseDown(10, 10);
        scene.MouseUp(200, 100);
        for (auto& object : scene.mObjects) {
            scene.SendEvent("_click", object.get());
            scene.GetObjectWidth(object->mIndex);
            scene.GetObjectHeight(object->mIndex);
        }
        ClearFuzzFrame();
        scene.Draw(FuzzDrawContext());
        FuzzDrawContext()->Flush();
        SetLuaContext(&scene, nullptr);
        RunLuaString(kNativeCalls, "=fuzz natives");
        scene.Update(2);
        ClearFuzzFrame();
        scene.Draw(FuzzDrawContext());
        FuzzDrawContext()->Flush();
        ValueStore store;
        scene.SaveState(store, 7);
        ValueStore read;
        read.Parse(store.Serialize());
        scene.LoadState(read, 7);
        SetLuaContext(nullptr, nullptr);
    }
    UpdateLua(1);
    return 0;
}
