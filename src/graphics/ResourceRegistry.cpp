/*
 * Appends the images an XML list names and finds them by a linear search from the front, so the
 * first of two equal ids wins, with fallbacks for names not listed.
 */
#include "graphics/ResourceRegistry.h"
#include "base/FileUtil.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/ImageFont.h"
#include "graphics/ImageSource.h"
#include "graphics/StartupFonts.h"

#include <tinyxml.h>

// Defined here because deleting through the unique_ptr lists needs Image and Font as complete
// types.
ResourceRegistry::ResourceRegistry() = default;
ResourceRegistry::~ResourceRegistry() = default;

bool ResourceRegistry::LoadXml(const std::string& fileName)
{
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, fileName))
        return false;
    TiXmlNode* root = doc.FirstChild("variables");
    if (!root)
        return true; // no root element: an empty list
    for (TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        if (element->ValueStr() != "Image")
            continue;
        const char* id = element->Attribute("id");
        const char* path = element->Attribute("path");
        if (path && RefuseOutsideGameFolder(path, "image"))
            continue;
        auto image = std::make_unique<Kite::Image>(std::string("data/images/") + (path ? path : ""));
        // LOGO becomes IMAGE_LOGO; a missing id leaves just IMAGE_.
        image->mId = std::string("IMAGE_") + (id ? id : "");
        mImages.push_back(std::move(image));
    }
    return true;
}

Kite::Image* ResourceRegistry::GetImage(const std::string& id)
{
    for (const auto& image : mImages)
        if (image->mId == id)
            return image.get();
    // Unlike a listed image, one from here is new, owned by the caller and not added to mImages.
    return Kite::GetAppImage(id);
}

Kite::Font* ResourceRegistry::GetFont(const std::string& name)
{
    for (const auto& font : mFonts)
        if (font->mName == name)
            return font.get();
    return gSmallFont;
}
