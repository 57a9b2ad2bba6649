// The king on a headless battle: never stunned, the pose table of a tower king (by the own
// and enemy lines around the tower, both directions), the poses it takes in a match, its
// guards turned on whoever hurts it, and its death giving the tower up and the guards back.
#include "battle/kinds/king/king.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/king/king_ai.h"
#include "battle/control/level.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_tracks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::As;
using testing_support::BattleMode;
using testing_support::UnitBattle;

namespace {

// Ground height shared by the kings, guards and towers placed below, so only x decides who is
// behind or beyond a tower.
constexpr float kGround = -3.5f;
using Pose = King::Pose;


// --- the pose table ---

struct PoseCase {
    std::string name;
    // Direction of advance: 1 means beyond the tower is larger x, -1 means it is smaller x. With
    // -1, a line at 12 is two units behind the tower at 10.
    std::int32_t d;
    float own1, own2, enemy1, enemy2;  // lines, with the tower at x = 10
    // The second pose stays None unless enemies stand on both sides of a tower the own line has
    // reached. Own 10 with enemies at 7 and 14 gives Defend for the one behind and DefendStanding
    // for the one beyond.
    Pose first, second;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PoseCase. Failures then print the case name.
void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class PoseTable : public ::testing::TestWithParam<PoseCase> {};

TEST_P(PoseTable, TheLinesAroundTheTowerChooseThePose) {
    const PoseCase& c = GetParam();
    // The tower and the lines go through the same conversion, so a line given as 10 equals the
    // tower exactly and counts as at it, neither behind nor beyond.
    auto q = [](float v) { return FixedPoint::FloatToFix64(v); };
    const King::Poses p = King::PosesFor(q(10.0f), c.d, q(c.own1), q(c.own2), q(c.enemy1), q(c.enemy2));
    EXPECT_EQ(p.first, c.first);
    EXPECT_EQ(p.second, c.second);
}

// Each case name becomes part of a test name, so it must be unique and free of spaces and
// punctuation. The mirrored rows reflect positions about x = 10: own 12 and enemy 10.5 with
// direction -1 are both behind the tower, hence Block.
INSTANTIATE_TEST_SUITE_P(
    Cases, PoseTable,
    ::testing::Values(
        PoseCase{"OwnBehindEnemyBehindBlocks", 1, 8, 9, 9.5f, 20, Pose::Block, Pose::None},
        PoseCase{"OwnBehindEnemyAtTowerBlocks", 1, 8, 8, 10, 20, Pose::Block, Pose::None},
        PoseCase{"OwnAtTowerEnemyBehindDefends", 1, 10, 10, 7, 7, Pose::Defend, Pose::None},
        PoseCase{"OwnAtTowerEnemyBeyondStands", 1, 10, 10, 12, 14, Pose::DefendStanding, Pose::None},
        PoseCase{"OwnAtTowerEnemyOnBothSidesTakesBoth", 1, 10, 10, 7, 14, Pose::Defend, Pose::DefendStanding},
        PoseCase{"OwnBeyondAttacks", 1, 12, 11, 14, 15, Pose::Attack, Pose::None},
        PoseCase{"OwnBehindButEnemyBeyondAttacksWithTheOtherLine", 1, 8, 12, 14, 15, Pose::Attack, Pose::None},
        PoseCase{"OwnBehindEnemyBeyondTakesNoPose", 1, 8, 9, 14, 15, Pose::None, Pose::None},
        PoseCase{"MirroredOwnBehindBlocks", -1, 12, 11, 10.5f, 2, Pose::Block, Pose::None},
        PoseCase{"MirroredOwnBeyondAttacks", -1, 8, 9, 5, 4, Pose::Attack, Pose::None},
        PoseCase{"MirroredOwnAtTowerEnemyBeyondStands", -1, 10, 12, 6, 5, Pose::DefendStanding, Pose::None}),
    [](const ::testing::TestParamInfo<PoseCase>& info) { return info.param.name; });

// --- a tower king in a battle ---

class KingBattle : public ::testing::Test {
protected:
    // The default argument lets TEST_F construct the fixture, which needs a constructor callable
    // without arguments. The two frames move the battle clock past zero before a test places
    // anything.
    explicit KingBattle(BattleMode mode = BattleMode::Match) : battle(mode) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        battle.LogicFrames(2);
    }
    // Only the given side learns of the tower. Call this before SpawnKing when the king should be
    // a tower king, since isCapture is expected to be set as soon as it has spawned. The battle's
    // world owns the tower.
    Tower& GiveTower(Team& side, float x) {
        Tower& t = battle.world.createObject("tower").addComponent<Tower>();
        t.transform().setPosition({x, kGround, 0.0f});
        side.tower = &t;
        return t;
    }
    // Disabling the AI leaves the KingAi object in place, and tests still reach its tower and
    // guards through it.
    King& SpawnKing(Team& side, float x) {
        King& k = As<King>(battle.Spawn(UnitType::KING, side, {x, kGround, 0.0f}));
        k.IsAiDisabled(true);
        return k;
    }

