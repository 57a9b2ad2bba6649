// The catapult giant's AI on a headless battle: targets kept at least 1.5 units away, the
// short random run after a wasted throw in a match (never for a FESTER_DEAD), the tower
// standoff each range test reads from its own fronts, and the shot randomness around 0.8.
#include "battle/kinds/ashen_giant/ashen_giant_ai.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/ashen_giant/ashen_giant.h"
#include "engine/core/object.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::ModeName;
using testing_support::UnitBattle;

namespace {


AshenGiant& Giant(UnitBattle& b, float x = -10.0f) {
    return static_cast<AshenGiant&>(b.SpawnFriendly(UnitType::ASHEN_GIANT, {x, -3.5f, 0.0f}));
}

AshenGiantAi& AiOf(Unit& u) {
    auto* ai = dynamic_cast<AshenGiantAi*>(u.ai.get());
    EXPECT_NE(ai, nullptr);
    return *ai;
}

// ---------------------------------------------------------------- targets

struct TargetCase {
    const char* name;
    // The current target's x distance from the giant (< 0: none), the candidate's.
    float currentDx;
    float candidateDx;
    bool takesCandidate;
};

TEST(AshenGiantTarget, KeepsAtLeastOneAndAHalfUnitsAway) {
    const TargetCase cases[] = {
        {"no_target_candidate_at_1.5", -1.0f, 1.5f, false},
        {"no_target_candidate_beyond_1.5", -1.0f, 1.5f + 1.0f / 4096.0f, true},
        {"no_target_far_candidate", -1.0f, 17.0f, true},
        {"close_target_replaced_by_any_farther", 1.0f, 12.0f, true},
        {"close_target_kept_over_a_close_candidate", 1.0f, 1.4f, false},
        {"good_target_kept_over_a_much_farther_one", 5.0f, 12.0f, false},
        {"good_target_replaced_by_a_nearer_one", 8.0f, 4.0f, true},
    };
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        for (const TargetCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + ModeName(mode));
            UnitBattle b(mode);
            AshenGiant& g = Giant(b, -10.0f);
            Unit* current =
                c.currentDx < 0.0f ? nullptr : &b.SpawnEnemy(UnitType::ZAZEVOVARO, {-10.0f + c.currentDx, -3.5f, 0.0f});
            Unit& candidate = b.SpawnEnemy(UnitType::ZAZEVOVARO, {-10.0f + c.candidateDx, -3.5f, 0.0f});
            // The candidate is the only unit the draw can look at.
            b.enemy->units = {&candidate};
            AshenGiantAi& ai = AiOf(g);
            ai.target = current;
            ai.UpdateTarget();
            EXPECT_EQ(ai.target, c.takesCandidate ? &candidate : current);
        }
    }
}

// ---------------------------------------------------------------- reposition run

TEST(AshenGiantRun, AWastedThrowSendsOnlyTheAshenGiantOnAThreeSecondRun) {
    struct Case {
        const char* name;
        UnitType type;
        bool flagged;
        bool runs;
    };
    for (const Case c : {Case{"ashen_giant_flagged", UnitType::ASHEN_GIANT, true, true},
                         Case{"ashen_giant_not_flagged", UnitType::ASHEN_GIANT, false, false},
                         Case{"fester_dead_flagged", UnitType::FESTER_DEAD, true, false}}) {
        SCOPED_TRACE(c.name);
        UnitBattle b(BattleMode::Match);
        AshenGiant& g = Giant(b);
        g.type = c.type;
        g.shouldChange = c.flagged;
        AshenGiantAi& ai = AiOf(g);
        const float start = MatchHandle::time();
        ai.Update();
        EXPECT_EQ(ai.shouldRun, c.runs);
        if (!c.runs) {
            EXPECT_EQ(g.shouldChange, c.flagged);
            continue;
        }
        EXPECT_FALSE(g.shouldChange);
        EXPECT_NEAR(ai.runTime - start, 3.0f, 1.0f / 4096.0f);
        for (std::int32_t power : {ai.runx, ai.runy}) {
            EXPECT_GE(power, -359);
            EXPECT_LE(power, 360);
        }
        // During the run the giant neither aims nor draws, even with a target in reach; the run
        // ends after 3 s. (The side's step drives the AI in a battle; here the test does.)
        Unit& target = b.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, -3.5f, 0.0f});
        g.stance = Team::Stance::ATTACK;
        ai.target = &target;
        ai.lastNotAimingTime = -100.0f;
        b.LogicFrames(30);
        ai.Update();
        EXPECT_TRUE(ai.shouldRun);
        EXPECT_FALSE(g.IsAttacking());
        EXPECT_FALSE(ai.isAiming);
        EXPECT_EQ(ai.lastNotAimingTime, -100.0f);  // the aiming step did not run
        b.LogicFrames(32);
        ai.Update();
        EXPECT_FALSE(ai.shouldRun);
        EXPECT_TRUE(ai.isAiming || ai.lastNotAimingTime != -100.0f);
    }
}

