/*
 * Answers image lookups with null and releases the texture of each image in mImages.
 */
#include "framework/AppBase.h"
#include "graphics/Image.h"

namespace Kite {

Image* AppBase::GetImage(const std::string&) { return nullptr; }

void AppBase::ReleaseTextures()
{
    for (Image* image : mImages)
        image->ReleaseTexture();
}

} // namespace Kite
