// The bytes of a saved profile, pinned: profile name and summary, the
// running game's keys, the screen manager's keys (hidden-object lists
// included), every scene's object state (nested scenes, playing
// animations) and what the scripts' "save" writes. Older saves must keep
// loading, so a change to how keys are built or stored must not change one
// byte here.
#include "GameFixture.h"

#include "base/ValueStore.h"
#include "game/ProfileSummary.h"

#include <cctype>
#include <cstdio>

namespace {

// Prints bytes as two-digit hex, 32 to a line, and ends the last line with a newline even when it
// is short. FromHex turns this text back into the same bytes, so a failure message shows the
// written bytes in the form the pinned data is read from.
std::string HexLines(const std::string& bytes)
{
    std::string text;
    char pair[3];
    for (size_t i = 0; i < bytes.size(); ++i) {
        // A plain char may be signed. Without the cast a byte such as 0xff would widen to
        // ffffffff, and snprintf would cut it to its first two digits, which is wrong for 0x80 to
        // 0x8f, for example.
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(bytes[i]));
        text += pair;
        text += (i % 32 == 31 || i + 1 == bytes.size()) ? '\n' : ' ';
    }
    return text;
}

// Keeps only hex digits, so spaces and line breaks may fall anywhere. Any letter from a to f
// counts as a digit, so the data file can hold no words. "0a 1" gives the single byte 0x0a,
// because a digit without a partner is dropped.
std::string FromHex(const std::string& text)
{
    std::string bytes, digits;
    for (char c : text)
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits.push_back(c);
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

class SavedGameBytesTest : public GameTest {};

TEST_F(SavedGameBytesTest, ASavedProfileKeepsItsBytes)
{
    WriteScene("box", Obj("lid") + Obj("latch"));
    WriteScene("hall", Obj("door") + Obj("lamp") + Obj("mcf_box") +
                           "<object><properties name=\"clock\"/><frame x=\"0\" y=\"0\" w=\"2\" h=\"2\"/>"
                           "<animation preset=\"one\"/><animation preset=\"two\"/></object>");
    WriteScene("cellar", Obj("crate"));
    WriteScene("items", Obj("key") + Obj("coin"));
    dir.Write("data/xml/main.xml", "<items><item name=\"INIT\"/></items>");
    WriteList({"hall", "cellar"});
    StartGame();
    ASSERT_EQ(luaL_dostring(gLuaState, "function save() write('score', 42.5) writes('note', 'hi') end"), 0);

    game->mStoryFlags = {"A", "", "HALL_VISITED"};
    game->mSpawnLater = {"coin"};
    game->fShowHelp = 0.5f;
    game->fHint = 0.25f;
    game->mUsedHints = 2;
    game->mUsedSkips = 3;
    ASSERT_GE(game->mItems.size(), 2u);
    Kite::ScriptItem& key = game->mItems[0];
    key.mObject = &Object("crate", 1);
    key.mTargetObject = &Object("lamp");
    key.mUseCount = 1;
    key.mGroup = 4;
    key.fRestX = 10.7f;
    key.fRestY = -3.2f;
    key.mMaxCount = 2;
    key.bFlyIn = key.bBonus = true;
    // Shrinking leaves element 0 in place, so the values set through key stay on the one item that
    // is saved.
    game->mItems.resize(1);

    McfObject& door = Object("door");
    door.bHidden = true;
    door.mFlags = 0x42;
    door.fAlpha = 100;
    door.fX = 12.7f;
    door.fY = -3.9f;
    door.fScaleX = 55.5f;
    door.fAngle = -45.2f;
    Object("lamp").bInvisible = true;
    McfObject& clock = Object("clock");
    clock.mAnimations[1].bPlaying = true;
    clock.mAnimations[1].fTime = 3.6f;
    app->GetScene("box")->GetObject(1)->fX = 77;
    Kite::ScreenEntry& cellar = Screens().Screens[1];
    cellar.mHOSceneItems = {3, 0, 7};
    cellar.mHOItem = "coin";
    cellar.bAllFound = true;
    Screens().PrevScreenID = 1;

    Kite::ProfileSummary summary;
    summary.EXTRA[2] = false;
    summary.ACH[4] = true;
    summary.MO = 5;
    summary.COINS = 17;
    summary.mDifficulty = 2;
    summary.bDifficultySelected = true;
    summary.fGlobalTime = 3725.5f;
    ValueStore store;
    store.WriteString("PROFILE_NAME", "Pin");
    summary.Save(store);
    ASSERT_TRUE(game->Save(store));
    const std::string bytes = store.Serialize();

    const std::string golden = ReadTestFile(std::string(KITE_SOURCE_DIR) + "/tests/game/data/saved-profile.hex");
    ASSERT_FALSE(golden.empty());
    const std::string expected = FromHex(golden);
    // Finds the first mismatch or the end of the shorter string. If the written bytes only have
    // extra ones at the end, this index still equals the expected size, so the size comparison is
    // needed as well.
    size_t at = 0;
    while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at])
        ++at;
    EXPECT_EQ(bytes.size(), expected.size());
    EXPECT_EQ(at, expected.size()) << "first difference at byte " << at << "; the bytes written:\n" << HexLines(bytes);

    // And what the pinned bytes hold reads back into the game.
    ValueStore read;
    // The pinned bytes are parsed here, not the ones just written, so this half shows that an
    // existing save still loads.
    ASSERT_TRUE(read.Parse(expected));
    EXPECT_EQ(read.ReadString("PROFILE_NAME"), "Pin");
    EXPECT_EQ(read.ReadNumber("S5_3000_1"), 77);
    EXPECT_EQ(read.ReadNumber("HOSceneItems_1_2"), 7);
    // These values are moved away from the saved ones, so the checks below pass only if Load
    // restores them. The door was saved at 12.7 and comes back as 12, without its fraction.
    door.fX = 0;
    door.fAlpha = 255;
    Object("clock").mAnimations[1].bPlaying = false;
    ASSERT_TRUE(game->Load(read));
    EXPECT_EQ(Object("door").fX, 12);
    EXPECT_EQ(Object("door").fAlpha, 100);
    EXPECT_TRUE(Object("clock").mAnimations[1].bPlaying);
    EXPECT_EQ(Screens().Screens[1].mHOSceneItems, (std::vector<int>{3, 0, 7}));
    EXPECT_EQ(game->mStoryFlags[2], "HALL_VISITED");
}

} // namespace
