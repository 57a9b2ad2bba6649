// The elementals on a headless battle, offline and in a loop-back match: merges asked for
// through the side's build request (which partners are taken, the walk, the payment and the
// merged unit), merges that cannot be paid or lose a partner, the air elemental's lightning
// and the fire elemental's homing fireball, the plain elementals' blows, and the figures'
// hit events against the match's event-time table.
#include "battle/kinds/element/element.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/kinds/element/element_ai.h"
#include "battle/control/level.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/kinds/projectiles/other_projectiles.h"
#include "battle/kinds/element/element_kinds.h"
#include "battle/kinds/element/element_skin.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_scene.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/cache/pools.h"
#include "startup/effects/effects_registry.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::ModeName;
using testing_support::UnitBattle;
using testing_support::UpgradeLevelHooks;

namespace {

using T = UnitType;


// The hooks of these tests: campaign levels, a chosen skin for the player's side and the
// refusals the battle shows.
class ElementHooks : public UpgradeLevelHooks {
public:
    // Left null, the battle gets the shared empty skin. Tests set it before they spawn the
    // elemental, so the unit has its look from the start.
    Skin* skin = nullptr;
    // Kept in order and with repeats, so comparing the whole list also catches a refusal shown
    // twice.
    std::vector<BuildRefusal> refusals;
    Skin* CurrentSkin(UnitType kind) override { return skin ? skin : EmptySkin(); }
    void ShowBuildRefusal(BuildRefusal what) override { refusals.push_back(what); }
};

// A unit table with a priced fire storm (the other merged kinds keep the game's own price).
constexpr std::int32_t kStormGold = 350;
constexpr std::int32_t kStormPopulation = 2;

// Fills the global unit table with these three kinds only. Tree and chrome are absent, which is
// why the recipes below state 600 and 1400 as plain numbers, while the storm's price comes from
// the constant used here.
void LoadElementTable() {
    UnitLockFileData data;
    for (const auto& [kind, gold, population] :
         {std::tuple{T::ELEMENT_FIRE, 350, 1}, std::tuple{T::ELEMENT_AIR, 350, 1},
          std::tuple{T::ELEMENT_FIRE_STORM, kStormGold, kStormPopulation}}) {
        UnitRecordFigures r;
        r.kind = kind;
        r.buildTime = 8;
        r.gold = gold;
        r.population = population;
        r.info = {"", "", ""};
        data.units.push_back(r);
    }
    testing_support::LoadUnitTable(data);
}

// The table is global, so it must be emptied again or its prices would reach later tests. Tests
// declare this before the battle: locals are destroyed in reverse order, so the table outlives the
// units that look things up in it.
struct TableScope {
    TableScope() { LoadElementTable(); }
    ~TableScope() { UnitLockData::ClearForReload(); }
};

// A battle set up as a sandbox (so the AIs act) with engine physics offline.
struct Field {
    // Engine physics is created for offline battles only; in a match the pointer stays null. It is
    // built on the world of the battle, so the battle has to be constructed first, which the order
    // of the two members below guarantees.
    explicit Field(BattleMode mode = BattleMode::Offline) : b(mode) {
        if (!b.onMatch()) physics = std::make_unique<engine::PhysicsScene>(b.world, engine::Vec2{0.0f, 0.0f});
        b.controller->hasSetup = true;
        b.level->levelType = LevelType::SANDBOX;
    }
    UnitBattle b;
    // Must stay declared after the battle: members are destroyed in reverse order, so the physics
    // goes while the world it refers to still exists.
    std::unique_ptr<engine::PhysicsScene> physics;
};

// One step of the battle: a logic frame in a match, an engine frame offline.
void Step(UnitBattle& b) {
    // A step is not the same length in both modes. Offline it is 1/60 s, so 900 steps are 15 s. In
    // a match it is one logic frame, so limits counted in steps are generous bounds, not
    // durations.
    if (b.onMatch()) b.LogicFrames(1);
    else b.Frame(1.0f / 60.0f);
}

// Spawns on the friendly side only; the player number chooses which of that side's two players
// owns the elemental, and so whose gold and partners a merge uses.
Element& SpawnElement(UnitBattle& b, T kind, float x, int player = 1) {
    Unit& u = b.SpawnFriendly(kind, {x, -3.5f, 0.0f}, player);
    return testing_support::As<Element>(u);
}

// Keeps the list's order and skips empty entries, so it can be used on a team list at any moment
// of the battle.
std::vector<Unit*> OfKind(const std::vector<Unit*>& list, T kind) {
    std::vector<Unit*> out;
    for (Unit* u : list)
        if (u && u->type == kind) out.push_back(u);
    return out;
}

// Compares pointers and never looks inside the unit, so it also answers for one that has already
// died and left the list.
bool Listed(const Team& side, const Unit* u) {
    return std::find(side.units.begin(), side.units.end(), u) != side.units.end();
}

// ---------------------------------------------------------------- merging

struct Recipe {
    // The order of the parts carries meaning: the first is the partner expected to hold the target
    // kind, pay, and give its place to the merged unit. The rest only walk and vanish.
    T made;
    std::vector<T> parts;
    std::int32_t cost;
};

const Recipe kRecipes[] = {
    {T::ELEMENT_FIRE_STORM, {T::ELEMENT_FIRE, T::ELEMENT_AIR}, kStormGold},
    {T::ELEMENT_TREE, {T::ELEMENT_WATER, T::ELEMENT_EARTH}, 600},
    {T::ELEMENT_CHROME, {T::ELEMENT_AIR, T::ELEMENT_EARTH, T::ELEMENT_WATER, T::ELEMENT_FIRE}, 1400},
};

TEST(ElementMerge, PartnersWalkTogetherAndTheFirstPaysForTheMergedUnitAtItsPlace) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        for (const Recipe& r : kRecipes) {
            // The two players of a side have separate gold, population and unit lists, so a merge
            // that charged the wrong player would show up in one of these runs.
            for (int player : {1, 2}) {
                SCOPED_TRACE(std::string(ModeName(mode)) + " kind " + std::to_string(static_cast<int>(r.made)) +
                             " player " + std::to_string(player));
                TableScope table;
                ElementHooks hooks;
                Field field(mode);
                UnitBattle& b = field.b;
                registerEffectComponents();
                b.AddEffectTemplate("ElementFit");
                // Spawned from the last part to the first but inserted at the front, so this
                // vector ends in recipe order while the team list is reversed. Places follow the
                // recipe index: -12, -10.5, -9 and -7.5 for the four parts of the chrome
                // elemental.
                std::vector<Element*> parts;
                // Listed last part first: the list order must not decide who pays.
                for (std::size_t i = r.parts.size(); i-- > 0;) {
                    parts.insert(parts.begin(), &SpawnElement(b, r.parts[i], -12.0f + 1.5f * static_cast<float>(i), player));
                }
                // References, not copies: the checks further down read the player's live figures
                // after the merge has changed them.
                std::int32_t& gold = player == 1 ? b.friendly->gold : b.friendly->gold2;
                std::int32_t& population = player == 1 ? b.friendly->population : b.friendly->population2;
                // The extra 40 makes the payment exact: only a single charge of the full price
                // leaves 40 at the end.
                gold = r.cost + 40;
                std::int32_t partsPopulation = 0;
                // Summed now, because by the time the result is checked the partners are dead and
                // off the list.
                for (Element* e : parts) partsPopulation += e->population();
                const std::int32_t populationBefore = population;

                ASSERT_TRUE(b.friendly->QueueUnit(r.made, false, player));
                // Only the first part carries the target kind; the others stay at NONE. Yet all of
                // them stop being free, since CanFit turns false for each partner from the moment
                // the request is accepted.
                ASSERT_EQ(parts[0]->fitTargetType, r.made);
                for (std::size_t i = 1; i < parts.size(); ++i) EXPECT_EQ(parts[i]->fitTargetType, T::NONE);
                for (Element* e : parts) EXPECT_FALSE(e->CanFit());
                // Nothing is paid until they meet.
                EXPECT_EQ(gold, r.cost + 40);

                // Positions are compared in fixed point, where 4096 is one unit. The start value
                // matters only if the loop below never runs.
                const FixedPoint::VInt3 carrierAt(parts[0]->Position());
                FixedPoint::VInt3 lastAt = carrierAt;
                int steps = 0;
                // The payer leaving the team list is the sign that the merge has happened. Its
                // position is noted before each step, so afterwards it holds where the payer stood
                // going into the step that merged it. The cap of 900 turns a merge that never
                // happens into a failed check instead of an endless loop.
                for (; steps < 900 && Listed(*b.friendly, parts[0]); ++steps) {
                    lastAt = FixedPoint::VInt3(parts[0]->Position());
                    Step(b);
                }
                ASSERT_LT(steps, 900) << "the partners never met";
                // A completed merge ends the partners as dead units but leaves contiuneFit true,
                // unlike a partner killed on the way, whose flag drops. CanFit is true again
                // because the engagement is over, even though the unit is gone.
                for (Element* e : parts) {
                    EXPECT_FALSE(Listed(*b.friendly, e));
                    EXPECT_TRUE(e->IsDead());
                    EXPECT_TRUE(e->contiuneFit);
                    EXPECT_TRUE(e->CanFit());
                }
                EXPECT_EQ(gold, 40);
                // The merge swaps population: what the partners held is given back and the merged
                // kind's share is taken, so nothing stays counted twice.
                EXPECT_EQ(population, populationBefore - partsPopulation + Element::MergePopulation(r.made));
                const std::vector<Unit*> made = OfKind(player == 1 ? b.friendly->unitsTeam1 : b.friendly->unitsTeam2, r.made);
                ASSERT_EQ(made.size(), 1u);
                EXPECT_EQ(made[0]->teamPlayerId, player);
                // Made where the paying partner stood in its last step (it may move a little after).
                EXPECT_LT((FixedPoint::VInt3(made[0]->Position()) - lastAt).magnitude(), 4096);
                EXPECT_TRUE(hooks.refusals.empty());
            }
        }
    }
}

