// Sword rage and spear madness: the numbers their templates give the fighters, what the cast
// does (spear throws, the statue skin's extra fighter), when the computer casts them, and
// the statue-skin doubling of their duration and of the turret's.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/kinds/raruzeze/raruzeze_ai.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/item_type.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/spells/rage_madness.h"
#include "battle/kinds/spells/statue_turret.h"
#include "battle/kinds/raruzeze/raruzeze.h"
#include "battle/kinds/zazevovaro/zazevovaro.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::ShippedTemplate;
using testing_support::UnitBattle;

namespace {

// Casts the shipped spell templates on a headless battle and reads the results from the side and
// its units. The usual path is ShippedTemplate, Object::instantiate, Spell::Init with the side,
// then one battle frame that does the cast's work, and the checks follow that frame. The duration
// cases set just the spell's team, and the computer's-wish cases ask the component on the
// template, so neither runs a cast. The statue skin reaches a spell through its side's statueSkin
// pointer, which the tests clear again before they end.
constexpr float kGround = -3.5f;

// The battle is declared before templates_, so at the end of a test the template references are
// dropped first and the battle goes last.
class BoostTest : public ::testing::Test {
protected:
    // The spell's effects are in place on return, because one frame has already run. The reference
    // points to a component owned by its engine object, so it must not be used once that object is
    // destroyed.
    Spell& Cast(const std::string& templateName, Team& side) {
        templates_.push_back(ShippedTemplate("spells/" + templateName));
        engine::Object& o = engine::Object::instantiate(*templates_.back());
        Spell* spell = o.getComponent<Spell>();
        EXPECT_NE(spell, nullptr);
        spell->Init(&side, 1, 0.0f);
        battle.Frame();  // the start step: the cast's work, offline
        return *spell;
    }
    // Not usable for the madness test, which reads canThrowASpear from the AI that is dropped
    // here.
    Unit& Fighter(UnitType kind, float x) {
        Unit& u = battle.SpawnFriendly(kind, {x, kGround, 0.0f});
        u.ai.reset();  // they stand where they are put
        return u;
    }
    std::int32_t Count(const Team& side, UnitType kind) const {
        std::int32_t n = 0;
        for (const Unit* u : side.units)
            if (u && u->type == kind) ++n;
        return n;
    }

