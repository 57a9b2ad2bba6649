// A unit's creation from the pool and its per-spawn set-up: the match random draws in
// order, what a second spawn of the same object repeats, multipliers, maximum health,
// visibility, the setup pose, animation playing and events, selection, generals, cost,
// skins and equipment slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/core/match/unit_status.h"
#include "battle/core/structures/fog.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/selected_unit.h"
#include "battle/core/units/side_colours.h"
#include "engine/physics/collider_2d.h"
#include "progress/campaign_data.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

// ---------------------------------------------------------------- creation

TEST_F(UnitFixture, SpawnGivesAnInitialisedUnitOnItsSide) {
    // The pool supplies the object and the spawn runs its set-up, so this one call must leave the
    // unit ready to use. The checks below cover the side, the figure, full health and the AI's
    // link back to its unit.
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    EXPECT_TRUE(u.hasInited);
    EXPECT_EQ(u.team, battle.friendly.get());
    EXPECT_EQ(u.type, UnitType::ZAZEVOVARO);
    ASSERT_NE(u.skeletonAnimation, nullptr);
    // The figure is a child of the unit's object, so it moves with the unit. skeletonRenderer and
    // skeletonAnimation must name the same component, because code that sets something through one
    // pointer expects to see it through the other.
    EXPECT_TRUE(u.skeletonAnimation->gameObject().transform().isChildOf(u.transform()));
    EXPECT_EQ(u.skeletonRenderer, u.skeletonAnimation);
    EXPECT_EQ(u.skeletonRenderer->sortingLayerName(), "Stage");
    EXPECT_FLOAT_EQ(u.health, u.MaxHealth());
    EXPECT_FLOAT_EQ(u.lastElectricTime, -100.0f);
    EXPECT_TRUE(u.enabled());
    EXPECT_TRUE(u._shouldTeamController);
    ASSERT_NE(u.ai, nullptr);
    EXPECT_EQ(u.ai->unit, &u);
}

// Templates may give these values of a kind; a template that leaves them out keeps the defaults.
TEST(UnitTemplateFields, TuningValuesComeFromTheTemplate) {
    // This test has no battle fixture, so it registers the component types itself before the
    // template text that names "Unit" is parsed.
    registerUnitComponents();
    // The keys must match the field names letter for letter, including the spelling
    // healthMutliplier. The values differ from one another, so a value read into the wrong field
    // would show up in the checks.
    auto tmpl = engine::Template::parse(R"({"name": "Tuned", "components": [{"type": "Unit", "fields": {
        "healthMutliplier": 1.5, "damageMultiplier": 2.0, "attackRangeMultiplier": 1.25, "canNotBeStunned": true,
        "poisonTimePeriod": 3.0, "hitAnimationAlpha": 0.5, "poisonDamageColor": [0.1, 0.9, 0.2, 1.0],
        "ProtectEndTime": 4.0, "ProtectPower": 0.3}}]})", "tuned");
    ASSERT_TRUE(tmpl) << tmpl.error();
    // The unit is read straight from the template's root. No object is spawned and Init does not
    // run, so what is compared is what parsing alone stored.
    const Unit* u = (*tmpl)->root().getComponent<Unit>();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->healthMutliplier, 1.5f);
    EXPECT_EQ(u->damageMultiplier, 2.0f);
    EXPECT_EQ(u->attackRangeMultiplier, 1.25f);
    EXPECT_TRUE(u->canNotBeStunned);
    EXPECT_EQ(u->poisonTimePeriod, 3.0f);
    EXPECT_EQ(u->hitAnimationAlpha, 0.5f);
    EXPECT_FLOAT_EQ(u->poisonDamageColor.g, 0.9f);
    EXPECT_EQ(u->ProtectEndTime, 4.0f);
    EXPECT_EQ(u->ProtectPower, 0.3f);
}

// The kind asked for and the kind of the pooled object can differ: a CASTLE_ARCHER comes from the
// ARCHER pool. prefabType tells which pool the object belongs to, so it is checked instead of the
// requested type.
TEST_F(UnitFixture, CreateUnitTakesThePoolObjectOfTheKind) {
    struct Case {
        UnitType asked;
        UnitType prefab;
    };
    const Case cases[] = {{UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO},
                          {UnitType::ARCHER, UnitType::ARCHER},
                          {UnitType::CASTLE_ARCHER, UnitType::ARCHER},
                          {UnitType::GIANT, UnitType::GIANT},
                          {UnitType::MINER, UnitType::MINER}};
    for (const Case& c : cases) {
        engine::Object* o = Unit::CreateUnit(c.asked);
        ASSERT_NE(o, nullptr) << static_cast<int>(c.asked);
        const Unit* u = o->getComponent<Unit>();
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->prefabType, c.prefab) << static_cast<int>(c.asked);
        // CreateUnit only hands out an object. The caller must still call Init, as the general
        // tests further down do after filling in their fields.
        EXPECT_FALSE(u->hasInited) << "creation sets nothing";
        // Switching the object off makes it free for the pool again.
        o->setActive(false);
    }
    EXPECT_EQ(Unit::CreateUnit(UnitType::NONE), nullptr);
}

// GetUnitData answers from AssetCache and returns null in two cases: when there is no cache, and
// when the cache has no entry for the kind. The GIANT entry is the prototype itself, so the same
// pointer must come back and not a copy.
TEST_F(UnitFixture, GetUnitDataReadsTheCachedTemplateWithoutSpawning) {
    EXPECT_EQ(Unit::GetUnitData(UnitType::GIANT), nullptr) << "no template cache";
    AssetCache& cache = battle.world.createObject("AssetCache").addComponent<AssetCache>();
    AssetCache::_instance = &cache;
    const Unit* giant = battle.Prototype(UnitType::GIANT)->getComponent<Unit>();
    cache._unitPrefabs[UnitType::GIANT] = giant;
    // The pool's size is noted before the lookups. If GetUnitData took an object by making a new
    // one, the size would differ afterwards.
    const std::size_t pooled = battle.pools->_unitsPool.at(UnitType::GIANT)->pool.size();
    EXPECT_EQ(Unit::GetUnitData(UnitType::GIANT), giant);
    EXPECT_EQ(Unit::GetUnitData(UnitType::MINER), nullptr);
    EXPECT_EQ(battle.pools->_unitsPool.at(UnitType::GIANT)->pool.size(), pooled) << "nothing spawned";
    // _instance is a static pointer to a component in this battle's world. It has to be cleared
    // here, or it would still point there once the fixture and its world are gone.
    AssetCache::_instance = nullptr;
}

// ---------------------------------------------------------------- random draws

// Replays the match random source from a saved counter.
struct Replay {
    // The initialiser list saves the present counter before the constructor body overwrites it. In
    // the tests below, `at` is the counter as it stood before a spawn, so the next Range calls
    // return the numbers that spawn received.
    std::int32_t saved;
    explicit Replay(std::int32_t at) : saved(MatchHandle::RandomTimes()) { MatchHandle::RandomTimes() = at; }
    // Putting the counter back matters inside a loop. Without it the next spawn would go on from
    // the replayed position, not from where the match really stood.
    ~Replay() { MatchHandle::RandomTimes() = saved; }
};