    UnitBattle battle;
};

TEST_F(KingBattle, AKingIsNeverStunnedWithOrWithoutATower) {
    King& plain = SpawnKing(*battle.friendly, -5.0f);
    EXPECT_EQ(dynamic_cast<KingAi*>(plain.ai.get())->tower, nullptr);
    EXPECT_FALSE(plain.isCapture);
    // The tower goes to the enemy side, so the friendly king stays without one and both kinds of
    // king meet the same stun.
    GiveTower(*battle.enemy, 0.0f);
    King& towerKing = SpawnKing(*battle.enemy, 3.0f);
    EXPECT_TRUE(towerKing.isCapture) << "a tower king is the tower's capturer";
    for (King* k : {&plain, &towerKing}) {
        // No frame runs between the stun and the checks, so a stun that was taken and then ran out
        // cannot pass for a refused one.
        k->Stun(5.0f, true);
        EXPECT_FALSE(k->IsStunned());
        EXPECT_FALSE(k->IsFalling());
    }
}

struct LivePose {
    float own, enemy;
    UnitStatus::UnitState state;
    bool selectPose;  // the unit-selected animation, else the first stand animation
};

TEST_F(KingBattle, TheTowerKingTakesThePoseOfTheLinesAsALongState) {
    Tower& tower = GiveTower(*battle.friendly, 0.0f);
    King& k = SpawnKing(*battle.friendly, -3.0f);
    ASSERT_EQ(k.SideTower(), &tower);
    // One king goes through all the rows without a reset, so each pose has to replace the one
    // before. The second and fourth rows share KING_DEFEND and differ only in animation: an enemy
    // at -1 is behind the tower and gives the selected pose, one at 4 is beyond it and gives the
    // stand animation.
    for (const LivePose& c : {LivePose{-2.0f, -1.0f, UnitStatus::KING_BLOCK, false},
                              LivePose{0.0f, -1.0f, UnitStatus::KING_DEFEND, true},
                              LivePose{3.0f, 5.0f, UnitStatus::KING_ATTACK, true},
                              LivePose{0.0f, 4.0f, UnitStatus::KING_DEFEND, false}}) {
        SCOPED_TRACE(std::to_string(c.own) + " / " + std::to_string(c.enemy));
        // Both lines of a side get the same value, so a row never mixes behind and beyond and asks
        // for a single pose.
        battle.friendly->lastPosition = battle.friendly->lastPosition2 = c.own;
        battle.enemy->lastPosition = battle.enemy->lastPosition2 = c.enemy;
        // Called directly instead of through a battle frame, so nothing else runs between setting
        // the lines and reading the pose.
        k.UpdateLogic();
        const UnitStateList* layer = k.unitStatus->GetUnitState(0);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->unitState, c.state);
        EXPECT_TRUE(layer->longState);
        const std::string want = c.selectPose ? k.unitSelectedAnimation : k.standAnimations.front();
        ASSERT_NE(unit_tracks::Current(k, 0), nullptr);
        EXPECT_EQ(unit_tracks::Current(k, 0)->name(), want);
        // A pose that was playing already is left as it plays.
        if (c.selectPose) {
            EXPECT_TRUE(unit_tracks::Current(k, 0)->loop);
        }
        // The king was placed at x = -3, so the first row's -2 shows that this reports the side's
        // line and not the king's own place.
        EXPECT_FLOAT_EQ(k.lastPosition(), c.own);
    }
}

// The animations are looked up by name, so a renamed one in the figure's data fails here.
TEST(KingOffline, TheOfflineLeaderPoseIsOnTheKingsFigure) {
    UnitBattle battle(BattleMode::Offline);
    King& k = As<King>(battle.SpawnFriendly(UnitType::KING));
    ASSERT_TRUE(k.skeletonAnimation && k.skeletonAnimation->hasSkeleton());
    const auto& data = k.skeletonAnimation->skeleton().data();
    for (const std::string& name : {std::string("Zazevovaro-Leader"), k.unitSelectedAnimation, k.standAnimations.front()})
        EXPECT_NE(data.findAnimation(name), nullptr) << name;
    for (const std::string& name : k.attackAnimations) {
        const auto anim = data.findAnimation(name);
        ASSERT_NE(anim, nullptr) << name;
        for (const auto& e : anim->events) {
            if (e.name == "Hit") {
                // The hit time used in battle counts 4096 to the second and drops the fraction: an
                // event at 0.3 s must read 1228, from 1228.8. Moving a Hit event in the animation
                // means changing the registered time with it.
                EXPECT_EQ(UnitStatus::AnimationEventTime(name, k.type), static_cast<int>(e.time * 4096.0f)) << name;
            }
        }
    }
}

