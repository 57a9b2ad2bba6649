// The stealth swordsman on a headless battle, offline and in a loop-back match: the combo on
// one target and what resets it (a new target, or the same pooled object in a new life), the
// short stun and its restart of the parry clock, the parry and who may use it, stealth and how
// each side sees it, the stealth blow, the steered unit's buttons in a match and the upgrade.
#include "battle/kinds/vesparo/vesparo.h"

#include <cmath>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/vesparo/vesparo_ai.h"
#include "battle/control/level.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/projectiles/arrow_rules.h"
#include "engine/render/renderer.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::As;
using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;
using testing_support::UpgradeLevelHooks;

namespace {

constexpr float kGround = -3.5f;
constexpr std::int32_t kFrame = 204;  // one logic frame, 1/4096 s

// Times are compared as whole 1/4096 s, which allows exact checks: 0.5 s is 2048.
std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }


// Switches the unit's own AI off, so that it acts when the test says so, and hands the same unit
// back so that the call can wrap a spawn.
Unit& Hold(Unit& u) {
    u.IsAiDisabled(true);
    u.stance = Team::Stance::ATTACK;
    return u;
}

class VesparoBattle : public ::testing::Test {
protected:
    // The default mode lets plain TEST_F tests run offline, since the framework builds a fixture
    // without arguments. The local side is set here because what is drawn of a hidden unit depends
    // on who is looking. The short run at the end comes before a test spawns anything.
    explicit VesparoBattle(BattleMode mode = BattleMode::Offline) : battle(mode) {
        battle.controller->hasSetup = true;
        battle.level->levelType = LevelType::SANDBOX;
        MatchManager::instance().teamId = 1;  // the local player holds the left side
        Run(0.5f);
    }
    Vesparo& Ours(float x = 0.0f) { return As<Vesparo>(Hold(battle.SpawnFriendly(UnitType::VESPARO, {x, kGround, 0.0f}))); }
    Vesparo& Theirs(float x = 8.0f) { return As<Vesparo>(Hold(battle.SpawnEnemy(UnitType::VESPARO, {x, kGround, 0.0f}))); }
    Unit& Enemy(float x, UnitType kind = UnitType::ZAZEVOVARO) { return Hold(battle.SpawnEnemy(kind, {x, kGround, 0.0f})); }
    // Both steps are needed: a unit that is selected but still under team control may not parry,
    // as the ParryWho cases show.
    void Steer(Unit& u) {
        u.team->unitSelected = &u;
        u.shouldTeamController(false);
    }
    // Offline frames or match logic frames covering at least `seconds`.
    void Run(float seconds) {
        // The added frame makes up for the cut to a whole number, so a run is a little longer than
        // asked. One second is 4096 / 204 = 20.08, so 21 logic frames or 1.046 s; offline it is 61
        // frames or 1.017 s. Tests that stop close to a limit have to allow for this.
        if (battle.onMatch()) {
            battle.LogicFrames(static_cast<int>(seconds * 4096.0f / kFrame) + 1);
        } else {
            battle.Frames(static_cast<int>(seconds * 60.0f) + 1);
        }
    }

    UnitBattle battle;
};

// Hands the test parameter on as the battle's mode, so one test body checks the same rules offline
// and in a match.
class VesparoInMode : public VesparoBattle, public ::testing::WithParamInterface<BattleMode> {
protected:
    VesparoInMode() : VesparoBattle(GetParam()) {}
};

// --- the kind and its figure ---