// Order matters as much as the number of draws. Each Range call takes the next number of one
// shared sequence, so a draw added, dropped or moved in the set-up changes the later values too,
// for this unit and for the units after it.
TEST(UnitSetupDraws, FirstSpawnDrawsTheIdleGapThenTheAiThreeInAMatch) {
    UnitBattle battle(BattleMode::Match);
    battle.LogicFrames(2);
    struct Case {
        UnitType kind;
        bool friendly;
        int player;
    };
    const Case cases[] = {{UnitType::ZAZEVOVARO, true, 1}, {UnitType::ARCHER, false, 1}, {UnitType::GIANT, true, 2},
                          {UnitType::MINER, false, 2},     {UnitType::RARUZEZE, true, 1}};
    for (const Case& c : cases) {
        // RandomTimes() gives a reference to the live counter, so the value is copied here before
        // the spawn moves it on.
        const std::int32_t before = MatchHandle::RandomTimes();
        Team& side = c.friendly ? *battle.friendly : *battle.enemy;
        Unit& u = battle.Spawn(c.kind, side, {0.0f, -3.5f, 0.0f}, c.player);
        // A miner's or spear fighter's own AI replaces the base's after the base set-up and draws
        // its three again.
        const bool kindAi = c.kind == UnitType::MINER || c.kind == UnitType::RARUZEZE;
        // An archer's AI takes the plain AI's three over and draws the body height of its first
        // shot (two draws).
        const int shotDraws = c.kind == UnitType::ARCHER ? 2 : 0;
        // The counter is compared modulo 4096, so a wrap between the two readings does no harm:
        // from 4094 to 2 gives (2 - 4094 + 4096) % 4096 = 4. A plain kind takes 1 + 3 = 4 draws,
        // an archer 4 + 2 = 6, and a kind with its own AI 1 + 3 + 3 = 7.
        EXPECT_EQ((MatchHandle::RandomTimes() - before + 4096) % 4096, (kindAi ? 7 : 4) + shotDraws)
            << static_cast<int>(c.kind);

        // The same draws again, in the stated order, give the unit's values.
        Replay replay(before);
        const float g = u.idleAnimationGapTime;
        // The gap is half the base time plus a draw between half and the whole of it, so it lies
        // between g and 1.5 g. With g = 4 it is 2 plus something from 2 to 4, which makes 4 to 6.
        const float gap = g / 2 + MatchHandle::Range(g / 2, g);
        float safety = MatchHandle::Range(0.0f, 3.0f);
        float middleX = MatchHandle::Range(-1.0f, 1.0f);
        float middleY = MatchHandle::Range(-1.0f, 1.0f);
        // The first three draws went to the base AI, which is then replaced. They must still be
        // taken here to reach the right place in the sequence, and the second three overwrite them
        // because those are the values the unit's final AI holds.
        if (kindAi) {
            safety = MatchHandle::Range(0.0f, 3.0f);
            middleX = MatchHandle::Range(-1.0f, 1.0f);
            middleY = MatchHandle::Range(-1.0f, 1.0f);
        }
        // Exact equality is meant here. The same counter and the same arithmetic must give the
        // same bits, so a tolerance would only hide a draw that came from elsewhere.
        EXPECT_EQ(u._nextIdleAnimationGapTime, gap) << static_cast<int>(c.kind);
        EXPECT_EQ(u.ai->safetyOffset, safety);
        EXPECT_EQ(u.ai->middleOffsetX, middleX);
        EXPECT_EQ(u.ai->middleOffsetY, middleY);
        EXPECT_FLOAT_EQ(u._lastIdleAnimationPlayTime, MatchHandle::time());
    }
}

// The idle gap is drawn once in an object's life and kept through later spawns, while the AI is
// built anew each time. A respawn therefore takes 3 draws where the first spawn of this kind took
// 4.
TEST(UnitSetupDraws, ARespawnDrawsOnlyForItsNewAi) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    const float gap = u._nextIdleAnimationGapTime;
    u.gameObject().setActive(false);
    const std::int32_t before = MatchHandle::RandomTimes();
    Unit& again = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    // The rest of the test only means something if both spawns gave the same object, so a
    // different one stops it here.
    ASSERT_EQ(&again, &u) << "the pool hands out the free object again";
    EXPECT_EQ((MatchHandle::RandomTimes() - before + 4096) % 4096, 3);
    EXPECT_EQ(u._nextIdleAnimationGapTime, gap);
    // Had the respawn drawn an idle gap first, safetyOffset would match the second number after
    // `before`, not the first.
    Replay replay(before);
    EXPECT_EQ(u.ai->safetyOffset, MatchHandle::Range(0.0f, 3.0f));
}

// Offline set-up also picks an idle gap and AI offsets, but it must not take them from the match
// counter. An unchanged counter shows that the two sources are kept apart.
TEST_F(UnitFixture, OfflineSpawnsLeaveTheMatchSourceAlone) {
    const std::int32_t before = MatchHandle::RandomTimes();
    battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    battle.SpawnEnemy(UnitType::GIANT);
    EXPECT_EQ(MatchHandle::RandomTimes(), before);
}

TEST(UnitSetupDraws, TwoMatchesSpawningAlikeGetTheSameUnits) {
    // Each run builds its own match and sets the counter to 0 before the first frame, so both
    // begin at the same place. The three spawns add four values each, and the two lists of twelve
    // floats must be equal without tolerance.
    auto run = [] {
        UnitBattle battle(BattleMode::Match);
        MatchHandle::RandomTimes() = 0;
        battle.LogicFrames(1);
        std::vector<float> values;
        for (UnitType k : {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER}) {
            Unit& u = battle.SpawnFriendly(k);
            values.insert(values.end(), {u._nextIdleAnimationGapTime, u.ai->safetyOffset, u.ai->middleOffsetX,
                                         u.ai->middleOffsetY});
        }
        return values;
    };
    EXPECT_EQ(run(), run());
}

// ---------------------------------------------------------------- respawn

TEST_F(UnitFixture, ASecondInitRepeatsOnlyThePerSpawnSteps) {
    // Init has two kinds of work: steps done once per object, such as the health bar, the unit
    // count and the event subscription, and steps done at every spawn. The test dirties the
    // per-spawn state, respawns the object, and checks which values were reset and which were
    // kept.
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    battle.Frame();
    HealthBar* bar = u.healthBar;
    ASSERT_NE(bar, nullptr);
    MemoryManager& memory = *battle.controller->memoryManager;
    EXPECT_EQ(memory.units, 1);
    EXPECT_EQ(memory.unitActives, 1);
    // These values are set to something a fresh unit does not have. A reset that Init left out
    // would then be seen as a leftover from the unit's former life.
    u.health = 3.0f;
    u.unitStatus->SetState(UnitStatus::ATTACK, "Zazevovaro-Attack1", 4096, 1);
    u.ai->target = &u;
    u.isSpawnedAsReinforcement = true;
    u._doesAlwaysAttack = true;
    u.poisonPerPeriod = 5;
    int events = 0;
    // The present handler is copied and wrapped in one that counts. If the second Init assigned a
    // new handler, the wrapper would be lost and the count would stay 0. The wrapper passes the
    // event on, so the unit still receives it.
    const auto onEvent = u.skeletonAnimation->state().onEvent;
    u.skeletonAnimation->state().onEvent = [&events, onEvent](TrackEntry& t, const AnimationEvent& e) {
        ++events;
        onEvent(t, e);
    };

    u.gameObject().setActive(false);
    Unit& again = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    ASSERT_EQ(&again, &u);
    EXPECT_EQ(u.healthBar, bar) << "no second bar";
    EXPECT_EQ(u.gameObject().getComponentsInChildren<HealthBar>(true).size(), 1u);
    EXPECT_EQ(memory.units, 1) << "counted once as a unit";
    EXPECT_EQ(memory.unitActives, 2) << "counted again as active";
    EXPECT_EQ(u.unitStatus->GetState(1), UnitStatus::NONE) << "fresh timeline";
    EXPECT_EQ(u.ai->target, nullptr) << "fresh AI";
    EXPECT_FLOAT_EQ(u.health, u.MaxHealth());
    EXPECT_FALSE(u.isSpawnedAsReinforcement);
    EXPECT_FALSE(u._doesAlwaysAttack);
    EXPECT_EQ(u.poisonPerPeriod, 0);
    // The handler wrapped above is still the one subscribed: Init did not re-subscribe.
    AnimationEvent step;
    step.name = "Step";
    // The handler takes the entry by reference, so track 0 must have a current animation. The
    // setup pose of the second spawn has just put one there.
    u.skeletonAnimation->state().onEvent(*u.skeletonAnimation->state().getCurrent(0), step);
    EXPECT_EQ(events, 1);
}

