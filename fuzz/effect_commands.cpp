// Attaches one object effect (chosen by the first byte) to an object of a
// small scene, then sends it the remaining bytes as command lines, with an
// update and the three draw hooks after each, drawn for real on a software
// renderer, and the whole scene drawn at the end. A "COUNT=" larger than 1000
// is left out: it asks for that many attempts per update by design.
#include "base/FileUtil.h"
#include "effects/EffectFactory.h"
#include "scene/McfFile.h"
#include "script/LuaHost.h"
#include "support/FuzzDrawing.h"
#include "support/FuzzGameFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const char* const kEffects[] = {"energyhit", "portal", "burn",  "follow_cursor", "dust",  "foundho",
                                "magic",     "fountain", "magichit", "warp",     "shakeflare", "sleep",
                                "flare",     "softcolor", "roots", "sizeout",  "glow"};

bool Prepare()
{
    FuzzDrawContext();
    return PrepareFuzzGameFolder("effects", "function CheckGlobal(c, h) return 0 end",
                                 {{"data/xml/fx.xml",
                                   "<resource>"
                                   "<object><properties name=\"a\" x=\"100\" y=\"80\"/><frame x=\"0\" y=\"0\" w=\"40\" h=\"30\"/></object>"
                                   "<object><properties name=\"b\" x=\"5\" y=\"5\"/></object>"
                                   "</resource>"}});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = Prepare();
    (void)ready;
    if (size < 2)
        return 0;
    Kite::McfFile scene("fx", false);
    scene.bImagesPending = false;
    scene.mAtlas.reset(FuzzAtlas());
    DrawContext* dc = FuzzDrawContext();
    ClearFuzzFrame();
    McfObject* object = scene.GetObject(data[1] & 1);
    if (!object)
        return 0;
    object->fScaleX = static_cast<float>(data[1] >> 1) * 4.0f;
    Kite::SetObjectEffect(*object, Kite::CreateEffect(object, kEffects[data[0] % std::size(kEffects)], 1));
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.size() >= 6 && EqualsNoCase(line.substr(0, 6), "COUNT=") && ParseInt(line.substr(6)) > 1000)
            continue;
        Kite::FxCommand(*object, line);
        Kite::FxUpdate(*object, 3);
        Kite::FxDrawBehind(*object, dc);
        Kite::FxDraw(*object, dc);
        Kite::FxDrawExtra(*object, dc);
    }
    scene.Draw(dc);
    dc->Flush();
    return 0;
}
