#include "scene/McfFile.h"

#include "base/FileUtil.h"
#include "base/SavedReads.h"
#include "base/TruncToInt.h"
#include "base/ValueStore.h"

#include <algorithm>

namespace Kite {

namespace {

std::string Key(const char* field, int slot, int index) { return FormatString("%s_%d_%d", field, slot, index); }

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
        store.WriteString(FormatString("SNAME__%d", slot).c_str(), mName.c_str());
    ancestors.push_back(this);
    for (size_t n = 0; n < mObjects.size(); ++n) {
        const McfObject& o = *mObjects[n];
        int i = static_cast<int>(n);
        store.WriteFlag(Key("S1", slot, i).c_str(), o.bHidden);
        store.WriteFlag(Key("S2", slot, i).c_str(), o.bInvisible);
        store.WriteInt(Key("S3", slot, i).c_str(), static_cast<int>(o.mFlags));
        store.WriteInt(Key("S4", slot, i).c_str(), TruncToInt(255.0f - o.fAlpha));
        store.WriteInt(Key("S5", slot, i).c_str(), TruncToInt(o.fX));
        store.WriteInt(Key("S6", slot, i).c_str(), TruncToInt(o.fY));
        store.WriteInt(Key("S7", slot, i).c_str(), TruncToInt(o.fScaleX));
        store.WriteInt(Key("S8", slot, i).c_str(), TruncToInt(o.fAngle));
        for (size_t a = 0; a < o.mAnimations.size(); ++a) {
            if (!o.mAnimations[a].bPlaying)
                continue;
            store.WriteInt(Key("S9", slot, i).c_str(), static_cast<int>(a) + 1);
            store.WriteInt(Key("S10", slot, i).c_str(), TruncToInt(o.mAnimations[a].fTime));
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
    if (store.ReadString(FormatString("SNAME__%d", slot).c_str()) != mName) {
        SendEvent("_noload");
        return false;
    }
    ancestors.push_back(this);
    for (size_t n = 0; n < mObjects.size(); ++n) {
        McfObject& o = *mObjects[n];
        int i = static_cast<int>(n);
        o.bHidden = store.ReadNumber(Key("S1", slot, i).c_str()) > 0;
        o.bInvisible = store.ReadNumber(Key("S2", slot, i).c_str()) > 0;
        o.mFlags = static_cast<uint32_t>(ReadSavedInt(store, Key("S3", slot, i)));
        o.fAlpha = static_cast<float>(255 - static_cast<long long>(ReadSavedInt(store, Key("S4", slot, i))));
        o.fX = static_cast<float>(ReadSavedInt(store, Key("S5", slot, i)));
        o.fY = static_cast<float>(ReadSavedInt(store, Key("S6", slot, i)));
        o.fScaleX = static_cast<float>(ReadSavedInt(store, Key("S7", slot, i)));
        o.fAngle = static_cast<float>(ReadSavedInt(store, Key("S8", slot, i)));
        int playing = ReadSavedInt(store, Key("S9", slot, i));
        if (playing < 1 || playing > static_cast<int>(o.mAnimations.size())) {
            for (McfAnimation& a : o.mAnimations)
                a.bPlaying = false;
        } else {
            McfAnimation& a = o.mAnimations[static_cast<size_t>(playing) - 1];
            a.bPlaying = true;
            a.fTime = static_cast<float>(ReadSavedInt(store, Key("S10", slot, i)));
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
