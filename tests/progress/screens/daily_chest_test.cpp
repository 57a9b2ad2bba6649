// The daily chest over a clock the test sets: its four states and their times, the gems a
// skip costs, what each action does in each state, and stored texts an earlier run (or a hand
// edit) left, read back after a restart.
#include "progress/screens/daily_chest.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "tests/progress/shop_fixture.h"

namespace ardenfall {
namespace {

using Chest = DailyChest::DailyChestData;
using State = Chest::DAILY_CHEST_STATE;
using Ticks = DailyChest::Ticks;

// Checks the daily chest's rules on its data alone, without a screen. The chest goes from WAITING
// to READY once more than 12 hours have passed since the last collection, to UNLOCKING by
// StartUnlocking, to COLLECT after six hours or a paid skip, and back to WAITING by Collect.
// Passing time changes the state when GetCurrentState is asked, so tests move the fixture's clock
// and then ask. Stored values are checked by restarting over the same stores and loading again.
constexpr Ticks kSecond = DailyChest::kTicksPerSecond;
constexpr Ticks kHour = 3600 * kSecond;
// 2026-12-31 00:00:00 UTC.
constexpr Ticks kDay0 = DailyChest::kUnixEpochTicks + 1798675200LL * kSecond;

class DailyChestStores : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        // Starts at 10:00 of the first day; tests name later moments as hours from kDay0, so 23 is
        // that evening and 29 is five the next morning.
        clock = kDay0 + 10 * kHour;
        // The clock is read at each call, so assigning to it moves the chest's time at once.
        DailyChest::now = [this] { return clock; };
    }
    void TearDown() override {
        // The function captures this fixture and must not outlive it.
        DailyChest::now = nullptr;
        ShopStores::TearDown();
    }
    // Loads the save before counting, so the number is what was stored; Gems does the same.
    static std::int32_t Boxes() {
        ShopSaveData::Load();
        return InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX);
    }
    static std::int32_t Gems() {
        ShopSaveData::Load();
        return GemController::Gems();
    }
    // A chest in `state`, its last collection and unlock start as given, saved and read back.
    Chest Stored(State state, Ticks lastUnlock, Ticks started) {
        // Going through Save, Restart and Load means the actions under test start from a chest
        // read out of its stored texts, not from one built in memory.
        Chest c;
        c.currentState = state;
        c.timeOfLastUnlock = lastUnlock;
        c.timeStartedUnlocking = started;
        c.Save();
        Restart();
        return Chest::Load();
    }
    Ticks clock = 0;
};

TEST_F(DailyChestStores, AFreshInstallIsReadyAtItsFirstUpdate) {
    Chest c = Chest::Load();
    EXPECT_EQ(c.currentState, State::WAITING);
    // With nothing stored the last collection is taken as 48 hours ago, well past the 12 hour
    // wait. The first GetCurrentState therefore turns WAITING into READY.
    EXPECT_EQ(c.timeOfLastUnlock, clock - 48 * kHour);
    EXPECT_EQ(c.GetCurrentState(), State::READY);
    Restart();
    // The first Load gave WAITING; this one gives READY without asking for the state, because the
    // change was written.
    EXPECT_EQ(Chest::Load().currentState, State::READY) << "the change of state is saved";
}

TEST_F(DailyChestStores, ACollectionAtTenIsReadyAfterTwentyTwoAndAnUnlockAtTwentyThreeEndsAfterFive) {
    Chest c = Stored(State::COLLECT, kDay0, kDay0);
    // Collect stamps the present time, 10:00, as the last collection, replacing the stored
    // midnight. The next chest is therefore due after 10 + 12 = 22:00.
    ASSERT_TRUE(c.Collect());
    EXPECT_EQ(Boxes(), 1);
    clock = kDay0 + 22 * kHour;
    EXPECT_EQ(c.GetCurrentState(), State::WAITING) << "exactly 12 h is not yet past";
    // One tick is enough: the wait must be exceeded, not just reached.
    clock += 1;
    EXPECT_EQ(c.GetCurrentState(), State::READY);
    clock = kDay0 + 23 * kHour;
    ASSERT_TRUE(c.StartUnlocking());
    // Started at 23:00, the unlock runs six hours, to hour 29. At exactly that moment it still
    // counts as unlocking.
    clock = kDay0 + 29 * kHour;
    EXPECT_EQ(c.GetCurrentState(), State::UNLOCKING);
    clock += kSecond;
    EXPECT_EQ(c.GetCurrentState(), State::COLLECT);
    // Everything read back after a restart.
    Restart();
    Chest again = Chest::Load();
    EXPECT_EQ(again.currentState, State::COLLECT);
    // Starting and finishing the unlock leave the time of the last collection as Collect set it.
    EXPECT_EQ(again.timeOfLastUnlock, kDay0 + 10 * kHour);
    EXPECT_EQ(again.timeStartedUnlocking, kDay0 + 23 * kHour);
    EXPECT_EQ(Boxes(), 1);
}

