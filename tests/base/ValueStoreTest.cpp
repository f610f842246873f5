#include "base/ValueStore.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

class ValueStoreTest : public ::testing::Test {
protected:
    TempGameDir dir;
    std::string Path(const char* name) const { return dir.Path() + "/" + name; }
};

} // namespace

TEST_F(ValueStoreTest, ByteLayoutOfStringsAndNumbers)
{
    ValueStore store;
    store.WriteString("ab", "xyz");
    store.WriteNumber("n", 1.0f);
    const std::string expected = Bytes({1, 0, 0, 0, 2, 3, 'a', 'b', 'x', 'y', 'z',
                                        1, 0, 0, 0, 1, 'n', 0x00, 0x00, 0x80, 0x3F});
    EXPECT_EQ(store.Serialize(), expected);
    ASSERT_TRUE(store.SaveToPath(Path("s")));
    EXPECT_EQ(dir.Read("s"), expected);
}

TEST_F(ValueStoreTest, NothingWrittenGivesEightZeroBytesWhichLoadAsAnEmptyStore)
{
    ValueStore store;
    store.WriteString("k", "");
    store.WriteNumber("zero", 0);
    store.WriteFlag("off", false);
    store.WriteInt("none", 0);
    ASSERT_TRUE(store.SaveToPath(Path("empty")));
    EXPECT_EQ(dir.Read("empty"), std::string(8, '\0'));

    ValueStore loaded;
    EXPECT_TRUE(loaded.LoadFromPath(Path("empty")));
    EXPECT_TRUE(loaded.Strings().empty());
    EXPECT_TRUE(loaded.Numbers().empty());

    dir.Write("zero", "");
    EXPECT_FALSE(loaded.LoadFromPath(Path("zero")));
    EXPECT_FALSE(loaded.LoadFromPath(Path("missing")));
}

TEST_F(ValueStoreTest, RepeatedNamesAreKeptAndTheLastWinsOnLoad)
{
    ValueStore store;
    store.WriteNumber("A", 1);
    store.WriteNumber("A", 2);
    store.WriteInt("big", (1 << 24) + 1);
    ASSERT_TRUE(store.SaveToPath(Path("s")));
    EXPECT_EQ(dir.Read("s").size(), 8u + 3 * 6u + 2u);

    ValueStore loaded;
    ASSERT_TRUE(loaded.LoadFromPath(Path("s")));
    EXPECT_EQ(loaded.ReadNumber("A"), 2.0f);
    EXPECT_EQ(loaded.ReadNumber("big"), 16777216.0f);
    EXPECT_EQ(loaded.ReadString("A"), "");
    EXPECT_EQ(loaded.ReadNumber("absent"), 0.0f);
}

TEST_F(ValueStoreTest, ReadsDoNotSeeQueuedWritesAndSavingALoadedStoreEmptiesIt)
{
    ValueStore writer;
    writer.WriteString("name", "Ann");
    ASSERT_TRUE(writer.SaveToPath(Path("p")));

    ValueStore store;
    ASSERT_TRUE(store.LoadFromPath(Path("p")));
    store.WriteString("name", "Bob");
    EXPECT_EQ(store.ReadString("name"), "Ann");
    ValueStore fresh;
    ASSERT_TRUE(fresh.LoadFromPath(Path("p")));
    ASSERT_TRUE(fresh.SaveToPath(Path("p")));
    EXPECT_EQ(dir.Read("p"), std::string(8, '\0'));
}

TEST_F(ValueStoreTest, TruncatedAndHostileFilesKeepTheCompleteEntries)
{
    const std::string full = Bytes({2, 0, 0, 0, 1, 1, 'a', '1', 1, 1, 'b', '2',
                                    1, 0, 0, 0, 1, 'n', 0, 0, 0x80, 0x3F});
    for (size_t cut = 1; cut < full.size(); ++cut) {
        dir.Write("t", full.substr(0, cut));
        ValueStore store;
        EXPECT_TRUE(store.LoadFromPath(Path("t"))) << cut;
        if (cut >= 8) {
            EXPECT_EQ(store.ReadString("a"), "1") << cut;
        }
        if (cut < 12) {
            EXPECT_EQ(store.ReadString("b"), "") << cut;
        }
        EXPECT_EQ(store.ReadNumber("n"), cut == full.size() ? 1.0f : 0.0f);
    }
    // A huge count does not loop over a short file.
    dir.Write("huge", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 'a', '1'}));
    ValueStore store;
    EXPECT_TRUE(store.LoadFromPath(Path("huge")));
    EXPECT_EQ(store.ReadString("a"), "1");
}

