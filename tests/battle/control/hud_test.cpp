// The battle HUD on the game's own HUD template in a headless battle: taps on its build
// buttons and stance toggles act on the local side offline and are only sent in a match,
// the gold and population texts, which build buttons a battle offers, their costs, and
// what a build button shows of its kind's queue.
#include "battle/control/hud/hud.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/control/in_game_shop.h"
#include "battle/control/level.h"
#include "battle/control/user_interface.h"
#include "battle/core/field/game_constants.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/tower.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/headless/headless_input_script.h"
#include "engine/headless/headless_render_device.h"
#include "engine/input/input.h"
#include "engine/render/font.h"
#include "engine/render/mobile_blur.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "online/match_config.h"
#include "platform/loc/localizer.h"
#include "progress/campaign_data.h"
#include "progress/skin_shop_controller.h"
#include "tests/battle/control/level_fixture.h"
#include "tests/battle/core/battle_harness.h"
#include "tests/battle/core/recording_hooks.h"

using namespace ardenfall;
using ardenfall::testing_support::BattleMode;
using ardenfall::testing_support::HeadlessBattle;
using nlohmann::json;

namespace {

constexpr std::array<UnitType, 6> kClassic = {UnitType::MINER,    UnitType::ZAZEVOVARO, UnitType::ARCHER,
                                              UnitType::RARUZEZE, UnitType::DORURURU,   UnitType::GIANT};

std::int32_t TableCost(UnitType kind) {
    const UnitLockData* conf = UnitLockData::GetUnitConfData(kind);
    return conf ? conf->buildMinenum : -1;
}

// A headless battle (no units yet, plenty of gold) with the game's HUD over it, drawn by a
// headless render system that also takes the pointers.
class HudBattle {
public:
    explicit HudBattle(BattleMode mode) : battle(mode, 5, 0) {
        battle.script.commands.clear();
        // A match of this device with itself: what it sends comes back as the next relay frame.
        if (mode == BattleMode::Match) MatchManager::instance().isDebug = true;
        engine::World& world = battle.world();
        world.addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        system = std::make_unique<engine::RenderSystem>(world, device, font);
        Hud::registerComponents();
        auto tmpl = testing_support::ShippedAt("hud/Hud");
        EXPECT_TRUE(tmpl);
        if (!tmpl) return;
        hudObject = &engine::Object::instantiate(*tmpl);
        hud = hudObject->getComponent<Hud>();
        canvas = hudObject->getComponent<engine::ui::CanvasComponent>();
        battle.level->friendlyTeam->unitTypes.assign(kClassic.begin(), kClassic.end());
    }
    ~HudBattle() {
        if (hudObject) engine::Object::destroyImmediate(hudObject);
        battle.world().removeFrameHooks(&input);
        engine::Input::setCurrent(nullptr);
    }

    Team& Local() const {
        return MatchManager::instance().teamId == 1 ? *battle.friendly : *battle.enemy;
    }

    template <class T = engine::ui::Widget>
    T* Find(std::string_view name) const {
        return FindIn<T>(canvas->canvas(), name);
    }
    template <class T>
    static T* FindIn(const engine::ui::Widget& root, std::string_view name) {
        for (const auto& child : root.children()) {
            if (child->name == name)
                if (auto* w = dynamic_cast<T*>(child.get())) return w;
            if (T* w = FindIn<T>(*child, name)) return w;
        }
        return nullptr;
    }

    // The widget's centre on the screen (bottom-left origin) after a layout.
    engine::Vec2 Centre(const engine::ui::Widget& w) {
        canvas->canvas().setScreenSize({1280.0f, 720.0f});
        canvas->canvas().layoutAll();
        return w.screenRect().center();
    }
    // A finger down and up on the widget, through the interface's event system.
    void Tap(const engine::ui::Widget& w) {
        const engine::Vec2 at = Centre(w);
        system->events().pointerDown(0, at, 0.0f);
        system->events().pointerUp(0, at, 0.05f);
    }
    void Tap(std::string_view name) {
        engine::ui::Widget* w = Find(name);
        ASSERT_NE(w, nullptr) << name;
        Tap(*w);
    }
    void Step(int frames = 1) {
        BattleOutcome out;
        for (int i = 0; i < frames; ++i) battle.Step(out);
    }
    // The command texts waiting for the next relay frame (a loop-back match).
    std::vector<std::string> Pending() const {
        return FromServer::instance().GetOperFromServer(MatchManager::instance().useFrame).value_or(
            std::vector<std::string>{});
    }

    HeadlessBattle battle;
    engine::Input input;
    engine::HeadlessRenderDevice device{1280, 720};
    engine::BoxFont font;
    std::unique_ptr<engine::RenderSystem> system;
    engine::Object* hudObject = nullptr;
    Hud* hud = nullptr;
    engine::ui::CanvasComponent* canvas = nullptr;
};

// --------------------------------------------------------------- taps offline

struct TapCase {
    const char* name;
    const char* control;
    UnitType queued;  // NONE: a stance control
    Team::Stance stanceBefore, stanceAfter;
};

class HudTapOffline : public testing::TestWithParam<TapCase> {};

// A tap on a fixed build button queues the kind on the friendly side for exactly the price
// the button shows; a tap on a stance toggle changes the army's stance at once.
TEST_P(HudTapOffline, ActsOnTheFriendlySideAtOnce) {
    const TapCase& c = GetParam();
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->UpdateHudForLockedUnits();
    b.Step();
    Team& side = *b.battle.friendly;
    side.stance = c.stanceBefore;
    b.hud->UpdateHud();
    const std::int32_t gold = side.gold;
    b.Tap(c.control);
    if (c.queued != UnitType::NONE) {
        ASSERT_EQ(side.buildQueue.size(), 1u);
        EXPECT_EQ(side.buildQueue[0].type, c.queued);
        const auto* cost = HudBattle::FindIn<engine::ui::Text>(*b.Find(c.control), "Cost");
        ASSERT_NE(cost, nullptr);
        EXPECT_EQ(cost->text, std::to_string(TableCost(c.queued)));
        EXPECT_EQ(side.gold, gold - TableCost(c.queued));
    } else {
        EXPECT_TRUE(side.buildQueue.empty());
        EXPECT_EQ(side.gold, gold);
    }
    EXPECT_EQ(side.stance, c.stanceAfter);
    EXPECT_TRUE(b.battle.enemy->buildQueue.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Controls, HudTapOffline,
    testing::Values(
        TapCase{"Miner", "BuildMiner", UnitType::MINER, Team::Stance::DEFEND, Team::Stance::DEFEND},
        TapCase{"Sword", "BuildZazevovaro", UnitType::ZAZEVOVARO, Team::Stance::DEFEND, Team::Stance::DEFEND},
        TapCase{"Archer", "BuildArcher", UnitType::ARCHER, Team::Stance::DEFEND, Team::Stance::DEFEND},
        TapCase{"Spear", "BuildRaruzeze", UnitType::RARUZEZE, Team::Stance::DEFEND, Team::Stance::DEFEND},
        TapCase{"Mage", "BuildDorururu", UnitType::DORURURU, Team::Stance::DEFEND, Team::Stance::DEFEND},
        TapCase{"Giant", "BuildGiant", UnitType::GIANT, Team::Stance::DEFEND, Team::Stance::DEFEND},
        TapCase{"Attack", "Attack", UnitType::NONE, Team::Stance::DEFEND, Team::Stance::ATTACK},
        TapCase{"Garrison", "Garrison", UnitType::NONE, Team::Stance::ATTACK, Team::Stance::GARRISON},
        TapCase{"Defend", "Defend", UnitType::NONE, Team::Stance::ATTACK, Team::Stance::DEFEND}),
    [](const auto& info) { return std::string(info.param.name); });

// A mouse click in the window goes through engine input and the render system's pointer
// feed to the button's handler.
TEST(HudInput, AClickFromEngineInputReachesTheBuildButton) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->UpdateHudForLockedUnits();
    b.Step();
    engine::ui::Widget* sword = b.Find("BuildZazevovaro");
    ASSERT_NE(sword, nullptr);
    engine::HeadlessInputScript script;
    script.click(1, b.Centre(*sword));
    for (int f = 1; f <= script.lastFrame() + 1; ++f) {
        script.feed(b.input, f);
        b.battle.world().step(1.0f / 60.0f);
    }
    ASSERT_EQ(b.battle.friendly->buildQueue.size(), 1u);
    EXPECT_EQ(b.battle.friendly->buildQueue[0].type, UnitType::ZAZEVOVARO);
}

// A build button is refused while the level keeps the build HUD off (time stopped, no level).
TEST(HudInput, FixedButtonsBuildOnlyWhileTheBuildHudIsEnabled) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.Step();  // the HUD starts: its pause menu is put away
    Level* level = Level::Instance;
    Level::Instance = nullptr;
    b.battle.world().time().setTimeScale(0.0f);
    b.hud->BuildZazevovaro();
    EXPECT_TRUE(b.battle.friendly->buildQueue.empty());
    b.battle.world().time().setTimeScale(1.0f);
    b.hud->BuildZazevovaro();
    EXPECT_EQ(b.battle.friendly->buildQueue.size(), 1u);
    Level::Instance = level;
}

