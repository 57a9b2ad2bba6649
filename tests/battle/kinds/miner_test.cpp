// The miner's gold cycle: swings into the bag, the bag's size, and the drop-off at the wall;
// and what the player sees of it: sparks, coins, the "+" text, the gold bar and the nugget.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_camera.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/kinds/miner/miner_ai.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"
#include "startup/effects/effects_registry.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;

namespace {

class HustleSpell : public Spell, public MinerHustle {};

class TournamentHooks : public BattleHooks {
public:
    bool IsInTournamentMode() const override { return true; }
    AvatarType TournamentAvatar() const override { return AvatarType::MINER; }
};

class MinerTest : public ::testing::Test {
protected:
    MinerTest() {
        wall = &world.createObject("wall");
        skin = &world.createObject("skin").addComponent<StatueSkin>();
        side = std::make_unique<Team>(nullptr, wall, 1, nullptr, &vars, skin);
        side->gold = 0;
        side->gold2 = 0;
        InstallBattleMines(&mines);
    }
    ~MinerTest() override { InstallBattleMines(nullptr); }

    Mine& MakeMine(std::int32_t gold, float x) {
        engine::Object& o = world.createObject("mine");
        o.transform().setPosition({x, 0.0f, 0.0f});
        Mine& m = o.addComponent<Mine>();
        m.gold = gold;
        m.awake();
        m.start();
        mines.push_back(&m);
        return m;
    }
    Miner& MakeMiner(float x) {
        Miner& u = world.createObject("miner").addComponent<Miner>();
        u.team = side.get();
        u.Position({x, 0.0f, 0.0f});
        return u;
    }
    HustleSpell& StartHustle(float bag, float speed) {
        HustleSpell& s = world.createObject("hustle").addComponent<HustleSpell>();
        s.item = Item::MINER_GOLD_RUSH;
        s.miningBagCapacityIncrease = bag;
        s.miningSpeedIncrease = speed;
        side->spells[Item::MINER_GOLD_RUSH] = &s;
        return s;
    }
    void EndHustle() { side->spells.erase(Item::MINER_GOLD_RUSH); }
    static void Swing(Miner& m, int times) {
        for (int i = 0; i < times; ++i) m.Mine();
    }

    engine::World world;
    TeamVariables vars;
    engine::Object* wall = nullptr;
    StatueSkin* skin = nullptr;
    std::unique_ptr<Team> side;
    std::vector<Mine*> mines;
};

struct CycleCase {
    std::string name;
    std::int32_t player = 1;
    bool dropOffSkin = false;
    float hustleBag = -1.0f;  // below 0: no hustle
    std::int32_t mineGold = 2500;
    std::int32_t startBag = 0;
    int swings = 0;
    std::int32_t bag = 0;     // after the swings (one more swing changes nothing)
    std::int32_t purse1 = 0;  // after the drop-off
    std::int32_t purse2 = 0;
};

void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }

class MinerCycleTest : public MinerTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(MinerCycleTest, SwingsFillTheBagAndTheDropOffPaysThePurse) {
    const CycleCase& c = GetParam();
    skin->hasGoldDropOffBonus = c.dropOffSkin;
    if (c.hustleBag >= 0.0f) StartHustle(c.hustleBag, 0.0f);
    Mine& mine = MakeMine(c.mineGold, 1.0f);
    Miner& m = MakeMiner(0.5f);
    m.TeamPlayerId(c.player);
    m.targetMine = &mine;
    m.goldInBag = c.startBag;
    Swing(m, c.swings);
    EXPECT_EQ(m.goldInBag, c.bag);
    Swing(m, 1);
    EXPECT_EQ(m.goldInBag, c.bag) << "no gold past a full bag or an empty mine";
    EXPECT_EQ(mine.gold, c.mineGold - (c.bag - c.startBag));
    EXPECT_EQ(mine.gameObject().activeSelf(), mine.gold > 0);

