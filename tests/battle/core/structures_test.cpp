// The battle's structures: statue (damage rules, attacker cap, shield, income, health,
// crowns, sash), statue auras, shield, barricade, castle archers, tower and fog line.
#include <algorithm>

#include <gtest/gtest.h>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/structures/fog.h"
#include "battle/core/structures/shield.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_auras.h"
#include "battle/core/structures/statue_sash_view.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/structures/structure_components.h"
#include "battle/core/structures/tower.h"
#include "battle/kinds/archer/archer.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_renderer.h"
#include "online/match_config.h"
#include "progress/campaign_data.h"
#include "startup/effects/effect_markers.h"
#include "startup/effects/effects_registry.h"
#include "unit_fixture.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::UnitBattle;

namespace {

// A battle whose two sides have statues at their ends, so the controller reports ready.
class StructureBattle {
public:
    // The warm-up length depends on the mode because the two clocks step differently. A match runs
    // 121 logic frames of 204/4096 s, about 6.03 s; offline runs 360 frames at 60 a second, 6 s.
    // Both end past the five-second mark, so a test starts with that opening rule already over.
    explicit StructureBattle(BattleMode mode = BattleMode::Offline) : battle(mode) {
        registerStructureComponents();
        // The statues stand at x = -36 and x = 36, symmetric around 0. The tower test relies on
        // this when it expects the tower at x = 0.
        friendlyStatue = &MakeStatue(*battle.friendly, -36.0f);
        enemyStatue = &MakeStatue(*battle.enemy, 36.0f);
        battle.controller->hasSetup = true;
        // Start a few seconds in: the first five seconds of a battle count as "in a tornado".
        if (mode == BattleMode::Match) {
            battle.LogicFrames(121);
        } else {
            battle.Frames(6 * 60);
        }
    }

    // Builds a bare statue with a base of 1000 health and makes it the side's current one.
    // Position, maxHealth and side.statue are set before Init, and the side's skin must be set
    // before the call if the test wants the skin's auras. A second call for the same side replaces
    // side.statue, but the earlier statue stays in side.units.
    Statue& MakeStatue(Team& side, float x) {
        engine::Object& o = battle.world.createObject(side.direction == 1 ? "FriendlyStatue" : "EnemyStatue");
        o.transform().setPosition({x, -3.5f, 0.0f});
        Statue& s = o.addComponent<Statue>();
        s.maxHealth = 1000.0f;
        side.statue = &s;
        s.Init(&side);
        side.units.push_back(&s);
        return s;
    }

    UnitBattle battle;
    // Neither pointer owns its statue: both objects are created in battle.world and must not be
    // used once the battle is gone.
    Statue* friendlyStatue = nullptr;
    Statue* enemyStatue = nullptr;
};

// A hit from the front (a hit in the back would count double).
float HealthLost(Unit& target, float amount, Unit* inflictor) {
    // The loss is measured from health instead of taken from the amount, so the result already
    // includes halving, shields, dividers and dropped hits. A hit of 15 by a minion therefore
    // reads as 7.5.
    const float before = target.health;
    // The hit direction is the opposite of the way the target faces, which keeps it frontal for
    // either side without the tests having to know which way a target looks.
    target.Damage(amount, -target.directionFacing, inflictor, false, true, DamageType::NORMAL, false, std::nullopt, true);
    return before - target.health;
}

TEST(Statue, ShieldTakesATenthAndMinionsHalf) {
    StructureBattle b;
    Statue& statue = *b.enemyStatue;
    Unit& minion = b.battle.SpawnFriendly(UnitType::MINION, {30.0f, -3.5f, 0.0f});
    Unit& sword = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {30.0f, -3.5f, 0.0f});

    // The plain blow comes first as the baseline: without a shield, a unit that is not a minion
    // takes off the full amount.
    EXPECT_FLOAT_EQ(HealthLost(statue, 15.0f, &sword), 15.0f);
    EXPECT_FLOAT_EQ(HealthLost(statue, 15.0f, &minion), 7.5f);
    statue.ActivateShield();
    EXPECT_TRUE(statue.IsShieldActivated());
    // A tenth of 15 in 1/4096 units, cut toward zero: 6144 / 4096.
    EXPECT_FLOAT_EQ(HealthLost(statue, 15.0f, &sword), 6144.0f / 4096.0f);
    // 6144 / 4096 is 1.5. Had the minion's halving been applied as well, the loss would be 0.75.
    EXPECT_FLOAT_EQ(HealthLost(statue, 15.0f, &minion), 6144.0f / 4096.0f);  // shield first: no halving on top
}

// What one device of a match records of three blows on a statue, half a second apart.
struct StatueBlows {
    std::int32_t draws = 0;
    float health = 0;
    int chips = 0;  // the most stone chips in the air at once
};

