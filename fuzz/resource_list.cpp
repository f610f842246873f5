// Arbitrary bytes as the resource list ("res.xml" of images with ids and
// paths): the list is read and every listed id looked up.
#include "graphics/Image.h"
#include "graphics/ResourceRegistry.h"
#include "support/FuzzTempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = MakeFuzzTempFolder("resources") + "/res.xml";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    ResourceRegistry registry;
    if (registry.LoadXml(path)) {
        registry.GetImage("IMAGE_");
        registry.GetImage("IMAGE_HINT");
        registry.GetImage("nothing");
    }
    return 0;
}
