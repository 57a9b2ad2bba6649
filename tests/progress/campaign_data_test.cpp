// Saved progress: the save slots (loading, saving, backups, deletes, queries, refusals), the
// global record with its repairs and bought ids, and the unit and statue ownership digits;
// records that do not read are kept, never written over.
#include "progress/campaign_data.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/tables/unit_table_services.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "progress/global_record.h"

using namespace ardenfall;

namespace {

// A preferences file of this test process, removed before and after each test.
class ProgressOnFile : public ::testing::Test {
protected:
    // The process id is part of the name, so two test processes running at the same time never
    // share a database file.
    explicit ProgressOnFile(const std::string& name)
        : file(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".db")) {}
    // Remove() comes before Reopen() because a run that was cut short may have left a file under
    // the same name, and its records would then look like stored progress.
    void SetUp() override {
        Remove();
        Reopen();
        UnitTableServices::Install({});
    }
    // GamePrefs holds a raw pointer to the store, so it is cleared before prefs.reset() destroys
    // the store. The file goes last, once nothing holds it open.
    void TearDown() override {
        GamePrefs::setStore(nullptr);
        CampaignData::Reset();
        UnitTableServices::Install({});
        UnitLockData::ClearForReload();
        prefs.reset();
        Remove();
    }
    // The store read afresh and every record forgotten, as at the next start.
    void Reopen() {
        // The order counts here: the pointer is taken away first, then the old store is destroyed,
        // and only then is the same file opened again. Values that were never committed are not to
        // be relied on after this.
        GamePrefs::setStore(nullptr);
        prefs.reset();
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file));
        GamePrefs::setStore(prefs.get());
        // Without the reset the records already in memory would answer the next question, and the
        // test would never see what the file holds.
        CampaignData::Reset();
    }
    void Remove() {
        // The database may keep "-wal" and "-shm" side files next to the main one, and a leftover
        // side file could carry old data into the next database of that name. Removing a file that
        // does not exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
    }

    // Declared before prefs, so on destruction the store goes first and the path outlives it.
    const std::filesystem::path file;
    std::unique_ptr<platform::PreferencesStore> prefs;
};

// The ownership text holds one digit per kind, at the place given by the kind. The cases below
// show place 1 for ZAZEVOVARO, 2 for ARCHER, 5 for GIANT and 6 for MINER.
class UnitOwnership : public ProgressOnFile {
protected:
    UnitOwnership() : ProgressOnFile("campaign_data") {}
    // The record in memory is not touched, so a test calls Reopen() afterwards to have the new
    // text read. The gold of 40 is there to show that a later save keeps the other members.
    void Store(const std::string& digits) {
        prefs->setString("gdata", nlohmann::json{{"gold", 40}, {"UnitUnlockedState", digits}}.dump());
        ASSERT_TRUE(prefs->save().ok());
    }
    // Parsing is told not to throw: an absent or broken text gives a value that is no object, and
    // the answer is then an empty string.
    std::string StoredDigits() {
        const auto tree = nlohmann::json::parse(prefs->getString("gdata"), nullptr, false);
        return tree.is_object() ? tree.value("UnitUnlockedState", std::string()) : std::string();
    }
};

// Ownership is a digit from 0 to 9, where 9 is what a new player has for the owned kinds. A kind
// whose place lies past the end of the text reads as 0, and so does NONE.
TEST_F(UnitOwnership, ANewPlayerOwnsTheSwordAndTheMinerOnly) {
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ZAZEVOVARO), 9);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::MINER), 9);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ARCHER), 0);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::Tower), 0);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ELEMENT_SCORPION), 0);  // beyond the text
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::NONE), 0);
}

// Texts shorter than 51 digits are filled up to 51 when they are asked for, while a longer one
// keeps its own length, as the row with 60 sevens shows.
TEST_F(UnitOwnership, StoredDigitsAreReadAndShortTextsLengthened) {
    struct Case {
        std::string stored;
        std::size_t length;
        UnitType kind;
        int digit;
    };
    const std::string forty = "0930006000000000000000000000000000000000";
    // In "0x9" place 1 holds an "x", which reads as 0 for ZAZEVOVARO, while place 2 still gives 9
    // for ARCHER. One bad character therefore does not spoil its neighbours, and the three
    // characters are still lengthened to 51.
    const Case cases[] = {
        {forty, 51, UnitType::ARCHER, 3},
        {forty, 51, UnitType::MINER, 6},
        {forty, 51, UnitType::ZAZEVOVARO, 9},
        {forty, 51, UnitType::VELSHARA, 0},
        {std::string(60, '7'), 60, UnitType::VELSHARA, 7},
        {"0x9", 51, UnitType::ARCHER, 9},
        {"0x9", 51, UnitType::ZAZEVOVARO, 0},  // no digit there
    };
    for (const Case& c : cases) {
        Store(c.stored);
        Reopen();
        EXPECT_EQ(CampaignData::UnitUnlockedState().size(), c.length) << c.stored;
        EXPECT_EQ(CampaignData::GetUnitUnlockedState(c.kind), c.digit) << c.stored << " kind " << static_cast<int>(c.kind);
    }
}

