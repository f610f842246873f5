#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The per-process seed of the stores' hash, drawn at random once.
uint64_t StoreHashSeed();

// The read entries of a key/value store: keys compared exactly, looked up
// by any text without copying it. The entries sit in one array in the order
// they were first set; an open-addressed index of (hash, position) pairs
// finds them, so a look-up, found or not, touches one or two cache lines
// and never compares keys whose hashes differ. The hash is seeded once per
// process at random: a store file cannot be made so that its keys pile up
// in one place of the index and make loading it slow.
template <typename Value>
class StoreTable {
public:
    using Entry = std::pair<std::string, Value>;

    const Value* Find(std::string_view key) const
    {
        if (mSlots.empty())
            return nullptr;
        const uint64_t h = Hash(key);
        const uint32_t tag = Tag(h);
        for (size_t s = h & Mask();; s = (s + 1) & Mask()) {
            const Slot& slot = mSlots[s];
            if (slot.position == 0)
                return nullptr;
            if (slot.tag == tag) {
                const Entry& e = mEntries[slot.position - 1];
                if (e.first == key)
                    return &e.second;
            }
        }
    }

    // Sets the value of a key, adding the key when it is new.
    void Set(std::string_view key, Value value)
    {
        if ((mEntries.size() + 1) * 2 > mSlots.size())
            Rehash(mSlots.empty() ? 16 : mSlots.size() * 2);
        const uint64_t h = Hash(key);
        const uint32_t tag = Tag(h);
        size_t s = h & Mask();
        for (;; s = (s + 1) & Mask()) {
            Slot& slot = mSlots[s];
            if (slot.position == 0)
                break;
            if (slot.tag == tag && mEntries[slot.position - 1].first == key) {
                mEntries[slot.position - 1].second = std::move(value);
                return;
            }
        }
        mEntries.emplace_back(std::string(key), std::move(value));
        mSlots[s] = Slot{tag, static_cast<uint32_t>(mEntries.size())};
    }

    // Room for this many entries without growing the index.
    void Reserve(size_t entries)
    {
        mEntries.reserve(entries);
        size_t slots = 16;
        while (slots < entries * 2)
            slots *= 2;
        if (slots > mSlots.size())
            Rehash(slots);
    }

    void Clear()
    {
        mEntries.clear();
        mSlots.clear();
    }

    size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    size_t count(std::string_view key) const { return Find(key) ? 1 : 0; }
    typename std::vector<Entry>::const_iterator begin() const { return mEntries.begin(); }
    typename std::vector<Entry>::const_iterator end() const { return mEntries.end(); }

private:
    struct Slot {
        uint32_t tag;      // the high half of the key's hash
        uint32_t position; // 1 + the entry's index; 0 for an empty slot
    };

    static uint64_t Mix(uint64_t h)
    {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 33;
        return h;
    }
    uint64_t Hash(std::string_view key) const
    {
        uint64_t h = mSeed ^ key.size();
        size_t i = 0;
        for (; i + 8 <= key.size(); i += 8) {
            uint64_t word;
            std::memcpy(&word, key.data() + i, 8);
            h = Mix(h ^ word);
        }
        uint64_t tail = 0;
        std::memcpy(&tail, key.data() + i, key.size() - i);
        return Mix(h ^ tail);
    }
    static uint32_t Tag(uint64_t h) { return static_cast<uint32_t>(h >> 32); }
    size_t Mask() const { return mSlots.size() - 1; }

    void Rehash(size_t slots)
    {
        mSlots.assign(slots, Slot{0, 0});
        for (size_t i = 0; i < mEntries.size(); ++i) {
            const uint64_t h = Hash(mEntries[i].first);
            size_t s = h & Mask();
            while (mSlots[s].position != 0)
                s = (s + 1) & Mask();
            mSlots[s] = Slot{Tag(h), static_cast<uint32_t>(i + 1)};
        }
    }

    std::vector<Entry> mEntries;
    std::vector<Slot> mSlots; // a power of two, at most half full
    uint64_t mSeed = StoreHashSeed();
};