// Plays the same short match with or without the emitter and returns what must agree between
// devices. Everything apart from the emitter object is the same in both runs, so a difference in
// draws or health can only come from the emitter's presence.
StatueBlows StrikeStatueThrice(bool withStoneEmitter) {
    StructureBattle b(BattleMode::Match);
    // Stays null in the run without an emitter, which is why the particle count below is guarded
    // and chips remains 0 there.
    engine::ParticleSystem* particles = nullptr;
    if (withStoneEmitter) {
        engine::Object& o = b.battle.world.createObject("StoneParticles");
        particles = &o.addComponent<engine::ParticleSystem>();
        o.addComponent<StoneParticleSystem>();
    }
    b.battle.LogicFrames(1);  // the emitter's start step makes it the battle's own
    // Checks both directions: the emitter registers itself when there is one, and no instance is
    // left over from an earlier battle when there is none. Without the second half the headless
    // run could silently use the emitter of the run before it.
    EXPECT_EQ(StoneParticleSystem::instance != nullptr, withStoneEmitter);
    Unit& sword = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {30.0f, -3.5f, 0.0f});
    StatueBlows seen;
    for (int i = 0; i < 3; ++i) {
        HealthLost(*b.enemyStatue, 15.0f, &sword);
        // Read straight after the blow, before time moves on and chips can disappear. The maximum
        // over the three blows is kept, since the count may fall between them.
        if (particles) seen.chips = std::max(seen.chips, particles->particleCount());
        b.battle.LogicFrames(10);  // 2040/4096 s
    }
    seen.draws = MatchHandle::RandomTimes();
    seen.health = b.enemyStatue->health;
    return seen;
}

// Stone chips are only a look: a device without the emitter (a server, a replay, a level
// without one) must make the same match draws as one that shows them.
TEST(Statue, DevicesWithAndWithoutTheStoneEmitterStayInStep) {
    // The shown run goes first, so the headless one also proves that nothing of the emitter
    // survives its battle.
    const StatueBlows shown = StrikeStatueThrice(true);
    const StatueBlows headless = StrikeStatueThrice(false);
    EXPECT_GT(shown.chips, 0);
    EXPECT_EQ(shown.draws, headless.draws);
    // Compared for exact equality, not with a float tolerance: devices of one match must hold the
    // very same value, as a tiny difference would already mean they are out of step.
    EXPECT_EQ(shown.health, headless.health);
    EXPECT_LE(shown.health, 1000.0f - 3 * 15.0f);  // the blows themselves landed
}

// Brackets the eight seconds from both sides: after 420 frames (7 s) the shield is still up, after
// 540 frames (9 s) it is down. The second activation shows that an expired shield can be raised
// again.
TEST(Statue, ShieldLastsEightSecondsAndRestarts) {
    StructureBattle b;
    Statue& statue = *b.friendlyStatue;
    EXPECT_FALSE(statue.IsShieldActivated());
    statue.ActivateShield();
    b.battle.Frames(60 * 7);
    EXPECT_TRUE(statue.IsShieldActivated());
    b.battle.Frames(60 * 2);
    EXPECT_FALSE(statue.IsShieldActivated());
    statue.ActivateShield();
    EXPECT_TRUE(statue.IsShieldActivated());
}

// Shows the limit on how many units can hurt a statue with small hits at once. No frames run
// between the blows, so no entry can expire and the size of recentAttacks depends on the hits
// alone.
TEST(Statue, ManyAttackersDropSmallHits) {
    StructureBattle b;
    Statue& statue = *b.enemyStatue;
    std::vector<Unit*> attackers;
    for (int i = 0; i < 9; ++i) attackers.push_back(&b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {30.0f, -3.5f, 0.0f}));
    // Eight different attackers fill the list, one entry each, and every one of their small hits
    // still lands in full.
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(HealthLost(statue, 5.0f, attackers[i]), 5.0f) << i;
    EXPECT_EQ(statue.recentAttacks.size(), 8u);

    // The ninth attacker's small hit does nothing and is not counted.
    EXPECT_FLOAT_EQ(HealthLost(statue, 20.0f, attackers[8]), 0.0f);
    // The dropped hit was exactly 20, so 20 itself still counts as small; only a larger amount
    // gets past the cap, as the 21 below does.
    EXPECT_EQ(statue.recentAttacks.size(), 8u);
    // A hit above 20 always passes and counts its attacker.
    EXPECT_FLOAT_EQ(HealthLost(statue, 21.0f, attackers[8]), 21.0f);
    // The list may grow past eight through big hits. When attacker 0 strikes again its old entry
    // is taken out first, which leaves eight others: still enough to drop its hit of 5.
    EXPECT_EQ(statue.recentAttacks.size(), 9u);
    // An attacker already counted has its last entry replaced: still capped.
    EXPECT_FLOAT_EQ(HealthLost(statue, 5.0f, attackers[0]), 0.0f);
}

