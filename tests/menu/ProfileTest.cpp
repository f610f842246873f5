/*
 * Checks how player profiles are kept: the numbered stores, the last-profile store, and the list
 * the menu builds from them. Files are numbered from 0, while commands and Lua globals count list
 * positions from 1, and a gap in the files makes the two differ further. Tests write stores first,
 * let the menu list them as it is constructed, give commands and then read the files back. Some
 * start other game processes on the same folder, because the menu's list can be out of date
 * whenever another process writes there.
 */
#include "MenuFixture.h"

#include "base/ValueStore.h"
#include "game/ProfileSummary.h"
#include "support/BoundedChild.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <chrono>
#include <limits>
#include <optional>
#include <set>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Kite::MainMenu;
using Kite::ProfileSummary;

using ProfileTest = MenuTest;

// Other game processes on the menu's per-user folder: each runs its menu
// commands (pairs of text and argument), all let go at once; they are
// waited for, a minute at the most. True when every one ended normally.
bool RunAsProcesses(const std::string& folder, const std::vector<std::vector<std::string>>& runs)
{
    // Holds the children back until all of them are started, so that their commands really
    // overlap.
    int gate[2];
    // Close-on-exec keeps both pipe ends out of the children; each gets only the read end, copied
    // to its standard input below, as the copy does not inherit that flag.
    if (::pipe2(gate, O_CLOEXEC) != 0)
        return false;
    std::vector<pid_t> children;
    for (const auto& commands : runs) {
        std::vector<std::string> args = {KITE_PROFILE_PROCESS, folder};
        args.insert(args.end(), commands.begin(), commands.end());
        // These pointers lead into the strings of args, so args must not change from here until
        // the spawn. The list ends with a null pointer, as posix_spawn requires.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, gate[0], 0);
        pid_t child = -1;
        // A failed start is recorded as -1 and the loop goes on, so that the children already
        // running are still released and waited for.
        if (posix_spawn(&child, KITE_PROFILE_PROCESS, &actions, nullptr, argv.data(), environ) != 0)
            child = -1;
        posix_spawn_file_actions_destroy(&actions);
        children.push_back(child);
    }
    ::close(gate[0]);
    // One byte for each child.
    const std::string go(runs.size(), 'g');
    bool ok = ::write(gate[1], go.data(), go.size()) == static_cast<ssize_t>(go.size());
    ::close(gate[1]);
    // A single deadline for all of them, so the whole wait stays within a minute however many
    // there are.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (pid_t child : children) {
        if (child <= 0) {
            ok = false;
            continue;
        }
        // The wait comes before ok is looked at, so an earlier failure does not leave later
        // children behind. An empty status counts as a failure.
        const std::optional<int> status = WaitForChild(child, deadline);
        ok = ok && status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0;
    }
    return ok;
}

// Reads the folder again before collecting the names. A multiset keeps duplicates, so a player
// stored in two files would show.
std::multiset<std::string> ListedNames(MainMenu& m)
{
    m.ListProfiles();
    std::multiset<std::string> names;
    for (const ProfileSummary& listed : m.mProfiles)
        names.insert(listed.mName);
    return names;
}

TEST_F(ProfileTest, NewProfileWritesTheProfileAndTheLastProfileStore)
{
    MainMenu& m = MakeMenu();
    m.Command("newprofile", "T");
    // A store is a count of strings, the strings, a count of numbers, the numbers. Each string has
    // the lengths of its key and value in front: 12 for PROFILE_NAME, 1 for "T".
    std::string profile = U32(1) + "\x0c\x01" "PROFILE_NAME" "T" + U32(6);
    // The length byte stands in a literal of its own because the E of EXTRA is a hex digit and
    // would be read as part of the escape. The value needs its explicit length of 4, as it begins
    // with zero bytes.
    for (int i = 0; i < 6; ++i)
        profile += "\x07" "EXTRA_" + std::to_string(i) + std::string("\x00\x00\x80\x3f", 4);
    EXPECT_EQ(ReadTestFile(UserFile("0.profile")), profile);
    EXPECT_EQ(ReadTestFile(UserFile("last.profile")), U32(1) + "\x0b\x01" "LASTPROFILE" "T" + U32(0));
    EXPECT_EQ(m.mProfileName, "T");
    EXPECT_EQ(GetLuaNumber("SAVE_GAME_CURRENT_PROFILE"), 1);
}

