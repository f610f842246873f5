// Feeds arbitrary bytes to the string table loader as "default.xml".
#include "app/AppBase.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = [] {
        char templ[] = "/tmp/kite-fuzz-strings-XXXXXX";
        const char* made = mkdtemp(templ);
        return std::string(made ? made : "/tmp");
    }();
    const std::string path = folder + "/default.xml";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // One application base for the whole run: making one opens the audio
    // device, which would dominate every input.
    static Kite::AppBase app;
    app.mStrings.clear();
    app.LoadStrings(path);
    return 0;
}
