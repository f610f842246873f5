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
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr size_t kMaxLength = 254;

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

bool ValueStore::Load(const char* name)
{
    if (!name)
        return false;
    Clear();
    std::string path = StorePathOrLog(name);
    return !path.empty() && LoadFromPath(path);
}

bool ValueStore::LoadFromPath(const std::string& path)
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
    Sint64 size = SDL_RWsize(rw.get());
    if (size <= 0)
        return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t got = SDL_RWread(rw.get(), bytes.data(), 1, bytes.size());
    bytes.resize(got);
    bool loaded = Parse(bytes);
    if (bDamaged)
        LogBadData(path, "truncated or damaged store; only the entries before the damage are read");
    return loaded;
}

bool ValueStore::Parse(std::string_view bytes)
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
} // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes)
{
    // A temporary name of its own in the same folder: two writers of one file
    // never share a temporary, and the last rename wins whole.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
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
    if (::close(fd) != 0)
        ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0)
        ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}
