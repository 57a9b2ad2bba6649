// The spear-and-shield fighter on a headless battle: the shield's draw and block, the single
// spear throw and how the spear comes back, the head butt's stun, the upgrades of a spawn and
// the blow's damage under the madness spell.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/spells/spell.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "battle/kinds/units/special_moves.h"
#include "battle/kinds/zazevovaro/zazevovaro.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "startup/cache/pools.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::As;
using testing_support::BattleMode;
using testing_support::RecordingHooks;
using testing_support::UpgradeLevelHooks;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;

class MadnessSpell : public Spell, public RaruzezeMadnessBoost {};


// A unit that stands still: no AI step moves or turns it.
void Hold(Unit& u) {
    u.IsAiDisabled(true);
    u.stance = Team::Stance::ATTACK;
}

const platform::Attachment* Weapon(Unit& u) {
    platform::Slot* s = u.skeletonAnimation->skeleton().findSlot(Unit::SLOT_WEAPON);
    return s ? s->attachment : nullptr;
}

// A pooled "Spear" that carries only the shared projectile data.
void PoolSpears(UnitBattle& b) {
    engine::Object& proto = b.world.createObject("Spear");
    proto.addComponent<Arrow>();
    proto.setActive(false);
    Pools::AddEffectPool(&proto);
}

std::vector<Arrow*> ActiveSpears(const Team& side) {
    std::vector<Arrow*> out;
    for (Arrow* a : side.arrows)
        if (a && a->gameObject().activeSelf()) out.push_back(a);
    return out;
}

// --- the shield: one draw per blow, a whole blow blocked ---

struct BlockCase {
    std::string name;
    BattleMode mode;
    bool blockable;
    float chance;
    bool blocked;
};
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class ShieldBlock : public ::testing::TestWithParam<BlockCase> {};

TEST_P(ShieldBlock, EveryBlowDrawsOnceAndOnlyABlockableOneIsBlocked) {
    const BlockCase& c = GetParam();
    UnitBattle battle(c.mode);
    Unit& attacker = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
    Raruzeze& r = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f}));
    Raruzeze& twin = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f}));
    r.raruzezeBlockChance = twin.raruzezeBlockChance = c.chance;
    const float full = r.health;

    // The same blow through the unit base alone: what the pipeline draws without the shield.
    std::int32_t& draws = MatchHandle::RandomTimes();
    const std::int32_t before = draws;
    twin.Unit::Damage(10.0f, -1.0f, &attacker, false, c.blockable, DamageType::NORMAL, false, std::nullopt, true);
    const std::int32_t pipelineDraws = draws - before;

    const std::int32_t start = draws;
    r.Damage(10.0f, -1.0f, &attacker, false, c.blockable, DamageType::NORMAL, false, std::nullopt, true);
    if (battle.onMatch()) {
        const std::int32_t used = draws - start;
        EXPECT_EQ(used, c.blocked ? 1 : pipelineDraws + 1) << "the shield's draw is part of the lockstep";
    }
    if (c.blocked) {
        EXPECT_EQ(r.health, full);
    } else {
        EXPECT_LT(r.health, full);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blows, ShieldBlock,
    ::testing::Values(BlockCase{"MatchBlockableBlocked", BattleMode::Match, true, 1.0f, true},
                      BlockCase{"MatchUnblockableStillDraws", BattleMode::Match, false, 1.0f, false},
                      BlockCase{"MatchNoChanceNoBlock", BattleMode::Match, true, 0.0f, false},
                      BlockCase{"OfflineBlockableBlocked", BattleMode::Offline, true, 1.0f, true},
                      BlockCase{"OfflineUnblockableTaken", BattleMode::Offline, false, 1.0f, false}),
    [](const auto& info) { return info.param.name; });

