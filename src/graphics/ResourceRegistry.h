#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Kite {
class Image;
class Font;
}

// The resource list "properties/resources.xml": shared images named by id
// ("IMAGE_" followed by the element's id). Lookups that miss fall back to
// image lookup by path, fonts to the small font.
class ResourceRegistry {
public:
    ResourceRegistry();
    ~ResourceRegistry();
    ResourceRegistry(const ResourceRegistry&) = delete;
    ResourceRegistry& operator=(const ResourceRegistry&) = delete;

    // Appends the images of the file. False when the file cannot be read or
    // parsed; a document without the "variables" root adds nothing.
    bool LoadXml(const std::string& fileName);
    bool Load(const std::string& fileName) { return LoadXml(fileName); }

    // The first listed image whose id equals the argument exactly, else a new
    // image by path (ImageSource::GetImage), else null.
    Kite::Image* GetImage(const std::string& id);
    // Fonts by name; nothing adds to the list, so this is gSmallFont.
    Kite::Font* GetFont(const std::string& name);

    // Resource groups: every group loads at once and holds nothing.
    bool LoadResourceGroup(const std::string&) { return true; }
    int GetGroupSize(const std::string&) { return 0; }

    // Decodes base + ".jpg", ".tga" or ".gif" (in this order), applies the
    // alpha mask base + "_.jpg" or "_.gif" where one exists and commits the
    // pixels to a texture. True when the image now has a texture.
    static bool LoadImageFile(Kite::Image* image, const std::string& base);

    std::vector<std::unique_ptr<Kite::Font>> mFonts;
    std::vector<std::unique_ptr<Kite::Image>> mImages;
};
