// The gold mines and barricades a battle starts with: how many mines each gold distribution
// lays out and exactly where (1/4096 units, both sides), what stops the layout, how one mine
// is made and when it is not; barricades in the middle and in front of the statues, none
// online or without both statues, and the endless run's waiting barricade used up every
// night that finds it.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/mines.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/structure_components.h"
#include "battle/core/team/team.h"
#include "battle/kinds/mine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/pools.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using FixedPoint::FloatToQ12;
using testing_support::ShippedTemplate;
using testing_support::UnitBattle;

using Gold = GoldDistributionType;

// Integer coordinates let the tables compare places exactly. Every value used here is far below
// 2^24, so a float position that is a whole number of 1/4096 steps converts back without loss.
struct Q12Point {
    std::int32_t x;
    std::int32_t y;
    bool operator==(const Q12Point&) const = default;
};

// googletest finds this through the argument's namespace and prints the numbers of a failed
// comparison instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Q12Point& p) { return out << "{" << p.x << ", " << p.y << "}"; }

// Drops z, so a test that cares about depth has to check it separately.
Q12Point At(const Mine* mine) {
    const engine::Vec3 p = mine->transform().position();
    return {FloatToQ12(p.x), FloatToQ12(p.y)};
}

// A battle with castles at x = -38 and 38 whose mines come from the game's "Mine" template
// through the asset cache.
class MineField : public UnitBattle {
public:
    // AssetCache::mine is a bare pointer into the template that mineTemplate holds. If the
    // template does not load, the cache stays null and no mine can be made from it, which is why
    // the counting test asserts on mineTemplate first.
    MineField() {
        Mine::registerComponents();
        registerStructureComponents();
        mineTemplate = ShippedTemplate("Mine");
        AssetCache::mine = mineTemplate ? &const_cast<engine::Object&>(mineTemplate->root()) : nullptr;
    }
    // The cache entry is static and would outlive the field. This body runs before the members are
    // destroyed, so the pointer is gone before mineTemplate lets go of what it points to.
    ~MineField() { AssetCache::mine = nullptr; }

    // Only sets what the level asks for; no mine exists until a Mines object runs its layout. Call
    // it before InitMines.
    void Lay(Gold gold, LevelType type) {
        level->goldDistrubtionType = gold;
        level->levelType = type;
    }
    // The object gets its place before the Statue component is added, and the side is then pointed
    // at the statue, which is how the layouts find it. The caller gives x with its sign; it is not
    // mirrored for the enemy.
    Statue& PutStatue(Team& side, float x) {
        engine::Object& o = world.createObject(side.direction == 1 ? "FriendlyStatue" : "EnemyStatue");
        o.transform().setPosition({x, -3.5f, 0.0f});
        Statue& statue = o.addComponent<Statue>();
        side.statue = &statue;
        return statue;
    }

    // Keeps the template alive for as long as AssetCache::mine points into it.
    engine::TemplateRef mineTemplate;
};

struct LayoutCount {
    Gold gold;
    LevelType type;
    std::size_t perSide;  // what one side's own layout makes
    // What InitMines makes for the whole battle. It is twice perSide when both sides are laid out
    // and perSide alone on a DEFENCE level, but gold rush has 16 shared mines although perSide is
    // 0.
    std::size_t total;
    // How many stand on the friendly half (x < 0); gold rush mines mix across the middle.
    std::optional<std::size_t> friendlyHalf;
};

class MineCounts : public testing::TestWithParam<LayoutCount> {};

