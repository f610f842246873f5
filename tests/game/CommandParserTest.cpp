/*
 * Checks how script text becomes a list of commands, which code each keyword has, which codes are
 * conditions and how a delay text becomes seconds. No game is started, as everything tested is a
 * static or free function. The tests are tables whose rows run through one loop and name their
 * text when they fail. Where random numbers matter, the generator is seeded again before each use
 * so that the draws can be predicted.
 */
#include "base/Random.h"
#include "game/CommandCode.h"
#include "game/DelayTime.h"
#include "game/Player.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using Kite::CommandList;
using Kite::Player;

struct Expected {
    Kite::CommandCode code;
    std::string argument;
    // Set when the word began with '#'.
    bool stop;
};

struct ParseCase {
    std::string text;
    std::vector<Expected> commands;
};

TEST(CommandParserTest, WordsBecomeCommands)
{
    // Spaces and ';' separate words, and the first '=' ends the keyword, so "GROUP=3=4" keeps
    // "3=4". A word that is no keyword gets code 0 and is kept whole, with '=' added if it has
    // none; that is why a lone "#" becomes "=" with the stop mark.
    const ParseCase cases[] = {
        {"HIDE=a", {{2, "a", false}}},
        {"  HIDE=a", {{2, "a", false}}},
        {"hide=a", {{2, "a", false}}},
        {"Hide=a", {{2, "a", false}}},
        {"HIDEX=a", {{0, "HIDEX=a", false}}},
        {"#", {{0, "=", true}}},
        {"GROUP=3=4", {{20, "3=4", false}}},
        {"APPLY2", {{1, "", false}}},
        {"apply4=x", {{1, "x", false}}},
        {"HIDE=door  #SHOW=door2;SFX=ping", {{2, "door", false}, {4, "door2", true}, {58, "ping", false}}},
        // Tabs and line breaks belong to the word they stand in.
        {"HIDE=a\tSHOW=b", {{2, "a\tSHOW=b", false}}},
        {"SET=a\nSET=b", {{21, "a\nSET=b", false}}},
        // A plain word without '=' gets an empty value.
        {"score", {{0, "score=", false}}},
        {"score=12", {{0, "score=12", false}}},
        {"#score=12 ;; ELSE", {{0, "score=12", true}, {11, "", false}}},
        {"=x", {{0, "=x", false}}},
        {"DELAY=RND25 NAV=HALL", {{56, "RND25", false}, {57, "HALL", false}}},
        {"", {}},
        {" ; ;;  ", {}},
    };
    for (const ParseCase& c : cases) {
        CommandList list;
        // A leftover command shows that parsing replaces the list's content and does not append to
        // it.
        list.push_back({});
        EXPECT_TRUE(Player::ParseCommands(c.text, list)) << c.text;
        ASSERT_EQ(list.size(), c.commands.size()) << c.text;
        for (size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].mCode, c.commands[i].code) << c.text << " #" << i;
            EXPECT_EQ(list[i].mArgument, c.commands[i].argument) << c.text << " #" << i;
            EXPECT_EQ(list[i].bStop, c.commands[i].stop) << c.text << " #" << i;
            // Parsing leaves the targets empty; binding them is a separate step.
            EXPECT_EQ(list[i].mTarget, nullptr);
        }
    }
}

TEST(CommandParserTest, NullTextGivesAnEmptyListAndFalse)
{
    CommandList list;
    // Fills the list first, so that finding it empty proves that the null text cleared it.
    Player::ParseCommands("SET=a", list);
    EXPECT_FALSE(Player::ParseCommands(static_cast<const char*>(nullptr), list));
    EXPECT_TRUE(list.empty());
}