// With effects off (a fast catch-up) the blow is still blocked, but no tick shows.
TEST(ShieldBlockEffect, TheTickShowsOnlyWhileEffectsAreOn) {
    for (const bool effects : {true, false}) {
        SCOPED_TRACE(effects ? "effects on" : "effects off");
        UnitBattle battle(BattleMode::Match);
        ASSERT_NE(battle.AddEffectTemplate("BlockTick"), nullptr);
        engine::Object& canvas = battle.world.createObject("canvas");
        battle.controller->screenSpaceCanvas = &canvas;
        MatchManager::instance().shouldUseEffect = effects;
        Unit& attacker = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
        Raruzeze& r = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f}));
        r.raruzezeBlockChance = 1.0f;
        const float full = r.health;
        r.Damage(10.0f, -1.0f, &attacker, false, true, DamageType::NORMAL, false, std::nullopt, true);
        EXPECT_EQ(r.health, full);
        std::size_t ticks = 0;
        for (engine::Transform* child : canvas.transform().children())
            if (child->gameObject().activeSelf()) ++ticks;
        EXPECT_EQ(ticks, effects ? 1u : 0u);
        MatchManager::instance().shouldUseEffect = true;
    }
}

// Behind the raised shield a blow that gets through shakes the shield, not the body.
TEST(ShieldBlockReaction, ABlockingFighterPicksAShieldReaction) {
    UnitBattle battle(BattleMode::Match);
    Raruzeze& r = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f}));
    Hold(r);
    const std::string open = r.SelectHitAnimation(0.1f, true, false);
    EXPECT_EQ(open, r.hitFrontMidSmall.at(0));
    r.Block();
    ASSERT_TRUE(r.IsBlocking());
    const std::string behindShield = r.SelectHitAnimation(0.1f, true, false);
    EXPECT_NE(std::find(r.hitAnimationsBlock.begin(), r.hitAnimationsBlock.end(), behindShield),
              r.hitAnimationsBlock.end())
        << behindShield;
}

// --- the spear: thrown once, the sword drawn, back behind the wall ---

class SpearThrow : public ::testing::Test {
protected:
    SpearThrow() : battle(BattleMode::Match) {
        PoolSpears(battle);
        r = &As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {-10.0f, kGround, 0.0f}));
        Hold(*r);
    }
    // Spears in flight leave before their side does.
    ~SpearThrow() override {
        for (Arrow* a : std::vector<Arrow*>(battle.friendly->arrows))
            if (a) a->SetInActive();
    }
    // Runs logic frames until the throw's hit has let the spear go (at most 2 s).
    void UntilThrown() {
        for (int i = 0; i < 40 && !r->hasThrownSpear; ++i) battle.LogicFrames(1);
        ASSERT_TRUE(r->hasThrownSpear);
    }
    void MoveTo(float x) {
        r->transform().setPosition({x, kGround, 0.0f});
        if (r->analogPhysics) r->analogPhysics->SyncPositionToPhysics();
    }
    UnitBattle battle;
    Raruzeze* r = nullptr;
};

TEST_F(SpearThrow, TheThrowLetsOneSpearFlyAndDrawsTheSword) {
    const platform::Attachment* spear = Weapon(*r);
    ASSERT_NE(spear, nullptr);
    ASSERT_NE(r->swordToAttach, nullptr);
    ASSERT_TRUE(r->ThrowSpear());
    EXPECT_EQ(r->unitStatus->GetState(0), UnitStatus::THROW_SPEAR);
    EXPECT_TRUE(r->IsThrowingSpear());
    EXPECT_TRUE(r->IsAttacking(false));
    EXPECT_FALSE(r->ThrowSpear()) << "a throw under way";
    UntilThrown();

    const std::vector<Arrow*> flying = ActiveSpears(*battle.friendly);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->damage, 200.0f) << "an AI's spear carries the plain spear damage";
    EXPECT_EQ(flying[0]->inflictor, r);
    EXPECT_EQ(battle.friendly->lastProjectileLaunchTime, r->timeSpearThrown);
    EXPECT_EQ(Weapon(*r), r->swordToAttach) << "in a match the sword comes out at once";
    EXPECT_FLOAT_EQ(r->attackRangeMultiplier, 0.85f);

    battle.LogicFrames(40);  // the throw is over
    EXPECT_FALSE(r->IsAttacking(false));
    EXPECT_FALSE(r->ThrowSpear()) << "the spear is gone";
}