// Pins the expiry limit to the smallest time step: an entry exactly 4 s old stays, and one 1/4096
// s older goes.
TEST(Statue, AttackerEntriesExpireJustAfterFourSeconds) {
    StructureBattle b(BattleMode::Match);
    Statue& statue = *b.enemyStatue;
    Unit& a = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {30.0f, -3.5f, 0.0f});
    Unit& c = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {30.0f, -3.5f, 0.0f});
    statue.AddAttack(&a);
    // The walk below stops after 80 logic frames: 80 × 204 = 16320, and one more would give 16524,
    // above 16384. The entry's time is then overwritten, so the exact age does not depend on how
    // frames divide 4 s.
    const float start = MatchHandle::time();
    // Logic frames are 204/4096 s: walk until exactly 4 s (16384) would be passed.
    while (FixedPoint::FloatToQ12(MatchHandle::time() - start) + 204 <= 16384) b.battle.LogicFrames(1);
    statue.recentAttacks.front().Time = MatchHandle::time() - 4.0f;  // exactly 4 s old
    // The list is pruned for c, not for a, so that a's entry can leave only because of its age and
    // not because its own attacker is striking again.
    statue.PruneRecentAttacksList(&c);
    EXPECT_EQ(statue.recentAttacks.size(), 1u);
    // One unit of the 1/4096 s clock past the limit, the least that can be told apart from exactly
    // 4 s.
    statue.recentAttacks.front().Time = MatchHandle::time() - 4.0f - 1.0f / 4096.0f;
    statue.PruneRecentAttacksList(&c);
    EXPECT_TRUE(statue.recentAttacks.empty());
}

TEST(Statue, StatusEffectsDoNothing) {
    StructureBattle b;
    Statue& statue = *b.friendlyStatue;
    const float health = statue.health;
    statue.Poison(50);
    statue.Burn(30.0f);
    statue.Slow(true, 5.0f);
    statue.Freeze();
    // Two seconds pass so that an effect working over time, such as poison or burning, would have
    // had the chance to take health before the checks.
    b.battle.Frames(120);
    EXPECT_EQ(statue.poisonPerPeriod, 0);
    EXPECT_FALSE(statue.hasBeenSlowed);
    EXPECT_FALSE(statue.hasBeenFrozen);
    EXPECT_FLOAT_EQ(statue.health, health);
}

TEST(Statue, PassiveIncomePaysWhenThePeriodIsExceeded) {
    StructureBattle b(BattleMode::Match);
    Team& side = *b.battle.friendly;
    // Starts the income period now. Otherwise the time already spent in the warm-up would count
    // towards the first payment.
    b.friendlyStatue->lastPassiveIncomeTime = MatchHandle::time();
    const int gold = side.Gold(), gold2 = side.Gold2();
    b.battle.LogicFrames(100);  // 100 × 204/4096 s ≈ 4.98 s: not yet
    EXPECT_EQ(side.Gold(), gold);
    // The payment is due on the 101st frame: 101 × 204/4096 s is about 5.03 s, the first time
    // above 5. The limit of 20 extra frames ends the loop if nothing is ever paid, and the checks
    // after it then fail.
    int frames = 0;
    while (side.Gold() == gold && frames++ < 20) b.battle.LogicFrames(1);
    EXPECT_EQ(side.Gold(), gold + 5);
    EXPECT_EQ(side.Gold2(), gold2 + 5);

}

TEST(Statue, HealthUpgradesAndSkinBonusDifferOnlineAndOffline) {
    struct Case {
        BattleMode mode;
        bool friendly;
        int level;
        bool bonus;
        float expected;
    };
    const Case cases[] = {
        {BattleMode::Offline, true, 0, false, 1000.0f},
        {BattleMode::Offline, true, 2, false, 3000.0f},   // 1000 + 1 × 1000 × 2
        {BattleMode::Offline, true, 2, true, 3600.0f},    // × 1.2
        {BattleMode::Offline, false, 2, true, 1000.0f},   // the enemy statue keeps the base
    };
    for (const Case& c : cases) {
        StructureBattle b(c.mode);
        // Set after the battle is built, so the fixture's statue was initialised without it.
        // SetHealth below is what works out the maximum again from the level and the skin.
        CampaignData::SetUpgradeLevel("statue_health", c.level);
        StatueSkin skin;
        skin.hasHealthBonus = c.bonus;
        Team& side = c.friendly ? *b.battle.friendly : *b.battle.enemy;
        side.statueSkin = &skin;
        Statue& statue = c.friendly ? *b.friendlyStatue : *b.enemyStatue;
        statue.SetHealth(1000.0f);
        EXPECT_FLOAT_EQ(statue.maxHealth, c.expected) << c.level << " " << c.bonus << " " << c.friendly;
        // SetHealth also fills the statue up to the new maximum; with level 2 and the bonus it
        // ends at 3600, not at the 1000 passed in.
        EXPECT_FLOAT_EQ(statue.health, statue.MaxHealth());
        // The skin is a local declared after the battle, so it is destroyed first. The side must
        // let go of it before that, or it would hold a dangling pointer while the battle is torn
        // down.
        side.statueSkin = nullptr;
        // Upgrade levels are global and outlive the battle; the reset keeps this level from
        // leaking into the next case or test.
        CampaignData::SetUpgradeLevel("statue_health", 0);
    }
}