// ---------------------------------------------------------------- tower standoff

enum class Op { ShouldAim, InAgroRange, CanAttack, ShouldKite };

// A tournament whose opponent steers like a pro: a steered, reloading giant kites.
class TournamentLevel : public BattleLevel {
public:
    GameType GetGameType() const override { return GameType::TOURNAMENT; }
    bool ShouldRunHome(const Unit*) const override { return false; }
    bool ShouldUnitCheer(const Unit*) const override { return false; }
    bool ShouldUnitStandStill(const Unit*) const override { return false; }
    void ShowTutorialMessage(const std::string&, bool) override {}
    void DelayedHideTips() override {}
    Unit* RiserSpawn(Team*, bool, Unit*, bool, std::int32_t) override { return nullptr; }
};

class ProOpponent : public AiOpponentView {
public:
    bool OpponentSkillIsPro() const override { return true; }
};

struct StandoffCase {
    const char* name;
    Op op;
    float sideFront, enemyFront;   // the sides' lastPosition
    float unitFront, targetFront;  // the giant's and its target's lastPosition
    float rightEdge;
    bool holds;  // the test answers false because of the standoff
};

class AshenGiantStandoff : public ::testing::TestWithParam<StandoffCase> {};

// The side's tower stands at x 0. Each test holds while its own first front is behind the
// second, at or behind the tower, and its third front is at or past the tower, on a short field.
TEST_P(AshenGiantStandoff, EachTestReadsItsOwnFronts) {
    const StandoffCase& c = GetParam();
    UnitBattle b(BattleMode::Match);
    engine::Object& towerObject = b.world.createObject("tower");
    Tower& tower = towerObject.addComponent<Tower>();
    towerObject.transform().setPosition({0.0f, -3.5f, 0.0f});
    b.friendly->tower = &tower;
    engine::Object& edge = b.world.createObject("screenEdgeRight");
    edge.transform().setPosition({c.rightEdge, 0.0f, 0.0f});
    b.controller->screenEdgeRight = &edge;

    AshenGiant& g = Giant(b, -10.0f);
    // Attacking, so that no post holds the giant back.
    g.stance = Team::Stance::ATTACK;
    Unit& target = b.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, -3.5f, 0.0f});
    b.friendly->lastPosition = c.sideFront;
    b.enemy->lastPosition = c.enemyFront;
    g.lastPosition(c.unitFront);
    target.lastPosition(c.targetFront);
    AshenGiantAi& ai = AiOf(g);
    ai.target = &target;
    TournamentLevel tournament;
    ProOpponent pro;
    BattleLevel* level = b.battle().level;
    if (c.op == Op::ShouldKite) {
        b.battle().level = &tournament;
        AiOpponentView::Install(&pro);
        b.friendly->unitSelected = &g;
        g.shouldTeamController(false);
        g.Attack();
        g.drawPower = 1.0f;
        ASSERT_TRUE(g.ReleaseAttack());
    }
    bool answer = false;
    switch (c.op) {
        case Op::ShouldAim: answer = ai.ShouldAim(&target, &g); break;
        case Op::InAgroRange: answer = ai.InAgroRange(&target, &g); break;
        case Op::CanAttack: answer = ai.CanAttack(&target, &g); break;
        case Op::ShouldKite: answer = ai.ShouldKite(); break;
    }
    AiOpponentView::Install(nullptr);
    b.battle().level = level;
    // Without the standoff the target 10 units ahead in the giant's lane is aimed at and in
    // reach, and the steered giant reloading within 0.9 of its range backs off.
    EXPECT_EQ(answer, !c.holds);
}