TEST_F(DailyChestStores, ASkipCostsAGemPerStartedTenSeconds) {
    struct Row {
        Ticks left;
        std::int32_t cost;
    };
    // The seconds left are divided by ten and rounded up: six hours are 21600 s, so 2160 gems, and
    // 3605 s give 360.5, so 361. A single tick still costs one gem, while an unlock that is due or
    // overdue costs 0, never a negative amount.
    const Row rows[] = {{6 * kHour, 2160}, {kHour + 5 * kSecond, 361}, {10 * kSecond, 1}, {1, 1}, {0, 0}, {-kHour, 0}};
    for (const Row& r : rows) {
        Chest c;
        c.currentState = State::UNLOCKING;
        // Places the start so that exactly r.left remains of the six hours; with one hour left it
        // began five hours ago.
        c.timeStartedUnlocking = clock + r.left - 6 * kHour;
        EXPECT_EQ(c.GetGemCostToSkip(), r.cost) << r.left;
    }
}

TEST_F(DailyChestStores, ASkipNeedsTheWholeCost) {
    // One gem short of the cost, and the cost exactly.
    for (std::int32_t gems : {360, 361}) {
        SCOPED_TRACE(gems);
        Fresh();
        ShopSaveData::Load();
        ASSERT_TRUE(GemController::GiveGems(gems));
        // Begun five seconds less than five hours ago, so an hour and five seconds remain, which
        // costs 361. The gems given above must also survive the restart inside Stored.
        Chest c = Stored(State::UNLOCKING, kDay0, clock - 5 * kHour + 5 * kSecond);
        ASSERT_EQ(c.GetGemCostToSkip(), 361);
        const bool skipped = c.SkipUnlocking();
        EXPECT_EQ(skipped, gems >= 361);
        // A refused skip takes nothing, not even part of the cost.
        EXPECT_EQ(Gems(), skipped ? 0 : gems);
        EXPECT_EQ(c.GetCurrentState(), skipped ? State::COLLECT : State::UNLOCKING);
        Restart();
        EXPECT_EQ(Gems(), skipped ? 0 : gems) << "after a restart";
    }
}

// Each action only in the state whose button shows: a second tap, or a skip after the unlock
// ended, pays nothing.
TEST_F(DailyChestStores, EachActionActsOnlyInItsOwnState) {
    enum Action { START, SKIP, COLLECT };
    struct Row {
        State state;
        Ticks startedAgo;
        std::vector<Action> actions;
        std::int32_t boxes;
        std::int32_t gems;
        State after;
    };
    // An unlock begun seven hours ago is already over, so its skip is free and the chest ends in
    // COLLECT. One begun five hours ago has an hour left: the first skip takes 360 gems and the
    // second finds COLLECT and takes none. Two COLLECT taps give one box, and the second START
    // leaves the chest unlocking.
    const Row rows[] = {
        {State::COLLECT, 7 * kHour, {COLLECT, COLLECT}, 1, 1000, State::WAITING},
        {State::WAITING, 7 * kHour, {COLLECT, SKIP, START}, 0, 1000, State::WAITING},
        {State::UNLOCKING, 7 * kHour, {SKIP}, 0, 1000, State::COLLECT},
        {State::READY, 7 * kHour, {SKIP, COLLECT}, 0, 1000, State::READY},
        {State::READY, 7 * kHour, {START, START}, 0, 1000, State::UNLOCKING},
        {State::UNLOCKING, kHour, {COLLECT}, 0, 1000, State::UNLOCKING},
        {State::UNLOCKING, 5 * kHour, {SKIP, SKIP}, 0, 1000 - 360, State::COLLECT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(Chest::StateName(r.state)) + " then " + std::to_string(r.actions.size()));
        Fresh();
        ShopSaveData::Load();
        // 1000 gems cover every skip in the table, so a skip that takes nothing is due to the
        // state and not to a short balance.
        ASSERT_TRUE(GemController::GiveGems(1000));
        // The last collection lies an hour back: a WAITING chest stays waiting.
        Chest c = Stored(r.state, clock - kHour, clock - r.startedAgo);
        // The results of the actions are ignored; the boxes, the gems and the final state are what
        // count.
        for (Action a : r.actions) {
            if (a == START) c.StartUnlocking();
            if (a == SKIP) c.SkipUnlocking();
            if (a == COLLECT) c.Collect();
        }
        EXPECT_EQ(Boxes(), r.boxes);
        EXPECT_EQ(Gems(), r.gems);
        EXPECT_EQ(c.GetCurrentState(), r.after);
    }
}