// The crowns do not add up: level n shows crown n - 1 alone. Level 0 matches no index and shows
// none, level 1 shows crown 0, and level 3 shows crown 2 with the first two hidden.
TEST(Statue, OneCrownForTheIncomeLevel) {
    for (int level : {0, 1, 3}) {
        StructureBattle b;
        Statue& statue = *b.friendlyStatue;
        engine::Object& view = b.battle.world.createObject("Crowns");
        view.transform().setParent(&statue.transform(), false);
        std::vector<engine::Object*> crowns;
        for (int i = 0; i < 3; ++i) {
            engine::Object& c = b.battle.world.createObject("Crown" + std::to_string(i));
            c.transform().setParent(&view.transform(), false);
            crowns.push_back(&c);
        }
        // Added only when the three crowns already hang under the view and the view under the
        // statue, so the whole tree exists before SetUpgrades switches the crowns.
        view.addComponent<CrownView>();
        CampaignData::SetUpgradeLevel("statue_income", level);
        statue.SetUpgrades(true);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(crowns[i]->activeSelf(), i == level - 1) << level << " crown " << i;
        CampaignData::SetUpgradeLevel("statue_income", 0);
    }
}

// The order of the skins matters, not just the set: the first one's id sets the level that later
// ones may not exceed. Ids below it do not break the run, as the first case shows with 3 followed
// by 1s.
TEST(StatueSash, UniformSkinsByOrderIds) {
    struct Case {
        std::vector<std::string> skins;
        bool uniform;
        int maxId;
    };
    const Case cases[] = {
        // Savage (3) on the miner, leaf (1) on the rest: uniform, shows the savage sash.
        {{"savageMiner", "leafArcher", "leafSword", "leafSpear", "leafMage", "leafGiant"}, true, 3},
        // The first kind's id is the lowest: every later larger id restarts the run.
        {{"leafMiner", "savageArcher", "savageSword", "savageSpear", "savageMage", "savageGiant"}, false, 3},
        {{"iceMiner", "iceArcher", "iceSword", "iceSpear", "iceMage", "iceGiant"}, true, 2},
        // An empty or default skin breaks it.
        {{"iceMiner", "iceArcher", "default", "iceSpear", "iceMage", "iceGiant"}, false, 2},
    };
    for (const Case& c : cases) {
        int m = -1;
        EXPECT_EQ(StatueSashView::IsUniform(c.skins, "none", &m), c.uniform) << c.skins[0] << " " << c.skins[1];
        // The largest id is reported even when the skins are not uniform, for example 2 in the
        // case broken by the default skin. A caller must look at the returned flag before using
        // it.
        EXPECT_EQ(m, c.maxId);
    }
}

// The burn limit is exclusive: a unit at 2.99 catches fire and one at 3.0 does not, though 3.0 is
// well inside the slowing radius. The third unit at 7.5 is outside both.
TEST(StatueAuras, BurnWithinThreeUnitsSlowWithinSeven) {
    StructureBattle b;
    Statue& statue = *b.friendlyStatue;
    const float x = statue.Position().x;
    Unit& near = b.battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x + 2.99f, -3.5f, 0.0f});
    Unit& edge = b.battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x + 3.0f, -3.5f, 0.0f});
    Unit& far = b.battle.SpawnEnemy(UnitType::ZAZEVOVARO, {x + 7.5f, -3.5f, 0.0f});
    auto& burn = statue.addComponent<BurnDamageStatueRadius>();
    burn.Init(b.battle.friendly.get());
    auto& slow = statue.addComponent<GlacialStatueRadius>();
    slow.Init(b.battle.friendly.get());
    // Both auras are applied by hand, so the result depends on the distances at this moment and
    // not on when the auras would next act by themselves.
    burn.ApplyBurn();
    slow.ApplySlow();
    EXPECT_GT(near.burnStartTime, -1.0f);
    // A unit that has not been set alight keeps a start time below -1, so -1 separates the two
    // states.
    EXPECT_LT(edge.burnStartTime, -1.0f);
    EXPECT_TRUE(near.hasBeenSlowed);
    EXPECT_TRUE(edge.hasBeenSlowed);
    EXPECT_FALSE(far.hasBeenSlowed);
}

TEST(StatueAuras, SkinWithBothBonusesGivesBothAuras) {
    StructureBattle b;
    StatueSkin skin;
    skin.hasBurnDamageRadiusBonus = true;
    skin.hasGlacialRadiusBonus = true;
    // The skin has to be on the side before the statue is made, because the auras are added while
    // the statue is set up. The fixture's own statue was made without a skin, hence a second one
    // here.
    b.battle.friendly->statueSkin = &skin;
    Statue& statue = b.MakeStatue(*b.battle.friendly, -30.0f);
    EXPECT_NE(statue.getComponent<BurnDamageStatueRadius>(), nullptr);
    EXPECT_NE(statue.getComponent<GlacialStatueRadius>(), nullptr);
    // Unhooks the local skin before it goes out of scope ahead of the battle.
    b.battle.friendly->statueSkin = nullptr;
}