TEST_F(UnitFixture, SetAsReinforcementLastsUntilTheNextSpawn) {
    Unit& u = battle.SpawnFriendly(UnitType::MINER);
    u.SetAsReinforcement();
    EXPECT_TRUE(u.isSpawnedAsReinforcement);
    // Init is called directly on the live unit, without a trip through the pool. The reinforcement
    // mark must therefore be set after Init, since setting it before would be undone.
    u.Init(battle.friendly.get());
    EXPECT_FALSE(u.isSpawnedAsReinforcement);
}

// ---------------------------------------------------------------- health

TEST_F(UnitFixture, SetMultipliersCountsZeroAsOne) {
    struct Case {
        float health, damage;
        float wantHealth, wantDamage;
    };
    // Zero stands for "not given" and becomes 1, separately for each of the two factors. {2, 0}
    // thus yields health 2 and damage 1, and 0.5 stays 0.5 because only zero is replaced.
    const Case cases[] = {{0, 0, 1, 1}, {2, 0, 2, 1}, {0, 3, 1, 3}, {0.5f, 1.5f, 0.5f, 1.5f}};
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    for (const Case& c : cases) {
        // Health is lowered first, so the checks below show that SetMultipliers also refills it to
        // the new maximum and does not leave the old amount in place.
        u.health = 1.0f;
        u.SetMultipliers(c.health, c.damage);
        EXPECT_FLOAT_EQ(u.healthMutliplier, c.wantHealth);
        EXPECT_FLOAT_EQ(u.damageMultiplier, c.wantDamage);
        EXPECT_FLOAT_EQ(u.health, u.MaxHealth());
        EXPECT_FLOAT_EQ(u.health, u.maxHealth * c.wantHealth);
    }
}

TEST_F(UnitFixture, DeadAtOrBelowOneFixedPointStep) {
    struct Case {
        float health;
        bool dead;
    };
    // Health is judged in steps of 1/4096. 0.0001 is about 0.41 of a step and counts as dead,
    // although it is above zero, while exactly one step still counts as alive.
    const Case cases[] = {{0.0001f, true}, {1.0f / 4096, false}, {0.0f, true}, {-5.0f, true}, {100.0f, false}};
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    for (const Case& c : cases) {
        u.health = c.health;
        EXPECT_EQ(u.IsDead(), c.dead) << c.health;
    }
}

TEST(UnitMaxHealth, DifficultyAppliesOfflineToTheEnemyOnlyAndSkinsAddAFifth) {
    struct Case {
        BattleMode mode;
        bool enemy;
        bool extraHealthSkin;
        float healthMultiplier;
        int want4096;  // the maximum in 1/4096, each product cut toward zero
    };
    // Factors are cut to whole 1/4096 steps before they multiply. The skin's 1.2 becomes 4915
    // steps (4915.2 cut), so 100 health gives 491500, just under 120. The factor 0.333 becomes
    // 1363 steps and gives 136300. An offline enemy with factor 2 and the skin has 100 * 1.5 * 2 =
    // 300, then 300 * 4915 = 1474500.
    const Case cases[] = {
        {BattleMode::Offline, true, false, 1, 150 * 4096},  {BattleMode::Offline, false, false, 1, 100 * 4096},
        {BattleMode::Match, true, false, 1, 100 * 4096},    {BattleMode::Offline, false, true, 1, 491500},
        {BattleMode::Offline, true, true, 2, 1474500},      {BattleMode::Match, false, true, 1, 491500},
        {BattleMode::Offline, false, false, 0.333f, 136300},
    };
    for (const Case& c : cases) {
        UnitBattle battle(c.mode);
        // The difficulty factor is set in every case, also where it must have no effect. The
        // friendly and match rows therefore prove that it is left out, not that it was missing.
        battle.level->difficultyModifiers.health = 1.5f;
        Unit& u = c.enemy ? battle.SpawnEnemy(UnitType::ZAZEVOVARO) : battle.SpawnFriendly(UnitType::ZAZEVOVARO);
        u.maxHealth = 100.0f;
        u.healthMutliplier = c.healthMultiplier;
        Skin skin;
        skin.hasExtraHealth = c.extraHealthSkin;
        u.currentSkin = &skin;
        EXPECT_EQ(u.MaxHealth(), static_cast<float>(c.want4096 / 4096.0)) << static_cast<int>(c.mode) << c.enemy
                                                                       << c.extraHealthSkin;
        // The skin is a local declared after the battle, so it is destroyed first. The unit must
        // let go of the pointer before that happens.
        u.currentSkin = nullptr;
    }
}

// In a match the bonus depends on canUseSkin as well as on the skin. The flag is read when
// MaxHealth is called: the same unit with the same skin goes from 100 to 491500 / 4096 as soon as
// the flag is switched on.
TEST(UnitMaxHealth, SkinBonusNeedsSkinsToBeOnInTheMatch) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    u.maxHealth = 100.0f;
    Skin skin;
    skin.hasExtraHealth = true;
    u.currentSkin = &skin;
    MatchManager::instance().canUseSkin = false;
    EXPECT_FLOAT_EQ(u.MaxHealth(), 100.0f);
    MatchManager::instance().canUseSkin = true;
    EXPECT_EQ(u.MaxHealth(), static_cast<float>(491500 / 4096.0));
    u.currentSkin = nullptr;
}

// ---------------------------------------------------------------- visibility

TEST_F(UnitFixture, OnlyTheOtherSidesStealthedOrFoggedUnitsHide) {
    engine::Object& fogObject = battle.world.createObject("fog");
    Fog& fog = fogObject.addComponent<Fog>();
    // The fog line lies at x = 5 and direction is 1, so the unit at x = 8 is behind it and the one
    // at x = 2 is not.
    fogObject.transform().setPosition({5.0f, 0.0f, 0.0f});
    struct Case {
        int teamId;      // the local side
        bool friendly;   // the unit's side
        float x;
        bool stealth;
        bool withFog;
        bool hidden;
    };
    const Case cases[] = {
        {1, true, 20, true, true, false},    // the local side is never hidden
        {1, false, 0, false, false, false},  // no fog, no stealth
        {1, false, 0, true, false, true},    // stealth
        {1, false, 8, false, true, true},    // beyond the fog line
        {1, false, 2, false, true, false},   // before it
        {1, false, 2, true, true, true},     // stealth before the line
        {-1, true, 0, true, false, true},    // seen from the other side
        {-1, false, 0, true, false, false},
    };
    for (const Case& c : cases) {
        MatchManager::instance().teamId = c.teamId;
        fog.direction = 1;
        battle.level->fogs = c.withFog ? &fog : nullptr;
        // teamId is set before the spawn, and the position, stealth and fog after it. CanHide
        // works from the present state, so it must be asked last.
        Unit& u = c.friendly ? battle.SpawnFriendly(UnitType::MINER) : battle.SpawnEnemy(UnitType::MINER);
        u.transform().setPosition({c.x, -3.5f, 0.0f});
        u.isInStealth = c.stealth;
        EXPECT_EQ(u.CanHide(), c.hidden) << c.teamId << c.friendly << c.x << c.stealth << c.withFog;
        u.gameObject().setActive(false);
    }
    // teamId belongs to the shared match manager, not to this test's own objects, so it is set
    // back to the value the other tests count on.
    MatchManager::instance().teamId = 1;
    battle.level->fogs = nullptr;
}

