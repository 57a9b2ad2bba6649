// The damage pipeline: raw amount to health lost (modifiers, blocks, blows from behind,
// the player's own unit, zombie bonus, tower king, protection, difficulty), the hit
// reaction's share, death, reflection, life steal, pain sounds and the attacker's skin
// effects (burn, slow, freeze, voltaic charge).
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/voltaic_charge.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "progress/campaign_data.h"
#include "progress/skin_shop_controller.h"
#include "startup/cache/memory_manager.h"
#include "startup/cache/pools.h"
#include "startup/effects/blood.h"
#include "startup/effects/effect_markers.h"
#include "engine/render/particle_system.h"
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;

namespace {

// A unit that records what the pipeline asks of the kinds' overridable steps.
class Probe : public Unit {
public:
    // A test switches this on before the blow. Left false, a Probe takes unblocked damage, so any
    // reduction seen then comes from another factor.
    bool blocking = false;
    struct Reaction {
        float share;
        bool isFront, isHead;
    };
    // One entry per call, in order. Since a reaction is recorded even for a fully ordinary blow,
    // the size of this list also tells whether a blow got through the pipeline or was dropped
    // early.
    std::vector<Reaction> reactions;
    struct Death {
        bool isHeadShot;
        float dir;
        bool isSpearHeadShot;
        Unit* inflictor;
    };
    // Kept as a list rather than a flag so that a test can tell one death from two when blows keep
    // landing on a unit with no health left.
    std::vector<Death> deaths;

    bool CanBlockAttack() const override { return blocking; }
    // Does not call the base step, so a Probe plays no animation and draws no random reaction
    // name. Tests that need the real reaction use a plain Unit instead.
    void ApplyHitAnimation(float share, bool isFront, bool isHead) override {
        reactions.push_back({share, isFront, isHead});
    }
    // Does not call the base step either: the unit stays in the world and in its side's list after
    // dying, which lets a test strike it again and read its final health.
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override {
        deaths.push_back({isHeadShot, dir, isSpearHeadShot, inflictor});
    }
    // Holds only while the unit started from 100 health. Tests that set health or the maximum to
    // something else compare the health field directly.
    float Lost() const { return 100.0f - health; }
};

class DamageTest : public ::testing::Test {
protected:
    // MatchManager is a shared singleton, so its state is set here for each test and put back in
    // TearDown. The two teams must know each other and the controller before any blow, because a
    // hit reads and marks both sides.
    void SetUp() override {
        auto& mm = MatchManager::instance();
        mm.isOnMatch = true;
        mm.frameTime = 10 * 4096;  // well past the 5 s a hurricane mark lasts from 0
        mm.shouldUseAudio = false;
        gc.FriendlyTeam = &friendly;
        gc.EnemyTeam = &enemy;
        friendly.SetEnemy(&enemy);
        enemy.SetEnemy(&friendly);
    }
    // The teams are declared after the world, so they are destroyed before it. Clearing the
    // controller's pointers keeps it, still owned by the world, from holding addresses of dead
    // teams. The singleton outlives the fixture, so its clock and flags go back too.
    void TearDown() override {
        auto& mm = MatchManager::instance();
        mm.isOnMatch = false;
        mm.frameTime = 0;
        mm.shouldUseAudio = true;
        gc.FriendlyTeam = gc.EnemyTeam = nullptr;
    }

    // Moves only the match clock, in steps of 1/4096 second: At(11.5f) stores 47104. Nothing is
    // updated on the way, so effects that need a running frame do not progress.
    static void At(float seconds) { MatchManager::instance().frameTime = static_cast<std::int32_t>(seconds * 4096); }

    // Places a unit, joins it to the side and returns a reference that tests keep while spawning
    // more. A facing of 1 looks right and -1 looks left; since Hit sends blows to the right by
    // default, a victim that should be struck from the front needs -1.
    Probe& Spawn(Team& side, float x, float facing = 1.0f) {
        engine::Object& o = world.createObject("unit" + std::to_string(++count));
        o.transform().setPosition({x, -3, 0});
        auto& u = o.addComponent<Probe>();
        u.team = &side;
        u.type = Unit::Type::ZAZEVOVARO;
        u.prefabType = Unit::Type::ZAZEVOVARO;
        u.directionFacing = facing;
        // Far enough back that the five-second hurricane window is closed at any clock value the
        // tests use, including 0. Otherwise an attacker could hit at half strength and spoil the
        // expected numbers.
        u.lastHurricanTime = -100.0f;
        // A plain skin with no effect flags raised, so a skin effect appears only in tests that
        // put their own skin here.
        u.currentSkin = &none;
        side.units.push_back(&u);
        return u;
    }
    Skin& MakeSkin(const std::string& name) {
        return world.createObject(name).addComponent<Skin>();
    }
    // The unit becomes its player's steered unit.
    static void Steer(Unit& u) {
        // Takes the place of the side's first player, whose id is 1. The second player's slot is
        // unitSelected2, which the archer test fills by hand. Steering also brings the
        // user-controlled multiplier, so a plain 10 becomes 20 unless a test sets that multiplier
        // to 1.
        u.team->unitSelected = &u;
        u._shouldTeamController = false;
    }
    // A hit travelling in `direction` (+1 to the right).
    static void Hit(Unit& victim, float amount, Unit* inflictor, float direction = 1.0f,
                    DamageType type = DamageType::NORMAL, bool headShot = false, bool canApplyToBack = true) {
        // Names the arguments that the tests vary and fixes the rest. Damage takes several bools
        // in a row, so a swapped pair would still compile; keep the order here in step with its
        // signature.
        victim.Damage(amount, direction, inflictor, headShot, false, type, false, std::nullopt, canApplyToBack);
    }

