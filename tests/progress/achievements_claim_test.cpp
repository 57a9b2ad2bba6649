// Claiming achievement rewards: paid once, the claim and the gems saved together, and a
// damaged record never makes a claimed reward claimable again.
#include <string>

#include <gtest/gtest.h>

#include "progress/achievements_data.h"
#include "progress/gem_controller.h"
#include "shop_fixture.h"

using namespace ardenfall;
using T = AchievementsData::AchievementType;

namespace {

class AchievementClaims : public shop_test::ShopStores {
protected:
    void SetUp() override {
        ShopStores::SetUp();
        AchievementsData::Reset();
    }
    void TearDown() override {
        AchievementsData::Reset();
        ShopStores::TearDown();
    }
    void RestartAll() {
        AchievementsData::Reset();
        Restart();
    }
    std::string SavedAchievements() {
        auto db = platform::PrefsDatabase::open(file);
        return platform::PreferencesStore(db).getString("achievements");
    }
};

TEST_F(AchievementClaims, RewardIsPaidOnceAndBothRecordsLandTogether) {
    AchievementsData::Unlock(T::FINISH_SAGA_200);
    AchievementsData::Unlock(T::SWORD_JUMP);
    EXPECT_TRUE(AchievementsData::Claim("FINISH_SAGA_200"));
    EXPECT_FALSE(AchievementsData::Claim("FINISH_SAGA_200"));  // the same card pressed again
    EXPECT_EQ(GemController::Gems(), 30000);
    EXPECT_EQ(AchievementsData::GetStateType("FINISH_SAGA_200"), 2);
    EXPECT_EQ(AchievementsData::GetUnClaimedNum(), 1);
    // Nothing is left waiting for a later save: the claim and the gems are in the file.
    EXPECT_FALSE(plain->hasUnsavedChanges());
    EXPECT_FALSE(sealed->hasUnsavedChanges());
    EXPECT_EQ(SavedAchievements(), R"({"achievementsUnlocked":{"FINISH_SAGA_200":false,"SWORD_JUMP":true}})");

    RestartAll();
    EXPECT_EQ(GemController::Gems(), 0);  // not read yet
    EXPECT_FALSE(AchievementsData::Claim("FINISH_SAGA_200"));
    EXPECT_TRUE(AchievementsData::Claim("SWORD_JUMP"));
    EXPECT_EQ(GemController::Gems(), 30005);
    EXPECT_EQ(AchievementsData::GetUnClaimedNum(), 0);
}

TEST_F(AchievementClaims, NothingIsPaidForALockedClaimedOrUnknownName) {
    plain->setString("achievements", R"({"achievementsUnlocked":{"PHALANX":false,"NOT_AN_ACHIEVEMENT":true}})");
    ASSERT_TRUE(plain->save().ok());
    for (const char* name : {"SWORD_JUMP", "PHALANX", "", "NOT_AN_ACHIEVEMENT"}) {
        AchievementsData::Claim(name);
        EXPECT_EQ(GemController::Gems(), 0) << name;
    }
    // A stored name the table lacks is kept and counted, and claiming it pays nothing.
    EXPECT_EQ(AchievementsData::GetStateType("NOT_AN_ACHIEVEMENT"), 2);
    EXPECT_EQ(AchievementsData::GetStateType("PHALANX"), 2);
}

TEST_F(AchievementClaims, DamagedRecordKeepsWhatWasClaimed) {
    const std::string cut = R"({"achievementsUnlocked":{"FINISH_SAGA_200":false,"MAX_POPULATION":true,"SWORD_JUMP":tr)";
    plain->setString("achievements", cut);
    ASSERT_TRUE(plain->save().ok());
    RestartAll();

    EXPECT_EQ(AchievementsData::GetStateType("FINISH_SAGA_200"), 2);
    EXPECT_EQ(AchievementsData::GetStateType("MAX_POPULATION"), 1);
    EXPECT_EQ(AchievementsData::GetStateType("SWORD_JUMP"), 0);  // cut off: not trusted
    AchievementsData::Unlock(T::FINISH_SAGA_200);
    EXPECT_FALSE(AchievementsData::Claim("FINISH_SAGA_200"));
    EXPECT_EQ(GemController::Gems(), 0);
    EXPECT_EQ(plain->getString("achievements_broken"), cut);

    RestartAll();
    EXPECT_EQ(AchievementsData::GetStateType("FINISH_SAGA_200"), 2);
    EXPECT_EQ(plain->getString("achievements_broken"), cut);
}

}  // namespace
