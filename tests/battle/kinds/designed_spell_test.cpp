// Our four designed spells: acid rain (damage over time in an area), snow storm (slows in an
// area), shield (own units inside lose only part of a wound) and tesla (the statue zaps the
// nearest enemies). What each does to whom, where an unaimed cast lands, when the computer
// casts them, and their templates and catalogue rows.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/spells/designed_spells.h"
#include "battle/kinds/spells/spell_catalogue.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::ShippedTemplate;
using testing_support::UnitBattle;

namespace {

// Casts the shipped spell templates on a headless battle among units put at chosen x positions,
// then compares their health, slow and deaths with worked figures. A fresh DesignedSpells per case
// holds the battle, so no wound or clock carries over. The usual path is Standing for the units,
// Cast for the spell, RunOut to its last logic frame, then Finish. Counters such as pulses and
// zapsDone have to be read before Finish, which ends the spell object. The computer's wish is
// asked of the template itself without a cast, and the lockstep test compares whole outcomes of
// two runs.
constexpr float kGround = -3.5f;

// Fixture for one battle with a friendly statue. It runs as a match unless told otherwise, because
// the spells are timed in logic frames here; the wish test asks for an offline battle instead.
class DesignedSpells {
public:
    // Effect names are registered before a spell can be cast. In a match 20 logic frames then
    // pass, so a test casts into a battle already under way and not in its first frame.
    explicit DesignedSpells(BattleMode mode = BattleMode::Match) : battle(mode) {
        for (const char* e : {"AcidRainCloud", "SnowStormCloud", "ShieldDome", "TeslaZap"}) battle.AddEffectTemplate(e);
        // The statue stands at x = -30 and tesla measures its reach from there, so an enemy at -27
        // is 3 units away. Team and statue are linked both ways.
        statue = &battle.world.createObject("statue").addComponent<Statue>();
        statue->transform().setPosition({-30.0f, kGround, 0.0f});
        statue->team = battle.friendly.get();
        battle.friendly->statue = statue;
        if (battle.onMatch()) battle.LogicFrames(20);
    }

    // Instantiates the shipped template, finds the spell component and calls Init at once. A null
    // side means the friendly team. The centre is settled within Init, so positionx can be read
    // without running a frame. The reference is good only until the spell object is destroyed.
    template <class T>
    T& Cast(const std::string& templateName, float x, Team* side = nullptr) {
        // The template reference is kept for the life of the fixture, next to the spell made from
        // it.
        templates_.push_back(ShippedTemplate("spells/" + templateName));
        T* spell = engine::Object::instantiate(*templates_.back()).getComponent<T>();
        EXPECT_NE(spell, nullptr) << templateName;
        spell->Init(side ? side : battle.friendly.get(), 1, x);
        return *spell;
    }
    // A fighter that stands where it is put.
    Unit& Standing(Team& side, float x, float health = 400.0f) {
        Unit& u = battle.Spawn(UnitType::ZAZEVOVARO, side, {x, kGround, 0.0f});
        // Without its AI the unit neither walks out of the area nor fights, so a change of its
        // health comes from the spell or from the test's own hit.
        u.ai.reset();
        // The maximum moves together with the health, so 400 is a full bar and a test's loss is
        // simply 400 minus the health.
        u.maxHealth = health;
        u.health = health;
        return u;
    }
    // Runs the spell to its last logic frame; it is gone at the next engine frame (Finish),
    // so read it before that.
    void RunOut(Spell& spell) {
        // The cap of 400 logic frames, about 20 s, turns a spell that never finishes into a failed
        // expectation instead of an endless loop.
        for (int i = 0; i < 400 && !spell.IsFinishedCasting(); ++i) battle.LogicFrames(1);
        EXPECT_TRUE(spell.IsFinishedCasting());
    }
    void Finish(Spell& spell) {
        // The token is taken while the spell still exists; afterwards the reference may dangle,
        // and the token alone tells whether the object is gone.
        auto alive = spell.lifeToken();
        for (int i = 0; i < 3 && *alive; ++i) battle.LogicFrames(1);
        // A step of zero seconds gives the engine one more frame to complete the removal without
        // moving time on.
        battle.world.step(0.0f);
        EXPECT_FALSE(*alive);
    }

    UnitBattle battle;
    // Not owned: the component belongs to an object of the battle's world.
    Statue* statue = nullptr;
    std::vector<engine::TemplateRef> templates_;
};

// ---------------------------------------------------------------- acid rain

TEST(AcidRainSpell, EnemiesInsideTheAreaLoseHealthEveryPulse) {
    // With the centre at 0.5 the enemies stand 1.5, 1.0 and 2.6 away, and the own unit 0.5 away.
    // Just the last enemy is out of the area, and the own unit is spared by its side, not by
    // distance.
    DesignedSpells s;
    Unit& inside = s.Standing(*s.battle.enemy, 2.0f);
    Unit& edge = s.Standing(*s.battle.enemy, -0.5f);
    Unit& outside = s.Standing(*s.battle.enemy, 3.1f);
    Unit& own = s.Standing(*s.battle.friendly, 0.0f);
    auto& acid = s.Cast<AcidRain>("AcidRain", 0.5f);
    s.RunOut(acid);
    // 6 s of pulses more than 0.5 s apart: a pulse every 11 logic frames.
    EXPECT_GE(acid.pulses, 10);
    // Eleven frames are about 0.55 s, and 6 / 0.55 gives 10.9, so 10 to 12 leaves room for a pulse
    // at either end.
    EXPECT_LE(acid.pulses, 12);
    // The expected loss is built from the pulses really counted, so the health checks hold for
    // whichever count in the range came out.
    const float dealt = acid.damagePerPulse * static_cast<float>(acid.pulses);
    EXPECT_NEAR(400.0f - inside.health, dealt, 0.05f);
    EXPECT_NEAR(400.0f - edge.health, dealt, 0.05f) << "the area's edge is inside";
    EXPECT_FLOAT_EQ(outside.health, 400.0f);
    EXPECT_FLOAT_EQ(own.health, 400.0f) << "no harm to the own side";
    s.Finish(acid);
    // Thirty frames span more than two pulse intervals of 11, so a leftover pulse would show in
    // the health.
    s.battle.LogicFrames(30);
    EXPECT_NEAR(400.0f - inside.health, dealt, 0.05f) << "no pulse after the end";
}

struct AimCase {
    const char* name;
    float aim;
    // Centre expected of acid rain; the shield's is worked out in the test, since it looks at the
    // other front.
    float expectedCentre;
};

// An aim of exactly 0 stands for "unaimed". Aim 4 puts both spells at 4, while aim 0 puts acid
// rain at the enemy's front, 6, and the shield at the own front, -6.
TEST(AreaSpells, AnUnaimedCastLandsOnTheFrontItIsMeantFor) {
    for (const AimCase& c : {AimCase{"aimed", 4.0f, 4.0f}, AimCase{"unaimed", 0.0f, 6.0f}}) {
        SCOPED_TRACE(c.name);
        DesignedSpells s;
        // The fronts are set by hand and no frame runs before the casts, so the spells see just
        // these two units.
        s.battle.enemy->mostForwardUnit = &s.Standing(*s.battle.enemy, 6.0f);
        s.battle.friendly->mostForwardUnit = &s.Standing(*s.battle.friendly, -6.0f);
        auto& acid = s.Cast<AcidRain>("AcidRain", c.aim);
        EXPECT_FLOAT_EQ(acid.positionx, c.expectedCentre) << "acid rain: the enemy's front";
        auto& shield = s.Cast<ShieldSpell>("Shield", c.aim);
        EXPECT_FLOAT_EQ(shield.positionx, c.aim == 0.0f ? -6.0f : c.aim) << "shield: the own front";
    }
}

// ---------------------------------------------------------------- snow storm

TEST(SnowStormSpell, SlowsEnemiesInsideWhileItLasts) {
    DesignedSpells s;
    Unit& inside = s.Standing(*s.battle.enemy, 1.0f);
    Unit& outside = s.Standing(*s.battle.enemy, 5.0f);
    Unit& own = s.Standing(*s.battle.friendly, 0.0f);
    // A hair off zero, because 0 would count as unaimed and send the storm to the enemy's front
    // instead of the middle.
    auto& storm = s.Cast<SnowStorm>("SnowStorm", 0.0001f);
    // Forty frames are about 2 s, well into the storm, so its slow has had time to take hold while
    // it still lasts.
    s.battle.LogicFrames(40);
    EXPECT_TRUE(inside.IsSlowed());
    EXPECT_FALSE(outside.IsSlowed());
    EXPECT_FALSE(own.IsSlowed());
    s.RunOut(storm);
    s.Finish(storm);
    s.battle.LogicFrames(30);
    // timeSlowStops is a point on the match clock; once the clock is past it the slow is over. The
    // 30 frames before this let the last slow run out.
    EXPECT_LT(inside.timeSlowStops, MatchHandle::time()) << "the slow wears off after the storm";
}

// ---------------------------------------------------------------- shield

struct ShieldCase {
    const char* name;
    bool own;
    float x;
    // Health lost out of 400 by one hit of 40: 20 where the shield covers the unit, the full 40
    // elsewhere.
    float lossAfterAHitOf40;
};

// The dome is centred at 0.5, so x = 1 is 0.5 away and x = 4 is 3.5 away. The enemy at x = 1 shows
// that standing inside is not enough; the side counts too.
TEST(ShieldSpellArea, OwnUnitsInsideLoseHalfOfAWound) {
    for (const ShieldCase& c : {ShieldCase{"ownInside", true, 1.0f, 20.0f}, ShieldCase{"ownOutside", true, 4.0f, 40.0f},
                                ShieldCase{"enemyInside", false, 1.0f, 40.0f}}) {
        SCOPED_TRACE(c.name);
        DesignedSpells s;
        Unit& u = s.Standing(c.own ? *s.battle.friendly : *s.battle.enemy, c.x);
        s.Cast<ShieldSpell>("Shield", 0.5f);
        // Three frames let the shield start and take in the units before the hit lands.
        s.battle.LogicFrames(3);
        u.Damage(40.0f, 1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, false);
        // Health is read two frames after the hit, so whatever the shield settles in the frames
        // that follow is counted.
        s.battle.LogicFrames(2);
        EXPECT_NEAR(400.0f - u.health, c.lossAfterAHitOf40, 0.01f);
    }
}

// Half of the 40 would leave this unit of 30 health with 10. The full blow kills, though, and the
// shield must not bring the unit back in the frames after it.
TEST(ShieldSpellArea, AKillingBlowIsNotUndone) {
    DesignedSpells s;
    Unit& u = s.Standing(*s.battle.friendly, 0.5f, 30.0f);
    s.Cast<ShieldSpell>("Shield", 0.5f);
    s.battle.LogicFrames(3);
    u.Damage(40.0f, 1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, false);
    s.battle.LogicFrames(2);
    EXPECT_TRUE(u.IsDead());
}

// ---------------------------------------------------------------- tesla

TEST(TeslaSpellZaps, TheNearestEnemiesToTheStatueAFewTimes) {
    // Distances from the statue are 3, 5, 6 and 10 for the enemies and 2 for the own unit, which
    // is nearest of them all and still must not be picked.
    DesignedSpells s;
    Unit& nearest = s.Standing(*s.battle.enemy, -27.0f);
    Unit& second = s.Standing(*s.battle.enemy, -25.0f);
    Unit& third = s.Standing(*s.battle.enemy, -24.0f);
    Unit& far = s.Standing(*s.battle.enemy, -20.0f);
    Unit& own = s.Standing(*s.battle.friendly, -28.0f);
    auto& tesla = s.Cast<TeslaSpell>("Tesla", 0.0f);
    // Asked before any frame runs. The list comes nearest first and holds two at most, so third is
    // left out although it is within reach, as the next test shows.
    const std::vector<Unit*> first = tesla.Targets();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0], &nearest);
    EXPECT_EQ(first[1], &second);
    s.RunOut(tesla);
    EXPECT_EQ(tesla.zapsDone, 4);
    s.Finish(tesla);
    // Four zaps of 40 each fall on the same two enemies, because both live through them: 4 x 40 =
    // 160.
    EXPECT_NEAR(400.0f - nearest.health, 160.0f, 0.01f);
    EXPECT_NEAR(400.0f - second.health, 160.0f, 0.01f);
    EXPECT_FLOAT_EQ(third.health, 400.0f) << "two targets a zap";
    EXPECT_FLOAT_EQ(far.health, 400.0f) << "beyond its reach";
    EXPECT_FLOAT_EQ(own.health, 400.0f);
}

TEST(TeslaSpellZaps, AZapMovesOnWhenItsTargetDies) {
    DesignedSpells s;
    // With 40 health it dies of the first zap. The three zaps left go to third, which loses 3 x 40
    // = 120.
    Unit& weak = s.Standing(*s.battle.enemy, -27.0f, 40.0f);
    // Takes the second target place throughout, so third can be hit only once weak is dead.
    s.Standing(*s.battle.enemy, -25.0f);
    Unit& third = s.Standing(*s.battle.enemy, -24.0f);
    auto& tesla = s.Cast<TeslaSpell>("Tesla", 0.0f);
    s.RunOut(tesla);
    EXPECT_TRUE(weak.IsDead());
    EXPECT_NEAR(400.0f - third.health, 120.0f, 0.01f) << "the next nearest takes the dead one's place";
}

// ---------------------------------------------------------------- the computer's wish

struct WishCase {
    // One battlefield and the answer expected of each spell for it.
    const char* name;
    std::vector<float> enemies;  // x of each enemy
    std::vector<float> own;      // x of each own unit (the first is the front)
    Team::Stance ownStance;
    bool acid, storm, shield, tesla;
};

TEST(DesignedSpellsAi, EachIsCastWhereItWouldCatchEnough) {
    // Three bunched enemies are enough for acid rain anywhere, for the storm only near the statue.
    // Two enemies 2 and 3 units from the statue call for tesla alone. The last two rows differ
    // just in stance: the same fight earns a shield in attack and none in defence.
    const std::vector<WishCase> cases = {
        {"nothingAround", {}, {}, Team::Stance::DEFEND, false, false, false, false},
        {"threeEnemiesBunchedFarOff", {10.0f, 11.0f, 12.0f}, {}, Team::Stance::DEFEND, true, false, false, false},
        {"threeEnemiesBunchedNearTheStatue", {-19.0f, -18.0f, -17.0f}, {}, Team::Stance::DEFEND, true, true, false, false},
        {"twoEnemiesAtTheStatue", {-28.0f, -27.0f}, {}, Team::Stance::DEFEND, false, false, false, true},
        {"ownAttackAtGrips", {0.0f}, {-1.0f, -2.0f, -3.0f}, Team::Stance::ATTACK, false, false, true, false},
        {"ownDefenceAtGrips", {0.0f}, {-1.0f, -2.0f, -3.0f}, Team::Stance::DEFEND, false, false, false, false},
    };
    for (const WishCase& c : cases) {
        SCOPED_TRACE(c.name);
        DesignedSpells s(BattleMode::Offline);
        Team& own = *s.battle.friendly;
        Team& enemy = *s.battle.enemy;
        own.stance = c.ownStance;
        Unit* enemyFront = nullptr;
        for (float x : c.enemies) {
            Unit& u = s.Standing(enemy, x);
            // The enemy comes from the right towards the statue at -30, so its front is the unit
            // with the smallest x. With no enemies it stays null.
            if (!enemyFront || x < enemyFront->Position().x) enemyFront = &u;
        }
        enemy.mostForwardUnit = enemyFront;
        for (std::size_t i = 0; i < c.own.size(); ++i) {
            // Spawned directly and not through Standing, because the front unit needs its AI to
            // carry a target.
            Unit& u = s.battle.Spawn(UnitType::ZAZEVOVARO, own, {c.own[i], kGround, 0.0f});
            if (i == 0) {
                own.mostForwardUnit = &u;
                u.ai->target = enemyFront;
            }
        }
        struct Wish {
            const char* templateName;
            bool expected;
        };
        for (const Wish& w : {Wish{"AcidRain", c.acid}, Wish{"SnowStorm", c.storm}, Wish{"Shield", c.shield},
                              Wish{"Tesla", c.tesla}}) {
            engine::TemplateRef t = ShippedTemplate(std::string("spells/") + w.templateName);
            // The question goes to the component on the template, as no spell has been cast yet.
            // Nothing lands on the field, so the four answers do not disturb one another.
            const Spell* onTemplate = t->root().getComponent<Spell>();
            ASSERT_NE(onTemplate, nullptr);
            EXPECT_EQ(onTemplate->AiShouldCast(&own), w.expected) << w.templateName;
        }
        // Targets are dropped before the battle is torn down, so no AI is left pointing at an
        // enemy destroyed before it.
        for (Unit* u : own.units)
            if (u->ai) u->ai->target = nullptr;
    }
}

// ---------------------------------------------------------------- lockstep

// Logic frames without the engine's frame between them, as on a device catching up: the
// spell's start step comes late.
void LogicFramesWithoutEngine(int n) {
    auto& mm = MatchManager::instance();
    const int target = mm.frameid + n;
    // One Update need not advance a logic frame, so the loop watches frameid instead of counting
    // calls. The guard ends it after 32 calls for n = 6.
    for (int guard = 0; mm.frameid < target && guard < n * 4 + 8; ++guard) mm.Update(0.05f);
    EXPECT_EQ(mm.frameid, target);
}

// Health (1/4096) and slow of each enemy and own unit after the spell's life, the spell's
// start step on time or six logic frames late.
std::vector<std::int64_t> Outcome(const std::string& templateName, bool late) {
    DesignedSpells s;
    std::vector<Unit*> units;
    // One layout serves the four spells: -27 and -25 lie in tesla's reach, -1, 0.5 and 2 lie
    // around the area centre 0.5, and the own units at -1 and 1 are there for the shield.
    for (float x : {-27.0f, -25.0f, -1.0f, 0.5f, 2.0f}) units.push_back(&s.Standing(*s.battle.enemy, x));
    for (float x : {-1.0f, 1.0f}) units.push_back(&s.Standing(*s.battle.friendly, x));
    Spell& spell = *engine::Object::instantiate(*ShippedTemplate("spells/" + templateName)).getComponent<Spell>();
    spell.Init(s.battle.friendly.get(), 1, 0.5f);
    // Late means 6 frames without the engine and then 14 with it, on time means 20 with it. Both
    // come to 20 logic frames, so the hits below fall at the same match time.
    if (late) LogicFramesWithoutEngine(6);
    s.battle.LogicFrames(late ? 14 : 20);
    // Hits land on the shielded units in the same frames either way.
    for (int i = 0; i < 60; ++i) {
        // Hits fall at i = 0, 7, ... 56, nine in all, or 45 health before any shielding.
        if (i % 7 == 0)
            for (Unit* u : units)
                u->Damage(5.0f, 1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, false);
        s.battle.LogicFrames(1);
    }
    std::vector<std::int64_t> out;
    for (Unit* u : units) {
        // Whole 1/4096 steps make the comparison exact; a tolerance could hide a small drift
        // between two devices.
        out.push_back(static_cast<std::int64_t>(u->health * 4096.0f));
        out.push_back(static_cast<std::int64_t>(u->timeSlowStops * 4096.0f));
    }
    return out;
}

// The on-time run is the reference. Repeating it separates a spell that is not repeatable at all
// from one that only minds the late start.
TEST(DesignedSpellsInAMatch, AStartStepComingLateChangesNothing) {
    for (const char* name : {"AcidRain", "SnowStorm", "Shield", "Tesla"}) {
        SCOPED_TRACE(name);
        const std::vector<std::int64_t> onTime = Outcome(name, false);
        EXPECT_EQ(Outcome(name, true), onTime);
        EXPECT_EQ(Outcome(name, false), onTime) << "and the same twice";
    }
}

// ---------------------------------------------------------------- templates and catalogue

TEST(DesignedSpellTemplates, EachItemHasItsKindTemplateAndVisibleEffect) {
    struct Row {
        const char* templateName;
        Item item;
        SpellKind kind;
        const char* component;
        bool aimed;
        const char* effect;  // "" for tesla, whose bolts come per zap
    };
    for (const Row& r : {Row{"AcidRain", Item::ACID_RAIN, SpellKind::AcidRain, "AcidRain", true, "AcidRainCloud"},
                         Row{"Tesla", Item::TESLA, SpellKind::Tesla, "TeslaSpell", false, ""},
                         Row{"SnowStorm", Item::SNOW_STORM, SpellKind::SnowStorm, "SnowStorm", true, "SnowStormCloud"},
                         Row{"Shield", Item::SHIED, SpellKind::Shield, "ShieldSpell", true, "ShieldDome"}}) {
        SCOPED_TRACE(r.templateName);
        const SpellCatalogueEntry* entry = SpellOfItem(r.item);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->kind, r.kind);
        // The catalogue's kindName has to equal the component name, the same string that finds the
        // component on the template below.
        EXPECT_EQ(entry->kindName, r.component);
        EXPECT_EQ(entry->aimed, r.aimed);
        engine::TemplateRef t = ShippedTemplate(std::string("spells/") + r.templateName);
        ASSERT_TRUE(t);
        const Spell* spell = t->root().getComponent<Spell>();
        ASSERT_NE(spell, nullptr);
        EXPECT_EQ(spell->item, r.item);
        EXPECT_GT(spell->Cooldown(), 0.0f) << "a zero duration would never end";
        EXPECT_NE(t->root().getComponent(r.component), nullptr);
        // effectName belongs to AreaPulseSpell, so a spell of another kind skips this block. For
        // an area spell the name must match and its effect template must load.
        if (const auto* area = dynamic_cast<const AreaPulseSpell*>(spell)) {
            EXPECT_EQ(area->effectName, r.effect);
            EXPECT_TRUE(ShippedTemplate(std::string("effects/") + r.effect));
        }
    }
}

}  // namespace