TEST_F(VesparoBattle, TemplateMakesAStealthSwordsmanUnderItsOwnAiWithTimedBlows) {
    Vesparo& v = Ours();
    EXPECT_EQ(v.type, UnitType::VESPARO);
    EXPECT_NE(dynamic_cast<VesparoAi*>(v.ai.get()), nullptr);
    EXPECT_FALSE(v.CanCheer());
    EXPECT_NE(v.stealthEffect, nullptr);
    EXPECT_NE(v.weaponEffect, nullptr);
    ASSERT_TRUE(v.skeletonAnimation && v.skeletonAnimation->hasSkeleton());
    const auto& data = v.skeletonAnimation->skeleton().data();
    ASSERT_FALSE(v.attackAnimations.empty());
    for (const std::string& name : v.attackAnimations) {
        SCOPED_TRACE(name);
        const auto anim = data.findAnimation(name);
        ASSERT_NE(anim, nullptr);
        int hits = 0;
        for (const auto& e : anim->events) {
            // Other events in the animation are passed over; the count below asks for exactly one
            // blow in each attack animation, so that one attack cannot strike twice or not at all.
            if (e.name != "Hit") continue;
            ++hits;
            // The match runs the blow when the figure's event comes offline, inside the
            // shortened attack state.
            EXPECT_EQ(UnitStatus::AnimationEventTime(name, v.type), static_cast<int>(e.time * 4096.0f));
            // The blow has to fall in the first 80 % of the animation, or the shortened attack
            // state would be over before it.
            EXPECT_LT(e.time, anim->duration * 0.8f);
        }
        EXPECT_EQ(hits, 1);
    }
    // These lists hold names, which are matched against the skeleton only when they are looked up,
    // so each one is looked up here.
    std::vector<std::vector<std::string>> sets{v.parryAnimations, v.standAnimations, v.hitFrontMidSmall,
                                               v.runAnimations, v.deathAnimations};
    for (const auto& set : sets) {
        ASSERT_FALSE(set.empty());
        for (const std::string& name : set) EXPECT_NE(data.findAnimation(name), nullptr) << name;
    }
}

// --- the combo ---

// Blow by blow: the target, and the bonus that blow adds on top of the base 10.
struct Blow {
    int target;  // 0 or 1
    int bonus;
};
// The bonus is 4 for each earlier blow in a row on the same target and stops at 16, so the fifth
// and the sixth blow add the same. Going back to target 0 starts from 0 again: just the latest
// target is remembered.
constexpr Blow kBlows[] = {{0, 0}, {0, 4}, {0, 8}, {0, 12}, {0, 16}, {0, 16}, {1, 0}, {1, 4}, {0, 0}, {0, 4}};

TEST_P(VesparoInMode, ComboAddsFourPerBlowOnOneTargetUpToSixteenAndANewTargetResetsIt) {
    Vesparo& v = Ours(0.0f);
    Unit* targets[] = {&Enemy(1.0f), &Enemy(1.0f)};
    // Enough health to outlast the whole table, which deals less than 200 in all.
    for (Unit* t : targets) t->maxHealth = t->health = 10000.0f;
    int i = 0;
    for (const Blow& b : kBlows) {
        SCOPED_TRACE("blow " + std::to_string(i++));
        // The nearer target is the one hit: move the other away.
        targets[b.target]->Position({1.0f, kGround, 0.0f});
        targets[1 - b.target]->Position({30.0f, kGround, 0.0f});
        const float before = targets[b.target]->health;
        EXPECT_EQ(v.HitWithDamage(10.0f, DamageType::FIRE), targets[b.target]);
        EXPECT_FLOAT_EQ(before - targets[b.target]->health, 10.0f + static_cast<float>(b.bonus));
    }
    // A blow that hits nobody keeps the count.
    targets[0]->Position({30.0f, kGround, 0.0f});
    // The last row left target 1 at x = 30, so with target 0 moved there too nobody is in reach.
    EXPECT_EQ(v.HitWithDamage(10.0f, DamageType::NORMAL), nullptr);
    // The count is of earlier blows in the row: 0 after the first, 1 after the second. The table
    // ends with two blows on target 0, and the miss has neither raised nor cleared it.
    EXPECT_EQ(v.attackTimes, 1);
}

TEST_P(VesparoInMode, TheSamePooledObjectInANewLifeIsANewTarget) {
    Vesparo& v = Ours(0.0f);
    Unit& t = Enemy(1.0f);
    t.maxHealth = t.health = 10000.0f;
    v.HitWithDamage(10.0f, DamageType::NORMAL);
    v.HitWithDamage(10.0f, DamageType::NORMAL);
    ASSERT_EQ(v.attackTimes, 1);
    // The object dies and the pool hands it out again as a new unit, here on the same side.
    t.Kill(false, 1.0f, false, nullptr);
    // Takes the place of the pool's spawn: the unit is listed with its team again and started anew
    // by Init(), after which the test sets its large health once more.
    battle.enemy->units.push_back(&t);
    t.Init(battle.enemy.get());
    t.maxHealth = t.health = 10000.0f;
    t.Position({1.0f, kGround, 0.0f});
    const float before = t.health;
    // The address is the same as before, so comparing pointers would take this for the third blow
    // in the row and add 8. The combo has to tell the two lives apart.
    EXPECT_EQ(v.HitWithDamage(10.0f, DamageType::NORMAL), &t);
    EXPECT_FLOAT_EQ(before - t.health, 10.0f) << "no combo carried into the new life";
    EXPECT_EQ(v.attackTimes, 0);
}