    // The order of these members matters: the world must exist before the controller and the plain
    // skin are created in it, and vars before the teams that keep its address.
    engine::World world;
    int count = 0;
    Level::TeamVariables vars;
    GameController& gc = world.createObject("gc").addComponent<GameController>();
    Team friendly{nullptr, nullptr, 1, nullptr, &vars, nullptr};
    Team enemy{nullptr, nullptr, -1, nullptr, &vars, nullptr};
    Skin& none = world.createObject("None").addComponent<Skin>();
};

// ---------------------------------------------------------------- amount taken

struct ModifierCase {
    const char* name;
    float amount;
    // Goes into damageMultiplier of the attacker and scales normal damage only; the poison row
    // sets it to 2 and still expects 10.
    float attackerMultiplier;
    bool victimBlocks;
    float victimFacing;  // the blow travels to the right: facing right means from behind
    Unit::Type victimType;
    DamageType damageType;
    bool headShot;
    // When false, a blow that would count as coming from behind is treated as a frontal one: it is
    // neither doubled nor flagged.
    bool canApplyToBack;
    bool attackerSteered;
    // Health missing from 100 after one blow, with all the factors of the row already multiplied
    // in.
    float lost;
    bool fromBehind;  // marked critical, shown as a blow from behind
};

class DamageModifiers : public DamageTest, public ::testing::WithParamInterface<ModifierCase> {};

// Each row strikes one fresh victim once, so the factors are seen in isolation or in a chosen
// pair. The type is changed after spawning, which is enough because the pipeline reads it at the
// time of the blow.
TEST_P(DamageModifiers, HealthLost) {
    const ModifierCase& c = GetParam();
    Probe& attacker = Spawn(friendly, 0, 1);
    Probe& victim = Spawn(enemy, 1, c.victimFacing);
    victim.type = c.victimType;
    victim.blocking = c.victimBlocks;
    attacker.damageMultiplier = c.attackerMultiplier;
    if (c.attackerSteered) Steer(attacker);

    Hit(victim, c.amount, &attacker, 1.0f, c.damageType, c.headShot, c.canApplyToBack);

    EXPECT_FLOAT_EQ(victim.Lost(), c.lost);
    ASSERT_EQ(victim.reactions.size(), 1u);
    // The reaction's isFront flag is true for a blow from behind, the reverse of what the word
    // suggests. Blow direction and facing decide it: both 1 means the victim looks away from the
    // attacker.
    EXPECT_EQ(victim.reactions[0].isFront, c.fromBehind);
    EXPECT_FLOAT_EQ(victim.lastDamagedTime, 10.0f);
    EXPECT_EQ(victim.lastInflictor, &attacker);
}

using T = Unit::Type;
using D = DamageType;
// Factors multiply: a block leaves 0.3, a blow from behind doubles and a steered attacker doubles
// again. So a blocked blow from behind gives 10 × 2 × 0.3 = 6, and a steered one from behind 10 ×
// 2 × 2 = 40. In the truncation row 28672 × 0.3 is 8601.6, cut to 8601 steps.
INSTANTIATE_TEST_SUITE_P(
    Table, DamageModifiers,
    ::testing::Values(
        ModifierCase{"Plain", 10, 1, false, -1, T::ZAZEVOVARO, D::NORMAL, false, true, false, 10, false},
        ModifierCase{"AttackerMultiplier", 10, 1.5f, false, -1, T::ZAZEVOVARO, D::NORMAL, false, true, false, 15, false},
        ModifierCase{"Blocked", 10, 1, true, -1, T::ZAZEVOVARO, D::NORMAL, false, true, false, 3, false},
        ModifierCase{"FromBehind", 10, 1, false, 1, T::ZAZEVOVARO, D::NORMAL, false, true, false, 20, true},
        ModifierCase{"BlockedFromBehind", 10, 1, true, 1, T::ZAZEVOVARO, D::NORMAL, false, true, false, 6, true},
        // Typed damage keeps its amount, though it still counts as from behind.
        ModifierCase{"FireFromBehindBlocked", 10, 1, true, 1, T::ZAZEVOVARO, D::FIRE, false, true, false, 10, true},
        ModifierCase{"PoisonIgnoresMultiplier", 10, 2, false, -1, T::ZAZEVOVARO, D::POISON, false, true, false, 10,
                     false},
        ModifierCase{"StatueHasNoBack", 10, 1, false, 1, T::STATUE, D::NORMAL, false, true, false, 10, false},
        ModifierCase{"HeadShotIsNotFromBehind", 10, 1, false, 1, T::ZAZEVOVARO, D::NORMAL, true, true, false, 10,
                     false},
        ModifierCase{"BackNotAllowed", 10, 1, false, 1, T::ZAZEVOVARO, D::NORMAL, false, false, false, 10, false},
        ModifierCase{"SteeredAttacker", 10, 1, false, -1, T::ZAZEVOVARO, D::NORMAL, false, true, true, 20, false},
        ModifierCase{"SteeredAttackerFromBehind", 10, 1, false, 1, T::ZAZEVOVARO, D::NORMAL, false, true, true, 40,
                     true},
        ModifierCase{"SteeredAttackerOnBarricade", 10, 1, false, -1, T::BARRICADE, D::NORMAL, false, true, true, 10,
                     false},
        // Truncation toward zero at 1/4096: 7 × 0.3 is 2.0999...
        ModifierCase{"BlockTruncates", 7, 1, true, -1, T::ZAZEVOVARO, D::NORMAL, false, true, false, 8601.0f / 4096,
                     false}),
    [](const auto& info) { return std::string(info.param.name); });

// Blow and facing both point right, which would double the damage if there were an attacker. With
// a null inflictor the pipeline must skip each step that reads the attacker, leaving 10 × 0.3 = 3.
TEST_F(DamageTest, WithoutInflictorOnlyBlockAndProtectionApply) {
    Probe& victim = Spawn(enemy, 1, 1);
    victim.blocking = true;
    Hit(victim, 10, nullptr);
    EXPECT_FLOAT_EQ(victim.Lost(), 3);
    ASSERT_EQ(victim.reactions.size(), 1u);
    EXPECT_FALSE(victim.reactions[0].isFront);  // no attacker, no blow from behind
    EXPECT_EQ(victim.lastInflictor, nullptr);
}

TEST_F(DamageTest, AttackerInAHurricaneHitsAtHalfStrength) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    // The mark sits on the attacker, not the victim: being caught in a hurricane weakens the blows
    // a unit deals.
    attacker.lastHurricanTime = 9.0f;  // one second ago
    Hit(victim, 10, &attacker);
    EXPECT_FLOAT_EQ(victim.Lost(), 5);
    // One clock step past 9 + 5 seconds, the smallest time that lies beyond the window. The total
    // then goes from 5 to 15, so the second blow lands with its full 10.
    At(14.0f + 1.0f / 4096);  // the 5 s are over
    Hit(victim, 10, &attacker);
    EXPECT_FLOAT_EQ(victim.Lost(), 15);
}

// While protected, the victim takes ProtectPower times the damage, so a lower power protects more:
// 10 × 0.25 = 2.5. The end time is exclusive, and a blow at exactly 11.0 already costs the full
// 10.
TEST_F(DamageTest, ProtectionScalesUntilItEnds) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    victim.ProtectEndTime = 11.0f;
    victim.ProtectPower = 0.25f;
    Hit(victim, 10, &attacker);
    EXPECT_FLOAT_EQ(victim.Lost(), 2.5f);
    At(11.0f);
    Hit(victim, 10, &attacker);
    EXPECT_FLOAT_EQ(victim.Lost(), 12.5f);
}

TEST_F(DamageTest, ZombieBonusSkinHitsUndeadHarderAsACriticalBlow) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    Skin& bonus = MakeSkin("Undead");
    bonus.hasBonusToZombie = true;
    attacker.currentSkin = &bonus;
    Hit(victim, 10, &attacker);
    EXPECT_FLOAT_EQ(victim.Lost(), 10);  // not undead
    victim.isZombie = true;
    Hit(victim, 10, &attacker);
    // The factor 1.3 is itself cut to steps first: 1.3 × 4096 = 5324.8 becomes 5324. Then 40960 ×
    // 5324 / 4096 = 53240, slightly under 13. Scaling by the float 1.3 in one go would give 53248
    // and fail here.
    EXPECT_FLOAT_EQ(victim.Lost(), 10 + 53240.0f / 4096);
}