    UnitBattle battle;
    // Holds each cast template for the length of the test, since the spell made from it outlives
    // the call to Cast.
    std::vector<engine::TemplateRef> templates_;
};

// ---------------------------------------------------------------- the fighters' numbers

TEST_F(BoostTest, RageGivesTheSwordFightersItsFactorsWhileItLives) {
    // The cast to a reference throws std::bad_cast if the template makes another class, and the
    // test then fails here.
    auto& sword = dynamic_cast<Zazevovaro&>(Fighter(UnitType::ZAZEVOVARO, -10.0f));
    // Damage factors are Q12 integers: 4096 stands for 1.0, so the blow is unchanged.
    EXPECT_EQ(sword.DamageFactor(), 4096) << "no rage, no bonus";
    Spell& rage = Cast("ZazevovaroRage", *battle.friendly);
    const auto* seen = dynamic_cast<const SwordRage*>(battle.friendly->GetSpell(Item::ZAZEVOVARO_RAGE));
    ASSERT_NE(seen, nullptr) << "the fighter reads the spell itself";
    struct Number {
        const char* name;
        float value;
        float expected;
    };
    for (const Number& n : {Number{"damage", seen->zazevovaroDamageIncrease, 1.2f},
                            Number{"attack speed", seen->zazevovaroAttackSpeedIncrease, 1.5f}}) {
        EXPECT_FLOAT_EQ(n.value, n.expected) << n.name;
    }
    // trunc(1.2 × 4096): a 50-damage blow lands as 50 × 4915/4096.
    EXPECT_EQ(sword.DamageFactor(), 4915);
    // 1.2 × 4096 is 4915.2 and loses its fraction, so the blow is about 59.998 and not 60. The
    // expected value is built from the same integers for that reason.
    EXPECT_FLOAT_EQ(Zazevovaro::ScaledDamage(50.0f, sword.DamageFactor()), 50.0f * 4915.0f / 4096.0f);
    // Destroyed at once with no frame in between, so the next two checks show that the bonus ends
    // with the spell object. Both rage and seen dangle from here on.
    engine::Object::destroyImmediate(&rage.gameObject());
    EXPECT_FALSE(battle.friendly->IsSpellActive(Item::ZAZEVOVARO_RAGE));
    EXPECT_EQ(sword.DamageFactor(), 4096);
}

// Two bearers show that the throw goes to more than the first one found.
TEST_F(BoostTest, MadnessStrengthensSpearBearersAndGrantsEachOneThrow) {
    std::vector<RaruzezeAi*> ais;
    for (float x : {-12.0f, -10.0f}) {
        Unit& u = battle.SpawnFriendly(UnitType::RARUZEZE, {x, kGround, 0.0f});
        auto* ai = dynamic_cast<RaruzezeAi*>(u.ai.get());
        ASSERT_NE(ai, nullptr);
        // Cleared by hand, so a true value afterwards must have been set during the cast.
        ai->canThrowASpear = false;
        ais.push_back(ai);
    }
    Cast("RaruzezeMadness", *battle.friendly);
    for (RaruzezeAi* ai : ais) EXPECT_TRUE(ai->canThrowASpear);
    const auto* boost = dynamic_cast<const RaruzezeMadnessBoost*>(battle.friendly->GetSpell(Item::RARUZEZE_MADNESS));
    ASSERT_NE(boost, nullptr) << "the spear bearer reads it as its boost";
    EXPECT_FLOAT_EQ(boost->raruzezeDamageIncrease, 1.2f);
    EXPECT_FLOAT_EQ(boost->raruzezeAttackSpeedIncrease, 1.5f);
    EXPECT_EQ(FixedPoint::FloatToQ12(boost->raruzezeDamageIncrease), 4915);
}

// ---------------------------------------------------------------- the statue skin

struct SkinCase {
    const char* templateName;
    // A pointer to member lets one loop switch a different flag for each spell, through
    // skin.*(c.flag).
    bool StatueSkin::*flag;
    bool StatueSkin::*otherFlag;
    float duration;
};

// The checks build on each other: rage and madness give 10 with no flag, 10 with the other kind's
// flag and 20 with their own; the turret gives 20, 20 and 40. The other flag stays set for the
// last check, so both together still double once.
TEST_F(BoostTest, EachKindLastsTwiceAsLongWithItsOwnSkinFlagOnly) {
    for (const SkinCase& c :
         {SkinCase{"ZazevovaroRage", &StatueSkin::hasZazevovaroRageBonus, &StatueSkin::hasRaruzezeMadnessBonus, 10.0f},
          SkinCase{"RaruzezeMadness", &StatueSkin::hasRaruzezeMadnessBonus, &StatueSkin::hasZazevovaroRageBonus, 10.0f},
          SkinCase{"StatueTurret", &StatueSkin::hasMagicSpellsBonus, &StatueSkin::hasRodurivuRainBonus, 20.0f}}) {
        SCOPED_TRACE(c.templateName);
        engine::TemplateRef t = ShippedTemplate("spells/" + std::string(c.templateName));
        ASSERT_TRUE(t);
        const Spell* onTemplate = t->root().getComponent<Spell>();
        ASSERT_NE(onTemplate, nullptr);
        EXPECT_FLOAT_EQ(onTemplate->Cooldown(), c.duration) << "no side on a template";

        // A new skin for each spell, so flags set in one pass do not reach the next.
        StatueSkin& skin = battle.world.createObject("skin").addComponent<StatueSkin>();
        battle.friendly->statueSkin = &skin;
        Spell& spell = *engine::Object::instantiate(*t).getComponent<Spell>();
        spell.team = battle.friendly.get();
        EXPECT_FLOAT_EQ(spell.Cooldown(), c.duration);
        skin.*(c.otherFlag) = true;
        EXPECT_FLOAT_EQ(spell.Cooldown(), c.duration) << "another kind's flag";
        skin.*(c.flag) = true;
        EXPECT_FLOAT_EQ(spell.Cooldown(), 2.0f * c.duration);
        // Unhooked from the side before it is destroyed, and the side from its skin, so the next
        // pass starts clean.
        spell.team = nullptr;
        battle.friendly->statueSkin = nullptr;
        engine::Object::destroyImmediate(&spell.gameObject());
    }
}

struct ExtraCase {
    const char* templateName;
    UnitType kind;
    bool StatueSkin::*flag;
};

// Each pass builds its own battle, so the unit counts of one cast do not run into the next.
TEST(BoostSkin, TheSkinBringsOneExtraFighterInFrontOfTheArmy) {
    for (const ExtraCase& c : {ExtraCase{"ZazevovaroRage", UnitType::ZAZEVOVARO, &StatueSkin::hasZazevovaroRageBonus},
                               ExtraCase{"RaruzezeMadness", UnitType::RARUZEZE, &StatueSkin::hasRaruzezeMadnessBonus}}) {
        for (bool withSkin : {false, true}) {
            SCOPED_TRACE(std::string(c.templateName) + (withSkin ? " with the skin" : " without"));
            UnitBattle battle;
            battle.AddEffectTemplate("SpawnMinion");
            Team& side = *battle.friendly;
            StatueSkin& skin = battle.world.createObject("skin").addComponent<StatueSkin>();
            // The skin is present in both passes and just the flag differs, so the extra fighter
            // is tied to the flag and not to having a skin.
            skin.*(c.flag) = withSkin;
            side.statueSkin = &skin;
            Unit& front = battle.SpawnFriendly(c.kind, {-8.0f, kGround, 0.0f});
            front.ai.reset();
            // Set by hand, because the extra fighter's place is measured from this unit: -8 + 1
            // gives the -7 expected below.
            side.mostForwardUnit = &front;
            const std::size_t before = side.units.size();
            engine::TemplateRef t = ShippedTemplate("spells/" + std::string(c.templateName));
            Spell* spell = engine::Object::instantiate(*t).getComponent<Spell>();
            spell->Init(&side, 1, 0.0f);
            battle.Frame();
            // Must stop the test on a wrong count: back() is the extra fighter only if one was
            // added at the end.
            ASSERT_EQ(side.units.size(), before + (withSkin ? 1u : 0u));
            if (withSkin) {
                const Unit* extra = side.units.back();
                EXPECT_EQ(extra->type, c.kind);
                EXPECT_NEAR(extra->Position().x, -7.0f, 0.01f) << "one unit ahead of the front unit";
            }
            side.statueSkin = nullptr;
        }
    }
}

// ---------------------------------------------------------------- the computer's wish

struct WishCase {
    const char* name;
    Team::Stance stance;
    bool fighter;       // a living fighter of the spell's kind
    bool frontTarget;   // the front unit's AI has a target
    // The front unit is put at minus this distance and the foe at 0. The limit is strict: 9.9
    // casts, 10.0 does not.
    float targetAway;   // the target's distance in x from the front unit
    bool cast;
};

// The last three rows each change one condition of the first and put the foe 2 units away, so
// distance cannot be what refuses the cast.
TEST(BoostAi, TheComputerCastsWhenItsAttackingFrontIsAtGrips) {
    for (const char* templateName : {"ZazevovaroRage", "RaruzezeMadness"}) {
        // Compared as std::string, since == on two char pointers would compare addresses.
        const bool rage = std::string(templateName) == "ZazevovaroRage";
        engine::TemplateRef t = ShippedTemplate("spells/" + std::string(templateName));
        const Spell* onTemplate = t->root().getComponent<Spell>();
        ASSERT_NE(onTemplate, nullptr);
        for (const WishCase& c : {WishCase{"atGrips", Team::Stance::ATTACK, true, true, 9.9f, true},
                                  WishCase{"tenAway", Team::Stance::ATTACK, true, true, 10.0f, false},
                                  WishCase{"defending", Team::Stance::DEFEND, true, true, 2.0f, false},
                                  WishCase{"noFighter", Team::Stance::ATTACK, false, true, 2.0f, false},
                                  WishCase{"noTarget", Team::Stance::ATTACK, true, false, 2.0f, false}}) {
            SCOPED_TRACE(std::string(templateName) + " " + c.name);
            UnitBattle side;
            Team& own = *side.friendly;
            own.stance = c.stance;
            const UnitType kind = rage ? UnitType::ZAZEVOVARO : UnitType::RARUZEZE;
            // Without a fighter of the kind an archer leads, so there is still a front unit with a
            // target and just the kind is missing.
            Unit& front = side.SpawnFriendly(c.fighter ? kind : UnitType::ARCHER, {-c.targetAway, kGround, 0.0f});
            Unit& foe = side.SpawnEnemy(UnitType::ZAZEVOVARO, {0.0f, kGround, 0.0f});
            own.mostForwardUnit = &front;
            ASSERT_TRUE(front.ai);
            // Set directly and read with no frame in between, so the AI cannot pick another target
            // first.
            front.ai->target = c.frontTarget ? &foe : nullptr;
            EXPECT_EQ(onTemplate->AiShouldCast(&own), c.cast);
            front.ai->target = nullptr;
        }
    }
}

}  // namespace