TEST(Shield, TimedShieldBurstsOnceWhenItsTimeRunsOut) {
    StructureBattle b(BattleMode::Match);
    Unit& carrier = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    engine::Object& o = b.battle.world.createObject("Shield");
    Shield& shield = o.addComponent<Shield>();
    shield.Init(b.battle.friendly.get());
    int ended = 0;
    // This overload takes the time to live first and a callback for the end; the callback counts
    // its calls so that a double burst would show.
    shield.SetType(3.0f, &carrier, 1.0f, [&] { ++ended; });
    int frames = 0;
    while (o.activeSelf() && frames < 200) {
        // The shield is stepped directly, so the loop counts exactly the steps the shield itself
        // has seen. After 60 of them 12288 - 60 × 204 = 48 units of 1/4096 s are left, and the
        // 61st uses them up.
        shield.UpdateLogic();
        ++frames;
    }
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(ended, 1);
    // 3 s at 204/4096 s per logic frame: the 61st frame takes it to zero or below.
    EXPECT_EQ(frames, 61);
}

TEST(Shield, ExtraShieldDividesHitsAndBurstClearsTheUnit) {
    StructureBattle b;
    Unit& carrier = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    Unit& attacker = b.battle.SpawnEnemy(UnitType::ZAZEVOVARO);
    engine::Object& o = b.battle.world.createObject("Shield");
    Shield& shield = o.addComponent<Shield>();
    shield.Init(b.battle.friendly.get());
    shield.SetType(12.0f, 1.0f, &carrier);
    // The extra shield is a divisor for incoming damage: a hit of 10 costs the shield 10 / 2 = 5.
    shield.extraShield = 2.0f;
    EXPECT_EQ(carrier.shield, &shield);
    EXPECT_FLOAT_EQ(HealthLost(shield, 10.0f, &attacker), 5.0f);
    shield.Kill(false, 1.0f, false, nullptr);
    // The carrier must not keep pointing at a burst shield. The object itself is only switched
    // off, so it can still be asked for its state here.
    EXPECT_EQ(carrier.shield, nullptr);
    EXPECT_FALSE(o.activeSelf());
}

TEST(Barricade, BarShowsFromTheFirstHitAndStatusEffectsDoNothing) {
    StructureBattle b;
    Barricades holder;
    // The controller's list is where a dying barricade is looked up and removed, so the test
    // supplies one and enters the barricade by hand.
    b.battle.controller->barricades = &holder;
    engine::Object& o = b.battle.world.createObject("Barricade");
    Barricade& barricade = o.addComponent<Barricade>();
    barricade.maxHealth = 200.0f;
    barricade.Init(nullptr);
    holder.barricades.push_back(&barricade);
    ASSERT_NE(barricade.healthBar, nullptr);
    engine::Object& bar = barricade.healthBar->gameObject();

    // An update at full health must leave the bar hidden; only the update after the first damage
    // brings it up.
    barricade.UpdateLogic();
    EXPECT_FALSE(bar.activeSelf());
    barricade.Poison(10);
    barricade.Burn(10.0f);
    barricade.Slow(true, 2.0f);
    barricade.Freeze();
    EXPECT_FLOAT_EQ(barricade.health, 200.0f);

    Unit& attacker = b.battle.SpawnEnemy(UnitType::ZAZEVOVARO);
    HealthLost(barricade, 50.0f, &attacker);
    barricade.UpdateLogic();
    EXPECT_TRUE(bar.activeSelf());

    // 150 health is left after the first hit, so 500 is far more than enough. Death takes the
    // barricade off the list and switches its object off.
    HealthLost(barricade, 500.0f, &attacker);
    EXPECT_TRUE(holder.barricades.empty());
    EXPECT_FALSE(o.activeSelf());
}

TEST(Barricade, RewardShowsOnlyTheAttackKindsSprites) {
    StructureBattle b;
    engine::Object& o = b.battle.world.createObject("Barricade");
    Barricade& barricade = o.addComponent<Barricade>();
    engine::Object& sword = b.battle.world.createObject("SwordSprite");
    engine::Object& archer = b.battle.world.createObject("ArcherSprite");
    // The list ties each sprite to a unit kind and is filled before Init, since Init is what hides
    // the sprites until a reward is set.
    barricade.unitTypeBySprits = {{&sword, UnitType::ZAZEVOVARO}, {&archer, UnitType::ARCHER}};
    barricade.Init(nullptr);
    EXPECT_FALSE(sword.activeSelf());
    barricade.SetReward(UnitType::ARCHER, UnitType::GIANT, 2, 100, 1);
    EXPECT_FALSE(sword.activeSelf());
    EXPECT_TRUE(archer.activeSelf());
    // The last argument of SetReward is the slot written in the static barricadePos, here index 1.
    EXPECT_EQ(Barricade::barricadePos[1], 1);
    // A new reward first clears the old one: the archer sprite goes out although no other sprite
    // takes its place. The slot of 7 must be ignored and not written past the array.
    barricade.SetReward(UnitType::DORURURU, UnitType::GIANT, 2, 100, 7);  // no sprite, slot out of range
    EXPECT_FALSE(sword.activeSelf());
    EXPECT_FALSE(archer.activeSelf());
}