// An accepted update goes two ways: into the stored digits and into the isUnlock value of the
// loaded table. The table has to be set up first so that the second way can be checked.
TEST_F(UnitOwnership, AnUpdateIsCopiedIntoTheTableSavedAndReadAtTheNextStart) {
    auto data = LoadUnitLockFile(std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/tables" / kUnitLockFileName);
    ASSERT_TRUE(data.ok()) << data.error();
    UnitLockData::InitUnitUnlockData(data.value(), UnitTableServices::Current());
    // Set by hand so that the update to 0 further down has something to lose; the table value must
    // still be 9 afterwards.
    UnitLockData::GetUnitConfData(UnitType::Tower)->isUnlock = 9;

    // Only digits from 0 to 9 are taken. The values 10 and -1 for ARCHER lie just outside on
    // either side, and both the table value and place 2 of the text must stay 0.
    CampaignData::UpdateUnitUnlockedState(UnitType::GIANT, 4);
    CampaignData::UpdateUnitUnlockedState(UnitType::Tower, 0);
    CampaignData::UpdateUnitUnlockedState(UnitType::ARCHER, 10);  // no such digit: ignored
    CampaignData::UpdateUnitUnlockedState(UnitType::ARCHER, -1);
    CampaignData::UpdateUnitUnlockedState(UnitType::ELEMENT_SCORPION, 9);
    EXPECT_EQ(UnitLockData::GetUnitConfData(UnitType::GIANT)->isUnlock, 4);
    EXPECT_EQ(UnitLockData::GetUnitConfData(UnitType::Tower)->isUnlock, 9);  // the tower's record stays owned
    EXPECT_EQ(UnitLockData::GetUnitConfData(UnitType::ARCHER)->isUnlock, 0);

    // There is no Save() call between the updates and this restart, so the updates have to reach
    // the file without one.
    Reopen();
    // The scorpion's place is 67, so writing it needs a text of 68 digits. In the first eight,
    // places 1 and 6 are the defaults, place 5 is the 4 given to GIANT, and place 2 shows that
    // ARCHER was left alone.
    const std::string digits = StoredDigits();
    ASSERT_EQ(digits.size(), 68u);  // lengthened up to the scorpion's place
    EXPECT_EQ(digits.substr(0, 8), "09000490");
    EXPECT_EQ(digits[31], '0');
    EXPECT_EQ(digits[67], '9');
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::GIANT), 4);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ELEMENT_SCORPION), 9);
}

// The two stored digits end before ARCHER's place 2, so the update must lengthen the text before
// it can write. The gold of 40 has to come from the stored record, since the fallback given to
// value() is 0.
TEST_F(UnitOwnership, MembersOfTheRecordThatAreNotDigitsAreKeptOnSave) {
    Store("09");
    Reopen();
    CampaignData::UpdateUnitUnlockedState(UnitType::ARCHER, 9);
    Reopen();
    const auto tree = nlohmann::json::parse(prefs->getString("gdata"));
    EXPECT_EQ(tree.value("gold", 0), 40);
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ARCHER), 9);
}

// The text breaks off in the middle of a key. The digit is asked for first, so the record has been
// loaded by the time the copy under "gdata_broken" is looked for.
TEST_F(UnitOwnership, ARecordThatDoesNotReadIsKeptAsideAndDefaultsApply) {
    prefs->setString("gdata", "{\"UnitUnlocked");
    ASSERT_TRUE(prefs->save().ok());
    Reopen();
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ZAZEVOVARO), 9);
    EXPECT_EQ(prefs->getString("gdata_broken"), "{\"UnitUnlocked");
}

// The developer answer wins over the stored digits: these three kinds read 0 for a new player in
// an ordinary build. TearDown() installs empty services again, so the setting does not reach the
// next test.
TEST_F(UnitOwnership, EveryKindIsOwnedInADeveloperBuild) {
    UnitTableServices developer;
    developer.isDeveloperBuild = [] { return true; };
    UnitTableServices::Install(developer);
    for (UnitType kind : {UnitType::ARCHER, UnitType::Tower, UnitType::ELEMENT_SCORPION})
        EXPECT_EQ(CampaignData::GetUnitUnlockedState(kind), 9) << static_cast<int>(kind);
}

}  // namespace

