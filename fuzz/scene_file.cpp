// Loads one scene file of arbitrary bytes, then runs a few updates, events,
// hit tests and a save and load of its state.
#include "base/ValueStore.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "support/FuzzGameFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

bool Prepare()
{
    return PrepareFuzzGameFolder("scene",
                                 "function CheckGlobal(c, h) local t = rawget(_G, c) "
                                 "if type(t) ~= 'table' or type(t[h]) ~= 'function' then return 0 end t[h]() return 1 end");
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
        ValueStore store;
        scene.SaveState(store, 7);
        ValueStore read;
        read.Parse(store.Serialize());
        scene.LoadState(read, 7);
    }
    UpdateLua(1);
    return 0;
}
