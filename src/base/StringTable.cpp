#include "app/AppBase.h"
#include "base/FileUtil.h"

#include <tinyxml.h>

namespace Kite {

bool AppBase::LoadStrings(const std::string& path)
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

const std::string* AppBase::FindString(const std::string& key) const
{
    for (const auto& [k, v] : mStrings)
        if (k == key)
            return &v;
    return nullptr;
}

std::string AppBase::GetString(const std::string& key) const
{
    const std::string* v = FindString(key);
    return v ? *v : std::string();
}

void AppBase::SetString(const std::string& key, const std::string& value)
{
    for (auto& [k, v] : mStrings) {
        if (k == key) {
            v = value;
            return;
        }
    }
    mStrings.emplace_back(key, value);
}

} // namespace Kite