// Only the first free elemental of each kind in the player's list is taken, and a missing
// partner starts nothing.
TEST(ElementMerge, TakesTheFirstFreePartnerOfEachKindAndNothingWithoutOne) {
    TableScope table;
    Field field;
    UnitBattle& b = field.b;
    Element& fire1 = SpawnElement(b, T::ELEMENT_FIRE, -12.0f);
    Element& fire2 = SpawnElement(b, T::ELEMENT_FIRE, -11.0f);
    // An air elemental of team player 2 is no partner of player 1.
    Element& other = SpawnElement(b, T::ELEMENT_AIR, -10.0f, 2);
    // Far more than the storm's 350, so a refusal in this test can only come from the lack of a
    // partner, not from the gold.
    b.friendly->gold = 5000;
    b.friendly->QueueUnit(T::ELEMENT_FIRE_STORM, false, 1);
    EXPECT_TRUE(fire1.CanFit());
    EXPECT_TRUE(fire2.CanFit());
    EXPECT_TRUE(other.CanFit());

    Element& air = SpawnElement(b, T::ELEMENT_AIR, -9.0f);
    // Now an air elemental of player 1 exists, so the same request succeeds. The first fire in the
    // list is taken and the second stays free, although the second stands closer to the new
    // partner.
    b.friendly->QueueUnit(T::ELEMENT_FIRE_STORM, false, 1);
    EXPECT_FALSE(fire1.CanFit());
    EXPECT_TRUE(fire2.CanFit());
    EXPECT_FALSE(air.CanFit());
    // The payer's list has four places, enough for the largest recipe. It begins with the payer
    // itself, then the partners in recipe order, and the places that are not needed stay null.
    EXPECT_EQ(fire1.fitUnits, (std::vector<Unit*>{&fire1, &air, nullptr, nullptr}));
    // Each walks to the other.
    EXPECT_EQ(fire1.FitPartner(), &air);
    EXPECT_EQ(air.FitPartner(), &fire1);
    // The air elemental is taken: a second request finds no free partner.
    b.friendly->QueueUnit(T::ELEMENT_FIRE_STORM, false, 1);
    EXPECT_TRUE(fire2.CanFit());
}

