// The SPEAROS's ice on a headless battle: a path of eleven patches half a second apart that
// slow enemies within two units for their four seconds, the deep freeze of every enemy within
// four units, their clocks, and the steered general's two skill buttons in a match.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_state_hash.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "engine/core/object.h"
#include "startup/cache/pools.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;

Raruzeze& AsSpear(Unit& u) {
    auto* r = dynamic_cast<Raruzeze*>(&u);
    if (!r) throw std::runtime_error("not a spear fighter");
    return *r;
}

void Hold(Unit& u) {
    u.IsAiDisabled(true);
    u.stance = Team::Stance::ATTACK;
}


class Ice : public ::testing::TestWithParam<BattleMode> {
protected:
    Ice() : battle(GetParam()) {
        EXPECT_NE(battle.AddEffectTemplate("SpearosFreeze"), nullptr);
        EXPECT_NE(battle.AddEffectTemplate("SpearosDeepFreezeVFX"), nullptr);
        Step(2);  // the clock past 0
        general = &AsSpear(battle.SpawnFriendly(UnitType::SPEAROS, {0.0f, kGround, 0.0f}));
        Hold(*general);
    }
    void Step(int n) {
        if (battle.onMatch()) {
            battle.LogicFrames(n);
        } else {
            battle.Frames(n, 1.0f / 50.0f);
        }
    }
    // Steps until `seconds` of battle time have passed since `from`.
    void Until(float from, float seconds) {
        for (int guard = 0; MatchHandle::time() - from < seconds && guard < 2000; ++guard) Step(1);
    }
    Unit& Enemy(float x) {
        Unit& e = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, kGround, 0.0f});
        Hold(e);
        e.health = e.maxHealth = 100000.0f;
        return e;
    }
    UnitBattle battle;
    Raruzeze* general = nullptr;
};

// --- the ice path: slowed within 2 units, for the patch's 4 s ---

struct SlowCase {
    const char* name;
    float enemyX;
    float at;  // seconds after the path's first patch
    bool slowed;
};

TEST_P(Ice, APatchSlowsEnemiesWithinTwoUnitsForItsFourSeconds) {
    const SlowCase cases[] = {
        {"NearSoonAfter", 1.8f, 0.5f, true},   {"NearLate", 1.8f, 3.8f, true},
        {"BeyondTwoUnits", 2.3f, 0.5f, false}, {"NearAfterTheMeltAndTheSecondOfSlow", 1.8f, 5.3f, false},
    };
    // One patch only: the general leaves before the next one is laid.
    std::vector<std::pair<const SlowCase*, Unit*>> enemies;
    for (const SlowCase& c : cases) enemies.emplace_back(&c, &Enemy(c.enemyX));
    ASSERT_TRUE(general->CanIcePath());
    general->IcePath();
    const float start = MatchHandle::time();
    EXPECT_FALSE(general->CanIcePath());
    for (int guard = 0; general->icePathPoint.empty() && guard < 10; ++guard) Step(1);
    ASSERT_EQ(general->icePathPoint.size(), 1u);
    general->transform().setPosition({-30.0f, kGround, 0.0f});  // the rest of the path lies far off
    if (general->analogPhysics) general->analogPhysics->SyncPositionToPhysics();

    for (float at : {0.5f, 3.8f, 5.3f}) {
        Until(start, at);
        for (const auto& [c, e] : enemies) {
            if (c->at != at) continue;
            SCOPED_TRACE(c->name);
            // The slow's own end: a patch keeps pushing it a second ahead while it lies.
            EXPECT_EQ(e->HasBeenSlowed() && e->timeSlowStops > MatchHandle::time(), c->slowed);
        }
    }
}