    ASSERT_TRUE(m.CanDropOffGold());
    m.DropOffGold();
    EXPECT_EQ(m.goldInBag, 0);
    EXPECT_FALSE(m.CanDropOffGold());
    EXPECT_EQ(side->gold, c.purse1);
    EXPECT_EQ(side->gold2, c.purse2);
}

INSTANTIATE_TEST_SUITE_P(
    Cycles, MinerCycleTest,
    ::testing::Values(CycleCase{.name = "FourSwingsFillTheDefaultBag", .swings = 4, .bag = 100, .purse1 = 100},
                      CycleCase{.name = "DropOffSkinAddsATenth", .dropOffSkin = true, .swings = 4, .bag = 100,
                                .purse1 = 110},
                      CycleCase{.name = "SecondPlayersBonusGoesToTheFirstPurse", .player = 2, .dropOffSkin = true,
                                .swings = 4, .bag = 100, .purse1 = 10, .purse2 = 100},
                      CycleCase{.name = "NoBonusUnderTen", .dropOffSkin = true, .mineGold = 0, .startBag = 9, .bag = 9,
                                .purse1 = 9},
                      CycleCase{.name = "LastSwingTakesOnlyTheRoomLeft", .startBag = 90, .swings = 1, .bag = 100,
                                .purse1 = 100},
                      CycleCase{.name = "MineRunsDry", .mineGold = 5, .swings = 1, .bag = 5, .purse1 = 5},
                      CycleCase{.name = "HustleDoublesTheBag", .hustleBag = 1.0f, .swings = 8, .bag = 200,
                                .purse1 = 200}),
    [](const auto& info) { return info.param.name; });

// The swing takes from the nearest mine in reach that still has gold; an empty one nearer than
// the target would otherwise starve the miner.
TEST_F(MinerTest, SwingTakesFromTheNearestMineWithGoldInReach) {
    struct Case {
        const char* name;
        float targetX, otherX;
        std::int32_t otherGold;
        std::int32_t fromTarget, fromOther;
    };
    const Case cases[] = {
        {"empty mine nearer", 1.2f, 1.0f, 0, 25, 0},
        {"mine with gold nearer", 1.2f, 1.0f, 100, 0, 25},
        {"other mine farther", 1.0f, 1.2f, 100, 25, 0},
        {"target at the edge of reach", 1.5f, 9.0f, 100, 25, 0},
        {"target out of reach", 1.6f, 9.0f, 100, 0, 0},
    };
    for (const Case& c : cases) {
        mines.clear();
        Mine& other = MakeMine(c.otherGold, c.otherX);
        Mine& target = MakeMine(500, c.targetX);
        Miner& m = MakeMiner(0.0f);
        m.targetMine = &target;
        Swing(m, 2);
        EXPECT_EQ(500 - target.gold, 2 * c.fromTarget) << c.name;
        EXPECT_EQ(c.otherGold - other.gold, 2 * c.fromOther) << c.name;
        EXPECT_EQ(m.goldInBag, 2 * (c.fromTarget + c.fromOther)) << c.name;
    }
}

// A steered miner's held second button in a match (its kind's action): it mines at its AI's
// current mine, and with a full bag it leaves the mine alone.
TEST_F(MinerTest, TheMatchSecondButtonMinesAtTheCurrentMineUnlessTheBagIsFull) {
    const KindActions& actions = Kinds::Of(UnitType::MINER).actions;
    ASSERT_TRUE(actions.secondary);
    for (const bool full : {false, true}) {
        Mine& mine = MakeMine(500, 1.0f);
        Miner& m = MakeMiner(0.0f);
        auto* ai = new MinerAi(&m);
        ai->currentMine = &mine;
        m.ai = std::unique_ptr<Ai>(ai);
        if (full) m.goldInBag = m.BagSizeIncludingMinerHustle();
        actions.secondary(m);
        EXPECT_EQ(m.targetMine, full ? nullptr : &mine) << (full ? "full bag" : "empty bag");
    }
}