TEST_F(DailyChestStores, StoredTextsThatAreNoTimeOrStateAreTakenAsAbsent) {
    const Ticks valid = kDay0 + 3 * kHour;
    struct Row {
        const char* key;
        std::string text;
        bool parsed;
    };
    // Rejected are texts that are not wholly a number, a negative one, one too large for 64 bits,
    // and one that fits 64 bits but holds a time beyond the largest allowed. Trailing characters
    // matter too: "12 " is not read as 12.
    const Row rows[] = {
        {Chest::kLastUnlockKey, "abc", false},
        {Chest::kLastUnlockKey, "9223372036854775807", false},
        {Chest::kLastUnlockKey, "-5", false},
        {Chest::kLastUnlockKey, "", false},
        {Chest::kLastUnlockKey, "12 ", false},
        {Chest::kStartedKey, "99999999999999999999999", false},
        {Chest::kStartedKey, Chest::ToBinaryText(valid), true},
        {Chest::kLastUnlockKey, Chest::ToBinaryText(valid), true},
        // A time without a zone reads as UTC; a local one can not be compared.
        {Chest::kLastUnlockKey, std::to_string(valid), true},
        {Chest::kLastUnlockKey, std::to_string(valid | (1LL << 63)), false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " = \"" + r.text + "\"");
        Fresh();
        // Writes the raw text past Save, as an edited store would hold it.
        plain->setString(r.key, r.text);
        ASSERT_TRUE(plain->save().ok());
        Restart();
        const Chest c = Chest::Load();
        // Keys are compared as strings, since comparing two char pointers would compare addresses.
        const Ticks got = std::string(r.key) == Chest::kLastUnlockKey ? c.timeOfLastUnlock : c.timeStartedUnlocking;
        // A rejected text gives the same 48 hours back as a fresh install, so a damaged time leads
        // to a ready chest and not to an endless wait.
        EXPECT_EQ(got, r.parsed ? valid : clock - 48 * kHour);
    }
}

TEST_F(DailyChestStores, AStoredStateIsReadByItsMemberName) {
    // Only the exact upper-case name counts. Lower case or a number falls back to WAITING, from
    // which the stored times decide what comes next.
    const std::pair<const char*, State> rows[] = {{"WAITING", State::WAITING},     {"READY", State::READY},
                                                  {"UNLOCKING", State::UNLOCKING}, {"COLLECT", State::COLLECT},
                                                  {"collect", State::WAITING},     {"4", State::WAITING}};
    for (auto [text, state] : rows) {
        SCOPED_TRACE(text);
        Fresh();
        plain->setString(Chest::kStateKey, text);
        plain->setInt(Chest::kOpenedKey, 0);
        ASSERT_TRUE(plain->save().ok());
        Restart();
        const Chest c = Chest::Load();
        EXPECT_EQ(c.currentState, state);
        EXPECT_FALSE(c.hasBeenOpened);
    }
}

TEST(DailyChestTimes, AStoredTimeIsItsTicksWithTheUtcMark) {
    // The mark is bit 62, worth 4611686018427387904, added to the ticks; zero ticks are therefore
    // stored as the mark alone.
    EXPECT_EQ(Chest::ToBinaryText(0), "4611686018427387904");
    EXPECT_EQ(Chest::FromBinaryText("4611686018427387904"), Ticks{0});
    EXPECT_EQ(Chest::FromBinaryText(Chest::ToBinaryText(DailyChest::kMaxTicks)), DailyChest::kMaxTicks);
    // kMaxTicks is the last time accepted; one tick more reads as no time at all.
    EXPECT_EQ(Chest::FromBinaryText(Chest::ToBinaryText(DailyChest::kMaxTicks + 1)), std::nullopt);
}

TEST(DailyChestTimes, WithoutATestClockTheTimeIsTheSystemsInUtc) {
    DailyChest::now = nullptr;
    const auto since =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    const Ticks expected = DailyChest::kUnixEpochTicks + since.count() * kSecond;
    // The five seconds cover the gap between the two clock readings and the fraction lost when the
    // expected time is cut to whole seconds.
    EXPECT_NEAR(static_cast<double>(DailyChest::Now()), static_cast<double>(expected), 5.0 * kSecond);
}

TEST(DailyChestTimes, ASpanShowsItsHoursElseItsMinutes) {
    // Parts are cut, not rounded: 5 h 59 min shows as 5 hours and 59 s as 0 minutes. Minutes
    // appear only below a full hour, and the unit stays plural even for 1.
    const std::pair<Ticks, const char*> rows[] = {{5 * kHour + 59 * 60 * kSecond, "5 Hours"},
                                                  {kHour, "1 Hours"},
                                                  {59 * 60 * kSecond + 59 * kSecond, "59 Minutes"},
                                                  {59 * kSecond, "0 Minutes"},
                                                  {12 * kHour, "12 Hours"}};
    for (auto [span, shown] : rows) EXPECT_EQ(DailyChest::FormatTimeSpan(span), shown) << span;
}

}  // namespace
}  // namespace ardenfall
