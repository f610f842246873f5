/*
 * Maps each lower-cased name to a list position, catching up with the list at the start of a
 * lookup.
 */
#include "game/ItemNameIndex.h"

#include "base/FileUtil.h"

namespace Kite {

namespace {
// Names compare ignoring case up to a zero byte (CompareNoCase).
std::string Folded(std::string_view name) { return StringToLower(name.substr(0, name.find('\0'))); }
} // namespace

ScriptItem* ItemNameIndex::Find(const std::string& name)
{
    if (mIndexedVersion != mVersion || mList.size() < mIndexed) {
        mFirst.clear();
        mIndexed = 0;
        mIndexedVersion = mVersion;
    }
    // emplace leaves an existing key alone, so a name at positions 2 and 5 keeps answering 2.
    for (; mIndexed < mList.size(); ++mIndexed)
        mFirst.emplace(Folded(mList[mIndexed].mName), mIndexed);
    const auto found = mFirst.find(Folded(name));
    return found == mFirst.end() ? nullptr : &mList[found->second];
}

} // namespace Kite