// ---------------------------------------------------------------- pose and animation

TEST_F(UnitFixture, OfflineSetupPoseIsTheFirstStandAdvancedATenth) {
    Unit& u = battle.SpawnFriendly(UnitType::MINER);
    const TrackEntry* t = u.skeletonAnimation->state().getCurrent(0);
    ASSERT_NE(t, nullptr);
    // The offline pose is the first name in standAnimations, played once and not looped. Its track
    // time starts at 0.1 and not at 0, and the unit already counts as standing.
    EXPECT_EQ(t->name(), u.standAnimations.front());
    EXPECT_FALSE(t->loop);
    EXPECT_NEAR(t->trackTime(), 0.1f, 1e-6f);
    EXPECT_TRUE(u.IsInStandAnimation());
}

TEST(UnitSetupPose, InAMatchTheTimelineStandsForTheWholeAnimation) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    const UnitStateList* s = u.unitStatus->GetUnitState(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->unitState, UnitStatus::STAND);
    EXPECT_EQ(s->name, "Stand");
    const float length = u.skeletonAnimation->state().getCurrent(0)->duration();
    // Timeline lengths are whole steps of 1/4096 second, cut toward zero. An animation of 1.5
    // seconds would take 6144 steps.
    EXPECT_EQ(s->endTime - s->statrTime, static_cast<std::int32_t>(length * 4096.0));
    EXPECT_TRUE(u.IsInStandAnimation());
    EXPECT_EQ(u.skeletonAnimation->state().getCurrent(0)->trackTime(), 0.0f) << "no offline advance";
}

TEST_F(UnitFixture, PlayAnimationKeepsWhatAlreadyPlaysUnlessForced) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    auto& state = u.skeletonAnimation->state();
    // The arguments after the name are loop, speed, track, queue and force. A null return means
    // that nothing was started, so callers must not use the entry without checking it.
    TrackEntry* run = u.PlayAnimation("Run", true, 1.5f, 0, false, false);
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->loop);
    EXPECT_FLOAT_EQ(run->timeScale, 1.5f);
    // Name and speed are compared together. Asking for "Run" at 1.5 again changes nothing, while
    // 2.0 starts it anew, and force starts it even when both are equal.
    EXPECT_EQ(u.PlayAnimation("Run", true, 1.5f, 0, false, false), nullptr) << "same name and speed";
    EXPECT_NE(u.PlayAnimation("Run", true, 2.0f, 0, false, false), nullptr) << "another speed";
    EXPECT_NE(u.PlayAnimation("Run", true, 2.0f, 0, false, true), nullptr) << "forced";

    // With queue set, the entry waits behind the running one. The repeat test then looks at what
    // is queued, not only at what is playing, so calling this every frame does not pile up
    // entries.
    TrackEntry* queued = u.PlayAnimation("Stand", true, 0.5f, 0, true, false);
    ASSERT_NE(queued, nullptr);
    EXPECT_FLOAT_EQ(queued->timeScale, 0.5f);
    EXPECT_EQ(u.PlayAnimation("Stand", true, 0.5f, 0, true, false), nullptr) << "already queued";
    EXPECT_NE(u.PlayAnimation("Stand", true, 0.5f, 0, true, true), nullptr);

    u.PlayAnimation("Block", false, 1.0f, 1, false, false);
    u.unitStatus->SetState(UnitStatus::BLOCK, "Block", 4096, 1);
    // An empty name is a request to clear the track. It must empty both the skeleton's track 1 and
    // the timeline state on track 1, or the unit would still count as blocking with no animation
    // shown.
    EXPECT_EQ(u.PlayAnimation("", false, 1.0f, 1, false, false), nullptr);
    EXPECT_EQ(state.getCurrent(1), nullptr);
    EXPECT_EQ(u.unitStatus->GetState(1), UnitStatus::NONE);
    // A name the skeleton does not have returns null, just like a repeat does, so the return value
    // alone does not tell the two apart.
    EXPECT_EQ(u.PlayAnimation("NoSuchAnimation", false, 1.0f, 0, false, false), nullptr);
}

// Counts the mining and hit events the base set-up passes on.
class EventUnit : public Unit {
public:
    int hits = 0, mines = 0;
    // The overrides only count and do not call the base class, so no damage or mining happens and
    // the numbers show just which events were passed on.
    void Hit() override { ++hits; }
    void Mine() override { ++mines; }
};

TEST(UnitAnimationEvents, HitAndMineRunOfflineOnlyAndBlockTracksAreIgnored) {
    struct Case {
        BattleMode mode;
        const char* name;
        int track;
        bool hasBlockAnimations;
        int hits, mines;
    };
    // "Hit" in either case and "Cast" all lead to Hit(), and "Mine" leads to Mine(). Events from
    // tracks 1 and 3 are dropped when the unit has block animations. Without them a hit on track 1
    // counts. In a match neither event acts, whatever the track.
    const Case cases[] = {
        {BattleMode::Offline, "Hit", 0, true, 1, 0},  {BattleMode::Offline, "hit", 0, true, 1, 0},
        {BattleMode::Offline, "Cast", 0, false, 1, 0}, {BattleMode::Offline, "Mine", 0, true, 0, 1},
        {BattleMode::Match, "Hit", 0, true, 0, 0},     {BattleMode::Match, "Mine", 0, true, 0, 0},
        {BattleMode::Offline, "Hit", 1, true, 0, 0},   {BattleMode::Offline, "Hit", 1, false, 1, 0},
        {BattleMode::Offline, "Mine", 3, true, 0, 0},  {BattleMode::Offline, "Other", 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        UnitBattle battle(c.mode);
        engine::Object& o = battle.world.createObject("events");
        // The unit is put together by hand and Init is not called. UnitAnimationEvent is called
        // directly, so only its own filter is tested and not the subscription.
        EventUnit& u = o.addComponent<EventUnit>();
        engine::Object& figure = battle.world.createObject("Skeleton");
        figure.transform().setParent(&o.transform());
        auto& skel = figure.addComponent<platform::SkeletonRenderer>();
        skel.setSkeletonAddress("Assets/Skeletons/miner.skeleton.json");
        if (c.hasBlockAnimations) u.blockAnimations = {"Block"};
        // The animation played here does not matter, since the event is made by hand below. The
        // call is needed for an entry that carries the wanted track number.
        TrackEntry* entry = skel.state().setAnimation(c.track, "Stand", true);
        ASSERT_NE(entry, nullptr);
        AnimationEvent e;
        e.name = c.name;
        u.UnitAnimationEvent(entry, &e);
        EXPECT_EQ(u.hits, c.hits) << c.name << " track " << c.track << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(u.mines, c.mines) << c.name << " track " << c.track;
    }
}

TEST_F(UnitFixture, AnimationEventsWithoutEntryOrEventAreSafe) {
    engine::Object& o = battle.world.createObject("events");
    EventUnit& u = o.addComponent<EventUnit>();
    // Block animations are set so that the track filter is active. With a null entry there is no
    // track to judge by, and the event must then be accepted, not dropped.
    u.blockAnimations = {"Block"};
    AnimationEvent e;
    e.name = "Hit";
    u.UnitAnimationEvent(nullptr, &e);  // an event with no track entry is taken
    EXPECT_EQ(u.hits, 1);
    u.UnitAnimationEvent(nullptr, nullptr);
    EXPECT_EQ(u.hits, 1);
    e.name = "Sound";
    e.stringValue = "\r\n";
    u.UnitAnimationEvent(nullptr, &e);  // plays "" at most; nothing breaks
}

TEST_F(UnitFixture, SkeletonEventsReachTheUnit) {
    engine::Object& o = battle.world.createObject("events");
    EventUnit& u = o.addComponent<EventUnit>();
    engine::Object& figure = battle.world.createObject("Skeleton");
    figure.transform().setParent(&o.transform());
    figure.addComponent<platform::SkeletonRenderer>().setSkeletonAddress("Assets/Skeletons/miner.skeleton.json");
    u.standAnimations = {"Stand"};
    // Init subscribes the unit to the skeleton's events. Unlike the tests above, this one depends
    // on that link, because the events come from the animation itself.
    u.Init(battle.friendly.get());
    u.PlayAnimation("Miner-Mine", true, 1.0f, 0, false, true);
    // 120 steps of 1/30 second play four seconds of the looping animation. The exact number of
    // events depends on the skeleton data, so only "more than none" is asked for.
    for (int i = 0; i < 120; ++i) u.skeletonAnimation->step(1.0f / 30);
    EXPECT_GT(u.mines, 0) << "the miner's mining animation raises Mine events";
}

TEST_F(UnitFixture, SelectingAStandingUnitPlaysItsSelectAnimation) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    u.SelectedUnit();
    const TrackEntry* t = u.skeletonAnimation->state().getCurrent(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->name(), "Control-Unit1");
    EXPECT_FALSE(t->loop);

    // The runner is put on "Run" by force, since its setup pose is a stand. Selecting it must
    // leave the run alone, otherwise a moving unit would slide along in its select pose.
    Unit& runner = battle.SpawnFriendly(UnitType::MINER);
    runner.PlayAnimation("Run", true, 1.0f, 0, false, true);
    runner.SelectedUnit();
    EXPECT_EQ(runner.skeletonAnimation->state().getCurrent(0)->name(), "Run") << "only from a stand";
}

