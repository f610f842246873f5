// Fuzz target: the font descriptor language on arbitrary text. Without an
// application no image can be found, so LayerSetImage fails as for a
// missing file; every other command runs.
#include "graphics/FontData.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    Kite::FontData font;
    font.LoadDescriptorText(text);
    size_t total = 0;
    for (const auto& [name, value] : font.mDefineMap)
        total += Kite::DescParser::ElementToString(*value).size();
    for (const auto& layer : font.mFontLayerList)
        total += static_cast<size_t>(layer->mDefaultHeight);
    volatile size_t sink = total;
    (void)sink;
    return 0;
}