TEST_F(ProfileTest, ListingSkipsMissingFilesAndANewProfileTakesTheFirstFreeNumber)
{
    StartMenuApp();
    // Numbers 0 and 2 stay free. 3725 seconds are 1 hour, 2 minutes and 5 seconds, listed as
    // "01:02" with the seconds dropped.
    WriteProfile(1, "Bo", 3725);
    WriteProfile(3, "Cy");
    MainMenu& m = MakeMenu();
    ASSERT_EQ(m.mProfiles.size(), 2u);
    EXPECT_EQ(m.mProfiles[0].mFileName, "1.profile");
    EXPECT_EQ(m.mProfiles[1].mFileName, "3.profile");
    EXPECT_EQ(GetLuaNumber("SAVE_GAME_SIZE"), 2);
    EXPECT_EQ(GlobalText("SAVE_GAME_1"), "Bo");
    EXPECT_EQ(GlobalText("SAVE_GAME_1_TIME"), "01:02");
    EXPECT_EQ(GlobalText("SAVE_GAME_2"), "Cy");
    EXPECT_EQ(GlobalText("SAVE_GAME_2_TIME"), "00:00");
    // The current name is in none of the files, which gives -1 and not a position.
    EXPECT_EQ(GetLuaNumber("SAVE_GAME_CURRENT_PROFILE"), -1);

    m.Command("newprofile", "Di");
    EXPECT_NE(ReadTestFile(UserFile("0.profile")), "");
    // The list follows the file numbers, so the newest player, in file 0, comes first.
    EXPECT_EQ(m.mProfiles.at(0).mName, "Di");
    EXPECT_EQ(GetLuaNumber("SAVE_GAME_CURRENT_PROFILE"), 1);
}

TEST_F(ProfileTest, SaveIgnoresCaseWhileTheListingDoesNot)
{
    StartMenuApp();
    WriteProfile(2, "Anna", 60);
    MainMenu& m = MakeMenu();
    // The result is the position of the current player, or -1 when the list does not hold exactly
    // that name.
    EXPECT_EQ(m.ListProfiles(), -1);
    m.mProfileName = "anna";
    EXPECT_EQ(m.ListProfiles(), -1); // listed as "Anna": no exact match
    m.mProfile.fGlobalTime = 120;
    // The save finds "Anna" in spite of the case and writes over her file, which now carries the
    // name as it was given. A new file would have been number 0.
    EXPECT_TRUE(m.SaveProfile("anna", true));
    EXPECT_EQ(ReadTestFile(UserFile("0.profile")), "");
    ASSERT_EQ(m.mProfiles.size(), 1u);
    EXPECT_EQ(m.mProfiles[0].mName, "anna");
    EXPECT_EQ(m.mProfiles[0].mFileName, "2.profile");
    EXPECT_FLOAT_EQ(m.mProfiles[0].fGlobalTime, 120);
    // The spelling now agrees, so the listing finds the player at position 1.
    EXPECT_EQ(m.ListProfiles(), 1);
}

TEST_F(ProfileTest, SavesOfAnUnlistedProfileWithoutRelistingKeepToOneFile)
{
    MainMenu& m = MakeMenu();
    // Set directly, so neither a file nor a list entry exists for this name when the first save
    // comes.
    m.mProfileName = "Eve";
    // Autosaves do not ask for the list; the first one still lists the new
    // file, so the next one writes the same file.
    EXPECT_TRUE(m.SaveProfile("Eve", false));
    EXPECT_TRUE(m.SaveProfile("Eve", false));
    EXPECT_TRUE(m.SaveProfile("Eve", false));
    ASSERT_EQ(m.mProfiles.size(), 1u);
    EXPECT_EQ(m.mProfiles[0].mFileName, "0.profile");
    EXPECT_FALSE(std::filesystem::exists(UserFile("1.profile")));
}