TEST(UnitSelection, InAMatchTheTimelineHoldsTheSelectForNineTenths) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    u.SelectedUnit();
    const UnitStateList* s = u.unitStatus->GetUnitState(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->unitState, UnitStatus::UNIT_SELECT);
    const float length = u.skeletonAnimation->state().getCurrent(0)->duration();
    // The state is held for nine tenths of the animation, in 1/4096 seconds and cut toward zero.
    // One second would give 3686 steps (3686.4 cut).
    EXPECT_EQ(s->endTime - s->statrTime, static_cast<std::int32_t>(static_cast<double>(length) * 4096.0 * 9.0 / 10.0));
    EXPECT_FALSE(u.IsInStandAnimation());
}

// The selection star sits under the feet: the local side's gold, the other side's red.
TEST_F(UnitFixture, SelectionStarShowsTheSideAndTheSwooshClears) {
    Unit& mine = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    Unit& theirs = battle.SpawnEnemy(UnitType::ZAZEVOVARO);
    ASSERT_NE(mine.starSlot, nullptr);
    ASSERT_NE(theirs.starSlot, nullptr);
    EXPECT_EQ(mine.starSlot->attachment, nullptr);
    mine.SetStar(true);
    theirs.SetStar(true);
    ASSERT_NE(mine.starSlot->attachment, nullptr);
    ASSERT_NE(theirs.starSlot->attachment, nullptr);
    EXPECT_EQ(mine.starSlot->attachment->name, "Starwdropshadow");
    EXPECT_EQ(theirs.starSlot->attachment->name, "StarEnemy");
    mine.SetStar(false);
    EXPECT_EQ(mine.starSlot->attachment, nullptr);

    ASSERT_NE(mine.swooshSlot, nullptr);
    // The swoosh is put on first, because an empty slot would make the check after RemoveTheSwoosh
    // pass even if that call did nothing.
    mine.skeletonAnimation->skeleton().setAttachment("Swoosh", "Swoosh");
    ASSERT_NE(mine.swooshSlot->attachment, nullptr);
    mine.RemoveTheSwoosh();
    EXPECT_EQ(mine.swooshSlot->attachment, nullptr);
}

TEST_F(UnitFixture, SideColoursFollowTheLocalSide) {
    struct Case {
        int teamId;
        bool friendly;
        bool friendColour;
    };
    // The friend colour goes to a unit whose side equals teamId. With teamId -1 the friendly
    // team's units therefore get the enemy colour, and the other side's units get the friend
    // colour.
    const Case cases[] = {{1, true, true}, {1, false, false}, {-1, true, false}, {-1, false, true}};
    for (const Case& c : cases) {
        MatchManager::instance().teamId = c.teamId;
        Unit& u = c.friendly ? battle.SpawnFriendly(UnitType::MINER) : battle.SpawnEnemy(UnitType::MINER);
        u.friendlyColor = {0.1f, 0.2f, 0.3f, 1};
        u.enemyColor = {0.9f, 0.1f, 0.1f, 1};
        u.replaceColor = {0, 0, 0, 1};
        // The spawn has already run Init with the template's colours. Init is called again so that
        // the colours set above reach the renderer's properties. The red parts 0.1 and 0.9 tell
        // the two apart.
        u.Init(u.team);
        const auto got = u.skeletonAnimation->properties.getColor("_ColorBlackIsReplacedWith");
        ASSERT_TRUE(got.has_value());
        EXPECT_FLOAT_EQ(got->r, c.friendColour ? 0.1f : 0.9f) << c.teamId << c.friendly;
        EXPECT_TRUE(u.skeletonAnimation->properties.getColor("_ColorToReplace").has_value());
        u.gameObject().setActive(false);
    }
    MatchManager::instance().teamId = 1;
}

// Every figure wears its side's colour over its torso, chosen by the side's end of the field,
// so both devices of a match (whichever side they play) paint a side alike.
TEST_F(UnitFixture, EachSideWearsItsOwnColourOnEveryDevice) {
    // The two colours have different types, so they are compared part by part. A tolerance of 0.01
    // leaves room for rounding, and alpha is ignored.
    const auto near = [](const engine::Color& a, const platform::Color& b) {
        return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
    };
    const platform::Color blue = SideColour(1), red = SideColour(-1);
    EXPECT_GT(blue.b, blue.r + 0.3f);
    EXPECT_GT(red.r, red.b + 0.3f);
    for (const int teamId : {1, -1}) {
        MatchManager::instance().teamId = teamId;
        for (const UnitType kind : {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::GIANT}) {
            for (const bool friendly : {true, false}) {
                Unit& u = friendly ? battle.SpawnFriendly(kind) : battle.SpawnEnemy(kind);
                ASSERT_NE(u.skeletonAnimation, nullptr);
                // The wanted colour depends on the side alone and not on teamId. This differs from
                // the replacement colours tested above, which swap when the local side changes.
                const platform::Color want = friendly ? blue : red;
                const auto& overlays = u.skeletonAnimation->slotOverlays();
                // The loops switch each unit off and spawn the same kind again, so objects from
                // the pool come back, at times for the other side. Exactly one overlay means that
                // a respawn replaces the band and does not add a second one.
                ASSERT_EQ(overlays.size(), 1u) << to_string(kind);
                ASSERT_FALSE(overlays[0].shape.parts.empty());
                EXPECT_EQ(overlays[0].shape.parts[0].color, want) << to_string(kind) << " device " << teamId;
                // The band is drawn: some of the figure's triangles carry the side's colour.
                const engine::Mesh& mesh = u.skeletonAnimation->mesh();
                const auto painted = std::count_if(mesh.vertices.begin(), mesh.vertices.end(),
                                                   [&](const engine::Vertex& v) { return near(v.color, want); });
                EXPECT_GT(painted, 0) << to_string(kind);
                u.gameObject().setActive(false);
            }
        }
    }
    MatchManager::instance().teamId = 1;
}

