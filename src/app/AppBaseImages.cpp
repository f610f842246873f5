#include "app/AppBase.h"
#include "base/FileUtil.h"
#include "graphics/Image.h"

#include <vector>

namespace Kite {

Image* AppBase::GetImage(const std::string& path)
{
    if (path.empty())
        return nullptr; // nothing to probe
    // The language folder holds JPEG variants only.
    std::string base = NormalizePath(mLanguage + "/" + path);
    bool found = OpenFile(base + ".jpg", "rb") != nullptr;
    if (!found) {
        base = NormalizePath(path);
        found = OpenFile(base + ".jpg", "rb") != nullptr || OpenFile(base + ".gif", "rb") != nullptr;
    }
    if (!found)
        return nullptr;
    auto* image = new Image(base);
    mImages.push_back(image);
    return image;
}

void AppBase::ReleaseTextures()
{
    // Releasing may flush a pending triangle batch, which touches no list;
    // iterate over a copy all the same.
    for (Image* image : std::vector<Image*>(mImages))
        image->Release();
}

} // namespace Kite