// A level that keeps the build buttons off at full speed.
class NoBuildLevel : public Level {
public:
    bool IsUnitBuildHudEnabled() const override { return false; }
};

enum class Frozen { PauseMenu, StartScroll, Shop, SlowedDown };

class HudBuildsFrozen : public testing::TestWithParam<Frozen> {};

// Under the pause menu, the start scroll or the shop, and while the level keeps the build
// HUD off, neither a fixed button nor a unit-team button queues or takes gold, whatever the
// level's own answer; once that is gone both build again.
TEST_P(HudBuildsFrozen, NothingIsQueuedOrPaid) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->UpdateHudForLockedUnits();
    b.hud->CreateHudBuildButton(UnitType::ARCHER, 0, 1);
    ASSERT_EQ(b.hud->teamUnitButtons.size(), 1u);
    GameController& controller = *b.battle.controller;
    controller.hud = b.hud;
    InGameShop shop(controller);
    engine::Time& time = b.battle.world().time();
    b.Step();
    Team& side = *b.battle.friendly;
    const std::int32_t gold = side.gold;
    switch (GetParam()) {
        case Frozen::PauseMenu: controller.OpenPauseMenu(); break;
        case Frozen::StartScroll:
            b.hud->startOfGameScroll = &b.battle.world().createObject("StartOfGameScroll");
            break;
        case Frozen::Shop:
            // The shop's time scale is left at 1 here: the level's answer alone would build.
            shop.isShowingShop = true;
            controller.inGameShop = &shop;
            break;
        case Frozen::SlowedDown: time.setTimeScale(0.5f); break;
    }
    b.Tap("BuildZazevovaro");
    b.hud->teamUnitButtons[0]->BuildUnit();
    EXPECT_TRUE(side.buildQueue.empty());
    EXPECT_EQ(side.gold, gold);

    b.hud->ClosePauseMenu();
    if (b.hud->startOfGameScroll) b.hud->startOfGameScroll->setActive(false);
    shop.isShowingShop = false;
    time.setTimeScale(1.0f);
    b.Tap("BuildZazevovaro");
    b.hud->teamUnitButtons[0]->BuildUnit();
    EXPECT_EQ(side.buildQueue.size(), 2u);
    EXPECT_LT(side.gold, gold);
    controller.inGameShop = nullptr;
    controller.hud = nullptr;
}

std::string FrozenName(const testing::TestParamInfo<Frozen>& info) {
    switch (info.param) {
        case Frozen::PauseMenu: return "PauseMenu";
        case Frozen::StartScroll: return "StartScroll";
        case Frozen::Shop: return "Shop";
        case Frozen::SlowedDown: return "SlowedDown";
    }
    return "";
}

INSTANTIATE_TEST_SUITE_P(Panels, HudBuildsFrozen,
                         testing::Values(Frozen::PauseMenu, Frozen::StartScroll, Frozen::Shop, Frozen::SlowedDown),
                         FrozenName);

// The level's own answer is asked: a level that says no keeps both kinds of button off at
// full speed.
TEST(HudInput, TheLevelsAnswerDecides) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->UpdateHudForLockedUnits();
    b.Step();
    Level* level = Level::Instance;
    NoBuildLevel strict;
    Level::Instance = &strict;
    EXPECT_FALSE(Hud::IsUnitBuildHudEnabled());
    b.Tap("BuildZazevovaro");
    b.hud->BuildUnit(UnitType::MINER);
    EXPECT_TRUE(b.battle.friendly->buildQueue.empty());
    Level::Instance = level;
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->IsUnitBuildHudEnabled());
    b.battle.world().time().setTimeScale(0.0f);
    EXPECT_FALSE(level->IsUnitBuildHudEnabled());
    b.battle.world().time().setTimeScale(1.0f);
}

// --------------------------------------------------------------- in a match

struct SendCase {
    const char* name;
    const char* control;
    json sent;
};

class HudTapInMatch : public testing::TestWithParam<SendCase> {};