// A merge that cannot be paid when the partners meet frees every partner, spends nothing and
// makes nothing, whichever partner's step comes first in the frame.
TEST(ElementMerge, WithoutTheGoldEveryPartnerStaysOnTheFieldAndNothingIsSpent) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        // Partners take their steps one after another, so the one that finds the meeting first
        // depends on the list. Both orders must end the same way: one refusal, and nobody left
        // engaged or dead.
        for (bool payerListedFirst : {true, false}) {
            SCOPED_TRACE(std::string(ModeName(mode)) + (payerListedFirst ? " payer first" : " payer last"));
            TableScope table;
            ElementHooks hooks;
            Field field(mode);
            UnitBattle& b = field.b;
            Element* fire = nullptr;
            Element* air = nullptr;
            if (payerListedFirst) {
                fire = &SpawnElement(b, T::ELEMENT_FIRE, -12.0f);
                air = &SpawnElement(b, T::ELEMENT_AIR, -10.5f);
            } else {
                air = &SpawnElement(b, T::ELEMENT_AIR, -10.5f);
                fire = &SpawnElement(b, T::ELEMENT_FIRE, -12.0f);
            }
            b.friendly->gold = kStormGold + 100;
            ASSERT_TRUE(b.friendly->QueueUnit(T::ELEMENT_FIRE_STORM, false, 1));
            // The gold is spent elsewhere before they meet.
            b.friendly->gold = kStormGold - 1;
            // The fire elemental becoming free again is the only sign that the merge was given up,
            // since a failed merge leaves it alive and listed.
            for (int i = 0; i < 900 && !fire->CanFit(); ++i) Step(b);
            ASSERT_TRUE(fire->CanFit()) << "the merge never settled";
            // Sixty more steps show that the outcome holds: a partner that died late, or a refusal
            // repeated in every frame, would break the checks that follow.
            for (int i = 0; i < 60; ++i) Step(b);
            for (Element* e : {fire, air}) {
                EXPECT_TRUE(Listed(*b.friendly, e));
                EXPECT_FALSE(e->IsDead());
                EXPECT_TRUE(e->gameObject().activeSelf());
                EXPECT_TRUE(e->CanFit());
                EXPECT_EQ(e->fitTargetType, T::NONE);
            }
            // Still one short of the price, which shows that no part of it was taken before the
            // refusal.
            EXPECT_EQ(b.friendly->gold, kStormGold - 1);
            EXPECT_TRUE(OfKind(b.friendly->units, T::ELEMENT_FIRE_STORM).empty());
            // The local side hears and sees why.
            EXPECT_EQ(hooks.refusals, (std::vector<BuildRefusal>{BuildRefusal::GOLD}));
        }
    }
}

