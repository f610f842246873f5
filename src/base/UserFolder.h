#pragma once
#include "base/Installable.h"

#include <string>

namespace Kite {

// The per-user data folder of the running game (settings and profiles), for
// the layers below the application.
class UserFolder : public Installable<UserFolder> {
public:
    // The folder with a trailing separator; empty when SDL gives none.
    virtual std::string GetUserDataFolder() const = 0;
};

// SDL's per-user folder for the organisation "Amber Kite Studio" and the
// product (the organisation's own folder for an empty product); empty when
// SDL gives none.
std::string UserDataFolderFor(const std::string& product);

// The installed folder, or the organisation's folder without an application.
std::string CurrentUserDataFolder();

} // namespace Kite
