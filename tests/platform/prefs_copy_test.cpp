// A copy of the preferences in memory (what a watched battle saves into): it reads what the
// file holds, keeps its own saves readable, and never changes the file nor makes one; a
// file that does not read gives an empty copy.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/secret_key.h"
#include "tests/platform/temp_dir.h"

namespace platform {
namespace {

using platform_test::TempDir;

// Works in three stages: fill the file, change the copy, then open the file again. The inner
// scopes end each stage's stores and database handle before the next stage begins.
TEST(PrefsCopy, ReadsTheFileAndKeepsItsOwnSavesFromIt) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    auto key = loadOrCreateKeyFile(dir / "prefs.key");
    ASSERT_TRUE(key.ok()) << key.error();
    {
        auto database = PrefsDatabase::open(file);
        PreferencesStore plain(database);
        EncryptedStore sealed(database, key.value());
        plain.setString("gdata", "saved");
        // Both stores share one database, so the copy is checked for a plain value and for a
        // sealed one, which needs the same key to be read.
        sealed.setString("items", "{\"gems\":40}");
        ASSERT_TRUE(plain.save().ok());
        ASSERT_TRUE(sealed.save().ok());
    }
    {
        auto copy = PrefsDatabase::openCopy(file);
        ASSERT_TRUE(copy->available());
        EXPECT_FALSE(copy->readOnly());
        PreferencesStore plain(copy);
        EncryptedStore sealed(copy, key.value());
        EXPECT_EQ(plain.getString("gdata"), "saved");
        EXPECT_EQ(sealed.getString("items"), "{\"gems\":40}");
        plain.setString("gdata", "watched");
        // The file never had this key, so finding it there at the end would mean that the copy's
        // save had reached the file.
        plain.setString("qvcalldata", "new");
        sealed.setString("items", "{\"gems\":64}");
        ASSERT_TRUE(plain.save().ok());
        ASSERT_TRUE(sealed.save().ok());
        // The copy's own saves read back from it.
        PreferencesStore again(copy);
        EXPECT_EQ(again.getString("gdata"), "watched");
        // A new store is built for the read, so the value comes from the copy and not from the
        // store that set it.
        EXPECT_EQ(EncryptedStore(copy, key.value()).getString("items"), "{\"gems\":64}");
    }
    // The file must still give "saved" and 40 gems, though the copy ended with "watched" and 64.
    auto database = PrefsDatabase::open(file);
    PreferencesStore plain(database);
    EXPECT_EQ(plain.getString("gdata"), "saved");
    EXPECT_FALSE(plain.hasKey("qvcalldata"));
    EXPECT_EQ(EncryptedStore(database, key.value()).getString("items"), "{\"gems\":40}");
}

TEST(PrefsCopy, AMissingOrUnreadableFileGivesAnEmptyCopyAndStaysAsItWas) {
    struct Case {
        const char* name;
        const char* bytes;  // null: no file
    };
    for (const Case& c : {Case{"missing", nullptr}, Case{"not a database", "garbage, not SQLite"}}) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "prefs.db";
        // Binary mode writes the bytes unaltered, so the comparison at the end is exact. The
        // missing case skips this and leaves only the empty directory.
        if (c.bytes) std::ofstream(file, std::ios::binary) << c.bytes;
        auto copy = PrefsDatabase::openCopy(file);
        ASSERT_TRUE(copy->available());
        PreferencesStore plain(copy);
        EXPECT_FALSE(plain.hasKey("gdata"));
        plain.setString("gdata", "watched");
        EXPECT_TRUE(plain.save().ok());
        EXPECT_EQ(PreferencesStore(copy).getString("gdata"), "watched");
        // One check serves both cases: the missing file must still be absent after a save, and the
        // unreadable one must still be there.
        EXPECT_EQ(std::filesystem::exists(file), c.bytes != nullptr) << "no file is made";
        if (c.bytes) {
            std::ifstream in(file, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes) << "nor moved aside or changed";
        }
    }
}

}  // namespace
}  // namespace platform
