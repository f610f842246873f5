// Feeds arbitrary bytes to the string table loader as "default.xml".
#include "base/StringTable.h"
#include "support/FuzzTempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Made once; each input then overwrites the same file.
    static const std::string folder = MakeFuzzTempFolder("strings");
    const std::string path = folder + "/default.xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    Kite::StringTable table;
    // Needs the file closed first, so that buffered bytes are written. When opening failed, it
    // meets the previous input's file or none.
    table.LoadStrings(path);
    return 0;
}