TEST_F(DamageTest, TowerKingShieldsItsSideAtTheTowerAndPressesTheOther) {
    engine::Object& t = world.createObject("tower");
    t.transform().setPosition({5, -3, 0});
    Tower& tower = t.addComponent<Tower>();
    // A percentage: 20 takes a fifth off for the king's side and adds a fifth for the other, so 10
    // becomes 8 or 12.
    tower.kingDamageCoefficient = 20;
    Probe& king = Spawn(friendly, 5);
    Probe& attacker = Spawn(enemy, 6, -1);
    friendly.king = &king;
    // The shield needs all of these links: the side's king, the same king as the tower's captor,
    // and the tower known to both teams, since victims of either side look it up.
    tower.captrue = &king;
    friendly.tower = &tower;
    enemy.tower = &tower;

    Probe& atTower = Spawn(friendly, 4, 1);
    // The recorded lastPosition decides who counts as standing at the tower, not the transform:
    // this unit was placed at x 4 but is shielded because its recorded position equals the tower's
    // 5.
    atTower.lastPosition(5.0f);
    Hit(atTower, 10, &attacker, -1);
    EXPECT_FLOAT_EQ(atTower.Lost(), 8);

    Probe& elsewhere = Spawn(friendly, 2, 1);
    elsewhere.lastPosition(2.0f);
    Hit(elsewhere, 10, &attacker, -1);
    EXPECT_FLOAT_EQ(elsewhere.Lost(), 10);

    // The other side's units take more while the king's formation stands at the tower.
    Probe& foe = Spawn(enemy, 7, 1);
    // Here the position of the king's team is tested, not that of the unit struck. Moving it from
    // 5 to 3 while the foe stays put removes the extra damage, so the total rises by a plain 10 to
    // 22.
    friendly.lastPosition = 5.0f;
    Hit(foe, 10, &king, -1);
    EXPECT_FLOAT_EQ(foe.Lost(), 12);
    friendly.lastPosition = 3.0f;
    Hit(foe, 10, &king, -1);
    EXPECT_FLOAT_EQ(foe.Lost(), 22);
}

TEST_F(DamageTest, OfflineDifficultyScalesOnlyDamageToThePlayersSide) {
    // SetUp starts each test inside a match, where the level's modifier is ignored, so it has to
    // be switched off before the first blow.
    MatchManager::instance().isOnMatch = false;
    Level& level = world.createObject("level").addComponent<Level>();
    level.difficultyModifiers.damage = 1.5f;
    Probe& mine = Spawn(friendly, 0, 1);
    Probe& theirs = Spawn(enemy, 1, -1);
    Hit(mine, 10, &theirs, -1);
    Hit(theirs, 10, &mine, 1);
    // 10 × 1.5 for the friendly unit. The same blow the other way costs the enemy 10, so raising
    // the difficulty never makes the player's own attacks stronger.
    EXPECT_FLOAT_EQ(mine.Lost(), 15);
    EXPECT_FLOAT_EQ(theirs.Lost(), 10);

    // In a match every device must agree: the level's difficulty does not count.
    MatchManager::instance().isOnMatch = true;
    Hit(mine, 10, &theirs, -1);
    EXPECT_FLOAT_EQ(mine.Lost(), 25);
}

TEST_F(DamageTest, AbsurdAmountsKillAndNoAmountIsIgnored) {
    Probe& attacker = Spawn(friendly, 0);
    // 1e30 × 1e30 is beyond the range of a float and far beyond 32-bit steps. The amount has to be
    // limited before it becomes an integer; a wrapped negative value would heal the victim instead
    // of killing it.
    attacker.damageMultiplier = 1e30f;
    Steer(attacker);
    Probe& victim = Spawn(enemy, 1, 1);  // from behind too: every factor at once
    Hit(victim, 1e30f, &attacker);
    EXPECT_LE(victim.health, 0);
    EXPECT_EQ(victim.deaths.size(), 1u);

    Probe& other = Spawn(enemy, 1, -1);
    // NaN fails each ordinary comparison, so a check that merely rejects amounts of zero or less
    // would let it through. It must leave health at 100 and cause no death.
    Hit(other, std::nanf(""), &attacker);
    EXPECT_FLOAT_EQ(other.health, 100);
    EXPECT_TRUE(other.deaths.empty());
}

// ---------------------------------------------------------------- hit reaction and death

TEST_F(DamageTest, HitReactionShareIsCutToWholeStepsOfTheMaximum) {
    // The share is the damage divided by the maximum health, not by what is left. After the first
    // 50 only half the health remains, yet the second share is still measured against 100.
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    Hit(victim, 50, &attacker);
    Hit(victim, 10.0f / 3, &attacker, 1, DamageType::NORMAL, true);
    ASSERT_EQ(victim.reactions.size(), 2u);
    EXPECT_FLOAT_EQ(victim.reactions[0].share, 0.5f);
    EXPECT_FALSE(victim.reactions[0].isHead);
    // 13653/4096 of 100 is 136/4096 (136.53 cut), and a head shot.
    EXPECT_FLOAT_EQ(victim.reactions[1].share, 136.0f / 4096);
    EXPECT_TRUE(victim.reactions[1].isHead);
}

struct ReactionCase {
    float share;
    bool isFront, isHead;
    const char* expected;
};

class HitReactionChoice : public DamageTest, public ::testing::WithParamInterface<ReactionCase> {};

TEST_P(HitReactionChoice, PicksTheListBySizeSideAndHeight) {
    Probe& u = Spawn(enemy, 1);
    // Each list holds a single name, so the random pick inside it has one outcome and the test
    // sees purely which list was chosen.
    u.hitFrontHeadSmall = {"fhs"};
    u.hitFrontHeadBig = {"fhb"};
    u.hitBackHeadSmall = {"bhs"};
    u.hitBackHeadBig = {"bhb"};
    u.hitFrontMidSmall = {"fms"};
    u.hitFrontMidBig = {"fmb"};
    u.hitBackMidSmall = {"bms"};
    u.hitBackMidBig = {"bmb"};
    const ReactionCase& c = GetParam();
    EXPECT_EQ(u.SelectHitAnimation(c.share, c.isFront, c.isHead), c.expected);
}

// The boundary belongs to the small lists: a share of 0.5 still picks small and 0.51 picks big.
// The first flag selects front or back, the second head or middle, and all eight lists are
// reached.
INSTANTIATE_TEST_SUITE_P(Lists, HitReactionChoice,
                         ::testing::Values(ReactionCase{0.5f, true, true, "fhs"}, ReactionCase{0.51f, true, true, "fhb"},
                                           ReactionCase{0.1f, false, true, "bhs"},
                                           ReactionCase{0.9f, false, true, "bhb"},
                                           ReactionCase{0.5f, true, false, "fms"},
                                           ReactionCase{1.0f, true, false, "fmb"},
                                           ReactionCase{0.0f, false, false, "bms"},
                                           ReactionCase{0.6f, false, false, "bmb"}));

// Taking a random index into an empty list would be out of range, so both the choice and the pick
// itself return an empty name for units without reactions.
TEST_F(DamageTest, EmptyReactionListGivesNoName) {
    Probe& u = Spawn(enemy, 1);
    EXPECT_EQ(u.SelectHitAnimation(0.2f, true, false), "");
    EXPECT_EQ(u.PickAnimationFromArray({}), "");
}