TEST(ElementMerge, APartnerKilledOnTheWayEndsTheMergeForTheOthers) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(ModeName(mode));
        TableScope table;
        Field field(mode);
        UnitBattle& b = field.b;
        Element& fire = SpawnElement(b, T::ELEMENT_FIRE, -14.0f);
        // Six units apart, so the single step below starts the walk without letting the two meet
        // before the kill.
        Element& air = SpawnElement(b, T::ELEMENT_AIR, -8.0f);
        b.friendly->gold = 5000;
        ASSERT_TRUE(b.friendly->QueueUnit(T::ELEMENT_FIRE_STORM, false, 1));
        Step(b);
        // Killing a partner clears its contiuneFit at once. The survivor learns of it in its own
        // later steps, hence the ten steps before it is expected to be free again.
        air.Kill(false, 1.0f, false, nullptr);
        EXPECT_FALSE(air.contiuneFit);
        for (int i = 0; i < 10; ++i) Step(b);
        EXPECT_TRUE(fire.CanFit());
        EXPECT_FALSE(fire.IsDead());
        EXPECT_TRUE(Listed(*b.friendly, &fire));
        // The whole amount is still there, because payment is due only when the partners meet.
        EXPECT_EQ(b.friendly->gold, 5000);
        EXPECT_TRUE(OfKind(b.friendly->units, T::ELEMENT_FIRE_STORM).empty());
    }
}

// A merging elemental walks to its partner and leaves an enemy in reach alone.
TEST(ElementMerge, AMergingElementalDoesNotFight) {
    TableScope table;
    Field field;
    UnitBattle& b = field.b;
    Element& earth = SpawnElement(b, T::ELEMENT_EARTH, -12.0f);
    Element& water = SpawnElement(b, T::ELEMENT_WATER, -6.0f);
    Unit& enemy = b.SpawnEnemy(T::ZAZEVOVARO, {-11.0f, -3.5f, 0.0f});
    enemy.IsAiDisabled(true);
    b.friendly->gold = 0;  // they will give up when they meet
    // Accepted with no gold at all: a merge request needs free partners, and the price is looked
    // at only when they meet.
    ASSERT_TRUE(b.friendly->QueueUnit(T::ELEMENT_TREE, false, 1));
    const float health = enemy.health;
    // The enemy stands one unit ahead of the earth elemental, between it and its partner.
    // Untouched health and both partners having moved towards each other show that walking goes
    // before fighting.
    for (int i = 0; i < 30; ++i) b.Frame();
    EXPECT_FALSE(earth.IsAttacking(false));
    EXPECT_EQ(enemy.health, health);
    EXPECT_GT(earth.Position().x, -12.0f);
    EXPECT_LT(water.Position().x, -6.0f);
}

