#include "natives/ArgDefaults.h"
#include "natives/LuaNatives.h"
#include "natives/LuaXml.h"

#include "base/FileUtil.h"

#include <tinyxml.h>

#include <memory>
#include <string>

// Script functions that walk one XML document: "xmlopen" loads it through
// the file layer, "xmlfirst" picks a top-level node and its first child
// element, "xmlnext" moves along that element's siblings, "xmlvalue" and
// "xmlattribute" read the current element. A document that is missing or
// does not parse gives an empty walk.

TiXmlDocument* gLuaXmlDocument = nullptr;
TiXmlNode* gLuaXmlRoot = nullptr;
TiXmlElement* gLuaXmlElement = nullptr;

namespace {

// Owns the document, so that one left open is freed at exit.
std::unique_ptr<TiXmlDocument>& OwnedDocument()
{
    static std::unique_ptr<TiXmlDocument> document;
    return document;
}

void PushOne(lua_State* L)
{
    lua_pushnumber(L, 1.0);
}

bool HasCurrentElement()
{
    return gLuaXmlDocument && gLuaXmlRoot && gLuaXmlElement;
}

} // namespace

void CloseLuaXml()
{
    gLuaXmlRoot = nullptr;
    gLuaXmlElement = nullptr;
    gLuaXmlDocument = nullptr;
    OwnedDocument().reset();
}

int LuaNative_xmlopen(lua_State* L)
{
    std::string path;
    if (!NameArg(L, 1, path))
        return 0;
    CloseLuaXml();
    OwnedDocument() = std::make_unique<TiXmlDocument>();
    gLuaXmlDocument = OwnedDocument().get();
    if (!LoadXmlFile(*gLuaXmlDocument, path)) {
        // What a broken file left behind is not walked.
        gLuaXmlDocument->Clear();
        return 0;
    }
    PushOne(L);
    return 1;
}

int LuaNative_xmlclose(lua_State* L)
{
    if (!gLuaXmlDocument)
        return 0;
    CloseLuaXml();
    PushOne(L);
    return 1;
}

int LuaNative_xmlfirst(lua_State* L)
{
    std::string tag;
    if (!gLuaXmlDocument || !TextArg(L, 1, tag))
        return 0;
    gLuaXmlRoot = nullptr;
    gLuaXmlElement = nullptr;
    for (TiXmlNode* node = gLuaXmlDocument->FirstChild(); node; node = node->NextSibling()) {
        const char* value = node->Value();
        if (value && tag == value) {
            gLuaXmlRoot = node;
            break;
        }
    }
    if (!gLuaXmlRoot)
        return 0;
    gLuaXmlElement = gLuaXmlRoot->FirstChildElement();
    if (!gLuaXmlElement)
        return 0;
    PushOne(L);
    return 1;
}

int LuaNative_xmlnext(lua_State* L)
{
    if (!HasCurrentElement())
        return 0;
    gLuaXmlElement = gLuaXmlElement->NextSiblingElement();
    if (!gLuaXmlElement)
        return 0;
    PushOne(L);
    return 1;
}

int LuaNative_xmlvalue(lua_State* L)
{
    if (!HasCurrentElement())
        return 0;
    const char* value = gLuaXmlElement->Value();
    lua_pushstring(L, value ? value : "");
    return 1;
}

int LuaNative_xmlattribute(lua_State* L)
{
    std::string name;
    if (!HasCurrentElement() || !NameArg(L, 1, name))
        return 0;
    const char* value = gLuaXmlElement->Attribute(name.c_str());
    if (!value || !*value)
        return 0;
    lua_pushstring(L, value);
    return 1;
}
