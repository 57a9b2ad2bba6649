/*
 * Tests saved preferences in an SQLite file: a plain store, an encrypted store in a second table,
 * and the code that commits both at once. A store answers from memory, so a value can be read as
 * soon as it is set, and a save writes the pending changes in one transaction. Most tests
 * therefore write through one store and open the file again to see what was kept. Failures are
 * provoked for real, with killed child processes, a file size limit, a held lock and a read-only
 * folder. Afterwards the old data must be whole and the new values still ready for another try.
 */
#include "platform/prefs/preferences_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "platform/log/log_setup.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_commit.h"
#include "platform/prefs/secret_key.h"
#include "tests/platform/temp_dir.h"

namespace platform {
namespace {

using platform_test::TempDir;

// The store keeps the database it is given. Tests that need to ask the database itself, for
// instance whether a file was moved aside, open it in a separate step.
PreferencesStore openStore(const std::filesystem::path& file) { return PreferencesStore(PrefsDatabase::open(file)); }

// Runs `body` in a forked child; the child's exit status 0 means every check held.
// Checks in the child print what failed and exit non-zero.
template <class Body>
void runInChild(Body body) {
    // Output still buffered at the fork would be copied into the child and printed twice.
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int code = body();
        std::fflush(nullptr);
        // Leaves without exit handlers or static destructors, so the child does not go on as a
        // second copy of the test program. The body has returned by then, so its own objects are
        // already destroyed.
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit status, so this is asked before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a check in the child failed (see its output)";
}

// A GoogleTest assertion failing in the child would be recorded in the child's memory, where the
// parent cannot see it. This returns 1 from the body instead, which becomes the exit status, so it
// fits functions returning int.
#define CHILD_CHECK(cond)                                                          \
    do {                                                                           \
        if (!(cond)) {                                                             \
            std::fprintf(stderr, "child check failed at line %d: %s\n", __LINE__, #cond); \
            return 1;                                                              \
        }                                                                          \
    } while (0)

TEST(PreferencesStore, ValuesAreVisibleAtOnceAndOnlySavedOnesSurviveAReopen) {
    TempDir dir;
    auto file = dir / "prefs.db";
    {
        PreferencesStore store = openStore(file);
        store.setInt("isMusicEnabled", 1);
        store.setFloat("uiSize", 0.75f);
        store.setString("campaign0", R"({"level":3})");
        EXPECT_TRUE(store.hasKey("campaign0"));
        EXPECT_EQ(store.getInt("isMusicEnabled"), 1);
        EXPECT_FLOAT_EQ(store.getFloat("uiSize"), 0.75f);
        EXPECT_EQ(store.getString("campaign0"), R"({"level":3})");
        ASSERT_TRUE(store.save().ok());
        EXPECT_FALSE(store.hasUnsavedChanges());
        // The store is destroyed with this change pending, and its destructor must not write it.
        store.setString("gdata", "not saved");
    }
    PreferencesStore store = openStore(file);
    EXPECT_EQ(store.getInt("isMusicEnabled"), 1);
    EXPECT_FLOAT_EQ(store.getFloat("uiSize"), 0.75f);
    EXPECT_EQ(store.getString("campaign0"), R"({"level":3})");
    EXPECT_FALSE(store.hasKey("gdata")) << "a value set after the last save must not be on disk";
}

// A record that does not read moves aside, each different text to a key of its own.
TEST(PreferencesStore, BrokenRecordsMoveAsideAndAreNeverLost) {
    TempDir dir;
    auto file = dir / "prefs.db";
    {
        auto store = openStore(file);
        std::vector<std::string> keptAs;
        // Twelve different texts for ten names: the first goes to record_broken, the next nine to
        // record_broken1 to record_broken9. After that the last name is overwritten, so it ends up
        // with "broken 11".
        for (int i = 0; i < 12; ++i) {
            store.setString("record", "broken " + std::to_string(i));
            keptAs.push_back(keepBrokenRecordAside(store, "record"));
            EXPECT_FALSE(store.hasKey("record"));
        }
        EXPECT_EQ(keptAs[0], "record_broken");
        EXPECT_EQ(keptAs[1], "record_broken1");
        EXPECT_EQ(keptAs[9], "record_broken9");
        EXPECT_EQ(keptAs[11], "record_broken9");  // all taken: the last is reused
        EXPECT_EQ(store.getString("record_broken1"), "broken 1");
        // The test does not call save, so moving a record aside must have committed it by itself.
        EXPECT_FALSE(store.hasUnsavedChanges());
    }
    auto reopened = openStore(file);
    EXPECT_EQ(reopened.getString("record_broken"), "broken 0");
    EXPECT_EQ(reopened.getString("record_broken9"), "broken 11");
}

// A number stored where a record's text belongs moves aside as that number, not as "".
TEST(PreferencesStore, AValueOfTheWrongKindMovesAsideAsItWas) {
    TempDir dir;
    auto file = dir / "prefs.db";
    {
        auto store = openStore(file);
        store.setInt("gdata", 5);
        store.setFloat("qvcalldata", 2.5f);
        EXPECT_EQ(keepBrokenRecordAside(store, "gdata"), "gdata_broken");
        EXPECT_EQ(keepBrokenRecordAside(store, "qvcalldata"), "qvcalldata_broken");
        store.setInt("gdata", 6);
        EXPECT_EQ(keepBrokenRecordAside(store, "gdata"), "gdata_broken1") << "another value takes the next key";
        EXPECT_FALSE(store.hasKey("gdata"));
    }
    auto reopened = openStore(file);
    // Compares the value together with its kind. Reading it with getString would give the default
    // for a number and hide the difference.
    EXPECT_EQ(reopened.value("gdata_broken"), PrefsValue(std::int32_t{5}));
    EXPECT_EQ(reopened.value("gdata_broken1"), PrefsValue(std::int32_t{6}));
    EXPECT_EQ(reopened.value("qvcalldata_broken"), PrefsValue(2.5f));
    EXPECT_FALSE(reopened.holdsText("gdata_broken"));
}

TEST(PreferencesStore, GetOfAnotherKindOrMissingKeyAnswersTheDefault) {
    TempDir dir;
    PreferencesStore store = openStore(dir / "prefs.db");
    store.setString("t1", "text");
    store.setInt("AdWatched", 7);
    // The defaults differ from anything stored, so a converted or leftover value could not pass
    // for one.
    EXPECT_EQ(store.getInt("t1", -5), -5);
    EXPECT_FLOAT_EQ(store.getFloat("AdWatched", 2.5f), 2.5f);
    EXPECT_EQ(store.getString("AdWatched", "none"), "none");
    EXPECT_EQ(store.getInt("missing", 42), 42);
    EXPECT_EQ(store.getString("missing"), "");
    // A set of another kind replaces the old one.
    store.setFloat("AdWatched", 1.5f);
    // The key now holds a float, so the old 7 must be gone and not remain beside it under another
    // kind.
    EXPECT_EQ(store.getInt("AdWatched", 0), 0);
    EXPECT_FLOAT_EQ(store.getFloat("AdWatched"), 1.5f);
}

TEST(PreferencesStore, DeleteKeyAndDeleteAllReachTheFileOnSave) {
    TempDir dir;
    auto file = dir / "prefs.db";
    {
        PreferencesStore store = openStore(file);
        for (int slot = 0; slot < 3; ++slot) store.setString("campaign" + std::to_string(slot), "slot");
        // Shares its beginning with campaign1, which is deleted below, to show that a delete takes
        // the exact key and not a prefix.
        store.setString("campaign1_bk", "backup");
        ASSERT_TRUE(store.save().ok());
        store.deleteKey("campaign1");
        EXPECT_FALSE(store.hasKey("campaign1"));
        ASSERT_TRUE(store.save().ok());
    }
    {
        PreferencesStore store = openStore(file);
        EXPECT_FALSE(store.hasKey("campaign1"));
        EXPECT_TRUE(store.hasKey("campaign1_bk"));
        // The wipe and the set after it go out in the same save, so the save has to apply the wipe
        // before it writes the new value.
        store.deleteAll();
        store.setInt("NumberTimesOpenedApp", 1);  // set after the wipe survives it
        EXPECT_FALSE(store.hasKey("campaign0"));
        ASSERT_TRUE(store.save().ok());
    }
    PreferencesStore store = openStore(file);
    EXPECT_FALSE(store.hasKey("campaign0"));
    EXPECT_FALSE(store.hasKey("campaign1_bk"));
    EXPECT_EQ(store.getInt("NumberTimesOpenedApp"), 1);
}

TEST(PreferencesStore, TextsKeepEveryByteIncludingChineseAndNul) {
    TempDir dir;
    auto file = dir / "prefs.db";
    // The explicit length carries the text past its NUL, where a plain C string would end after
    // the 12 bytes of Chinese. The 102400 further bytes exceed the largest SQLite page of 65536,
    // so the value has to span several pages.
    const std::string text = std::string("秩序帝国\0after nul", 21) + std::string(100 * 1024, 'x');
    {
        PreferencesStore store = openStore(file);
        store.setString("qvcalldata", text);
        ASSERT_TRUE(store.save().ok());
    }
    EXPECT_EQ(openStore(file).getString("qvcalldata"), text);
}

// A child saves complete generations of records in a loop and is killed at random
// moments; every reopen must show one whole generation, never a mix, and never an older
// one than the child last reported as saved.
TEST(PreferencesStore, KillDuringSaveLoopLosesNoCompletedSave) {
    TempDir dir;
    auto file = dir / "prefs.db";
    constexpr int kKeys = 40;
    std::mt19937 random(12345);
    // The generation found on disk after the previous round. It is the lower bound for a round
    // whose child is killed before it reports anything.
    int lastSeen = 0;
    for (int round = 0; round < 25; ++round) {
        // The child reports finished saves through this pipe. What it wrote stays readable after
        // it is killed.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            PreferencesStore store = openStore(file);
            // Carries on from the generation on disk and loops until the kill; the child has no
            // normal way out.
            for (int generation = store.getInt("count0") + 1;; ++generation) {
                for (int k = 0; k < kKeys; ++k) {
                    std::string n = std::to_string(generation);
                    // Length and letter depend on the key, so a value stored under the wrong key
                    // is noticed. Key 27, for example, gets 2999 times the letter b.
                    store.setString("campaign" + std::to_string(k), n + ":" + std::string(2000 + k * 37, 'a' + k % 26));
                    store.setInt("count" + std::to_string(k), generation);
                }
                if (store.save().ok()) {
                    // Reported after the save has returned, so a number in the pipe stands for a
                    // commit that was complete.
                    if (write(fds[1], &generation, sizeof generation) != sizeof generation) _exit(3);
                }
            }
        }
        // While the parent held its own copy of the write end, the read loop below would wait
        // forever instead of seeing the end of the data.
        close(fds[1]);
        // Between 2 and 42 ms, so the kill falls sometimes into opening the file and sometimes
        // into a save.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 40000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        int reported = lastSeen, n = 0;
        while (read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        close(fds[0]);

        // Opened after the child is dead, and it leaves scope before the next fork, since an
        // SQLite connection must not be carried across one.
        auto database = PrefsDatabase::open(file);
        ASSERT_TRUE(database->available()) << database->openError();
        // A file that was moved aside would be replaced by an empty one, and the loss would look
        // like a fresh start.
        ASSERT_TRUE(database->movedAside().empty()) << "the file did not open cleanly after a kill";
        PreferencesStore store(database);
        int generation = store.getInt("count0");
        EXPECT_GE(generation, reported) << "a completed save was lost in round " << round;
        // One more than reported is allowed: the kill can fall between a commit and the write that
        // reports it.
        EXPECT_LE(generation, reported + 1);
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(store.getInt("count" + std::to_string(k)), generation) << "mixed generations, key " << k;
            std::string value = store.getString("campaign" + std::to_string(k));
            // Killed before the first save was complete, so no record may exist yet.
            if (generation == 0) {
                EXPECT_EQ(value, "");
            } else {
                ASSERT_EQ(value, std::to_string(generation) + ":" + std::string(2000 + k * 37, 'a' + k % 26));
            }
        }
        lastSeen = generation;
    }
    EXPECT_GT(lastSeen, 0) << "the child never completed a save";
}

TEST(PreferencesStore, FileThatIsNotADatabaseIsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    auto file = dir / "prefs.db";
    {
        std::ofstream garbage(file, std::ios::binary);
        // A fixed pattern whose first byte is 0, so it cannot be taken for an SQLite file, which
        // begins with a text header.
        for (int i = 0; i < 4096; ++i) garbage.put(static_cast<char>((i * 7919) & 0xff));
    }
    auto database = PrefsDatabase::open(file);
    ASSERT_TRUE(database->available()) << database->openError();
    ASSERT_FALSE(database->movedAside().empty());
    EXPECT_TRUE(std::filesystem::exists(database->movedAside()));
    EXPECT_EQ(std::filesystem::file_size(database->movedAside()), 4096u) << "the damaged file must be kept";
    EXPECT_NE(database->movedAside().filename().string().find("prefs.db.broken-"), std::string::npos);
    PreferencesStore store(database);
    // The fresh database sits under the original name and must work as usual.
    store.setInt("NumberTimesOpenedApp", 2);
    ASSERT_TRUE(store.save().ok());
    EXPECT_EQ(openStore(file).getInt("NumberTimesOpenedApp"), 2);
}

TEST(PreferencesStore, SaveThatHitsTheFileSizeLimitFailsAndKeepsTheValues) {
    TempDir dir;
    auto file = dir / "prefs.db";
    // The size limit and the signal setting apply to a whole process, so they are changed in a
    // child and cannot disturb other tests.
    runInChild([&]() -> int {
        signal(SIGXFSZ, SIG_IGN);  // writes past the limit then fail with EFBIG, like a full disk
        PreferencesStore store = openStore(file);
        store.setString("gdata", "small");
        CHILD_CHECK(store.save().ok());
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit tight = limit;
        // Lowers the soft limit and leaves the hard one, so the child may raise it again later
        // without special rights.
        tight.rlim_cur = 64 * 1024;
        CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &tight) == 0);
        // Eight times the limit, so the save cannot fit.
        const std::string big(512 * 1024, 'g');
        store.setString("gdata", big);
        Status saved = store.save();
        CHILD_CHECK(!saved.ok());
        CHILD_CHECK(!saved.error().empty());
        CHILD_CHECK(store.getString("gdata") == big);
        CHILD_CHECK(store.hasUnsavedChanges());
        CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        // The value is not set a second time: the failed save must have left it pending for this
        // one.
        CHILD_CHECK(store.save().ok());
        CHILD_CHECK(openStore(file).getString("gdata") == big);
        return 0;
    });
}