TEST_P(Ice, ThePathLaysElevenPatchesHalfASecondApartThatMeltAfterFourSeconds) {
    general->IcePath();
    const float start = MatchHandle::time();
    std::size_t most = 0;
    std::vector<float> laidAt;
    std::vector<std::int32_t> seen;
    while (MatchHandle::time() - start < 10.0f) {
        Step(1);
        // The general walks on: each patch lies where it is at the time.
        general->transform().setPosition({general->Position().x + 0.05f, kGround, 0.0f});
        if (general->analogPhysics) general->analogPhysics->SyncPositionToPhysics();
        // A new patch is the last one, lying where no earlier one lies.
        if (!general->icePathPoint.empty() && (seen.empty() || general->icePathPoint.back().x != seen.back())) {
            seen.push_back(general->icePathPoint.back().x);
            laidAt.push_back(MatchHandle::time() - start);
        }
        most = std::max(most, general->icePathPoint.size());
    }
    ASSERT_EQ(laidAt.size(), 11u);
    for (std::size_t i = 1; i < laidAt.size(); ++i) EXPECT_NEAR(laidAt[i] - laidAt[i - 1], 0.5f, 0.06f) << i;
    EXPECT_LE(most, 9u) << "a patch melts 4 s after it is laid, so at most 8 or 9 lie at once";
    EXPECT_TRUE(general->icePathPoint.empty()) << "all melted";
    EXPECT_EQ(general->icePathTime.size(), general->icePathPoint.size());
}

// --- the deep freeze: every enemy within 4 units along the field ---

TEST_P(Ice, DeepFreezeFreezesEveryEnemyWithinFourUnits) {
    Unit& near = Enemy(3.9f);
    Unit& behind = Enemy(-3.9f);
    Unit& far = Enemy(4.2f);
    Unit& friendNear = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
    Hold(friendNear);
    ASSERT_TRUE(general->CanDeepFreezing());
    general->DeepFreezing();
    EXPECT_TRUE(near.IsFrozen());
    EXPECT_TRUE(behind.IsFrozen());
    EXPECT_FALSE(far.IsFrozen());
    EXPECT_FALSE(friendNear.IsFrozen());
    EXPECT_FALSE(near.CanRun());
    EXPECT_FALSE(general->CanDeepFreezing());
}

// --- the clocks ---

TEST_P(Ice, EachAbilityIsReadyOnceTheClockPassesZeroThenAfterItsCooldown) {
    Raruzeze& g = *general;
    struct Clock {
        const char* name;
        float cooldown;
        std::function<bool()> can;
        std::function<void()> use;
        std::function<float()> progress;
        std::function<float()> last;
    };
    const Clock clocks[] = {
        {"IcePath", 20.0f, [&] { return g.CanIcePath(); }, [&] { g.IcePath(); }, [&] { return g.IcePathCoolDown(); },
         [&] { return g.lastIcePathTime; }},
        {"DeepFreezing", 30.0f, [&] { return g.CanDeepFreezing(); }, [&] { g.DeepFreezing(); },
         [&] { return g.DeepFreezingCoolDown(); }, [&] { return g.lastDeepFreezingTime; }},
    };
    for (const Clock& c : clocks) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(-c.last(), c.cooldown) << "set up at minus the cooldown";
        ASSERT_TRUE(c.can());
        EXPECT_FLOAT_EQ(c.progress(), 1.0f);
        c.use();
        const float at = c.last();
        EXPECT_FLOAT_EQ(c.progress(), 0.0f);
        Until(at, c.cooldown * 0.5f);
        EXPECT_FALSE(c.can());
        c.use();
        EXPECT_EQ(c.last(), at) << "a refused use does nothing";
        Until(at, c.cooldown + 0.1f);
        EXPECT_TRUE(c.can());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Ice, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// Other spear fighters have no ice.
TEST(IceKinds, OnlyTheSpearosLaysIce) {
    UnitBattle battle(BattleMode::Match);
    battle.LogicFrames(2);
    for (UnitType kind : {UnitType::RARUZEZE, UnitType::DERAROV}) {
        Raruzeze& r = AsSpear(battle.SpawnFriendly(kind, {0.0f, kGround, 0.0f}));
        EXPECT_FALSE(r.CanIcePath());
        EXPECT_FALSE(r.CanDeepFreezing());
        r.IcePath();
        r.DeepFreezing();
        battle.LogicFrames(2);
        EXPECT_TRUE(r.icePathPoint.empty());
    }
}

// A SPEAROS the side's AI drives lays its path once an enemy comes within four units and
// freezes once two do; a steered one waits for its player's buttons.
struct AiIceCase {
    const char* name;
    bool steered;
    std::vector<float> enemyX;
    bool path, freeze;
};

TEST(IceAi, TheAiDrivenGeneralUsesItsIceWhenEnemiesComeNear) {
    const AiIceCase cases[] = {
        {"NobodyNear", false, {4.2f, -6.0f}, false, false},
        {"OneNear", false, {3.9f, 8.0f}, true, false},
        {"TwoNear", false, {3.9f, -2.0f}, true, true},
        {"SteeredWaits", true, {1.0f, 2.0f}, false, false},
    };
    for (const AiIceCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBattle battle(BattleMode::Match);
        battle.LogicFrames(2);
        Raruzeze& g = AsSpear(battle.SpawnFriendly(UnitType::SPEAROS, {0.0f, kGround, 0.0f}));
        for (float x : c.enemyX) Hold(battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x, kGround, 0.0f}));
        if (c.steered) {
            battle.friendly->unitSelected = &g;
            g.shouldTeamController(false);
        }
        g.FixedUpdateLogic();
        EXPECT_EQ(!g.CanIcePath(), c.path);
        EXPECT_EQ(!g.CanDeepFreezing(), c.freeze);
        battle.friendly->unitSelected = nullptr;
    }
}

