#include "menu/MainMenu.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/TruncToInt.h"
#include "base/UserFolder.h"
#include "base/ValueStore.h"
#include "game/AppServices.h"
#include "script/LuaHost.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Kite {

namespace {

// Only 0.profile to 4.profile are ever listed, so only they are used.
constexpr int kProfileFiles = 5;
// Names are stored with a one-byte length.
constexpr size_t kMaxNameBytes = ValueStore::kMaxText;
// How long a save waits for another game process's hold on the profiles
// (each wait 10 ms): the holder only chooses a file and writes it.
constexpr int kLockWaits = 500;

std::string ProfileFile(int n) { return FormatString("%d.profile", n); }

// "%02d:%02d" of the hours and the minutes of a play time in seconds.
std::string PlayTimeText(float seconds)
{
    const float minutes = seconds / 60;
    return FormatString("%02d:%02d", TruncToInt(minutes / 60), TruncToInt(minutes) % 60);
}

bool SaveStore(const ValueStore& store, const std::string& name)
{
    errno = 0;
    if (store.Save(name.c_str()))
        return true;
    const int error = errno;
    LogBadData(ValueStore::StorePath(name.c_str()),
               std::string("cannot write the store: ") + (error ? std::strerror(error) : "unknown error"));
    return false;
}

// Holds the lock of the per-user folder while a profile file is chosen and
// written or emptied: two game processes sharing the folder then never take
// one free file for two new profiles, and each sees the files as the other
// left them. A process that keeps the lock (stopped) is waited for a few
// seconds; a folder without locks is written without.
class ProfileFolderLock {
public:
    ProfileFolderLock()
    {
        const std::string folder = CurrentUserDataFolder();
        if (folder.empty())
            return;
        mFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (mFd < 0)
            return;
        for (int waits = 0; ::flock(mFd, LOCK_EX | LOCK_NB) != 0; ++waits) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waits >= kLockWaits) {
                LogBadData(folder, "the profiles cannot be locked against other game processes; written without");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~ProfileFolderLock()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    ProfileFolderLock(const ProfileFolderLock&) = delete;
    ProfileFolderLock& operator=(const ProfileFolderLock&) = delete;

private:
    int mFd = -1;
};

// The name stored in a profile file; false when the file holds no profile
// (missing, empty or unreadable).
bool ReadProfileName(const std::string& file, std::string& name)
{
    ValueStore store;
    if (!store.Load(file.c_str(), ValueStore::Entries::Strings))
        return false;
    name = store.ReadString("PROFILE_NAME");
    return true;
}

// Marks that the running game is being saved or loaded, for the whole call.
class GameStoreUse {
public:
    explicit GameStoreUse(bool& busy) : mBusy(busy), mWas(busy) { mBusy = true; }
    ~GameStoreUse() { mBusy = mWas; }
    GameStoreUse(const GameStoreUse&) = delete;
    GameStoreUse& operator=(const GameStoreUse&) = delete;

private:
    bool& mBusy;
    bool mWas;
};

} // namespace

int MainMenu::ListProfiles()
{
    mProfiles.clear();
    int answer = -1;
    for (int n = 0; n < kProfileFiles; ++n) {
        const std::string file = ProfileFile(n);
        ValueStore store;
        if (!store.Load(file.c_str()))
            continue;
        ProfileSummary summary;
        summary.mFileName = file;
        summary.mName = store.ReadString("PROFILE_NAME");
        summary.Load(store);
        mProfiles.push_back(summary);
        if (summary.mName == mProfileName) {
            mProfile = summary;
            answer = static_cast<int>(mProfiles.size());
        }
    }

    for (size_t i = 0; i < mProfiles.size(); ++i) {
        const int j = static_cast<int>(i) + 1;
        SetLuaString(FormatString("SAVE_GAME_%d", j).c_str(), mProfiles[i].mName);
        SetLuaString(FormatString("SAVE_GAME_%d_TIME", j).c_str(), PlayTimeText(mProfiles[i].fGlobalTime));
    }
    SetLuaNumber("SAVE_GAME_SIZE", static_cast<double>(mProfiles.size()));
    SetLuaNumber("SAVE_GAME_CURRENT_PROFILE", answer);
    return mProfiles.empty() ? -1 : answer;
}

std::string MainMenu::FreeProfileFile() const
{
    // Free means missing or empty; a file that exists but cannot be read
    // is somebody's profile all the same.
    for (int n = 0; n < kProfileFiles; ++n) {
        const std::string file = ProfileFile(n);
        std::error_code ec;
        const std::filesystem::path path(ValueStore::StorePath(file.c_str()));
        const bool exists = std::filesystem::exists(path, ec);
        if (ec)
            continue;
        if (!exists)
            return file;
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && size == 0)
            return file;
    }
    return std::string();
}

std::string MainMenu::ProfileFileFor(const std::string& name)
{
    std::string stored;
    if (const ProfileSummary* listed = FindListedProfile(name))
        if (!ReadProfileName(listed->mFileName, stored) || EqualsNoCase(stored, name))
            return listed->mFileName;
    // Unlisted, or the listed file holds another name now: another game
    // process changed the files since they were listed.
    for (int n = 0; n < kProfileFiles; ++n)
        if (ReadProfileName(ProfileFile(n), stored) && EqualsNoCase(stored, name))
            return ProfileFile(n);
    return FreeProfileFile();
}

