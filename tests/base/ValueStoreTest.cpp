/*
 * Exercises the small binary store that keeps named strings and numbers, from its exact bytes to
 * its behaviour when saves fail, collide or are killed. A store holds two separate sets: entries
 * loaded from a file, which reads consult, and queued writes, which a save puts out. Most tests
 * therefore write with one store and check with a second one that loads the file. Files are made
 * in a temporary folder, and its listing shows whether a save left a temporary file behind.
 */
#include "base/UserFolder.h"
#include "base/ValueStore.h"
#include "support/LogCapture.h"
#include "support/TempGameDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Takes ints so that byte values above 127, such as 0x80, can stand in a braced list without a
// narrowing error where char is signed.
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
    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, and the tests compare the whole list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(ValueStoreTest, ByteLayoutOfStringsAndNumbers)
{
    ValueStore store;
    store.WriteString("ab", "xyz");
    store.WriteNumber("n", 1.0f);
    // Strings come first: a four-byte little-endian count, then per entry the name length, the
    // value length, the name and the value, with no terminators. Numbers follow with their own
    // count, then per entry the name length, the name and a little-endian 32-bit float; 1.0 is
    // 0x3F800000.
    const std::string expected = Bytes({1, 0, 0, 0, 2, 3, 'a', 'b', 'x', 'y', 'z',
                                        1, 0, 0, 0, 1, 'n', 0x00, 0x00, 0x80, 0x3F});
    EXPECT_EQ(store.Serialize(), expected);
    ASSERT_TRUE(store.SaveToPath(Path("s")));
    EXPECT_EQ(dir.Read("s"), expected);
}

TEST_F(ValueStoreTest, NothingWrittenGivesEightZeroBytesWhichLoadAsAnEmptyStore)
{
    ValueStore store;
    // Empty strings, zeros and false are what a read gives for an absent name, so they are not
    // stored. What remains is the two counts, both zero, which makes eight bytes.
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

    // A file of no bytes is a failed load, unlike the eight zero bytes above.
    dir.Write("zero", "");
    EXPECT_FALSE(loaded.LoadFromPath(Path("zero")));
    EXPECT_FALSE(loaded.LoadFromPath(Path("missing")));
}

TEST_F(ValueStoreTest, RepeatedNamesAreKeptAndTheLastWinsOnLoad)
{
    ValueStore store;
    store.WriteNumber("A", 1);
    store.WriteNumber("A", 2);
    // 16777217 has no exact float, so it is stored as 16777216, as the read below expects.
    store.WriteInt("big", (1 << 24) + 1);
    ASSERT_TRUE(store.SaveToPath(Path("s")));
    // The counts take 8 bytes. A number with a one-letter name takes 1 + 1 + 4 = 6, and "big" has
    // two letters more, so the file has 8 + 18 + 2 = 28 bytes.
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
    // Nothing was queued in this store, so the save writes two zero counts over the loaded name.
    // To keep loaded entries, a caller has to write them again before saving.
    ASSERT_TRUE(fresh.SaveToPath(Path("p")));
    EXPECT_EQ(dir.Read("p"), std::string(8, '\0'));
}

TEST_F(ValueStoreTest, TruncatedAndHostileFilesKeepTheCompleteEntries)
{
    const std::string full = Bytes({2, 0, 0, 0, 1, 1, 'a', '1', 1, 1, 'b', '2',
                                    1, 0, 0, 0, 1, 'n', 0, 0, 0x80, 0x3F});
    // In the full file the string count ends at byte 4, "a" at 8, "b" at 12, the number count at
    // 16 and "n" at 22. A cut at 10 therefore keeps "a" and loses "b". The loop starts at 1
    // because an empty file does not load.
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
    // The folder must be open to other users, or the child could not reach the file after giving
    // up root.
    ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(Path("ro").c_str(), 0444), 0);
    // Root writes any file, so the load runs in a child that is no longer
    // root (nobody); the child first makes sure it really cannot write.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        int fd = open(Path("ro").c_str(), O_RDWR);
        if (fd >= 0)
            _exit(3); // the check below could not fail
        ValueStore store;
        bool ok = store.LoadFromPath(Path("ro")) && store.ReadNumber("MUSIC") == 0.5f;
        // _exit ends the child here, without the fixture's teardown and without going on to the
        // remaining tests; the exit code carries the result to the parent.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the load failed, 2: cannot drop root, 3: the file is writable";
}

