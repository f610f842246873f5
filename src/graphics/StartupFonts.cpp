/*
 * Fills the global font and image pointers at start-up and clears them again at shutdown. Font
 * paths are chosen from the language and the application's strings, while images are looked up by
 * id in a resource list or, without one, through the application. The globals only borrow: every
 * font made here goes into one owning list, and a fetched image goes into a second one unless the
 * resource list already holds it. One teardown therefore resets the pointers and empties both
 * lists together.
 */
#include "graphics/StartupFonts.h"

#include "base/FileUtil.h"
#include "base/StringSource.h"
#include "graphics/Image.h"
#include "graphics/ImageFont.h"
#include "graphics/ImageSource.h"
#include "graphics/ResourceRegistry.h"

#include <memory>
#include <vector>

Kite::ImageFont* gSmallFont = nullptr;
Kite::ImageFont* gMedFont = nullptr;
Kite::ImageFont* gBigFont = nullptr;

Kite::Image* gImageFireworks = nullptr;
Kite::Image* gImageFlare = nullptr;
Kite::Image* gImageLensFlare = nullptr;
Kite::Image* gImageSmoke = nullptr;
Kite::Image* gImageSmokeSmall = nullptr;

namespace {

// Fonts and images made here by path (the resource list owns its own
// images). They live until the process ends: no destructor may run after the
// renderer is gone, so the lists themselves are never destroyed at exit.
std::vector<std::unique_ptr<Kite::ImageFont>>& OwnedFonts()
{
    static auto* fonts = new std::vector<std::unique_ptr<Kite::ImageFont>>();
    return *fonts;
}

std::vector<std::unique_ptr<Kite::Image>>& OwnedImages()
{
    static auto* images = new std::vector<std::unique_ptr<Kite::Image>>();
    return *images;
}

// A list passed in wins over the installed source's own. The result can still be null, and
// FetchImage then takes its other route.
ResourceRegistry* Resources(ResourceRegistry* given)
{
    if (given)
        return given;
    Kite::ImageSource* source = Kite::ImageSource::Installed();
    return source ? source->GetResources() : nullptr;
}

// Compares addresses, not ids. Without a list nothing counts as listed, so FetchImage takes
// ownership of what it found.
bool IsListed(ResourceRegistry* resources, const Kite::Image* image)
{
    if (!resources)
        return false;
    for (const auto& listed : resources->mImages)
        if (listed.get() == image)
            return true;
    return false;
}

Kite::Image* FetchImage(ResourceRegistry* resources, const std::string& id)
{
    Kite::Image* image = nullptr;
    if (resources)
        image = resources->GetImage(id);
    else
        image = Kite::GetAppImage(id);
    // A listed image already has a unique_ptr in the resource list; taking it here as well would
    // delete it twice.
    if (image && !IsListed(resources, image))
        OwnedImages().emplace_back(image);
    return image;
}

Kite::ImageFont* MakeFont(const std::string& path)
{
    auto font = std::make_unique<Kite::ImageFont>(Kite::ImageSource::Installed(), path);
    Kite::ImageFont* raw = font.get();
    // The raw pointer is taken before the move, which leaves the local one null; it stays valid
    // until the owning list is cleared.
    OwnedFonts().push_back(std::move(font));
    return raw;
}

} // namespace

bool LoadInitFonts(ResourceRegistry*)
{
    gSmallFont = nullptr;
    const Kite::StringSource* strings = Kite::StringSource::Installed();
    const bool russian = strings && strings->GetLanguage() == "ru1";
    const char* defaultPattern = russian ? "ru/data/fonts/philosopher%dbold.txt" : "data/fonts/philosopher%dbold.txt";
    const char* namedPattern = russian ? "ru/data/fonts/%s.txt" : "data/fonts/%s.txt";

    // An empty string selects the sized default: SMALL_FONT empty with size 20 gives
    // "data/fonts/philosopher20bold.txt". A name such as "abc" gives "data/fonts/abc.txt", and the
    // size is then ignored.
    auto pathFor = [&](const char* key, int pointSize) {
        std::string name = Kite::GetAppString(key);
        return name.empty() ? FormatString(defaultPattern, pointSize) : FormatString(namedPattern, name.c_str());
    };
    gSmallFont = MakeFont(pathFor("SMALL_FONT", 20));
    gMedFont = MakeFont(pathFor("MED_FONT", 25));
    std::string bigName = Kite::GetAppString("BIG_FONT");
    // The medium font must already exist at this point. Sharing it adds no second entry to the
    // owning list, so the object is still deleted only once.
    if (!bigName.empty() && !russian)
        gBigFont = gMedFont;
    else
        gBigFont = MakeFont(pathFor("BIG_FONT", 30));
    return true;
}

bool FetchEffectImages(ResourceRegistry* given)
{
    ResourceRegistry* resources = Resources(given);
    gImageFireworks = FetchImage(resources, "Data/images/fireworks");
    gImageFlare = FetchImage(resources, "Data/images/flare");
    gImageLensFlare = FetchImage(resources, "Data/images/lensflare");
    gImageSmoke = FetchImage(resources, "IMAGE_SMOKE");
    gImageSmokeSmall = FetchImage(resources, "IMAGE_SMOKESMALL");
    return true;
}

bool FetchSplashImage(ResourceRegistry* given)
{
    // Only a look-up: the Board loads its splash images itself.
    FetchImage(Resources(given), "Data/images/splash");
    return true;
}

void FreeStartupResources()
{
    // Reset before the lists are cleared, so that no global points at a deleted object. The
    // pointers to listed images are dropped too, though those images stay with the resource list.
    gSmallFont = gMedFont = gBigFont = nullptr;
    gImageFireworks = gImageFlare = gImageLensFlare = gImageSmoke = gImageSmokeSmall = nullptr;
    OwnedFonts().clear();
    OwnedImages().clear();
}
