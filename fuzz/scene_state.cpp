// Arbitrary store bytes as the saved state of a scene of several objects
// (one animated, one scaled and turned, one holding a nested scene that
// holds the first again while the state is restored and saved): the state
// is restored, then the scene updates, answers hit tests, draws a frame on a
// software renderer (through the nested scene, without the loop back) and
// saves itself.
#include "base/ValueStore.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "support/FuzzDrawing.h"
#include "support/FuzzGameFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool Prepare()
{
    FuzzDrawContext();
    return PrepareFuzzGameFolder(
        "state",
        "function CheckGlobal(c, h) local t = rawget(_G, c) "
        "if type(t) ~= 'table' or type(t[h]) ~= 'function' then return 0 end t[h]() return 1 end "
        "dofile = nil loadfile = nil require = nil print = function() end",
        {{"data/xml/room.xml",
          "<resource><init script=\"\"><action name=\"_load\" script=\"loaded = (loaded or 0) + 1\"/></init>"
          "<object><properties name=\"door\" x=\"40\" y=\"30\"/><frame x=\"0\" y=\"0\" w=\"16\" h=\"16\"/>"
          "<frame x=\"16\" y=\"0\" w=\"16\" h=\"16\"/>"
          "<animation preset=\"open\" default=\"1\" loop=\"1\"><x><key frame=\"0\">0</key><key frame=\"24\">5</key></x>"
          "<f><key frame=\"0\">0</key><key frame=\"12\">1</key></f></animation>"
          "<animation preset=\"close\"><a><key frame=\"0\">255</key><key frame=\"6\">0</key></a></animation></object>"
          "<object><properties name=\"lamp\" x=\"100\" y=\"50\" sx=\"70\" rotation=\"90\"/>"
          "<frame x=\"32\" y=\"0\" w=\"5\" h=\"7\"/></object>"
          "<object><properties name=\"window\" x=\"150\" y=\"80\"/><frame x=\"48\" y=\"0\" w=\"16\" h=\"64\"/></object>"
          "<object><properties name=\"marker\" dummy=\"1\"/></object>"
          "</resource>"},
         {"data/xml/inner.xml",
          "<resource><object><properties name=\"box\" x=\"10\" y=\"10\"/><frame x=\"0\" y=\"0\" w=\"8\" h=\"8\"/>"
          "</object><object><properties name=\"back\" x=\"5\" y=\"5\"/></object></resource>"}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = Prepare();
    (void)ready;
    ValueStore store;
    store.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    {
        Kite::McfFile room("room", false), inner("inner", false);
        for (Kite::McfFile* scene : {&room, &inner}) {
            scene->bImagesPending = false;
            scene->mAtlas.reset(FuzzAtlas());
        }
        if (room.mObjects.size() > 2 && !inner.mObjects.empty()) {
            room.mObjects[2]->mNested = &inner;
            inner.mObjects[0]->mNested = &room;
        }
        room.LoadState(store, 3);
        if (!inner.mObjects.empty())
            inner.mObjects[0]->mNested = nullptr;
        for (int i = 0; i < 2; ++i)
            room.Update(2);
        room.FindObjectAt(40, 30, 0, 0);
        room.FindObjectAt(101, 50, 0, 0);
        for (auto& object : room.mObjects) {
            room.GetObjectWidth(object->mIndex);
            room.GetObjectHeight(object->mIndex);
        }
        ClearFuzzFrame();
        room.Draw(FuzzDrawContext());
        FuzzDrawContext()->Flush();
        if (!inner.mObjects.empty())
            inner.mObjects[0]->mNested = &room;
        ValueStore again;
        room.SaveState(again, 3);
        if (room.mObjects.size() > 2)
            room.mObjects[2]->mNested = nullptr;
        if (!inner.mObjects.empty())
            inner.mObjects[0]->mNested = nullptr;
    }
    UpdateLua(1);
    return 0;
}