TEST(CommandParserTest, EveryKeywordHasItsCode)
{
    const std::pair<const char*, int> table[] = {
        {"APPLY", 1}, {"APPLY1", 1}, {"APPLY2", 1}, {"APPLY3", 1}, {"APPLY4", 1}, {"HIDE", 2}, {"HIDENOW", 3},
        {"SHOW", 4}, {"SHOWNOW", 5}, {"INVISIBLE", 6}, {"CLICK", 7}, {"USE", 8}, {"IFVISIBLE", 9},
        {"IFACTIVE", 10}, {"ELSE", 11}, {"IFRND", 12}, {"IFHAVE", 13}, {"IFNOTHAVE", 14}, {"IFHIDDEN", 15},
        {"IFUSED", 16}, {"IFCOUNT", 17}, {"IFSET", 18}, {"IFCLEAR", 19}, {"GROUP", 20}, {"SET", 21},
        {"CLEAR", 22}, {"FREEZE", 23}, {"DIALOG", 24}, {"TIP", 27}, {"ACH", 28}, {"ADD", 29}, {"REMOVE", 30},
        {"DISABLE", 31}, {"ENABLE", 32}, {"FORCECENTER", 33}, {"HOSCENE", 34}, {"DARKNESS", 35}, {"BLINK", 36},
        {"STARS", 37}, {"ACTION", 38}, {"IFDISABLED", 39}, {"IFENABLED", 40}, {"QUAKE", 41},
        {"TRANSITION", 42}, {"TELEPORT", 43}, {"ZPARAM", 44}, {"PARALLAX", 45}, {"PLAY", 46}, {"PAUSE", 47},
        {"LOOP", 48}, {"ONEWAY", 49}, {"REVERSE", 50}, {"NOSMOOTH", 51}, {"LASTFRAME", 52}, {"CYCLE", 53},
        {"NOLOOP", 54}, {"STOP", 55}, {"DELAY", 56}, {"NAV", 57}, {"SFX", 58}, {"SFXSTOP", 59}, {"GUI", 60},
        {"FADE", 61}, {"ALPHASPEED", 62}, {"DELETEACTION", 63}, {"CURSOR", 64}, {"CURSORX", 65},
        {"CURSORY", 66}, {"CURSORANG", 67}, {"INDOOR", 68}, {"OUTDOOR", 69}, {"WATER", 70}, {"PARENT", 71},
        {"TOP", 72}, {"CLUE", 73}, {"CLUEREMOVE", 74}, {"IFCLUE", 75}, {"IFSCENE", 76}, {"IFNOTCLUE", 77},
        {"IFSURVEY", 78}, {"CLUEREF", 79}, {"INTRO", 80}, {"OVERLAY", 81}, {"HINT", 82}, {"INTROSTOP", 83},
        {"INTROSPEED", 84}, {"QUIT", 86}, {"DIARY", 87}, {"CLEANVIDEOS", 88}, {"SHUTDOWN", 89},
        {"PUZZLE", 90}, {"CMD", 91}, {"STORY", 92}, {"FLASHLIGHT", 93}, {"UV_LAMP", 94}, {"RAIN", 95},
        {"MCLEAR", 97}, {"MSHOW", 98}, {"MHIDE", 99}, {"HELP", 101}, {"LOCK", 102}, {"LOCK1", 103},
        {"COLOR", 104}, {"DX", 105}, {"DY", 106}, {"FX", 107}, {"ALIAS", 108}, {"SETALIAS", 109},
        {"BREAK", 110},
    };
    // Codes run from 1 to 110 with five gaps, which leaves 105. The table has more words than that
    // because the five APPLY words share code 1.
    std::set<int> codes;
    for (const auto& [word, code] : table) {
        EXPECT_EQ(Kite::CommandCodeFromKeyword(word), code) << word;
        std::string lower(word);
        // The cast matters because tolower is undefined for negative char values other than EOF.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(Kite::CommandCodeFromKeyword(lower), code) << lower;
        codes.insert(code);
    }
    EXPECT_EQ(codes.size(), 105u);
    for (int none : {25, 26, 85, 96, 100})
        EXPECT_EQ(codes.count(none), 0u);
    // Near misses: the whole word must match, including its length, and neither a trailing space
    // nor '-' for '_' is forgiven.
    for (const char* plain : {"APPLY5", "HID", "HIDE ", "IF", "", "UV-LAMP", "BREAKS"})
        EXPECT_EQ(Kite::CommandCodeFromKeyword(plain), 0) << plain;
    EXPECT_EQ(Kite::CommandCodeFromKeyword(static_cast<const char*>(nullptr)), 0);
}

TEST(CommandParserTest, ConditionsAreTheIfWords)
{
    std::set<int> conditions;
    // Goes past 110, the last keyword's code, so that codes without a keyword are covered too.
    // ELSE, 11, is not a condition although it sits among them.
    for (int code = 0; code <= 120; ++code)
        if (Kite::IsConditionCode(code))
            conditions.insert(code);
    EXPECT_EQ(conditions, (std::set<int>{9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 39, 40, 75, 76, 77, 78}));
}

TEST(CommandParserTest, DelayTimes)
{
    struct RandomCase {
        const char* text;
        float a, b;
    };
    // The two characters after RND give the bounds a and b. A first one that is 0, missing or no
    // digit counts as 0.5, while a missing second one is 0, so "RND7" runs down from 7.
    const RandomCase randomCases[] = {
        {"RND25", 2, 5}, {"RND03", 0.5f, 3}, {"RND", 0.5f, 0}, {"RNDx9", 0.5f, 9}, {"RND7", 7, 0}, {"RND13", 1, 3},
    };
    for (const RandomCase& c : randomCases) {
        // The same seed lets the test know the number that the parser will draw. If r % 255 is 51,
        // "RND25" gives 2 + 0.2 * 3 = 2.6 s; the remainder is at most 254, so b itself is not
        // reached.
        Kite::SRand(77);
        const int r = Kite::Rand();
        Kite::SRand(77);
        EXPECT_FLOAT_EQ(Kite::ParseDelayTime(c.text), c.a + static_cast<float>(r % 255) / 255.0f * (c.b - c.a))
            << c.text;
    }
    // The leading number counts and the rest is ignored. Unlike keywords, RND must be in capitals:
    // "rnd25" gives 0.
    const std::pair<const char*, float> plain[] = {
        {"2", 2}, {"2.5", 2.5f}, {" 1.5x", 1.5f}, {"-1", -1}, {"1e2", 100}, {"abc", 0}, {"", 0}, {"rnd25", 0},
    };
    for (const auto& [text, seconds] : plain) {
        Kite::SRand(77);
        EXPECT_FLOAT_EQ(Kite::ParseDelayTime(text), seconds) << text;
        // If parsing had drawn a number, this would be the second one after the seed and not the
        // first.
        const int next = Kite::Rand();
        Kite::SRand(77);
        EXPECT_EQ(next, Kite::Rand()) << "no number drawn for " << text;
    }
}

} // namespace