// Lockstep: the generals' abilities under the AI and a rally in the middle of a fight give the
// same state hash frame by frame in two loop-back runs.
struct GeneralsRun {
    std::vector<std::uint64_t> hashes;
    bool iced = false, froze = false, rallied = false;
};

GeneralsRun GeneralsFight() {
    UnitBattle battle(BattleMode::Match);
    battle.controller->hasSetup = true;
    battle.level->levelType = LevelType::SANDBOX;
    battle.LogicFrames(20);
    battle.friendly->stance = battle.enemy->stance = Team::Stance::ATTACK;
    Raruzeze& ice = AsSpear(battle.SpawnFriendly(UnitType::SPEAROS, {-4.0f, kGround, 0.0f}));
    Raruzeze& rally = AsSpear(battle.SpawnFriendly(UnitType::DERAROV, {-6.0f, kGround, 0.0f}));
    for (int i = 0; i < 5; ++i) battle.SpawnFriendly(UnitType::RARUZEZE, {-7.0f - 0.5f * i, kGround, 0.0f});
    for (int i = 0; i < 6; ++i) battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.0f + 0.7f * i, kGround + 0.2f * (i % 3), 0.0f});
    GeneralsRun run;
    for (int frame = 0; frame < 300; ++frame) {
        if (frame == 40) Kinds::Describe(UnitType::DERAROV).actions.firstSkill(rally);
        battle.LogicFrames(1);
        run.hashes.push_back(MatchStateHash());
        run.iced = run.iced || !ice.icePathPoint.empty();
        run.froze = run.froze || !ice.CanDeepFreezing();
        run.rallied = run.rallied || rally.IsInStandIn();
    }
    return run;
}

TEST(IceLockstep, TwoRunsOfTheGeneralsFightAgreeFrameByFrame) {
    const GeneralsRun a = GeneralsFight();
    const GeneralsRun b = GeneralsFight();
    EXPECT_TRUE(a.iced);
    EXPECT_TRUE(a.froze);
    EXPECT_TRUE(a.rallied);
    ASSERT_EQ(a.hashes.size(), b.hashes.size());
    for (std::size_t i = 0; i < a.hashes.size(); ++i) ASSERT_EQ(a.hashes[i], b.hashes[i]) << "frame " << i;
}

// In a match the steered SPEAROS lays its path on the side's skill button and freezes on the
// player's second skill button.
TEST(IceButtons, TheSteeredGeneralsSkillButtonsReachItsAbilities) {
    UnitBattle battle(BattleMode::Match);
    battle.LogicFrames(2);
    Raruzeze& g = AsSpear(battle.SpawnFriendly(UnitType::SPEAROS, {0.0f, kGround, 0.0f}));
    Hold(g);
    Unit& e = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.0f, kGround, 0.0f});
    Hold(e);
    Team& side = *battle.friendly;
    side.unitSelected = &g;
    g.shouldTeamController(false);
    side._skillButtonIsDown = true;
    battle.LogicFrames(2);
    side._skillButtonIsDown = false;
    EXPECT_FALSE(g.CanIcePath()) << "the first button laid the path";
    EXPECT_FALSE(g.icePathPoint.empty());
    EXPECT_TRUE(g.CanDeepFreezing());
    side._skillButtonIsDown2 = true;
    battle.LogicFrames(1);
    side._skillButtonIsDown2 = false;
    EXPECT_FALSE(g.CanDeepFreezing()) << "the second button froze";
    EXPECT_TRUE(e.IsFrozen());
    side.unitSelected = nullptr;
}

}  // namespace