// ---------------------------------------------------------------- air

ElementSkin& MakeSkin(engine::World& world, const std::string& name, std::int32_t kind,
                      std::vector<ElementSkin::SlotMapping> slots = {}) {
    // The skin is a component of an object in the battle's world, so it lives as long as that
    // world and the hooks may hold a bare pointer to it. The name goes to both the object and the
    // skin.
    ElementSkin& s = world.createObject(name).addComponent<ElementSkin>();
    s.unitType = kind;
    s.skinname = name;
    s.shouldUseConfig = true;
    s.slotMappings = std::move(slots);
    return s;
}

TEST(ElementAir, CallsLightningOnTheNearestEnemiesAheadOneOrTwoWithTheBalloon) {
    struct Case {
        bool balloon;
        std::int32_t struck;
    };
    for (const Case c : {Case{false, 1}, Case{true, 2}}) {
        SCOPED_TRACE(c.balloon ? "balloon" : "plain");
        ElementHooks hooks;
        Field field;
        UnitBattle& b = field.b;
        // Set before the spawn, so that the elemental wears it from the beginning. The spelling of
        // the name belongs to the rule that gives the second strike and the faster attack.
        if (c.balloon) hooks.skin = &MakeSkin(b.world, "ballon", static_cast<std::int32_t>(T::ELEMENT_AIR));
        auto& air = static_cast<ElementAir&>(SpawnElement(b, T::ELEMENT_AIR, -10.0f));
        air.IsAiDisabled(true);
        EXPECT_FLOAT_EQ(air.DetermineAttackSpeed(), c.balloon ? 1.5f : 1.0f);
        std::vector<Unit*> ahead;
        // Three targets at distances 2, 3 and 4, one more than even the balloon may strike, so the
        // count shows the limit and not a shortage of enemies.
        for (float x : {-8.0f, -7.0f, -6.0f}) {
            ahead.push_back(&b.SpawnEnemy(T::ZAZEVOVARO, {x, -3.5f, 0.0f}));
            ahead.back()->IsAiDisabled(true);
        }
        // One unit away, nearer than any enemy ahead. If the facing were ignored it would be the
        // first choice, so its full health proves that the direction is respected.
        Unit& behind = b.SpawnEnemy(T::ZAZEVOVARO, {-11.0f, -3.5f, 0.0f});
        behind.IsAiDisabled(true);
        air.FaceDirection(1.0f);
        // No attack is started here, so the once-per-attack flag is cleared by hand; the first Hit
        // uses it up and the second must do nothing.
        air.hasHit = false;
        air.Hit();
        air.Hit();  // once per attack
        for (int i = 0; i < 90; ++i) b.Frame();
        std::int32_t struck = 0;
        for (Unit* u : ahead) struck += u->health < u->MaxHealth() ? 1 : 0;
        EXPECT_EQ(struck, c.struck);
        EXPECT_EQ(behind.health, behind.MaxHealth());
    }
}

TEST(ElementAir, OnlyThePlayersAirElementalTakesTheCampaignUpgradeOffline) {
    ElementHooks hooks;
    hooks.levels["elementAir_attack"] = 2;
    Field field;
    UnitBattle& b = field.b;
    auto& mine = static_cast<ElementAir&>(SpawnElement(b, T::ELEMENT_AIR, -10.0f));
    auto& theirs = static_cast<ElementAir&>(b.SpawnEnemy(T::ELEMENT_AIR));
    const float d = mine.attackDamage;
    // Offline each level adds a fifth and the sum is rounded down. A base damage of 12 at level 2
    // would be 16.8 and so 16, while the enemy's elemental stays at 12.
    EXPECT_EQ(mine.GetAttackDamage(), static_cast<std::int32_t>(std::floor(d + d * 0.2f * 2.0f)));
    EXPECT_EQ(theirs.GetAttackDamage(), static_cast<std::int32_t>(std::floor(d)));
}