TEST_F(ProfileTest, NewProfileOfAListedNameInAnyCaseOnlyMakesItCurrent)
{
    StartMenuApp();
    WriteProfile(0, "Anna", 600, true);
    const std::string before = ReadTestFile(UserFile("0.profile"));
    MainMenu& m = MakeMenu();
    m.mProfile.fGlobalTime = 5; // a stale summary
    m.Command("NEWPROFILE", "ANNA");
    // The spelling in the file wins over the one typed, and the summary is taken from the list in
    // place of the stale one.
    EXPECT_EQ(m.mProfileName, "Anna");
    EXPECT_FLOAT_EQ(m.mProfile.fGlobalTime, 600);
    EXPECT_TRUE(m.mProfile.bRestart);
    EXPECT_EQ(GetLuaNumber("SAVE_GAME_CURRENT_PROFILE"), 1);
    EXPECT_EQ(ReadTestFile(UserFile("0.profile")), before);
    EXPECT_EQ(ReadTestFile(UserFile("last.profile")), "");
    EXPECT_EQ(m.mProfiles.size(), 1u);
}

TEST_F(ProfileTest, FiveProfilesAreTheMost)
{
    StartMenuApp();
    for (int n = 0; n < 5; ++n)
        WriteProfile(n, "P" + std::to_string(n));
    MainMenu& m = MakeMenu();
    const std::string current = m.mProfileName;
    m.Command("newprofile", "Sixth");
    EXPECT_EQ(m.mProfileName, current);
    EXPECT_EQ(m.mProfiles.size(), 5u);
    // A save under a new name is refused in the same way when numbers 0 to 4 are all taken, and
    // makes no sixth file.
    EXPECT_FALSE(m.SaveProfile("Sixth", true));
    EXPECT_EQ(ReadTestFile(UserFile("5.profile")), "");
    // An emptied file is free again.
    m.Command("deleteprofile", "3");
    // Position 3 is P2 in 2.profile. That number is now the first free one, so Sixth goes there
    // and stands at index 2.
    EXPECT_EQ(m.mProfiles.size(), 4u);
    EXPECT_EQ(ReadTestFile(UserFile("2.profile")), "");
    EXPECT_TRUE(m.SaveProfile("Sixth", true));
    EXPECT_EQ(m.mProfiles.at(2).mName, "Sixth");
}

TEST_F(ProfileTest, OnlyAMissingOrEmptyFileIsFree)
{
    StartMenuApp();
    // Something that is no readable store but is not empty either.
    std::filesystem::create_directories(UserFile("0.profile"));
    // Neither of the two is listed, but only this one may be taken: a new player must not be put
    // over something that merely fails to load.
    WriteTestFile(UserFile("1.profile"), "");
    MainMenu& m = MakeMenu();
    EXPECT_TRUE(m.mProfiles.empty());
    m.Command("newprofile", "Ida");
    EXPECT_TRUE(std::filesystem::is_directory(UserFile("0.profile")));
    ValueStore written;
    ASSERT_TRUE(written.Load("1.profile"));
    EXPECT_EQ(written.ReadString("PROFILE_NAME"), "Ida");
}

TEST_F(ProfileTest, DeleteAndSelectTakeAListPosition)
{
    StartMenuApp();
    WriteProfile(0, "Al", 30);
    // Bea is at position 2 and Al at position 1 although their files are 2 and 0, so mixing up the
    // two ways of counting would show.
    WriteProfile(2, "Bea", 90);
    MainMenu& m = MakeMenu();
    // With two profiles only 1 and 2 are positions: 0, 3 and -1 lie outside, and the last two
    // arguments are no numbers.
    struct Case {
        const char* argument;
    } ignored[] = {{"0"}, {"3"}, {"-1"}, {"x"}, {""}};
    for (const Case& c : ignored) {
        m.Command("selectprofile", c.argument);
        m.Command("deleteprofile", c.argument);
        EXPECT_EQ(m.mProfiles.size(), 2u) << c.argument;
    }
    EXPECT_EQ(ReadTestFile(UserFile("last.profile")), "");

    m.Command("selectprofile", "2");
    EXPECT_EQ(m.mProfileName, "Bea");
    EXPECT_FLOAT_EQ(m.mProfile.fGlobalTime, 90); // the listed summary comes along
    EXPECT_NE(ReadTestFile(UserFile("last.profile")).find("Bea"), std::string::npos);

    // Bea is current, so deleting Al leaves the current player alone. The file is emptied and not
    // removed, which is enough to make its number free.
    m.Command("deleteprofile", "1");
    ASSERT_EQ(m.mProfiles.size(), 1u);
    EXPECT_EQ(m.mProfiles[0].mName, "Bea");
    EXPECT_TRUE(std::filesystem::exists(UserFile("0.profile")));
    EXPECT_EQ(ReadTestFile(UserFile("0.profile")), "");
    EXPECT_EQ(GetLuaNumber("SAVE_GAME_SIZE"), 1);
    EXPECT_EQ(GlobalText("SAVE_GAME_2"), "Bea"); // older globals stay
}

