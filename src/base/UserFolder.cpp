/*
 * Finds the per-user data folder, asking the installed UserFolder first and SDL when none is
 * installed.
 */
#include "base/UserFolder.h"

#include <SDL.h>

namespace Kite {

namespace {
constexpr const char* kOrganisation = "Amber Kite Studio";
} // namespace

std::string UserDataFolderFor(const std::string& product)
{
    char* path = SDL_GetPrefPath(kOrganisation, product.c_str());
    if (!path)
        return std::string();
    // SDL allocated the path, so it is copied before SDL_free releases it.
    std::string out(path);
    SDL_free(path);
    return out;
}

std::string CurrentUserDataFolder()
{
    const UserFolder* folder = UserFolder::Installed();
    return folder ? folder->GetUserDataFolder() : UserDataFolderFor("");
}

} // namespace Kite