TEST_F(KingBattle, HurtingATowerKingTurnsEveryGuardOnTheAttacker) {
    GiveTower(*battle.friendly, 0.0f);
    King& k = SpawnKing(*battle.friendly, -3.0f);
    auto& kingAi = *dynamic_cast<KingAi*>(k.ai.get());
    std::vector<Unit*> guards;
    for (int i = 0; i < 3; ++i) guards.push_back(&battle.SpawnFriendly(UnitType::RARUZEZE, {-4.0f, kGround, 0.0f}));
    // The guards are assigned by hand, so the test does not depend on how a king recruits them.
    kingAi.guards = guards;
    Unit& attacker = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-2.0f, kGround, 0.0f});
    k.Damage(5.0f, -1.0f, &attacker, false, false, DamageType::NORMAL, false, std::nullopt, true);
    for (Unit* g : guards) EXPECT_EQ(g->ai->target, &attacker);
    // Undirected harm names nobody to turn on.
    Unit* before = guards[0]->ai->target;
    // The guards already target the attacker from the first blow, so this catches harm without a
    // source clearing that target as well as changing it.
    k.Damage(5.0f, 0.0f, nullptr, false, false, DamageType::POISON, false, std::nullopt, true);
    EXPECT_EQ(guards[0]->ai->target, before);
}

TEST_F(KingBattle, ADeadKingGivesTheTowerUpAndItsGuardsBackToTheArmy) {
    Tower& tower = GiveTower(*battle.friendly, 0.0f);
    King& k = SpawnKing(*battle.friendly, -3.0f);
    battle.friendly->king = &k;
    // The holder, its team and the bar are set together, as if the king had captured the tower, so
    // each can be seen to reset.
    tower.captrue = &k;
    tower.captrueTeam = battle.friendly.get();
    tower.bar = Tower::kFriendlyOwned;
    auto& kingAi = *dynamic_cast<KingAi*>(k.ai.get());
    Unit& guard = battle.SpawnFriendly(UnitType::RARUZEZE, {-2.0f, kGround, 0.0f});
    auto& formation = *battle.friendly->formations1.at(guard.formationGroup);
    // A guard is outside its formation and has a nonzero guard point. Without this removal the
    // last check would pass even if the king's death returned nobody.
    formation.Remove(&guard);
    guard.guardPoint = 1;
    kingAi.guards = {&guard};
    k.Kill(false, 1.0f, false, nullptr);
    EXPECT_EQ(tower.captrue, nullptr);
    EXPECT_EQ(tower.captrueTeam, nullptr);
    EXPECT_EQ(tower.bar, Tower::kNeutral);
    EXPECT_EQ(tower.kingDieTeam, battle.friendly.get());
    // Kill is called with no frame after it, so the recorded time must equal the current battle
    // time.
    EXPECT_FLOAT_EQ(tower.kingDieTime, MatchHandle::time());
    EXPECT_EQ(battle.friendly->king, nullptr);
    EXPECT_TRUE(kingAi.guards.empty());
    EXPECT_EQ(guard.guardPoint, 0);
    // This is the formation the guard was taken from, found by its formationGroup, so it must
    // return to its own group.
    EXPECT_NE(std::find(formation.units.begin(), formation.units.end(), &guard), formation.units.end());
}

TEST_F(KingBattle, AKingThatDoesNotHoldTheTowerLeavesItAlone) {
    Tower& tower = GiveTower(*battle.friendly, 0.0f);
    King& k = SpawnKing(*battle.friendly, -3.0f);
    Unit& other = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
    // Another unit of the same side holds the tower. Being the side's king is not enough to
    // release it: the holder must be the dying king itself.
    tower.captrue = &other;
    tower.bar = Tower::kFriendlyOwned;
    k.Kill(false, 1.0f, false, nullptr);
    EXPECT_EQ(tower.captrue, &other);
    EXPECT_EQ(tower.bar, Tower::kFriendlyOwned);
}

}  // namespace