// On side -1 of a loop-back match a tap sends exactly its command and changes nothing until
// the relay frame comes back; then the side has it.
TEST_P(HudTapInMatch, SendsItsCommandAndWaitsForTheFrame) {
    const SendCase& c = GetParam();
    HudBattle b(BattleMode::Match);
    ASSERT_NE(b.hud, nullptr);
    b.hud->UpdateHudForLockedUnits();
    b.Step();
    MatchManager& mm = MatchManager::instance();
    mm.teamId = -1;
    Team& side = *b.battle.enemy;
    side.stance = Team::Stance::DEFEND;
    b.hud->UpdateHud();
    const std::int32_t gold = side.gold;
    const std::size_t friendlyQueue = b.battle.friendly->buildQueue.size();
    ASSERT_TRUE(b.Pending().empty());
    b.Tap(c.control);
    const auto texts = b.Pending();
    ASSERT_EQ(texts.size(), 1u);
    json sent = json::parse(texts[0]);
    EXPECT_EQ(sent.value("teamPlayerId", 0), 1);
    sent.erase("teamPlayerId");  // the sender's team player, which the command path adds
    EXPECT_EQ(sent, c.sent);
    EXPECT_TRUE(side.buildQueue.empty());
    EXPECT_EQ(side.gold, gold);
    EXPECT_EQ(side.stance, Team::Stance::DEFEND);

    b.Step();
    const auto handType = c.sent["HandType"].get<int>();
    if (handType == 0) {
        ASSERT_EQ(side.buildQueue.size(), 1u);
        EXPECT_EQ(ToInt(side.buildQueue[0].type), c.sent["UnitType"].get<int>());
    } else {
        EXPECT_EQ(static_cast<int>(side.stance), c.sent["State"].get<int>());
    }
    EXPECT_EQ(b.battle.friendly->buildQueue.size(), friendlyQueue);
    mm.teamId = 1;
}