// --- the stun ---

struct StunCase {
    float asked;     // seconds
    // A tenth of the time asked, cut to a whole unit: 2 s gives 0.2 x 4096 = 819.2, so 819, and
    // 0.5 s gives 204.8, so 204.
    std::int64_t held;  // 1/4096 s
};

TEST_P(VesparoInMode, AStunHoldsATenthAsLongNeverFellsAndRestartsTheParryClock) {
    Vesparo& v = Ours();
    for (const StunCase& c : {StunCase{2.0f, 819}, StunCase{5.0f, 2048}, StunCase{0.5f, 204}}) {
        SCOPED_TRACE(c.asked);
        // Needed in each round, because the stun of the round before has restarted the parry clock
        // of 3 s.
        Run(3.5f);
        ASSERT_TRUE(v.CanParry());
        v.Stun(c.asked, true);
        // Checked right after the call, before time moves on, so the difference is the full length
        // of the stun.
        EXPECT_EQ(Q12(v.timeStunnedTill) - Q12(MatchHandle::time()), c.held);
        EXPECT_TRUE(v.IsStunned());
        EXPECT_FALSE(v.IsFalling());
        EXPECT_FALSE(v.CanParry()) << "the stun restarts the parry clock";
        ASSERT_NE(unit_tracks::Current(v, 2), nullptr);
        EXPECT_EQ(unit_tracks::Current(v, 2)->name(), v.hitFrontMidSmall.front());
        // The tenth of a second on top is about two logic frames, so the end of the stun has been
        // processed by the time it is checked.
        Run(FixedPoint::Q12ToFloat(c.held) + 0.1f);
        EXPECT_FALSE(v.IsStunned());
        EXPECT_EQ(unit_tracks::Current(v, 2), nullptr) << "the flinch ends with the stun";
    }
    // A 2 s stun is over within 0.2 s.
    v.Stun(2.0f, false);
    // Tight in a match: 0.15 s becomes 4 logic frames, or 816 units, just short of the 819 the
    // stun lasts. One more frame here would find it over.
    Run(0.15f);
    EXPECT_TRUE(v.IsStunned());
    Run(0.1f);
    EXPECT_FALSE(v.IsStunned());
    // The dead are not stunned.
    v.Kill(false, 1.0f, false, nullptr);
    // The end time itself is compared, because a stun on a dead unit must leave no trace in it.
    const float till = v.timeStunnedTill;
    v.Stun(2.0f, false);
    EXPECT_EQ(v.timeStunnedTill, till);
}

// --- the parry ---

struct ParryCase {
    std::string name;
    bool selected;
    bool teamControlled;
    // A negative value means that no stun is given at all, while 0 would be a stun just before the
    // parry.
    float sinceStun;  // seconds since a stun; < 0 for none
    bool parries;
};
// The test framework finds this overload by name and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const ParryCase& c, std::ostream* os) { *os << c.name; }

// Built with the fixture's default mode, so these cases run offline.
class ParryWho : public VesparoBattle, public ::testing::WithParamInterface<ParryCase> {};