TEST_F(ValueStoreTest, ANullNameChangesNothing)
{
    ValueStore writer;
    writer.WriteString("k", "v");
    ASSERT_TRUE(writer.SaveToPath(Path("s")));
    ValueStore store;
    ASSERT_TRUE(store.LoadFromPath(Path("s")));
    store.WriteNumber("pending", 1);
    // The refused load must leave both sets alone: "k" is still readable, and the queued number
    // still reaches the next save.
    EXPECT_FALSE(store.Load(nullptr));
    EXPECT_EQ(store.ReadString("k"), "v");
    ASSERT_TRUE(store.SaveToPath(Path("t")));
    ValueStore saved;
    ASSERT_TRUE(saved.LoadFromPath(Path("t")));
    EXPECT_EQ(saved.ReadNumber("pending"), 1.0f);
}

namespace {
// A platform that gives no per-user folder.
class NoUserFolder : public Kite::UserFolder {
public:
    // Takes the place of the current user folder for as long as the object lives, so it must be
    // declared before the store calls that depend on it.
    NoUserFolder() { Install(this); }
    ~NoUserFolder() override { Uninstall(this); }
    std::string GetUserDataFolder() const override { return std::string(); }
};
} // namespace

TEST_F(ValueStoreTest, WithoutAPerUserFolderNothingIsReadOrWrittenAndTheLogSaysSo)
{
    // A store of that name in the game folder (the working directory) is
    // neither read nor overwritten.
    dir.Write("settings", Bytes({0, 0, 0, 0, 1, 0, 0, 0, 1, 'm', 0, 0, 0x80, 0x3F}));
    NoUserFolder none;
    LogCapture log(LogCapture::Written::Forgotten);
    ValueStore store;
    EXPECT_FALSE(store.Load("settings"));
    // The file in the working directory holds m = 1.0, so 0 shows that it was not read.
    EXPECT_EQ(store.ReadNumber("m"), 0.0f);
    store.WriteNumber("x", 2);
    EXPECT_FALSE(store.Save("settings"));
    EXPECT_EQ(dir.Read("settings").size(), 14u);
    EXPECT_EQ(ValueStore::StorePath("settings"), "");
    // One message is expected although both a load and a save have failed by now.
    EXPECT_EQ(log.Count({"settings", "no per-user data folder"}), 1) << log.All();
}

TEST_F(ValueStoreTest, TheStringsAloneLeaveTheNumbersUnread)
{
    struct Case { std::string bytes; std::string a; bool damaged; };
    const Case cases[] = {
        // whole: the string read, the number not
        {Bytes({1, 0, 0, 0, 1, 1, 'a', '1', 1, 0, 0, 0, 1, 'n', 0, 0, 0x80, 0x3F}), "1", false},
        // the numbers damaged: never read, so nothing is damaged
        {Bytes({1, 0, 0, 0, 1, 1, 'a', '1', 9, 0, 0, 0, 1}), "1", false},
        // the strings damaged: marked as on a whole load
        {Bytes({2, 0, 0, 0, 1, 1, 'a', '1', 1, 1, 'b'}), "1", true},
    };
    for (const Case& c : cases) {
        WriteTestFile(Path("s"), c.bytes);
        LogCapture log(LogCapture::Written::Forgotten);
        ValueStore store;
        // Damage does not fail the load: the third row also returns true and keeps "a", its second
        // entry lacking the value byte it announces.
        EXPECT_TRUE(store.LoadFromPath(Path("s"), ValueStore::Entries::Strings));
        EXPECT_EQ(store.ReadString("a"), c.a);
        EXPECT_EQ(store.ReadNumber("n"), 0.0f);
        EXPECT_EQ(store.Numbers().size(), 0u);
        EXPECT_EQ(store.Damaged(), c.damaged) << c.bytes.size();
        EXPECT_EQ(log.Count({Path("s"), "damaged"}), c.damaged ? 1 : 0) << log.All();
    }
}