TEST(PreferencesStore, SaveWhileAnotherProcessHoldsTheLockFailsThenSucceeds) {
    TempDir dir;
    auto file = dir / "prefs.db";
    PreferencesStore store = openStore(file);
    store.setInt("t1", 1);
    // Creates the file and its table before the lock is taken, so the failure below comes from the
    // save and not from opening.
    ASSERT_TRUE(store.save().ok());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // A separate raw connection takes the write lock and keeps it, as another running program
    // would.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store.setInt("t1", 2);
    Status saved = store.save();
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find("locked"), std::string::npos) << saved.error();
    EXPECT_EQ(store.getInt("t1"), 2);
    // Frees the lock, after which the same pending change must go through.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.save().ok());
    EXPECT_EQ(openStore(file).getInt("t1"), 2);
}

TEST(PreferencesStore, StoreInAReadOnlyFolderWorksFromMemoryAndReportsEverySave) {
    runInChild([]() -> int {
        if (geteuid() == 0) {
            // Root writes anywhere; act as an ordinary user for this check.
            CHILD_CHECK(setgid(65534) == 0);
            // The group was changed first because a process that has given up root may no longer
            // change it.
            CHILD_CHECK(setuid(65534) == 0);
        }
        // Made after the change of user, so the folder belongs to that user, who can then change
        // its mode.
        TempDir dir;
        // Without write permission no file can be created in the folder, so opening the database
        // fails.
        std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        auto database = PrefsDatabase::open(dir / "prefs.db");
        CHILD_CHECK(!database->available());
        PreferencesStore store(database);
        store.setString("items", "gems");
        Status saved = store.save();
        CHILD_CHECK(!saved.ok());
        CHILD_CHECK(saved.error().find("unavailable") != std::string::npos);
        CHILD_CHECK(store.getString("items") == "gems");
        // A second save must fail as well. Success here would tell the player that something was
        // stored.
        CHILD_CHECK(!store.save().ok());
        return 0;
    });
}