TEST_F(DamageTest, HitReactionFadesWithAnEaseOutCubic) {
    // The ends must be exact, so that a fade starts and finishes without a jump. In between the
    // curve is 1 - (1 - x)³, which at one half gives 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(Unit::EaseOutCubic(0), 0);
    EXPECT_FLOAT_EQ(Unit::EaseOutCubic(1), 1);
    // a = 2048: 4096 - 2048 × (2048 × 2048 / 4096) / 4096 = 3584
    EXPECT_FLOAT_EQ(Unit::EaseOutCubic(0.5f), 3584.0f / 4096);
}

TEST_F(DamageTest, TheBlowThatEmptiesHealthKillsOnceAndLaterBlowsAreIgnored) {
    Probe& attacker = Spawn(friendly, 0);
    attacker.type = Unit::Type::RARUZEZE;
    Probe& victim = Spawn(enemy, 1, -1);
    Hit(victim, 60, &attacker);
    EXPECT_TRUE(victim.deaths.empty());
    // Direction and facing are both -1 here, but a head shot is not counted as from behind, so the
    // blow stays at 40 and brings the health to exactly 0. Reaching zero is enough to kill.
    Hit(victim, 40, &attacker, -1, DamageType::NORMAL, true);
    ASSERT_EQ(victim.deaths.size(), 1u);
    EXPECT_TRUE(victim.deaths[0].isHeadShot);
    EXPECT_TRUE(victim.deaths[0].isSpearHeadShot);  // a spear bearer's head shot
    EXPECT_FLOAT_EQ(victim.deaths[0].dir, -1);
    EXPECT_EQ(victim.deaths[0].inflictor, &attacker);
    EXPECT_FLOAT_EQ(victim.health, 0);

    Hit(victim, 40, &attacker);
    EXPECT_EQ(victim.deaths.size(), 1u);
    EXPECT_FLOAT_EQ(victim.health, 0);
    // The killing blow still asked for a reaction, making two; the blow on the dead unit asked for
    // none. Dropping that late blow early is what keeps Kill from running twice.
    EXPECT_EQ(victim.reactions.size(), 2u);
}

TEST_F(DamageTest, SteeredArcherKillsCountForTheThirdLevelsChallenge) {
    GameBattleReward reward;
    gc.BattleReward = &reward;
    // This is static state that outlives the test, which is why it is set back to 0 at the end
    // together with the controller's pointer to the local reward.
    CampaignData::campaignMapLevelSelected = 3;
    Probe& archer = Spawn(friendly, 0);
    archer.type = Unit::Type::ARCHER;
    // Each kill needs a new victim, since a dead one ignores blows. 100 is exactly a spawned
    // unit's health, so one hit is one kill.
    Hit(Spawn(enemy, 1, -1), 100, &archer);
    EXPECT_FLOAT_EQ(reward.CurNum, 0);  // not steered
    Steer(archer);
    Hit(Spawn(enemy, 1, -1), 100, &archer);
    EXPECT_FLOAT_EQ(reward.CurNum, 1);
    // The archer now belongs to the second player and sits in that player's slot. It is still
    // steered by someone, but not by the local player, so the count stays at 1.
    archer.teamPlayerId = 2;  // the other player of the side
    archer.team->unitSelected2 = &archer;
    Hit(Spawn(enemy, 1, -1), 100, &archer);
    EXPECT_FLOAT_EQ(reward.CurNum, 1);
    archer.teamPlayerId = 1;
    CampaignData::campaignMapLevelSelected = 4;
    Hit(Spawn(enemy, 1, -1), 100, &archer);
    EXPECT_FLOAT_EQ(reward.CurNum, 1);
    CampaignData::campaignMapLevelSelected = 0;
    gc.BattleReward = nullptr;
}

TEST_F(DamageTest, SteeredUnitsOfTheLocalPlayerEarnTheirAchievements) {
    testing_support::RecordingHooks hooks;
    // A reference into the recorder, so clearing it between the stages below empties the recording
    // itself and each stage checks only its own unlocks.
    std::vector<BattleAchievement>& unlocked = hooks.unlocked;
    using A = BattleAchievement;
    Probe& giant = Spawn(friendly, 0);
    giant.type = Unit::Type::GIANT;
    Hit(Spawn(enemy, 1, 1), 100, &giant);  // from behind, but nobody steers it
    EXPECT_TRUE(unlocked.empty());
    Steer(giant);
    Hit(Spawn(enemy, 1, 1), 100, &giant);
    // The order is part of the check: the bonus for a blow from behind is reported while damage is
    // being worked out, before the death that earns the first-kill one.
    EXPECT_EQ(unlocked, (std::vector<A>{A::DAMAGE_FROM_BEHIND, A::FIRST_KILL_AS_GIANT}));

    // The other device's steered unit earns nothing here.
    unlocked.clear();
    Probe& foe = Spawn(enemy, 5, -1);
    foe.type = Unit::Type::RARUZEZE;
    Steer(foe);
    Hit(Spawn(friendly, 4, -1), 100, &foe, -1);
    EXPECT_TRUE(unlocked.empty());

    // A sword fighter's first kill counts once its sword is upgraded.
    Probe& sword = Spawn(friendly, 0);
    Steer(sword);
    Hit(Spawn(enemy, 1, -1), 100, &sword);
    EXPECT_TRUE(unlocked.empty());
    MatchManager::instance().isOnMatch = false;  // offline the campaign's upgrades count
    CampaignData::SetUpgradeLevel("zazevovaro_sword", 1);
    Hit(Spawn(enemy, 1, -1), 100, &sword);
    EXPECT_EQ(unlocked, (std::vector<A>{A::FIRST_KILL_AS_ZAZEVOVARO}));
    // Upgrade levels are static as well; without the reset the raised sword level would carry over
    // into later tests.
    CampaignData::Reset();
}

TEST_F(DamageTest, HealthIsRemovedInWholeStepsAndMarksTheSide) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    Hit(victim, 0.1f, &attacker);
    // 0.1 × 4096 = 409.6 is cut to 409 steps, and 100 health is 409600 steps. Health therefore
    // stays a whole number of steps after each blow.
    EXPECT_FLOAT_EQ(victim.health, (409600.0f - 409) / 4096);
    EXPECT_FLOAT_EQ(victim.lastHealthChange, 10);
    EXPECT_FLOAT_EQ(enemy.lastTeamDamagedTime, 10);
    EXPECT_FLOAT_EQ(enemy.lastTeamAgroedTime, 10);
    EXPECT_FLOAT_EQ(attacker.LastTimeDamagedATarget(), 10);

    At(12);
    victim.doesAlwaysAttack(true);
    Hit(victim, 1, &attacker);
    // The two team times part here: the damage time moves on to 12 while the agro time keeps its
    // 10 from the first blow.
    EXPECT_FLOAT_EQ(enemy.lastTeamDamagedTime, 12);
    EXPECT_FLOAT_EQ(enemy.lastTeamAgroedTime, 10);  // always-attacking units do not rouse the side
}

