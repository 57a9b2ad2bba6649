// The heal: in a match one heal of 100 per unit of the side, unit by unit in its window of
// the schedule, only for units still there and alive; offline beams of 100 until a unit is
// full, nothing at all for a side at full health.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/spells/heal_spell.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "startup/cache/pools.h"
#include "tests/battle/kinds/volley_heal_storm_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::SpellBattle;
using testing_support::UnitBattle;

namespace {

enum class Fate { Stays, DiesFirst, RemovedFirst, Enemy, StatueKind };

struct HealCase {
    const char* name;
    float missing;  // health below the maximum at the cast
    Fate fate = Fate::Stays;
    float healed = 0.0f;  // health gained
};

// Each unit of the side is healed once by 100 (at most up to its maximum), within its
// window of the schedule; a unit that died or left before its turn is not, nor the enemy.
TEST(HealInMatch, OneHealOfAHundredPerUnitUnitByUnit) {
    const HealCase cases[] = {
        {"Wounded", 150.0f, Fate::Stays, 100.0f},
        {"SlightlyWounded", 30.0f, Fate::Stays, 30.0f},
        {"AtFullHealth", 0.0f, Fate::Stays, 0.0f},
        {"DiesBeforeItsTurn", 150.0f, Fate::DiesFirst, 0.0f},
        {"GoneBeforeItsTurn", 150.0f, Fate::RemovedFirst, 0.0f},
        {"Wounded2", 120.0f, Fate::Stays, 100.0f},
        {"StatueKind", 150.0f, Fate::StatueKind, 0.0f},
        {"EnemyUnit", 150.0f, Fate::Enemy, 0.0f},
    };
    SpellBattle s(BattleMode::Match);
    UnitBattle& b = s.battle;
    std::vector<Unit*> units;
    for (const HealCase& c : cases) {
        Unit& u = c.fate == Fate::Enemy ? b.SpawnEnemy(UnitType::ZAZEVOVARO, {20.0f, -3.5f, 0.0f})
                                        : b.SpawnFriendly(UnitType::ZAZEVOVARO, {-20.0f, -3.5f, 0.0f});
        u.maxHealth = 400.0f;
        u.health = u.MaxHealth() - c.missing;
        if (c.fate == Fate::StatueKind) u.type = UnitType::STATUE;
        units.push_back(&u);
    }
    b.LogicFrames(1);
    std::vector<float> before;
    for (Unit* u : units) before.push_back(u->health);

    auto* heal = s.Cast<HealSpell>("HealSpell", *b.friendly);
    ASSERT_NE(heal, nullptr);
    b.LogicFrames(1);
    ASSERT_TRUE(heal->HasCast());
    const std::int32_t castAt = s.Now();
    // The unit's place among the healed ones at the cast: statues and the other side do not count.
    std::map<const Unit*, std::int32_t> place;
    for (Unit* u : b.friendly->units)
        if (u && u->type != UnitType::STATUE) place[u] = static_cast<std::int32_t>(place.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (cases[i].fate == Fate::DiesFirst) units[i]->health = 0.0f;
        if (cases[i].fate == Fate::RemovedFirst) {
            units[i]->RemoveWithoutKilling();
            units[i] = nullptr;
        }
    }

    std::map<const Unit*, std::int32_t> healedAt;
    std::vector<float> last = before;
    while (s.Now() < castAt + 12288 + 409 + 3 * 204) {
        b.LogicFrames(1);
        for (std::size_t i = 0; i < units.size(); ++i) {
            if (!units[i]) continue;
            if (units[i]->health > last[i] && !healedAt.count(units[i])) healedAt[units[i]] = s.Now() - castAt;
            last[i] = units[i]->health;
        }
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const HealCase& c = cases[i];
        if (!units[i]) continue;
        EXPECT_FLOAT_EQ(units[i]->health - before[i], c.fate == Fate::DiesFirst ? -before[i] : c.healed) << c.name;
        if (c.healed <= 0.0f) continue;
        ASSERT_TRUE(place.count(units[i])) << c.name;
        const std::int32_t n = place[units[i]];
        // Due at its delay after the cast's frame, seen at the frame that runs it.
        EXPECT_GE(healedAt[units[i]], n * 4096 / 20 + 409 - 204) << c.name;
        EXPECT_LT(healedAt[units[i]], std::min(n * 1024, 12288) + 409 + 2 * 204) << c.name;
    }
}

TEST(HealInMatch, DelaysStayInTheirWindows) {
    SpellBattle s(BattleMode::Match);
    for (std::int32_t i : {0, 1, 2, 5, 12, 30, 60}) {
        for (int draw = 0; draw < 20; ++draw) {
            const std::int32_t d = HealSpell::MatchDelay(i);
            EXPECT_GE(d, i * 4096 / 20 + 409) << i;
            EXPECT_LE(d, std::max(i * 4096 / 20, std::min(i * 1024, 12288)) + 409) << i;
        }
    }
}

// Offline a wounded unit gets beams until it is full; a side at full health sees no beam.
TEST(HealOffline, BeamsUntilFullAndNoneForAFullSide) {
    SpellBattle s(BattleMode::Offline);
    UnitBattle& b = s.battle;
    Unit& full = b.SpawnFriendly(UnitType::ZAZEVOVARO, {-20.0f, -3.5f, 0.0f});
    auto* idle = s.Cast<HealSpell>("HealSpell", *b.friendly);
    ASSERT_NE(idle, nullptr);
    b.Frames(60 * 6);
    EXPECT_EQ(idle->BeamsStarted(), 0) << "nothing to heal, nothing shown";
    EXPECT_FLOAT_EQ(full.health, full.MaxHealth());
    engine::Object::destroyImmediate(&idle->gameObject());

    Unit& wounded = b.SpawnFriendly(UnitType::ZAZEVOVARO, {-22.0f, -3.5f, 0.0f});
    Unit& dead = b.SpawnFriendly(UnitType::ZAZEVOVARO, {-24.0f, -3.5f, 0.0f});
    wounded.maxHealth = 1000.0f;
    wounded.health = wounded.MaxHealth() - 350.0f;
    dead.health = 0.0f;
    auto* heal = s.Cast<HealSpell>("HealSpell", *b.friendly);
    ASSERT_NE(heal, nullptr);
    b.Frames(60 * 9);
    EXPECT_FLOAT_EQ(wounded.health, wounded.MaxHealth()) << "beams of 100 until full";
    EXPECT_GE(heal->BeamsStarted(), 4);
    EXPECT_LE(heal->BeamsStarted(), 9) << "no beam once it is full (beams land 0.5 s after they start)";
    EXPECT_LE(dead.health, 0.0f) << "the dead stay dead";
}

}  // namespace