// --- save slots and the global record

namespace {

using Json = nlohmann::ordered_json;

// What the game writes for the stored records below.
constexpr const char* kWrittenFull =
    R"({"NeedrepairHis":0,"repairstate":1,"dailyvsstate":2,"channelgiftcode":"abc","channelextraflag":0,)"
    R"("gradeid":3,"gradescore":0,"gold":40,"star":5,"levelstar":"2220000","gamefreemaxtimes":"999999999999",)"
    R"("avatartype":0,"vipid":1,"skillpiece":"1|2|3","skinpiece":"","membertry":"0|0","finishedlevelnum":7,)"
    R"("towerfinishedlevelnum":0,"havecompensate":0,"consumetype":0,"amusetype":0,"qvfreetype":-1,)"
    R"("UnitUnlockedState":"990000000000000000000000000000000000000000000000000",)"
    R"("StatueUnlockedState":"900000000000000000000000000000000000000000000000000","battlenumlist":"0#1#2#3#4#5",)"
    R"("havePurchasedSku":{"sku0":3,"sku1":881},"newer":{"kept":[1,2]}})";
// Members that could not be used are written with their fallback values, and the gold stands at
// the largest 32-bit number. The level stars begin with a 2 here, unlike a new player's record,
// which has zeros only.
constexpr const char* kWrittenWrongKinds =
    R"({"NeedrepairHis":0,"repairstate":0,"dailyvsstate":0,"channelgiftcode":"","channelextraflag":0,"gradeid":0,)"
    R"("gradescore":0,"gold":2147483647,"star":0,"levelstar":"200000000000000000000000000000000000",)"
    R"("gamefreemaxtimes":"999999999999","avatartype":0,"vipid":0,"skillpiece":"0|0|0|0",)"
    R"("skinpiece":"0|0|0|0|0|0|0|0|0|0|0|0","membertry":"0|0|0|0|0|0","finishedlevelnum":0,)"
    R"("towerfinishedlevelnum":0,"havecompensate":1,"consumetype":0,"amusetype":0,"qvfreetype":-1,)"
    R"("UnitUnlockedState":"0900009000000000000000000000000000000000",)"
    R"("StatueUnlockedState":"900000000000000000000000000000000000000000000000000",)"
    R"("battlenumlist":"0#0#0#0#0#0#0#0","havePurchasedSku":{"sku0":0}})";
// The start date follows the known members and comes before the extra member, which is kept at the
// end. With vipid 2 the compensation mark is 0, where a vipid of 0 would have made it 1.
constexpr const char* kWrittenDated =
    R"({"NeedrepairHis":0,"repairstate":0,"dailyvsstate":0,"channelgiftcode":"","channelextraflag":0,"gradeid":0,)"
    R"("gradescore":0,"gold":0,"star":0,"levelstar":"200000000000000000000000000000000000",)"
    R"("gamefreemaxtimes":"999999999999","avatartype":0,"vipid":2,"skillpiece":"0|0|0|0",)"
    R"("skinpiece":"0|0|0|0|0|0|0|0|0|0|0|0","membertry":"0|0|0|0|0|0","finishedlevelnum":4,)"
    R"("towerfinishedlevelnum":0,"havecompensate":0,"consumetype":0,"amusetype":0,"qvfreetype":-1,)"
    R"("UnitUnlockedState":"0900009000000000000000000000000000000000",)"
    R"("StatueUnlockedState":"900000000000000000000000000000000000000000000000000",)"
    R"("battlenumlist":"0#0#0#0#0#0#0#0","havePurchasedSku":{},"SagaBeginStr":"2026-01-04",)"
    R"("hasRodurivuTutorial":true})";

// Adds what the slot tests need beyond the shared fixture: storing under any key, and reading the
// file through a second store so that only committed values count.
class SavedProgress : public ProgressOnFile {
protected:
    SavedProgress() : ProgressOnFile("saved_progress") {}
    void Store(const std::string& key, const std::string& text) {
        prefs->setString(key, text);
        ASSERT_TRUE(prefs->save().ok());
    }
    // What a fresh process would read from the file.
    std::string OnDisk(const std::string& key) {
        // A second store on the same file does not see changes still pending in the first one. The
        // "<absent>" mark keeps a key that is not there apart from a key holding an empty text.
        platform::PreferencesStore disk(platform::PrefsDatabase::open(file));
        return disk.hasKey(key) ? disk.getString(key) : std::string("<absent>");
    }
    // An empty file, as for a new player.
    void Fresh() {
        // Reopen() alone would keep the file, so cases in a loop would see each other's keys. The
        // store is closed before its file is removed.
        GamePrefs::setStore(nullptr);
        prefs.reset();
        Remove();
        Reopen();
    }
    // The ordered kind of JSON keeps the members in the order they were written. An absent key
    // gives a value that is no object, as "<absent>" does not parse.
    Json StoredTree(const std::string& key) { return Json::parse(OnDisk(key), nullptr, false); }
};

// Reading a slot creates its record in memory with defaults but does not mark it as changed, so
// Save() has nothing to write for it. The first real change makes the whole record go out.
TEST_F(SavedProgress, ANewSlotIsOnlyStoredOnceChangedAndSavedWithEveryMember) {
    EXPECT_EQ(CampaignData::level(), 1);
    EXPECT_EQ(CampaignData::CSD().campaignMapLevelSelected, 1);
    EXPECT_EQ(CampaignData::difficulty(), CampaignData::DIFFICULTY::NORMAL);
    EXPECT_EQ(CampaignData::upgradePoints(), 0);
    CampaignData::Save();
    EXPECT_EQ(OnDisk("campaign0"), "<absent>") << "a slot only looked at leaves no key";
    EXPECT_FALSE(CampaignData::DoesACampaignSaveExist());

    CampaignData::difficulty(CampaignData::DIFFICULTY::HARD);
    CampaignData::Save();
    const Json tree = StoredTree("campaign0");
    ASSERT_TRUE(tree.is_object());
    // The 13 members are the difficulty and the twelve names listed below, so a member added to
    // the record must be added here as well.
    EXPECT_EQ(tree.size(), 13u);
    EXPECT_EQ(tree.value("difficulty", -1), 1);
    for (const char* member : {"level", "upgradePoints", "time", "hasShownAttackTip", "hasShownDefendTip",
                               "isCampaignFinished", "finishedCampaignLevelSelected", "isTrackingTotalPlayTime",
                               "notificationText", "totalTime", "upgrades", "bonusLevelsComplete"})
        EXPECT_TRUE(tree.contains(member)) << member;
    Reopen();
    EXPECT_EQ(CampaignData::difficulty(), CampaignData::DIFFICULTY::HARD);
    EXPECT_TRUE(CampaignData::DoesACampaignSaveExist());
}

// A member that is absent keeps its default, but one of the wrong kind becomes 0: a record without
// a level gives 1, while a level of "7" in quotes gives 0.
TEST_F(SavedProgress, StoredMembersLoadByTheirRulesAndMissingOnesKeepDefaults) {
    struct Case {
        const char* stored;
        std::int32_t level;
        CampaignData::DIFFICULTY difficulty;
        std::int32_t points;
        std::size_t bonusEntries;
    };
    // Fractions are cut towards zero, so 5.9 gives 5 and -2.5 gives -2. Numbers beyond 32 bits
    // stop at the limits, and a difficulty of 7 falls back to NORMAL. Of the four bonus keys only
    // "13" and "14" are whole numbers, which leaves two entries.
    const Case cases[] = {
        {R"({"level":5,"difficulty":7})", 5, CampaignData::DIFFICULTY::NORMAL, 0, 0},
        {R"({"level":5.9,"difficulty":1.9,"upgradePoints":-2.5})", 5, CampaignData::DIFFICULTY::HARD, -2, 0},
        {R"({"level":"7","difficulty":2,"upgradePoints":true})", 0, CampaignData::DIFFICULTY::INSANE, 0, 0},
        {R"({"level":1e30,"upgradePoints":-1e30})", INT32_MAX, CampaignData::DIFFICULTY::NORMAL, INT32_MIN, 0},
        {R"({"bonusLevelsComplete":{"13":true,"14":false,"x":true,"15a":true}})", 1, CampaignData::DIFFICULTY::NORMAL,
         0, 2},
    };
    for (const Case& c : cases) {
        Store("campaign0", c.stored);
        Reopen();
        EXPECT_EQ(CampaignData::level(), c.level) << c.stored;
        EXPECT_EQ(CampaignData::difficulty(), c.difficulty) << c.stored;
        EXPECT_EQ(CampaignData::upgradePoints(), c.points) << c.stored;
        EXPECT_EQ(CampaignData::bonusLevelsComplete().size(), c.bonusEntries) << c.stored;
        EXPECT_EQ(CampaignData::CSD().time, 0.0f);
    }
    // The last case is still loaded at this point. Level 14 has an entry, but its value is false,
    // so having an entry is not the same as being completed.
    EXPECT_TRUE(CampaignData::IsBonusLevelCompleted(13));
    EXPECT_FALSE(CampaignData::IsBonusLevelCompleted(14));
}

// The difficulty of 7 goes back as 7 although it is read as NORMAL, because a member nobody
// changed keeps its stored value. Absent members are not filled in, apart from the two maps. The
// comparison also takes in the order, so the changed member must come last.
TEST_F(SavedProgress, ASaveOfAPartialRecordWritesOnlyItsMembersTheMapsAndTheChange) {
    Store("campaign0", R"({"level":5,"difficulty":7})");
    Reopen();
    CampaignData::upgradePoints(3);
    CampaignData::Save();
    const Json tree = StoredTree("campaign0");
    EXPECT_EQ(tree, Json::parse(R"({"level":5,"difficulty":7,"upgrades":{},"bonusLevelsComplete":{},"upgradePoints":3})"));
}

// Changing the slot is itself a saving point: the values of the slot being left must survive
// without a call to Save(). Upgrades belong to their slot, so the other slot starts with none.
TEST_F(SavedProgress, SlotsKeepTheirOwnValuesAndADirtySlotIsSavedWhenLeft) {
    ASSERT_TRUE(CampaignData::SetSaveSlot(0));
    CampaignData::level(6);
    CampaignData::SetUpgradeLevel("miner_bag", 2);
    ASSERT_TRUE(CampaignData::SetSaveSlot(CampaignData::ENDLESS_GHOULS_SLOT));  // no Save() before leaving
    EXPECT_EQ(CampaignData::GetUpgradeLevel("miner_bag"), 0);
    CampaignData::level(2);
    // Going back stores the endless slot in turn, which is why its level of 2 can be read after
    // the restart at the end.
    ASSERT_TRUE(CampaignData::SetSaveSlot(0));
    EXPECT_EQ(CampaignData::level(), 6);
    Reopen();
    EXPECT_EQ(CampaignData::level(), 6);
    EXPECT_EQ(CampaignData::GetUpgradeLevel("miner_bag"), 2);
    // Slot 11 is the number behind ENDLESS_GHOULS_SLOT, and it is read here without being made the
    // active slot.
    EXPECT_EQ(CampaignData::GetData(11)->level, 2);
}

// The store is shared, so a commit made for a slot also carries the pending changes of others.
// With a clean slot SaveCurSlot() makes no commit, and the counter stays out of the file until
// Save().
TEST_F(SavedProgress, SaveCurSlotCommitsOnlyADirtySlotWhileSaveAlwaysCommits) {
    prefs->setInt("NumberTimesOpenedApp", 4);  // a pending change of another caller
    CampaignData::SaveCurSlot(true);
    EXPECT_EQ(OnDisk("NumberTimesOpenedApp"), "<absent>");
    CampaignData::Save();
    EXPECT_EQ(platform::PreferencesStore(platform::PrefsDatabase::open(file)).getInt("NumberTimesOpenedApp"), 4);
}

// The level is 9 both in memory and in the file when the backup is made. The later save of 3
// replaces the slot's text but not the backup, so recovering brings back 9.
TEST_F(SavedProgress, BackupRecoverResetAndDelete) {
    CampaignData::SetSaveSlot(11);
    CampaignData::level(9);
    CampaignData::Save();
    CampaignData::BackSlotData(11);
    CampaignData::level(3);
    CampaignData::Save();
    CampaignData::RecoverSlotFromBack(11, true);
    EXPECT_EQ(CampaignData::level(), 9) << "the next access reloads the recovered text";
    CampaignData::RecoverSlotFromBack(12, true);  // no backup: nothing
    EXPECT_EQ(OnDisk("campaign12"), "<absent>");

    // Resetting removes the stored key and puts the defaults in memory, but does not reach the
    // "_bk" key.
    CampaignData::ResetActiveSlot();
    EXPECT_EQ(CampaignData::level(), 1);
    EXPECT_EQ(OnDisk("campaign11"), "<absent>");
    EXPECT_NE(OnDisk("campaign11_bk"), "<absent>") << "the backup stays";

    // Deleting a slot that is not stored leaves even its unsaved record alone.
    CampaignData::SetSaveSlot(1);
    CampaignData::level(4);
    CampaignData::DeleteSaveSlot(1);
    EXPECT_EQ(CampaignData::level(), 4);
    CampaignData::Save();
    CampaignData::DeleteSaveSlot(1);
    EXPECT_EQ(CampaignData::level(), 1);
    EXPECT_EQ(OnDisk("campaign1"), "<absent>");
}

// No Reopen() is needed after Store() here: the queries look at the store each time, and -1 is the
// answer when there is nothing stored.
TEST_F(SavedProgress, SlotQueriesReadTheStoreAndLeaveTheActiveSlot) {
    EXPECT_EQ(CampaignData::BestCampaignProgressOverSaveFiles(), -1);
    Store("campaign3", R"({"level":9})");
    EXPECT_EQ(CampaignData::BestCampaignProgressOverSaveFiles(), -1) << "slot 3 is not looked at";
    Store("campaign2", R"({"level":7,"isCampaignFinished":true,"time":12.5,"difficulty":2})");
    CampaignData::SetSaveSlot(11);
    EXPECT_EQ(CampaignData::BestCampaignProgressOverSaveFiles(), 7);
    EXPECT_TRUE(CampaignData::GetSaveSlotIsFinished(2));
    EXPECT_FLOAT_EQ(CampaignData::GetSaveSlotTime(2), 12.5f);
    EXPECT_EQ(CampaignData::GetSaveSlotDifficulty(2), CampaignData::DIFFICULTY::INSANE);
    EXPECT_EQ(CampaignData::GetSaveSlotProgress(1), -1);
    // The campaign is marked as finished, so its 12 levels count in full even though the level
    // says 7. The 6 bonus levels are open, which leaves 12 of 18.
    EXPECT_FLOAT_EQ(CampaignData::CompletionPercentage(2), 1.0f - 6.0f / 18.0f);
    // Asking about slot 2 must not move the player away from slot 11.
    EXPECT_EQ(CampaignData::saveSlotIndex, 11);
}

// Slot 0 is active and holds both a record and a backup. A refused number that was wrongly turned
// into the active slot would therefore show up as a changed text below.
TEST_F(SavedProgress, SlotsOutsideTheRangeAreRefusedAndNothingChanges) {
    Store("campaign0", R"({"level":4})");
    Store("campaign0_bk", R"({"level":2})");
    for (std::int32_t slot : {-1, 20, 1000}) {
        EXPECT_FALSE(CampaignData::SetSaveSlot(slot)) << slot;
        EXPECT_EQ(CampaignData::saveSlotIndex, 0);
        EXPECT_EQ(CampaignData::GetData(slot), nullptr);
        EXPECT_EQ(CampaignData::GetSaveSlotProgress(slot), -1);
        // These calls return nothing that could report the refusal, so the stored texts compared
        // after the loop are the proof that they did nothing.
        CampaignData::DeleteSaveSlot(slot);
        CampaignData::ResetSlot(slot);
        CampaignData::BackSlotData(slot);
        CampaignData::RecoverSlotFromBack(slot, true);
        CampaignData::LoadSlot(slot);
        EXPECT_EQ(CampaignData::CompletionPercentage(slot), 0.0f);
    }
    EXPECT_EQ(OnDisk("campaign0"), R"({"level":4})");
    EXPECT_EQ(OnDisk("campaign0_bk"), R"({"level":2})");
    EXPECT_EQ(CampaignData::level(), 4);
}

// A stored text that does not read is kept, never written over; a slot uses its backup.
TEST_F(SavedProgress, UnreadableRecordsAreKeptAsideAndNeverOverwritten) {
    struct Case {
        const char* key;
        const char* backup;  // none: no "_bk"
        std::int32_t level;  // read from the slot afterwards
    };
    // The rows go from no backup, to a usable one, to one that is broken too, where only the
    // defaults are left. The last row breaks the global record instead, and the slot then simply
    // counts as new.
    const Case cases[] = {
        {"campaign0", nullptr, 1},
        {"campaign0", R"({"level":6})", 6},
        {"campaign0", "{also broken", 1},
        {"gdata", nullptr, 1},
    };
    for (const Case& c : cases) {
        // Each case needs an empty file; otherwise a "_broken" or "_bk" text from the case before
        // would satisfy or disturb the next one.
        Fresh();
        Store(c.key, "{broken");
        if (c.backup) Store(std::string(c.key) + "_bk", c.backup);
        Reopen();
        EXPECT_EQ(CampaignData::level(), c.level) << c.key;
        EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ZAZEVOVARO), 9) << "defaults apply";
        // Saving after a failed load is the dangerous moment, since the new record goes under the
        // very key that held the broken text. By then the old text must already be kept under its
        // "_broken" key.
        CampaignData::upgradePoints(1);
        CampaignData::UpdateUnitUnlockedState(UnitType::ARCHER, 9);
        CampaignData::Save();
        Reopen();
        EXPECT_EQ(OnDisk(std::string(c.key) + "_broken"), "{broken") << c.key << ": the text must be kept";
        EXPECT_EQ(CampaignData::upgradePoints(), 1) << c.key;
        EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::ARCHER), 9) << c.key;
        // The null check has to stand first, because building a std::string from a null pointer is
        // not allowed. The level from the backup must survive the save and the restart.
        if (c.backup && std::string(c.backup) == R"({"level":6})") {
            EXPECT_EQ(CampaignData::level(), 6);
        }
    }
}