INSTANTIATE_TEST_SUITE_P(
    Controls, HudTapInMatch,
    testing::Values(SendCase{"Sword", "BuildZazevovaro", json{{"HandType", 0}, {"UnitType", 1}, {"Team", -1}}},
                    SendCase{"Miner", "BuildMiner", json{{"HandType", 0}, {"UnitType", 6}, {"Team", -1}}},
                    SendCase{"Garrison", "Garrison", json{{"HandType", 3}, {"State", 0}, {"Team", -1}}},
                    SendCase{"Attack", "Attack", json{{"HandType", 3}, {"State", 2}, {"Team", -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the toggle that turns on acts: switching from attack to defend sends one command,
// and turning a toggle off by itself sends nothing.
TEST(HudStances, TurningAToggleOffSendsNothing) {
    HudBattle b(BattleMode::Match);
    ASSERT_NE(b.hud, nullptr);
    b.Step();
    b.Tap("Attack");
    ASSERT_EQ(b.Pending().size(), 1u);
    b.Tap("Defend");
    const auto texts = b.Pending();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(json::parse(texts[1]).value("State", -1), 1);
    engine::ui::Toggle* defend = b.hud->defendButton.toggle;
    ASSERT_NE(defend, nullptr);
    EXPECT_FALSE(b.hud->attackButton.toggle->isOn());
    defend->setIsOn(false);
    EXPECT_EQ(b.Pending().size(), 2u);
}

// The cancel button takes one queued unit out and refunds it offline; in a match it sends
// {"HandType": 1} and the queue stays until the frame comes back.
TEST(HudCancel, OfflineAtOnceInAMatchByItsFrame) {
    for (BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(mode == BattleMode::Match ? "match" : "offline");
        HudBattle b(mode);
        ASSERT_NE(b.hud, nullptr);
        b.hud->UpdateHudForLockedUnits();
        b.Step();
        Team& side = *b.battle.friendly;
        const std::int32_t gold = side.gold;
        ASSERT_TRUE(side.QueueUnit(UnitType::ARCHER, false, 1));
        ASSERT_TRUE(side.QueueUnit(UnitType::ARCHER, false, 1));
        HudUnitButton* archer = b.hud->unitBuildButtons[2];
        ASSERT_NE(archer, nullptr);
        archer->UpdateLogic(false);
        ASSERT_TRUE(archer->cancelButton->active);
        b.Tap(*archer->cancelButton);
        if (mode == BattleMode::Match) {
            const auto texts = b.Pending();
            ASSERT_EQ(texts.size(), 1u);
            json sent = json::parse(texts[0]);
            sent.erase("teamPlayerId");
            EXPECT_EQ(sent, (json{{"HandType", 1}, {"UnitType", 2}, {"Team", 1}}));
            EXPECT_EQ(side.NumberOfUnitsInBuildQueue(UnitType::ARCHER, 1), 2);
            b.Step();
        }
        EXPECT_EQ(side.NumberOfUnitsInBuildQueue(UnitType::ARCHER, 1), 1);
        EXPECT_EQ(side.gold, gold - TableCost(UnitType::ARCHER));
    }
}

struct TowerCase {
    const char* name;
    const char* control;
    float army;  // the side's lastPosition; the tower stands at 0
    bool attackBefore, defendBefore;
    bool attackAfter, defendAfter;
};

class HudTowerButtons : public testing::TestWithParam<TowerCase> {};

// On a tower level the stance toggles switch the centre tower's buttons by where the army
// stands against the tower (the friendly side faces +x).
TEST_P(HudTowerButtons, FollowTheArmyAgainstTheTower) {
    const TowerCase& c = GetParam();
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.Step();
    Team& side = *b.battle.friendly;
    Tower& tower = b.battle.world().createObject("tower").addComponent<Tower>();
    side.tower = &tower;
    side.lastPosition = c.army;
    side.stance = std::string(c.control) == "Attack" ? Team::Stance::DEFEND : Team::Stance::ATTACK;
    b.hud->UpdateHud();
    b.hud->towerAttackButton.SetShown(c.attackBefore);
    b.hud->towerDefendButton.SetShown(c.defendBefore);
    b.Tap(c.control);
    EXPECT_EQ(b.hud->towerAttackButton.IsShown(), c.attackAfter);
    EXPECT_EQ(b.hud->towerDefendButton.IsShown(), c.defendAfter);
    side.tower = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Stances, HudTowerButtons,
    testing::Values(TowerCase{"DefendPastTheTower", "Defend", 10, false, false, true, false},
                    TowerCase{"DefendAtTheTower", "Defend", 0, true, true, false, false},
                    TowerCase{"DefendShortOfItKeeps", "Defend", -5, false, true, false, true},
                    TowerCase{"AttackShortOfTheTower", "Attack", -5, false, false, true, false},
                    TowerCase{"AttackAtTheTower", "Attack", 0, true, false, false, true},
                    TowerCase{"AttackPastItKeeps", "Attack", 10, true, true, true, true},
                    TowerCase{"GarrisonHidesBoth", "Garrison", 10, true, true, false, false},
                    TowerCase{"TowerDefend", "TowerDefend", 10, false, true, true, false},
                    TowerCase{"TowerAttack", "TowerAttack", 10, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// With the HUD switched off (the in-battle shop is open) no tap reaches a build button.
TEST(HudCanvas, SwitchedOffTakesNoTaps) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->UpdateHudForLockedUnits();
    b.Step();
    b.hud->SetCanvasActive(false);
    b.Tap("BuildZazevovaro");
    EXPECT_TRUE(b.battle.friendly->buildQueue.empty());
    b.hud->SetCanvasActive(true);
    b.Tap("BuildZazevovaro");
    EXPECT_EQ(b.battle.friendly->buildQueue.size(), 1u);
}

// --------------------------------------------------------------- texts

// The HUD's own labels come in the interface language, and follow a change of it.
TEST(HudTexts, LabelsInTheInterfaceLanguage) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    auto& loc = platform::Localizer::global();
    if (loc.translate("hud_attack", "").empty()) {
        std::ifstream in(std::string(ARDENFALL_SOURCE_DIR) + "/assets/texts/terms_hud.json");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_TRUE(loc.loadTable(text.str(), "terms_hud.json"));
    }
    const auto* attack = HudBattle::FindIn<engine::ui::Text>(*b.Find("Attack"), "Caption");
    ASSERT_NE(attack, nullptr);
    auto* menu = b.hud->pauseMenu->getComponent<engine::ui::CanvasComponent>();
    const auto* title = HudBattle::FindIn<engine::ui::Text>(menu->canvas(), "Title");
    ASSERT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));
    b.Step();
    EXPECT_EQ(attack->text, "进攻");
    EXPECT_EQ(title->text, "已暂停");
    ASSERT_TRUE(loc.setCurrentLanguage("English"));
    b.Step();
    EXPECT_EQ(attack->text, "Attack");
    EXPECT_EQ(title->text, "Paused");
}

struct GoldCase {
    std::int32_t amount;
    const char* text;
};

class HudGoldText : public testing::TestWithParam<GoldCase> {};

TEST_P(HudGoldText, DigitsOnly) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    ASSERT_NE(b.hud->gold, nullptr);
    b.hud->UpdateGoldText(GetParam().amount);
    EXPECT_EQ(b.hud->gold->text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Amounts, HudGoldText,
                         testing::Values(GoldCase{1234567, "1234567"}, GoldCase{0, "0"}, GoldCase{150, "150"},
                                         GoldCase{100000, "100000"}));

// The population against the limit: 50 without extra population, 10 less in a
// two-against-two match.
TEST(HudTexts, PopulationAgainstTheLimit) {
    {
        HudBattle b(BattleMode::Offline);
        ASSERT_NE(b.hud->population, nullptr);
        b.hud->UpdatePopulationText(12);
        EXPECT_EQ(b.hud->population->text, "12/50");
        b.battle.controller->extraPopulation = 5;
        b.hud->UpdatePopulationText(12);
        EXPECT_EQ(b.hud->population->text, "12/55") << "a new limit rewrites the text";
    }
    {
        HudBattle b(BattleMode::Match);
        MatchConfig::instance().gameMode = GameMode::MULTIPLE_MATCH_PLAYER;
        b.hud->UpdatePopulationText(12);
        EXPECT_EQ(b.hud->population->text, "12/40");
        MatchConfig::instance().gameMode = GameMode::MATCH_PLAYER;
    }
}

// The HUD's fixed step shows the local side's gold and population, and writes a text only
// when its number changed.
TEST(HudTexts, FollowTheSideAndAreWrittenOnlyOnAChange) {
    HudBattle b(BattleMode::Offline);
    Team& side = *b.battle.friendly;
    side.gold = 321;
    side.population = 7;
    b.hud->UpdateHud();
    EXPECT_EQ(b.hud->gold->text, "321");
    EXPECT_EQ(b.hud->population->text, "7/50");
    b.hud->gold->text = "untouched";
    b.hud->population->text = "untouched";
    b.hud->UpdateHud();
    EXPECT_EQ(b.hud->gold->text, "untouched");
    EXPECT_EQ(b.hud->population->text, "untouched");
    side.gold = 320;
    b.hud->UpdateHud();
    EXPECT_EQ(b.hud->gold->text, "320");
    EXPECT_EQ(b.hud->population->text, "untouched");

    // Once started, the HUD also follows the side's change events between its refreshes.
    b.Step();
    side.Gold(4321);
    side.Population(9);
    EXPECT_EQ(b.hud->gold->text, "4321");
    EXPECT_EQ(b.hud->population->text, "9/50");
}

// --------------------------------------------------------------- build buttons of a battle

class FakeOnline : public OnlinePort {
public:
    HudUnitTeam* CurUnitTeam() override { return hasTeam ? &team : nullptr; }
    void SaveUnitsTeam() override { ++saves; }
    HudUnitTeam team;
    bool hasTeam = false;
    int saves = 0;
};

class FakeProgress : public ProgressPort {
public:
    bool IsInSagaMode() const override { return saga; }
    std::int32_t GetUnitUnlockedState(UnitType type) const override {
        auto it = states.find(type);
        return it == states.end() ? 9 : it->second;
    }
    void UpdateUnitUnlockedState(UnitType type, std::int32_t state) override { states[type] = state; }
    bool saga = false;
    std::map<UnitType, std::int32_t> states;
};

class HudLockedUnits : public testing::Test {
protected:
    // The game's own answers come back afterwards, for the tests that play whole scenes.
    void SetUp() override {
        previousOnline = &Online();
        previousProgress = &Progress();
        InstallOnlinePort(&online);
        InstallProgressPort(&progress);
    }
    void TearDown() override {
        InstallOnlinePort(previousOnline);
        InstallProgressPort(previousProgress);
        GameController::LevelPrefabToLoad() = nullptr;
    }
    static std::vector<bool> Shown(const Hud& hud) {
        std::vector<bool> shown;
        for (const HudUnitButton* button : hud.unitBuildButtons) shown.push_back(button && button->button->active);
        return shown;
    }
    FakeOnline online;
    FakeProgress progress;
    OnlinePort* previousOnline = nullptr;
    ProgressPort* previousProgress = nullptr;
};

// The classic set: the level's kinds get their fixed buttons with their costs, the others
// stay hidden; the match refreshes exactly the buttons shown.
TEST_F(HudLockedUnits, ClassicSetShowsTheLevelsKinds) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.battle.level->friendlyTeam->unitTypes = {UnitType::MINER, UnitType::ARCHER, UnitType::GIANT};
    b.hud->UpdateHudForLockedUnits();
    EXPECT_EQ(Shown(*b.hud), (std::vector<bool>{true, false, true, false, false, true}));
    EXPECT_EQ(b.hud->unitBuildButtons[2]->cost->text, std::to_string(TableCost(UnitType::ARCHER)));
    ASSERT_EQ(MatchHandle::hudUnitButtons().size(), 3u);
    EXPECT_EQ(MatchHandle::hudUnitButtons()[1], b.hud->unitBuildButtons[2]);
    EXPECT_TRUE(b.hud->teamUnitButtons.empty());
}

// A unit team [ARCHER, ZAZEVOVARO] that does not use the classic set gets three buttons made
// from the template: MINER at x -408, then the cheaper kind and the dearer one 80 apart.
TEST_F(HudLockedUnits, UnitTeamGetsItsOwnButtonsInCostOrder) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    ASSERT_LT(TableCost(UnitType::ZAZEVOVARO), TableCost(UnitType::ARCHER));
    online.hasTeam = true;
    online.team.useClassic = false;
    online.team.types = {UnitType::ARCHER, UnitType::ZAZEVOVARO};
    b.hud->UpdateHudForLockedUnits();
    EXPECT_EQ(Shown(*b.hud), std::vector<bool>(6, false));
    ASSERT_EQ(b.hud->teamUnitButtons.size(), 3u);
    const UnitType order[] = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER};
    for (int i = 0; i < 3; ++i) {
        const HudUnitButton* button = b.hud->teamUnitButtons[i];
        EXPECT_EQ(button->unitType, order[i]);
        EXPECT_FLOAT_EQ(button->button->rect.anchoredPosition.x, -408.0f + 80.0f * i);
        EXPECT_FLOAT_EQ(button->button->rect.anchoredPosition.y, 110.0f);
        EXPECT_EQ(button->cost->text, std::to_string(TableCost(order[i])));
        EXPECT_FALSE(button->cancelButton->active);
        // The kind's own picture shows.
        EXPECT_TRUE(button->typeImage->find(to_string(order[i]))->active);
        EXPECT_FALSE(button->typeImage->find("Default")->active);
    }
    EXPECT_EQ(MatchHandle::hudUnitButtons().size(), 3u);
    EXPECT_EQ(online.saves, 1);

    // A made button builds its kind.
    b.Step();
    b.Tap(*b.hud->teamUnitButtons[2]->button);
    ASSERT_EQ(b.battle.friendly->buildQueue.size(), 1u);
    EXPECT_EQ(b.battle.friendly->buildQueue[0].type, UnitType::ARCHER);
}

// Trial units: a slot whose kind has unlock state 1 keeps its button for this battle and is
// NONE afterwards; other trial states drop by one; state 9 is never lowered.
TEST_F(HudLockedUnits, TrialUnitsUseOneTryPerBattle) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    online.hasTeam = true;
    online.team.useClassic = false;
    online.team.types = {UnitType::ARCHER, UnitType::RARUZEZE, UnitType::ZAZEVOVARO};
    progress.states = {{UnitType::ARCHER, 1}, {UnitType::RARUZEZE, 5}, {UnitType::ZAZEVOVARO, 9}};
    b.hud->UpdateHudForLockedUnits();
    EXPECT_EQ(b.hud->teamUnitButtons.size(), 4u);
    EXPECT_EQ(online.team.types,
              (std::vector<UnitType>{UnitType::NONE, UnitType::RARUZEZE, UnitType::ZAZEVOVARO}));
    EXPECT_EQ(progress.states[UnitType::ARCHER], 0);
    EXPECT_EQ(progress.states[UnitType::RARUZEZE], 4);
    EXPECT_EQ(progress.states[UnitType::ZAZEVOVARO], 9);
    EXPECT_EQ(UnitLockData::GetUnitConfData(UnitType::RARUZEZE)->isUnlock, 4);
}