// A general picks units that are of a kind in generalType, belong to its own player and fit within
// generalLeadNums. Each refused unit here fails one of these rules: the fourth fighter is over the
// number, the miner is of the wrong kind, and the last belongs to player 2.
TEST_F(UnitFixture, AGeneralLeadsTheFirstUnitsOfItsKindsUpToItsNumber) {
    std::vector<Unit*> swords;
    for (int i = 0; i < 4; ++i) swords.push_back(&battle.SpawnFriendly(UnitType::ZAZEVOVARO));
    Unit& miner = battle.SpawnFriendly(UnitType::MINER);
    Unit& otherPlayers = battle.Spawn(UnitType::ZAZEVOVARO, *battle.friendly, {0, -3.5f, 0}, 2);
    engine::Object* o = Unit::CreateUnit(UnitType::ZAZEVOVARO_GENERAL);
    ASSERT_NE(o, nullptr);
    Unit& general = *o->getComponent<Unit>();
    // CreateUnit has not run Init, so the general's fields can still be filled in. They must be
    // set before Init, which uses them to choose the units it leads.
    general.isGeneral = true;
    general.generalType = {UnitType::ZAZEVOVARO};
    general.generalLeadNums = 3;
    general.team = battle.friendly.get();
    general.Init(battle.friendly.get());
    ASSERT_NE(general.selectedUnit, nullptr);
    EXPECT_EQ(general.selectedUnit->genreralUnit, &general);
    // The list keeps the order of spawning, and the link goes both ways: each led unit's leader
    // points back to the general.
    EXPECT_EQ(general.generalLeadList, (std::vector<Unit*>{swords[0], swords[1], swords[2]}));
    EXPECT_EQ(swords[2]->leader, &general);
    EXPECT_EQ(swords[3]->leader, nullptr);
    EXPECT_EQ(miner.leader, nullptr);
    EXPECT_EQ(otherPlayers.leader, nullptr);
}

TEST_F(UnitFixture, ARespawnedGeneralLeadsOnlyUnitsOfItsNewLife) {
    Unit& first = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    engine::Object* o = Unit::CreateUnit(UnitType::ZAZEVOVARO_GENERAL);
    ASSERT_NE(o, nullptr);
    Unit& general = *o->getComponent<Unit>();
    general.isGeneral = true;
    general.generalType = {UnitType::ZAZEVOVARO};
    // With room for a single unit, an entry left over from the former life would take the only
    // place and the new unit would not be led.
    general.generalLeadNums = 1;
    general.Init(battle.friendly.get());
    ASSERT_EQ(general.generalLeadList, std::vector<Unit*>{&first});
    // The led unit leaves the side; the general is pooled and spawned again.
    std::erase(battle.friendly->units, &first);
    std::erase(battle.friendly->unitsTeam1, &first);
    Unit& second = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    general.Init(battle.friendly.get());
    EXPECT_EQ(general.generalLeadList, std::vector<Unit*>{&second});
}

TEST(UnitMatchBody, ADestroyedUnitLeavesTheMatchBodyList) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::MINER);
    ASSERT_NE(u.analogPhysics, nullptr);
    // The lambda looks for the unit's own body by pointer. The list is shared by the whole match,
    // so its size would say nothing about this unit.
    const auto count = [&] { return std::count(MatchHandle::analogPhysics().begin(), MatchHandle::analogPhysics().end(), u.analogPhysics); };
    EXPECT_EQ(count(), 1) << "listed once, when the object was made";
    // The object goes back to the pool and is spawned again. The body was listed when the object
    // was made, so this second Init must not add it once more, or the list would hold it twice.
    u.gameObject().setActive(false);
    battle.SpawnFriendly(UnitType::MINER);
    EXPECT_EQ(count(), 1) << "a respawn does not list it again";
    std::erase(battle.friendly->units, &u);  // off the side first, as a removed unit is
    std::erase(battle.friendly->unitsTeam1, &u);
    engine::Object::destroyImmediate(&u.gameObject());
    EXPECT_EQ(std::find(MatchHandle::analogPhysics().begin(), MatchHandle::analogPhysics().end(), u.analogPhysics),
              MatchHandle::analogPhysics().end());
    battle.LogicFrames(2);  // the physics pass walks the list safely
}

TEST(UnitMatchBody, InAMatchTheObjectKeepsNoEnginePhysics) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    EXPECT_EQ(u.rigidbody2d, nullptr);
    EXPECT_EQ(u.collider2d, nullptr);
    EXPECT_EQ(u.boxCollider2d, nullptr);
    EXPECT_TRUE(u.gameObject().getComponentsInChildren<engine::Collider2D>(true).empty());
}

TEST_F(UnitFixture, StartStepBuildsTheArmsOnlyRunAndKnockdownMixes) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    // Set-up leaves the pointer null. The arms-only run is built in the unit's start step, which
    // comes with the first frame, so code that runs before then must expect null.
    EXPECT_EQ(u.basicRunWithOnlyArms, nullptr) << "built when the unit starts";
    battle.Frame();
    ASSERT_NE(u.basicRunWithOnlyArms, nullptr);
    const platform::Animation& arms = *u.basicRunWithOnlyArms;
    EXPECT_EQ(arms.name, "RunWithOnlyArms");
    const auto& data = u.skeletonAnimation->skeleton().data();
    auto run = data.findAnimation("Run");
    ASSERT_NE(run, nullptr);
    EXPECT_FLOAT_EQ(arms.duration, run->duration);
    EXPECT_FALSE(arms.rotates.empty());
    // The expected number is counted from the run itself, by bones with "arm" in their name. Equal
    // counts, together with the check that each kept track is on such a bone, show that no arm
    // track was lost and no other one slipped in.
    std::size_t armRotates = 0;
    for (const auto& t : run->rotates)
        if (data.bones[static_cast<std::size_t>(t.bone)].name.find("arm") != std::string::npos) ++armRotates;
    EXPECT_EQ(arms.rotates.size(), armRotates);
    for (const auto& t : arms.rotates) EXPECT_NE(data.bones[static_cast<std::size_t>(t.bone)].name.find("arm"), std::string::npos);
    // Attachment changes are left out of the mix, so playing it over another animation does not
    // swap what the figure holds.
    EXPECT_TRUE(arms.attachments.empty());
    EXPECT_FLOAT_EQ(u.skeletonAnimation->state().data().getMix("Knockdown", "Stand"), 0.05f);
    EXPECT_FLOAT_EQ(u.skeletonAnimation->state().data().getMix("Knockdown", "Idle"), 0.05f);
}

TEST_F(UnitFixture, NoRunAnimationsNoArmsOnlyRun) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    // No frame has run since the spawn, so the start step has not built the mix yet. Both an empty
    // list and a name the skeleton lacks must leave the pointer null.
    u.runAnimations.clear();
    u.CreateRunWithArmsAnimation();
    EXPECT_EQ(u.basicRunWithOnlyArms, nullptr);
    u.runAnimations = {"NoSuchRun"};
    u.CreateRunWithArmsAnimation();
    EXPECT_EQ(u.basicRunWithOnlyArms, nullptr);
}

// ---------------------------------------------------------------- slots

TEST_F(UnitFixture, SlotsGoOnInOrderAndEmptyNamesLeaveASlotAlone) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    auto& skeleton = u.skeletonAnimation->skeleton();
    platform::Slot* helm = skeleton.findSlot("helm");
    ASSERT_NE(helm, nullptr);
    const platform::Attachment* before = helm->attachment;
    // An empty name means "leave the slot as it is" and does not clear it. The helm the figure
    // already wears must still be there after SetSlots.
    u.slot_helm = "";
    u.SetSlots(u.skeletonAnimation);
    EXPECT_EQ(helm->attachment, before);
    u.SetSlot(u.skeletonAnimation, "helm", "no-such-attachment");
    EXPECT_EQ(helm->attachment, before) << "a failing attachment is ignored";
    // There is no value to compare here. The call must simply return when the slot does not exist.
    u.SetSlot(u.skeletonAnimation, "no-such-slot", "x");
}

