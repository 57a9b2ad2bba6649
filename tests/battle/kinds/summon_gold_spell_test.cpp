// The spell kinds of the store items as they are shipped: one template per item, of the
// catalogue's kind; which kinds last twice as long with a statue-skin bonus; when a computer
// opponent casts them. Then the summons and the gold and training spells in a battle, offline
// and in a loop-back match: the units they bring, the haste's pace, raise gold's mine.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/mines.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "battle/kinds/spells/cast_step.h"
#include "battle/kinds/spells/gold_spells.h"
#include "battle/kinds/spells/spell_catalogue.h"
#include "battle/kinds/spells/summon_spells.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "spell_cache_fixture.h"
#include "tests/battle/core/battle_harness.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::HeadlessBattle;
using ardenfall::testing_support::MineMakerScope;
using ardenfall::testing_support::ReadShippedSpells;
using ardenfall::testing_support::ShippedSpells;
using ardenfall::testing_support::SpellCacheScope;

namespace {

bool Registered(std::string_view kind) { return engine::ComponentRegistry::instance().find(kind) != nullptr; }

// ---------------------------------------------------------------- the shipped templates

// Every catalogue item has exactly one shipped template; it carries the catalogue's kind once
// that kind is built (the plain spell base until then) and a duration, so that it ends.
TEST(ShippedSpellTemplates, EveryItemHasOneTemplateOfItsKindThatEnds) {
    const ShippedSpells shipped = ReadShippedSpells();
    for (const std::string& e : shipped.errors) ADD_FAILURE() << e;
    ASSERT_EQ(SpellCatalogue().size(), 22u);
    for (const SpellCatalogueEntry& entry : SpellCatalogue()) {
        const auto item = static_cast<std::int32_t>(entry.item);
        std::vector<std::size_t> of;
        for (std::size_t i = 0; i < shipped.templates.size(); ++i)
            if (SpellItemOfTemplate(shipped.templates[i]->root()) == item) of.push_back(i);
        ASSERT_EQ(of.size(), 1u) << "item " << item;
        const std::string want = Registered(entry.kindName) ? std::string(entry.kindName) : "Spell";
        EXPECT_EQ(shipped.componentTypes[of[0]], want) << "item " << item;
        const Spell* spell = shipped.templates[of[0]]->root().getComponent<Spell>();
        ASSERT_NE(spell, nullptr);
        EXPECT_GT(FixedPoint::FloatToQ12(spell->cooldown), 0) << "item " << item << " would never end";
    }
}

// The summon templates name the kinds they bring (the catalogue leaves them to the data).
TEST(ShippedSpellTemplates, SummonsNameTheirUnits) {
    const ShippedSpells shipped = ReadShippedSpells();
    struct Case {
        Item item;
        UnitType unit;
    };
    for (const Case& c : {Case{Item::SPAWN_LUSEMI, UnitType::LUSEMI}, Case{Item::SUMMON_DEAD_THROWER, UnitType::ZOMBIE_THROWER},
                          Case{Item::SUMMON_POUNCER, UnitType::ZOMBIE_RUNNER},
                          Case{Item::SUMMON_STONE_GIANT, UnitType::ZOMBIE_STONE_GIANT},
                          Case{Item::SUMMON_GOLDEN_RODURIVU, UnitType::ARCHER_GOLDEN},
                          Case{Item::SUMMON_TUL, UnitType::ZOMBIE_TUL_GIANT}}) {
        const SpawnUnit* found = nullptr;
        for (const auto& t : shipped.templates)
            if (SpellItemOfTemplate(t->root()) == static_cast<std::int32_t>(c.item)) found = t->root().getComponent<SpawnUnit>();
        ASSERT_NE(found, nullptr) << static_cast<int>(c.item);
        EXPECT_EQ(found->unitToSpawn, c.unit) << static_cast<int>(c.item);
        EXPECT_TRUE(found->isSelectable);
    }
}

// ---------------------------------------------------------------- a side without a battle

class SpellKindSideTest : public ::testing::Test {
protected:
    SpellKindSideTest() {
        engine::ResetAll();
        skin = &world.createObject("skin").addComponent<StatueSkin>();
        side = std::make_unique<Team>(nullptr, &world.createObject("wall"), 1, nullptr, &vars, skin);
    }
    ~SpellKindSideTest() override { engine::ResetAll(); }