TEST_P(ParryWho, OnlyTheSteeringPlayerParriesAndNotSoonAfterAStun) {
    const ParryCase& c = GetParam();
    // Lets the parry clock run out first, so that a refusal comes from the case's own conditions
    // and not from a battle that has just begun.
    Run(3.5f);
    Vesparo& v = Ours();
    Unit& foe = Enemy(1.0f);
    if (c.selected) v.team->unitSelected = &v;
    v.shouldTeamController(c.teamControlled);
    if (c.sinceStun >= 0.0f) {
        // A stun of 0.1 s holds for a hundredth of a second and is long over when the parry is
        // tried. What refuses it after 2 s is the restarted clock.
        v.Stun(0.1f, false);
        Run(c.sinceStun);
    }
    v.Parry();
    EXPECT_EQ(v.IsInParry(), c.parries);
    // The foe stands within reach, so it is stunned exactly when the parry takes place.
    EXPECT_EQ(foe.IsStunned(), c.parries);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParryWho,
                         ::testing::Values(ParryCase{"Steered", true, false, -1.0f, true},
                                           ParryCase{"AiDriven", false, false, -1.0f, false},
                                           ParryCase{"SelectedButTeamControlled", true, true, -1.0f, false},
                                           ParryCase{"TwoSecondsAfterAStun", true, false, 2.0f, false},
                                           ParryCase{"ThreeAndAHalfSecondsAfterAStun", true, false, 3.5f, true}),
                         [](const ::testing::TestParamInfo<ParryCase>& info) { return info.param.name; });

// The cases put the edge of the reach between 1.3 and 1.4 on either side. The giants and the
// friendly unit stand well inside it, so distance cannot be what spares them.
struct ReachCase {
    UnitType kind;
    float x;
    bool enemy;
    bool stunned;
};

TEST_P(VesparoInMode, ParryStunsEnemiesWithinReachButNeverGiantsAndNotTwiceInThreeSeconds) {
    Run(3.5f);
    Vesparo& v = Ours(0.0f);
    Steer(v);
    const ReachCase cases[] = {
        {UnitType::ZAZEVOVARO, 1.3f, true, true},   {UnitType::ZAZEVOVARO, -1.3f, true, true},
        {UnitType::RARUZEZE, 0.4f, true, true},     {UnitType::ZAZEVOVARO, 1.4f, true, false},
        {UnitType::GIANT, 0.5f, true, false},       {UnitType::GIANT_LEADER, 0.5f, true, false},
        {UnitType::GIANT_BOSS, 0.5f, true, false},  {UnitType::ZAZEVOVARO, 0.5f, false, false},
    };
    std::vector<Unit*> units;
    for (const ReachCase& c : cases) {
        Unit& u = c.enemy ? Enemy(c.x, c.kind) : Hold(battle.SpawnFriendly(c.kind, {c.x, kGround, 0.0f}));
        units.push_back(&u);
    }
    const auto& turnsBack = ArrowQueries().turnsArrowBack;
    // The rule is a callable that has to be set before it can be asked. It is asked before and
    // after the parry to show that the parry makes the difference.
    ASSERT_TRUE(static_cast<bool>(turnsBack));
    EXPECT_FALSE(turnsBack(v, battle.onMatch()));
    // Goes into stealth first, so that the check further down can show the parry ending it.
    v.Stealth();
    v.Parry();
    EXPECT_TRUE(v.IsInParry());
    EXPECT_TRUE(turnsBack(v, battle.onMatch())) << "arrows rebound from a parrying swordsman";
    EXPECT_TRUE(v.IsAttacking(false));
    EXPECT_FALSE(v.CanBeFrozen());
    EXPECT_FALSE(v.isInStealth) << "a parry gives the swordsman away";
    for (std::size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(units[i]->IsStunned(), cases[i].stunned);
    }
    // The value runs from 0, just used, to 1, ready again.
    EXPECT_FLOAT_EQ(v.ParryCooldown(), 0.0f);
    Run(2.5f);
    // Spawned after the first parry, so a stun on it can only come from a later one.
    Unit& late = Enemy(1.0f);
    v.Parry();
    EXPECT_FALSE(late.IsStunned()) << "within 3 s of the last parry";
    // The refused try must not restart the clock: counted from the first parry more than 3.5 s
    // have now passed, but from the refused one just over 1 s, and the next parry would fail.
    Run(1.0f);
    EXPECT_FLOAT_EQ(v.ParryCooldown(), 1.0f);
    v.Parry();
    EXPECT_TRUE(late.IsStunned());
}

// --- stealth ---