// Both statues are placed for every row because gold rush cannot be laid out without them; the
// other distributions ignore them.
TEST_P(MineCounts, EveryDistributionAndLevelKindMakesItsNumberOfMines) {
    const LayoutCount& c = GetParam();
    MineField field;
    ASSERT_NE(field.mineTemplate, nullptr);
    field.PutStatue(*field.friendly, -31.0f);
    field.PutStatue(*field.enemy, 31.0f);
    field.Lay(c.gold, c.type);

    // Declared after the field, so it is destroyed first, while the controller and the world still
    // exist.
    Mines all(field.controller);
    EXPECT_TRUE(all.InitMines());
    EXPECT_EQ(all.mines.size(), c.total);
    if (c.friendlyHalf) {
        std::size_t left = 0;
        // A mine at exactly x = 0 would count as the enemy's. The check is skipped for an empty
        // optional only, so the NONE rows with a 0 still verify that nothing stands there.
        for (const Mine* m : all.mines) left += m->transform().position().x < 0.0f ? 1 : 0;
        EXPECT_EQ(left, *c.friendlyHalf);
    }

    // A second layout over the same field: the mines of the first stay in the world, but this
    // object's list starts empty, so its size counts one side alone. For gold rush and NONE the
    // call still succeeds, with nothing made.
    Mines one(field.controller);
    EXPECT_TRUE(one.InitMinesForATeam(field.friendly.get()));
    EXPECT_EQ(one.mines.size(), c.perSide);
}

// STANDARD shows the effect of the level kind: 4 mines a side give 4 + 4 = 8 on STANDARD and
// ATTACK levels, but 4 on DEFENCE. Gold rush keeps its 16 on DEFENCE too, since its mines belong
// to no side.
INSTANTIATE_TEST_SUITE_P(
    GoldDistributions, MineCounts,
    testing::Values(LayoutCount{Gold::STANDARD, LevelType::STANDARD, 4, 8, 4},
                    LayoutCount{Gold::STANDARD, LevelType::DEFENCE, 4, 4, 4},  // the friendly side's only
                    LayoutCount{Gold::STANDARD, LevelType::ATTACK, 4, 8, 4},
                    LayoutCount{Gold::STANDARD_PLUS, LevelType::STANDARD, 6, 12, 6},
                    LayoutCount{Gold::STANDARD_PLUS, LevelType::DEFENCE, 6, 6, 6},
                    LayoutCount{Gold::LIMITED, LevelType::STANDARD, 2, 4, 2},
                    LayoutCount{Gold::BASE_BARRICADES, LevelType::STANDARD, 4, 8, 4},
                    LayoutCount{Gold::GOLD_RUSH, LevelType::STANDARD, 0, 16, std::nullopt},
                    LayoutCount{Gold::GOLD_RUSH, LevelType::DEFENCE, 0, 16, std::nullopt},
                    LayoutCount{Gold::NONE, LevelType::STANDARD, 0, 0, 0},
                    LayoutCount{Gold::NONE, LevelType::DEFENCE, 0, 0, 0}));

struct LayoutPlace {
    // Becomes the suffix of the test's name, so it must be unique in its table and hold only
    // letters, digits or underscores.
    const char* name;
    Gold gold;
    LevelType type;
    std::vector<Q12Point> mines;  // in creation order
};

class MinePlaces : public testing::TestWithParam<LayoutPlace> {};