TEST_F(MinerTest, NothingWithoutATargetMineOrWhileReaped) {
    Mine& mine = MakeMine(100, 0.5f);
    Miner& m = MakeMiner(0.0f);
    Swing(m, 1);
    EXPECT_EQ(m.goldInBag, 0);
    m.targetMine = &mine;
    m.isBeingReaped = true;
    EXPECT_FALSE(m.CanMine(&mine));
    Swing(m, 1);
    EXPECT_EQ(m.goldInBag, 0);
    EXPECT_EQ(mine.gold, 100);
}

// When the hustle ends with more in the bag than the normal size, the next hit gives the
// surplus back to the mine it came from; a mine that has run dry since takes none back.
TEST_F(MinerTest, SurplusAfterTheHustleGoesBackOnlyToAMineStillInService) {
    struct Case {
        const char* name;
        std::int32_t mineGold;
        std::int32_t bagAfter, mineAfter;
    };
    const Case cases[] = {{"mine in service", 1000, 100, 900}, {"mine ran dry", 150, 150, 0}};
    for (const Case& c : cases) {
        mines.clear();
        side->spells.clear();
        Mine& mine = MakeMine(c.mineGold, 1.0f);
        Miner& m = MakeMiner(0.0f);
        m.targetMine = &mine;
        StartHustle(1.0f, 1.0f);
        Swing(m, 6);
        ASSERT_EQ(m.goldInBag, 150) << c.name;
        EndHustle();
        EXPECT_TRUE(m.IsBagFull()) << c.name;
        Swing(m, 1);
        EXPECT_EQ(m.goldInBag, c.bagAfter) << c.name;
        EXPECT_EQ(mine.gold, c.mineAfter) << c.name;
        EXPECT_EQ(mine.gameObject().activeSelf(), c.mineAfter > 0) << c.name;
    }
}

TEST_F(MinerTest, BagAndSwingSpeedWithTheHustle) {
    Miner& m = MakeMiner(0.0f);
    EXPECT_EQ(m.BagSizeIncludingMinerHustle(), 100);
    EXPECT_EQ(m.SwingTimeScale(), 4096);
    StartHustle(1.0f, 1.0f);
    EXPECT_EQ(m.BagSizeIncludingMinerHustle(), 200);
    EXPECT_EQ(m.SwingTimeScale(), 8192);
    side->unitSelected = &m;  // its player's controlled miner swings at the controlled factor too
    m.userControlledMiningMultiplier = 1.5f;
    EXPECT_EQ(m.SwingTimeScale(), 12288);
}

TEST_F(MinerTest, DropsOffOnlyStrictlyWithinOneUnitOfItsWall) {
    struct Case {
        float x;
        std::int32_t bag;
        bool drops;
    };
    const Case cases[] = {{0.0f, 10, true}, {0.999f, 10, true}, {-0.999f, 10, true},
                          {1.0f, 10, false}, {-1.0f, 10, false}, {0.0f, 0, false}};
    for (const Case& c : cases) {
        Miner& m = MakeMiner(c.x);
        m.goldInBag = c.bag;
        EXPECT_EQ(m.CanDropOffGold(), c.drops) << c.x << " " << c.bag;
    }
    Miner& lost = MakeMiner(0.0f);
    lost.goldInBag = 10;
    lost.team = nullptr;
    EXPECT_FALSE(lost.CanDropOffGold());
}

// A tournament with the miner avatar: a tenth of a bag on top when it fills (halves to even),
// for the battle's friendly side only.
TEST_F(MinerTest, TournamentMinerAvatarPaysATenthWhenTheBagFills) {
    TournamentHooks hooks;
    BattleHooks* before = &Hooks();
    InstallBattleHooks(&hooks);
    Battle::Current().FriendlyTeam = side.get();
    struct Case {
        std::int32_t bag;
        bool friendly;
        std::int32_t bonus;
    };
    const Case cases[] = {{100, true, 10}, {125, true, 12}, {135, true, 14}, {100, false, 0}};
    for (const Case& c : cases) {
        Battle::Current().FriendlyTeam = c.friendly ? side.get() : nullptr;
        side->gold = 0;
        Mine& mine = MakeMine(1000, 1.0f);
        Miner& m = MakeMiner(0.0f);
        m.bagSize = c.bag;
        m.targetMine = &mine;
        Swing(m, 10);
        EXPECT_EQ(m.goldInBag, c.bag);
        EXPECT_EQ(side->gold, c.bonus) << c.bag;
    }
    Battle::Current().FriendlyTeam = nullptr;
    InstallBattleHooks(before);
}