// What one save must write to both the plain and the sealed table lands whole or not at all.
class SaveTogether : public ::testing::Test {
protected:
    // Both stores are built on one database, which saveTogether needs in order to write them in
    // one transaction.
    struct Stores {
        std::shared_ptr<PrefsDatabase> database;
        PreferencesStore plain;
        EncryptedStore sealed;
    };
    Stores open() {
        auto database = PrefsDatabase::open(dir / "prefs.db");
        return Stores{database, PreferencesStore(database), EncryptedStore(database, key)};
    }

    TempDir dir;
    // One key for the whole test: every open() uses it again, so sealed values written before can
    // be read after reopening.
    SecretKey key = SecretKey::generate();
};

// A table gone from a file that holds the others (dropped by hand, a damaged file) takes
// every value of its store with it: that is said, where a new file's tables are made quietly.
TEST_F(SaveTogether, ATableDroppedFromTheFileIsLogged) {
    std::ostringstream lines;
    LogSettings quiet;
    quiet.console = false;
    ASSERT_TRUE(configureLogging(quiet, {std::make_shared<spdlog::sinks::ostream_sink_mt>(lines)}).ok());
    // Flushes before reading, so that a message just logged is already in the stream.
    auto logged = [&] {
        spdlog::apply_all([](const std::shared_ptr<spdlog::logger>& l) { l->flush(); });
        return lines.str();
    };
    {
        Stores s = open();
        s.plain.setString("gdata", "{}");
        s.sealed.setString("items", "{}");
        ASSERT_TRUE(saveTogether(s.plain, &s.sealed).ok());
    }
    EXPECT_EQ(logged().find("holds other tables"), std::string::npos) << "a new file is no loss: " << logged();
    // The save at the end of the first round creates the sealed table again with content, so the
    // second round once more lacks exactly one table.
    for (const char* table : {"sealed", "prefs"}) {
        sqlite3* db = nullptr;
        // Uses a raw connection, closed again before the stores open the file, to remove a table
        // behind their back.
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, ("DROP TABLE " + std::string(table)).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        Stores s = open();
        EXPECT_NE(logged().find("holds other tables but not \"" + std::string(table) + "\""), std::string::npos)
            << logged();
        s.plain.setString("gdata", "{}");
        s.sealed.setString("items", "{}");
        ASSERT_TRUE(saveTogether(s.plain, &s.sealed).ok());
    }
    // Takes the sink off the loggers while the stream it writes to still exists.
    EXPECT_TRUE(configureLogging(LogSettings{}).ok());
}