    // A spell of the registered kind, as the template would make it; null for a kind not built.
    Spell* Make(std::string_view kind, Item item, float cooldown) {
        if (!Registered(kind)) return nullptr;
        engine::Component* c = world.createObject(std::string(kind)).addComponent(kind);
        auto* spell = dynamic_cast<Spell*>(c);
        if (spell) {
            spell->item = item;
            spell->cooldown = cooldown;
        }
        return spell;
    }
    Unit& AddUnit(UnitType type, std::int32_t player) {
        Unit& u = world.createObject("unit").addComponent<Unit>();
        u.type = type;
        u.health = 100.0f;
        (player == 1 ? side->unitsTeam1 : side->unitsTeam2).push_back(&u);
        return u;
    }

    std::unique_ptr<Team> side;
    TeamVariables vars;
    engine::World world;
    StatueSkin* skin = nullptr;
};

struct DoublingCase {
    const char* kind;
    Item item;
    bool StatueSkin::*flag;  // null: no flag doubles it
};

// Each kind doubles its duration with its own statue-skin flag only; the kinds without one
// keep it with every flag set. Rows of kinds that are not built yet are passed over; the
// spell kinds of the other spell parts extend this table as they land.
TEST_F(SpellKindSideTest, StatueSkinDoublesTheKindsOwnDurationOnly) {
    const DoublingCase cases[] = {
        {"MinerGoldRush", Item::MINER_GOLD_RUSH, &StatueSkin::hasMinerHustleAndTrainingHasteBonus},
        {"TrainingHaste", Item::TRAINING_HASTE, &StatueSkin::hasMinerHustleAndTrainingHasteBonus},
        {"ArrowVolley", Item::RODURIVU_RAIN, &StatueSkin::hasRodurivuRainBonus},
        {"ZazevovaroRage", Item::ZAZEVOVARO_RAGE, &StatueSkin::hasZazevovaroRageBonus},
        {"RaruzezeMadness", Item::RARUZEZE_MADNESS, &StatueSkin::hasRaruzezeMadnessBonus},
        {"HealSpell", Item::HEAL, &StatueSkin::hasMagicSpellsBonus},
        {"TurretPower", Item::STATUE_TURRET, &StatueSkin::hasMagicSpellsBonus},
        {"LightningStorm", Item::LIGHTNING_STORM, nullptr},
        {"SpawnUnit", Item::SPAWN_LUSEMI, nullptr},
        {"SummonElite", Item::THE_ELITE, nullptr},
        {"SummonGiant", Item::THE_ANCIENT_GIANT, nullptr},
        {"SummonGoldenRaruzeze", Item::GOLDEN_RARUZEZE, nullptr},
        {"RaiseGold", Item::RAISE_GOLD, nullptr},
    };
    bool StatueSkin::*const flags[] = {
        &StatueSkin::hasMinerHustleAndTrainingHasteBonus, &StatueSkin::hasZazevovaroRageBonus,
        &StatueSkin::hasRaruzezeMadnessBonus,            &StatueSkin::hasRodurivuRainBonus,
        &StatueSkin::hasMagicSpellsBonus,                &StatueSkin::hasDeadUnitsBonus,
        &StatueSkin::hasGoldenUnitsBonus,                &StatueSkin::hasLusemiUnitsBonus};
    // 10.0001 s: the doubling is of the truncated Q12 value.
    const float cooldown = 10.0001f;
    const float plain = static_cast<float>(FixedPoint::FloatToQ12(cooldown)) / 4096.0f;
    for (const DoublingCase& c : cases) {
        Spell* spell = Make(c.kind, c.item, cooldown);
        if (!spell) continue;
        EXPECT_FLOAT_EQ(spell->Cooldown(), plain) << c.kind << " on a template";
        spell->team = side.get();
        for (bool StatueSkin::*flag : flags) {
            for (bool StatueSkin::*other : flags) skin->*other = other == flag;
            EXPECT_FLOAT_EQ(spell->Cooldown(), flag == c.flag ? 2.0f * plain : plain) << c.kind;
        }
        side->statueSkin = nullptr;
        EXPECT_FLOAT_EQ(spell->Cooldown(), plain) << c.kind << " without a skin";
        side->statueSkin = skin;
        spell->team = nullptr;
    }
}

struct AiCase {
    const char* name;
    const char* kind;
    bool withSide;
    Team::Stance stance;
    std::vector<std::pair<UnitType, std::int32_t>> living;  // kind, team player
    bool expected;
};

void PrintTo(const AiCase& c, std::ostream* os) { *os << c.name; }

class SpellAiTest : public SpellKindSideTest, public ::testing::WithParamInterface<AiCase> {};

// Asked of the template with the side as argument. Rows of the other spell kinds go here too.
TEST_P(SpellAiTest, AComputerOpponentCastsWhenTheKindSaysSo) {
    const AiCase& c = GetParam();
    Spell* spell = Make(c.kind, Item::MINER_GOLD_RUSH, 10.0f);
    if (!spell) GTEST_SKIP() << c.kind << " is not built";
    side->stance = c.stance;
    for (const auto& [type, player] : c.living) AddUnit(type, player);
    EXPECT_EQ(spell->AiShouldCast(c.withSide ? side.get() : nullptr), c.expected);
    EXPECT_EQ(spell->team, nullptr) << "the template stays unbound";
}

using S = Team::Stance;
INSTANTIATE_TEST_SUITE_P(
    Kinds, SpellAiTest,
    ::testing::Values(
        AiCase{"GoldRushWithAMiner", "MinerGoldRush", true, S::DEFEND, {{UnitType::MINER, 1}}, true},
        AiCase{"GoldRushAttacking", "MinerGoldRush", true, S::ATTACK, {{UnitType::MINER, 1}}, true},
        AiCase{"GoldRushGarrisoned", "MinerGoldRush", true, S::GARRISON, {{UnitType::MINER, 1}}, false},
        AiCase{"GoldRushWithoutMiner", "MinerGoldRush", true, S::DEFEND, {{UnitType::ZAZEVOVARO, 1}}, false},
        AiCase{"GoldRushOnlyPlayerTwosMiner", "MinerGoldRush", true, S::DEFEND, {{UnitType::MINER, 2}}, false},
        AiCase{"GoldRushWithoutSide", "MinerGoldRush", false, S::DEFEND, {}, false},
        AiCase{"HasteAlways", "TrainingHaste", true, S::GARRISON, {}, true},
        AiCase{"HasteWithoutSide", "TrainingHaste", false, S::DEFEND, {}, true},
        AiCase{"RaiseGoldAlways", "RaiseGold", true, S::GARRISON, {}, true},
        AiCase{"SpawnUnitAlways", "SpawnUnit", true, S::GARRISON, {}, true},
        AiCase{"EliteAlways", "SummonElite", true, S::DEFEND, {}, true},
        AiCase{"GiantAlways", "SummonGiant", true, S::DEFEND, {}, true},
        AiCase{"GoldenAlways", "SummonGoldenRaruzeze", false, S::DEFEND, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The gold rush needs a living miner of team player 1; haste, raise gold and the summons can
// always be cast; none while the side has a spell of the item running.
TEST_F(SpellKindSideTest, MayCastTheEconomySpellsAndSummons) {
    struct Case {
        Item item;
        bool withoutMiner;
    };
    const Case cases[] = {{Item::MINER_GOLD_RUSH, false}, {Item::TRAINING_HASTE, true}, {Item::RAISE_GOLD, true},
                          {Item::SPAWN_LUSEMI, true},     {Item::THE_ELITE, true},      {Item::THE_ANCIENT_GIANT, true},
                          {Item::GOLDEN_RARUZEZE, true},  {Item::SUMMON_TUL, true}};
    AddUnit(UnitType::MINER, 2);
    for (const Case& c : cases) EXPECT_EQ(Spell::MayCast(c.item, side.get()), c.withoutMiner) << static_cast<int>(c.item);
    AddUnit(UnitType::MINER, 1);
    Spell& running = world.createObject("running").addComponent<Spell>();
    for (const Case& c : cases) {
        EXPECT_TRUE(Spell::MayCast(c.item, side.get())) << static_cast<int>(c.item);
        side->spells[c.item] = &running;
        EXPECT_FALSE(Spell::MayCast(c.item, side.get())) << static_cast<int>(c.item) << " is running";
        side->spells.erase(c.item);
    }
}

// The miner finds the gold rush's factors on the spell the template makes.
TEST_F(SpellKindSideTest, TheGoldRushIsTheHustleTheMinerReads) {
    const ShippedSpells shipped = ReadShippedSpells();
    const engine::Object* rush = nullptr;
    for (const auto& t : shipped.templates)
        if (SpellItemOfTemplate(t->root()) == static_cast<std::int32_t>(Item::MINER_GOLD_RUSH)) rush = &t->root();
    ASSERT_NE(rush, nullptr);
    Spell* spell = engine::Object::instantiate(*rush).getComponent<Spell>();
    ASSERT_NE(spell, nullptr);
    spell->Init(side.get(), 1, 0.0f);
    Miner& miner = world.createObject("miner").addComponent<Miner>();
    miner.team = side.get();
    miner.bagSize = 100;
    EXPECT_EQ(miner.BagSizeIncludingMinerHustle(), 200);
}

// ---------------------------------------------------------------- in a battle

struct ModeCase {
    const char* name;
    BattleMode mode;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

const auto kModes = ::testing::Values(ModeCase{"Offline", BattleMode::Offline}, ModeCase{"LoopBackMatch", BattleMode::Match});
const auto kModeName = [](const auto& info) { return std::string(info.param.name); };

// A headless battle of two units a side with the shipped spell templates; spells are cast
// by frame command, as the relay (or, offline, the dispatcher) hands them to the battle.
class SpellBattle {
public:
    explicit SpellBattle(BattleMode mode)
        : b(mode, 3, 2), shipped(ReadShippedSpells()), cache(b.world(), shipped.templates), mines(b.controller) {
        b.script.commands.clear();
        for (int i = 0; i < 3; ++i) Step();
    }
    void Step() { b.Step(out); }
    // The command in the next logic frame, then the frames until the cast's work has run.
    Spell* Cast(Item item, Team& side) {
        const int frame = b.onMatch() ? MatchManager::instance().useFrame : b.framesRun();
        b.script.commands[frame].push_back(testing_support::Command(
            2, side.direction, {{"SpellType", static_cast<int>(item)}}));
        for (int i = 0; i < 4; ++i) {
            Step();
            auto* cast = dynamic_cast<CastStep*>(side.GetSpell(item));
            if (side.GetSpell(item) && (!cast || cast->HasCast())) break;
        }
        return side.GetSpell(item);
    }

    HeadlessBattle b;
    ShippedSpells shipped;
    SpellCacheScope cache;
    MineMakerScope mines;
    ardenfall::BattleOutcome out;
};

struct SummonCase {
    const char* name;
    Item item;
    bool StatueSkin::*bonus;  // the flag that brings one more; null: none
    std::vector<UnitType> units;
};

void PrintTo(const SummonCase& c, std::ostream* os) { *os << c.name; }

class SummonTest : public ::testing::TestWithParam<std::tuple<SummonCase, ModeCase>> {};

// A summon brings its units at once, in order, selectable, with their population (also over
// the limit); its statue-skin bonus one more of the kind; every other flag nothing.
TEST_P(SummonTest, TheSpellBringsItsUnits) {
    const auto& [c, m] = GetParam();
    for (const bool bonus : {false, true}) {
        SCOPED_TRACE(bonus ? "with the bonus" : "plain");
        SpellBattle battle(m.mode);
        Team& side = *battle.b.friendly;
        StatueSkin& skin = battle.b.world().createObject("skin").addComponent<StatueSkin>();
        for (bool StatueSkin::*flag : {&StatueSkin::hasDeadUnitsBonus, &StatueSkin::hasGoldenUnitsBonus,
                                       &StatueSkin::hasLusemiUnitsBonus})
            skin.*flag = bonus ? flag == c.bonus : flag != c.bonus;
        side.statueSkin = &skin;
        side.Population(10000);  // far over any limit
        const std::vector<Unit*> had = side.units;
        const std::int32_t population = side.Population();
        ASSERT_NE(battle.Cast(c.item, side), nullptr);

        std::vector<UnitType> want = c.units;
        if (bonus && c.bonus) want.insert(want.begin(), c.units.front());
        std::vector<UnitType> got;
        std::int32_t added = 0;
        for (Unit* u : side.units) {
            if (std::find(had.begin(), had.end(), u) != had.end()) continue;
            got.push_back(u->prefabType);
            added += u->population();
            EXPECT_TRUE(u->isSelectable);
            EXPECT_EQ(u->team, &side);
        }
        EXPECT_EQ(got, want);
        EXPECT_EQ(side.Population(), population + added);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, SummonTest,
    ::testing::Combine(
        ::testing::Values(
            SummonCase{"Lusemi", Item::SPAWN_LUSEMI, &StatueSkin::hasLusemiUnitsBonus, {UnitType::LUSEMI}},
            SummonCase{"DeadThrower", Item::SUMMON_DEAD_THROWER, &StatueSkin::hasDeadUnitsBonus, {UnitType::ZOMBIE_THROWER}},
            SummonCase{"Pouncer", Item::SUMMON_POUNCER, &StatueSkin::hasDeadUnitsBonus, {UnitType::ZOMBIE_RUNNER}},
            SummonCase{"StoneGiant", Item::SUMMON_STONE_GIANT, &StatueSkin::hasDeadUnitsBonus, {UnitType::ZOMBIE_STONE_GIANT}},
            SummonCase{"GoldenRodurivu", Item::SUMMON_GOLDEN_RODURIVU, &StatueSkin::hasGoldenUnitsBonus, {UnitType::ARCHER_GOLDEN}},
            SummonCase{"Tul", Item::SUMMON_TUL, &StatueSkin::hasDeadUnitsBonus, {UnitType::ZOMBIE_TUL_GIANT}},
            SummonCase{"GoldenRaruzeze", Item::GOLDEN_RARUZEZE, &StatueSkin::hasGoldenUnitsBonus, {UnitType::RARUZEZE_GOLD}},
            SummonCase{"Elite", Item::THE_ELITE, nullptr,
                       {UnitType::RARUZEZE_ELITE, UnitType::RARUZEZE_ELITE, UnitType::RARUZEZE_ELITE,
                        UnitType::RARUZEZE_ELITE, UnitType::ARCHER_ELITE, UnitType::ARCHER_ELITE,
                        UnitType::ARCHER_ELITE, UnitType::ARCHER_ELITE}},
            SummonCase{"AncientGiant", Item::THE_ANCIENT_GIANT, nullptr, {UnitType::GIANT_LEADER}}),
        kModes),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

class EconomySpellTest : public ::testing::TestWithParam<ModeCase> {};

// A build entry with 5 s left: under the haste it is done in about 9 logic frames in a match
// (2295/4096 s a frame) and in about half a second offline, not in 5 s.
TEST_P(EconomySpellTest, TrainingHasteFinishesAFiveSecondEntryInAboutNineFrames) {
    SpellBattle battle(GetParam().mode);
    Team& side = *battle.b.friendly;
    ASSERT_TRUE(side.QueueUnit(UnitType::ZAZEVOVARO, false, 1));
    ASSERT_FALSE(side.buildQueue.empty());
    side.buildQueue[0].timeRemaining = 5.0f;
    const std::int32_t before = side.NumberOfUnitsOfType(UnitType::ZAZEVOVARO, 1);
    const int frame = battle.b.onMatch() ? MatchManager::instance().useFrame : battle.b.framesRun();
    battle.b.script.commands[frame].push_back(
        testing_support::Command(2, 1, {{"SpellType", static_cast<int>(Item::TRAINING_HASTE)}}));
    const float start = MatchHandle::time();
    int frames = 0;
    while (side.NumberOfUnitsOfType(UnitType::ZAZEVOVARO, 1) == before && frames < 200) {
        battle.Step();
        ++frames;
    }
    ASSERT_TRUE(side.IsSpellActive(Item::TRAINING_HASTE));
    if (battle.b.onMatch()) {
        EXPECT_GE(frames, 9);
        EXPECT_LE(frames, 10);
    } else {
        EXPECT_LT(MatchHandle::time() - start, 1.0f);
    }
}

// Raise gold for the side facing left: 300 spots, none inside the box around its statue (put
// in the middle of the draw range), all between 3 and 15 units in front of its wall and
// within the battlefield band.
TEST_P(EconomySpellTest, RaiseGoldNeverPutsAMineInTheStatueBox) {
    SpellBattle battle(GetParam().mode);
    Team& side = *battle.b.enemy;
    ASSERT_EQ(side.direction, -1);
    const float wallX = side.wall->transform().position().x;
    const float midY = BattlefieldPresenter::PercentDownBattleField(0.5f);
    side.statue->Position({wallX - 6.0f, midY, 0.0f});
    RaiseGold& raise = battle.b.world().createObject("raise").addComponent<RaiseGold>();
    raise.team = &side;
    const engine::Vec3 s = side.statue->Position();
    int inBox = 0;
    for (int i = 0; i < 300; ++i) {
        const engine::Vec3 p = raise.DetermineGoldPosition();
        if (std::abs(p.x - s.x) < 1.5f && std::abs(p.y - s.y) < 1.0f) ++inBox;
        EXPECT_LE(p.x, wallX - 3.0f + 1e-3f);
        EXPECT_GE(p.x, wallX - 15.0f - 1e-3f);
        EXPECT_LE(p.y, FixedPoint::Q12ToFloat(BattlefieldPresenter::top));
        EXPECT_GE(p.y, FixedPoint::Q12ToFloat(BattlefieldPresenter::bot));
    }
    EXPECT_EQ(inBox, 0);
    raise.team = nullptr;
}

// The spots spread over the whole depth of the band and the whole reach in front of the wall,
// for both sides, offline as in a match: the draw takes its bounds in either order.
TEST_P(EconomySpellTest, RaiseGoldSpreadsItsSpotsOverTheBandAndTheReach) {
    SpellBattle battle(GetParam().mode);
    const float top = FixedPoint::Q12ToFloat(BattlefieldPresenter::top);
    const float bot = FixedPoint::Q12ToFloat(BattlefieldPresenter::bot);
    ASSERT_GT(top, bot);
    for (Team* side : {battle.b.friendly.get(), battle.b.enemy.get()}) {
        RaiseGold& raise = battle.b.world().createObject("raise").addComponent<RaiseGold>();
        raise.team = side;
        const float wallX = side->wall->transform().position().x;
        const float d = static_cast<float>(side->direction);
        int upper = 0, lower = 0, near = 0, far = 0;
        for (int i = 0; i < 200; ++i) {
            const engine::Vec3 p = raise.GenerateCandidatePosition();
            ++((p.y - bot) * 2.0f > top - bot ? upper : lower);
            ++((p.x - wallX) * d < 9.0f ? near : far);  // half-way between 3 and 15 units out
        }
        SCOPED_TRACE(side->direction);
        EXPECT_GT(upper, 50);
        EXPECT_GT(lower, 50);
        EXPECT_GT(near, 50);
        EXPECT_GT(far, 50);
        raise.team = nullptr;
    }
}

// The cast makes one mine where it chose, which outlives the spell; offline the mine grows out
// of the ground and its rise animation goes once grown.
TEST_P(EconomySpellTest, RaiseGoldMakesAMineThatStays) {
    SpellBattle battle(GetParam().mode);
    Team& side = *battle.b.friendly;
    Mines& mines = *battle.b.controller->Mines();
    const std::size_t before = mines.mines.size();
    auto* raise = dynamic_cast<RaiseGold*>(battle.Cast(Item::RAISE_GOLD, side));
    ASSERT_NE(raise, nullptr);
    battle.Step();  // offline the mine comes on the next delayed-call pass
    ASSERT_EQ(mines.mines.size(), before + 1);
    Mine* mine = mines.mines.back();
    const engine::Vec3 at = mine->gameObject().transform().position();
    EXPECT_NEAR(at.x, raise->_position.x, 1e-3f);
    EXPECT_NEAR(at.y, raise->_position.y, 1e-3f);
    EXPECT_NE(std::find(BattleMines().begin(), BattleMines().end(), mine), BattleMines().end());
    EXPECT_TRUE(mine->HasStarted()) << "it takes miners at once";
    if (!battle.b.onMatch()) {
        EXPECT_NE(mine->gameObject().getComponent<MineRiseAnimation>(), nullptr);
        for (int i = 0; i < 60; ++i) battle.Step();  // 3 s
        EXPECT_EQ(mine->gameObject().getComponent<MineRiseAnimation>(), nullptr);
        ASSERT_NE(mine->goldToScale, nullptr);
        EXPECT_NEAR(mine->goldToScale->transform().localScale().x, mine->GoalScale(), 1e-3f);
    }
    auto alive = raise->lifeToken();
    for (int i = 0; i < 20 * 35 && side.IsSpellActive(Item::RAISE_GOLD); ++i) battle.Step();
    EXPECT_FALSE(side.IsSpellActive(Item::RAISE_GOLD));
    EXPECT_EQ(mines.mines.size(), before + 1) << "the mine stays";
}

INSTANTIATE_TEST_SUITE_P(Modes, EconomySpellTest, kModes, kModeName);

// Without a battle to raise it in there is no mine, but the spell still runs its course.
TEST(RaiseGoldSpot, WithoutAMineMakerNothingIsRaised) {
    SpellBattle battle(BattleMode::Match);
    RaiseGold::createMine = nullptr;
    Mines& mines = *battle.b.controller->Mines();
    const std::size_t before = mines.mines.size();
    ASSERT_NE(battle.Cast(Item::RAISE_GOLD, *battle.b.friendly), nullptr);
    battle.Step();
    EXPECT_EQ(mines.mines.size(), before);
    EXPECT_TRUE(battle.b.friendly->IsSpellActive(Item::RAISE_GOLD));
}

// Distances to the other mines count the vertical difference half: a mine 0.7 above is 0.35
// away, too near; 0.9 above is 0.45, far enough; 0.3 beside is too near.
TEST(RaiseGoldSpot, MinesNearerThanTheLeastDistanceMakeASpotInvalid) {
    engine::ResetAll();
    {
        engine::World world;
        TeamVariables vars;
        Team side(nullptr, &world.createObject("wall"), 1, nullptr, &vars, nullptr);
        std::vector<Mine*> list;
        InstallBattleMines(&list);
        RaiseGold::createMine = [](engine::Vec3, std::function<void(Mine*)>) {};
        RaiseGold& raise = world.createObject("raise").addComponent<RaiseGold>();
        raise.team = &side;
        struct Case {
            std::vector<engine::Vec3> mines;
            bool valid;
        };
        const engine::Vec3 spot{5.0f, -3.0f, 0.0f};
        const Case cases[] = {{{}, true},
                              {{{5.0f, -2.3f, 0.0f}, {5.0f, -2.3f, 0.0f}}, false},
                              {{{5.0f, -2.1f, 0.0f}}, true},
                              {{{5.3f, -3.0f, 2.0f}}, false},
                              {{{5.5f, -3.0f, 0.0f}, {9.0f, -3.0f, 0.0f}}, true}};
        for (const Case& c : cases) {
            list.clear();
            for (const engine::Vec3& at : c.mines) {
                engine::Object& o = world.createObject("mine");
                o.transform().setPosition(at);
                list.push_back(&o.addComponent<Mine>());
            }
            EXPECT_EQ(raise.IsValidPosition(spot), c.valid) << c.mines.size() << " mines";
        }
        raise.team = nullptr;
        EXPECT_FALSE(raise.IsValidPosition(spot)) << "no side";
        EXPECT_EQ(raise.GenerateCandidatePosition().x, 0.0f) << "no side: the origin";
        InstallBattleMines(nullptr);
        RaiseGold::createMine = nullptr;
    }
    engine::ResetAll();
}

}  // namespace
