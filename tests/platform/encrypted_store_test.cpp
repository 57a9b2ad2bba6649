/*
 * Checks a preferences store that seals its values before they reach a SQLite file. Tests write
 * through the store, save, then reopen the same file with the same key file to see what really got
 * to disk. Raw SQLite helpers go round the store to inspect the sealed bytes or spoil them. The
 * later tests cover values that do not open: they read as absent, are counted, and are moved to a
 * side name before anything new is written.
 */
#include "platform/prefs/encrypted_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/preferences_store.h"
#include "tests/platform/temp_dir.h"

namespace platform {
namespace {

using platform_test::TempDir;

class EncryptedStoreTest : public ::testing::Test {
protected:
    std::filesystem::path dbFile() const { return dir_ / "prefs.db"; }
    std::filesystem::path keyFile() const { return dir_ / "keys" / "prefs.key"; }

    // Stands for a restart of the program: the key file is created on the first call and read
    // again on later ones, and the database is opened anew. Changes that were not saved before are
    // not visible through the new store.
    EncryptedStore open() {
        auto key = loadOrCreateKeyFile(keyFile());
        EXPECT_TRUE(key.ok()) << key.error();
        return EncryptedStore(PrefsDatabase::open(dbFile()), key.value());
    }

    // Runs `sql` with one blob-returning or updating statement on the raw file.
    std::string rawSealed(const std::string& key) {
        // Uses its own connection, so it sees what was saved and not what a store holds in memory.
        // A missing row gives an empty string, which is why callers check for that first.
        sqlite3* db = nullptr;
        sqlite3_open(dbFile().c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM sealed WHERE key = ?1", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        std::string out;
        if (sqlite3_step(stmt) == SQLITE_ROW)
            out.assign(static_cast<const char*>(sqlite3_column_blob(stmt, 0)), sqlite3_column_bytes(stmt, 0));
        // The blob pointer is valid only until the statement is finalized, so the bytes are copied
        // out before this. Finalizing must also come before sqlite3_close, which refuses to close
        // while statements remain.
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return out;
    }
    void writeRawSealed(const std::string& key, const std::string& bytes) {
        sqlite3* db = nullptr;
        sqlite3_open(dbFile().c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO sealed (key, value) VALUES (?1, ?2)", -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        // The length is passed explicitly because sealed bytes may contain zeros. SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        sqlite3_bind_blob(stmt, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }

    TempDir dir_;
};

const std::string kItems = R"({"gems":1200,"items":[3,3,12]})";

TEST_F(EncryptedStoreTest, ValuesRoundTripAndAreNotStoredInClear) {
    {
        EncryptedStore store = open();
        store.setString("items", kItems);
        // A value can be read back before it is saved.
        EXPECT_EQ(store.getString("items"), kItems);
        ASSERT_TRUE(store.save().ok());
    }
    std::string raw = rawSealed("items");
    ASSERT_FALSE(raw.empty());
    // "gems" is part of the plain text, so finding it in the stored bytes would mean the value was
    // written unsealed.
    EXPECT_EQ(raw.find("gems"), std::string::npos);
    EXPECT_EQ(open().getString("items"), kItems);
}

TEST_F(EncryptedStoreTest, KeyFileIsCreatedOwnerOnlyAndReused) {
    { EncryptedStore store = open(); }
    struct stat info {};
    ASSERT_EQ(stat(keyFile().c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    std::ifstream first(keyFile(), std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string before((std::istreambuf_iterator<char>(first)), {});
    { EncryptedStore store = open(); }
    std::ifstream second(keyFile(), std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(second)), {});
    EXPECT_EQ(before, after) << "an existing key file must never be replaced";
}

TEST_F(EncryptedStoreTest, KeyFileOpenToOthersIsNarrowedAndWrongSizeIsRefused) {
    { EncryptedStore store = open(); }
    // Opens the file to other readers; the next load must succeed and also set it back to 0600.
    chmod(keyFile().c_str(), 0644);
    ASSERT_TRUE(loadOrCreateKeyFile(keyFile()).ok());
    struct stat info {};
    stat(keyFile().c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // The temporary stream is closed at the end of the statement, so the load below sees all five
    // bytes. A key of the wrong size gives an error and not a new key, because values sealed with
    // the old one could then no longer be opened.
    std::ofstream(keyFile(), std::ios::binary | std::ios::trunc) << "short";
    auto key = loadOrCreateKeyFile(keyFile());
    ASSERT_FALSE(key.ok());
    EXPECT_NE(key.error().find("expected 32"), std::string::npos) << key.error();
}

TEST_F(EncryptedStoreTest, EverySaveUsesAFreshNonce) {
    EncryptedStore store = open();
    store.setString("items", kItems);
    ASSERT_TRUE(store.save().ok());
    std::string first = rawSealed("items");
    store.setString("items", kItems);
    ASSERT_TRUE(store.save().ok());
    std::string second = rawSealed("items");
    ASSERT_EQ(first.size(), second.size());
    // The nonce is the first 24 bytes of a sealed value. Key and text are the same in both saves,
    // so a difference here comes from the nonce alone. Using one twice with the same key would let
    // the two sealed texts be compared with each other.
    EXPECT_NE(first.substr(0, 24), second.substr(0, 24));
}

// Each way a sealed value can be spoiled reads as absent, is counted, and the rest of
// the store still opens.
TEST_F(EncryptedStoreTest, ValuesThatDoNotOpenReadAsAbsent) {
    {
        EncryptedStore store = open();
        store.setString("items", kItems);
        store.setString("other", "kept");
        ASSERT_TRUE(store.save().ok());
    }
    const std::string good = rawSealed("items");

    struct Case {
        const char* what;
        std::string bytes;
        std::string underKey;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] ^= 0x01;
    // The truncated value keeps its nonce and loses most of what follows. The moved one is intact
    // byte for byte, so its refusal shows that a sealed value is tied to the name it was stored
    // under.
    std::vector<Case> cases = {
        {"one flipped bit", flipped, "items"},
        {"truncated", good.substr(0, 30), "items"},
        {"empty", "", "items"},
        {"moved under another key", good, "items_copy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeRawSealed(c.underKey, c.bytes);
        EncryptedStore store = open();
        EXPECT_FALSE(store.hasKey(c.underKey));
        EXPECT_EQ(store.getString(c.underKey, "absent"), "absent");
        // Exactly one: the spoiled value is counted, while the other rows still open.
        EXPECT_EQ(store.rejectedAtLoad(), 1);
        EXPECT_EQ(store.getString("other"), "kept");
        // Restores the good value, so the next case starts with a single spoiled row. A case that
        // used another name also has to delete that row, or it would be counted again.
        writeRawSealed("items", good);
        if (c.underKey != "items") {
            EncryptedStore cleanup = open();
            cleanup.deleteKey(c.underKey);
            ASSERT_TRUE(cleanup.save().ok());
        }
    }
}

TEST_F(EncryptedStoreTest, AnotherKeyOpensNothing) {
    {
        EncryptedStore store = open();
        store.setString("items", kItems);
        ASSERT_TRUE(store.save().ok());
    }
    // The database is the same and only the key differs, so nothing sealed earlier can open.
    EncryptedStore stranger(PrefsDatabase::open(dbFile()), SecretKey::generate());
    EXPECT_FALSE(stranger.hasKey("items"));
    EXPECT_EQ(stranger.rejectedAtLoad(), 1);
}

TEST_F(EncryptedStoreTest, SharesTheDatabaseWithThePlainStore) {
    auto database = PrefsDatabase::open(dbFile());
    auto key = loadOrCreateKeyFile(keyFile());
    ASSERT_TRUE(key.ok());
    // Both stores work on one database object and use the same key name, yet each keeps its own
    // entries.
    EncryptedStore sealed(database, key.value());
    PreferencesStore plain(database);
    // The shop writes "items" sealed and plain, each saved; it reads the sealed one first.
    sealed.setString("items", kItems);
    ASSERT_TRUE(sealed.save().ok());
    plain.setString("items", kItems);
    ASSERT_TRUE(plain.save().ok());
    // Clears the sealed entries only; the plain "items" must survive, which the reopened database
    // confirms.
    sealed.deleteAll();
    ASSERT_TRUE(sealed.save().ok());

    auto reopened = PrefsDatabase::open(dbFile());
    EXPECT_EQ(PreferencesStore(reopened).getString("items"), kItems);
    EXPECT_FALSE(EncryptedStore(reopened, key.value()).hasKey("items"));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A sealed value that does not open (tampered, sealed with a key that is gone) is never
// written over: the first write under its key moves it aside as it was read, each one to a
// name of its own, where the right key still opens it.
TEST_F(EncryptedStoreTest, AValueThatDoesNotOpenIsKeptAsideNeverWrittenOver) {
    {
        EncryptedStore store = open();
        store.setString("items", kItems);
        ASSERT_TRUE(store.save().ok());
    }
    std::string tampered = rawSealed("items");
    tampered[tampered.size() / 2] ^= 0x01;
    writeRawSealed("items", tampered);
    {
        EncryptedStore store = open();
        EXPECT_TRUE(store.wasRejected("items"));
        // Writing under a rejected key first moves the unreadable bytes to "items_broken", then
        // stores the new value, so the key no longer counts as rejected.
        store.setString("items", "fresh");
        EXPECT_FALSE(store.wasRejected("items"));
        ASSERT_TRUE(store.save().ok());
    }
    {
        // Another key: the fresh value does not open either; moved aside on the next write.
        EncryptedStore stranger(PrefsDatabase::open(dbFile()), SecretKey::generate());
        EXPECT_TRUE(stranger.wasRejected("items"));
        // "items_broken" already holds the tampered value, so the next free name is taken. The
        // stranger cannot open these bytes, so they are moved as they are.
        EXPECT_EQ(stranger.keepAside("items"), "items_broken1");
        ASSERT_TRUE(stranger.save().ok());
    }
    EncryptedStore store = open();
    auto kept = [](const EncryptedStore& from, const std::string& name) {
        auto text = from.openKeptAside(name);
        return text.ok() ? text.value() : std::string("<does not open>");
    };
    // The move emptied "items" and nothing was written in its place, so the key is absent and not
    // rejected.
    EXPECT_FALSE(store.hasKey("items"));
    EXPECT_FALSE(store.wasRejected("items"));
    EXPECT_EQ(store.keptAside(), (std::vector<std::string>{"items_broken", "items_broken1"}));
    EXPECT_EQ(kept(store, "items_broken"), "<does not open>") << "tampered: it never opens";
    EXPECT_EQ(kept(store, "items_broken1"), "fresh") << "the right key still opens it";

    // A value that opened is kept aside sealed again; nothing goes once all names are taken.
    for (int i = 0; i < 10; ++i) {
        // Two names are taken, so copies 0 to 7 go to "items_broken2" up to "items_broken9".
        // Copies 8 and 9 find no free name and replace the last one in turn, which leaves "copy 9"
        // there and ten names in all.
        store.setString("items", "copy " + std::to_string(i));
        store.keepAside("items");
    }
    ASSERT_TRUE(store.save().ok());
    EncryptedStore reopened = open();
    EXPECT_EQ(reopened.keptAside().size(), 10u);
    EXPECT_EQ(kept(reopened, "items_broken2"), "copy 0");
    EXPECT_EQ(kept(reopened, "items_broken9"), "copy 9") << "the last name is reused";
    EXPECT_EQ(reopened.keepAside("absent"), "");
}

}  // namespace
}  // namespace platform