TEST_F(SaveTogether, BothTablesLandInOneCommitAndDeletesToo) {
    {
        Stores s = open();
        s.plain.setString("campaign0", "slot");
        s.plain.setString("gdata", "record");
        s.sealed.setString("items", "gems 40");
        ASSERT_TRUE(saveTogether(s.plain, &s.sealed).ok());
        EXPECT_FALSE(s.plain.hasUnsavedChanges());
        EXPECT_FALSE(s.sealed.hasUnsavedChanges());
        // A delete in one table and a new value in the other must go out in the same commit.
        s.plain.deleteKey("campaign0");
        s.sealed.setString("items", "gems 10");
        ASSERT_TRUE(saveTogether(s.plain, &s.sealed).ok());
    }
    Stores s = open();
    EXPECT_FALSE(s.plain.hasKey("campaign0"));
    EXPECT_EQ(s.plain.getString("gdata"), "record");
    EXPECT_EQ(s.sealed.getString("items"), "gems 10");
    // None of the sealed values was refused when the table was read.
    EXPECT_EQ(s.sealed.rejectedAtLoad(), 0);
    // Only one side changed, or no sealed store: still a plain save.
    s.plain.setInt("t1", 3);
    // The sealed store has no changes here, which must not turn the save into an error.
    EXPECT_TRUE(saveTogether(s.plain, &s.sealed).ok());
    s.plain.setInt("t1", 4);
    EXPECT_TRUE(saveTogether(s.plain, nullptr).ok());
    EXPECT_EQ(openStore(dir / "prefs.db").getInt("t1"), 4);
}