TEST_F(UnitFixture, SlotOrderIsArrowHelmWeaponBagQuiver) {
    class Recording : public Unit {
    public:
        std::vector<std::string> order;
        // The override only notes the slot's name and does not touch the renderer, which is why
        // null can be passed below. It also shows that SetSlots and SetCustomSlots both go through
        // the virtual SetSlot, so a subclass can catch every change.
        void SetSlot(SkeletonRenderer*, const std::string& slot, const std::string&) override { order.push_back(slot); }
    };
    engine::Object& o = battle.world.createObject("r");
    Recording& r = o.addComponent<Recording>();
    r.SetSlots(nullptr);
    EXPECT_EQ(r.order, (std::vector<std::string>{"Arrow1", "helm", "weapon", "bag", "Quiver1"}));
    r.order.clear();
    Level::UnitOverrides overrides;
    r.SetCustomSlots(nullptr, overrides);
    EXPECT_EQ(r.order, (std::vector<std::string>{"Arrow1", "helm", "weapon", "bag", "Quiver1"}));
}

TEST_F(UnitFixture, ResetUpgradeSlotsKeepsTheBag) {
    Unit& u = battle.SpawnFriendly(UnitType::MINER);
    u.slot_helm = "h";
    u.slot_weapon = "w";
    u.slot_arrow1 = "a";
    u.slot_quiver = "q";
    u.slot_bag = "b";
    u.ResetUpgradeSlots();
    // The joined text is empty only if each of the four names is empty, so one comparison covers
    // them all.
    EXPECT_EQ(u.slot_helm + u.slot_weapon + u.slot_arrow1 + u.slot_quiver, "");
    EXPECT_EQ(u.slot_bag, "b");
}

// ---------------------------------------------------------------- skins and cost

class UnitCostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The unit table is static data that SetCost changes. It is cleared and loaded anew before
        // each test and cleared after it, so an altered price does not reach another test.
        UnitLockData::ClearForReload();
        UnitLockData::InitUnitUnlockData();
    }
    void TearDown() override {
        UnitLockData::ClearForReload();
        CampaignData::SetSaveSlot(0);
    }
    static void SetCost(UnitType kind, int gold) {
        UnitLockData* d = UnitLockData::GetUnitConfData(kind);
        // ASSERT_NE leaves only this helper, not the test that called it, and it works here
        // because the helper returns void. After a failure the caller goes on, though the test is
        // already marked as failed.
        ASSERT_NE(d, nullptr);
        d->buildMinenum = gold;
    }

    RecordingHooks hooks;
};

TEST_F(UnitCostTest, PriceWithSkinAvatarAndSideModifiers) {
    struct Case {
        BattleMode mode;
        UnitType kind;
        int tableCost;
        bool enemy;
        bool leaf;
        bool tournamentGiantAvatar;
        float friendlyModifier, enemyModifier;
        int want;
    };
    // Leaf takes a tenth off and the giant avatar a quarter, with the result cut to a whole
    // number: 125 * 0.9 = 112.5 gives 112, and 250 * 0.75 = 187.5 gives 187. Both together give
    // 168.75, hence 168. The enemy's factor 2 turns 125 into 250.
    const Case cases[] = {
        {BattleMode::Offline, UnitType::ZAZEVOVARO, 125, false, true, false, 1, 1, 112},
        {BattleMode::Match, UnitType::ZAZEVOVARO, 125, false, true, false, 1, 1, 112},
        {BattleMode::Offline, UnitType::ZAZEVOVARO, 125, true, true, false, 1, 2, 250},  // enemy: no leaf, enemy factor
        {BattleMode::Offline, UnitType::GIANT, 250, false, false, true, 1, 1, 187},
        {BattleMode::Offline, UnitType::GIANT, 250, false, false, false, 1, 1, 250},
        {BattleMode::Offline, UnitType::GIANT, 250, false, true, true, 1, 1, 168},
        {BattleMode::Offline, UnitType::MINER, 150, false, false, false, 0, 1, 150},  // 0 counts as 1
        {BattleMode::Offline, UnitType::MINER, 150, false, false, false, 1.5f, 1, 225},
        {BattleMode::Match, UnitType::MINER, 150, false, false, false, 3, 3, 150},  // side factors are offline only
    };
    for (const Case& c : cases) {
        UnitBattle battle(c.mode);
        SetCost(c.kind, c.tableCost);
        // An entry is written only when the factor is not 1. The other rows therefore also cover a
        // kind that is missing from the map, which must cost the plain price.
        if (c.friendlyModifier != 1) battle.friendly->_unitCostModifiers[c.kind] = c.friendlyModifier;
        if (c.enemyModifier != 1) battle.enemy->_unitCostModifiers[c.kind] = c.enemyModifier;
        // The avatar is GIANT in every case, but its reduction needs the tournament slot too. The
        // giant row without that slot keeps the full 250.
        CampaignData::SetSaveSlot(c.tournamentGiantAvatar ? CampaignData::TOURNAMENT_SLOT : 0);
        hooks.avatar = AvatarType::GIANT;
        Unit& u = c.enemy ? battle.SpawnEnemy(c.kind) : battle.SpawnFriendly(c.kind);
        Skin leaf;
        leaf.hasBuildCostDecrease = c.leaf;
        // An enemy is given the shop's empty skin even where the row says leaf, which matches what
        // an offline enemy wears after its spawn.
        u.currentSkin = c.enemy ? SkinShopController::Instance().None() : &leaf;
        EXPECT_EQ(u.GetCost(!c.enemy, 0), c.want) << static_cast<int>(c.kind) << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(u.GetCost(!c.enemy, 7), c.want) << "teamid has no effect";
        // leaf dies before the battle does, so the unit's pointer to it is cleared first.
        u.currentSkin = nullptr;
        CampaignData::SetSaveSlot(0);
    }
}

TEST_F(UnitCostTest, TableFiguresComeFromTheUnitTable) {
    UnitBattle battle;
    Unit& u = battle.SpawnFriendly(UnitType::GIANT);
    const UnitLockData* d = UnitLockData::GetUnitConfData(UnitType::GIANT);
    ASSERT_NE(d, nullptr);
    // The figures are compared with the table's own entry and not with fixed numbers, so changing
    // a unit's price or build time in the data does not break this test.
    EXPECT_EQ(u.cost(), d->buildMinenum);
    EXPECT_EQ(u.buildTime(), d->buildTime);
    EXPECT_EQ(u.population(), d->pupolationnum);
}

TEST_F(UnitFixture, CurrentSkinFallsBackByModeAndSide) {
    SkinShopController& shop = SkinShopController::Instance();
    Unit& friendUnit = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    Unit& enemyUnit = battle.SpawnEnemy(UnitType::ZAZEVOVARO);
    EXPECT_EQ(enemyUnit.currentSkin, shop.None()) << "the enemy never wears the player's skin offline";
    EXPECT_EQ(friendUnit.currentSkin, shop.None()) << "no skin chosen in the shop";
    // The spawn has already filled in a skin. Setting it to null makes GetCurrentSkin take its
    // fallback, which ends at the empty skin for both sides here and not at null.
    friendUnit.currentSkin = nullptr;
    enemyUnit.currentSkin = nullptr;
    EXPECT_EQ(friendUnit.GetCurrentSkin(), shop.None());
    EXPECT_EQ(enemyUnit.GetCurrentSkin(), shop.None());
    Skin own;
    friendUnit.SetSkin(&own, 2);
    EXPECT_EQ(friendUnit.GetCurrentSkin(), &own);
    EXPECT_EQ(friendUnit.skinLevelOverride, 2);
    // A null skin is allowed and brings the fallback back. It also removes the pointer to `own`,
    // which lives only as long as this test.
    friendUnit.SetSkin(nullptr, -1);
    EXPECT_EQ(friendUnit.GetCurrentSkin(), shop.None());
}