// One look at the global record is enough to write it to the file, unlike a slot, which stays
// unwritten until it changes.
TEST_F(SavedProgress, ANewPlayersGlobalRecordIsStoredAtOnceWithItsDefaults) {
    EXPECT_EQ(CampaignData::GetUnitUnlockedState(UnitType::MINER), 9);
    const Json tree = StoredTree("gdata");
    ASSERT_TRUE(tree.is_object());
    // The fallback of 0 differs from the expected -1, so an absent member fails here instead of
    // passing by chance.
    EXPECT_EQ(tree.value("havecompensate", 0), -1);
    EXPECT_EQ(tree.value("qvfreetype", 0), -1);
    EXPECT_EQ(tree.value("skinpiece", std::string()), "0|0|0|0|0|0|0|0|0|0|0|0");
    EXPECT_EQ(tree.value("battlenumlist", std::string()), "0#0#0#0#0#0#0#0");
    EXPECT_EQ(tree.value("levelstar", std::string()), std::string(36, '0'));
    EXPECT_FALSE(tree.contains("SagaBeginStr"));
    EXPECT_EQ(tree.size(), 26u);
}

// A record without a compensation mark gets 0 when vipid is above zero and 1 when it is 0 or
// absent; a mark that is present, even -1, stays.
TEST_F(SavedProgress, OlderGlobalRecordsAreRepairedOnLoad) {
    struct Case {
        const char* stored;
        std::int32_t haveCompensate;
        std::string battleList;
        std::vector<std::int32_t> skillPieces;
    };
    // A battle list of three entries is replaced by eight zeros, while one of four is kept as it
    // is. One unreadable entry, the "x" in "1|x|3|4", drops the whole skill list to zeros and not
    // just that entry.
    const Case cases[] = {
        {R"({"star":1,"vipid":3})", 0, "0#0#0#0#0#0#0#0", {0, 0, 0, 0}},
        {R"({"star":1,"vipid":0})", 1, "0#0#0#0#0#0#0#0", {0, 0, 0, 0}},
        {R"({"havecompensate":-1,"vipid":0,"battlenumlist":"1#2#3","skillpiece":"1|2|3|4"})", -1, "0#0#0#0#0#0#0#0",
         {1, 2, 3, 4}},
        {R"({"battlenumlist":"1#2#3#4","skillpiece":"1|x|3|4"})", 1, "1#2#3#4", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Store("gdata", c.stored);
        Reopen();
        const GlobalData& record = GlobalData::GD();
        EXPECT_EQ(record.HaveCompensate, c.haveCompensate) << c.stored;
        EXPECT_EQ(record.GameModeBattlennummList, c.battleList) << c.stored;
        EXPECT_EQ(record.SkillPieceNum, c.skillPieces) << c.stored;
        // The record itself keeps the default text unlengthened; the filling up to 51 digits
        // happens when CampaignData is asked for the text.
        EXPECT_EQ(record.UnitUnlockedState, "0900009000000000000000000000000000000000") << "absent digits keep the default";
    }
}

// Stored records, read and written again: the text is pinned, key order and all.
TEST_F(SavedProgress, StoredGlobalRecordsWriteBackByteForByte) {
    // Opened in binary mode so that line ends are not changed on the way. A file that does not
    // open yields an empty text and no error.
    const auto corpus = [](const char* name) {
        std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/fuzz/corpus/gdata/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    struct Case {
        std::string stored;
        bool dated;  // the saga dates a record without a start date
        const char* written;
    };
    const Case cases[] = {
        {corpus("full.json"), false, kWrittenFull},
        {corpus("wrong_kinds.json"), false, kWrittenWrongKinds},
        {R"({"hasRodurivuTutorial":true,"vipid":2,"finishedlevelnum":4})", true, kWrittenDated},
    };
    // The game's own dating hook (the saga installs it) stays out of the undated cases.
    const auto installed = GlobalData::sagaBeginDate;
    for (const Case& c : cases) {
        // Cleared in every round, so a hook set for a dated case cannot date the record of the
        // next one.
        GlobalData::sagaBeginDate = nullptr;
        // The number handed to the hook becomes the last digit: with 4 finished levels the date
        // reads "2026-01-04", as in the expected text.
        if (c.dated) GlobalData::sagaBeginDate = [](std::int32_t n) { return "2026-01-0" + std::to_string(n); };
        // Reopen() drops the record in memory, so GD() has to load the stored text before it is
        // saved. What comes back has been through a full read and write.
        const auto writeBack = [&](const std::string& text) {
            Store("gdata", text);
            Reopen();
            GlobalData::GD().Saveglobalkey(true);
            return OnDisk("gdata");
        };
        EXPECT_EQ(writeBack(c.stored), c.written) << c.stored;
    }
    // The hook is static and TearDown() does not restore it. A failed EXPECT does not leave the
    // loop, so this line is still reached.
    GlobalData::sagaBeginDate = installed;
}

// The ids are numbered from sku0, and reading ends at the first number that is not there. Here
// sku0 to sku34 give the ids 100 to 134, and sku40 behind the gap is dropped.
TEST_F(SavedProgress, EveryBoughtProductIdIsReadBackAndKept) {
    Json skus = Json::object();
    for (int n = 0; n < 35; ++n) skus["sku" + std::to_string(n)] = 100 + n;
    skus["sku40"] = 999;  // after a gap: not a recorded purchase
    Store("gdata", Json{{"star", 0}, {"vipid", 0}, {"havePurchasedSku", skus}}.dump());
    Reopen();
    EXPECT_EQ(GlobalData::GD().havePurchasedSku.size(), 35u);
    EXPECT_TRUE(GlobalData::GD().HasPurchasedSku(134));
    EXPECT_FALSE(GlobalData::GD().AddPurchasedSku(120)) << "an id is recorded once";
    // A new id is put at the end and not sorted in, so 7 is the last of 36 entries after the
    // restart.
    EXPECT_TRUE(GlobalData::GD().AddPurchasedSku(7));
    CampaignData::Save();
    Reopen();
    EXPECT_EQ(GlobalData::GD().havePurchasedSku.size(), 36u);
    EXPECT_EQ(GlobalData::GD().havePurchasedSku.back(), 7);
}

// NONE has no digit to set and 12 is no digit, so both calls change nothing. MAIN is owned from
// the start, and no Save() is called before the restart.
TEST_F(SavedProgress, EveryStatueKindCanBeOwnedByANewPlayer) {
    CampaignData::UpdateStatueUnlockedState(StatueType::LUSEMI, 9);
    CampaignData::UpdateStatueUnlockedState(StatueType::KING, 9);
    CampaignData::UpdateStatueUnlockedState(StatueType::NONE, 9);
    CampaignData::UpdateStatueUnlockedState(StatueType::TUL, 12);
    EXPECT_EQ(CampaignData::GetStatueUnlockedState(StatueType::LUSEMI), 9);
    Reopen();
    EXPECT_EQ(CampaignData::GetStatueUnlockedState(StatueType::LUSEMI), 9);
    EXPECT_EQ(CampaignData::GetStatueUnlockedState(StatueType::KING), 9);
    EXPECT_EQ(CampaignData::GetStatueUnlockedState(StatueType::MAIN), 9);
    EXPECT_EQ(CampaignData::GetStatueUnlockedState(StatueType::TUL), 0);
}

// The list has one counter per game mode, joined by "#". The amounts 2 and 3 add up to 5 at SAGA's
// place, and an amount of -1 takes a counter from 0 below zero without being stopped.
TEST_F(SavedProgress, BattleCountersAndTheirPoints) {
    GlobalData::GD().AddedBattleNum(GameType::SAGA, 2);
    GlobalData::GD().AddedBattleNum(GameType::SAGA, 3);
    GlobalData::GD().AddedBattleNum(GameType::CAMPAIGN, -1);
    EXPECT_EQ(GlobalData::GD().GameModeBattlennummList, "-1#0#0#5#0#0#0#0");
    struct Case {
        GameType type;
        std::int32_t level, difficulty, points;
    };
    // Some rows sit on either side of a step: at difficulty 2 a campaign win gives 2 points on
    // level 6 and 6 on level 7. MATCH gives none.
    const Case cases[] = {{GameType::CAMPAIGN, 6, 2, 2},       {GameType::CAMPAIGN, 7, 2, 6},
                          {GameType::CAMPAIGN, 12, 1, 7},      {GameType::TOURNAMENT, 0, 1, 7},
                          {GameType::ENDLESS_GHOULS, 4, 2, 1}, {GameType::ENDLESS_GHOULS, 14, 2, 5},
                          {GameType::ENDLESS_GHOULS, 15, 0, 6}, {GameType::SAGA, 0, 2, 9},
                          {GameType::TOWER, 3, 2, 5},          {GameType::MATCH, 3, 2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GlobalData::GetAddedBattlePoints(c.type, c.level, c.difficulty), c.points)
            << static_cast<int>(c.type) << " level " << c.level;
}

}  // namespace