// The count is the number of sheltering units divided by three and rounded up, with four archers
// at most: 1 and 3 units give one archer, 4 give two, 10 give four. In any stance of the side
// other than GARRISON tried here, six units behind the wall give none.
TEST(CastleArchers, OneArcherPerThreeShelteringUnits) {
    struct Case {
        Team::Stance stance;
        int behindWall;
        int active;
    };
    const Case cases[] = {
        {Team::Stance::DEFEND, 6, 0}, {Team::Stance::ATTACK, 6, 0}, {Team::Stance::GARRISON, 0, 0},
        {Team::Stance::GARRISON, 1, 1}, {Team::Stance::GARRISON, 3, 1}, {Team::Stance::GARRISON, 4, 2},
        {Team::Stance::GARRISON, 10, 4},
    };
    for (const Case& c : cases) {
        StructureBattle b;
        Team& side = *b.battle.friendly;
        CastleArchers archers(&side);
        ASSERT_EQ(archers.archers.size(), 4u);
        EXPECT_TRUE(archers.archers2.empty());
        side.stance = c.stance;
        const float wall = side.wall->transform().position().x;
        for (int i = 0; i < c.behindWall; ++i) {
            Unit& u = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {wall - 3.0f, -3.5f, 0.0f});
            // The unit's own stance is set as well as the side's, because the units are placed
            // behind the wall directly and never receive an order to go there.
            u.stance = Team::Stance::GARRISON;
        }
        archers.Update(1);
        int active = 0;
        for (Unit* a : archers.archers) active += a->Bow()->isCastleArcherActivated ? 1 : 0;
        EXPECT_EQ(active, std::min(c.active, 4)) << static_cast<int>(c.stance) << " " << c.behindWall;
    }
}

// The tower between the statues, with its bar and a fixed capture range.
Tower& MakeTower(StructureBattle& b) {
    engine::Object& o = b.battle.world.createObject("Tower");
    Tower& tower = o.addComponent<Tower>();
    // Because depth counts in the distance, a range of 6 reaches only about 3.3 units along x: the
    // square root of 36 - 25. Units that should capture must be spawned closer than that.
    tower.range = 6;  // the tower stands 5 units deeper (z) than the units
    tower.Init(nullptr);
    return tower;
}

// The bar starts at 600 and one capturer takes off 2 a step, so it reaches 0 on step 300. The
// loop's limit of 400 stops a tower that is never taken.
TEST(Tower, OneCapturerTakesItInThreeHundredSteps) {
    StructureBattle b(BattleMode::Match);
    Tower& tower = MakeTower(b);
    ASSERT_TRUE(tower.inited);
    EXPECT_FLOAT_EQ(tower.Position().x, 0.0f);
    Unit& u = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {1.0f, b.battle.friendly->statue->Position().y, 0.0f});
    int steps = 0;
    while (tower.bar > 0 && steps < 400) {
        tower.UpdateLogic();
        ++steps;
    }
    EXPECT_EQ(steps, 300);
    EXPECT_EQ(tower.captrueTeam, b.battle.friendly.get());
    EXPECT_EQ(tower.captrue, nullptr);  // a non-king is released once the tower is owned
    EXPECT_EQ(tower.createUnitType, UnitType::RARUZEZE);
    (void)u;
}

TEST(Tower, CapturerKeepsItToTwiceTheRangeAndTiesGoToTheFriendlySide) {
    StructureBattle b(BattleMode::Match);
    Tower& tower = MakeTower(b);
    // The enemy is spawned first and stands just as far away as the friendly unit, so the friendly
    // side wins by the tie rule and not by the order of spawning.
    Unit& e = b.battle.SpawnEnemy(UnitType::ZAZEVOVARO, {2.0f, -3.5f, 0.0f});
    Unit& f = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-2.0f, -3.5f, 0.0f});
    tower.UpdateLogic();
    EXPECT_EQ(tower.captrue, &f);
    EXPECT_EQ(tower.bar, 598);

    f.Position({-10.0f, -3.5f, 0.0f});  // within 2 × range (about 11.2 of 12): kept
    tower.UpdateLogic();
    EXPECT_EQ(tower.captrue, &f);
    f.Position({-11.5f, -3.5f, 0.0f});  // beyond 2 × range (about 12.5), no other friendly near: released
    tower.UpdateLogic();
    // Letting go takes a whole step: the tower has no capturer at the end of it, even with the
    // enemy in range, and picks the enemy only on the next update.
    EXPECT_EQ(tower.captrue, nullptr);
    tower.UpdateLogic();  // the enemy is within range
    EXPECT_EQ(tower.captrue, &e);
}

TEST(Tower, GoldUpgradeTwoPaysThirtyEverySixSeconds) {
    StructureBattle b;
    Tower& tower = MakeTower(b);
    CampaignData::SetUpgradeLevel("tower_gold", 2);
    // One step short of capture, since a single capturer takes off 2 a step. This saves the 299
    // steps before it.
    tower.bar = 2;
    b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.5f, -3.5f, 0.0f});
    Team& side = *b.battle.friendly;
    // With the statue's income off, a change in the side's gold can only come from the tower.
    b.friendlyStatue->isPassiveIncomeEnabled = false;
    tower.UpdateLogic();  // reaches 0: owned
    ASSERT_EQ(tower.bar, 0);
    EXPECT_EQ(tower.timesGold, 10);
    EXPECT_FLOAT_EQ(tower.getGoldTimeRate, 6.0f);
    const int gold = side.Gold();
    b.battle.Frames(60 * 5);
    tower.UpdateLogic();
    EXPECT_EQ(side.Gold(), gold);
    // 300 + 61 frames are just over 6 s. The extra frame puts the clock past the period instead of
    // right on it.
    b.battle.Frames(61);
    tower.UpdateLogic();
    EXPECT_EQ(side.Gold(), gold + 30);
    CampaignData::SetUpgradeLevel("tower_gold", 0);
}