TEST_F(ProfileTest, SummaryKeysKeepTheirOrderAndReadBack)
{
    ProfileSummary s;
    // EXTRA marks start out set and ACH marks clear, so one of each is turned the other way.
    s.EXTRA[1] = false;
    s.ACH[4] = true;
    s.MO = 2;
    s.COINS = 3;
    s.TOTALCOINS = 4;
    s.MC = 5;
    s.SGPage = 6;
    s.mDifficulty = 7;
    s.bDifficultySelected = true;
    s.bRestart = true;
    s.fGlobalTime = 9.5f;
    ValueStore store;
    s.Save(store);
    ValueStore read;
    ASSERT_TRUE(read.Parse(store.Serialize()));
    // The numbers are written in this order.
    const std::string bytes = store.Serialize();
    std::vector<size_t> positions;
    // Each key is looked up with its length byte in front, so COINS is not found inside
    // TOTALCOINS.
    for (const char* key : {"EXTRA_0", "EXTRA_2", "EXTRA_5", "ACH_4", "MO", "COINS", "TOTALCOINS", "MC", "SGPage",
                            "mDifficulty", "bDifficultySelected", "bRestart", "fGlobalTime"})
        positions.push_back(bytes.find(std::string(1, char(std::strlen(key))) + key));
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // The order check alone would miss a lost last key, since npos is the largest value and sorts
    // to the end.
    EXPECT_EQ(std::count(positions.begin(), positions.end(), std::string::npos), 0);
    EXPECT_EQ(bytes.find("EXTRA_1"), std::string::npos);
    EXPECT_EQ(read.Numbers().size(), 15u); // five EXTRA, one ACH, nine others

    ProfileSummary back;
    // Load and Reset touch only the summary's values; the name has to survive both.
    back.mName = "kept";
    back.Load(read);
    EXPECT_FALSE(back.EXTRA[1]);
    EXPECT_TRUE(back.EXTRA[0]);
    EXPECT_TRUE(back.ACH[4]);
    EXPECT_EQ(back.MC, 5);
    EXPECT_EQ(back.mDifficulty, 7);
    EXPECT_TRUE(back.bRestart);
    EXPECT_FLOAT_EQ(back.fGlobalTime, 9.5f);
    back.Reset();
    EXPECT_EQ(back.mName, "kept");
    EXPECT_TRUE(back.EXTRA[1]);
    EXPECT_EQ(back.mDifficulty, 0);

    // Cleared EXTRA marks write nothing and read back false.
    ProfileSummary none;
    for (bool& e : none.EXTRA)
        e = false;
    ValueStore empty;
    none.Save(empty);
    // No strings and no numbers: just the two zero counts.
    EXPECT_EQ(empty.Serialize(), U32(0) + U32(0));
    ProfileSummary fresh;
    fresh.Load(empty);
    // A fresh summary has this mark set, so Load must clear it when the key is absent and not
    // simply skip it.
    EXPECT_FALSE(fresh.EXTRA[0]);
}

TEST_F(ProfileTest, BadNumbersInAProfileReadSafely)
{
    ValueStore store;
    store.WriteNumber("fGlobalTime", std::numeric_limits<float>::infinity());
    store.WriteNumber("mDifficulty", std::numeric_limits<float>::quiet_NaN());
    store.WriteNumber("MO", 1e30f);
    // Passing through the bytes shows that reading has to cope with such values, as the format
    // itself keeps them.
    ValueStore read;
    ASSERT_TRUE(read.Parse(store.Serialize()));
    ProfileSummary s;
    s.Load(read);
    EXPECT_EQ(s.fGlobalTime, 0.0f);
    EXPECT_EQ(s.mDifficulty, 0);
    // 1e30 lies far outside the int range, where a plain conversion is undefined in C++; it is
    // held at the largest int32_t. Infinity and NaN become 0.
    EXPECT_EQ(s.MO, std::numeric_limits<int32_t>::max());
}

