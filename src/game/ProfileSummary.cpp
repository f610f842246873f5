/*
 * Carries a profile's summary between memory and a ValueStore, one value to a key. Save and Load
 * name the same keys, so a new summary field needs a line in both. Neither touches mName or
 * mFileName, which are set outside these methods.
 */
#include "game/ProfileSummary.h"

#include "base/SavedReads.h"
#include "base/StoreKey.h"
#include "base/ValueStore.h"

#include <limits>

namespace Kite {

void ProfileSummary::Reset()
{
    // Both names are moved out first, because the assignment below resets the whole struct.
    std::string name = std::move(mName);
    std::string file = std::move(mFileName);
    *this = ProfileSummary();
    mName = std::move(name);
    mFileName = std::move(file);
}

void ProfileSummary::Save(ValueStore& store) const
{
    for (int i = 0; i < 6; ++i)
        store.WriteFlag(IndexedKey("EXTRA", i).c_str(), EXTRA[i]);
    for (int i = 0; i < 6; ++i)
        store.WriteFlag(IndexedKey("ACH", i).c_str(), ACH[i]);
    store.WriteInt("MO", MO);
    store.WriteInt("COINS", COINS);
    store.WriteInt("TOTALCOINS", TOTALCOINS);
    store.WriteInt("MC", MC);
    store.WriteInt("SGPage", SGPage);
    store.WriteInt("mDifficulty", mDifficulty);
    store.WriteFlag("bDifficultySelected", bDifficultySelected);
    store.WriteFlag("bRestart", bRestart);
    store.WriteNumber("fGlobalTime", fGlobalTime);
}

void ProfileSummary::Load(const ValueStore& store)
{
    // Each mark is overwritten, so the defaults, which are true for EXTRA, do not outlast a load.
    for (int i = 0; i < 6; ++i)
        EXTRA[i] = store.ReadNumber(IndexedKey("EXTRA", i)) > 0;
    for (int i = 0; i < 6; ++i)
        ACH[i] = store.ReadNumber(IndexedKey("ACH", i)) > 0;
    MO = ReadSavedInt(store, "MO");
    COINS = ReadSavedInt(store, "COINS");
    TOTALCOINS = ReadSavedInt(store, "TOTALCOINS");
    MC = ReadSavedInt(store, "MC");
    SGPage = ReadSavedInt(store, "SGPage");
    mDifficulty = ReadSavedInt(store, "mDifficulty");
    bDifficultySelected = store.ReadNumber("bDifficultySelected") > 0;
    bRestart = store.ReadNumber("bRestart") > 0;
    // The bounds span the whole float range, so no finite time is clipped, not even a negative
    // one.
    fGlobalTime = ReadSavedNumber(store, "fGlobalTime", std::numeric_limits<float>::lowest(),
                                  std::numeric_limits<float>::max(), 0.0f);
}

} // namespace Kite