TEST_P(VesparoInMode, StealthLastsSevenSecondsAndComesBackThirtySecondsAfterItBegan) {
    Vesparo& v = Ours();
    ASSERT_TRUE(v.CanStealth()) << "ready at once after spawn";
    v.Stealth();
    EXPECT_TRUE(v.isInStealth);
    EXPECT_FALSE(v.CanStealth());
    EXPECT_FLOAT_EQ(v.StealthCooldown(), 0.0f);
    // The runs add up to about 6.8 s, 7.2 s and 30.2 s after the start, on both sides of the 7 s
    // limit and just past the 30 s one. A wait counted from the end of stealth would still have
    // some 7 s to go.
    Run(6.8f);
    EXPECT_TRUE(v.isInStealth);
    Run(0.4f);
    EXPECT_FALSE(v.isInStealth);
    EXPECT_FALSE(v.CanStealth());
    Run(23.0f);
    EXPECT_TRUE(v.CanStealth());
    EXPECT_FLOAT_EQ(v.StealthCooldown(), 1.0f);
}

TEST_P(VesparoInMode, TheOpponentCannotSeeItInStealthAndItsOwnerSeesItFade) {
    Vesparo& ours = Ours(-2.0f);
    Vesparo& theirs = Theirs(6.0f);
    // Both hide at the same moment, so any difference in how they are drawn comes from the side
    // they are on.
    ours.Stealth();
    theirs.Stealth();
    Run(1.0f);
    // Our own: drawn, fading toward 35 % and with its blade aglow.
    ASSERT_NE(ours.meshRenderer, nullptr);
    EXPECT_TRUE(ours.meshRenderer->enabled());
    const float alpha = ours.skeletonAnimation->skeleton().color.a;
    // After a second the fade is still under way, so the alpha is checked between two bounds; the
    // lower one is the value at which the fade ends.
    EXPECT_LT(alpha, 0.9f);
    EXPECT_GT(alpha, Vesparo::kStealthAlpha);
    EXPECT_TRUE(ours.weaponEffect->activeSelf());
    EXPECT_TRUE(ours.stealthEffect->activeSelf());
    // Theirs: not drawn at all, nor its effects shown to us.
    ASSERT_NE(theirs.meshRenderer, nullptr);
    EXPECT_FALSE(theirs.meshRenderer->enabled());
    EXPECT_FALSE(theirs.visible);
    EXPECT_FALSE(theirs.stealthEffect->activeSelf());
    // Stealth over: both look as before.
    Run(6.5f);
    EXPECT_TRUE(theirs.meshRenderer->enabled());
    EXPECT_FLOAT_EQ(ours.skeletonAnimation->skeleton().color.a, 1.0f);
    EXPECT_FALSE(ours.stealth);
    EXPECT_FALSE(ours.weaponEffect->activeSelf());
}

TEST_P(VesparoInMode, AttackingFromStealthAddsTwentyFiveToTheNextBlowOnly) {
    Vesparo& v = Ours(0.0f);
    Unit& foe = Enemy(1.0f);
    foe.maxHealth = foe.health = 10000.0f;
    struct Step {
        bool hidden;      // in stealth before the attack
        bool targetNear;  // the blow finds the foe
        float loss;       // what the foe loses
    };
    const float a = v.attackDamage;
    // The combo counts on: the third blow on the foe is +4 (the miss keeps the count).
    for (const Step& s : {Step{true, true, a + 25.0f}, Step{true, false, 0.0f}, Step{false, true, a + 4.0f}}) {
        if (s.hidden) v.Stealth();
        foe.Position({s.targetNear ? 1.0f : 30.0f, kGround, 0.0f});
        // Stealth normally comes back after 30 s. Moving its last start far into the past lets the
        // next round hide again after a single second.
        v.lastStealthTime = -100.0f;  // stealth again at will
        const float before = foe.health;
        // Attack() ends the stealth and stores the bonus; Hit() spends it. The test calls both
        // itself, so the stored value can be read in between.
        v.Attack();
        EXPECT_FALSE(v.isInStealth);
        EXPECT_EQ(v.extraDamge, s.hidden ? 25 : 0);
        v.Hit();
        EXPECT_EQ(v.extraDamge, 0) << "the bonus goes with the blow, hit or miss";
        EXPECT_FLOAT_EQ(before - foe.health, s.loss);
        Run(1.0f);
    }
}