TEST_F(ProfileTest, TruncatedProfileIsListedWithWhatIsComplete)
{
    StartMenuApp();
    ValueStore store;
    store.WriteString("PROFILE_NAME", "Cut");
    store.WriteNumber("fGlobalTime", 3725);
    const std::string bytes = store.Serialize();
    // Two bytes less cut into the value of fGlobalTime, the last entry. The name before it is
    // complete and is kept, and the time reads 0.
    WriteTestFile(UserFile("0.profile"), bytes.substr(0, bytes.size() - 2));
    WriteTestFile(UserFile("1.profile"), "\xff\xff\xff\xff garbage");
    MainMenu& m = MakeMenu();
    ASSERT_EQ(m.mProfiles.size(), 2u);
    EXPECT_EQ(m.mProfiles[0].mName, "Cut");
    EXPECT_EQ(m.mProfiles[0].fGlobalTime, 0.0f);
    // The first four bytes claim far more strings than the file holds. It is still listed, with an
    // empty name, because it is not empty and so its number is taken.
    EXPECT_EQ(m.mProfiles[1].mName, "");
}

TEST_F(ProfileTest, LastProfileNamesTheCurrentOneAndTheDefaultFillsIn)
{
    dir.Write("default.xml", R"(<variables><string name="DEFAULT_PLAYER" val="Player"/></variables>)");
    StartMenuApp();
    {
        MainMenu& m = MakeMenu();
        EXPECT_EQ(m.mProfileName, "Player");
        // This flag is kept in the last-profile store along with the name, so the next menu finds
        // both.
        m.bDisableRate = true;
        m.SaveLastProfile("Zed");
    }
    MainMenu& m = MakeMenu();
    EXPECT_EQ(m.mProfileName, "Zed");
    EXPECT_TRUE(m.bDisableRate);
    m.SaveLastProfile("");
    // MakeMenu destroys the menu before, so "m" must not be used from here on.
    MainMenu& again = MakeMenu();
    EXPECT_EQ(again.mProfileName, "Player");
    // An overlong name is refused.
    again.Command("newprofile", std::string(255, 'n'));
    EXPECT_EQ(again.mProfileName, "Player");
    // The refusal also holds for a direct save, and nothing is left behind in the folder.
    EXPECT_FALSE(again.SaveProfile(std::string(255, 'n'), false));
    EXPECT_TRUE(again.mProfiles.empty());
}

TEST_F(ProfileTest, TwoProcessesMakingPlayersAtOnceKeepBoth)
{
    MainMenu& m = MakeMenu();
    // A clash depends on timing and may not show in a single round, so it is tried twenty times
    // from an empty folder.
    for (int round = 0; round < 20; ++round) {
        for (int n = 0; n < 5; ++n)
            std::filesystem::remove(UserFile(std::to_string(n) + ".profile"));
        m.ListProfiles();
        ASSERT_TRUE(RunAsProcesses(app->GetUserDataFolder(), {{"newprofile", "Ann"}, {"newprofile", "Bob"}}));
        // Both processes can see 0.profile free at the same moment. If both took it, one name
        // would be missing here.
        ASSERT_EQ(ListedNames(m), (std::multiset<std::string>{"Ann", "Bob"})) << "round " << round;
    }
}

