#include "scene/McfFile.h"

#include "base/SavedReads.h"
#include "base/StoreKey.h"
#include "base/TruncToInt.h"
#include "base/ValueStore.h"

#include <algorithm>
#include <cstring>

namespace Kite {

namespace {

// The keys of one object of a scene saved in a slot, "<field>_<slot>_<index>"
// for the fields "S1" to "S10": the part after the field is built once, and
// each key is put together in a buffer of the object's own.
class ObjectKeys {
public:
    ObjectKeys(int slot, int index)
    {
        const std::string tail = IndexedKey("", slot, index); // at most 24 characters
        mTailSize = tail.size();
        std::memcpy(mTail, tail.c_str(), mTailSize + 1);
    }

    // The key of a field, valid until the next call; terminated by a 0.
    std::string_view operator()(std::string_view field)
    {
        std::memcpy(mKey, field.data(), field.size());
        std::memcpy(mKey + field.size(), mTail, mTailSize + 1);
        return {mKey, field.size() + mTailSize};
    }

    // Writes a whole number under the field's key unless it is 0, which the
    // store would skip: the key is then not built at all.
    void WriteWhole(ValueStore& store, std::string_view field, int value)
    {
        if (value != 0)
            store.WriteInt((*this)(field).data(), value);
    }
    // A stored number read back as a whole number; NaN reads as 0 and the
    // rest is clamped to the int range (logged with the store's file).
    int ReadWhole(const ValueStore& store, std::string_view field) { return ReadSavedInt(store, (*this)(field)); }

private:
    static constexpr size_t kLongestField = 3; // "S10"
    static constexpr size_t kLongestTail = 24; // "_-2147483648_-2147483648"
    char mTail[kLongestTail + 1];
    size_t mTailSize;
    char mKey[kLongestField + kLongestTail + 1];
};

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }
bool Contains(const std::vector<const McfFile*>& v, const McfFile* x)
{
    return std::find(v.begin(), v.end(), x) != v.end();
}

// The slot of the scene nested in object i of a scene saved in slot.
int NestedSlot(int slot, int index) { return slot + 1000 * (index + 1); }

} // namespace

bool McfFile::SaveState(ValueStore& store, int slot)
{
    std::vector<int> used;
    std::vector<const McfFile*> ancestors;
    return SaveStateInner(store, slot, used, ancestors);
}

bool McfFile::LoadState(const ValueStore& store, int slot)
{
    std::vector<int> used;
    std::vector<const McfFile*> ancestors;
    return LoadStateInner(store, slot, used, ancestors);
}

bool McfFile::SaveStateInner(ValueStore& store, int slot, std::vector<int>& used,
                             std::vector<const McfFile*>& ancestors)
{
    if (!bSave)
        return false;
    used.push_back(slot);
    if (!mName.empty())
        store.WriteString(IndexedKey("SNAME_", slot).c_str(), mName.c_str());
    ancestors.push_back(this);
    for (size_t n = 0; n < mObjects.size(); ++n) {
        const McfObject& o = *mObjects[n];
        int i = static_cast<int>(n);
        ObjectKeys key(slot, i);
        // Flags are written as 1, like WriteFlag.
        key.WriteWhole(store, "S1", o.bHidden ? 1 : 0);
        key.WriteWhole(store, "S2", o.bInvisible ? 1 : 0);
        key.WriteWhole(store, "S3", static_cast<int>(o.mFlags));
        key.WriteWhole(store, "S4", TruncToInt(255.0f - o.fAlpha));
        key.WriteWhole(store, "S5", TruncToInt(o.fX));
        key.WriteWhole(store, "S6", TruncToInt(o.fY));
        key.WriteWhole(store, "S7", TruncToInt(o.fScaleX));
        key.WriteWhole(store, "S8", TruncToInt(o.fAngle));
        for (size_t a = 0; a < o.mAnimations.size(); ++a) {
            if (!o.mAnimations[a].bPlaying)
                continue;
            key.WriteWhole(store, "S9", static_cast<int>(a) + 1);
            key.WriteWhole(store, "S10", TruncToInt(o.mAnimations[a].fTime));
            break;
        }
        // A nested scene that is already being saved higher up, or whose
        // slot was taken in this pass, is left out rather than mixed in.
        McfFile* nested = o.mNested;
        int nestedSlot = NestedSlot(slot, i);
        if (nested && !Contains(ancestors, nested) && !Contains(used, nestedSlot))
            nested->SaveStateInner(store, nestedSlot, used, ancestors);
    }
    ancestors.pop_back();
    SendEvent("_save");
    return true;
}

bool McfFile::LoadStateInner(const ValueStore& store, int slot, std::vector<int>& used,
                             std::vector<const McfFile*>& ancestors)
{
    used.push_back(slot);
    if (store.ReadString(IndexedKey("SNAME_", slot)) != mName) {
        SendEvent("_noload");
        return false;
    }
    ancestors.push_back(this);
    for (size_t n = 0; n < mObjects.size(); ++n) {
        McfObject& o = *mObjects[n];
        int i = static_cast<int>(n);
        ObjectKeys key(slot, i);
        o.bHidden = store.ReadNumber(key("S1")) > 0;
        o.bInvisible = store.ReadNumber(key("S2")) > 0;
        o.mFlags = static_cast<uint32_t>(key.ReadWhole(store, "S3"));
        o.fAlpha = static_cast<float>(255 - static_cast<long long>(key.ReadWhole(store, "S4")));
        o.fX = static_cast<float>(key.ReadWhole(store, "S5"));
        o.fY = static_cast<float>(key.ReadWhole(store, "S6"));
        o.fScaleX = static_cast<float>(key.ReadWhole(store, "S7"));
        o.fAngle = static_cast<float>(key.ReadWhole(store, "S8"));
        int playing = key.ReadWhole(store, "S9");
        if (playing < 1 || playing > static_cast<int>(o.mAnimations.size())) {
            for (McfAnimation& a : o.mAnimations)
                a.bPlaying = false;
        } else {
            McfAnimation& a = o.mAnimations[static_cast<size_t>(playing) - 1];
            a.bPlaying = true;
            a.fTime = static_cast<float>(key.ReadWhole(store, "S10"));
        }
        McfFile* nested = o.mNested;
        int nestedSlot = NestedSlot(slot, i);
        if (nested && !Contains(ancestors, nested) && !Contains(used, nestedSlot))
            nested->LoadStateInner(store, nestedSlot, used, ancestors);
    }
    ancestors.pop_back();
    SendEvent("_load");
    return true;
}

} // namespace Kite