TEST(Fog, FollowsTheFrontAndDenseFogOnlyMovesItOut) {
    StructureBattle b;
    b.battle.controller->canStart = true;
    engine::Object& o = b.battle.world.createObject("Fog");
    Fog& fog = o.addComponent<Fog>();
    fog.Init();
    b.battle.Frame();  // start: local side 1
    const float castle = b.battle.friendly->castle->transform().position().x;
    // Only the statue in the field: the line keeps 17 units ahead of the castle (narrow map).
    EXPECT_FLOAT_EQ(o.transform().position().x, castle + 17.0f);

    Unit& front = b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-5.0f, -3.5f, 0.0f});
    // The front unit is named by hand. The line should then stand 13 ahead of it, at -5 + 13 = 8,
    // unless the castle's minimum of 17 reaches further.
    b.battle.friendly->mostForwardUnit = &front;
    b.battle.Frame();
    EXPECT_FLOAT_EQ(o.transform().position().x, std::max(castle + 17.0f, -5.0f + 13.0f));

    // The line is at 8 or beyond, so a dense fog at 2 would pull it back; such a call is ignored
    // as a whole and does not even set isDensing.
    fog.DenseFog(2.0f, 8.0f);  // behind the line: nothing
    EXPECT_FALSE(fog.isDensing);
    fog.DenseFog(20.0f, 8.0f);
    EXPECT_TRUE(fog.isDensing);
    // The line jumps to 20 within the call, with no frame in between. Hiding follows it at once:
    // 21 is beyond the line and hidden, 19 is not.
    EXPECT_FLOAT_EQ(o.transform().position().x, 20.0f);
    EXPECT_TRUE(fog.CanHide(21.0f, 0.0f));
    EXPECT_FALSE(fog.CanHide(19.0f, 0.0f));
}

// --- the shipped statue and the pop-ups ----------------------------------------------------

// The texts of the pooled pop-ups of that name now showing.
std::vector<std::string> ShownPopUps(UnitBattle& battle, const std::string& name) {
    // An effect that has no pool under this name gives an empty list, so a test can also use this
    // to show that nothing popped up.
    std::vector<std::string> texts;
    auto it = battle.pools->_effectsPool.find(name);
    if (it == battle.pools->_effectsPool.end()) return texts;
    for (engine::Object* o : it->second->pool) {
        // Finished pop-ups stay in the pool switched off, so only active ones count as showing.
        if (!o->activeSelf()) continue;
        const auto* t = o->getComponentInChildren<engine::TextRenderer>(true);
        // A pop-up without text still gets an entry, so the size of the list is the number
        // showing. The spirit effect is counted this way.
        texts.push_back(t ? t->text : "(no text)");
    }
    return texts;
}

// A battle that shows the game's own pop-up templates.
struct PopUpBattle : StructureBattle {
    // The base class has already run its six seconds before the templates are added, so the
    // pop-ups the tests find come from after this point.
    explicit PopUpBattle(BattleMode mode) : StructureBattle(mode) {
        registerEffectComponents();
        for (const char* name : {"GoldIncome", "VFX_Spirit_Spawn"}) EXPECT_NE(battle.AddEffectTemplate(name), nullptr);
    }
};

TEST(Statue, IncomeShowsTheGoldPopUpForTheLocalSideOnly) {
    PopUpBattle b(BattleMode::Match);
    Team& side = *b.battle.friendly;
    // Both sides start their period at the same moment. That is what lets the test expect the
    // enemy's payment in the very frame the friendly side gets its own.
    b.friendlyStatue->lastPassiveIncomeTime = b.enemyStatue->lastPassiveIncomeTime = MatchHandle::time();
    const int gold = side.Gold(), enemyGold = b.battle.enemy->Gold();
    // At most 120 logic frames, about 5.98 s: enough for one payment on the 101st frame and too
    // short for a second.
    for (int i = 0; i < 120 && side.Gold() == gold; ++i) b.battle.LogicFrames(1);
    ASSERT_EQ(side.Gold(), gold + 5);
    EXPECT_EQ(b.battle.enemy->Gold(), enemyGold + 5);  // paid in the same frame, shown only on its own device
    EXPECT_EQ(ShownPopUps(b.battle, "GoldIncome"), std::vector<std::string>{"+5"});
}

