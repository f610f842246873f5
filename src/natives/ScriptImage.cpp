/*
 * Asks the installed cache for the image at the argument's path; without a cache or a path it
 * returns null and logs nothing.
 */
#include "natives/ScriptImage.h"

#include "graphics/ImageCache.h"
#include "graphics/ImageSource.h"
#include "natives/ArgDefaults.h"

#include <string>

Kite::Image* ScriptImage(lua_State* L, int arg)
{
    std::string path;
    Kite::ImageCache* cache = Kite::ImageCache::Installed();
    if (!cache || !NameArg(L, arg, path))
        return nullptr;
    Kite::Image* image = cache->GetCachedImage(path);
    if (!image)
        Kite::LogMissingImage(path);
    return image;
}
