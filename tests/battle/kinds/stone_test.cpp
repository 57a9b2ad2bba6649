// The catapult stone, offline and in a loop-back match: the blow that stuns the struck unit
// and shares half of itself with the two nearest of its side within one unit, the pair chosen
// the same way whatever the side's list order, a barricade hit that splashes nobody, the break
// on impact or rebound, and the wasted throw that sends an AI-driven giant somewhere else.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/projectiles/other_projectiles.h"
#include "battle/kinds/ashen_giant/ashen_giant.h"
#include "engine/core/object.h"
#include "startup/cache/pools.h"
#include "startup/effects/effects_registry.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::kBothModes;
using testing_support::UnitBattle;

namespace {

// The shipped stone and its break effect, pooled as the game pools them.
struct ShippedStone {
    ShippedStone() {
        registerEffectComponents();
        for (const char* file : {"projectiles/Stone", "effects/Rock"}) {
            engine::TemplateRef t = testing_support::ShippedTemplate(file);
            EXPECT_TRUE(t) << file;
            if (!t) continue;
            kept.push_back(t);
            Pools::AddEffectPool(&t->root());
        }
    }
    // A still stone of `side` at `at`, thrown from the ground line of the units (y -3.5).
    static EnslaveStone* Launch(Team& side, engine::Vec3 at, Unit* thrower = nullptr) {
        engine::Object* o = Pools::GetEffect("Stone");
        auto* s = o ? o->getComponent<EnslaveStone>() : nullptr;
        if (!s) return nullptr;
        o->transform().setPosition(at);
        s->team = &side;
        s->damage = 40.0f;
        s->launchY = -3.5f;
        s->Init({0.0f, 0.0f, 0.0f}, 0.0f, thrower, ArrowType::NONE, false);
        return s;
    }
    std::vector<engine::TemplateRef> kept;
};

struct Outcome {
    float lost = 0.0f;
    bool stunned = false;
};

Outcome Of(const Unit& u, float before) { return {before - u.health, u.IsStunned()}; }

// ---------------------------------------------------------------- the shared blow

// Units of the struck unit's side around it, by their x offset from it; the stone lands at the
// struck unit's x + stoneDx. "shared" lists the offsets expected to take half and be stunned.
struct SplashCase {
    const char* name;
    std::vector<float> neighbours;
    float stoneDx;
    std::vector<float> shared;
};

void PrintTo(const SplashCase& c, std::ostream* os) { *os << c.name; }

class StoneSplash : public ::testing::TestWithParam<std::tuple<BattleMode, SplashCase>> {};

TEST_P(StoneSplash, TheTwoNearestWithinOneUnitAreStunnedAndTakeHalf) {
    const auto& [mode, c] = GetParam();
    UnitBattle b(mode);
    ShippedStone shipped;
    Unit& hit = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    std::vector<Unit*> others;
    for (float dx : c.neighbours) others.push_back(&b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f + dx, -3.5f, 0.0f}));
    std::vector<float> before;
    for (Unit* u : others) before.push_back(u->health);
    const float hitBefore = hit.health;

    EnslaveStone* stone = ShippedStone::Launch(*b.friendly, {10.0f + c.stoneDx, -3.0f, 0.0f});
    ASSERT_NE(stone, nullptr);
    stone->Damage(&hit, 40.0f, 1.0f, nullptr, false, true, DamageType::NORMAL, false, true);

    const Outcome struck = Of(hit, hitBefore);
    EXPECT_FLOAT_EQ(struck.lost, 40.0f);
    EXPECT_TRUE(struck.stunned);
    EXPECT_TRUE(stone->isDamage);
    for (std::size_t i = 0; i < others.size(); ++i) {
        const bool shared = std::find(c.shared.begin(), c.shared.end(), c.neighbours[i]) != c.shared.end();
        const Outcome o = Of(*others[i], before[i]);
        EXPECT_FLOAT_EQ(o.lost, shared ? 20.0f : 0.0f) << "neighbour at " << c.neighbours[i];
        EXPECT_EQ(o.stunned, shared) << "neighbour at " << c.neighbours[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StoneSplash,
    ::testing::Combine(
        ::testing::ValuesIn(kBothModes),
        ::testing::Values(SplashCase{"third_neighbour_untouched", {0.5f, -0.6f, 0.9f}, 0.0f, {0.5f, -0.6f}},
                          // Nearest to the stone, not to the struck unit: the stone fell on the right.
                          SplashCase{"nearest_to_the_stone", {-0.9f, 0.7f, 0.95f}, 0.8f, {0.7f, 0.95f}},
                          // Exactly one unit away still shares; farther does not, however near the stone.
                          SplashCase{"one_unit_is_within", {1.0f, 1.2f}, 1.2f, {1.0f}},
                          SplashCase{"alone", {}, 0.0f, {}})),
    [](const auto& info) {
        return std::string(std::get<1>(info.param).name) +
               (std::get<0>(info.param) == BattleMode::Match ? "_match" : "_offline");
    });

TEST(StoneSplashAmount, HalfOnTheQ12Grid) {
    struct Case {
        float amount, half;
    };
    for (const Case c :
         {Case{40.0f, 20.0f}, Case{45.0f, 22.5f}, Case{1.0f / 4096.0f, 0.0f}, Case{3.0f / 4096.0f, 1.0f / 4096.0f}})
        EXPECT_FLOAT_EQ(EnslaveStone::SplashAmount(c.amount), c.half) << c.amount;
}

// Equal distances to the stone: the pair goes by unit id, whatever order the side lists them in.
TEST(StoneSplashTies, SamePairInEveryListOrder) {
    UnitBattle b(BattleMode::Match);
    Unit& hit = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    // Four units at the same distance from the stone, which lies on the struck unit.
    std::vector<Unit*> ring;
    for (float dx : {0.5f, -0.5f}) {
        for (float dy : {0.0f, 0.0f})
            ring.push_back(&b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f + dx, -3.5f + dy, 0.0f}));
    }
    std::vector<std::int32_t> expected{ring[0]->id, ring[1]->id};
    std::sort(expected.begin(), expected.end());
    std::vector<std::vector<std::size_t>> orders{{0, 1, 2, 3}, {3, 2, 1, 0}, {2, 0, 3, 1}, {1, 3, 0, 2}};
    for (const auto& order : orders) {
        b.enemy->units = {&hit};
        for (std::size_t i : order) b.enemy->units.push_back(ring[i]);
        std::vector<Unit*> pair = EnslaveStone::SplashTargets(hit, FixedPoint::VInt3(hit.Position()));
        ASSERT_EQ(pair.size(), 2u);
        std::vector<std::int32_t> ids{pair[0]->id, pair[1]->id};
        EXPECT_EQ(ids, expected);
    }
}

