#include "base/ValueStore.h"

#include "base/DataLog.h"
#include "base/FileUtil.h"
#include "base/UserFolder.h"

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

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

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
    bool Text(size_t n, std::string& s)
    {
        if (Left() < n)
            return false;
        s.assign(mBytes.substr(mPos, n));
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
    mStrings.clear();
    mNumbers.clear();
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
    mStrings.clear();
    mNumbers.clear();
    bDamaged = false;
    if (bytes.empty())
        return false;
    // Every early return below is a truncated or damaged file.
    bDamaged = true;
    Reader in(bytes);
    uint32_t count = 0;
    if (!in.U32(count))
        return true;
    for (uint32_t i = 0; i < count; ++i) {
        size_t k, v;
        std::string key, value;
        if (!in.U8(k) || !in.U8(v) || !in.Text(k, key) || !in.Text(v, value))
            return true; // truncated: keep what was complete
        mStrings[key] = value;
    }
    if (!in.U32(count))
        return true;
    for (uint32_t i = 0; i < count; ++i) {
        size_t l;
        std::string nm;
        float f;
        if (!in.U8(l) || !in.Text(l, nm) || !in.F32(f))
            return true;
        mNumbers[nm] = f;
    }
    bDamaged = false;
    return true;
}

std::string ValueStore::Serialize() const
{
    std::string out;
    PutU32(out, static_cast<uint32_t>(mPendingStrings.size()));
    for (const auto& [key, value] : mPendingStrings) {
        out.push_back(static_cast<char>(key.size()));
        out.push_back(static_cast<char>(value.size()));
        out += key;
        out += value;
    }
    PutU32(out, static_cast<uint32_t>(mPendingNumbers.size()));
    for (const auto& [nm, f] : mPendingNumbers) {
        out.push_back(static_cast<char>(nm.size()));
        out += nm;
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        PutU32(out, bits);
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
    if (!key)
        return kEmpty;
    auto it = mStrings.find(key);
    return it == mStrings.end() ? kEmpty : it->second;
}

float ValueStore::ReadNumber(const char* name) const
{
    if (!name)
        return 0;
    auto it = mNumbers.find(name);
    return it == mNumbers.end() ? 0.0f : it->second;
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
    if (std::strlen(name) > kMaxLength)
        return;
    mPendingNumbers.emplace_back(name, value);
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