TEST(ElementAir, InAMatchTheUpgradeIsTheLoadoutsAndTheCallLandsTwoSecondsIntoTheAttack) {
    Field field(BattleMode::Match);
    UnitBattle& b = field.b;
    MatchManager::instance().players.Slot(1, 1).upgrades["elementAir_attack"] = 3;
    auto& air = static_cast<ElementAir&>(SpawnElement(b, T::ELEMENT_AIR, -10.0f));
    air.IsAiDisabled(true);
    // The match works in whole 1/4096 parts, with 819 standing for a fifth, rounded down. A base
    // damage of 10 is 40960; each level adds 8190, three give 65530, and the division leaves 15
    // where exact arithmetic would give 16. The expected value must therefore be built the same
    // way.
    const std::int64_t a = FixedPoint::FloatToFix64(air.attackDamage);
    const auto expected = static_cast<std::int32_t>((a + 3 * (a * 819 / 4096)) / 4096);
    EXPECT_EQ(air.GetAttackDamage(), expected);

    Unit& enemy = b.SpawnEnemy(T::ZAZEVOVARO, {-6.0f, -3.5f, 0.0f});
    enemy.IsAiDisabled(true);
    air.FaceDirection(1.0f);
    air.Attack();
    ASSERT_TRUE(air.IsAttacking(false));
    EXPECT_EQ(air.unitStatus->GetState(0), UnitStatus::ATTACK);
    const float health = enemy.health;
    // Taken right after the attack begins, so the difference is the time into the attack. The loop
    // gives up after three seconds, and the tolerance of 0.06 s is a little more than one logic
    // frame, the finest step at which damage can appear.
    const float started = MatchHandle::time();
    while (enemy.health == health && MatchHandle::time() - started < 3.0f) b.LogicFrames(1);
    EXPECT_NEAR(MatchHandle::time() - started, 2.0f, 0.06f);
    EXPECT_GT(health - enemy.health, 0.0f);
}

// ---------------------------------------------------------------- fire

TEST(ElementFire, ThrowsAHomingFireballFromAboveItsFeetFasterWithTheLavaSkin) {
    for (bool lava : {false, true}) {
        SCOPED_TRACE(lava ? "lava" : "plain");
        ElementHooks hooks;
        hooks.levels["elementFire_attack"] = 2;
        Field field;
        UnitBattle& b = field.b;
        registerEffectComponents();
        engine::TemplateRef shotTemplate = testing_support::ShippedTemplate("projectiles/FireAttack");
        ASSERT_TRUE(shotTemplate);
        // The fireball's pool is set up by hand before anything is thrown, from the same template
        // the game ships.
        Pools::AddEffectPool(&shotTemplate->root());
        if (lava) {
            // One slot is mapped to a named look and one to an empty list, so the skin is applied
            // both with and without something to show.
            hooks.skin = &MakeSkin(b.world, "lava", static_cast<std::int32_t>(T::ELEMENT_FIRE),
                                   {{"torso", {"lava"}}, {"head", {}}});
        }
        auto& fire = static_cast<ElementFire&>(SpawnElement(b, T::ELEMENT_FIRE, -10.0f));
        fire.IsAiDisabled(true);
        // +25 % per level of the upgrade, from the template's damage.
        EXPECT_FLOAT_EQ(fire.attackDamage, fire.originalAttackDamage * 1.5f);
        if (lava) {
            const platform::Slot* torso = fire.skeletonAnimation->skeleton().findSlot("torso");
            ASSERT_TRUE(torso && torso->attachment);
            EXPECT_EQ(torso->attachment->name, "lava");
        }
        Unit& enemy = b.SpawnEnemy(T::ZAZEVOVARO, {-6.0f, -3.5f, 0.0f});
        enemy.IsAiDisabled(true);
        fire.FaceDirection(1.0f);
        fire.hasHit = false;
        fire.Hit();
        // The thrown fireball is listed with the thrower's team, and the second Hit below must
        // leave this count at one.
        ASSERT_EQ(b.friendly->projectiles.size(), 1u);
        auto* shot = dynamic_cast<FireElementAttack*>(b.friendly->projectiles[0]);
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->speed, lava ? FireElementAttack::LAVA_SPEED : FireElementAttack::SPEED);
        EXPECT_FLOAT_EQ(shot->damage, fire.attackDamage);
        EXPECT_EQ(shot->LiveTarget(), &enemy);
        // The elemental's feet are at -3.5, so the shot must start at -2.7.
        EXPECT_NEAR(shot->transform().position().y, -3.5f + 0.8f, 1e-3f);
        fire.Hit();  // once per attack
        EXPECT_EQ(b.friendly->projectiles.size(), 1u);
        // Stops as soon as the target is hurt; 120 frames is only the limit for a shot that never
        // arrives.
        for (int i = 0; i < 120 && enemy.health == enemy.MaxHealth(); ++i) b.Frame();
        EXPECT_LT(enemy.health, enemy.MaxHealth());
    }
}