INSTANTIATE_TEST_SUITE_P(
    Fronts, AshenGiantStandoff,
    ::testing::Values(
        // ShouldAim: the side's front, the enemy side's front, the side's front.
        StandoffCase{"aim_side_at_tower_enemy_ahead", Op::ShouldAim, 0.0f, 5.0f, -5.0f, -1.0f, 41.5f, true},
        StandoffCase{"aim_side_behind_tower", Op::ShouldAim, -1.0f, 5.0f, 0.0f, 3.0f, 41.5f, false},
        StandoffCase{"aim_fronts_level", Op::ShouldAim, 0.0f, 0.0f, -5.0f, 3.0f, 41.5f, false},
        StandoffCase{"aim_long_field", Op::ShouldAim, 0.0f, 5.0f, -5.0f, -1.0f, 70.0f, false},
        // InAgroRange: the giant's front, the target's front, the target's front.
        StandoffCase{"agro_target_past_tower", Op::InAgroRange, -1.0f, -1.0f, -5.0f, 3.0f, 41.5f, true},
        StandoffCase{"agro_target_short_of_tower", Op::InAgroRange, 0.0f, 5.0f, -5.0f, -1.0f, 41.5f, false},
        StandoffCase{"agro_long_field", Op::InAgroRange, -1.0f, -1.0f, -5.0f, 3.0f, 70.0f, false},
        // CanAttack: the giant's front, the target's front, the giant's front.
        StandoffCase{"attack_giant_at_tower", Op::CanAttack, -1.0f, -1.0f, 0.0f, 3.0f, 41.5f, true},
        StandoffCase{"attack_giant_behind_tower", Op::CanAttack, 0.0f, 5.0f, -5.0f, 3.0f, 41.5f, false},
        StandoffCase{"attack_target_level", Op::CanAttack, -1.0f, -1.0f, 0.0f, 0.0f, 41.5f, false},
        // ShouldKite: the giant's front, the enemy side's front, the enemy side's front.
        StandoffCase{"kite_enemy_front_past_tower", Op::ShouldKite, -1.0f, 3.0f, -5.0f, -1.0f, 41.5f, true},
        StandoffCase{"kite_enemy_front_short_of_tower", Op::ShouldKite, 0.0f, -1.0f, -5.0f, 3.0f, 41.5f, false},
        StandoffCase{"kite_long_field", Op::ShouldKite, -1.0f, 3.0f, -5.0f, -1.0f, 70.0f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- randomness

TEST(AshenGiantRandomness, AroundEightTenthsAndInsideTheBounds) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(ModeName(mode));
        UnitBattle b(mode);
        AshenGiant& g = Giant(b);
        Unit& near = b.SpawnEnemy(UnitType::ZAZEVOVARO, {-5.0f, -3.5f, 0.0f});
        Unit& far = b.SpawnEnemy(UnitType::ZAZEVOVARO, {7.0f, -3.5f, 0.0f});
        AshenGiantAi& ai = AiOf(g);
        for (Unit* t : {static_cast<Unit*>(nullptr), &near, &far}) {
            ai.target = t;
            double sum = 0.0;
            constexpr int kDraws = 300;
            for (int i = 0; i < kDraws; ++i) {
                ai.GenerateNextShotRandomness();
                const float r = ai.currentShotBodyRandomness;
                if (mode == BattleMode::Match) {
                    const std::int32_t q = FixedPoint::FloatToQ12(r);
                    EXPECT_TRUE((q >= 204 && q <= 3891) || q == AshenGiantAi::MATCH_FALLBACK_RANDOMNESS) << q;
                } else {
                    EXPECT_GE(r, 0.05f);
                    EXPECT_LE(r, 0.95f);
                }
                sum += r;
            }
            // Offline the draws above 0.95 are drawn again, which pulls the mean below 0.8.
            if (mode == BattleMode::Match) {
                EXPECT_NEAR(sum / kDraws, 0.8, 0.01);
            } else {
                EXPECT_LT(sum / kDraws, 0.81);
                EXPECT_GT(sum / kDraws, 0.5);
            }
        }
    }
}

}  // namespace
