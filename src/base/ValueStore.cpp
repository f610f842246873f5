#include "base/ValueStore.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/UserFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kMaxLength = ValueStore::kMaxText;

class Reader {
public:
    explicit Reader(std::string_view b) : mBytes(b) {}
    bool U32(uint32_t& v)
    {
        if (Left() < 4)
            return false;
        v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(static_cast<unsigned char>(mBytes[mPos + i])) << (8 * i);
        mPos += 4;
        return true;
    }
    bool U8(size_t& v)
    {
        if (Left() < 1)
            return false;
        v = static_cast<unsigned char>(mBytes[mPos++]);
        return true;
    }
    bool Text(size_t n, std::string_view& s)
    {
        if (Left() < n)
            return false;
        s = mBytes.substr(mPos, n);
        mPos += n;
        return true;
    }
    bool F32(float& f)
    {
        uint32_t bits;
        if (!U32(bits))
            return false;
        std::memcpy(&f, &bits, 4);
        return true;
    }
    size_t Left() const { return mBytes.size() - mPos; }

private:
    std::string_view mBytes;
    size_t mPos = 0;
};

// Room to make in a table for a count read from a file: no more entries
// than the bytes left can hold, and never a huge table up front for a
// damaged count (the table still grows as entries come).
size_t TableRoom(uint32_t count, size_t bytesLeft, size_t smallestEntry)
{
    constexpr size_t kMostUpFront = size_t{1} << 16;
    return std::min({size_t{count}, bytesLeft / smallestEntry, kMostUpFront});
}

} // namespace

ValueStore::ValueStore(const char* name)
{
    if (name)
        Load(name);
}

std::string ValueStore::StorePath(const char* name)
{
    std::string folder = Kite::CurrentUserDataFolder();
    if (folder.empty())
        return folder;
    return folder + StringToLower(name ? name : "");
}

void ValueStore::Clear()
{
    bDamaged = false;
    mSource.clear();
    mStrings.Clear();
    mNumbers.Clear();
    mPendingStrings.clear();
    mPendingNumbers.clear();
}

namespace {
// The store's path, or empty (with a log line) when the platform gives no
// per-user folder: stores are then neither read nor written, never in the
// game folder.
std::string StorePathOrLog(const char* name)
{
    std::string path = ValueStore::StorePath(name);
    if (path.empty())
        LogBadData(name, "no per-user data folder; the store is neither read nor written");
    return path;
}
} // namespace

bool ValueStore::Load(const char* name, Entries entries)
{
    if (!name)
        return false;
    Clear();
    std::string path = StorePathOrLog(name);
    return !path.empty() && LoadFromPath(path, entries);
}

bool ValueStore::LoadFromPath(const std::string& path, Entries entries)
{
    Clear();
    // A folder of that name opens for reading here and reports no usable
    // size: only a regular file is a store.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    // Opened read-only: a store we may not write still reads.
    RWopsPtr rw(SDL_RWFromFile(path.c_str(), "rb"));
    if (!rw)
        return false;
    mSource = path;
    Sint64 size = SDL_RWsize(rw.get());
    if (size <= 0)
        return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t got = SDL_RWread(rw.get(), bytes.data(), 1, bytes.size());
    bytes.resize(got);
    bool loaded = Parse(bytes, entries);
    if (bDamaged)
        LogBadData(path, "truncated or damaged store; only the entries before the damage are read");
    return loaded;
}

bool ValueStore::Parse(std::string_view bytes, Entries entries)
{
    mStrings.Clear();
    mNumbers.Clear();
    bDamaged = false;
    if (bytes.empty())
        return false;
    // Every early return below is a truncated or damaged file.
    bDamaged = true;
    Reader in(bytes);
    uint32_t count = 0;
    if (!in.U32(count))
        return true;
    mStrings.Reserve(TableRoom(count, in.Left(), 2));
    for (uint32_t i = 0; i < count; ++i) {
        size_t k, v;
        std::string_view key, value;
        if (!in.U8(k) || !in.U8(v) || !in.Text(k, key) || !in.Text(v, value))
            return true; // truncated: keep what was complete
        mStrings.Set(key, std::string(value));
    }
    if (entries == Entries::Strings) {
        bDamaged = false;
        return true;
    }
    if (!in.U32(count))
        return true;
    mNumbers.Reserve(TableRoom(count, in.Left(), 5));
    for (uint32_t i = 0; i < count; ++i) {
        size_t l;
        std::string_view nm;
        float f;
        if (!in.U8(l) || !in.Text(l, nm) || !in.F32(f))
            return true;
        mNumbers.Set(nm, f);
    }
    bDamaged = false;
    return true;
}

