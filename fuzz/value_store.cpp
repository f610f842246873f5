// Feeds arbitrary bytes to the store reader and writes back what it read.
#include "base/ValueStore.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ValueStore store;
    store.Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    ValueStore copy;
    for (const auto& [key, value] : store.Strings())
        copy.WriteString(key.c_str(), value.c_str());
    for (const auto& [name, number] : store.Numbers())
        copy.WriteNumber(name.c_str(), number);
    ValueStore again;
    again.Parse(copy.Serialize());
    return 0;
}
