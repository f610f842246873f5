// Arbitrary bytes walked as a script's XML document: the input up to its
// first zero byte is the tag the walk starts at (no zero byte: "notes"), the
// rest (or everything) is the file the script opens.
#include "natives/LuaXml.h"
#include "script/LuaHost.h"
#include "support/FuzzGameFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

const char* const kWalk = R"(
local tag = fuzz_tag
local steps = 0
if xmlopen('data/xml/fuzz.xml') then
  local more = xmlfirst(tag)
  while more and steps < 10000 do
    local value = xmlvalue()
    xmlattribute('id')
    if value then xmlattribute(value) end
    more = xmlnext()
    steps = steps + 1
  end
  xmlvalue()
  xmlattribute('id')
  xmlnext()
end
xmlfirst(tag)
xmlclose()
)";

bool Prepare()
{
    return PrepareFuzzGameFolder("xml", "");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = Prepare();
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string tag = split == std::string::npos ? std::string("notes") : input.substr(0, split);
    WriteFuzzFile("data/xml/fuzz.xml", split == std::string::npos ? input : input.substr(split + 1));
    SetLuaString("fuzz_tag", tag);
    RunLuaString(kWalk, "=walk");
    CloseLuaXml();
    return 0;
}
