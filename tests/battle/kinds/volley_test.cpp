// The arrow volley: quiet for the first 12 % of its duration, then arrows from the volley
// steps; offline the steps follow battle time, so the frame rate does not change the rain;
// each arrow is listed once on its side (and in a snapshot) and leaves the list when it is
// put away; damage by side, where the arrows start and land; the rain bonus; and when a
// computer opponent casts the volley or the storm.
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/team_snapshot.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/kinds/spells/arrow_volley.h"
#include "battle/kinds/spells/lightning_storm.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/battle/kinds/volley_heal_storm_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::SpellBattle;
using testing_support::UnitBattle;

namespace {


class VolleyModes : public ::testing::TestWithParam<BattleMode> {
protected:
    void Step() {
        if (GetParam() == BattleMode::Match) s.battle.LogicFrames(1);
        else s.battle.Frame();
    }
    SpellBattle s{GetParam()};
};

// With an arrow certain at every step, none falls while more than 3603/4096 of the duration
// remains, and arrows come at once after.
TEST_P(VolleyModes, NoArrowInTheFirstTwelvePercent) {
    auto* volley = s.Cast<ArrowVolley>("RodurivuRain", *s.battle.friendly);
    ASSERT_NE(volley, nullptr);
    volley->arrowSpawnChancePerFixedUpdate = 1.0f;
    bool quietSeen = false;
    int afterQuiet = 0;
    for (int i = 0; i < 400 && afterQuiet < 40; ++i) {
        Step();
        const std::int32_t share = FixedPoint::FloatToQ12(volley->GetCooldownRatioRemaining());
        if (share > ArrowVolley::kQuietShare) {
            quietSeen = true;
            ASSERT_EQ(volley->ArrowsLaunched(), 0) << "share " << share;
        } else {
            ++afterQuiet;
        }
    }
    EXPECT_TRUE(quietSeen);
    EXPECT_GE(volley->ArrowsLaunched(), 5) << "then arrows rain";
}

// Each volley arrow is on its side's arrow list once, and in the side's snapshot once; once
// put away it is on no list.
TEST_P(VolleyModes, EachArrowIsListedOnceAndLeavesTheListWhenPutAway) {
    Team& side = *s.battle.friendly;
    auto* volley = s.Cast<ArrowVolley>("RodurivuRain", side);
    ASSERT_NE(volley, nullptr);
    volley->arrowSpawnChancePerFixedUpdate = 1.0f;
    for (int i = 0; i < 400 && volley->ArrowsLaunched() < 6; ++i) Step();
    ASSERT_GE(volley->ArrowsLaunched(), 6);
    const std::set<Arrow*> unique(side.arrows.begin(), side.arrows.end());
    EXPECT_EQ(unique.size(), side.arrows.size()) << "no arrow twice";
    EXPECT_EQ(side.numActiveArrows, static_cast<std::int32_t>(side.arrows.size()));
    const TeamSnapshot shot = TeamSnapshot::Capture(side);
    ASSERT_TRUE(shot.arrows);
    EXPECT_EQ(shot.arrows->size(), side.arrows.size());

    std::vector<Arrow*> launched = side.arrows;
    for (Arrow* a : launched) a->SetInActive();
    for (Arrow* a : launched) EXPECT_EQ(std::count(side.arrows.begin(), side.arrows.end(), a), 0);
    EXPECT_EQ(side.numActiveArrows, 0);
}

struct SideCase {
    const char* name;
    bool enemySide;
    float damage;
};

// Offline the computer opponent's arrows do 0.6 of the damage, in a match both sides' the
// same; every arrow starts at height 10 between the walls moved 40 units back, lands inside
// the battlefield band, and is the casting side's.
TEST_P(VolleyModes, ArrowsByCastingSide) {
    const float opponent = GetParam() == BattleMode::Match ? 10.0f : 10.0f * 2457.0f / 4096.0f;
    const SideCase cases[] = {{"Player", false, 10.0f}, {"OtherSide", true, opponent}};
    for (const SideCase& c : cases) {
        Team& side = c.enemySide ? *s.battle.enemy : *s.battle.friendly;
        auto* volley = s.Cast<ArrowVolley>("RodurivuRain", side);
        ASSERT_NE(volley, nullptr);
        Step();
        const float d = static_cast<float>(side.direction);
        const float from = side.wall->transform().position().x - 40.0f * d;
        const float to = side.enemyTeam->wall->transform().position().x - 40.0f * d;
        for (int i = 0; i < 8; ++i) {
            Arrow* arrow = volley->SpawnArrow();
            ASSERT_NE(arrow, nullptr) << c.name;
            EXPECT_FLOAT_EQ(arrow->damage, c.damage) << c.name;
            EXPECT_EQ(arrow->team, &side) << c.name;
            EXPECT_FLOAT_EQ(arrow->transform().position().y, 10.0f);
            const float x = arrow->transform().position().x;
            EXPECT_GE(x, std::min(from, to) - 1e-3f) << c.name;
            EXPECT_LE(x, std::max(from, to) + 1e-3f) << c.name;
            const float top = BattlefieldPresenter::top / 4096.0f;
            const float bot = BattlefieldPresenter::bot / 4096.0f;
            EXPECT_GT(arrow->launchY, bot) << c.name;
            EXPECT_LT(arrow->launchY, top) << c.name;
            EXPECT_FLOAT_EQ(side.lastProjectileLaunchTime, MatchHandle::time());
        }
        engine::Object::destroyImmediate(&volley->gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, VolleyModes, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// Offline over the same battle time the volley drops the same arrows at 30, 60 and 120
// frames a second (as many as a match's logic frames would).
TEST(VolleyOffline, TheFrameRateDoesNotChangeTheRain) {
    std::vector<std::int32_t> counts;
    for (int fps : {30, 60, 120}) {
        SpellBattle s(BattleMode::Offline);
        auto* volley = s.Cast<ArrowVolley>("RodurivuRain", *s.battle.friendly);
        ASSERT_NE(volley, nullptr);
        volley->arrowSpawnChancePerFixedUpdate = 1.0f;
        const float duration = volley->Cooldown();
        s.battle.Frames(static_cast<int>(duration * 0.75f * static_cast<float>(fps)), 1.0f / static_cast<float>(fps));
        counts.push_back(volley->ArrowsLaunched());
    }
    // The quiet start ends within a frame of the same moment at every rate.
    EXPECT_GT(counts[0], 20);
    EXPECT_NEAR(counts[0], counts[1], 1);
    EXPECT_NEAR(counts[1], counts[2], 1);
}

TEST(VolleyOffline, APausedBattleGetsNoArrows) {
    SpellBattle s(BattleMode::Offline);
    auto* volley = s.Cast<ArrowVolley>("RodurivuRain", *s.battle.friendly);
    ASSERT_NE(volley, nullptr);
    volley->arrowSpawnChancePerFixedUpdate = 1.0f;
    s.battle.Frames(60 * 3);
    const std::int32_t before = volley->ArrowsLaunched();
    ASSERT_GT(before, 0);
    s.battle.world.time().setTimeScale(0.0f);
    s.battle.Frames(120);
    EXPECT_EQ(volley->ArrowsLaunched(), before);
    s.battle.world.time().setTimeScale(1.0f);
}

TEST(VolleyBonus, TheRainBonusDoublesTheChanceAndTheDuration) {
    SpellBattle s(BattleMode::Match);
    Team& side = *s.battle.friendly;
    auto* volley = s.Cast<ArrowVolley>("RodurivuRain", side);
    ASSERT_NE(volley, nullptr);
    volley->arrowSpawnChancePerFixedUpdate = 0.3f;  // 1228.8/4096: truncated, then doubled
    const float plain = volley->Cooldown();
    EXPECT_FLOAT_EQ(volley->ArrowSpawnChancePerFixedUpdate(), 1228.0f / 4096.0f);
    StatueSkin& skin = s.battle.world.createObject("skin").addComponent<StatueSkin>();
    skin.hasRodurivuRainBonus = true;
    side.statueSkin = &skin;
    EXPECT_FLOAT_EQ(volley->ArrowSpawnChancePerFixedUpdate(), 2456.0f / 4096.0f);
    EXPECT_FLOAT_EQ(volley->Cooldown(), 2.0f * plain);
    side.statueSkin = nullptr;
}

// ---------------------------------------------------------------- the computer opponent

struct AiCase {
    const char* name;
    bool statue;
    Team::Stance enemyStance;
    float enemyArmyX;
    bool expected;
};

void PrintTo(const AiCase& c, std::ostream* os) { *os << c.name; }

class AreaSpellsAiTest : public ::testing::TestWithParam<AiCase> {};

// Both cast when the enemy attacks with its army within 30 units of the side's statue.
TEST_P(AreaSpellsAiTest, CastWhenTheEnemyAttacksNearTheStatue) {
    const AiCase& c = GetParam();
    SpellBattle s(BattleMode::Offline);
    Team& side = *s.battle.enemy;  // the computer opponent, statue at 30
    Statue* statue = nullptr;
    if (c.statue) {
        engine::Object& o = s.battle.world.createObject("statue");
        o.transform().setPosition({30.0f, -3.5f, 0.0f});
        statue = &o.addComponent<Statue>();
    }
    side.statue = statue;
    side.enemyTeam->stance = c.enemyStance;
    side.enemyTeam->averageMilitaryPositionX = c.enemyArmyX;
    const ArrowVolley volley;
    const LightningStorm storm;
    EXPECT_EQ(volley.AiShouldCast(&side), c.expected);
    EXPECT_EQ(storm.AiShouldCast(&side), c.expected);
    EXPECT_FALSE(volley.AiShouldCast(nullptr));
    EXPECT_FALSE(storm.AiShouldCast(nullptr));
    side.statue = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AreaSpellsAiTest,
    ::testing::Values(AiCase{"AttackingNear", true, Team::Stance::ATTACK, 5.0f, true},
                      AiCase{"JustInside", true, Team::Stance::ATTACK, 0.0003f, true},
                      AiCase{"ThirtyAway", true, Team::Stance::ATTACK, 0.0f, false},
                      AiCase{"Defending", true, Team::Stance::DEFEND, 20.0f, false},
                      AiCase{"NoStatue", false, Team::Stance::ATTACK, 25.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
