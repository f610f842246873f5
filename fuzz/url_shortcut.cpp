// Arbitrary bytes as a shortcut file (".url") beside the executable: what
// the opener would be given is an http or https address without blanks or
// control characters, or nothing at all.
#include "base/FileUtil.h"
#include "base/PlatformExtras.h"
#include "support/FuzzTempFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = MakeFuzzTempFolder("shortcut");
    if (std::FILE* f = std::fopen((folder + "/survey.url").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string target;
    if (ResolveShellTarget(folder, "survey.url", target)) {
        const std::string lower = StringToLower(target);
        if (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)
            __builtin_trap();
        for (unsigned char c : target)
            if (c <= 0x20 || c == 0x7F)
                __builtin_trap();
    }
    return 0;
}
