/*
 * Finds the file behind an image path and makes the Image, or hands the request to the installed
 * source, answering null when there is none.
 */
#include "graphics/ImageSource.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "graphics/Image.h"

namespace Kite {

Image* NewImageForPath(const std::string& language, const std::string& path)
{
    if (path.empty())
        return nullptr; // nothing to probe
    if (RefuseOutsideGameFolder(path, "image"))
        return nullptr;
    // The language folder goes first, so with "de" and "a/b" the file de/a/b.jpg wins over a/b.jpg
    // and a/b.gif.
    std::string base = NormalizePath(language + "/" + path);
    bool found = OpenFile(base + ".jpg", "rb") != nullptr;
    if (!found) {
        base = NormalizePath(path);
        found = OpenFile(base + ".jpg", "rb") != nullptr || OpenFile(base + ".gif", "rb") != nullptr;
    }
    if (!found)
        return nullptr;
    // The image gets the base without an extension: the probes only tell that a file opens.
    return new Image(base);
}

Image* GetAppImage(const std::string& path)
{
    ImageSource* source = ImageSource::Installed();
    return source ? source->GetImage(path) : nullptr;
}

Image* GetNamedAppImage(const std::string& path)
{
    ImageSource* source = ImageSource::Installed();
    if (!source)
        return nullptr;
    Image* image = source->GetImage(path);
    if (!image)
        LogMissingImage(path);
    return image;
}

void LogMissingImage(const std::string& path)
{
    // A refused name has its own line.
    if (!path.empty() && !LeavesGameFolder(path))
        LogBadData(NormalizePath(path), "no image file (.jpg or .gif)");
}

} // namespace Kite