TEST_F(ValueStoreTest, ADamagedStoreIsMarkedAndNamedInTheLog)
{
    struct Case { std::string bytes; bool damaged; };
    // Apart from the first row, each file promises more than it holds: a number count one byte
    // short, nine strings with one present, two numbers with one present, and text whose first
    // four bytes read as a huge count.
    const Case cases[] = {
        {Bytes({0, 0, 0, 0, 0, 0, 0, 0}), false},
        {Bytes({0, 0, 0, 0, 0, 0, 0}), true},
        {Bytes({9, 0, 0, 0, 1, 1, 'k', 'v'}), true},
        {Bytes({0, 0, 0, 0, 2, 0, 0, 0, 1, 'm', 0, 0, 0x80, 0x3F}), true},
        {"garbage", true},
    };
    for (const Case& c : cases) {
        WriteTestFile(Path("d"), c.bytes);
        LogCapture log(LogCapture::Written::Forgotten);
        ValueStore store;
        // The result only says that the file could be read; a caller who needs to know whether
        // entries were lost has to ask Damaged.
        EXPECT_TRUE(store.LoadFromPath(Path("d")));
        EXPECT_EQ(store.Damaged(), c.damaged) << c.bytes.size();
        EXPECT_EQ(log.Count({Path("d"), "damaged"}), c.damaged ? 1 : 0) << log.All();
    }
}

TEST_F(ValueStoreTest, FailedSavesLeaveNoTemporaryFileBehind)
{
    // Renaming over a folder fails after the temporary was written.
    std::filesystem::create_directories(Path("store/inside"));
    ValueStore store;
    store.WriteNumber("x", 1);
    EXPECT_FALSE(store.SaveToPath(Path("store")));
    ASSERT_TRUE(store.SaveToPath(Path("other")));
    // The listing covers the top level only, so "inside" does not appear, and a leftover temporary
    // would be an extra name.
    EXPECT_EQ(Names(), (std::vector<std::string>{"other", "store"}));
}

TEST_F(ValueStoreTest, TwoWritersOfOneStoreNeverTearIt)
{
    // Two writers save whole stores of different sizes as fast as they can;
    // every load sees one of them whole.
    auto make = [](const char* value, int count) {
        ValueStore s;
        for (int i = 0; i < count; ++i)
            s.WriteString(("k" + std::to_string(i)).c_str(), value);
        return s;
    };
    // The sizes differ so that a mixed file shows up, either as damaged or with a count other than
    // 40 or 3.
    const ValueStore a = make("a", 40), b = make("bb", 3);
    // Saved once before the threads start, so that the first load already finds a file.
    ASSERT_TRUE(a.SaveToPath(Path("shared")));
    std::atomic<bool> stop{false};
    std::atomic<int> failedSaves{0};
    auto writer = [&](const ValueStore& s) {
        while (!stop)
            if (!s.SaveToPath(Path("shared")))
                ++failedSaves;
    };
    // std::cref hands over the stores themselves; std::thread would otherwise copy them.
    std::thread first(writer, std::cref(a)), second(writer, std::cref(b));
    int torn = 0;
    for (int i = 0; i < 2000; ++i) {
        ValueStore loaded;
        // Failures are counted instead of asserted: an ASSERT would return from the test while the
        // threads are still joinable, and destroying them then ends the program.
        bool whole = loaded.LoadFromPath(Path("shared")) && !loaded.Damaged() &&
                     (loaded.Strings().size() == 40 || loaded.Strings().size() == 3);
        torn += whole ? 0 : 1;
    }
    // Must come before the joins, since the writers loop until it is set.
    stop = true;
    first.join();
    second.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(failedSaves, 0);
    EXPECT_EQ(Names(), std::vector<std::string>{"shared"}) << "no temporary file is left";
}

TEST_F(ValueStoreTest, EntriesOf255BytesOrMoreAreRefused)
{
    ValueStore store;
    // Lengths are stored in one byte. 254 is the longest name or value taken, and either one being
    // too long drops the whole entry.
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
    // A hundred entries of more than 200 bytes make over 20000 bytes, far beyond the limit of 1000
    // set below.
    for (int i = 0; i < 100; ++i)
        big.WriteString(("key" + std::to_string(i)).c_str(), value.c_str());

    // Limit the file size so the write fails half way.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which by default kills the process. Ignored, it lets
    // the write fail with an error that the save can handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = saved;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    limit.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool ok = big.SaveToPath(Path("settings"));
    // Limit and handler are restored before the expectations, so that neither the test's own
    // output nor later tests run under them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(dir.Read("settings"), before);
    EXPECT_EQ(Names(), std::vector<std::string>{"settings"}) << "temporary file left behind";
}