// The game's own spear leaves from the hand's height and flies the way the thrower faces.
TEST(SpearFlight, TheShippedSpearFliesAheadOfTheThrower) {
    UnitBattle battle(BattleMode::Match);
    engine::TemplateRef spearTemplate = testing_support::ShippedTemplate("projectiles/Spear");
    ASSERT_NE(spearTemplate, nullptr);
    Pools::AddEffectPool(&spearTemplate->root());
    Raruzeze& r = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {-10.0f, kGround, 0.0f}));
    Hold(r);
    r.FaceDirection(1.0f);
    r.SpawnSpear();
    const std::vector<Arrow*> flying = ActiveSpears(*battle.friendly);
    ASSERT_EQ(flying.size(), 1u);
    Arrow& spear = *flying[0];
    // In a match it leaves 1.5 ahead and 2.8 up (scaled by the figure), level.
    const float scale = r.skeletonAnimation->transform().localScale().x;
    EXPECT_NEAR(spear.transform().position().x, -10.0f + 1.5f * scale, 0.001f);
    EXPECT_NEAR(spear.transform().position().y, kGround + 2.8f * scale, 0.001f);
    const float startX = spear.transform().position().x;
    battle.LogicFrames(5);
    EXPECT_GT(spear.transform().position().x, startX + 0.5f) << "the spear flies forward";
    for (Arrow* a : std::vector<Arrow*>(battle.friendly->arrows))
        if (a) a->SetInActive();
}

TEST_F(SpearThrow, TheSpearComesBackOnlyBehindTheOwnWall) {
    const platform::Attachment* spear = Weapon(*r);
    ASSERT_TRUE(r->ThrowSpear());
    UntilThrown();
    battle.LogicFrames(220);  // more than 10 s in the field
    EXPECT_TRUE(r->hasThrownSpear) << "a plain spear fighter is not re-armed in the field";
    EXPECT_EQ(Weapon(*r), r->swordToAttach) << "the throw's animation emptied the hand; the sword shows again";

    MoveTo(-33.9f);  // still in front of the wall at -34
    battle.LogicFrames(1);
    EXPECT_TRUE(r->hasThrownSpear);
    MoveTo(-34.2f);
    battle.LogicFrames(1);
    EXPECT_FALSE(r->hasThrownSpear);
    EXPECT_EQ(Weapon(*r), spear);
    EXPECT_FLOAT_EQ(r->attackRangeMultiplier, 1.0f);
}

// Offline the sword comes out 0.36667 s after the spear has left, after the throw's animation;
// until then the hand is empty and going home does not re-arm.
TEST(SpearThrowOffline, TheSwordComesOutLaterAndOnlyThenCanTheSpearComeBack) {
    UnitBattle battle(BattleMode::Offline);
    PoolSpears(battle);
    Raruzeze& r = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {-10.0f, kGround, 0.0f}));
    Hold(r);
    ASSERT_TRUE(r.ThrowSpear());
    EXPECT_TRUE(r.IsThrowingSpear());
    for (int i = 0; i < 120 && !r.hasThrownSpear; ++i) battle.Frame();
    ASSERT_TRUE(r.hasThrownSpear);
    EXPECT_EQ(ActiveSpears(*battle.friendly).size(), 1u);
    EXPECT_EQ(Weapon(r), nullptr) << "the spear has left the hand";

    r.transform().setPosition({-35.0f, kGround, 0.0f});  // home at once
    battle.Frames(18);  // 0.3 s
    EXPECT_FALSE(r.hasDrawnSword);
    EXPECT_TRUE(r.hasThrownSpear) << "no spear back before the sword is drawn";
    battle.Frames(6);  // 0.4 s: the sword was drawn, and at home that gives the spear back
    EXPECT_FALSE(r.hasThrownSpear);
    EXPECT_NE(Weapon(r), nullptr);
    EXPECT_NE(Weapon(r), r.swordToAttach);
    for (Arrow* a : std::vector<Arrow*>(battle.friendly->arrows))
        if (a) a->SetInActive();
}