// The sealed part is too big for the file size limit: the plain part must not land either.
TEST_F(SaveTogether, AFailureInOneTableLeavesTheOtherUnchangedAndBothRetry) {
    runInChild([&]() -> int {
        signal(SIGXFSZ, SIG_IGN);
        Stores s = open();
        s.plain.setString("gdata", "gems paid: 0");
        s.sealed.setString("items", "gems 100");
        CHILD_CHECK(saveTogether(s.plain, &s.sealed).ok());
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit tight = limit;
        tight.rlim_cur = 64 * 1024;
        CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &tight) == 0);
        // This small change would fit under the limit by itself, so it is missing from the file
        // afterwards just because the sealed part failed.
        s.plain.setString("gdata", "gems paid: 90");
        const std::string big(512 * 1024, 'i');
        s.sealed.setString("items", big);
        CHILD_CHECK(!saveTogether(s.plain, &s.sealed).ok());
        CHILD_CHECK(s.plain.hasUnsavedChanges() && s.sealed.hasUnsavedChanges());
        {
            // A second pair of stores reads what is on disk, as s answers from memory and already
            // shows the new values.
            Stores disk = open();
            CHILD_CHECK(disk.plain.getString("gdata") == "gems paid: 0");
            CHILD_CHECK(disk.sealed.getString("items") == "gems 100");
        }
        CHILD_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        // Neither value is set again, so both stores must have kept their changes through the
        // failed commit.
        CHILD_CHECK(saveTogether(s.plain, &s.sealed).ok());
        Stores disk = open();
        CHILD_CHECK(disk.plain.getString("gdata") == "gems paid: 90");
        CHILD_CHECK(disk.sealed.getString("items") == big);
        return 0;
    });
}