// Records the campaign-slot calls the skin set-up makes.
class SlotRecordingUnit : public Unit {
public:
    std::vector<bool> calls;
    // The base version is not called, so no slot changes. Only the flag is kept: true asks for the
    // campaign's upgrade level.
    void SetSlotsFromCampaignData(SkeletonAnimation*, bool shouldUseCampaignUpgradeLevel) override {
        calls.push_back(shouldUseCampaignUpgradeLevel);
    }
};

TEST_F(UnitFixture, SetSkinPutsCampaignSlotsOnOnlyForARealSkin) {
    struct Case {
        bool friendly;
        int skin;  // 0 none, 1 the store's empty skin, 2 a skin of its own
        std::vector<bool> calls;
    };
    // Neither a null skin nor the shop's empty skin may cause a call. A real skin causes exactly
    // one, with true for the friendly side and false for the enemy.
    const Case cases[] = {{true, 0, {}}, {true, 1, {}}, {true, 2, {true}}, {false, 2, {false}}, {false, 1, {}}};
    Skin own;
    for (const Case& c : cases) {
        engine::Object& o = battle.world.createObject("recording");
        SlotRecordingUnit& u = o.addComponent<SlotRecordingUnit>();
        engine::Object& figure = battle.world.createObject("Skeleton");
        figure.transform().setParent(&o.transform());
        figure.addComponent<platform::SkeletonRenderer>().setSkeletonAddress("Assets/Skeletons/zazevovaro.skeleton.json");
        Team& side = c.friendly ? *battle.friendly : *battle.enemy;
        u.Init(&side);
        // Init itself asks once for the player's side (and in any match).
        EXPECT_EQ(u.calls, c.friendly ? std::vector<bool>{true} : std::vector<bool>{});
        // The calls made by Init are dropped, so the list below holds only what SetSkin caused.
        u.calls.clear();
        Skin* skin = c.skin == 0 ? nullptr : c.skin == 1 ? SkinShopController::Instance().None() : &own;
        u.SetSkin(skin, 3);
        EXPECT_EQ(u.calls, c.calls) << c.friendly << " skin " << c.skin;
        EXPECT_EQ(u.currentSkin, skin);
        EXPECT_EQ(u.skinLevelOverride, 3);
    }
}

// ---------------------------------------------------------------- skin store

TEST(SkinStore, OrderIdsAndSameSkinByNameParts) {
    struct Case {
        const char* name;
        int order;
    };
    // A name is matched by a part it contains, without regard to case. Some parts share a number:
    // savage and fur are both 3, vamp and purple both 7. "IceLava" holds two parts and gets 2, not
    // 4. A name with no known part, or an empty one, gets 0.
    const Case cases[] = {{"SavageSword", 3}, {"fur_giant", 3}, {"IceArcher", 2}, {"LAVA", 4}, {"VampMiner", 7},
                          {"purple", 7},      {"Undead1", 5},   {"leafy", 1},     {"Voltaic", 6}, {"", 0},
                          {"Golden", 0},      {"IceLava", 2}};
    for (const Case& c : cases) EXPECT_EQ(Skin::GetSkinOrderid(c.name), c.order) << c.name;
    // Two empty names both have order 0, yet they are not the same skin. Equal numbers alone are
    // not enough, because 0 means that no part was recognised.
    EXPECT_FALSE(Skin::IsSameSkin("", ""));
    EXPECT_FALSE(Skin::IsSameSkin("Leaf", ""));
    EXPECT_TRUE(Skin::IsSameSkin("leaf", "LEAF"));
    // Sameness goes by order number and not by text, so "SavageSword" and "FurGiant" match as 3
    // and 3, while "Ice" and "Lava" differ as 2 and 4.
    EXPECT_TRUE(Skin::IsSameSkin("SavageSword", "FurGiant"));
    EXPECT_TRUE(Skin::IsSameSkin("Vamp", "Purple2"));
    EXPECT_FALSE(Skin::IsSameSkin("Ice", "Lava"));
    EXPECT_EQ(Skin::SkinOrder[7], "Vamp");
}

TEST(SkinStore, CurrentSkinIsTheChosenUnitSkinElseTheEmptyOne) {
    // The shop is a single shared object. It is reset first so that skins or choices from an
    // earlier test do not count, and the reference is taken only after that.
    SkinShopController::Reset();
    SkinShopController& shop = SkinShopController::Instance();
    Skin leaf;
    leaf.name_ = "LeafSword";
    Skin statue;
    statue.name_ = "StatueSkin";
    statue.isStatueSkin = true;
    // The lists hold plain pointers to the local skins above. The Reset at the end drops them
    // before those skins go out of scope.
    shop.skinsByUnit[static_cast<int>(UnitType::ZAZEVOVARO)] = {&leaf, &statue};
    shop.skinsByUnit[static_cast<int>(UnitType::MINION)] = {&leaf};
    // `chosen` is a reference into the shop's save data, so each assignment below takes effect at
    // the next GetCurrentSkin call.
    auto& chosen = shop.skinSaveData.currentSkinForEachUnit;
    EXPECT_EQ(shop.GetCurrentSkin(UnitType::ZAZEVOVARO), shop.None());
    chosen[static_cast<int>(UnitType::ZAZEVOVARO)] = "LeafSword";
    EXPECT_EQ(shop.GetCurrentSkin(UnitType::ZAZEVOVARO), &leaf);
    // The name is found in the kind's list, but a statue skin may not be worn by a unit, so the
    // answer is the empty skin.
    chosen[static_cast<int>(UnitType::ZAZEVOVARO)] = "StatueSkin";
    EXPECT_EQ(shop.GetCurrentSkin(UnitType::ZAZEVOVARO), shop.None()) << "not a unit skin";
    chosen[static_cast<int>(UnitType::ZAZEVOVARO)] = "None";
    EXPECT_EQ(shop.GetCurrentSkin(UnitType::ZAZEVOVARO), shop.None());
    // MINION has both a skin list and a choice here, and still gets the empty skin. The kind is
    // checked before the lists are used, and GetSkins returns null for it.
    chosen[static_cast<int>(UnitType::MINION)] = "LeafSword";
    EXPECT_EQ(shop.GetCurrentSkin(UnitType::MINION), shop.None()) << "not a skinnable kind";
    EXPECT_EQ(shop.GetSkins(UnitType::MINION), nullptr);
    EXPECT_EQ(shop.SkinFromChoice(UnitType::ZAZEVOVARO, {SkinChoice::Source::Named, "LeafSword"}), &leaf);
    EXPECT_EQ(shop.SkinFromChoice(UnitType::ZAZEVOVARO, {SkinChoice::Source::Named, "Unknown"}), shop.None());
    // With the source Empty the name is not looked at, even though "LeafSword" exists for this
    // kind. An unknown name ends at the same empty skin, so the result is not null in any of these
    // cases.
    EXPECT_EQ(shop.SkinFromChoice(UnitType::ZAZEVOVARO, {SkinChoice::Source::Empty, "LeafSword"}), shop.None());
    EXPECT_EQ(shop.None()->GetType(), "default");
    EXPECT_FALSE(shop.None()->hasExtraHealth);
    SkinShopController::Reset();
}

}  // namespace