TEST(Tower, TheHoldersGoldAndItsSpawnsShowTheirEffects) {
    PopUpBattle b(BattleMode::Offline);
    b.friendlyStatue->isPassiveIncomeEnabled = b.enemyStatue->isPassiveIncomeEnabled = false;
    Tower& tower = MakeTower(b);
    tower.bar = 2;
    b.battle.SpawnFriendly(UnitType::ZAZEVOVARO, {0.5f, -3.5f, 0.0f});
    tower.UpdateLogic();  // reaches 0: owned
    ASSERT_EQ(tower.bar, 0);
    Team& side = *b.battle.friendly;
    const int gold = side.Gold();
    // The battle's frame and the tower's update are stepped together, stopping at the first
    // payment so that just one pop-up is expected. Twelve seconds is only the limit for a tower
    // that never pays.
    for (int i = 0; i < 60 * 12 && side.Gold() == gold; ++i) {
        b.battle.Frame();
        tower.UpdateLogic();
    }
    ASSERT_EQ(side.Gold(), gold + 20);
    EXPECT_EQ(ShownPopUps(b.battle, "GoldIncome"), std::vector<std::string>{"+20"});

    tower.CreateUnits(UnitType::RARUZEZE, 1);
    ASSERT_EQ(ShownPopUps(b.battle, "VFX_Spirit_Spawn").size(), 1u);
    // This is the first effect of its kind in the battle, so the front of the pool is the one just
    // shown.
    const engine::Object* spirit = b.battle.pools->_effectsPool.at("VFX_Spirit_Spawn")->pool.front();
    EXPECT_FLOAT_EQ(spirit->transform().position().x, tower.Position().x);
    for (const auto* r : spirit->getComponentsInChildren<engine::Renderer>(true)) EXPECT_EQ(r->sortingLayerName(), "Stage");
}

TEST(Statue, TheShippedStatuesCarryTheirBarOverTheHeadAndTheCrownOfTheIncomeLevel) {
    struct Case {
        const char* tmpl;
        bool friendly;
    };
    for (const Case c : {Case{"structures/FriendlyStatue", true}, Case{"structures/EnemyStatue", false}}) {
        PopUpBattle b(BattleMode::Offline);
        // The fixture's statues still belong to the sides. With their income off, the gold counted
        // below comes from the shipped statue alone.
        b.friendlyStatue->isPassiveIncomeEnabled = b.enemyStatue->isPassiveIncomeEnabled = false;
        CampaignData::SetUpgradeLevel("statue_income", 2);
        auto tmpl = testing_support::ShippedTemplate(c.tmpl);
        ASSERT_TRUE(tmpl);
        // The statue comes from the shipped template instead of MakeStatue, so its bar, crowns and
        // collider are the real ones. It stands at 30 or -30, clear of the fixture's statues at 36
        // and -36.
        engine::Object& o = engine::Object::instantiate(tmpl->root());
        const float x = c.friendly ? -30.0f : 30.0f;
        o.transform().setPosition({x, -3.5f, 0.0f});
        Team& side = c.friendly ? *b.battle.friendly : *b.battle.enemy;
        Statue& statue = *o.getComponent<Statue>();
        statue.Init(&side);
        side.units.push_back(&statue);

        // The picture is 3.72 tall on its plinth; the bar floats 0.65 over it.
        ASSERT_NE(statue.healthBar, nullptr);
        const engine::Vec3 bar = statue.healthBar->transform().position();
        // The expected height is -3.5 + 3.72 + 0.65 = 0.87.
        EXPECT_NEAR(bar.y, -3.5f + 3.72f + 0.65f, 0.02f) << c.tmpl;
        EXPECT_NEAR(bar.x, x, 0.02f) << c.tmpl;
        EXPECT_FLOAT_EQ(o.transform().localScale().x, c.friendly ? 1.0f : -1.0f) << c.tmpl;  // faces the field
        const auto* crowns = o.getComponentInChildren<CrownView>(true);
        ASSERT_NE(crowns, nullptr);
        ASSERT_EQ(crowns->crowns.size(), 3u);
        // Income level 2 lights the crown at index 1 on the friendly statue; the enemy statue
        // shows none.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(crowns->crowns[i]->activeSelf(), c.friendly && i == 1) << c.tmpl << " crown " << i;

        // Offline the pop-up rises from the top of the collider around the picture.
        const int gold = side.Gold();
        for (int i = 0; i < 60 * 7 && side.Gold() == gold; ++i) b.battle.Frame();
        // Both sides are paid 5 × (1 + 2) = 15 offline, so the level counts for the enemy's gold
        // too even though its statue wears no crown.
        ASSERT_EQ(side.Gold(), gold + 5 * 3) << c.tmpl;  // 5 s of the base and two levels of income
        const auto shown = ShownPopUps(b.battle, "GoldIncome");
        if (c.friendly) {
            ASSERT_EQ(shown, std::vector<std::string>{"+15"});
            const engine::Object* popUp = b.battle.pools->_effectsPool.at("GoldIncome")->pool.front();
            // The pop-up sits 0.3 to the right of the statue's centre, at a height of -3.5 + 3.72
            // = 0.22.
            EXPECT_NEAR(popUp->transform().position().x, x + 0.3f, 0.02f);
            EXPECT_NEAR(popUp->transform().position().y, -3.5f + 3.72f, 0.02f);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        CampaignData::SetUpgradeLevel("statue_income", 0);
    }
}

}  // namespace