ProfileSummary* MainMenu::FindListedProfile(const std::string& name)
{
    for (ProfileSummary& listed : mProfiles)
        if (EqualsNoCase(listed.mName, name))
            return &listed;
    return nullptr;
}

ProfileSummary* MainMenu::ListedProfile(const std::string& position)
{
    const int n = ParseInt(position);
    if (n < 1 || n > static_cast<int>(mProfiles.size()))
        return nullptr;
    return &mProfiles[static_cast<size_t>(n - 1)];
}

bool MainMenu::SaveProfile(const std::string& name, bool relist)
{
    if (name.empty())
        return false;
    if (name.size() > kMaxNameBytes) {
        LogBadData("profile", "a profile name of 255 bytes or more is not saved");
        return false;
    }
    // A save started while the game is being saved or loaded (an autosave
    // on the screen change of a load) would write a half-made game.
    if (bGameStoreBusy)
        return false;

    // Asked first without the lock, so that a save with no file to go to
    // does not run the game's save either.
    auto noFile = [&name] {
        LogBadData("profile", "five profiles exist; \"" + name + "\" is not saved");
        return false;
    };
    if (!FindListedProfile(name) && ProfileFileFor(name).empty())
        return noFile();

    ValueStore store;
    store.WriteString("PROFILE_NAME", name.c_str());
    mProfile.Save(store);
    if (mPlayer) {
        GameStoreUse use(bGameStoreBusy);
        mPlayer->Save(store);
    }
    // The game's save runs scripts, which may list the profiles again.
    const ProfileSummary* listed = FindListedProfile(name);
    const std::string listedFile = listed ? listed->mFileName : std::string();
    {
        ProfileFolderLock lock;
        const std::string file = ProfileFileFor(name);
        if (file.empty())
            return noFile();
        if (!SaveStore(store, file))
            return false;
        // A profile written to a file it was not listed in is listed at
        // once, also without the relist flag: the next save (an autosave)
        // would otherwise look for its file again.
        if (!relist && file == listedFile)
            return true;
    }
    ListProfiles();
    return true;
}

void MainMenu::DeleteProfile(const std::string& position)
{
    const ProfileSummary* listed = ListedProfile(position);
    if (!listed)
        return;
    const std::string file = listed->mFileName;
    const ProfileSummary* current = FindListedProfile(mProfileName);
    const bool wasCurrent = current && current->mFileName == file;
    bool deleted = false;
    {
        ProfileFolderLock lock;
        // Only while the file still holds the listed profile: another game
        // process may have deleted it and put a new one there since.
        std::string stored;
        if (ReadProfileName(file, stored) && stored == listed->mName) {
            // An empty file is no profile: it leaves every later listing.
            const std::string path = ValueStore::StorePath(file.c_str());
            deleted = OpenFile(path, "wb") != nullptr;
            if (!deleted)
                LogBadData(path, "cannot empty the profile file");
        }
    }
    ListProfiles();
    if (!deleted || !wasCurrent)
        return;
    // The deleted player is no longer current nor the last profile: the
    // first one left takes its place, as if selected. With none left, or
    // while a game runs (whose saves must not go into another player's
    // file), no profile is current.
    if (!mProfiles.empty() && !mPlayer) {
        mProfile = mProfiles.front();
        mProfileName = mProfile.mName;
    } else {
        mProfileName.clear();
        mProfile = ProfileSummary();
    }
    SaveLastProfile(mProfileName);
    ListProfiles();
}

bool MainMenu::LoadGame(const std::string& name)
{
    const ProfileSummary* listed = FindListedProfile(name);
    if (!listed)
        return false;
    // A copy: the game's scripts may list the profiles again meanwhile.
    const ProfileSummary summary = *listed;
    mProfileName = summary.mName;
    mProfile = summary;
    ValueStore store;
    if (!store.Load(summary.mFileName.c_str()))
        return false;
    if (!mPlayer)
        return true;
    GameStoreUse use(bGameStoreBusy);
    return mPlayer->Load(store);
}

void MainMenu::LoadLastProfile(std::string& name)
{
    ValueStore store;
    if (!store.Load("last.profile"))
        return;
    name = store.ReadString("LASTPROFILE");
    bDisableRate = store.ReadNumber("DISABLERATE") > 0;
}

void MainMenu::SaveLastProfile(const std::string& name)
{
    ValueStore store;
    store.WriteString("LASTPROFILE", name.c_str());
    store.WriteFlag("DISABLERATE", bDisableRate);
    SaveStore(store, "last.profile");
}

void MainMenu::SaveAtExit()
{
    if (bStarting)
        return;
    if (mProfileName.empty())
        mProfileName = GetAppString("DEFAULT_PLAYER");
    if (mProfileName.empty())
        return;
    if (mPlayer)
        SaveProfile(mProfileName, true);
    SaveLastProfile(mProfileName);
}

} // namespace Kite