// A saga level whose stored template offers fewer than six kinds plays the classic set even
// with a unit team; so does a unit team that asks for it.
TEST_F(HudLockedUnits, RestrictedSagaAndClassicTeamsPlayTheFixedButtons) {
    Level stored;
    TeamVariables few;
    few.unitTypes = {UnitType::MINER, UnitType::ZAZEVOVARO};
    stored.friendlyTeam = &few;
    for (bool saga : {true, false}) {
        HudBattle b(BattleMode::Offline);
        ASSERT_NE(b.hud, nullptr);
        online.hasTeam = true;
        online.team.types = {UnitType::ARCHER};
        online.team.useClassic = !saga;
        progress.saga = saga;
        GameController::LevelPrefabToLoad() = saga ? &stored : nullptr;
        b.battle.level->friendlyTeam->unitTypes = {UnitType::MINER, UnitType::ZAZEVOVARO};
        b.hud->UpdateHudForLockedUnits();
        EXPECT_TRUE(b.hud->teamUnitButtons.empty());
        EXPECT_EQ(Shown(*b.hud), (std::vector<bool>{true, true, false, false, false, false}));
    }
}

// Without a level every fixed button stays hidden.
TEST_F(HudLockedUnits, NoLevelNoButtons) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    BattleLevel* level = b.battle.battle().level;
    b.battle.battle().level = nullptr;
    b.hud->UpdateHudForLockedUnits();
    EXPECT_EQ(Shown(*b.hud), std::vector<bool>(6, false));
    b.battle.battle().level = level;
}

// --------------------------------------------------------------- costs

struct CostCase {
    const char* name;
    UnitType kind;
    bool skin, giantAvatar;
    int percent;  // of the table's cost
};

class HudTeamButtonCost : public testing::TestWithParam<CostCase> {};

// Offline a unit-team button's cost is 10 % less with the kind's cost-saving skin and a
// quarter less for a giant in a tournament with the giant avatar.
TEST_P(HudTeamButtonCost, SkinDiscountAndGiantAvatar) {
    const CostCase& c = GetParam();
    HudBattle b(BattleMode::Offline);
    testing_support::RecordingHooks hooks;
    CampaignData::Reset();
    if (c.giantAvatar) {
        CampaignData::SetSaveSlot(CampaignData::TOURNAMENT_SLOT);
        hooks.avatar = AvatarType::GIANT;
    }
    Skin* skin = nullptr;
    if (c.skin) {
        skin = &b.battle.world().createObject("CheapSkin").addComponent<Skin>();
        skin->unitType = static_cast<int>(c.kind);
        skin->hasBuildCostDecrease = true;
        auto& shop = SkinShopController::Instance();
        shop.skinsByUnit[skin->unitType] = {skin};
        shop.skinSaveData.currentSkinForEachUnit[skin->unitType] = skin->Name();
    }
    const std::int32_t base = TableCost(c.kind);
    std::int32_t expected = base;
    if (c.skin) expected = expected * 90 / 100;
    if (c.giantAvatar && c.kind == UnitType::GIANT) expected = expected * 75 / 100;
    EXPECT_EQ(Hud::TeamButtonCost(c.kind, 1), expected);
    EXPECT_EQ(expected * 100 / base, c.percent);
    if (c.skin) {
        auto& shop = SkinShopController::Instance();
        shop.skinsByUnit.erase(skin->unitType);
        shop.skinSaveData.currentSkinForEachUnit.erase(skin->unitType);
    }
    CampaignData::Reset();
}

