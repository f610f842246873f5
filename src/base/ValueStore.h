#pragma once
#include "base/StoreTable.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A small key/value store file of strings and 32-bit floats in the per-user
// data folder. What Load reads goes into the read maps; what callers write
// is queued, and Save writes exactly the queued entries. So every writer
// builds a fresh store, writes its complete set and saves; a read never sees
// a queued write.
//
// File layout (little-endian): u32 string count, then per pair u8 key length,
// u8 value length, key bytes, value bytes; u32 number count, then per number
// u8 name length, name bytes, f32 value.
class ValueStore {
public:
    // The longest key, value or name the one-byte lengths allow.
    static constexpr size_t kMaxText = 254;

    // Which entries a load reads: all, or the strings alone (they come
    // first in the file), for a quick look at a large store's names.
    enum class Entries { All, Strings };

    ValueStore() = default;
    explicit ValueStore(const char* name); // loads at once when name is set

    // A null name changes nothing and gives false. Without a per-user folder
    // both give false with a log line: stores never go to the game folder.
    bool Load(const char* name, Entries entries = Entries::All);
    bool Save(const char* name) const;
    void Clear();

    // Reads and writes with an explicit file path (no per-user folder).
    bool LoadFromPath(const std::string& path, Entries entries = Entries::All);
    bool SaveToPath(const std::string& path) const;

    // A null key reads as absent.
    const std::string& ReadString(const char* key) const;
    const std::string& ReadString(std::string_view key) const;
    float ReadNumber(const char* name) const;
    float ReadNumber(std::string_view name) const;

    // Empty values, zero numbers and false flags are not written. Entries
    // whose key, name or value is 255 bytes or longer are refused.
    void WriteString(const char* key, const char* value);
    void WriteNumber(const char* name, float value);
    void WriteFlag(const char* name, bool value);
    void WriteInt(const char* name, int value);

    // The bytes Save would write.
    std::string Serialize() const;
    // Parses the bytes of a store file into the read maps; false for an
    // empty buffer. Stops at the first incomplete entry, keeping the ones
    // read before it.
    bool Parse(std::string_view bytes, Entries entries = Entries::All);
    // True when the last load or parse stopped at an incomplete entry (a
    // truncated or damaged file).
    bool Damaged() const { return bDamaged; }
    // The file the store was loaded from, for log lines; empty for a store
    // that was parsed from bytes or not loaded.
    const std::string& Source() const { return mSource; }

    const StoreTable<std::string>& Strings() const { return mStrings; }
    const StoreTable<float>& Numbers() const { return mNumbers; }

    // Full path of a store in the per-user data folder (the folder keeps its
    // case, the store name is lower-cased); empty without a per-user folder.
    static std::string StorePath(const char* name);

private:
    StoreTable<std::string> mStrings;
    StoreTable<float> mNumbers;
    std::vector<std::pair<std::string, std::string>> mPendingStrings;
    std::vector<std::pair<std::string, float>> mPendingNumbers;
    bool bDamaged = false;
    std::string mSource;
};

// Writes bytes to a file atomically: a temporary file of a unique name in the
// same folder ("<file>.XXXXXX"), every write checked, flushed and synced, then
// renamed over the old file and the folder synced. On failure the temporary is
// removed, the old file is left untouched and false is returned. The writer
// holds a lock on its temporary until the rename, so the temporaries of the
// file that writers killed mid-write left behind are told apart from those of
// live writers: each write removes the stale ones first.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
