// The spell base: who may cast, how long a spell lasts and how much of it remains, and how
// a spell lives in a battle: registered with its side (and the match), ticked offline by the
// engine and in a match by the match passes, and gone from both lists when it ends. Also the
// catalogue of spell items and the spell templates the asset cache finds by item.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/battle_commands.h"
#include "battle/core/match/frame_command_effects.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/spells/marker_spell.h"
#include "battle/kinds/spells/spell_catalogue.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/pools.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::HeadlessBattle;

namespace {

engine::TemplateRef LoadSpellTemplate(const std::string& name) {
    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/spells/" + name + ".template");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = engine::Template::parse(text.str(), name);
    EXPECT_TRUE(parsed) << parsed.error();
    return parsed ? *parsed : nullptr;
}

// The asset cache of a battle with the given spell templates, on an object the engine never
// starts (a started cache would load the catalog).
class SpellTemplates {
public:
    SpellTemplates(engine::World& world, const std::vector<engine::TemplateRef>& templates) : templates_(templates) {
        engine::Object& o = world.createObject("AssetCache");
        o.setActive(false);
        cache_ = &o.addComponent<AssetCache>();
        for (const auto& t : templates_) cache_->_spells.push_back(&const_cast<engine::Object&>(t->root()));
        cache_->spellsLoaded = true;
        AssetCache::_instance = cache_;
    }
    ~SpellTemplates() {
        if (AssetCache::_instance == cache_) AssetCache::_instance = nullptr;
    }
    SpellTemplates(const SpellTemplates&) = delete;
    SpellTemplates& operator=(const SpellTemplates&) = delete;

private:
    std::vector<engine::TemplateRef> templates_;
    AssetCache* cache_ = nullptr;
};

MarkerSpell* MarkerOf(const Team& side) { return dynamic_cast<MarkerSpell*>(side.GetSpell(kMarkerSpellItem)); }

bool InMatchList(const Spell* s) {
    for (const Spell* x : MatchHandle::spells())
        if (x == s) return true;
    return false;
}

// ---------------------------------------------------------------- a side without a battle

class SpellSideTest : public ::testing::Test {
protected:
    SpellSideTest() {
        engine::ResetAll();
        skin = &world.createObject("skin").addComponent<StatueSkin>();
        side = std::make_unique<Team>(nullptr, &world.createObject("wall"), 1, nullptr, &vars, skin);
    }
    ~SpellSideTest() override {
        MatchManager::instance().isOnMatch = false;
        engine::ResetAll();
    }
    Unit& AddUnit(UnitType type, float health = 100.0f) {
        Unit& u = world.createObject("unit").addComponent<Unit>();
        u.type = type;
        u.health = health;
        side->unitsTeam1.push_back(&u);
        return u;
    }
    // The match clock at `seconds` (Q12).
    static void At(float seconds) {
        MatchManager& mm = MatchManager::instance();
        mm.isOnMatch = true;
        mm.frameTime = static_cast<std::int32_t>(seconds * 4096.0f);
    }
    // Within the logic frame that ends at `seconds`, where a cast is applied: its start step
    // sees `seconds`.
    static void InTheFrameEndingAt(float seconds) {
        At(seconds);
        MatchManager& mm = MatchManager::instance();
        mm.frameTime -= mm.DeltaTime();
    }

