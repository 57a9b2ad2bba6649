// The ad timer facade and the ad test group: the facade's one object and its clock, the
// group drawn once per installation (in a real store, across a restart) and never again.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "services/ads/advertisement_manager.h"

using namespace ardenfall;
using Advertisements::AdvertisementManager;
using ABTesting::ABTestGroup;

namespace {

// Init may be called more than once: the second call finds the object and leaves a single one in
// the world. The clock runs on world time, so only steps taken after ShowAd count towards it.
TEST(AdTimers, TheFacadeMakesOneObjectAndTimesTheLastShow) {
    engine::ResetAll();
    engine::World world;
    world.makeCurrent();
    AdvertisementManager::Init();
    AdvertisementManager::Init();
    EXPECT_EQ(world.findObjectsOfType<AdvertisementManager>(true).size(), 1u);
    ASSERT_NE(AdvertisementManager::_instance, nullptr);
    EXPECT_EQ(AdvertisementManager::_instance->gameObject().name(), "Advertisement");
    // Before the first show the answer is infinity, so a minimum-gap check against it passes
    // without a special case.
    EXPECT_TRUE(std::isinf(AdvertisementManager::TimeSinceLastAdShow()));
    world.step(0.5f);
    AdvertisementManager::ShowAd("video");
    world.step(0.25f);
    world.step(0.25f);
    // Two steps of 0.25 s make 0.5. The 0.5 s stepped before ShowAd is left out; counted in, it
    // would give 1.0.
    EXPECT_NEAR(AdvertisementManager::TimeSinceLastAdShow(), 0.5f, 1e-4f);
    EXPECT_FALSE(AdvertisementManager::IsReady("video"));
    engine::ResetAll();
}

class AdTestGroup : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes running side by side off each other's
        // store.
        file_ = std::filesystem::temp_directory_path() / ("ab_group_" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(file_);
        Open();
    }
    void TearDown() override {
        // The draw lambdas capture locals of the test body by reference, so the static hook must
        // not outlive the test.
        ABTestGroup::draw = nullptr;
        GamePrefs::setStore(nullptr);
        prefs.reset();
        std::filesystem::remove(file_);
    }
    void Open() {
        GamePrefs::setStore(nullptr);
        // The old store is detached and destroyed before the same file is opened again, so the new
        // one can only know what was saved in it.
        prefs.reset();
        prefs = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file_));
        GamePrefs::setStore(prefs.get());
    }
    std::filesystem::path file_;
    std::unique_ptr<platform::PreferencesStore> prefs;
};

TEST_F(AdTestGroup, DrawnOncePerInstallationAndKeptAcrossARestart) {
    struct Case {
        float drawn;
        bool member;
    };
    // The bound is exclusive: 0.05 is in, exactly 0.1 is out.
    for (const Case c : {Case{0.05f, true}, Case{0.1f, false}, Case{0.99f, false}}) {
        prefs->deleteKey(ABTestGroup::kKey);
        int draws = 0;
        ABTestGroup::draw = [&] {
            ++draws;
            return c.drawn;
        };
        EXPECT_EQ(ABTestGroup::IsInAdTestGroup(), c.member) << c.drawn;
        Open();  // a new process over the same file
        ABTestGroup::draw = [&] {
            ++draws;
            // A second draw would give the opposite end, 0.95 for 0.05 and 0.01 for 0.99, and so
            // flip those answers. For 0.1 it gives 0.9, which changes nothing, so there the draw
            // counter tells.
            return 1.0f - c.drawn;
        };
        EXPECT_EQ(ABTestGroup::IsInAdTestGroup(), c.member) << c.drawn;
        EXPECT_EQ(draws, 1) << c.drawn;
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(prefs->getInt(ABTestGroup::kKey, -1), c.member ? 1 : 0);
    }
    // A stored value other than 0 or 1 is kept and counts as not a member.
    prefs->setInt(ABTestGroup::kKey, 7);
    // 0.0 would make a member, so a redraw fails the test by its result as well.
    ABTestGroup::draw = [] {
        ADD_FAILURE() << "drawn again";
        return 0.0f;
    };
    EXPECT_FALSE(ABTestGroup::IsInAdTestGroup());
    EXPECT_EQ(prefs->getInt(ABTestGroup::kKey, 0), 7);
}

}  // namespace