TEST_F(ValueStoreTest, ReadOnlyStoreStillLoads)
{
    ValueStore writer;
    writer.WriteNumber("MUSIC", 0.5f);
    ASSERT_TRUE(writer.SaveToPath(Path("ro")));
    chmod(Path("ro").c_str(), 0444);
    ValueStore store;
    EXPECT_TRUE(store.LoadFromPath(Path("ro")));
    EXPECT_EQ(store.ReadNumber("MUSIC"), 0.5f);
}

TEST_F(ValueStoreTest, EntriesOf255BytesOrMoreAreRefused)
{
    ValueStore store;
    std::string longText(255, 'k'), okText(254, 'k');
    store.WriteString(longText.c_str(), "v");
    store.WriteString("k", longText.c_str());
    store.WriteNumber(longText.c_str(), 1);
    store.WriteString(okText.c_str(), okText.c_str());
    ASSERT_TRUE(store.SaveToPath(Path("s")));
    ValueStore loaded;
    ASSERT_TRUE(loaded.LoadFromPath(Path("s")));
    EXPECT_EQ(loaded.Strings().size(), 1u);
    EXPECT_EQ(loaded.ReadString(okText.c_str()), okText);
    EXPECT_TRUE(loaded.Numbers().empty());
}

TEST_F(ValueStoreTest, FailedSaveLeavesTheOldFileUntouched)
{
    ValueStore old;
    old.WriteString("keep", "me");
    ASSERT_TRUE(old.SaveToPath(Path("settings")));
    const std::string before = dir.Read("settings");

    ValueStore big;
    std::string value(200, 'v');
    for (int i = 0; i < 100; ++i)
        big.WriteString(("key" + std::to_string(i)).c_str(), value.c_str());

    // Limit the file size so the write fails half way.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    limit.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool ok = big.SaveToPath(Path("settings"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(dir.Read("settings"), before);
    struct stat st;
    EXPECT_NE(stat(Path("settings.tmp").c_str(), &st), 0) << "temporary file left behind";
}

TEST_F(ValueStoreTest, AFolderOfTheStoresNameIsNoStore)
{
    ASSERT_EQ(mkdir(Path("folder.profile").c_str(), 0755), 0);
    ValueStore store;
    EXPECT_FALSE(store.LoadFromPath(Path("folder.profile")));
    EXPECT_TRUE(store.Strings().empty());
}

TEST_F(ValueStoreTest, SaveIntoAMissingFolderFails)
{
    ValueStore store;
    store.WriteNumber("x", 1);
    EXPECT_FALSE(store.SaveToPath(Path("no/such/folder/store")));
}

TEST_F(ValueStoreTest, NamedStoresLiveInThePerUserFolderWithLowerCaseNames)
{
    const char* home = getenv("XDG_DATA_HOME");
    std::string savedHome = home ? home : "";
    setenv("XDG_DATA_HOME", (dir.Path() + "/Home").c_str(), 1);
    ValueStore store;
    store.WriteString("k", "v");
    ASSERT_TRUE(store.Save("Last.Profile"));
    std::string expected = ValueStore::StorePath("Last.Profile");
    EXPECT_NE(expected.find("/Home/"), std::string::npos) << "folder keeps its case";
    EXPECT_EQ(expected.substr(expected.size() - 12), "last.profile");
    ValueStore loaded("LAST.PROFILE");
    EXPECT_EQ(loaded.ReadString("k"), "v");
    EXPECT_FALSE(loaded.Load(nullptr));
    EXPECT_FALSE(store.Save(nullptr));
    if (home)
        setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