// Castles at -155648 and 155648 (±38). Every mine also moves by its side's slant for its row:
// +1640 (0.4) on line 0.8, +6553 (1.6) on line 0.2 and so on for the friendly side, mirrored
// for the enemy. Gold rush centres on the statues' middle, (-124928 + 128000) / 2 = 1536.
TEST_P(MinePlaces, MinesStandAtTheirExactFixedPointPlaces) {
    const LayoutPlace& c = GetParam();
    MineField field;
    // The statues stand at uneven distances from 0 on purpose: a gold rush centred on 0 instead of
    // on their middle would then miss every expected place.
    field.PutStatue(*field.friendly, -30.5f);
    field.PutStatue(*field.enemy, 31.25f);
    field.Lay(c.gold, c.type);
    Mines mines(field.controller);
    ASSERT_TRUE(mines.InitMines());
    std::vector<Q12Point> places;
    for (const Mine* m : mines.mines) {
        places.push_back(At(m));
        // Checked here because At leaves z out.
        EXPECT_EQ(m->transform().position().z, 0.0f);
    }
    // One comparison covers number, order and place. Where both sides are laid out, the friendly
    // side's mines come first.
    EXPECT_EQ(places, c.mines);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, MinePlaces,
    testing::Values(
        // The second mine goes 0.25 to the right on both sides, so it is not mirrored.
        LayoutPlace{"Standard", Gold::STANDARD, LevelType::STANDARD,
                    {{-111000, -17506}, {-105062, -11382}, {-94126, -14343}, {-82328, -17506},
                     {111000, -17506}, {107110, -11382}, {94126, -14343}, {82328, -17506}}},
        LayoutPlace{"StandardPlus", Gold::STANDARD_PLUS, LevelType::DEFENCE,
                    {{-111000, -17506}, {-105062, -11382}, {-94126, -14343}, {-82328, -17506},
                     {-67174, -16486}, {-75776, -11893}}},
        // Both mines of each side in front of its own castle, mirrored.
        LayoutPlace{"Limited", Gold::LIMITED, LevelType::STANDARD,
                    {{-103218, -15464}, {-58572, -13423}, {103218, -15464}, {58572, -13423}}},
        // The first mine 409/4096 below the middle line's fixed-point height (-14445).
        LayoutPlace{"BaseBarricades", Gold::BASE_BARRICADES, LevelType::DEFENCE,
                    {{-108216, -14036}, {-63078, -11382}, {-73646, -14343}, {-61848, -17506}}},
        LayoutPlace{"GoldRush", Gold::GOLD_RUSH, LevelType::STANDARD,
                    {{-34918, -11382}, {-39832, -17506}, {37990, -11382}, {42904, -17506},
                     {-512, -14445},   {3584, -14445},   {1946, -11382},  {6040, -17506},
                     {-11160, -17506}, {9318, -11382},   {-6246, -11382}, {14232, -17506},
                     {-16076, -13423}, {21606, -16486},  {-15666, -16486}, {16280, -13423}}}),
    [](const testing::TestParamInfo<LayoutPlace>& info) { return std::string(info.param.name); });

TEST(MineLayout, OneMineIsSnappedToTheGridAndShiftedByItsSidesSlant) {
    MineField field;
    Mines mines(field.controller);
    // Without a side: only the grid, truncated toward zero.
    Mine* plain = mines.InitMine({1.0003f, -3.50005f, 0.0f}, nullptr);
    ASSERT_NE(plain, nullptr);
    // 1.0003 * 4096 is about 4097.2 and becomes 4097; -3.50005 * 4096 is about -14336.2 and
    // becomes -14336. Rounding down would give -14337, so the negative y is what tells the two
    // apart.
    EXPECT_EQ(At(plain), (Q12Point{4097, -14336}));
    const float line = BattlefieldPresenter::PercentDownBattleField(0.8f);
    // Starting from x = 0 leaves the slant alone in the result. Both sides use the same line, so
    // their shifts differ only in sign and y stays the same.
    Mine* left = mines.InitMine({0.0f, line, 0.0f}, field.friendly.get());
    Mine* right = mines.InitMine({0.0f, line, 0.0f}, field.enemy.get());
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(At(left), (Q12Point{1640, -17506}));
    EXPECT_EQ(At(right), (Q12Point{-1640, -17506}));
    // Every mine made joins the list in creation order, with a side or without one.
    EXPECT_EQ(mines.mines, (std::vector<Mine*>{plain, left, right}));
}

// The four flags say which pieces are present, so false is the missing one. laidOut is the
// expected result of InitMines and mines the number left standing when it returns.
struct Missing {
    const char* name;
    Gold gold;
    bool friendlyCastle;
    bool enemyCastle;
    bool friendlyStatue;
    bool enemyStatue;
    bool laidOut;
    std::size_t mines;
};

class MineLayoutStops : public testing::TestWithParam<Missing> {};

// What is already placed stays; nothing after the missing piece is placed.
TEST_P(MineLayoutStops, AMissingCastleOrGoldRushStatueStopsTheLayoutThere) {
    const Missing& c = GetParam();
    MineField field;
    if (c.friendlyStatue) field.PutStatue(*field.friendly, -31.0f);
    if (c.enemyStatue) field.PutStatue(*field.enemy, 31.0f);
    // The field comes with both castles, so a missing one is taken away here, while statues are
    // only added when wanted.
    if (!c.friendlyCastle) field.friendly->castle = nullptr;
    if (!c.enemyCastle) field.enemy->castle = nullptr;
    field.Lay(c.gold, LevelType::STANDARD);
    Mines mines(field.controller);
    EXPECT_EQ(mines.InitMines(), c.laidOut);
    EXPECT_EQ(mines.mines.size(), c.mines);
    if (!c.laidOut) {
        // Only the EnemyCastle row leaves mines behind after a failed layout; for the other
        // failing rows the list is empty and the loop checks nothing.
        for (const Mine* m : mines.mines) EXPECT_LT(m->transform().position().x, 0.0f);  // the friendly side's
    }
}