TEST_F(SaveTogether, StoresOfTwoFilesAreRefusedAndNothingIsSaved) {
    Stores s = open();
    // The key is the same, so the refusal comes from the file alone.
    EncryptedStore elsewhere(PrefsDatabase::open(dir / "other.db"), key);
    s.plain.setInt("t1", 1);
    elsewhere.setString("items", "gems");
    Status saved = saveTogether(s.plain, &elsewhere);
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().find("different files"), std::string::npos) << saved.error();
    EXPECT_TRUE(s.plain.hasUnsavedChanges());
    EXPECT_TRUE(elsewhere.hasUnsavedChanges());
    EXPECT_FALSE(openStore(dir / "prefs.db").hasKey("t1"));
}

// Moving a broken record aside commits the sealed store's pending changes with it, never
// the plain half of an unfinished save alone.
TEST_F(SaveTogether, ARecordMovedAsideCommitsBothStoresTogether) {
    {
        Stores s = open();
        s.plain.setString("gdata", "{broken");
        // The broken text is on disk before anything else is pending.
        ASSERT_TRUE(s.plain.save().ok());
        // Stands for a half-finished purchase: the item is in the plain store, the reduced gems in
        // the sealed one, and neither is saved.
        s.plain.setString("skinData", "bought: knight");
        s.sealed.setString("items", "gems 0");
        // Given the sealed store too, the move commits everything pending in both, not just the
        // moved record.
        EXPECT_EQ(keepBrokenRecordAside(s.plain, "gdata", nullptr, &s.sealed), "gdata_broken");
        EXPECT_FALSE(s.plain.hasUnsavedChanges());
        EXPECT_FALSE(s.sealed.hasUnsavedChanges());
    }
    Stores s = open();
    EXPECT_EQ(s.plain.getString("gdata_broken"), "{broken");
    EXPECT_EQ(s.plain.getString("skinData"), "bought: knight");
    EXPECT_EQ(s.sealed.getString("items"), "gems 0");
}

