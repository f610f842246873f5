#pragma once
#include "game/ScreenEntry.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace Kite {

// The first item of each name (case ignored) of an item list, found without
// walking the list: a long spawn list or a saved game looks up one name per
// entry. Items appended to the list are taken in at the next lookup; a list
// that shrank, or that its owner replaced (it raises the version it gave),
// is indexed anew.
class ItemNameIndex {
public:
    ItemNameIndex(ScriptItemList& list, const uint64_t& version) : mList(list), mVersion(version) {}

    // The first item of that name, as Player::FindItem finds it; null when
    // none.
    ScriptItem* Find(const std::string& name);

private:
    ScriptItemList& mList;
    const uint64_t& mVersion;
    uint64_t mIndexedVersion = 0;
    size_t mIndexed = 0;
    std::unordered_map<std::string, size_t> mFirst;
};

} // namespace Kite