// Two reactions of 0.8 seconds each, long enough that the entry under test is still playing at
// each point where the test looks at it.
constexpr const char* kHitFigure = R"({
  "bones": [{"name": "root"}],
  "slots": [{"name": "root", "bone": "root"}],
  "animations": {"HitA": {"duration": 0.8}, "HitB": {"duration": 0.8}}
})";

TEST_F(DamageTest, HitReactionPlaysOnItsTrackAndIsNotRestartedWithinAThirdOfASecond) {
    auto figure = platform::parseSkeletonJson(kHitFigure, "figure");
    ASSERT_TRUE(figure) << figure.error();
    Probe& attacker = Spawn(friendly, 0);
    engine::Object& o = world.createObject("plain");
    // A plain Unit, because Probe replaces ApplyHitAnimation and would never touch the skeleton.
    // The fields that Spawn normally fills are set by hand.
    auto& victim = o.addComponent<Unit>();
    victim.team = &enemy;
    victim.directionFacing = -1;
    victim.lastHurricanTime = -100;
    victim.currentSkin = &none;
    victim.hitAnimationAlpha = 0.5f;
    // The victim faces the attacker, so the blow is not from behind and the small share picks this
    // list.
    victim.hitBackMidSmall = {"HitA"};
    engine::Object& body = world.createObject("skeleton");
    body.transform().setParent(&o.transform(), false);
    auto& skeleton = body.addComponent<platform::SkeletonRenderer>();
    skeleton.setSkeletonData(*figure);
    victim.skeletonAnimation = &skeleton;
    platform::AnimationState& state = skeleton.state();

    Hit(victim, 1, &attacker);
    platform::TrackEntry* first = state.getCurrent(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "HitA");
    EXPECT_EQ(victim.currentHitAnimation, first);
    EXPECT_FALSE(first->loop);
    EXPECT_FLOAT_EQ(first->alpha, 0.45f);  // 0.9 of the unit's strength, before fading
    EXPECT_FLOAT_EQ(first->mixDuration, 0.05f);
    // An empty animation is queued behind the reaction, so the track releases the pose by itself
    // when the reaction is over.
    ASSERT_NE(first->next(), nullptr);
    EXPECT_TRUE(first->next()->isEmptyAnimation());

    // Advances the animation clock alone; the match clock stays at 10. The restart guard thus goes
    // by the running entry's own track time: at 0.3 the entry is kept, at 0.31 it may be replaced.
    state.update(0.3f);
    Hit(victim, 1, &attacker);
    EXPECT_EQ(state.getCurrent(3), first);
    EXPECT_FLOAT_EQ(first->trackTime(), 0.3f);

    state.update(0.01f);
    victim.hitBackMidSmall = {"HitB"};
    Hit(victim, 1, &attacker);
    ASSERT_NE(state.getCurrent(3), nullptr);
    EXPECT_EQ(state.getCurrent(3)->name(), "HitB");
    EXPECT_FLOAT_EQ(state.getCurrent(3)->trackTime(), 0);

    // A petrified unit shows no reaction.
    victim.isInStone = true;
    victim.hitBackMidSmall = {"HitA"};
    // Half a second is past the restart guard, so being petrified is the only thing left that can
    // keep HitA from replacing HitB.
    state.update(0.5f);
    Hit(victim, 1, &attacker);
    EXPECT_EQ(state.getCurrent(3)->name(), "HitB");
}

TEST_F(DamageTest, StructuresThrowStoneChipsAtMostEveryThirdOfASecond) {
    engine::Object& o = world.createObject("stones");
    auto& particles = o.addComponent<engine::ParticleSystem>();
    auto& stones = o.addComponent<StoneParticleSystem>();
    stones.particleSystem = &particles;
    // The pipeline reaches the stones through this static pointer. The component belongs to the
    // test's world, so the pointer is cleared at the end before that world goes away.
    StoneParticleSystem::instance = &stones;
    Probe& attacker = Spawn(friendly, 0);
    Probe& statue = Spawn(enemy, 3, -1);
    statue.type = Unit::Type::STATUE;

    Hit(statue, 5, nullptr);  // no attacker: no chips, and the wait does not start
    EXPECT_EQ(particles.particleCount(), 0);
    Hit(statue, 5, &attacker);
    // The number of chips is random, between 2 and 4. The emitter is shared and is moved to the
    // struck structure, which is why its x becomes the statue's 3.
    EXPECT_GE(particles.particleCount(), 2);
    EXPECT_LE(particles.particleCount(), 4);
    EXPECT_FLOAT_EQ(o.transform().position().x, 3);
    const int chips = particles.particleCount();
    Hit(statue, 5, &attacker);
    EXPECT_EQ(particles.particleCount(), chips);
    // Three blows of 5 all count: the wait limits the chips, never the damage.
    EXPECT_FLOAT_EQ(statue.Lost(), 15);
    StoneParticleSystem::instance = nullptr;
}

TEST_F(DamageTest, InAMatchEachBlowDrawsOnlyItsReaction) {
    // Lockstep: every device must make the same draws, in the same order, whether or not
    // it shows stone chips.
    engine::Object& o = world.createObject("stones");
    auto& particles = o.addComponent<engine::ParticleSystem>();
    auto& stones = o.addComponent<StoneParticleSystem>();
    stones.particleSystem = &particles;
    StoneParticleSystem::instance = &stones;
    Probe& attacker = Spawn(friendly, 0);
    // Measures a blow by the growth of the match's random counter. One extra draw on one device
    // would shift the later random results there and break the lockstep.
    auto draws = [](auto&& blow) {
        const std::int32_t before = MatchHandle::RandomTimes();
        blow();
        return MatchHandle::RandomTimes() - before;
    };
    Unit& soldier = world.createObject("soldier").addComponent<Unit>();
    soldier.team = &enemy;
    soldier.lastHurricanTime = -100;
    soldier.currentSkin = &none;
    EXPECT_EQ(draws([&] { Hit(soldier, 1, &attacker); }), 0);  // no reactions to pick from
    // Both middle lists are filled, so the pick has two names to choose from whichever side the
    // blow is judged to come from. The draw happens even though this unit has no skeleton to play
    // it on.
    soldier.hitBackMidSmall = soldier.hitFrontMidSmall = {"HitA", "HitB"};
    EXPECT_EQ(draws([&] { Hit(soldier, 1, &attacker); }), 1);
    // A Probe again, so no reaction name is drawn and any change in the counter could only come
    // from the chips.
    Probe& statue = Spawn(enemy, 3, -1);
    statue.type = Unit::Type::STATUE;
    EXPECT_EQ(draws([&] { Hit(statue, 1, &attacker); }), 0);  // chips, but their count is no match draw
    EXPECT_GT(particles.particleCount(), 0);
    EXPECT_EQ(draws([&] { Hit(statue, 1, &attacker); }), 0);  // within 0.3 s: no chips
    At(10.31f);
    EXPECT_EQ(draws([&] { Hit(statue, 1, &attacker); }), 0);
    StoneParticleSystem::instance = nullptr;
}

// ---------------------------------------------------------------- reflection and life steal

TEST_F(DamageTest, ReflectSkinSendsAFifthBackAsFireThatGoesNoFurther) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    Skin& thorns = MakeSkin("Savage");
    thorns.hasDamageReflect = true;
    victim.currentSkin = &thorns;
    // Giving both units the skin is what makes this a test for endless reflection: were the
    // attacker named as the target of the return blow's inflictor, the two would keep passing
    // damage back and forth.
    attacker.currentSkin = &thorns;  // would reflect back, but reflected damage has no inflictor

    Hit(victim, 12, &attacker);
    EXPECT_FLOAT_EQ(victim.Lost(), 12);
    EXPECT_FLOAT_EQ(attacker.Lost(), 9830.0f / 4096);  // 49152 / 5 cut
    EXPECT_FALSE(attacker.IsBurnt());  // fire without an inflictor lights nothing
    EXPECT_EQ(attacker.lastInflictor, nullptr);
}

struct LifeStealCase {
    float amount;
    float attackerHealth;
    // Expected points waiting in lifeStealed after the blow. They are not yet added to health;
    // ApplyLifeSteal does that as a separate step.
    std::int32_t stolen;
};

class LifeSteal : public DamageTest, public ::testing::WithParamInterface<LifeStealCase> {};

TEST_P(LifeSteal, AFifthOfTheDamageInWholePoints) {
    const LifeStealCase& c = GetParam();
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    Skin& vamp = MakeSkin("Vamp");
    vamp.hasLifeSteal = true;
    attacker.currentSkin = &vamp;
    attacker.health = c.attackerHealth;
    Hit(victim, c.amount, &attacker);
    EXPECT_EQ(attacker.lifeStealed, c.stolen);
}

// The fifth is cut to whole points: 4.9 / 5 gives 0 and 14.9 / 5 = 2.98 gives 2. An attacker at
// full health steals nothing, but one at 99.9 still stores all 6, so the stolen amount is not
// limited to the health missing.
INSTANTIATE_TEST_SUITE_P(Amounts, LifeSteal,
                         ::testing::Values(LifeStealCase{4.9f, 50, 0}, LifeStealCase{5, 50, 1},
                                           LifeStealCase{14.9f, 50, 2}, LifeStealCase{30, 99.9f, 6},
                                           LifeStealCase{30, 100, 0}));

TEST_F(DamageTest, StolenHealthIsHealedOnce) {
    Probe& attacker = Spawn(friendly, 0);
    attacker.health = 50;
    attacker.lifeStealed = 3;
    attacker.ApplyLifeSteal();
    EXPECT_FLOAT_EQ(attacker.health, 53);
    // Clearing the store in the same step is what makes a second call harmless; otherwise the 3
    // points would be healed again on each call.
    EXPECT_EQ(attacker.lifeStealed, 0);
    attacker.ApplyLifeSteal();
    EXPECT_FLOAT_EQ(attacker.health, 53);
}

// ---------------------------------------------------------------- sounds

TEST_F(DamageTest, PainSoundAtMostEveryTwoSecondsAndNotForFire) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    Hit(victim, 1, &attacker);
    // The time is recorded even with audio switched off in SetUp, which lets the test follow the
    // sound's timing without playing anything.
    EXPECT_FLOAT_EQ(victim._lastTimePainSound, 10);
    At(11.5f);
    Hit(victim, 1, &attacker);
    EXPECT_FLOAT_EQ(victim._lastTimePainSound, 10);
    At(12.5f);
    Hit(victim, 1, &attacker, 1, DamageType::FIRE);
    // 2.5 seconds have passed, so the wait is over, but fire neither sounds nor restarts the wait.
    // The normal blow at the same moment then does both.
    EXPECT_FLOAT_EQ(victim._lastTimePainSound, 10);
    Hit(victim, 1, &attacker);
    EXPECT_FLOAT_EQ(victim._lastTimePainSound, 12.5f);
}

TEST_F(DamageTest, StructuresSoundLikeStone) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& statue = Spawn(enemy, 1, -1);
    statue.type = Unit::Type::STATUE;
    Hit(statue, 1, &attacker);
    // The name is chosen from the victim's type and stored on the victim, so it can be read here
    // while audio is off.
    EXPECT_EQ(statue.impactSound, "ImpactStone");
    Probe& soldier = Spawn(enemy, 1, -1);
    Hit(soldier, 1, &attacker);
    EXPECT_EQ(soldier.impactSound, "ImpactGeneric");
}

// ---------------------------------------------------------------- burn, slow and freeze from the attacker

TEST_F(DamageTest, FireFromAnAttackerSetsABurnAndEndsASlow) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    victim.hasBeenSlowed = true;
    // Fire with no attacker is how reflected damage arrives. It costs health but must neither
    // light the victim nor end its slow.
    Hit(victim, 1, nullptr, 1, DamageType::FIRE);
    EXPECT_FALSE(victim.IsBurnt());
    EXPECT_TRUE(victim.hasBeenSlowed);
    Hit(victim, 1, &attacker, 1, DamageType::FIRE);
    EXPECT_TRUE(victim.IsBurnt());
    // Fire damage itself burns at 5 per second; the steered burn skin further down uses 8, so the
    // rate tells which of the two lit the unit.
    EXPECT_FLOAT_EQ(victim._currentBurnDamagePerSecond, 5);
    EXPECT_FALSE(victim.hasBeenSlowed);
}

// Skins whose effect on the victim only the player's steered unit brings.
struct SteeredSkinCase {
    const char* name;
    // Pointer to the skin's flag, so one test body can raise a different flag for each row.
    bool Skin::*flag;
    // Checks the effect on the victim. A plain function pointer is enough because the lambdas in
    // the table capture nothing.
    bool (*applied)(const Unit& victim);
};

class SteeredSkinEffect : public DamageTest, public ::testing::WithParamInterface<SteeredSkinCase> {};

TEST_P(SteeredSkinEffect, OnlyTheSteeredUnitBringsIt) {
    const SteeredSkinCase& c = GetParam();
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    Skin& skin = MakeSkin(c.name);
    skin.*c.flag = true;
    attacker.currentSkin = &skin;
    // The same attacker, victim and skin are used for both blows. Only Steer comes between them,
    // so the changed outcome can have no other cause.
    Hit(victim, 1, &attacker);
    EXPECT_FALSE(c.applied(victim)) << "an AI-driven attacker";
    Steer(attacker);
    Hit(victim, 1, &attacker);
    EXPECT_TRUE(c.applied(victim)) << "the steered attacker";
}

INSTANTIATE_TEST_SUITE_P(
    Skins, SteeredSkinEffect,
    ::testing::Values(SteeredSkinCase{"Lava", &Skin::hasUserControlledBurn,
                                      [](const Unit& v) { return v.IsBurnt() && v._currentBurnDamagePerSecond == 8; }},
                      SteeredSkinCase{"Ice", &Skin::hasUserControlledFreeze,
                                      [](const Unit& v) { return v.IsFrozen(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageTest, IceSlowSkinPutsOutABurnOtherSlowSkinsDoNot) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    // Both skins here raise the same slow flag and differ only in their object name, so the name
    // is what decides whether the slow also puts out the burn.
    Skin& frost = MakeSkin("Frost");
    frost.hasSlowWhenDamageEnemy = true;
    attacker.currentSkin = &frost;
    victim.Burn(8);
    Hit(victim, 1, &attacker);
    EXPECT_TRUE(victim.hasBeenSlowed);
    EXPECT_TRUE(victim.IsBurnt());
    // The slow lasts one second from the blow at 10.
    EXPECT_FLOAT_EQ(victim.timeSlowStops, 11);

    Skin& ice = MakeSkin("SwordIce");
    ice.hasSlowWhenDamageEnemy = true;
    attacker.currentSkin = &ice;
    Hit(victim, 1, &attacker);
    EXPECT_FALSE(victim.IsBurnt());
    // The burn is ended by moving its start 14 seconds back from the clock's 10, rather than by a
    // flag of its own.
    EXPECT_FLOAT_EQ(victim.burnStartTime, -4);
}

TEST_F(DamageTest, SkinsDoNothingWhereTheMatchForbidsThem) {
    MatchManager::instance().canUseSkin = false;
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    Skin& all = MakeSkin("Ice");
    // Raises several effects at once and gives the skin to both units, so steered effects, life
    // steal, reflection and the voltaic charge would each show up if the match's ban missed it.
    all.hasUserControlledFreeze = all.hasUserControlledBurn = all.hasLifeSteal = all.hasDamageReflect = true;
    all.hasVoltaicCharge = true;
    attacker.currentSkin = victim.currentSkin = &all;
    // Below the maximum so that life steal would have something to heal; at full health its
    // absence would prove nothing.
    attacker.health = 50;
    Steer(attacker);
    Hit(victim, 10, &attacker);
    // Restored by hand because TearDown does not touch this flag, and later tests rely on skins
    // working.
    MatchManager::instance().canUseSkin = true;
    EXPECT_FALSE(victim.IsFrozen());
    EXPECT_FALSE(victim.IsBurnt());
    EXPECT_EQ(attacker.lifeStealed, 0);
    EXPECT_FLOAT_EQ(attacker.health, 50);
    EXPECT_EQ(attacker.gameObject().getComponent<VoltaicCharge>(), nullptr);
}

// ---------------------------------------------------------------- voltaic charge

TEST_F(DamageTest, VoltaicSkinChargesWithEachHitButNotWithLightning) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    Skin& voltaic = MakeSkin("Voltaic");
    voltaic.hasVoltaicCharge = true;
    attacker.currentSkin = &voltaic;
    Hit(victim, 1, &attacker);
    // The charge component is not added by the test: the first hit with the skin attaches it to
    // the attacker, which is why it is looked up only afterwards.
    auto* charge = attacker.gameObject().getComponent<VoltaicCharge>();
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(charge->GetCharge(), 1);
    Hit(victim, 1, &attacker, 1, DamageType::VOLTAIC);
    EXPECT_EQ(charge->GetCharge(), 1);
    // Tiny blows, so the victim survives all twelve and the charge has time to reach its cap and
    // stay there.
    for (int i = 0; i < 12; ++i) Hit(victim, 0.1f, &attacker);
    EXPECT_EQ(charge->GetCharge(), VoltaicCharge::MAX_CHARGES);  // a team-driven unit never spends
}

TEST_F(DamageTest, SteeredVoltaicUnitReleasesItsChargesOnTheNextHit) {
    Probe& attacker = Spawn(friendly, 0);
    Probe& victim = Spawn(enemy, 1, -1);
    Skin& voltaic = MakeSkin("Voltaic");
    voltaic.hasVoltaicCharge = true;
    attacker.currentSkin = &voltaic;
    Steer(attacker);
    // Takes away the steering bonus, so each blow costs exactly 1 and the charge's own damage can
    // be read from the total.
    attacker.userControlledDamageMultiplier = 1;
    Hit(victim, 1, &attacker);
    Hit(victim, 1, &attacker);
    auto* charge = attacker.gameObject().getComponent<VoltaicCharge>();
    ASSERT_EQ(charge->GetCharge(), 2);
    // The third hit spends 2 charges: 34 to the victim, and the arc's 6 to itself
    // (it stands in its side's list), and nothing more in a match.
    Hit(victim, 1, &attacker);
    EXPECT_EQ(charge->GetCharge(), 0);
    // Three blows of 1, the strike of 34 and an arc of a fifth of it: 139264 / 5 = 27852.8, cut to
    // 27852 steps, about 6.8. The arc is cut to steps on its own before being added.
    EXPECT_FLOAT_EQ(victim.Lost(), 3 + 34 + 27852.0f / 4096);
}

TEST_F(DamageTest, OfflineEnemyReleasesAtFullCharge) {
    MatchManager::instance().isOnMatch = false;
    Probe& attacker = Spawn(enemy, 0, -1);
    Probe& victim = Spawn(friendly, -1, 1);
    Skin& voltaic = MakeSkin("Voltaic");
    voltaic.hasVoltaicCharge = true;
    attacker.currentSkin = &voltaic;
    auto& charge = attacker.gameObject().addComponent<VoltaicCharge>();
    // Starts at the cap directly. A unit without a steering player spends charges only when full
    // and offline, so this single hit is the one that releases them.
    charge._numCharges = VoltaicCharge::MAX_CHARGES;
    Hit(victim, 1, &attacker, -1);
    EXPECT_EQ(charge.GetCharge(), 0);
    // The strike lands at once; its arcs follow a moment later in the routine.
    EXPECT_FLOAT_EQ(victim.Lost(), 1 + 50);
}

// ---------------------------------------------------------------- what a hit shows, in a battle

namespace battle_runs {

using testing_support::BattleMode;
using testing_support::BothModesName;
using testing_support::kBothModes;
using testing_support::UnitBattle;

// Unlike the tests above, these run real units in a whole battle, once for each battle mode,
// because what a hit shows comes from pools that the battle sets up.
class DamageShown : public ::testing::TestWithParam<BattleMode> {
protected:
    void SetUp() override {
        battle = std::make_unique<UnitBattle>(GetParam());
        MatchManager::instance().shouldUseAudio = false;
        // The effect templates are data; the tests pool bare ones.
        tickTemplate = &battle->world.createObject("HealthTick");
        tickTemplate->addComponent<HealthTick>();
        // Kept inactive so that the template is only a source for copies and does not run as an
        // effect itself.
        tickTemplate->setActive(false);
        bloodTemplate = &battle->world.createObject("DirectionalBlood");
        bloodTemplate->addComponent<DirectionalBlood>();
        bloodTemplate->setActive(false);
        battle->Frame();
        Pools::AddEffectPool(tickTemplate);
        Pools::AddEffectPool(bloodTemplate);
        attacker = &battle->SpawnFriendly(UnitType::ZAZEVOVARO, {0.0f, -3.5f, 0.0f});
        victim = &battle->SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, -3.5f, 0.0f});
        victim->lastHurricanTime = attacker->lastHurricanTime = -100.0f;
    }
    void TearDown() override { MatchManager::instance().shouldUseAudio = true; }

    template <class T>
    std::vector<T*> Shown() {
        std::vector<T*> out;
        for (T* c : battle->world.findObjectsOfType<T>()) {
            // The templates carry the same components as their copies, so they are left out by
            // address; what remains is what the blows brought up.
            if (&c->gameObject() != tickTemplate && &c->gameObject() != bloodTemplate) out.push_back(c);
        }
        return out;
    }

    std::unique_ptr<UnitBattle> battle;
    engine::Object* tickTemplate = nullptr;
    engine::Object* bloodTemplate = nullptr;
    Unit* attacker = nullptr;
    Unit* victim = nullptr;
};

TEST_P(DamageShown, ANumberOnlyForBlowsWithAnAttacker) {
    victim->Damage(10, 1, attacker, false, false, DamageType::POISON, false, std::nullopt, true);
    auto ticks = Shown<HealthTick>();
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0]->displayType, HealthTick::DisplayType::POISON);
    EXPECT_GT(ticks[0]->transform().position().y, victim->Position().y);

    victim->Damage(10, 1, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, true);
    victim->Burn(8);
    // Runs one burn step directly. Burn damage has no attacker, so the count stays at the single
    // number from the poison blow.
    victim->UpdateBurn();
    EXPECT_EQ(Shown<HealthTick>().size(), 1u);
}

TEST_P(DamageShown, NumbersStopWhileEveryPooledNumberIsBusy) {
    MemoryManager& memory = *battle->controller->memoryManager;
    memory.healthTicks = 15;
    // Puts the active count above the pool's figure of 15, which makes the pool look exhausted
    // without spawning that many numbers.
    memory.healthTickActives = 16;
    victim->Damage(10, 1, attacker, false, false, DamageType::NORMAL, false, std::nullopt, true);
    EXPECT_TRUE(Shown<HealthTick>().empty());
    EXPECT_FLOAT_EQ(victim->MaxHealth() - victim->health, 10);  // the blow itself still lands
}

TEST_P(DamageShown, BloodFliesAwayFromTheAttacker) {
    victim->Damage(10, 1, attacker, false, false, DamageType::NORMAL, false, std::nullopt, true);
    auto bloods = Shown<DirectionalBlood>();
    ASSERT_EQ(bloods.size(), 1u);
    EXPECT_FLOAT_EQ(bloods[0]->transform().localScale().x, 1);  // attacker on the left
    EXPECT_FLOAT_EQ(bloods[0]->transform().position().x, victim->Position().x);
    attacker->Damage(10, -1, victim, false, false, DamageType::NORMAL, false, std::nullopt, true);
    bloods = Shown<DirectionalBlood>();
    ASSERT_EQ(bloods.size(), 2u);
    for (DirectionalBlood* b : bloods) {
        // The result order of the search is not relied on: the second splat is recognised by
        // standing at the attacker's place, and it is mirrored because its blow came from the
        // right.
        if (b->transform().position().x == attacker->Position().x) {
            EXPECT_FLOAT_EQ(b->transform().localScale().x, -1);
        }
    }
}

// A blow worth more than half the maximum health throws the strong splat. The share is
// worked out in 64 bits (200 × 2^24 does not fit 32) and a maximum of 0 divides nothing.
TEST_P(DamageShown, StrongBloodForABlowOfMoreThanHalfTheMaximum) {
    struct Case {
        float maxHealth, amount;
        bool strong;
    };
    const Case cases[] = {
        {1000, 600, true},
        {1000, 400, false},
        {300, 200, true},
        {300, 150, false},  // exactly half is still the small splat
        {0, 10, false},     // no maximum: no share at all
    };
    float x = 1.0f;
    // The share decides, not the amount: 400 of 1000 is 0.4 and small, while 200 of 300 is about
    // 0.67 and strong. The limit itself, 150 of 300, is small.
    for (const Case& c : cases) {
        x += 2.0f;  // each victim's splat is found at its own place
        Unit& target = battle->SpawnEnemy(UnitType::ZAZEVOVARO, {x, -3.5f, 0.0f});
        target.lastHurricanTime = -100.0f;
        target.maxHealth = c.maxHealth;
        // Full health, or some without a maximum: the blow never takes the unit below 0,
        // which would make any splat strong.
        target.health = c.maxHealth > 0 ? c.maxHealth : 100.0f;
        ASSERT_FLOAT_EQ(target.MaxHealth(), c.maxHealth);
        target.Damage(c.amount, 1, attacker, false, false, DamageType::NORMAL, false, std::nullopt, true);
        ASSERT_FLOAT_EQ(target.health, (c.maxHealth > 0 ? c.maxHealth : 100.0f) - c.amount) << c.maxHealth;
        DirectionalBlood* splat = nullptr;
        for (DirectionalBlood* b : Shown<DirectionalBlood>()) {
            // The places are whole numbers, so an exact comparison of floats works. Splats from
            // earlier cases may still be present and would be picked up without it.
            if (b->transform().position().x == x) splat = b;
        }
        ASSERT_NE(splat, nullptr) << c.maxHealth << " " << c.amount;
        // The strong splat takes the big blood's time to land.
        const float landing = c.strong ? splat->timeToAnimateOverBigBlood : splat->timeToAnimateOverSmallBlood;
        EXPECT_EQ(splat->_timeToAnimateOver, landing) << c.maxHealth << " " << c.amount;
    }
}

TEST_P(DamageShown, StructuresThrowNoBlood) {
    // The type is changed on an ordinary soldier, which shows that blood is withheld because of
    // the type and not because of how the unit was built.
    victim->type = Unit::Type::BARRICADE;
    victim->Damage(10, 1, attacker, false, false, DamageType::NORMAL, false, std::nullopt, true);
    EXPECT_TRUE(Shown<DirectionalBlood>().empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, DamageShown, ::testing::ValuesIn(kBothModes),
                         BothModesName);

// A match starts its clock at 0: a unit fresh from the pool was never caught by a
// hurricane nor is it mid-block, so the first blows of a battle land in full.
class FreshUnits : public ::testing::TestWithParam<BattleMode> {};

TEST_P(FreshUnits, FirstBlowsOfABattleLandInFull) {
    UnitBattle battle(GetParam());
    Unit& attacker = battle.SpawnFriendly(Unit::Type::ZAZEVOVARO, {0.0f, -3.5f, 0.0f});
    Unit& victim = battle.SpawnEnemy(Unit::Type::ZAZEVOVARO, {1.0f, -3.5f, 0.0f});
    // Precondition of the test: only in the first five seconds could a hurricane time left at 0
    // look recent and halve the blow.
    EXPECT_LT(MatchHandle::time(), 5.0f);
    EXPECT_FALSE(attacker.IsInHurricanTornado());
    EXPECT_FALSE(victim.IsBlocking());
    const float before = victim.health;
    // The direction is taken from the victim's own facing, so the blow is frontal whichever way
    // the battle turned it and cannot be doubled.
    victim.Damage(10, -victim.directionFacing, &attacker, false, true, DamageType::NORMAL, false, std::nullopt, true);
    EXPECT_FLOAT_EQ(before - victim.health, 10.0f);
    // A hurricane hit still halves for five seconds.
    attacker.lastHurricanTime = MatchHandle::time();
    EXPECT_TRUE(attacker.IsInHurricanTornado());
}

INSTANTIATE_TEST_SUITE_P(Modes, FreshUnits, ::testing::ValuesIn(kBothModes),
                         BothModesName);

}  // namespace battle_runs

}  // namespace
