#pragma once
#include <cstdint>
#include <string>

class ValueStore;

namespace Kite {

// One player profile's record: its name, the file that holds it, and the
// small summary kept beside the saved game (difficulty, play time, marks
// and counters). The main menu holds one for the current profile and one
// for each listed profile.
struct ProfileSummary {
    bool EXTRA[6] = {true, true, true, true, true, true};
    bool ACH[6] = {};
    int32_t MO = 0;
    int32_t MC = 0;
    int32_t COINS = 0;
    int32_t TOTALCOINS = 0;
    std::string mName;      // "PROFILE_NAME"
    std::string mFileName;  // the store's own name, such as "3.profile"
    float fGlobalTime = 0;  // play time in seconds
    int32_t mDifficulty = 0;
    bool bDifficultySelected = false; // a game was started with this profile
    bool bRestart = false;            // the profile finished the game
    int32_t SGPage = 0;

    // Every field back to its default, except the name and the file name.
    void Reset();
    // The summary keys, in their fixed order.
    void Save(ValueStore& store) const;
    // The summary keys as stored: marks as value > 0, integers cut toward
    // zero, the play time as stored (a value that is not finite reads 0);
    // corrected numbers are logged with the store's file.
    void Load(const ValueStore& store);
};

} // namespace Kite
