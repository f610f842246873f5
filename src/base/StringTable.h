#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Kite {

// The string table: "string" elements (with "name" and "val") under the root
// "variables" of "default.xml" and the language's "lang.xml". Keys keep the
// order in which they were first set; a later file replaces values in place.
class StringTable {
public:
    // Adds or replaces the strings of the file. False when the file cannot
    // be read or parsed; a document without the "variables" root adds
    // nothing.
    bool LoadStrings(const std::string& path);
    std::string GetString(const std::string& key) const;
    const std::string* FindString(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);

    std::vector<std::pair<std::string, std::string>> mStrings;
};

} // namespace Kite