// --- the steered unit's buttons in a match ---

TEST(VesparoMatch, SecondaryButtonParriesAndSkillButtonHidesTheSteeredSwordsman) {
    UnitBattle battle(BattleMode::Match);
    battle.controller->hasSetup = true;
    battle.level->levelType = LevelType::SANDBOX;
    // 80 logic frames are just under 4 s, more than the 3 s that a parry needs.
    battle.LogicFrames(80);  // past the parry clock
    Vesparo& v = As<Vesparo>(Hold(battle.SpawnFriendly(UnitType::VESPARO, {0.0f, kGround, 0.0f})));
    Unit& foe = Hold(battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f}));
    battle.friendly->UnitSelected(&v);
    v.shouldTeamController(false);
    // The button is set as held on the team and takes effect in the next logic frame, so one frame
    // is run after each change.
    battle.friendly->_skillButtonIsDown = true;
    battle.LogicFrames(1);
    EXPECT_TRUE(v.isInStealth);
    // Let go before the other button is pressed, so that the second frame sees the parry button
    // alone.
    battle.friendly->_skillButtonIsDown = false;
    battle.friendly->_secondaryButtonIsDown = true;
    battle.LogicFrames(1);
    EXPECT_EQ(v.unitStatus->GetState(0), UnitStatus::PARRY);
    EXPECT_TRUE(foe.IsStunned());
    EXPECT_FALSE(v.isInStealth);
}

// --- the sword upgrade ---

TEST_F(VesparoBattle, OfflineOnlyThePlayersSideGetsTheSwordUpgradeAndItNeverCompounds) {
    UpgradeLevelHooks hooks;
    // Set before the spawns, because the upgrade goes into the attack damage when a unit is made.
    hooks.levels["vesparo_sword"] = 2;
    Vesparo& ours = Ours();
    Vesparo& theirs = Theirs();
    const float a = theirs.originalAttackDamage;
    EXPECT_FLOAT_EQ(theirs.attackDamage, a);
    // Two levels of 20 % make 1.4 times the base, cut to a whole number: a base of 22 gives 30.8,
    // so 30.
    EXPECT_FLOAT_EQ(ours.attackDamage, std::floor(a + a * 0.2f * 2.0f));
    const float once = ours.attackDamage;
    // Pooled units go through Init() again in each life. The damage must be worked out from the
    // original value: starting from the upgraded 30 it would grow to 42.
    ours.Init(ours.team);
    EXPECT_FLOAT_EQ(ours.attackDamage, once);
}

TEST(VesparoMatch, BothSidesGetTheirLoadoutsSwordLevelInFixedPoint) {
    UnitBattle battle(BattleMode::Match);
    auto& mm = MatchManager::instance();
    // The first argument is the side, 1 for the left and -1 for the right. The levels differ, so a
    // side that read the other's loadout would show. They have to be in place before the units
    // spawn.
    mm.players.Slot(1, 1).upgrades["vesparo_sword"] = 1;
    mm.players.Slot(-1, 1).upgrades["vesparo_sword"] = 3;
    Vesparo& ours = As<Vesparo>(battle.SpawnFriendly(UnitType::VESPARO, {0.0f, kGround, 0.0f}));
    Vesparo& theirs = As<Vesparo>(battle.SpawnEnemy(UnitType::VESPARO, {5.0f, kGround, 0.0f}));
    // The expected values below hold for a base of 22, so the test stops here if the template has
    // another.
    ASSERT_FLOAT_EQ(ours.originalAttackDamage, 22.0f);
    EXPECT_FLOAT_EQ(ours.attackDamage, 26.0f);    // 22 + 819/4096 of it = 26.4, cut
    EXPECT_FLOAT_EQ(theirs.attackDamage, 35.0f);  // 22 + 3 x 819/4096 of it = 35.2, cut
}

// Without this the TEST_P bodies of VesparoInMode would have no mode to run in. ParryWho has its
// own list above.
INSTANTIATE_TEST_SUITE_P(Modes, VesparoInMode, ::testing::ValuesIn(kBothModes), BothModesName);

}  // namespace