// Every shipped element skin reads as the skin store reads it, names looks its kind's figure
// has, and shows them.
TEST(ElementSkins, ShippedSkinsDressTheirKinds) {
    const std::filesystem::path dir = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates/skins";
    int skins = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path());
        const auto doc = nlohmann::json::parse(in);
        bool isElementSkin = false;
        // The raw JSON is read only to pick out the templates that hold an ElementSkin; what is
        // then checked comes from the template loader.
        for (const auto& c : doc["components"]) isElementSkin = isElementSkin || c["type"] == "ElementSkin";
        if (!isElementSkin) continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++skins;
        Field field;
        UnitBattle& b = field.b;
        engine::TemplateRef t = testing_support::ShippedTemplate("skins/" + entry.path().stem().string());
        ASSERT_TRUE(t);
        // The template's root is handed out as const, but a unit's current skin is a plain
        // pointer. The component is used in place, not copied.
        auto* skin = const_cast<engine::Object&>(t->root()).getComponent<ElementSkin>();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->Name(), skin->skinname) << "the kinds' rules read either name";
        EXPECT_TRUE(skin->shouldUseConfig);
        ASSERT_FALSE(skin->slotMappings.empty());
        Unit& u = b.SpawnFriendly(static_cast<T>(skin->unitType));
        // There is no hook to choose a skin here, so it is put on by hand and the slots are
        // applied again afterwards; the other way round the figure would keep its old look.
        u.currentSkin = skin;
        u.SetSlotsFromCampaignData(u.skeletonAnimation, false);
        for (const ElementSkin::SlotMapping& m : skin->slotMappings) {
            const platform::Slot* slot = u.skeletonAnimation->skeleton().findSlot(m.slotName);
            ASSERT_NE(slot, nullptr) << m.slotName;
            ASSERT_NE(slot->attachment, nullptr) << m.slotName;
            // The figure shows the first name of each mapping, so every mapping in a shipped skin
            // needs at least one attachment.
            EXPECT_EQ(slot->attachment->name, m.attachments.front()) << m.slotName;
        }
    }
    // Without this, a folder with no element skins would pass, because none of the checks in the
    // loop would have run.
    EXPECT_GE(skins, 3);
}

// ---------------------------------------------------------------- plain elementals

// The plain elementals fight with the unit base's blow on their figures' "Hit" events offline
// and on the match's event times in a match.
TEST(PlainElementals, StrikeAnEnemyInReach) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        for (T kind : {T::ELEMENT_MINER, T::ELEMENT_EARTH, T::ELEMENT_WATER, T::ELEMENT_TREE, T::ELEMENT_LAVA,
                       T::ELEMENT_HURRICANE, T::ELEMENT_CHROME, T::ELEMENT_SCORPION}) {
            SCOPED_TRACE(std::string(ModeName(mode)) + " kind " + std::to_string(static_cast<int>(kind)));
            Field field(mode);
            UnitBattle& b = field.b;
            b.friendly->stance = Team::Stance::ATTACK;
            Element& e = SpawnElement(b, kind, -10.0f);
            // Applied to a reference, typeid gives the object's real class, so this fails if one
            // of these kinds is made as a subclass. Fire and air are left out of the list because
            // they have classes of their own.
            EXPECT_EQ(typeid(e), typeid(Element));
            EXPECT_NE(dynamic_cast<ElementAi*>(e.ai.get()), nullptr);
            // Placed at 60 % of the kind's own reach, so the blow can land without a walk whatever
            // that reach is: a reach of 2 puts the enemy 1.2 away.
            Unit& enemy = b.SpawnEnemy(T::ZAZEVOVARO, {-10.0f + e.attackRange * 0.6f, -3.5f, 0.0f});
            enemy.IsAiDisabled(true);
            e.FaceDirection(1.0f);
            const float health = enemy.health;
            for (int i = 0; i < 240 && enemy.health == health; ++i) Step(b);
            EXPECT_LT(enemy.health, health);
        }
    }
}

