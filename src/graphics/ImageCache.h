#pragma once
#include "base/Installable.h"

#include <string>

namespace Kite {

class Image;

// The application's cache of shared images, which live until it ends.
class ImageCache : public Installable<ImageCache> {
public:
    // The cached image of the path (compared ignoring case), made on first
    // use; null when no file exists for it. Owned by the cache.
    virtual Image* GetCachedImage(const std::string& path) = 0;
};

} // namespace Kite
