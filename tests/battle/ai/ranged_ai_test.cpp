// What the shooters' AIs share: which stance each one reads, the barricade pass led by the
// unit's own stance for every shooter, and the end of the step (hold the post facing the
// front, else march on the enemy) alike for the bowman, the flyer and the catapult giant.
#include "battle/ai/ranged_ai.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "battle/core/battle.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::kBothModes;
using testing_support::ModeName;
using testing_support::UnitBattle;

namespace {

constexpr float kGround = -3.5f;
using Stance = Team::Stance;

struct Shooter {
    const char* name;
    UnitType kind;
};
constexpr Shooter kShooters[] = {
    {"bowman", UnitType::ARCHER}, {"flyer", UnitType::NOKTARIS}, {"catapult", UnitType::ASHEN_GIANT}};


RangedAi& AiOf(Unit& u) {
    auto* ai = dynamic_cast<RangedAi*>(u.ai.get());
    EXPECT_NE(ai, nullptr) << "a shooter is initialised with a shooter's AI";
    return *ai;
}

// A shooter at x 0 with its post there, and an enemy at a third of its range.
struct ShooterBattle {
    explicit ShooterBattle(BattleMode mode, UnitType kind) : battle(mode) {
        unit = &battle.SpawnFriendly(kind, {0.0f, kGround, 0.0f});
        ai = &AiOf(*unit);
        ai->waypointX = 0.0f;
        ai->waypointY = kGround;
        auto* bow = dynamic_cast<Archer*>(unit);
        range = bow ? bow->range : 0.0f;
    }
    UnitBattle battle;
    Unit* unit = nullptr;
    RangedAi* ai = nullptr;
    float range = 0.0f;
};

// ---------------------------------------------------------------- stances

// The bowmen follow per-unit stances (their kind may be sent out while the side holds); the
// flyer and the catapult giant hold whenever their side garrisons. A unit's own garrison sends
// every shooter home.
TEST(RangedAiStance, TheBowmanGoesByItsOwnStanceTheFlyerAndCatapultByTheSides) {
    struct Case {
        const char* name;
        Stance side;
        Stance own;
        bool bowmanShoots;
        bool othersShoot;
    };
    const Case cases[] = {
        {"both_attack", Stance::ATTACK, Stance::ATTACK, true, true},
        {"side_garrisons_unit_attacks", Stance::GARRISON, Stance::ATTACK, true, false},
        {"side_attacks_unit_garrisons", Stance::ATTACK, Stance::GARRISON, false, false},
    };
    for (BattleMode mode : kBothModes) {
        for (const Shooter& s : kShooters) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(s.name) + " " + c.name + " " + ModeName(mode));
                ShooterBattle b(mode, s.kind);
                ASSERT_GT(b.range, 3.0f);
                b.battle.friendly->stance = c.side;
                b.unit->stance = c.own;
                Unit& t = b.battle.SpawnEnemy(UnitType::ZAZEVOVARO, {b.range / 3.0f, kGround, 0.0f});
                const bool shoots = s.kind == UnitType::ARCHER ? c.bowmanShoots : c.othersShoot;
                EXPECT_EQ(b.ai->CanAttack(&t, b.unit), shoots);
                EXPECT_EQ(b.ai->InAgroRange(&t, b.unit), shoots);
                EXPECT_EQ(b.ai->SideGarrisoned(), c.side == Stance::GARRISON);
                EXPECT_EQ(b.ai->UnitGarrisoned(), c.own == Stance::GARRISON);
            }
        }
    }
}

// Barricades past the post are taken only by a unit that is itself ordered to attack, whatever
// its side's stance: the catapult giant's own target choice reads the unit's stance as the base
// choice of the others does. A second team player's stance field never changes, so reading it
// would keep that player's giant off the barricades it was sent against.
TEST(RangedAiStance, BarricadesPastThePostFollowTheUnitsOwnAttackOrder) {
    struct Case {
        const char* name;
        Stance side;
        Stance own;
        std::int32_t player;
        bool takes;
    };
    const Case cases[] = {
        {"unit_attacks_side_defends", Stance::DEFEND, Stance::ATTACK, 1, true},
        {"unit_defends_side_attacks", Stance::ATTACK, Stance::DEFEND, 1, false},
        {"both_defend", Stance::DEFEND, Stance::DEFEND, 1, false},
        {"second_player_sent_to_attack", Stance::ATTACK, Stance::ATTACK, 2, true},
    };
    for (const Shooter& s : kShooters) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(s.name) + " " + c.name);
            ShooterBattle b(BattleMode::Match, s.kind);
            b.battle.friendly->stance = c.side;
            b.unit->stance = c.own;
            b.unit->teamPlayerId = c.player;
            b.battle.enemy->units.clear();
            Barricade& barricade = b.battle.world.createObject("barricade").addComponent<Barricade>();
            barricade.transform().setPosition({4.0f, kGround, 0.0f});
            Barricades holder;
            holder.barricades.push_back(&barricade);
            Barricades* saved = b.battle.battle().barricades;
            b.battle.battle().barricades = &holder;
            b.battle.friendly->LastCrossBarricadesTime = -(1 << 20);  // no crossing period running
            b.ai->target = nullptr;
            b.ai->UpdateTarget();
            const Unit* chosen = b.ai->target;
            b.battle.battle().barricades = saved;
            EXPECT_EQ(chosen == &barricade, c.takes);
        }
    }
}

// ---------------------------------------------------------------- the end of the step

// With nothing to shoot, a shooter at its post faces its front and has made its formation;
// away from the post it runs back; one that always attacks heads for the enemy wall.
TEST(RangedAiStep, WithNothingInReachEachShooterHoldsItsPostElseMarchesOnTheEnemy) {
    for (BattleMode mode : kBothModes) {
        for (const Shooter& s : kShooters) {
            SCOPED_TRACE(std::string(s.name) + " " + ModeName(mode));
            {
                ShooterBattle b(mode, s.kind);
                b.battle.enemy->units.clear();
                b.unit->stance = Stance::DEFEND;
                b.unit->directionFacing = -1.0f;
                b.ai->lastDirectionChangeTime = -10.0f;  // no turn lately: the turn guard is open
                b.ai->hasReachedFormation = false;
                b.ai->Update();
                EXPECT_TRUE(b.ai->hasReachedFormation);
                EXPECT_EQ(b.unit->directionFacing, 1.0f) << "faces its front at the post";
            }
            for (const float post : {-6.0f, 6.0f}) {
                ShooterBattle b(mode, s.kind);
                b.battle.enemy->units.clear();
                b.unit->stance = Stance::DEFEND;
                b.ai->waypointX = post;
                b.ai->hasReachedFormation = false;
                b.unit->intendedRunDirection = post > 0.0f ? -1.0f : 1.0f;
                b.ai->Update();
                EXPECT_FALSE(b.ai->hasReachedFormation);
                EXPECT_GT(b.unit->intendedRunDirection * post, 0.0f) << "runs back toward its post at " << post;
            }
            {
                ShooterBattle b(mode, s.kind);
                b.battle.enemy->units.clear();
                b.unit->doesAlwaysAttack(true);
                b.ai->waypointX = -6.0f;
                b.unit->intendedRunDirection = -1.0f;
                b.ai->Update();
                EXPECT_EQ(b.unit->intendedRunDirection, 1.0f) << "marches on the enemy, not back to its post";
            }
        }
    }
}

}  // namespace