TEST_F(ValueStoreTest, AFolderOfTheStoresNameIsNoStore)
{
    // On POSIX systems a folder can be opened for reading, so a successful open alone does not
    // prove that there is a store.
    ASSERT_EQ(mkdir(Path("folder.profile").c_str(), 0755), 0);
    ValueStore store;
    EXPECT_FALSE(store.LoadFromPath(Path("folder.profile")));
    EXPECT_TRUE(store.Strings().empty());
}

TEST_F(ValueStoreTest, SaveIntoAMissingFolderFails)
{
    ValueStore store;
    store.WriteNumber("x", 1);
    // Saving to a path does not create the folders that lead to it.
    EXPECT_FALSE(store.SaveToPath(Path("no/such/folder/store")));
}

TEST_F(ValueStoreTest, NamedStoresLiveInThePerUserFolderWithLowerCaseNames)
{
    const char* home = getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    std::string savedHome = home ? home : "";
    setenv("XDG_DATA_HOME", (dir.Path() + "/Home").c_str(), 1);
    ValueStore store;
    store.WriteString("k", "v");
    ASSERT_TRUE(store.Save("Last.Profile"));
    std::string expected = ValueStore::StorePath("Last.Profile");
    EXPECT_NE(expected.find("/Home/"), std::string::npos) << "folder keeps its case";
    // "last.profile" has 12 characters, so this compares the end of the path.
    EXPECT_EQ(expected.substr(expected.size() - 12), "last.profile");
    // The constructor loads by name, and another capitalisation reaches the same file.
    ValueStore loaded("LAST.PROFILE");
    EXPECT_EQ(loaded.ReadString("k"), "v");
    EXPECT_FALSE(loaded.Load(nullptr));
    EXPECT_FALSE(store.Save(nullptr));
    if (home)
        setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(ValueStoreTest, StaleTemporariesOfAStoreGoWhenItIsNextWritten)
{
    // What writers killed mid-save leave: "<store>.XXXXXX" with six letters
    // or digits. Only those of this store whose writer is gone are removed.
    struct Case {
        const char* name;
        bool removed;
    } cases[] = {{"store.Ab12Cd", true},  {"store.zzzzzz", true},  {"store.Ab12C", false},
                 {"store.Ab12Cde", false}, {"store.Ab-2Cd", false}, {"other.Ab12Cd", false},
                 {"xstore.Ab12Cd", false}, {"store", false}};
    for (const Case& c : cases)
        WriteTestFile(Path(c.name), "half a store");
    // The name fits the pattern, but it is a folder and has to survive.
    ASSERT_EQ(mkdir(Path("store.Fold3r").c_str(), 0755), 0);

    // A live writer holds the lock of its temporary: it stays.
    const int live = ::open(Path("store.Live01").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(live, 0);
    // An flock belongs to the open file, not to the process, so a second open of this file meets
    // the lock even from within this test.
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    // A writer killed while it held its temporary. The child only makes
    // system calls: what it needs is made before the fork.
    const std::string killed = Path("store.K1lled");
    // The pipe tells the parent when the child holds its lock; without it the kill could come too
    // early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(killed.c_str(), O_RDWR | O_CREAT, 0644);
        const bool held = fd >= 0 && ::flock(fd, LOCK_EX) == 0 && ::write(fd, "half", 4) == 4;
        const char mark = held ? '1' : '0';
        (void)!::write(ready[1], &mark, 1);
        ::pause();
        ::_exit(0);
    }
    char mark = 0;
    // Waits for the child's report. The waitpid below then ensures that the child is gone and its
    // lock released before the save looks for leftovers.
    ASSERT_EQ(::read(ready[0], &mark, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ASSERT_EQ(mark, '1');

    ValueStore store;
    store.WriteNumber("x", 1);
    ASSERT_TRUE(store.SaveToPath(Path("store")));
    for (const Case& c : cases)
        EXPECT_EQ(std::filesystem::exists(Path(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(std::filesystem::is_directory(Path("store.Fold3r")));
    EXPECT_TRUE(std::filesystem::exists(Path("store.Live01")));
    EXPECT_FALSE(std::filesystem::exists(killed));
    ValueStore loaded;
    ASSERT_TRUE(loaded.LoadFromPath(Path("store")));
    EXPECT_EQ(loaded.ReadNumber("x"), 1);
    ::close(live);
}