    // The side outlives the world: its spells let go of it when they are destroyed.
    std::unique_ptr<Team> side;
    TeamVariables vars;
    engine::World world;
    StatueSkin* skin = nullptr;
};

struct MayCastCase {
    const char* name;
    Item item;
    std::vector<UnitType> living;
    std::vector<UnitType> dead;
    bool statue = false;
    bool itemActive = false;
    bool noSide = false;
    bool expected = false;
};

void PrintTo(const MayCastCase& c, std::ostream* os) { *os << c.name; }

class MayCastTest : public SpellSideTest, public ::testing::WithParamInterface<MayCastCase> {};

TEST_P(MayCastTest, NeedsTheKindTheSpellActsOnAndNoActiveSpellOfTheItem) {
    const MayCastCase& c = GetParam();
    for (UnitType t : c.living) AddUnit(t);
    for (UnitType t : c.dead) AddUnit(t, 0.0f);
    if (c.statue) side->statue = &world.createObject("statue").addComponent<Statue>();
    Spell* active = nullptr;
    if (c.itemActive) {
        active = &world.createObject("active").addComponent<Spell>();
        active->item = c.item;
        active->Init(side.get(), 1, 0.0f);
    }
    EXPECT_EQ(Spell::MayCast(c.item, c.noSide ? nullptr : side.get()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Items, MayCastTest,
    ::testing::Values(
        MayCastCase{"GoldRushWithAMiner", Item::MINER_GOLD_RUSH, {UnitType::MINER}, {}, false, false, false, true},
        MayCastCase{"GoldRushWithOnlyADeadMiner", Item::MINER_GOLD_RUSH, {UnitType::ZAZEVOVARO}, {UnitType::MINER},
                    false, false, false, false},
        MayCastCase{"GoldRushAlreadyRunning", Item::MINER_GOLD_RUSH, {UnitType::MINER}, {}, false, true, false, false},
        MayCastCase{"RageWithASwordFighter", Item::ZAZEVOVARO_RAGE, {UnitType::ZAZEVOVARO}, {}, false, false, false,
                    true},
        MayCastCase{"RageWithoutOne", Item::ZAZEVOVARO_RAGE, {UnitType::RARUZEZE}, {}, false, false, false, false},
        MayCastCase{"MadnessWithASpearman", Item::RARUZEZE_MADNESS, {UnitType::RARUZEZE}, {}, false, false, false,
                    true},
        MayCastCase{"MadnessWithoutOne", Item::RARUZEZE_MADNESS, {UnitType::MINER}, {}, false, false, false, false},
        MayCastCase{"TurretWithAStatue", Item::STATUE_TURRET, {}, {}, true, false, false, true},
        MayCastCase{"TurretWithoutAStatue", Item::STATUE_TURRET, {}, {}, false, false, false, false},
        MayCastCase{"TurretWithoutASide", Item::STATUE_TURRET, {}, {}, false, false, true, false},
        MayCastCase{"HealAnyTime", Item::HEAL, {}, {}, false, false, false, true},
        MayCastCase{"HealTwice", Item::HEAL, {}, {}, false, true, false, false},
        MayCastCase{"HealWithoutASide", Item::HEAL, {}, {}, false, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A kind that lasts twice as long with the magic-spells statue skin.
class DoublingSpell : public Spell {
public:
    float Cooldown() const override { return CooldownDoubledBy(&StatueSkin::hasMagicSpellsBonus); }
};

struct RatioCase {
    const char* name;
    float cooldown;
    bool bonus;
    float castAt;
    float now;
    float cooldownSeen;  // Cooldown()
    float remaining;     // GetCooldownRatioRemaining()
};

void PrintTo(const RatioCase& c, std::ostream* os) { *os << c.name; }

class SpellRatioTest : public SpellSideTest, public ::testing::WithParamInterface<RatioCase> {};

TEST_P(SpellRatioTest, RemainingShareFollowsTheMatchClockInQ12) {
    const RatioCase& c = GetParam();
    skin->hasMagicSpellsBonus = c.bonus;
    DoublingSpell& s = world.createObject("spell").addComponent<DoublingSpell>();
    s.cooldown = c.cooldown;
    s.item = Item::HEAL;
    InTheFrameEndingAt(c.castAt);
    s.Init(side.get(), 1, 0.0f);
    EXPECT_FLOAT_EQ(s._castTime, c.castAt);
    At(c.now);
    EXPECT_FLOAT_EQ(s.Cooldown(), c.cooldownSeen);
    EXPECT_FLOAT_EQ(s.GetCooldownRatioRemaining(), c.remaining);
    EXPECT_EQ(s.IsFinishedCasting(), c.remaining <= 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, SpellRatioTest,
    ::testing::Values(RatioCase{"JustCast", 2.0f, false, 1.0f, 1.0f, 2.0f, 1.0f},
                      RatioCase{"Halfway", 2.0f, false, 1.0f, 2.0f, 2.0f, 0.5f},
                      RatioCase{"RunOut", 2.0f, false, 1.0f, 3.0f, 2.0f, 0.0f},
                      RatioCase{"LongPast", 2.0f, false, 1.0f, 30.0f, 2.0f, 0.0f},
                      RatioCase{"DoubledIsHalfwayWhenThePlainOneEnds", 2.0f, true, 1.0f, 3.0f, 4.0f, 0.5f},
                      RatioCase{"DoubledRunsOut", 2.0f, true, 1.0f, 5.0f, 4.0f, 0.0f},
                      // 0.3 s is 1228.8/4096: the duration is 1228/4096, doubled 2456/4096.
                      RatioCase{"TruncatedToQ12", 0.3f, false, 0.0f, 0.0f, 1228.0f / 4096.0f, 1.0f},
                      RatioCase{"DoubledOnTheQ12Integer", 0.3f, true, 0.0f, 0.0f, 2456.0f / 4096.0f, 1.0f},
                      // A quarter of 1228/4096 s has passed: 4096 - 1024 of 4096 remain.
                      RatioCase{"QuarterOfATruncatedDuration", 0.3f, false, 0.0f, 307.0f / 4096.0f,
                                1228.0f / 4096.0f, 3072.0f / 4096.0f},
                      RatioCase{"NoDurationNeverEnds", 0.0f, false, 1.0f, 100.0f, 0.0f, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpellSideTest, WithoutASideOrASkinTheBonusKindKeepsItsPlainDuration) {
    DoublingSpell& onTemplate = world.createObject("template").addComponent<DoublingSpell>();
    onTemplate.cooldown = 3.0f;
    EXPECT_FLOAT_EQ(onTemplate.Cooldown(), 3.0f);
    Team bare(nullptr, &world.createObject("wall2"), -1, nullptr, &vars, nullptr);
    onTemplate.team = &bare;
    EXPECT_FLOAT_EQ(onTemplate.Cooldown(), 3.0f);
}

TEST_F(SpellSideTest, TheSideKeepsOneEntryPerItemAndLosesItWithTheSpell) {
    Spell& first = world.createObject("first").addComponent<Spell>();
    first.item = Item::HEAL;
    first.Init(side.get(), 2, 1.5f);
    EXPECT_EQ(side->GetSpell(Item::HEAL), &first);
    EXPECT_EQ(first.player, 2);
    EXPECT_FLOAT_EQ(first.positionx, 1.5f);
    EXPECT_TRUE(MatchHandle::spells().empty()) << "offline nothing enters the match list";
    Spell& second = world.createObject("second").addComponent<Spell>();
    second.item = Item::HEAL;
    second.Init(side.get(), 1, 0.0f);
    EXPECT_EQ(side->GetSpell(Item::HEAL), &second) << "a later cast takes the entry";
    engine::Object::destroyImmediate(&first.gameObject());
    EXPECT_FALSE(side->IsSpellActive(Item::HEAL)) << "the entry goes by item";
}

// ---------------------------------------------------------------- the catalogue

TEST(SpellCatalogue, EveryStoreItemButTheLootBoxIsASpellOfItsKind) {
    EXPECT_EQ(SpellCatalogue().size(), 22u);
    for (std::int32_t v = 0; v <= 22; ++v) {
        const auto item = static_cast<Item>(v);
        EXPECT_EQ(IsSpellItem(item), item != Item::BASIC_LOOT_BOX) << v;
    }
    struct Case {
        Item item;
        SpellKind kind;
    };
    for (const Case& c : {Case{Item::MINER_GOLD_RUSH, SpellKind::MinerGoldRush},
                          Case{Item::RODURIVU_RAIN, SpellKind::ArrowVolley},
                          Case{Item::SPAWN_LUSEMI, SpellKind::SpawnUnit}, Case{Item::SUMMON_TUL, SpellKind::SpawnUnit},
                          Case{Item::STATUE_TURRET, SpellKind::TurretPower}, Case{Item::HEAL, SpellKind::HealSpell},
                          Case{Item::SNOW_STORM, SpellKind::SnowStorm}}) {
        ASSERT_NE(SpellOfItem(c.item), nullptr);
        EXPECT_EQ(SpellOfItem(c.item)->kind, c.kind) << static_cast<int>(c.item);
    }
    EXPECT_TRUE(SpellOfItem(Item::SNOW_STORM)->aimed);
    EXPECT_FALSE(SpellOfItem(Item::TESLA)->aimed);
}

TEST(SpellCatalogue, TheCacheFindsTheFirstTemplateOfAnItem) {
    engine::ResetAll();
    {
        engine::World world;
        auto marker = LoadSpellTemplate("MarkerSpell");
        auto tesla = LoadSpellTemplate("Tesla");
        ASSERT_TRUE(marker && tesla);
        SpellTemplates cache(world, {tesla, marker});
        EXPECT_EQ(AssetCache::GetSpellPrefab(static_cast<std::int32_t>(kMarkerSpellItem)), &marker->root());
        EXPECT_EQ(AssetCache::GetSpellPrefab(static_cast<std::int32_t>(Item::TESLA)), &tesla->root());
        EXPECT_EQ(AssetCache::GetSpellPrefab(static_cast<std::int32_t>(Item::HEAL)), nullptr);
        EXPECT_EQ(SpellItemOfTemplate(world.createObject("plain")), -1);
        EXPECT_FLOAT_EQ(marker->root().getComponent<MarkerSpell>()->cooldown, 2.0f);
    }
    engine::ResetAll();
}

// ---------------------------------------------------------------- in a battle

struct CastCase {
    const char* name;
    BattleMode mode;
};

void PrintTo(const CastCase& c, std::ostream* os) { *os << c.name; }

class SpellInBattleTest : public ::testing::TestWithParam<CastCase> {};

// A "HandType" 2 command makes the spell of its item for the sender's side; it is ticked
// (offline by the engine's frame and late callbacks, in a match by the three passes) until
// its two seconds are over, and then leaves the side's entry and the match list.
TEST_P(SpellInBattleTest, AUseSpellCommandMakesASpellThatTicksAndEnds) {
    const CastCase& c = GetParam();
    const bool match = c.mode == BattleMode::Match;
    HeadlessBattle b(c.mode, 3, 2);
    b.script.commands.clear();
    MatchManager::instance().isDebug = match;  // sent commands loop back
    auto marker = LoadSpellTemplate("MarkerSpell");
    ASSERT_TRUE(marker);
    SpellTemplates cache(b.world(), {marker});
    ardenfall::BattleOutcome out;
    for (int i = 0; i < 3; ++i) b.Step(out);

    const auto outcome = BattleCommands::UseSpell(static_cast<std::int32_t>(kMarkerSpellItem));
    EXPECT_EQ(outcome, match ? BattleCommands::Outcome::Sent : BattleCommands::Outcome::Applied);
    if (match) {
        EXPECT_EQ(MarkerOf(*b.friendly), nullptr) << "nothing before the frame comes back";
        b.Step(out);
    }
    MarkerSpell* spell = MarkerOf(*b.friendly);
    ASSERT_NE(spell, nullptr);
    auto alive = spell->lifeToken();
    EXPECT_EQ(spell->team, b.friendly.get());
    EXPECT_EQ(MarkerOf(*b.enemy), nullptr);
    EXPECT_EQ(InMatchList(spell), match);
    if (match) {
        EXPECT_EQ(spell->fixedUpdates, 1) << "the physics pass of its own frame";
        EXPECT_EQ(spell->fixedUpdatesBeforeStart, 1);
        EXPECT_EQ(spell->updates, 0);
        // Stamped as its start step would see it: once the frame that applied the command is over.
        EXPECT_FLOAT_EQ(spell->_castTime, MatchHandle::time());
        EXPECT_FLOAT_EQ(spell->GetCooldownRatioRemaining(), 1.0f);
    }
    const float castAt = spell->_castTime;

    for (int i = 0; i < 10; ++i) b.Step(out);
    ASSERT_TRUE(*alive);
    EXPECT_GT(spell->updates, 0);
    EXPECT_EQ(spell->lateUpdates, spell->updates) << "one late step after each step";
    if (match) {
        EXPECT_EQ(spell->fixedUpdates, spell->updates + 1);
    } else {
        EXPECT_EQ(spell->fixedUpdates, 0) << "offline spells take no fixed steps";
        EXPECT_EQ(spell->starts, 1);
    }
    EXPECT_GT(spell->GetCooldownRatioRemaining(), 0.0f);
    EXPECT_LT(spell->GetCooldownRatioRemaining(), 1.0f);

    // Until its end it stays its side's spell; then both lists let go.
    int steps = 0;
    while (*alive && b.friendly->IsSpellActive(kMarkerSpellItem) && steps < 200) {
        b.Step(out);
        ++steps;
    }
    EXPECT_FALSE(b.friendly->IsSpellActive(kMarkerSpellItem));
    EXPECT_GE(MatchHandle::time() - castAt, 2.0f) << "active for its whole duration";
    EXPECT_LT(MatchHandle::time() - castAt, 2.3f);
    EXPECT_TRUE(MatchHandle::spells().empty());
    if (match) b.world().step(0.0f);  // the engine's frame that destroys the object
    EXPECT_FALSE(*alive);
    EXPECT_EQ(MarkerSpell::ended, 1);
}

INSTANTIATE_TEST_SUITE_P(Modes, SpellInBattleTest,
                         ::testing::Values(CastCase{"Offline", BattleMode::Offline},
                                           CastCase{"LoopBackMatch", BattleMode::Match}),
                         [](const auto& info) { return std::string(info.param.name); });

class SummoningSpell : public Spell {
public:
    void Summon(UnitType type) { SpawnUnit(type); }
};

// A summon bonus brings one unit, one unit ahead of the side's front unit, with the summon
// effect; without a front unit or without the effect it brings nothing.
TEST(SpellSpawnUnit, OneUnitAheadOfTheFrontUnitWithTheSummonEffect) {
    HeadlessBattle b(BattleMode::Offline, 3, 2);
    b.script.commands.clear();
    Team& side = *b.friendly;
    SummoningSpell& spell = b.world().createObject("summon").addComponent<SummoningSpell>();
    spell.item = Item::THE_ELITE;
    spell.Init(&side, 1, 0.0f);
    side.mostForwardUnit = nullptr;
    const std::size_t first = side.units.size();
    spell.Summon(UnitType::ZAZEVOVARO);
    EXPECT_EQ(side.units.size(), first) << "no front unit";

    ASSERT_TRUE(side.QueueUnit(UnitType::ZAZEVOVARO, false, 1));
    ardenfall::BattleOutcome out;
    for (int i = 0; i < 400 && !side.mostForwardUnit; ++i) b.Step(out);
    ASSERT_NE(side.mostForwardUnit, nullptr);
    const std::size_t before = side.units.size();
    spell.Summon(UnitType::ZAZEVOVARO);
    EXPECT_EQ(side.units.size(), before) << "no summon effect to be had";

    std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/effects/SpawnMinion.template");
    std::stringstream text;
    text << in.rdbuf();
    auto effect = engine::Template::parse(text.str(), "SpawnMinion");
    ASSERT_TRUE(effect) << effect.error();
    Pools::AddEffectPool(&(*effect)->root());
    const engine::Vec3 front = side.mostForwardUnit->Position();
    const std::vector<Unit*> had = side.units;
    spell.Summon(UnitType::ZAZEVOVARO);
    ASSERT_EQ(side.units.size(), before + 1);
    const Unit* summoned = nullptr;
    for (Unit* u : side.units)
        if (std::find(had.begin(), had.end(), u) == had.end()) summoned = u;
    ASSERT_NE(summoned, nullptr);
    EXPECT_EQ(summoned->type, UnitType::ZAZEVOVARO);
    EXPECT_NEAR(summoned->Position().x, front.x + static_cast<float>(side.direction), 1.0f / 4096.0f * 2.0f);
}

// Two casts of an item sent before the first comes back: the reader makes one spell, the
// second is refused on every device and only the sender is told (it gives the item back).
TEST(SpellInMatch, ASecondCastOfAnActiveItemIsRefusedAndTheSenderTold) {
    HeadlessBattle b(BattleMode::Match, 3, 2);
    b.script.commands.clear();
    MatchManager::instance().isDebug = true;
    auto marker = LoadSpellTemplate("MarkerSpell");
    SpellTemplates cache(b.world(), {marker});
    std::vector<std::int32_t> refused;
    FrameCommandEffects& fx = FrameCommandEffects::Installed();
    auto saved = fx.spellRefused;
    fx.spellRefused = [&refused](std::int32_t item) { refused.push_back(item); };
    ardenfall::BattleOutcome out;
    b.Step(out);
    const auto item = static_cast<std::int32_t>(kMarkerSpellItem);
    BattleCommands::UseSpell(item);
    BattleCommands::UseSpell(item);
    // The other side's cast of the same item is its own.
    MatchHandle::GameHandle(R"({"HandType":2,"SpellType":1000,"Team":-1,"teamPlayerId":1})");
    b.Step(out);
    EXPECT_NE(MarkerOf(*b.friendly), nullptr);
    EXPECT_NE(MarkerOf(*b.enemy), nullptr);
    EXPECT_EQ(MatchHandle::spells().size(), 2u);
    EXPECT_EQ(refused, std::vector<std::int32_t>{item});
    // A match task's cast ("isSkill") is not the player's: no refusal is reported for it.
    BattleCommands::UseSpell(item, true);
    b.Step(out);
    EXPECT_EQ(refused.size(), 1u);
    fx.spellRefused = saved;
}

}  // namespace