// A barricade has no side: the hit lands on it and nobody shares it, not even the units
// standing by it.
TEST(StoneOnBarricade, HitsTheBarricadeAndSplashesNobody) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        UnitBattle b(mode);
        ShippedStone shipped;
        Unit& barricade = b.SpawnEnemy(UnitType::BARRICADE, {10.0f, -3.5f, 0.0f});
        barricade.team = nullptr;
        Unit& near = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.3f, -3.5f, 0.0f});
        Unit& ownNear = b.SpawnFriendly(UnitType::ZAZEVOVARO, {9.7f, -3.5f, 0.0f});
        const float hb = barricade.health, hn = near.health, ho = ownNear.health;
        EnslaveStone* stone = ShippedStone::Launch(*b.friendly, {10.0f, -3.0f, 0.0f});
        ASSERT_NE(stone, nullptr);
        EXPECT_TRUE(EnslaveStone::SplashTargets(barricade, FixedPoint::VInt3(barricade.Position())).empty());
        stone->Damage(&barricade, 40.0f, 1.0f, nullptr, false, true, DamageType::NORMAL, false, true);
        EXPECT_LT(barricade.health, hb);
        EXPECT_FLOAT_EQ(near.health, hn);
        EXPECT_FLOAT_EQ(ownNear.health, ho);
        EXPECT_FALSE(near.IsStunned());
    }
}

