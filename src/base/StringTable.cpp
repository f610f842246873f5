/*
 * Keeps key/value strings in a vector that is searched from the front, and fills it from XML
 * documents. Loading goes through SetString, so a key that is set again keeps its place and takes
 * the newer value. GetAppString does not touch a StringTable itself: it asks whichever
 * StringSource is installed.
 */
#include "base/StringTable.h"

#include "base/FileUtil.h"
#include "base/StringSource.h"

#include <tinyxml.h>

namespace Kite {

bool StringTable::LoadStrings(const std::string& path)
{
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, path))
        return false;
    TiXmlElement* root = doc.FirstChildElement("variables");
    if (!root)
        return true;
    for (TiXmlElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::string_view(e->Value()) != "string")
            continue;
        const char* name = e->Attribute("name");
        const char* val = e->Attribute("val");
        SetString(name ? name : "", val ? val : "");
    }
    return true;
}

// The pointer refers into mStrings, so a later SetString that adds a key can invalidate it.
const std::string* StringTable::FindString(const std::string& key) const
{
    for (const auto& [k, v] : mStrings)
        if (k == key)
            return &v;
    return nullptr;
}

std::string StringTable::GetString(const std::string& key) const
{
    const std::string* v = FindString(key);
    return v ? *v : std::string();
}

void StringTable::SetString(const std::string& key, const std::string& value)
{
    for (auto& [k, v] : mStrings) {
        if (k == key) {
            v = value;
            return;
        }
    }
    mStrings.emplace_back(key, value);
}

std::string GetAppString(const std::string& key)
{
    const StringSource* strings = StringSource::Installed();
    return strings ? strings->GetString(key) : std::string();
}

} // namespace Kite
