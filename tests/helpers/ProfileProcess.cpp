// Another game process for the profile tests: a main menu on the per-user
// folder given first (with its trailing separator) that runs the menu
// commands given after it, as pairs of text and argument, once a byte
// arrives on its standard input; then it ends. Started fresh (not forked
// from a test program, whose other threads may hold locks), it is a game
// process of its own on the folder the test shares with it.
#include "base/UserFolder.h"
#include "menu/MainMenu.h"

#include <string>
#include <unistd.h>

namespace {

class GivenFolder : public Kite::UserFolder {
public:
    explicit GivenFolder(std::string folder) : mFolder(std::move(folder)) {}
    std::string GetUserDataFolder() const override { return mFolder; }

private:
    std::string mFolder;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    GivenFolder folder(argv[1]);
    Kite::UserFolder::Install(&folder);
    Kite::MainMenu menu(nullptr);
    char go = 0;
    if (::read(0, &go, 1) != 1)
        return 3;
    for (int i = 2; i + 1 < argc; i += 2)
        menu.Command(argv[i], argv[i + 1]);
    Kite::UserFolder::Uninstall(&folder);
    return 0;
}