TEST_F(ProfileTest, AStaleListWritesAndDeletesNoOtherPlayersFile)
{
    StartMenuApp();
    WriteProfile(0, "Ann", 60);
    MainMenu& m = MakeMenu();
    m.Command("selectprofile", "1");
    // Another game process deletes Ann and makes Bob, who takes her file.
    ASSERT_TRUE(RunAsProcesses(app->GetUserDataFolder(), {{"deleteprofile", "1", "newprofile", "Bob"}}));
    ValueStore bob;
    ASSERT_TRUE(bob.Load("0.profile"));
    ASSERT_EQ(bob.ReadString("PROFILE_NAME"), "Bob");

    // This process still lists Ann in 0.profile.
    ASSERT_EQ(m.mProfiles.at(0).mName, "Ann");
    // Position 1 still means Ann in this process's list, but the file now holds Bob, so the delete
    // must leave it as it is.
    m.Command("deleteprofile", "1");
    ASSERT_TRUE(bob.Load("0.profile")) << "Bob's file is not emptied";
    EXPECT_EQ(bob.ReadString("PROFILE_NAME"), "Bob");
    // Name and time are set again by hand, so that the save stands for a game of Ann's still
    // running, whatever the delete did to the current player.
    m.mProfileName = "Ann";
    m.mProfile.fGlobalTime = 61;
    EXPECT_TRUE(m.SaveProfile("Ann", false)); // an autosave
    ValueStore ann;
    // Ann's old number is Bob's now, so her save moves to the first free one, 1.
    ASSERT_TRUE(ann.Load("1.profile"));
    EXPECT_EQ(ann.ReadString("PROFILE_NAME"), "Ann");
    EXPECT_EQ(ListedNames(m), (std::multiset<std::string>{"Ann", "Bob"}));
}

TEST_F(ProfileTest, ADeletedCurrentProfileIsNeitherCurrentNorLast)
{
    StartMenuApp();
    WriteProfile(0, "Al", 30);
    WriteProfile(2, "Bea", 90);
    MainMenu& m = MakeMenu();
    m.Command("selectprofile", "1");
    ASSERT_EQ(m.mProfileName, "Al");
    m.Command("deleteprofile", "1");
    EXPECT_EQ(m.mProfileName, "Bea") << "the first one left takes its place";
    EXPECT_FLOAT_EQ(m.mProfile.fGlobalTime, 90);
    EXPECT_EQ(GetLuaNumber("SAVE_GAME_CURRENT_PROFILE"), 1);
    ValueStore last;
    ASSERT_TRUE(last.Load("last.profile"));
    EXPECT_EQ(last.ReadString("LASTPROFILE"), "Bea");

    // Bea has moved up to position 1, and with her the last profile goes: the name is empty and
    // the summary reset.
    m.Command("deleteprofile", "1");
    EXPECT_EQ(m.mProfileName, "");
    EXPECT_FALSE(m.mProfile.bDifficultySelected);
    ASSERT_TRUE(last.Load("last.profile"));
    EXPECT_EQ(last.ReadString("LASTPROFILE"), "");
    // Play brings neither back.
    m.Command("playgame", "");
    EXPECT_TRUE(m.bStarting);
    EXPECT_EQ(ReadTestFile(UserFile("0.profile")), "");
    EXPECT_EQ(ReadTestFile(UserFile("2.profile")), "");
    // Starting without a name makes no file either; the two emptied ones above stay empty.
    EXPECT_FALSE(std::filesystem::exists(UserFile("1.profile")));
}

TEST_F(ProfileTest, CorrectedNumbersAreLoggedWithTheProfileFile)
{
    StartMenuApp();
    ValueStore store;
    store.WriteString("PROFILE_NAME", "Odd");
    store.WriteNumber("fGlobalTime", std::numeric_limits<float>::infinity());
    store.WriteNumber("mDifficulty", std::numeric_limits<float>::quiet_NaN());
    store.WriteNumber("MO", 1e30f);
    // An ordinary value among the bad ones: it must not be logged.
    store.WriteNumber("COINS", 12);
    ASSERT_TRUE(store.Save("1.profile"));
    // Has to be in place before MakeMenu, because the profiles are read while the menu is
    // constructed.
    LogCapture log(LogCapture::Written::Forgotten);
    MainMenu& m = MakeMenu();
    ASSERT_EQ(m.mProfiles.size(), 1u);
    EXPECT_EQ(m.mProfiles[0].fGlobalTime, 0);
    const std::string path = UserFile("1.profile");
    // The message must name both the file and the key, and must come once for each corrected
    // value.
    EXPECT_EQ(log.Count({path, "\"fGlobalTime\"", "read as 0"}), 1) << log.All();
    EXPECT_EQ(log.Count({path, "\"mDifficulty\"", "not a number"}), 1) << log.All();
    EXPECT_EQ(log.Count({path, "\"MO\"", "beyond"}), 1) << log.All();
    EXPECT_EQ(log.Count({"COINS"}), 0) << log.All();
}

} // namespace