// The figure holder carries the size by depth and the facing; the figure itself is not flipped.
TEST(PlainElementals, TheHolderCarriesTheFacingAndTheSize) {
    Field field;
    UnitBattle& b = field.b;
    Element& e = SpawnElement(b, T::ELEMENT_EARTH, -10.0f);
    engine::Transform* holder = e.ScaleTarget();
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder, &e.skeletonAnimation->transform());
    // The sign on the holder is the product of both values: 1 and 1 face right, -1 and 1 face
    // left, and -1 with -1 face right again.
    for (const auto& [facing, dir] : {std::pair{1.0f, 1}, std::pair{-1.0f, 1}, std::pair{-1.0f, -1}}) {
        e.directionFacing = facing;
        e.dir = dir;
        e.UpdateBattleFieldScale();
        e.DirectionFacingUpdate();
        // The size factor depends on the height on the field, so the expected value is taken from
        // the elemental's actual place.
        const float f = BattlefieldPresenter::BattlefieldScale(e.Position().y);
        EXPECT_NEAR(holder->localScale().x, facing * static_cast<float>(dir) * e.scale * f, 1e-4f);
        EXPECT_NEAR(holder->localScale().y, e.scale * f, 1e-4f);
        EXPECT_GT(e.skeletonAnimation->transform().localScale().x, 0.0f);
    }
}

// ---------------------------------------------------------------- figures

// Every attack of every elemental's figure carries one "Hit" at the time the match's table
// gives for it, inside the attack state a match records (6/10 of the animation for the air
// elemental, 8/10 for the others).
TEST(ElementFigures, HitEventsMatchTheMatchTimesAndFallInsideTheAttackState) {
    Field field;
    UnitBattle& b = field.b;
    for (T kind : {T::ELEMENT_MINER, T::ELEMENT_EARTH, T::ELEMENT_FIRE, T::ELEMENT_WATER, T::ELEMENT_AIR,
                   T::ELEMENT_TREE, T::ELEMENT_LAVA, T::ELEMENT_HURRICANE, T::ELEMENT_CHROME, T::ELEMENT_SCORPION}) {
        SCOPED_TRACE("kind " + std::to_string(static_cast<int>(kind)));
        Element& e = SpawnElement(b, kind, -10.0f);
        ASSERT_TRUE(e.skeletonAnimation && e.skeletonAnimation->hasSkeleton());
        ASSERT_FALSE(e.attackAnimations.empty());
        for (const std::string& name : e.attackAnimations) {
            SCOPED_TRACE(name);
            const auto animation = e.skeletonAnimation->skeleton().data().findAnimation(name);
            ASSERT_NE(animation, nullptr);
            int hits = 0;
            for (const auto& ev : animation->events) {
                if (ev.name != "Hit") continue;
                ++hits;
                // Compared exactly, with the time cut to whole 1/4096 s as the table holds it: an
                // event at 0.5 s must be listed as 2048. Moving an event in a figure therefore
                // means changing the table too.
                EXPECT_EQ(static_cast<std::int32_t>(ev.time * 4096.0f), UnitStatus::AnimationEventTime(name, kind));
            }
            EXPECT_EQ(hits, 1);
            const std::int64_t length = static_cast<std::int64_t>(animation->duration * 4096.0f);
            // An animation of one second, 4096, leaves a state of 2457 for the air elemental and
            // 3276 for the others. The blow must come strictly before that, while the attack state
            // still stands.
            const std::int64_t state = kind == T::ELEMENT_AIR ? length * 6 / 10 : length * 8 / 10;
            EXPECT_LT(UnitStatus::AnimationEventTime(name, kind), state);
        }
        for (const std::string& name : {e.standAnimations.front(), e.runAnimations.front()})
            EXPECT_NE(e.skeletonAnimation->skeleton().data().findAnimation(name), nullptr) << name;
    }
}

}  // namespace