INSTANTIATE_TEST_SUITE_P(Kinds, HudTeamButtonCost,
                         testing::Values(CostCase{"Plain", UnitType::ARCHER, false, false, 100},
                                         CostCase{"Skin", UnitType::ARCHER, true, false, 90},
                                         CostCase{"GiantAvatar", UnitType::GIANT, false, true, 75},
                                         CostCase{"AvatarLeavesOthers", UnitType::ARCHER, false, true, 100},
                                         CostCase{"SkinAndAvatar", UnitType::GIANT, true, true, 67}),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------- what a build button shows

// The kind being built shows its spinner at timeRemaining / buildTime; a kind queued behind
// it shows a full spinner; the count follows the queue and everything hides when it empties.
TEST(HudUnitButtonQueue, CountSpinnerAndCancel) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->UpdateHudForLockedUnits();
    Team& side = *b.battle.friendly;
    ASSERT_TRUE(side.QueueUnit(UnitType::ZAZEVOVARO, false, 1));
    ASSERT_TRUE(side.QueueUnit(UnitType::ZAZEVOVARO, false, 1));
    ASSERT_TRUE(side.QueueUnit(UnitType::ARCHER, false, 1));
    side.buildQueue[0].timeRemaining = side.buildQueue[0].buildTime / 4.0f;
    HudUnitButton* sword = b.hud->unitBuildButtons[1];
    HudUnitButton* archer = b.hud->unitBuildButtons[2];
    HudUnitButton* giant = b.hud->unitBuildButtons[5];
    for (HudUnitButton* button : {sword, archer, giant}) button->UpdateLogic(false);

    EXPECT_TRUE(sword->queueCount->active);
    EXPECT_EQ(sword->queueCount->text, "2");
    EXPECT_TRUE(sword->buildTimer->active);
    EXPECT_FLOAT_EQ(sword->buildTimer->fillAmount, 0.25f);
    EXPECT_TRUE(sword->cancelButton->active);
    EXPECT_EQ(archer->queueCount->text, "1");
    EXPECT_FLOAT_EQ(archer->buildTimer->fillAmount, 1.0f);
    EXPECT_FALSE(giant->queueCount->active);
    EXPECT_FALSE(giant->cancelButton->active);

    side.DeQueueUnit(UnitType::ARCHER, 1);
    archer->UpdateLogic(false);
    EXPECT_FALSE(archer->queueCount->active);
    EXPECT_FALSE(archer->buildTimer->active);
    EXPECT_FALSE(archer->cancelButton->active);
}

// A general's button shows its star instead of the cost while the side has one queued.
TEST(HudUnitButtonQueue, GeneralStarWhileQueued) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->UpdateHudForLockedUnits();
    b.Step();
    HudUnitButton* sword = b.hud->unitBuildButtons[1];
    sword->isGeneral = true;
    sword->UpdateLogic(false);
    EXPECT_FALSE(sword->generalStar->active);
    EXPECT_TRUE(sword->cost->active);
    sword->BuildUnit();
    EXPECT_TRUE(sword->generalStar->active);
    EXPECT_FALSE(sword->cost->active);
    sword->CancelButton();
    EXPECT_FALSE(sword->generalStar->active);
    EXPECT_TRUE(sword->cost->active);
}

struct CrawlerCase {
    int built;
    int expected;  // -1: the base cost plus 5 per crawler built
};

class HudCrawlerCost : public testing::TestWithParam<CrawlerCase> {};

// The crawler grows 5 dearer with each one built, up to 150.
TEST_P(HudCrawlerCost, CapsAt150) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->CreateHudBuildButton(UnitType::CRAWLER, 0, 1);
    ASSERT_EQ(b.hud->teamUnitButtons.size(), 1u);
    HudUnitButton* crawler = b.hud->teamUnitButtons[0];
    b.battle.friendly->buildUnitNums[UnitType::CRAWLER] = GetParam().built;
    crawler->UpdateLogic(false);
    const int expected = GetParam().expected >= 0 ? GetParam().expected
                                                  : TableCost(UnitType::CRAWLER) + 5 * GetParam().built;
    EXPECT_EQ(crawler->cost->text, std::to_string(expected));
}

INSTANTIATE_TEST_SUITE_P(Built, HudCrawlerCost,
                         testing::Values(CrawlerCase{1, -1}, CrawlerCase{30, 150}, CrawlerCase{1000, 150}));

// A merged elemental kind's button is covered while a partner kind is missing from the side.
TEST(HudUnitButtonElements, OverlayUntilBothPartsAreOnTheField) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->CreateHudBuildButton(UnitType::ELEMENT_FIRE_STORM, 0, 1);
    ASSERT_EQ(b.hud->teamUnitButtons.size(), 1u);
    HudUnitButton* storm = b.hud->teamUnitButtons[0];
    Team& side = *b.battle.friendly;
    std::vector<std::unique_ptr<Unit>> parts;
    auto add = [&](UnitType kind) {
        parts.push_back(std::make_unique<Unit>());
        parts.back()->type = kind;
        side.units.push_back(parts.back().get());
    };
    storm->UpdateLogic(false);
    EXPECT_TRUE(storm->buildTimer->active);
    EXPECT_FLOAT_EQ(storm->buildTimer->fillAmount, 1.0f);
    add(UnitType::ELEMENT_FIRE);
    storm->UpdateLogic(false);
    EXPECT_FLOAT_EQ(storm->buildTimer->fillAmount, 1.0f);
    add(UnitType::ELEMENT_AIR);
    storm->UpdateLogic(false);
    EXPECT_FLOAT_EQ(storm->buildTimer->fillAmount, 0.0f);
    side.units.resize(side.units.size() - parts.size());
}

// --------------------------------------------------------------- per frame and panels

// After the first 0.2 s the blur is five passes while the pause menu is open and off when
// it closes, without a ramp; before 0.1 s there is none.
TEST(HudFrame, BlurFollowsThePauseMenu) {
    struct Case {
        float time;
        bool open;
        float passes;
    };
    for (const Case& c : {Case{1.0f, true, 5}, Case{1.0f, false, 0}, Case{0.05f, true, 0}, Case{0.05f, false, 5},
                          Case{0.17f, true, 4}, Case{0.17f, false, 1}, Case{0.2f, true, 5}})
        EXPECT_EQ(Hud::BlurPasses(c.time, c.open), c.passes) << c.time << " " << c.open;

    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud->mobileBlur, nullptr);
    ASSERT_NE(b.hud->pauseMenu, nullptr);
    b.Step(40);
    b.hud->pauseMenu->setActive(true);
    b.hud->UpdateLogic();
    EXPECT_EQ(b.hud->mobileBlur->NumberOfPasses, 5);
    EXPECT_TRUE(b.hud->mobileBlur->enabled());
    b.hud->pauseMenu->setActive(false);
    b.hud->UpdateLogic();
    EXPECT_EQ(b.hud->mobileBlur->NumberOfPasses, 0);
    EXPECT_FALSE(b.hud->mobileBlur->enabled());
}

// The pause menu's Resume closes it.
TEST(HudFrame, PauseMenuResumeCloses) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud->pauseMenu, nullptr);
    b.hud->pauseMenu->setActive(true);
    auto* menu = b.hud->pauseMenu->getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(menu, nullptr);
    auto* resume = HudBattle::FindIn<engine::ui::Button>(menu->canvas(), "Resume");
    ASSERT_NE(resume, nullptr);
    for (auto& handler : resume->onClick) handler();
    EXPECT_FALSE(b.hud->pauseMenu->activeSelf());
}

void PressResume(Hud& hud) {
    auto* menu = hud.pauseMenu->getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(menu, nullptr);
    auto* resume = HudBattle::FindIn<engine::ui::Button>(menu->canvas(), "Resume");
    ASSERT_NE(resume, nullptr);
    for (auto& handler : resume->onClick) handler();
}

struct PauseCase {
    const char* name;
    float before;      // the time scale the pause finds
    bool shopFroze;    // the shop froze the battle first (and stays open over it)
};

class HudPause : public testing::TestWithParam<PauseCase> {};