class UpgradeHooks : public BattleHooks {
public:
    std::int32_t UpgradeLevel(std::string_view key) const override {
        return key == "miner_bag" ? bag : key == "miner_pickaxe" ? pickaxe : 0;
    }
    std::int32_t bag = 0, pickaxe = 0;
};

// Offline the campaign's upgrades reach the friendly side's miners only, and a pooled miner's
// second initialisation starts again from its template values.
TEST_F(MinerTest, OfflineUpgradesReachOnlyTheFriendlySideAndNeverCompound) {
    UpgradeHooks hooks;
    BattleHooks* before = &Hooks();
    InstallBattleHooks(&hooks);
    struct Case {
        bool friendly;
        std::int32_t bag, pickaxe;
        std::int32_t bagSize;
        float rate;
    };
    const Case cases[] = {{true, 2, 0, 150, 1.0f}, {true, 0, 1, 100, 1.3f}, {true, 1, 2, 125, 1.6f},
                          {false, 2, 2, 100, 1.0f}};
    for (const Case& c : cases) {
        hooks.bag = c.bag;
        hooks.pickaxe = c.pickaxe;
        Battle::Current().FriendlyTeam = c.friendly ? side.get() : nullptr;
        Miner& m = MakeMiner(0.0f);
        m.minerBagUpgradePercentagePerLevel = 0.25f;
        for (int init = 0; init < 2; ++init) {
            m.goldInBag = 40;
            m.Init(side.get());
            EXPECT_EQ(m.bagSize, c.bagSize) << c.bag << " init " << init;
            EXPECT_FLOAT_EQ(m.miningRate, c.rate) << c.pickaxe << " init " << init;
            EXPECT_EQ(m.OriginalBagSize(), 100);
            EXPECT_EQ(m.goldInBag, 0);
        }
    }
    Battle::Current().FriendlyTeam = nullptr;
    InstallBattleHooks(before);
}

// --- what the player sees ------------------------------------------------------------------

using testing_support::BattleMode;
using testing_support::UnitBattle;

constexpr float kGround = -3.5f;

// The game's miner from its template in a battle that shows the game's own effect templates,
// with the battle camera looking at `viewX`.
struct ShownMiner {
    explicit ShownMiner(BattleMode mode = BattleMode::Offline, float viewX = -28.0f) : battle(mode) {
        registerEffectComponents();
        for (const char* file : {"effects/MineSpark", "effects/GoldDropOff", "effects/GoldIncome"}) {
            engine::TemplateRef t = testing_support::ShippedTemplate(file);
            EXPECT_TRUE(t) << file;
            if (!t) continue;
            effects.push_back(t);
            Pools::AddEffectPool(&t->root());
        }
        engine::Object& view = battle.world.createObject("Camera");
        auto& lens = view.addComponent<engine::Camera>();
        lens.orthographicSize = 5;
        lens.setTargetSize({1600, 900});
        view.transform().setPosition({viewX, 0.0f, -10.0f});
        battle.controller->gameCamera = &view.addComponent<GameCamera>();
        // A set-up sandbox: the battle's steps run.
        battle.controller->hasSetup = true;
        battle.level->levelType = Level::LEVEL_TYPE::SANDBOX;
        InstallBattleMines(&mines);
    }
    ~ShownMiner() { InstallBattleMines(nullptr); }

    Miner& Spawn(Team& side, float x) {
        auto* m = dynamic_cast<Miner*>(&battle.Spawn(UnitType::MINER, side, {x, kGround, 0.0f}));
        EXPECT_NE(m, nullptr);
        return *m;
    }
    Mine& MakeMine(float x) {
        engine::Object& o = battle.world.createObject("mine");
        o.transform().setPosition({x, kGround, 0.0f});
        Mine& m = o.addComponent<Mine>();
        m.awake();
        m.start();
        mines.push_back(&m);
        return m;
    }
    // The pooled instances of an effect now showing.
    std::vector<engine::Object*> Showing(const std::string& name) const {
        std::vector<engine::Object*> out;
        auto it = battle.pools->_effectsPool.find(name);
        if (it == battle.pools->_effectsPool.end()) return out;
        for (engine::Object* o : it->second->pool)
            if (o->activeSelf()) out.push_back(o);
        return out;
    }
    std::vector<std::string> GoldTexts() const {
        std::vector<std::string> texts;
        for (engine::Object* o : Showing("GoldIncome")) {
            const auto* t = o->getComponentInChildren<engine::TextRenderer>(true);
            texts.push_back(t ? t->text : "(no text)");
        }
        return texts;
    }

    UnitBattle battle;
    std::vector<engine::TemplateRef> effects;
    std::vector<Mine*> mines;
};

TEST(MinerShown, TheTemplateWiresTheBarTheNuggetAndTheHustleSparkle) {
    ShownMiner b;
    Miner& m = b.Spawn(*b.battle.friendly, -28.0f);
    ASSERT_NE(m.goldCollectedBar, nullptr);
    ASSERT_NE(m.goldBar, nullptr);
    ASSERT_NE(m.gold, nullptr);
    ASSERT_NE(m.hustleParticleEffect, nullptr);
    EXPECT_NE(m.startGold, m.endGold);
    // The fog and the hidden checks look at the figure, not at the bag or the bar.
    EXPECT_EQ(m.meshRenderer, m.skeletonRenderer);
    EXPECT_FALSE(m.goldCollectedBar->activeSelf());
    const float s = BattlefieldPresenter::BattlefieldScale(kGround);
    EXPECT_FLOAT_EQ(m.goldCollectedBar->transform().localScale().x, m.originalMinerBarScale.x * s);
    // The figure turns inside its skeleton; the bag's holder turns the nugget with it.
    ASSERT_NE(m.gold->transform().parent(), nullptr);
    for (const float facing : {-1.0f, 1.0f}) {
        m.FaceDirection(facing);
        m.update();
        EXPECT_FLOAT_EQ(m.gold->transform().parent()->localScale().x, facing);
    }
}

// Each hit sparks once where the pick meets the rock, on the mine's side, at the depth scale.
TEST(MinerShown, ASwingSparksOnceOnTheMinesSide) {
    for (const float side : {1.0f, -1.0f}) {
        ShownMiner b;
        Miner& m = b.Spawn(*b.battle.friendly, -28.0f);
        m.targetMine = &b.MakeMine(-28.0f + side);
        m.Mine();
        EXPECT_EQ(m.goldInBag, 25);
        const auto sparks = b.Showing("Mine Spark");
        ASSERT_EQ(sparks.size(), 1u) << side;
        const engine::Transform& t = sparks.front()->transform();
        EXPECT_FLOAT_EQ(t.position().x, -28.0f + 0.8f * side);
        EXPECT_FLOAT_EQ(t.position().y, kGround);
        const float scale = BattlefieldPresenter::BattlefieldScale(kGround) * 2.1f;
        EXPECT_FLOAT_EQ(t.localScale().x, scale);
        EXPECT_FLOAT_EQ(t.localScale().y, scale);
    }
}

// The drop-off pays every side; the coins show wherever the miner can be seen, the "+" text
// only on the side's own screen, and the achievement only for the player's steered miner.
TEST(MinerShown, ADropOffShowsItsGoldToTheLocalSideOnly) {
    struct Case {
        const char* name;
        bool friendly;
        bool steered;
        std::vector<std::string> texts;
        std::size_t achievements;
    };
    const Case cases[] = {{"own miner", true, false, {"+100"}, 0},
                          {"own steered miner", true, true, {"+100"}, 1},
                          {"enemy miner", false, false, {}, 0},
                          {"enemy steered miner", false, true, {}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float wallX = c.friendly ? -34.0f : 34.0f;
        ShownMiner b(BattleMode::Offline, wallX);
        testing_support::RecordingHooks hooks;
        Team& side = c.friendly ? *b.battle.friendly : *b.battle.enemy;
        Miner& m = b.Spawn(side, wallX + 0.5f);
        if (c.steered) side.unitSelected = &m;
        const int purse = side.gold;
        m.goldInBag = 100;
        ASSERT_TRUE(m.CanDropOffGold());
        m.DropOffGold();
        EXPECT_EQ(side.gold, purse + 100);
        const auto coins = b.Showing("Gold Drop Off");
        ASSERT_EQ(coins.size(), 1u);
        EXPECT_FLOAT_EQ(coins.front()->transform().position().y, kGround + 0.5f);
        EXPECT_EQ(b.GoldTexts(), c.texts);
        // Any other gold shown over the miner (the tournament bonus) keeps to the same screen.
        m.ShowGoldIncomeEffect(7);
        std::vector<std::string> texts = c.texts;
        if (c.friendly) texts.push_back("+7");
        EXPECT_EQ(b.GoldTexts(), texts);
        EXPECT_EQ(hooks.unlocked.size(), c.achievements);
        if (c.achievements) {
            EXPECT_EQ(hooks.unlocked.front(), BattleAchievement::DROP_OFF_GOLD);
        }
    }
}

// A miner whose figure is hidden still digs and pays, but shows and unlocks nothing.
TEST(MinerShown, AHiddenMinerShowsNothing) {
    ShownMiner b(BattleMode::Offline, -34.0f);
    testing_support::RecordingHooks hooks;
    Team& side = *b.battle.friendly;
    Miner& m = b.Spawn(side, -33.5f);
    side.unitSelected = &m;
    ASSERT_NE(m.meshRenderer, nullptr);
    m.meshRenderer->setEnabled(false);
    m.targetMine = &b.MakeMine(-32.5f);
    m.Mine();
    EXPECT_EQ(m.goldInBag, 25);
    const int purse = side.gold;
    m.DropOffGold();
    EXPECT_EQ(side.gold, purse + 25);
    m.ShowGoldIncomeEffect(25);
    for (const char* name : {"Mine Spark", "Gold Drop Off", "GoldIncome"}) EXPECT_TRUE(b.Showing(name).empty()) << name;
    EXPECT_TRUE(hooks.unlocked.empty());
    m.update();
    EXPECT_FALSE(m.gold->activeSelf());
}

// The bar over the head shows the bag's share of the capacity, for the steered miner only.
TEST(MinerShown, TheGoldBarShowsOnlyForTheSteeredMinerWithItsFill) {
    struct Case {
        const char* name;
        bool steered;
        bool otherPlayersSlot;
        float hustleBag;  // below 0: no hustle
        bool shown;
        float fill;
    };
    const Case cases[] = {{"not steered", false, false, -1.0f, false, 0.0f},
                          {"steered", true, false, -1.0f, true, 0.5f},
                          {"steered in the hustle", true, false, 1.0f, true, 0.25f},
                          {"steered by the other player", true, true, -1.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownMiner b;
        Team& side = *b.battle.friendly;
        Miner& m = b.Spawn(side, -28.0f);
        HustleSpell& hustle = b.battle.world.createObject("hustle").addComponent<HustleSpell>();
        hustle.miningBagCapacityIncrease = c.hustleBag;
        if (c.hustleBag >= 0.0f) side.spells[Item::MINER_GOLD_RUSH] = &hustle;
        if (c.steered) (c.otherPlayersSlot ? side.unitSelected2 : side.unitSelected) = &m;
        m.goldInBag = 50;
        m.FixedUpdateLogic();
        EXPECT_EQ(m.goldCollectedBar->activeSelf(), c.shown);
        if (c.shown) {
            EXPECT_FLOAT_EQ(m.goldBar->fillAmount, c.fill);
        }
        EXPECT_EQ(m.hustleParticleEffect->activeSelf(), c.hustleBag >= 0.0f);
        m.Kill(false, 1.0f, false, nullptr);
        EXPECT_FALSE(m.goldCollectedBar->activeSelf());
        EXPECT_FALSE(m.hustleParticleEffect->activeSelf());
        side.spells.clear();
    }
}

// Every engine frame, also in a match, the nugget closes a tenth of the gap to its place for
// the bag's share; a bag over its normal size keeps it at the full mark.
TEST(MinerShown, TheNuggetMovesATenthOfTheWayEachFrame) {
    for (const BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        for (const std::int32_t bag : {50, 200}) {
            SCOPED_TRACE(std::string(mode == BattleMode::Match ? "match" : "offline") + " bag " + std::to_string(bag));
            ShownMiner b(mode);
            Miner& m = b.Spawn(*b.battle.friendly, -28.0f);
            m.startGold = {0.1f, 0.6f};
            m.endGold = {0.3f, 1.0f};
            m.goldInBag = bag;
            engine::Transform& t = m.gold->transform();
            t.setLocalPosition({0.0f, 0.0f, 0.5f});
            const float share = bag >= m.bagSize ? 1.0f : static_cast<float>(bag) / static_cast<float>(m.bagSize);
            const float tx = 0.1f + 0.2f * share, ty = 0.6f + 0.4f * share;
            engine::Vec3 expect{0.0f, 0.0f, 0.5f};
            for (int frame = 0; frame < 3; ++frame) {
                m.update();
                expect = {expect.x + (tx - expect.x) * 0.1f, expect.y + (ty - expect.y) * 0.1f, expect.z * 0.9f};
                EXPECT_NEAR(t.localPosition().x, expect.x, 1e-5f) << frame;
                EXPECT_NEAR(t.localPosition().y, expect.y, 1e-5f) << frame;
                EXPECT_NEAR(t.localPosition().z, expect.z, 1e-5f) << frame;
            }
            EXPECT_TRUE(m.gold->activeSelf());
        }
    }
}

// --- the miner's own rules on its body -----------------------------------------------------

// A level's rate override multiplies the two grid values and keeps the whole product:
// 1.1 x 1.3 is 4505 x 5324 / 2^24 = 1.429595, not the 1/4096 step below it (1.429443).
TEST_F(MinerTest, TheRateOverrideKeepsTheWholeProductOfTheGridValues) {
    struct Case {
        float rate, multiplier;
        double expected;
    } cases[] = {{1.1f, 1.3f, 4505.0 * 5324.0 / 16777216.0},
                 {1.0f, 2.0f, 2.0},
                 {1.0f, 0.3f, 1228.0 / 4096.0},
                 {1.5f, 0.0f, 1.5},  // 0 leaves the rate
                 {0.7f, 1.1f, 2867.0 * 4505.0 / 16777216.0}};
    for (const Case& c : cases) {
        Miner& m = MakeMiner(0.0f);
        m.miningRate = c.rate;
        m.SetMiningOverrides(0.0f, c.multiplier);
        EXPECT_FLOAT_EQ(m.miningRate, static_cast<float>(c.expected)) << c.rate << " x " << c.multiplier;
    }
    Miner& m = MakeMiner(0.0f);
    m.miningRate = 1.1f;
    m.SetMiningOverrides(0.0f, 1.3f);
    EXPECT_NEAR(m.miningRate, 1.429595f, 1e-6f);
}

// The miner's drag: by the time since its last run command (more than 1 s at rest, more than
// one logic frame stopping), the blocking drag within a frame, a steered miner three quarters
// of its running drag, and the slow (x 1.6) on whole numbers; in a match every drag is whole
// before the slow.
struct MinerDragCase {
    std::string name;
    std::int32_t sinceRun;  // 1/4096 s
    bool steered, blocking, slowed;
    float offline, match;
};
void PrintTo(const MinerDragCase& c, std::ostream* os) { *os << c.name; }

class MinerDrag : public ::testing::TestWithParam<MinerDragCase> {};

TEST_P(MinerDrag, ByTheLastRunCommandWithTheSlowOnWholeNumbers) {
    const MinerDragCase& c = GetParam();
    for (const BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(mode == BattleMode::Match ? "match" : "offline");
        UnitBattle battle(mode);
        auto& m = dynamic_cast<Miner&>(battle.SpawnFriendly(UnitType::MINER, {0.0f, kGround, 0.0f}));
        m.runningDrag = 2.5f;
        m.stoppingDrag = 8.5f;
        m.staticDrag = 10.5f;
        m.blockingDrag = 6.5f;
        const float now = MatchHandle::time();
        m.lastRunCommand = now - static_cast<float>(c.sinceRun) / 4096.0f;
        m.blockTime = c.blocking ? now : -100.0f;
        m.hasBeenSlowed = c.slowed;
        battle.friendly->unitSelected = c.steered ? &m : nullptr;
        m.UpdateDrag();
        if (mode == BattleMode::Match) {
            ASSERT_NE(m.analogPhysics, nullptr);
            EXPECT_EQ(m.analogPhysics->linearDrag, static_cast<std::int32_t>(c.match));
        } else {
            ASSERT_NE(m.rigidbody2d, nullptr);
            EXPECT_FLOAT_EQ(m.rigidbody2d->drag(), c.offline);
        }
        battle.friendly->unitSelected = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinerDrag,
    ::testing::Values(MinerDragCase{"Running", 0, false, false, false, 2, 2},
                      MinerDragCase{"RunningForOneLogicFrame", 204, false, false, false, 2, 2},
                      MinerDragCase{"Stopping", 205, false, false, false, 8, 8},
                      MinerDragCase{"StoppingUpToASecond", 4096, false, false, false, 8, 8},
                      MinerDragCase{"AtRest", 4097, false, false, false, 10, 10},
                      MinerDragCase{"Blocking", 0, false, true, false, 6, 6},
                      MinerDragCase{"SteeredRunsLighter", 0, true, false, false, 1, 1},
                      MinerDragCase{"SlowedRunning", 0, false, false, true, 4, 3},
                      MinerDragCase{"SlowedStopping", 1000, false, false, true, 13, 12},
                      MinerDragCase{"SlowedSteered", 0, true, false, true, 3, 1}),
    [](const ::testing::TestParamInfo<MinerDragCase>& info) { return info.param.name; });

// Taken by a conversion channel, a miner leaves its swing and stands (in a match its timeline
// says so for the whole stand); taken again while taken it changes nothing, and letting it go
// only clears the flag.
TEST(MinerReaped, ATakenMinerStandsOutOfItsSwing) {
    for (const BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(mode == BattleMode::Match ? "match" : "offline");
        UnitBattle battle(mode);
        auto& m = dynamic_cast<Miner&>(battle.SpawnFriendly(UnitType::MINER, {0.0f, kGround, 0.0f}));
        ASSERT_FALSE(m.standAnimations.empty());
        ASSERT_FALSE(m.mineAnimations.empty());
        const std::string& swing = m.mineAnimations.front();
        m.PlayAnimation(swing, false, 1.0f, 0, false, true);
        m.IsBeingReaped(true);
        EXPECT_TRUE(m.IsBeingReaped());
        const TrackEntry* body = unit_tracks::Current(m, 0);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->name(), m.standAnimations.front());
        EXPECT_TRUE(body->loop);
        if (mode == BattleMode::Match) {
            ASSERT_NE(m.unitStatus, nullptr);
            EXPECT_EQ(m.unitStatus->GetState(0), UnitStatus::STAND);
        }
        m.PlayAnimation(swing, false, 1.0f, 0, false, true);
        m.IsBeingReaped(true);
        EXPECT_EQ(unit_tracks::Current(m, 0)->name(), swing);
        m.IsBeingReaped(false);
        EXPECT_FALSE(m.IsBeingReaped());
        EXPECT_EQ(unit_tracks::Current(m, 0)->name(), swing);
    }
}

}  // namespace
