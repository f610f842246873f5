#include "app/AppBase.h"
#include "graphics/Image.h"

#include <algorithm>
#include <vector>

namespace Kite {

Image* AppBase::GetImage(const std::string& path)
{
    Image* image = NewImageForPath(mLanguage, path);
    if (image)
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

void AppBase::ForgetImage(const Image* image)
{
    auto it = std::find(mImages.begin(), mImages.end(), image);
    if (it != mImages.end())
        mImages.erase(it);
}

} // namespace Kite
