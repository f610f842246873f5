#include "game/ProfileSummary.h"

#include "base/StoreKey.h"
#include "base/ValueStore.h"
#include "base/TruncToInt.h"

#include <cmath>

namespace Kite {

void ProfileSummary::Reset()
{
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
    for (int i = 0; i < 6; ++i)
        EXTRA[i] = store.ReadNumber(IndexedKey("EXTRA", i)) > 0;
    for (int i = 0; i < 6; ++i)
        ACH[i] = store.ReadNumber(IndexedKey("ACH", i)) > 0;
    MO = TruncToInt(store.ReadNumber("MO"));
    COINS = TruncToInt(store.ReadNumber("COINS"));
    TOTALCOINS = TruncToInt(store.ReadNumber("TOTALCOINS"));
    MC = TruncToInt(store.ReadNumber("MC"));
    SGPage = TruncToInt(store.ReadNumber("SGPage"));
    mDifficulty = TruncToInt(store.ReadNumber("mDifficulty"));
    bDifficultySelected = store.ReadNumber("bDifficultySelected") > 0;
    bRestart = store.ReadNumber("bRestart") > 0;
    const float time = store.ReadNumber("fGlobalTime");
    fGlobalTime = std::isfinite(time) ? time : 0.0f;
}

} // namespace Kite