// A child saves the same generation into both tables in a loop and is killed at random
// moments: the two tables always show the same generation.
TEST_F(SaveTogether, AKillNeverLeavesTheTablesAtDifferentGenerations) {
    std::mt19937 random(777);
    int lastSeen = 0;
    for (int round = 0; round < 20; ++round) {
        std::fflush(nullptr);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Stores s = open();
            // The plain table holds the number itself, and both tables repeat it at the front of a
            // longer text, so a mismatch can be seen.
            for (int generation = s.plain.getInt("generation") + 1;; ++generation) {
                s.plain.setInt("generation", generation);
                s.plain.setString("gdata", std::to_string(generation) + std::string(3000, 'g'));
                s.sealed.setString("items", std::to_string(generation) + std::string(3000, 'i'));
                (void)saveTogether(s.plain, &s.sealed);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 20000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        Stores s = open();
        ASSERT_TRUE(s.database->movedAside().empty());
        const int generation = s.plain.getInt("generation");
        // This child does not report its saves, so the check is that the file does not fall behind
        // the previous round.
        EXPECT_GE(generation, lastSeen);
        const std::string sealed = s.sealed.getString("items");
        // No save was completed yet, so the sealed table must be empty as well.
        if (generation == 0) {
            EXPECT_EQ(sealed, "");
        } else {
            ASSERT_EQ(sealed, std::to_string(generation) + std::string(3000, 'i')) << "round " << round;
            ASSERT_EQ(s.plain.getString("gdata"), std::to_string(generation) + std::string(3000, 'g'));
        }
        lastSeen = generation;
    }
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// Inside the game's one-commit scope every kind of save (a store's own, both stores
// together, a record moved aside) only stages; the outermost scope's end commits it all
// once. Nothing reaches the file before.
TEST_F(SaveTogether, SavesInsideOneCommitLandTogetherAtTheOutermostEnd) {
    Stores s = open();
    // GamePrefs keeps these raw pointers to local stores, so they have to be cleared before s goes
    // away.
    ardenfall::GamePrefs::setStore(&s.plain);
    ardenfall::GamePrefs::setSealedStore(&s.sealed);
    s.plain.setString("gdata", "{broken");
    // Saved before the hook below is set, so this commit is not counted.
    ASSERT_TRUE(s.plain.save().ok());
    std::vector<std::string> commits;
    // Called after a commit with the names of the tables it wrote, which lets the test count the
    // commits.
    PrefsDatabase::afterCommit = [&](const std::string& tables) { commits.push_back(tables); };
    {
        ardenfall::GamePrefs::OneCommit outer;
        s.plain.setString("campaign0", "level 4");
        // Returns ok though nothing is written yet: inside the scope a save just marks its changes
        // for the commit at the end.
        EXPECT_TRUE(s.plain.save().ok());
        {
            ardenfall::GamePrefs::OneCommit inner;
            s.sealed.setString("items", "gems 40");
            EXPECT_TRUE(s.sealed.save().ok());
            keepBrokenRecordAside(s.plain, "gdata");
            EXPECT_TRUE(ardenfall::GamePrefs::saveAll().ok());
        }
        EXPECT_TRUE(commits.empty()) << "the inner scope joins the outer one";
        s.plain.setString("lootBoxSaveData", "stars 2");
        EXPECT_TRUE(saveTogether(s.plain, &s.sealed).ok());
        // Opens the file while the outer scope is still active. The old "gdata" must be there,
        // since its move aside is waiting too.
        Stores disk = open();
        EXPECT_FALSE(disk.plain.hasKey("campaign0"));
        EXPECT_FALSE(disk.sealed.hasKey("items"));
        EXPECT_TRUE(disk.plain.hasKey("gdata"));
    }
    // Five saves and moves ended in one commit that covers both tables.
    EXPECT_EQ(commits, std::vector<std::string>{"prefs+sealed"});
    EXPECT_FALSE(s.plain.hasUnsavedChanges());
    Stores disk = open();
    EXPECT_EQ(disk.plain.getString("campaign0"), "level 4");
    EXPECT_EQ(disk.plain.getString("lootBoxSaveData"), "stars 2");
    EXPECT_EQ(disk.plain.getString("gdata_broken"), "{broken");
    EXPECT_FALSE(disk.plain.hasKey("gdata"));
    EXPECT_EQ(disk.sealed.getString("items"), "gems 40");

    // A scope without saves commits nothing.
    { ardenfall::GamePrefs::OneCommit idle; }
    EXPECT_EQ(commits.size(), 1u);
    // The hook captures the local vector by reference, so it must not stay installed after this
    // test.
    PrefsDatabase::afterCommit = nullptr;
    ardenfall::GamePrefs::setStore(nullptr);
    ardenfall::GamePrefs::setSealedStore(nullptr);
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    // Uses lstat, so a symbolic link would be judged itself and not its target. A missing file
    // gives 0 and fails the comparison.
    return ::lstat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// The saved progress, its journal, the key and the folders made for them are the owner's
// alone; a file left open to others by an older build is narrowed, a folder that was there
// before keeps its mode.
TEST(OwnerOnlyFiles, SavedDataTheKeyAndTheirFoldersAreClosedToOthers) {
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    // Neither "data" nor "ardenfall" exists yet, so opening the store has to create both.
    const auto file = dir / "data/ardenfall/prefs.db";
    {
        PreferencesStore store = openStore(file);
        store.setString("gdata", "x");
        ASSERT_TRUE(store.save().ok());
        ASSERT_TRUE(loadOrCreateKeyFile(dir / "keys/prefs.key").ok());
        // Checked while the store is open, because SQLite normally removes the -wal and -shm files
        // when the last connection closes.
        for (const char* name : {"data/ardenfall/prefs.db", "data/ardenfall/prefs.db-wal", "data/ardenfall/prefs.db-shm",
                                 "keys/prefs.key"})
            EXPECT_EQ(ModeOf(dir / name), 0600u) << name;
        for (const char* name : {"data", "data/ardenfall", "keys"}) EXPECT_EQ(ModeOf(dir / name), 0700u) << name;
        EXPECT_EQ(ModeOf(dir.path()), 0755u) << "a folder that was there is left as it was";
    }
    ::chmod(file.c_str(), 0644);
    ::chmod((dir / "data/ardenfall").c_str(), 0755);
    // The file and its folder were opened up to others just above; opening the store again must
    // narrow the file and leave the folder.
    PreferencesStore reopened = openStore(file);
    EXPECT_EQ(reopened.getString("gdata"), "x");
    EXPECT_EQ(ModeOf(file), 0600u);
    EXPECT_EQ(ModeOf(dir / "data/ardenfall"), 0755u) << "the player's own folder mode is theirs to set";
}

}  // namespace
}  // namespace platform
