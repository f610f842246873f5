#include "natives/ArgDefaults.h"
#include "natives/LuaNatives.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/ValueStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

// The script function "copyfile": copies a file of the game folder to
// another place in it. Both paths are relative to the game folder and keep
// their case; the source is read whole before the destination is replaced
// atomically, so a copy onto itself or a failed read loses nothing.

namespace {

// '\' becomes '/'; false for an empty path and one that leaves the game
// folder.
bool GameFolderPath(std::string& path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return !path.empty() && !LeavesGameFolder(path);
}

bool ReadRegularFile(const std::string& path, std::string& out)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return false;
    out = std::move(bytes).str();
    return true;
}

} // namespace

int LuaNative_copyfile(lua_State* L)
{
    std::string source, destination;
    if (!TextArg(L, 1, source) || !TextArg(L, 2, destination))
        return 0;
    if (!GameFolderPath(source)) {
        LogBadData(source, "copyfile: the source is not a path inside the game folder");
        return 0;
    }
    if (!GameFolderPath(destination)) {
        LogBadData(destination, "copyfile: the destination is not a path inside the game folder");
        return 0;
    }
    std::string bytes;
    if (!ReadRegularFile(source, bytes)) {
        LogBadData(source, "copyfile: the source is not a readable file");
        return 0;
    }
    if (!WriteFileAtomic(destination, bytes))
        LogBadData(destination, "copyfile: the destination cannot be written");
    return 0;
}