// The friendly side is laid out first. Without its castle nothing is placed, not even for the
// enemy; without the enemy's castle the friendly 4 of the 8 remain. Gold rush needs both statues
// before its first mine, so it fails with 0 and never half done.
INSTANTIATE_TEST_SUITE_P(
    Pieces, MineLayoutStops,
    testing::Values(Missing{"FriendlyCastle", Gold::STANDARD, false, true, true, true, false, 0},
                    Missing{"EnemyCastle", Gold::STANDARD, true, false, true, true, false, 4},
                    Missing{"EnemyStatueInGoldRush", Gold::GOLD_RUSH, true, true, true, false, false, 0},
                    Missing{"FriendlyStatueInGoldRush", Gold::GOLD_RUSH, true, true, false, true, false, 0},
                    // Gold rush never reads the castles, and the side layouts never the statues.
                    Missing{"CastlesInGoldRush", Gold::GOLD_RUSH, false, false, true, true, true, 16},
                    Missing{"StatuesInStandard", Gold::STANDARD, true, true, false, false, true, 8}),
    [](const testing::TestParamInfo<Missing>& info) { return std::string(info.param.name); });

TEST(MineLayout, TheListIsTheMinersWhileItsLayoutLives) {
    MineField field;
    field.Lay(Gold::STANDARD, LevelType::STANDARD);
    {
        Mines mines(field.controller);
        // Constructing a Mines object does not publish its list; InitMines does.
        EXPECT_TRUE(BattleMines().empty());
        ASSERT_TRUE(mines.InitMines());
        // Compares addresses: BattleMines hands out the layout's own vector, not a copy, which is
        // why a mine created later shows up there without another install.
        EXPECT_EQ(&BattleMines(), &mines.mines);
        EXPECT_EQ(BattleMines().size(), 8u);
        // A mine raised later joins the same list.
        mines.CreateMine({0.0f, -3.5f, 0.0f});
        EXPECT_EQ(BattleMines().size(), 9u);
    }
    // Destroying the layout withdraws its list, so nobody is left reading a vector that no longer
    // exists.
    EXPECT_TRUE(BattleMines().empty());

    // A list installed by someone else since is left alone.
    std::vector<Mine*> other;
    {
        Mines mines(field.controller);
        mines.InitMines();
        // Replaces the published list while the layout still lives, so its destructor must see
        // that the list is no longer its own and leave it in place.
        InstallBattleMines(&other);
    }
    // An address check is needed here: the other list is empty, so testing for emptiness would
    // pass even if it had been withdrawn.
    EXPECT_EQ(&BattleMines(), &other);
    // The installed vector is a local of this test, so it has to be withdrawn before the test
    // ends.
    InstallBattleMines(nullptr);
}

TEST(MineCreation, AMineFromTheCacheIsPlacedListedAndHandedToTheCallback) {
    MineField field;
    Mines mines(field.controller);
    std::vector<Mine*> handed;
    mines.CreateMine({2.5f, -3.25f, 0.0f}, [&handed](Mine* m) { handed.push_back(m); });
    // Checked with no frame in between: with a cached template the callback has already run when
    // CreateMine returns.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(mines.mines, handed);
    const engine::Vec3 p = handed[0]->transform().position();
    EXPECT_EQ(p.x, 2.5f);
    EXPECT_EQ(p.y, -3.25f);
    // The game's template: a full mine with a gold pile to shrink.
    EXPECT_EQ(handed[0]->gold, 2500);
    EXPECT_NE(handed[0]->goldToScale, nullptr);
    // The mine must be a copy. If the template itself were placed, the next mine would be the same
    // object again.
    EXPECT_NE(&handed[0]->gameObject(), &field.mineTemplate->root());
}

// The two ways creation can fail: nothing cached and a load that fails, or a cached object that
// carries no mine.
struct FailedLoad {
    const char* name;
    std::int32_t syncLoadType;
    bool plainObjectInCache;  // the cache holds an object without a mine
};

class MineCreationFails : public testing::TestWithParam<FailedLoad> {};

TEST_P(MineCreationFails, NothingIsMadeAndTheCallbackIsNotCalled) {
    const FailedLoad& c = GetParam();
    MineField field;
    ASSERT_EQ(AA::Catalog(), nullptr);  // no catalog: every load of "Mine" fails
    AA::SyncLoadType = c.syncLoadType;
    // Overwrites the template the field put in the cache. Null forces a load, while the plain
    // object is found at once but has no mine on it.
    AssetCache::mine = c.plainObjectInCache ? &field.world.createObject("Rocks") : nullptr;
    Mines mines(field.controller);
    int calls = 0;
    mines.CreateMine({1.0f, -3.5f, 0.0f}, [&calls](Mine*) { ++calls; });
    EXPECT_EQ(mines.InitMine({2.0f, -3.5f, 0.0f}, field.friendly.get()), nullptr);
    // Gives a load that does not finish at once some frames to report back, so that a late mine or
    // a late callback would still be caught below.
    field.Frames(3);
    EXPECT_TRUE(mines.mines.empty());
    EXPECT_EQ(calls, 0);
    // The load type is global, so it goes back to 0 for the tests that follow.
    AA::SyncLoadType = 0;
}

INSTANTIATE_TEST_SUITE_P(Loads, MineCreationFails,
                         testing::Values(FailedLoad{"Synchronous", 0, false}, FailedLoad{"Asynchronous", 1, false},
                                         FailedLoad{"NoMineInTheTemplate", 0, true}),
                         [](const testing::TestParamInfo<FailedLoad>& info) { return std::string(info.param.name); });

// --- barricades

// The endless run's barricade flag as the battle sees it, with every question and answer kept.
class RecordingHooks : public BattleHooks {
public:
    bool waiting = false;
    // Mutable because the question is a const method and still has to record that it was asked.
    mutable std::vector<std::string> calls;

    bool EndlessGhoulsHasBarricade() const override {
        calls.push_back("has");
        return waiting;
    }
    // Also lowers the flag, so a test can tell from waiting whether the barricade was spent.
    void ClearEndlessGhoulsBarricade() override {
        calls.push_back("clear");
        waiting = false;
    }
};

// A level whose game type the test chooses.
class NightLevel : public BattleLevel {
public:
    // CAMPAIGN by default, so a test that does not choose a type stays clear of the endless run's
    // flag.
    GameType gameType = GameType::CAMPAIGN;
    GameType GetGameType() const override { return gameType; }
    // From here on the answers are fixed; what varies between tests is the game type and the
    // barricade settings they write.
    bool ShouldRunHome(const Unit*) const override { return false; }
    bool ShouldUnitCheer(const Unit*) const override { return false; }
    bool ShouldUnitStandStill(const Unit*) const override { return false; }
    void ShowTutorialMessage(const std::string&, bool) override {}
    void DelayedHideTips() override {}
    Unit* RiserSpawn(Team*, bool, Unit*, bool, std::int32_t) override { return nullptr; }
};

// The mine field with barricades pooled from the game's template, the test's level and the
// recording hooks.
class BarricadeField : public MineField {
public:
    // Swaps the battle's level, its barricades and the global hooks for this object's members, and
    // remembers the old level and hooks so the destructor can put them back.
    BarricadeField() {
        barricadeTemplate = ShippedTemplate("units/Barricade");
        // The source is in place before the Pools component is added, so it is there whenever the
        // pools first ask. It captures this and must not outlive the fixture. Without the template
        // it offers no units.
        Pools::templateSource = [this] {
            Pools::Templates t;
            if (barricadeTemplate) t.units.emplace_back(UnitType::BARRICADE, &barricadeTemplate->root());
            return t;
        };
        world.createObject("BarricadePools").addComponent<Pools>();
        previousLevel = battle().level;
        battle().level = &night;
        battle().barricades = &layout;
        previousHooks = &Hooks();
        InstallBattleHooks(&hooks);
        // Filled with ones so that the zeros expected later can only come from InitBarricades, not
        // from a static that happened to be empty.
        Barricade::barricadePos = {1, 1, 1};
    }
    // Runs while night, hooks and layout still exist, so the battle and the global hooks stop
    // pointing at them before they are destroyed.
    ~BarricadeField() {
        InstallBattleHooks(previousHooks);
        battle().barricades = nullptr;
        battle().level = previousLevel;
        Pools::templateSource = nullptr;
    }

    // In creation order, the middle barricade first.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const Barricade* b : layout.barricades) xs.push_back(b->transform().position().x);
        return xs;
    }

    engine::TemplateRef barricadeTemplate;
    NightLevel night;
    RecordingHooks hooks;
    // Built before the constructor's body runs, when battle().level is not yet night. The level's
    // settings therefore count as they are when InitBarricades is called.
    Barricades layout{battle()};

private:
    BattleLevel* previousLevel = nullptr;
    BattleHooks* previousHooks = nullptr;
};

constexpr std::array<std::int32_t, 3> kEmptySlots{0, 0, 0};

TEST(BarricadeLayout, MiddleAndInFrontOfBothStatuesFacingTheirSides) {
    BarricadeField field;
    ASSERT_NE(field.barricadeTemplate, nullptr);
    field.PutStatue(*field.friendly, -30.0f);
    field.PutStatue(*field.enemy, 30.0f);
    field.night.hasBarricades = true;
    field.night.hasBarricadesInFrontOfBases = true;
    // The offset goes from each statue toward the middle: -30 + 8 = -22 and 30 - 8 = 22.
    field.night.barricadeInFrontOfBasesOffsetFromStatue = 8.0f;
    field.layout.InitBarricades();

    EXPECT_EQ(field.Xs(), (std::vector<float>{0.0f, -22.0f, 22.0f}));
    const std::vector<float> facing{1.0f, 1.0f, -1.0f};
    for (std::size_t i = 0; i < field.layout.barricades.size(); ++i) {
        const Barricade* b = field.layout.barricades[i];
        // Dividing by the absolute value leaves only the sign, so the template's own size does not
        // matter.
        EXPECT_EQ(b->transform().localScale().x / std::abs(b->transform().localScale().x), facing[i]) << i;
        EXPECT_EQ(b->transform().position().y, BattlefieldPresenter::PercentDownBattleField(0.5f)) << i;
        EXPECT_EQ(b->team, nullptr) << i;  // barricades belong to nobody
    }
    EXPECT_EQ(Barricade::barricadePos, kEmptySlots);
    EXPECT_TRUE(field.hooks.calls.empty());  // not an endless night
}

// The x of the friendly and enemy statues in world units, and the place expected for the middle
// barricade in fixed point.
struct Middle {
    float fx;
    float ex;
    std::int32_t x;  // 1/4096
};

class BarricadeMiddle : public testing::TestWithParam<Middle> {};

// Each statue x cut to the grid toward zero, the sum halved toward zero.
TEST_P(BarricadeMiddle, TheMiddleBarricadeStandsHalfWayInFixedPoint) {
    const Middle& c = GetParam();
    BarricadeField field;
    field.PutStatue(*field.friendly, c.fx);
    field.PutStatue(*field.enemy, c.ex);
    // The barricades in front of the bases are not switched on here, so exactly one barricade is
    // expected.
    field.night.hasBarricades = true;
    field.layout.InitBarricades();
    ASSERT_EQ(field.layout.barricades.size(), 1u);
    EXPECT_EQ(field.layout.barricades[0]->transform().position().x, FixedPoint::Q12ToFloat(c.x));
}

// -30.000244140625 is one step beyond -30, so the sum is -122881 + 122880 = -1, and half of it is
// 0; a right shift would give -1. In the fourth row -118784 + 122881 = 4097 gives 2048.
INSTANTIATE_TEST_SUITE_P(Statues, BarricadeMiddle,
                         testing::Values(Middle{-30.0f, 30.0f, 0}, Middle{-30.5f, 31.25f, 1536},
                                         Middle{-30.000244140625f, 30.0f, 0},   // sum -1
                                         Middle{-29.0f, 30.000244140625f, 2048},  // sum 4097
                                         Middle{-30.0001f, 29.0f, -2048}));  // -122880.4 cut to -122880

struct NoBarricade {
    const char* name;
    bool online;
    bool friendlyStatue;
    bool enemyStatue;
    bool hasBarricades;
};

class BarricadesSkipped : public testing::TestWithParam<NoBarricade> {};

TEST_P(BarricadesSkipped, NoneStandButTheSlotsAreEmptied) {
    const NoBarricade& c = GetParam();
    BarricadeField field;
    if (c.friendlyStatue) field.PutStatue(*field.friendly, -30.0f);
    if (c.enemyStatue) field.PutStatue(*field.enemy, 30.0f);
    field.night.hasBarricades = c.hasBarricades;
    // Set for every row, so the row with hasBarricades off also shows that this switch alone puts
    // up nothing.
    field.night.hasBarricadesInFrontOfBases = true;
    field.battle().match().isOnMatch = c.online;
    field.layout.InitBarricades();
    // The flag is needed only during InitBarricades and is put back before the checks.
    field.battle().match().isOnMatch = false;
    EXPECT_TRUE(field.layout.barricades.empty());
    // The slots start as ones, so they are emptied even when no barricade may stand: the clearing
    // does not depend on the conditions for building.
    EXPECT_EQ(Barricade::barricadePos, kEmptySlots);
}

// Each row breaks exactly one condition and keeps the others met, so a failure points at the check
// that is missing.
INSTANTIATE_TEST_SUITE_P(Cases, BarricadesSkipped,
                         testing::Values(NoBarricade{"Online", true, true, true, true},
                                         NoBarricade{"NoFriendlyStatue", false, false, true, true},
                                         NoBarricade{"NoEnemyStatue", false, true, false, true},
                                         NoBarricade{"LevelWithoutBarricades", false, true, true, false}),
                         [](const testing::TestParamInfo<NoBarricade>& info) { return std::string(info.param.name); });

struct Night {
    const char* name;
    GameType gameType;
    bool waiting;
    bool enemyStatue;
    // The hook calls expected, in order. The question comes first, and "clear" follows only when
    // the answer was yes.
    std::vector<std::string> calls;
    bool waitingAfter;
    std::size_t barricades;
};

class EndlessBarricade : public testing::TestWithParam<Night> {};

// The test never sets hasBarricades itself, so a barricade that stands here comes from the waiting
// one.
TEST_P(EndlessBarricade, AWaitingBarricadeIsUsedUpByTheNightThatFindsIt) {
    const Night& c = GetParam();
    BarricadeField field;
    field.night.gameType = c.gameType;
    field.hooks.waiting = c.waiting;
    field.PutStatue(*field.friendly, -30.0f);
    if (c.enemyStatue) field.PutStatue(*field.enemy, 30.0f);
    field.layout.InitBarricades();
    EXPECT_EQ(field.hooks.calls, c.calls);
    EXPECT_EQ(field.hooks.waiting, c.waitingAfter);
    EXPECT_EQ(field.layout.barricades.size(), c.barricades);
    // Two recorded calls mean asked and cleared. Spending the waiting barricade is what switches
    // the level's hasBarricades on, and it stays on even when no statue allows the barricade to
    // stand.
    EXPECT_EQ(field.night.hasBarricades, c.calls.size() == 2);
}

// The second row fixes the order of steps: the flag is cleared before the statues are looked at,
// so the night ends with waiting false and 0 barricades.
INSTANTIATE_TEST_SUITE_P(
    Nights, EndlessBarricade,
    testing::Values(Night{"Waiting", GameType::ENDLESS_GHOULS, true, true, {"has", "clear"}, false, 1},
                    // Spent even though it cannot stand.
                    Night{"WaitingWithoutEnemyStatue", GameType::ENDLESS_GHOULS, true, false, {"has", "clear"},
                          false, 0},
                    Night{"NoneWaiting", GameType::ENDLESS_GHOULS, false, true, {"has"}, false, 0},
                    // Another mode never spends the run's barricade.
                    Night{"Campaign", GameType::CAMPAIGN, true, true, {}, true, 0}),
    [](const testing::TestParamInfo<Night>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ardenfall