// The pause menu stops the battle (shown by the pause button or by other means) and Resume
// gives back the time scale the pause found: full speed, a slowed battle, or a battle still
// held by the shop behind the menu, which its own closing then lets go.
TEST_P(HudPause, ResumeGivesBackTheTimeScaleOfBeforeThePause) {
    const PauseCase& c = GetParam();
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud->pauseMenu, nullptr);
    GameController& controller = *b.battle.controller;
    controller.hud = b.hud;
    engine::Time& time = b.battle.world().time();
    b.Step(5);
    time.setTimeScale(c.before);
    InGameShop shop(controller);
    InGameShop::shopSource = [] {
        auto parsed = engine::Template::parse(R"({"name": "Shop", "components": []})", "Shop.template");
        return parsed ? *parsed : nullptr;
    };
    if (c.shopFroze) shop.OpenShop();
    const float held = time.timeScale();

    controller.OpenPauseMenu();
    EXPECT_EQ(time.timeScale(), 0.0f);
    const float battleTime = time.time();
    b.Step(3);
    EXPECT_EQ(time.time(), battleTime) << "the battle stands still behind the menu";
    PressResume(*b.hud);
    EXPECT_FALSE(b.hud->pauseMenu->activeSelf());
    EXPECT_EQ(time.timeScale(), held);
    if (c.shopFroze) {
        shop.CloseShop();
        EXPECT_EQ(time.timeScale(), c.before);
    }

    // Shown directly (a tutorial, a replay's pause) it freezes at the next frame all the same.
    b.hud->pauseMenu->setActive(true);
    b.hud->UpdateLogic();
    EXPECT_EQ(time.timeScale(), 0.0f);
    b.hud->pauseMenu->setActive(false);
    b.hud->UpdateLogic();
    EXPECT_EQ(time.timeScale(), c.before);
    InGameShop::shopSource = nullptr;
    controller.hud = nullptr;
    time.setTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Before, HudPause,
                         testing::Values(PauseCase{"FullSpeed", 1.0f, false}, PauseCase{"SlowedDown", 0.5f, false},
                                         PauseCase{"UnderTheShop", 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A match keeps its own clock: its pause menu changes no time scale.
TEST(HudPauseMatch, LeavesTheMatchClockAlone) {
    HudBattle b(BattleMode::Match);
    ASSERT_NE(b.hud->pauseMenu, nullptr);
    engine::Time& time = b.battle.world().time();
    time.setTimeScale(0.0f);
    b.hud->OpenPauseMenu();
    time.setTimeScale(0.0f);
    b.hud->ClosePauseMenu();
    EXPECT_EQ(time.timeScale(), 0.0f);
}

// --------------------------------------------------------------- notices and what a build button looks like

// A refused build says why over the battlefield and turns the short figure red, for two
// seconds of real time (so also while the battle stands still); a newer notice replaces it.
TEST(HudNotice, ARefusedBuildSaysWhyForTwoSeconds) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    ASSERT_NE(b.hud->notice.widget, nullptr);
    ASSERT_NE(b.hud->notice.label, nullptr);
    EXPECT_FALSE(b.hud->notice.IsActive());
    b.hud->UpdateHudForLockedUnits();
    b.Step();
    Team& side = *b.battle.friendly;
    side.Gold(TableCost(UnitType::ZAZEVOVARO) - 1);
    const engine::Color goldColor = b.hud->gold->color;
    b.Tap("BuildZazevovaro");
    EXPECT_TRUE(side.buildQueue.empty());
    EXPECT_TRUE(b.hud->notice.IsActive());
    EXPECT_EQ(b.hud->notice.label->text, "Not enough gold");
    EXPECT_NE(b.hud->gold->color, goldColor);

    // The army is full: the other notice, and the gold figure is itself again.
    side.Gold(5000);
    side.population = GameConstants::PopulationLimit();
    const engine::Color populationColor = b.hud->population->color;
    b.Tap("BuildZazevovaro");
    EXPECT_TRUE(side.buildQueue.empty());
    EXPECT_EQ(b.hud->notice.label->text, "Your army is full");
    EXPECT_EQ(b.hud->gold->color, goldColor);
    EXPECT_NE(b.hud->population->color, populationColor);

    engine::Time& time = b.battle.world().time();
    time.setTimeScale(0.0f);
    const float until = time.unscaledTime() + Hud::kNoticeSeconds;
    while (time.unscaledTime() < until - 0.1f) b.battle.world().step(0.05f);
    EXPECT_TRUE(b.hud->notice.IsActive());
    b.battle.world().step(0.2f);
    EXPECT_FALSE(b.hud->notice.IsActive());
    EXPECT_EQ(b.hud->population->color, populationColor);
    time.setTimeScale(1.0f);
}

// A button the player cannot pay for (gold, or room in the army) looks spent: a darker face,
// a faded picture and a red cost; it looks itself again as soon as the build is possible.
TEST(HudUnitButtonLook, UnaffordableButtonsLookDifferent) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->UpdateHudForLockedUnits();
    b.Step();
    Team& side = *b.battle.friendly;
    HudUnitButton* sword = b.hud->unitBuildButtons[1];
    ASSERT_NE(sword, nullptr);
    ASSERT_TRUE(sword->button && sword->cost && sword->typeImage);
    side.Gold(5000);
    side.population = 0;
    sword->UpdateLogic(false);
    EXPECT_TRUE(sword->LooksAffordable());
    const engine::Color face = sword->button->color;
    const engine::Color cost = sword->cost->color;
    const float picture = sword->typeImage->alpha;

    struct Case {
        const char* name;
        std::int32_t gold, population;
        bool affordable;
    };
    const std::int32_t price = TableCost(UnitType::ZAZEVOVARO);
    const std::int32_t limit = GameConstants::PopulationLimit();
    for (const Case& c : {Case{"short of gold", price - 1, 0, false}, Case{"just enough", price, 0, true},
                          Case{"army full", 5000, limit, false}, Case{"room for one", 5000, limit - 1, true},
                          Case{"broke", 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        side.gold = c.gold;
        side.population = c.population;
        sword->UpdateLogic(false);
        EXPECT_EQ(sword->LooksAffordable(), c.affordable);
        EXPECT_EQ(sword->button->color == face, c.affordable);
        EXPECT_EQ(sword->cost->color == cost, c.affordable);
        EXPECT_EQ(sword->typeImage->alpha == picture, c.affordable);
        // The look is the player's own figures': the queue says the same.
        EXPECT_EQ(side.QueueUnit(UnitType::ZAZEVOVARO, false, 1), c.affordable);
        side.buildQueue.clear();
    }
}

// --------------------------------------------------------------- the selection on the HUD

// While a unit is selected the Deselect button shows (with the selected-unit mark around it,
// at the top right, nowhere near the middle of the screen) and a tap on it lets the unit go
// back to its side; with nothing selected both are hidden.
TEST(HudSelection, TheDeselectButtonShowsWhileAUnitIsSelectedAndLetsItGo) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    ASSERT_NE(b.hud->deselectButton, nullptr);
    ASSERT_NE(b.hud->selectedUnit, nullptr);
    b.Step();
    Unit* unit = b.battle.friendly->BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    ASSERT_NE(unit, nullptr);
    b.Step();
    EXPECT_FALSE(b.hud->deselectButton->activeInHierarchy());
    EXPECT_FALSE(b.hud->selectedUnit->activeInHierarchy());

    UserInterface& ui = *UserInterface::instance;
    ui.UnitSelected(unit);
    b.Step();
    ASSERT_EQ(ui.UnitSelected(), unit);
    EXPECT_TRUE(b.hud->deselectButton->activeInHierarchy());
    EXPECT_TRUE(b.hud->selectedUnit->activeInHierarchy());
    b.Centre(*b.hud->deselectButton);  // lays the canvas out
    const engine::Rect mark = b.hud->selectedUnit->screenRect();
    const engine::Rect button = b.hud->deselectButton->screenRect();
    EXPECT_FALSE(mark.contains({640.0f, 360.0f}));
    EXPECT_TRUE(mark.contains(button.center()));
    EXPECT_GT(mark.y, 500.0f) << "at the top of the screen";

    b.Tap(*b.hud->deselectButton);
    EXPECT_EQ(ui.UnitSelected(), nullptr);
    b.Step();
    EXPECT_FALSE(b.hud->deselectButton->activeInHierarchy());
    EXPECT_FALSE(b.hud->selectedUnit->activeInHierarchy());
}

// Nothing of the HUD covers the lower half of the screen, where the armies walk: the build
// buttons, the notices and the panels of the HUD sit in the sky.
TEST(HudLayout, TheBuildButtonsStayAboveTheBattlefield) {
    HudBattle b(BattleMode::Offline);
    ASSERT_NE(b.hud, nullptr);
    b.hud->UpdateHudForLockedUnits();
    b.hud->CreateHudBuildButton(UnitType::ARCHER, 0, 1);
    b.hud->CreateHudBuildButton(UnitType::GIANT, 7, 1);
    b.Centre(*b.hud->leftHudPanel);
    // The lowest units' heads reach about 300 px below the top of a 720 px screen.
    for (const HudUnitButton* button : b.hud->unitBuildButtons) {
        ASSERT_NE(button, nullptr);
        EXPECT_GT(button->button->screenRect().y, 720.0f - 300.0f) << button->UnitTypeName();
    }
    for (const HudUnitButton* button : b.hud->teamUnitButtons) {
        const engine::Rect r = button->button->screenRect();
        EXPECT_GT(r.y, 720.0f - 300.0f) << button->UnitTypeName();
        // Clear of the purse at the top left and the stance toggles at the top right.
        EXPECT_GT(r.x, 16.0f + 250.0f) << button->UnitTypeName();
        EXPECT_LT(r.xMax(), 1280.0f - 304.0f) << button->UnitTypeName();
    }
    EXPECT_GT(b.hud->notice.widget->screenRect().y, 720.0f - 300.0f);
}

class PanelProbe : public Controls {};

// Each kind gets its family's control panel, shown only while the player drives the
// selected unit; HideUnitControls hides them all.
TEST(HudControls, EachKindGetsItsFamilysPanel) {
    HudBattle b(BattleMode::Offline);
    b.Step();
    engine::World& world = b.battle.world();
    std::map<std::string, Controls*> panels;
    for (const char* name : {"sword", "miner", "archer", "spear", "mage", "giant"})
        panels[name] = &world.createObject(name).addComponent<PanelProbe>();
    b.hud->zazevovaroControls = panels["sword"];
    b.hud->minerControls = panels["miner"];
    b.hud->archerControls = panels["archer"];
    b.hud->raruzezeControls = panels["spear"];
    b.hud->dorururuControls = panels["mage"];
    b.hud->giantControls = panels["giant"];
    const std::vector<std::pair<UnitType, const char*>> cases = {
        {UnitType::ZOZODO, "archer"},     {UnitType::SPEAROS, "spear"}, {UnitType::DORURURU, "mage"},
        {UnitType::GIANT_BOSS, "giant"},  {UnitType::MINER, "miner"},   {UnitType::ZAZEVOVARO, "sword"},
        {UnitType::CRAWLER, "sword"}};
    Unit* unit = b.battle.friendly->BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    ASSERT_NE(unit, nullptr);
    for (bool steered : {false, true}) {
        if (steered) UserInterface::instance->UnitSelected(unit);
        for (const auto& [kind, expected] : cases) {
            b.hud->ActivateUnitControls(kind);
            EXPECT_EQ(b.hud->currentControls, panels[expected]) << to_string(kind);
            for (const auto& [name, panel] : panels)
                EXPECT_EQ(panel->gameObject().activeSelf(), name == expected && steered)
                    << to_string(kind) << " " << name << (steered ? " steered" : " not selected");
        }
    }
    b.hud->HideUnitControls();
    EXPECT_EQ(b.hud->currentControls, nullptr);
    for (const auto& [name, panel] : panels) EXPECT_FALSE(panel->gameObject().activeSelf()) << name;
}

}  // namespace