// The player's own spear fighter: its throw counts for the achievement and its spear carries the
// player's damage multiplier (Q12: 200 x 2 = 400).
TEST_F(SpearThrow, ThePlayersThrowCarriesItsMultiplierAndUnlocksTheAchievement) {
    RecordingHooks hooks;
    battle.friendly->unitSelected = r;
    r->shouldTeamController(false);
    ASSERT_TRUE(r->IsUserControlled());
    ASSERT_TRUE(r->ThrowSpear());
    EXPECT_EQ(hooks.unlocked, std::vector<BattleAchievement>{static_cast<BattleAchievement>(9)});
    UntilThrown();
    const std::vector<Arrow*> flying = ActiveSpears(*battle.friendly);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->damage, 400.0f);
    battle.friendly->unitSelected = nullptr;
}

TEST_F(SpearThrow, GeneralsNeverThrow) {
    r->isGeneral = true;
    EXPECT_FALSE(r->ThrowSpear());
    EXPECT_NE(r->unitStatus->GetState(0), UnitStatus::THROW_SPEAR);
}

// The frame command's move reaches the kind through the dispatcher.
TEST_F(SpearThrow, TheCommandedMovesReachTheKind) {
    ASSERT_TRUE(special_moves::IsRegistered(SpecialMove::ThrowSpear));
    ASSERT_TRUE(special_moves::IsRegistered(SpecialMove::HeadButt));
    special_moves::Perform(*r, SpecialMove::ThrowSpear);
    EXPECT_EQ(r->unitStatus->GetState(0), UnitStatus::THROW_SPEAR);
    Raruzeze& other = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {-12.0f, kGround, 0.0f}));
    Hold(other);
    special_moves::Perform(other, SpecialMove::HeadButt);
    EXPECT_EQ(other.unitStatus->GetState(0), UnitStatus::HEAD_BUTT);
}

// Who gets the spear back in the field, and only after more than 10 s.
struct RearmCase {
    std::string name;
    UnitType prefab;
    bool tournamentAvatar;
    bool enemySide;
    std::int32_t sinceThrowQ12;
    bool rearmed;
};
void PrintTo(const RearmCase& c, std::ostream* os) { *os << c.name; }

class FieldRearm : public ::testing::TestWithParam<RearmCase> {};

TEST_P(FieldRearm, GoldenAndAvatarSpearsReturnAfterTenSeconds) {
    const RearmCase& c = GetParam();
    UpgradeLevelHooks hooks;
    hooks.tournament = c.tournamentAvatar;
    hooks.avatar = c.tournamentAvatar ? AvatarType::RARUZEZE : AvatarType::NONE;
    UnitBattle battle(BattleMode::Match);
    battle.LogicFrames(300);  // a match time well past 10 s
    Raruzeze& r = As<Raruzeze>(c.enemySide ? battle.SpawnEnemy(UnitType::RARUZEZE, {10.0f, kGround, 0.0f})
                                      : battle.SpawnFriendly(UnitType::RARUZEZE, {-10.0f, kGround, 0.0f}));
    Hold(r);
    r.prefabType = c.prefab;
    r.SpawnSpear();
    ASSERT_TRUE(r.hasThrownSpear);
    const float now = MatchHandle::time();
    r.timeSpearThrown = now - static_cast<float>(c.sinceThrowQ12) / 4096.0f;
    r.FixedUpdateLogic();
    EXPECT_EQ(!r.hasThrownSpear, c.rearmed);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldRearm,
    ::testing::Values(RearmCase{"GoldenAtTenSeconds", UnitType::RARUZEZE_GOLD, false, false, 40960, false},
                      RearmCase{"GoldenJustAfter", UnitType::RARUZEZE_GOLD, false, false, 40961, true},
                      RearmCase{"GoldenEnemyToo", UnitType::RARUZEZE_GOLD, false, true, 40961, true},
                      RearmCase{"PlainNever", UnitType::RARUZEZE, false, false, 81920, false},
                      RearmCase{"AvatarOnTheFriendlySide", UnitType::RARUZEZE, true, false, 40961, true},
                      RearmCase{"AvatarNotForTheEnemy", UnitType::RARUZEZE, true, true, 40961, false}),
    [](const auto& info) { return info.param.name; });

// --- the head butt ---

struct ButtCase {
    std::string name;
    bool headButt;  // else a plain attack
    float enemyX;
    bool stunned;
};
void PrintTo(const ButtCase& c, std::ostream* os) { *os << c.name; }

class HeadButtStun : public ::testing::TestWithParam<ButtCase> {};

TEST_P(HeadButtStun, OnlyAHeadButtThatHitsStunsForTwoSecondsWithoutAFall) {
    const ButtCase& c = GetParam();
    UnitBattle battle(BattleMode::Match);
    Raruzeze& r = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f}));
    Unit& enemy = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {c.enemyX, kGround, 0.0f});
    Hold(r);
    Hold(enemy);
    enemy.health = enemy.maxHealth = 100000.0f;
    r.FaceDirection(1.0f);
    if (c.headButt) {
        r.HeadButt();
        EXPECT_EQ(r.unitStatus->GetState(0), UnitStatus::HEAD_BUTT);
        EXPECT_TRUE(r.IsInHeadButtAnimation());
    } else {
        r.Attack();
    }
    float hitAt = -1.0f;
    for (int i = 0; i < 60 && hitAt < 0.0f; ++i) {
        battle.LogicFrames(1);
        if (r.hasHit) hitAt = MatchHandle::time();
    }
    ASSERT_GE(hitAt, 0.0f) << "the blow never landed";
    if (c.stunned) {
        // hitAt is read at the end of the frame the blow landed in: within one logic frame.
        EXPECT_NEAR(enemy.TimeStunnedTill(), hitAt + Raruzeze::HEAD_BUTT_STUN, 204.0f / 4096.0f);
        EXPECT_FALSE(enemy.IsFalling());
    } else {
        EXPECT_FALSE(enemy.IsStunned());
    }
}

INSTANTIATE_TEST_SUITE_P(Blows, HeadButtStun,
                         ::testing::Values(ButtCase{"HeadButtThatHits", true, 1.0f, true},
                                           ButtCase{"HeadButtIntoNothing", true, 8.0f, false},
                                           ButtCase{"PlainAttackDoesNotStun", false, 1.0f, false}),
                         [](const auto& info) { return info.param.name; });

// --- upgrades of a spawn ---

struct UpgradeCase {
    std::string name;
    BattleMode mode;
    bool enemySide;
    float damage, health, blockChance;
};
void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class SpearUpgrades : public ::testing::TestWithParam<UpgradeCase> {};

// Template 18 damage, 250 health, 0.2 block; spear 3, shield 1, helmet 3, 20 % / 10 % per level.
TEST_P(SpearUpgrades, LoadoutsInAMatchCampaignForTheFriendlySideOffline) {
    const UpgradeCase& c = GetParam();
    UpgradeLevelHooks hooks;
    hooks.levels = {{"raruzeze_spear", 3}, {"raruzeze_shield", 1}, {"raruzeze_helmet", 3}};
    UnitBattle battle(c.mode);
    for (std::int32_t side : {1, -1}) MatchManager::instance().players.Slot(side, 1).upgrades = hooks.levels;
    Unit& u = c.enemySide ? battle.SpawnEnemy(UnitType::RARUZEZE) : battle.SpawnFriendly(UnitType::RARUZEZE);
    Raruzeze& r = As<Raruzeze>(u);
    for (int life = 0; life < 2; ++life) {  // a pooled body's next life starts from the template again
        SCOPED_TRACE(life);
        EXPECT_FLOAT_EQ(r.attackDamage, c.damage);
        EXPECT_FLOAT_EQ(r.maxHealth, c.health);
        EXPECT_FLOAT_EQ(r.raruzezeBlockChance, c.blockChance);
        r.Init(r.team);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sides, SpearUpgrades,
    ::testing::Values(
        // Q12, 0.2 being 819/4096: damage (Q24(18) + 3 x Q12(18) x 819) / 2^24 toward zero, health
        // (Q24(250) + 4 x Q12(250) x 819) / 2^24, block (819 + 409) / 4096.
        UpgradeCase{"MatchFriendly", BattleMode::Match, false, 28.0f, 7548928000.0f / 16777216.0f, 1228.0f / 4096.0f},
        UpgradeCase{"MatchEnemyUsesItsLoadout", BattleMode::Match, true, 28.0f, 7548928000.0f / 16777216.0f,
                    1228.0f / 4096.0f},
        UpgradeCase{"OfflineFriendly", BattleMode::Offline, false, 28.0f, 450.0f, 0.3f},
        UpgradeCase{"OfflineEnemyKeepsTheTemplate", BattleMode::Offline, true, 18.0f, 250.0f, 0.2f}),
    [](const auto& info) { return info.param.name; });

// --- the kinds of the class: their templates, stats and looks ---

struct KindCase {
    std::string name;
    UnitType kind;  // the pool's kind
    UnitType type;  // what the unit counts as
    float health, damage;
    bool general;
    std::string spear, helmet, shield;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class SpearKinds : public ::testing::TestWithParam<KindCase> {};

std::string SlotShows(Unit& u, const std::string& slot) {
    platform::Slot* s = u.skeletonAnimation->skeleton().findSlot(slot);
    return s && s->attachment ? s->attachment->name : std::string();
}

TEST_P(SpearKinds, EachTemplateMakesASpearFighterWithItsStatsAndLooks) {
    const KindCase& c = GetParam();
    UnitBattle battle(BattleMode::Offline);
    // The enemy side offline: the template's own values and looks, no upgrades.
    Raruzeze& r = As<Raruzeze>(battle.SpawnEnemy(c.kind));
    EXPECT_EQ(r.type, c.type);
    EXPECT_EQ(r.prefabType, c.kind);
    EXPECT_FLOAT_EQ(r.maxHealth, c.health);
    EXPECT_FLOAT_EQ(r.attackDamage, c.damage);
    EXPECT_EQ(r.isGeneral, c.general);
    EXPECT_EQ(SlotShows(r, Unit::SLOT_WEAPON), c.spear);
    EXPECT_EQ(SlotShows(r, Unit::SLOT_HELMET), c.helmet);
    EXPECT_EQ(SlotShows(r, Raruzeze::SLOT_SHIELD), c.shield);
    ASSERT_NE(r.swordToAttach, nullptr) << "every spear fighter has a sword to draw";
    r.stance = Team::Stance::ATTACK;
    EXPECT_EQ(r.ThrowSpear(), !c.general) << "generals never throw";
}

INSTANTIATE_TEST_SUITE_P(
    Templates, SpearKinds,
    ::testing::Values(
        KindCase{"Raruzeze", UnitType::RARUZEZE, UnitType::RARUZEZE, 250, 18, false, "spear", "helm", "shield"},
        KindCase{"Golden", UnitType::RARUZEZE_GOLD, UnitType::RARUZEZE, 1100, 35, false, "upgrades/pikemargoldspear",
                 "upgrades/pikemargoldhelm", "upgrades/pikemargoldshield"},
        KindCase{"Elite", UnitType::RARUZEZE_ELITE, UnitType::RARUZEZE_ELITE, 450, 25, false,
                 "upgrades/pikemarelitespear", "upgrades/pikemarelitehelm", "upgrades/pikemareliteshield"},
        KindCase{"DerarovGuard", UnitType::RARUZEZE_DERAROV, UnitType::RARUZEZE_DERAROV, 450, 25, false,
                 "upgrades/pikemarspear3", "upgrades/derarovhelm", "upgrades/pikemarshield3"},
        KindCase{"Derarov", UnitType::DERAROV, UnitType::DERAROV, 700, 35, true, "upgrades/derarovspear",
                 "upgrades/derarovhelm", "upgrades/derarovshield"},
        KindCase{"Spearos", UnitType::SPEAROS, UnitType::SPEAROS, 600, 30, true, "upgrades/spearosspear",
                 "upgrades/spearoshelm", "upgrades/spearosshield"}),
    [](const auto& info) { return info.param.name; });

// The upgrade looks: by level, never past either end of the list.
TEST(SpearLooks, ALevelPicksItsLookClampedToTheList) {
    const std::vector<std::string>& spears = Raruzeze::SpearLooks();
    ASSERT_EQ(spears.size(), 4u);
    const struct {
        std::int32_t level;
        std::size_t entry;
    } cases[] = {{-1, 0}, {0, 0}, {2, 2}, {3, 3}, {4, 3}, {10, 3}};
    for (const auto& c : cases) EXPECT_EQ(Raruzeze::LookOfLevel(spears, c.level), spears[c.entry]) << c.level;
    EXPECT_EQ(Raruzeze::LookOfLevel({}, 2), "");
}

// A plain spear fighter of the player's side shows its upgrade levels.
TEST(SpearLooks, TheFriendlySideShowsItsCampaignLevels) {
    UpgradeLevelHooks hooks;
    hooks.levels = {{"raruzeze_spear", 3}, {"raruzeze_helmet", 1}, {"raruzeze_shield", 7}};
    UnitBattle battle(BattleMode::Offline);
    Raruzeze& r = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE));
    EXPECT_EQ(SlotShows(r, Unit::SLOT_WEAPON), "upgrades/pikemarspear3");
    EXPECT_EQ(SlotShows(r, Unit::SLOT_HELMET), "upgrades/pikemarhelm1");
    EXPECT_EQ(SlotShows(r, Raruzeze::SLOT_SHIELD), "upgrades/pikemarshield3");
}

// Under the madness spell the drawn attack plays faster; in a match the timeline keeps its pace.
TEST(SpearBlow, MadnessSpeedsUpOnlyTheDrawnAttack) {
    for (const BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        UnitBattle battle(mode);
        Raruzeze& r = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f}));
        Hold(r);
        MadnessSpell& spell = battle.world.createObject("madness").addComponent<MadnessSpell>();
        spell.item = Item::RARUZEZE_MADNESS;
        spell.raruzezeAttackSpeedIncrease = 1.5f;
        battle.friendly->spells[Item::RARUZEZE_MADNESS] = &spell;
        r.Attack();
        TrackEntry* drawn = r.skeletonAnimation->state().getCurrent(0);
        ASSERT_NE(drawn, nullptr);
        EXPECT_FLOAT_EQ(drawn->timeScale, 1.5f);
        if (battle.onMatch()) {
            EXPECT_FLOAT_EQ(r.unitStatus->GetUnitState(0)->timeScale, 1.0f);
        }
        battle.friendly->spells.erase(Item::RARUZEZE_MADNESS);
    }
}

// --- the blow under the madness spell: 64-bit, never wrapping into a heal ---

struct MadnessCase {
    float damage, factor;
    float taken;
};

TEST(SpearBlow, MadnessMultipliesTheBlowWithoutWrapping) {
    const MadnessCase cases[] = {{100, 1.5f, 150}, {127, 1, 127}, {128, 1, 128}, {200, 1.25f, 250}, {300, 2, 600}};
    for (const MadnessCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.damage << " x " << c.factor);
        UnitBattle battle(BattleMode::Match);
        Raruzeze& r = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f}));
        Unit& enemy = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
        Hold(r);
        Hold(enemy);
        enemy.health = enemy.maxHealth = 100000.0f;
        MadnessSpell& spell = battle.world.createObject("madness").addComponent<MadnessSpell>();
        spell.item = Item::RARUZEZE_MADNESS;
        spell.raruzezeDamageIncrease = c.factor;
        battle.friendly->spells[Item::RARUZEZE_MADNESS] = &spell;
        r.attackDamage = c.damage;
        r.FaceDirection(1.0f);
        EXPECT_EQ(r.ApplyDamage(), &enemy);
        EXPECT_FLOAT_EQ(100000.0f - enemy.health, c.taken);
        battle.friendly->spells.erase(Item::RARUZEZE_MADNESS);
    }
}

// The spear's blow under the madness, the steered thrower's spear and the sword's blow under
// the rage scale alike: trunc(damage x 4096) x F over 2^24 keeps its fraction, so the
// madness's 10 x 1.2 deals 11.9995 (the truncated 1.2 is 4915/4096), not 11.
TEST(SpearBlow, TheScaledBlowKeepsItsFractionAsTheSwordsDoes) {
    const std::pair<float, float> cases[] = {{10.0f, 1.2f}, {15.0f, 1.3f}, {7.0f, 1.1f}, {100.0f, 1.5f}};
    for (const auto& [damage, factor] : cases) {
        SCOPED_TRACE(::testing::Message() << damage << " x " << factor);
        const std::int32_t f = FixedPoint::FloatToQ12(factor);
        const double expected = static_cast<double>(std::int64_t{FixedPoint::FloatToQ12(damage)} * f) / 16777216.0;
        EXPECT_FLOAT_EQ(Zazevovaro::ScaledDamage(damage, f), static_cast<float>(expected));

        UnitBattle battle(BattleMode::Match);
        Raruzeze& r = As<Raruzeze>(battle.SpawnFriendly(UnitType::RARUZEZE, {0.0f, kGround, 0.0f}));
        Unit& enemy = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {1.0f, kGround, 0.0f});
        Hold(r);
        Hold(enemy);
        enemy.health = enemy.maxHealth = 1000.0f;
        MadnessSpell& spell = battle.world.createObject("madness").addComponent<MadnessSpell>();
        spell.item = Item::RARUZEZE_MADNESS;
        spell.raruzezeDamageIncrease = factor;
        battle.friendly->spells[Item::RARUZEZE_MADNESS] = &spell;
        r.attackDamage = damage;
        r.FaceDirection(1.0f);
        EXPECT_EQ(r.ApplyDamage(), &enemy);
        EXPECT_NEAR(1000.0 - enemy.health, expected, 1e-3);
        battle.friendly->spells.erase(Item::RARUZEZE_MADNESS);

        // The steered thrower's spear scales the same way by its player's multiplier.
        engine::TemplateRef spearTemplate = testing_support::ShippedTemplate("projectiles/Spear");
        ASSERT_NE(spearTemplate, nullptr);
        Pools::AddEffectPool(&spearTemplate->root());
        battle.friendly->unitSelected = &r;
        r.shouldTeamController(false);
        r.spearDamage = damage;
        r.userControlledDamageMultiplier = factor;
        r.SpawnSpear();
        const std::vector<Arrow*> flying = ActiveSpears(*battle.friendly);
        ASSERT_EQ(flying.size(), 1u);
        EXPECT_FLOAT_EQ(flying[0]->damage, static_cast<float>(expected));
        flying[0]->SetInActive();
        battle.friendly->unitSelected = nullptr;
    }
}

}  // namespace