// ---------------------------------------------------------------- the break

TEST(StoneBreak, AHitInAMatchBreaksTheStoneAndShowsTheRock) {
    UnitBattle b(BattleMode::Match);
    ShippedStone shipped;
    Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
    EnslaveStone* stone = ShippedStone::Launch(*b.friendly, {10.0f, -3.0f, 0.0f});
    ASSERT_NE(stone, nullptr);
    const float h = u.health;
    ASSERT_TRUE(stone->OnTriggerEnterBox2D(&u, false, &u.gameObject()));
    EXPECT_LT(u.health, h);
    EXPECT_TRUE(u.IsStunned());
    // It does not stay stuck: gone at once, off its side's list, the "Rock" effect in its place.
    EXPECT_FALSE(stone->gameObject().activeSelf());
    EXPECT_TRUE(b.friendly->arrows.empty());
    engine::Object* rock = Pools::GetEffect("Rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_NE(rock, &stone->gameObject());
    EXPECT_FALSE(stone->isDamage);
}

TEST(StoneBreak, ReboundBreaksAtOnceInsteadOfFlyingBack) {
    UnitBattle b(BattleMode::Match);
    ShippedStone shipped;
    EnslaveStone* stone = ShippedStone::Launch(*b.friendly, {0.0f, -3.0f, 0.0f});
    ASSERT_NE(stone, nullptr);
    stone->analogPhysics->Velocity(FixedPoint::VInt2(4096 * 5, 4096));
    stone->Rebound();
    EXPECT_TRUE(stone->isRebouned);
    EXPECT_FALSE(stone->gameObject().activeSelf());
    EXPECT_EQ(stone->analogPhysics->Velocity().x, 4096 * 5);
    EXPECT_TRUE(b.friendly->arrows.empty());
}

// Only a match throw that hurt nobody, by a giant no player steers, tells the giant to move.
TEST(StoneWastedThrow, FlagsOnlyAnAiDrivenThrowerInAMatch) {
    struct Case {
        const char* name;
        BattleMode mode;
        bool hitSomeone;
        int selectedBy;  // 0 none, 1 or 2 the side's player
        bool flagged;
    };
    const Case cases[] = {
        {"match_miss", BattleMode::Match, false, 0, true},
        {"match_hit", BattleMode::Match, true, 0, false},
        {"match_miss_player_one", BattleMode::Match, false, 1, false},
        {"match_miss_player_two", BattleMode::Match, false, 2, false},
        {"offline_miss", BattleMode::Offline, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnitBattle b(c.mode);
        ShippedStone shipped;
        auto& giant = static_cast<AshenGiant&>(b.SpawnFriendly(UnitType::ASHEN_GIANT, {-10.0f, -3.5f, 0.0f}));
        if (c.selectedBy == 1) b.friendly->unitSelected = &giant;
        if (c.selectedBy == 2) b.friendly->unitSelected2 = &giant;
        Unit& u = b.SpawnEnemy(UnitType::ZAZEVOVARO, {10.0f, -3.5f, 0.0f});
        EnslaveStone* stone = ShippedStone::Launch(*b.friendly, {10.0f, -3.0f, 0.0f}, &giant);
        ASSERT_NE(stone, nullptr);
        if (c.hitSomeone) stone->Damage(&u, 10.0f, 1.0f, &giant, false, true, DamageType::NORMAL, false, true);
        stone->SetInActive();
        EXPECT_EQ(giant.shouldChange, c.flagged);
        // A second deactivation is no second break.
        giant.shouldChange = false;
        stone->SetInActive();
        EXPECT_FALSE(giant.shouldChange);
    }
}

}  // namespace