// ---------------------------------------------------------------- ending a match from the pause menu

// The pause menu's end button shows only while the match allows ending it; pressed, the side
// still seated wins over an opponent who left, and a player cut off loses.
struct EndCase {
    const char* name;
    bool canEnd;
    bool otherOffline;
    bool mineOffline;
    bool shown;
    int winner;  // +1 friendly, -1 enemy, 0 not ended
};

class HudEndBattle : public testing::TestWithParam<EndCase> {};

TEST_P(HudEndBattle, TheEndButtonFollowsTheMatchAndEndsItForTheSideStillThere) {
    const EndCase& c = GetParam();
    HudBattle b(BattleMode::Match);
    ASSERT_NE(b.hud->pauseMenu, nullptr);
    MatchManager& mm = MatchManager::instance();
    mm.isOnMatch = true;
    mm.canEndGame = c.canEnd;
    mm.otherOffline = c.otherOffline;
    mm.mineOffline = c.mineOffline;
    b.hud->OpenPauseMenu();
    auto* menu = b.hud->pauseMenu->getComponent<engine::ui::CanvasComponent>();
    ASSERT_NE(menu, nullptr);
    auto* end = HudBattle::FindIn<engine::ui::Button>(menu->canvas(), "End");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->active, c.shown);
    for (auto& handler : end->onClick) handler();
    GameController& gc = *GameController::Instance;
    EXPECT_EQ(gc.HasEnded(), c.winner != 0);
    if (c.winner != 0) {
        EXPECT_EQ(gc.WinningTeam, c.winner > 0 ? gc.FriendlyTeam : gc.EnemyTeam);
        EXPECT_FALSE(b.hud->pauseMenu->activeSelf());
        EXPECT_FALSE(mm.canEndGame) << "ended once";
    }
    mm.isOnMatch = false;
}

INSTANTIATE_TEST_SUITE_P(Cases, HudEndBattle,
                         testing::Values(EndCase{"NotAllowed", false, false, false, false, 0},
                                         EndCase{"OpponentLeft", true, true, false, true, 1},
                                         EndCase{"CutOff", true, false, true, true, -1}),
                         [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });
