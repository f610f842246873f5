#pragma once
#include "base/Installable.h"

#include <SDL.h>

#include <string>

class ResourceRegistry;

namespace Kite {

class Image;

// Images by path for the layers below the application, and the list of the
// images it made (their textures are released together).
class ImageSource : public Installable<ImageSource> {
public:
    // A new image for the path (see NewImageForPath), listed and owned by
    // the caller; null when no file exists for it.
    virtual Image* GetImage(const std::string& path) = 0;
    // The resource list of shared images; null when there is none.
    virtual ResourceRegistry* GetResources() = 0;
    // The renderer memory images make their textures on; null until
    // drawing may start.
    virtual SDL_Renderer* GetImageRenderer() const = 0;
    // An image is going away: it leaves the list.
    virtual void ForgetImage(const Image* image) = 0;
};

// A new image for a path when a file exists for it: the path with ".jpg"
// under the language folder (which holds JPEG variants only), else the path
// with ".jpg" or ".gif". Null for an empty path or no file, and for a path
// that leaves the game folder (which is logged).
Image* NewImageForPath(const std::string& language, const std::string& path);

// A new image from the installed source; null without one.
Image* GetAppImage(const std::string& path);
// The same for an image that data, a command or a script names and that
// must exist: a missing one is named in the log.
Image* GetNamedAppImage(const std::string& path);
// Names a path for which no image file exists in the log.
void LogMissingImage(const std::string& path);

} // namespace Kite