std::string ValueStore::Serialize() const
{
    size_t size = 8;
    for (const auto& [key, value] : mPendingStrings)
        size += 2 + key.size() + value.size();
    for (const auto& entry : mPendingNumbers)
        size += 1 + entry.first.size() + 4;
    std::string out(size, '\0');
    char* at = out.data();
    auto put = [&at](const void* bytes, size_t n) {
        std::memcpy(at, bytes, n);
        at += n;
    };
    auto putLength = [&at](size_t n) { *at++ = static_cast<char>(n); };
    auto putU32 = [&at](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            *at++ = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    putU32(static_cast<uint32_t>(mPendingStrings.size()));
    for (const auto& [key, value] : mPendingStrings) {
        putLength(key.size());
        putLength(value.size());
        put(key.data(), key.size());
        put(value.data(), value.size());
    }
    putU32(static_cast<uint32_t>(mPendingNumbers.size()));
    for (const auto& [nm, f] : mPendingNumbers) {
        putLength(nm.size());
        put(nm.data(), nm.size());
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        putU32(bits);
    }
    return out;
}

bool ValueStore::Save(const char* name) const
{
    if (!name)
        return false;
    std::string path = StorePathOrLog(name);
    return !path.empty() && SaveToPath(path);
}

bool ValueStore::SaveToPath(const std::string& path) const
{
    return WriteFileAtomic(path, Serialize());
}

const std::string& ValueStore::ReadString(const char* key) const
{
    static const std::string kEmpty;
    return key ? ReadString(std::string_view(key)) : kEmpty;
}

const std::string& ValueStore::ReadString(std::string_view key) const
{
    static const std::string kEmpty;
    const std::string* value = mStrings.Find(key);
    return value ? *value : kEmpty;
}

float ValueStore::ReadNumber(const char* name) const
{
    return name ? ReadNumber(std::string_view(name)) : 0.0f;
}

float ValueStore::ReadNumber(std::string_view name) const
{
    const float* value = mNumbers.Find(name);
    return value ? *value : 0.0f;
}

void ValueStore::WriteString(const char* key, const char* value)
{
    if (!key || !value || !*value)
        return;
    size_t k = std::strlen(key), v = std::strlen(value);
    if (k > kMaxLength || v > kMaxLength)
        return;
    mPendingStrings.emplace_back(std::string(key, k), std::string(value, v));
}

void ValueStore::WriteNumber(const char* name, float value)
{
    if (!name || value == 0)
        return;
    const size_t length = std::strlen(name);
    if (length > kMaxLength)
        return;
    mPendingNumbers.emplace_back(std::string(name, length), value);
}

void ValueStore::WriteFlag(const char* name, bool value)
{
    if (value)
        WriteNumber(name, 1.0f);
}

void ValueStore::WriteInt(const char* name, int value)
{
    if (value != 0)
        WriteNumber(name, static_cast<float>(value));
}

namespace {
// Syncs the folder holding a file, so that a rename into it survives a crash.
void SyncFolderOf(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// The six characters mkostemp puts in place of "XXXXXX".
bool IsTemporarySuffix(std::string_view suffix)
{
    if (suffix.size() != 6)
        return false;
    for (char c : suffix)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Creates the writer's temporary "<path>.XXXXXX" and locks it. A cleaner may
// remove a new temporary in the moment before its lock is taken; the writer
// then finds it unlinked and makes another.
int OpenLockedTemporary(const std::string& path, std::string& temp)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        temp = path + ".XXXXXX";
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        int locked;
        while ((locked = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
        }
        // Where the file system has no locks, the temporary goes unlocked
        // (and no cleaner can lock it either).
        struct stat st;
        if (locked == 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    return -1;
}

// Removes the temporaries of the file that writers killed mid-write left
// behind: those whose lock can be taken (a live writer holds the lock of its
// own). Only names of the form "<file>.XXXXXX" of regular files are looked at.
void RemoveStaleTemporaries(const std::string& path)
{
    const std::filesystem::path file(path);
    const std::string base = file.filename().string();
    std::filesystem::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != base.size() + 7 || name.compare(0, base.size(), base) != 0 || name[base.size()] != '.' ||
            !IsTemporarySuffix(std::string_view(name).substr(base.size() + 1)))
            continue;
        const std::string candidate = it->path().string();
        const int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat opened, named;
        // Still the same file under that name once locked: a writer that has
        // renamed its temporary meanwhile keeps what it wrote.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            ::lstat(candidate.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            ::unlink(candidate.c_str());
        ::close(fd);
    }
}
} // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    RemoveStaleTemporaries(path);
    // A temporary name of its own in the same folder: two writers of one file
    // never share a temporary, and the last rename wins whole.
    std::string temp;
    const int fd = OpenLockedTemporary(path, temp);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, 0644) == 0;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (ok && left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0)
        ok = false;
    // Renamed while the lock is held: a cleaner never takes a temporary
    // between its last write and its rename.
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temp.c_str());
    ::close(fd);
    if (!ok)
        return false;
    SyncFolderOf(path);
    return true;
}
