// The small services around a battle: the in-battle shop stops the battle behind it and
// gives back the time it found (at once when there is no shop to show), the population
// limit grows with the controller's extra population, and the battle music follows the
// offline pause but not a match's still time.
#include "battle/control/in_game_shop.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "battle/control/game_background_music.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/core/battle_setup.h"
#include "battle/core/field/game_constants.h"
#include "battle/core/match/match_manager.h"
#include "battle/ports/frontend_port.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/headless/headless_audio_device.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "tests/battle/control/level_fixture.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::OwnBattle;
using testing_support::TestBattleSetup;
using testing_support::UnitBattle;

class OverlayFrontend : public FrontendPort {
public:
    void ShowLoadingOverlay() override { ++overlays; }
    int overlays = 0;
};

class InGameShopTest : public ::testing::Test {
protected:
    InGameShopTest() : previousFrontend(&Frontend()) {
        InstallFrontendPort(&frontend);
        auto parsed = engine::Template::parse(R"({"name": "Shop", "components": []})", "Shop.template");
        EXPECT_TRUE(parsed);
        shopTemplate = parsed ? *parsed : nullptr;
        InGameShop::shopSource = [this] {
            ++loads;
            return shopTemplate;
        };
    }
    ~InGameShopTest() override {
        InGameShop::shopSource = nullptr;
        // The game's own answers again, for the tests that run on the wired game.
        InstallFrontendPort(previousFrontend);
    }

    engine::Time& time() { return battle.world.time(); }

    FrontendPort* previousFrontend;
    UnitBattle battle;
    OverlayFrontend frontend;
    engine::TemplateRef shopTemplate;
    int loads = 0;
};

TEST_F(InGameShopTest, OpeningTwiceOpensOneShopAndItOpensAgainOnceClosed) {
    InGameShop shop(*battle.controller);
    time().setTimeScale(1.0f);
    shop.OpenShop();
    shop.OpenShop();
    EXPECT_TRUE(shop.isShowingShop);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(frontend.overlays, 1);
    EXPECT_EQ(time().timeScale(), 0.0f);
    ASSERT_NE(shop.shopScreen, nullptr);
    EXPECT_EQ(shop.shopScreen->name(), "Shop(Clone)");

    shop.CloseShop();
    EXPECT_FALSE(shop.isShowingShop);
    EXPECT_EQ(time().timeScale(), 1.0f);
    shop.OpenShop();
    EXPECT_EQ(loads, 2);
}

// Without a shop screen nothing would ever close the shop: the battle gets its time scale
// back at once, the shop can be tried again, and the HUD says it did not open.
TEST_F(InGameShopTest, AShopThatDoesNotOpenLeavesTheBattleRunningAndSaysSo) {
    Hud::registerComponents();
    auto hudTemplate = testing_support::ShippedAt("hud/Hud");
    ASSERT_TRUE(hudTemplate);
    engine::Object& hudObject = engine::Object::instantiate(*hudTemplate);
    Hud* hud = hudObject.getComponent<Hud>();
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(hud->notice.label, nullptr);
    battle.controller->hud = hud;
    InGameShop::shopSource = [this] {
        ++loads;
        return engine::TemplateRef{};
    };
    for (float scale : {1.0f, 0.5f}) {
        time().setTimeScale(scale);
        InGameShop shop(*battle.controller);
        shop.OpenShop();
        EXPECT_EQ(loads, scale == 1.0f ? 1 : 2);
        EXPECT_FALSE(shop.isShowingShop);
        EXPECT_EQ(shop.shopScreen, nullptr);
        EXPECT_EQ(time().timeScale(), scale);
        EXPECT_TRUE(hud->notice.IsActive());
        EXPECT_EQ(hud->notice.label->text, "The shop could not open");
        // The HUD still takes taps.
        EXPECT_TRUE(hud->canvases.front()->canvas().blocksRaycasts);
        const float before = time().time();
        battle.Frames(3);
        EXPECT_GT(time().time(), before) << "the battle runs on";
    }
    battle.controller->hud = nullptr;
    engine::Object::destroyImmediate(&hudObject);
}

TEST_F(InGameShopTest, TheBattleControllersShopIsTheOneItsOpenShopOpens) {
    auto& host = battle.controller->gameObject().addComponent<InGameShopHost>();
    ASSERT_NE(battle.controller->inGameShop, nullptr);
    EXPECT_EQ(battle.controller->inGameShop, host.shop.get());
    battle.controller->OpenShop();
    battle.controller->OpenShop();
    EXPECT_TRUE(host.shop->isShowingShop);
    EXPECT_EQ(loads, 1);
    engine::Object::destroyImmediate(&host);
    EXPECT_EQ(battle.controller->inGameShop, nullptr);
}

TEST_F(InGameShopTest, TheHudTakesNoInputWhileTheShopShows) {
    engine::Object& hudObject = battle.world.createObject("Hud");
    auto& canvas = hudObject.addComponent<engine::ui::CanvasComponent>();
    Hud& hud = hudObject.addComponent<Hud>();
    hud.canvases = {&canvas};
    battle.controller->hud = &hud;
    InGameShop shop(*battle.controller);
    shop.OpenShop();
    EXPECT_FALSE(canvas.canvas().blocksRaycasts);
    shop.CloseShop();
    EXPECT_TRUE(canvas.canvas().blocksRaycasts);
    battle.controller->hud = nullptr;
}

// Closing gives back the time scale found at opening: a shop opened over the pause menu or
// a result screen (time already still) does not restart the battle behind that panel, nor
// does one opened in a match, which runs at time scale 0 throughout.
struct TimeCase {
    const char* name;
    float timeScaleAtOpen;
    bool onMatch;
};

class ShopTimeScale : public InGameShopTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(ShopTimeScale, ClosingRestoresTheTimeScaleTheShopFound) {
    const TimeCase& c = GetParam();
    MatchManager::instance().isOnMatch = c.onMatch;
    time().setTimeScale(c.timeScaleAtOpen);
    InGameShop shop(*battle.controller);
    shop.OpenShop();
    EXPECT_EQ(time().timeScale(), 0.0f);
    battle.Frames(3);
    shop.CloseShop();
    EXPECT_EQ(time().timeScale(), c.timeScaleAtOpen);
    MatchManager::instance().isOnMatch = false;
}

INSTANTIATE_TEST_SUITE_P(Where, ShopTimeScale,
                         ::testing::Values(TimeCase{"RunningBattle", 1.0f, false},
                                           TimeCase{"OverThePauseMenu", 0.0f, false},
                                           TimeCase{"InAMatch", 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PopulationLimit, GrowsByTheControllersExtraPopulation) {
    {
        UnitBattle battle;
        EXPECT_EQ(GameConstants::PopulationLimit(), 50);
        battle.controller->extraPopulation = 10;
        EXPECT_EQ(GameConstants::PopulationLimit(), 60);
    }
    OwnBattle bare(TestBattleSetup(testing_support::BattleMode::Offline));
    ASSERT_EQ(bare.battle().controller, nullptr);
    EXPECT_EQ(GameConstants::PopulationLimit(), 50);
}

// --- the battle music

class BattleMusic : public ::testing::Test {
protected:
    BattleMusic() {
        engine::AudioSystem::setCurrent(&audio);
        engine::Object& o = battle.world.createObject("Music");
        source = &o.addComponent<engine::AudioSource>();
        source->setPlayOnAwake(false);
        source->setLoop(true);
        music = &o.addComponent<GameBackgroundMusic>();
        battle.Frame();  // start: takes the source
        music->PlayAudioClip(engine::HeadlessAudioDevice::makeClip("battle", 30.0f));
    }
    ~BattleMusic() override {
        MatchManager::instance().isOnMatch = false;
        engine::AudioSystem::setCurrent(nullptr);
    }

    engine::AudioSystem audio{std::make_unique<engine::HeadlessAudioDevice>()};
    UnitBattle battle;
    engine::AudioSource* source = nullptr;
    GameBackgroundMusic* music = nullptr;
};

TEST_F(BattleMusic, OfflineItStopsWithTimeAndGoesOnWithTheBattle) {
    EXPECT_EQ(GameBackgroundMusic::Instance, music);
    EXPECT_EQ(music->_backgroundMusic, source);
    EXPECT_EQ(battle.controller->music, nullptr);  // not on the controller's object
    EXPECT_FALSE(source->isPlaying());  // a clip set is not started
    battle.Frame();
    EXPECT_TRUE(source->isPlaying());
    battle.world.time().setTimeScale(0.0f);
    battle.Frame();
    EXPECT_FALSE(source->isPlaying());
    battle.world.time().setTimeScale(1.0f);
    battle.Frame();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(BattleMusic, InAMatchItPlaysThoughTimeStandsStill) {
    MatchManager::instance().isOnMatch = true;
    battle.world.time().setTimeScale(0.0f);
    battle.Frame();
    EXPECT_TRUE(source->isPlaying());
    battle.Frames(5);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(BattleMusic, ADisabledSourceOrNoControllerIsLeftAlone) {
    source->setEnabled(false);
    battle.Frame();
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    GameController* controller = GameController::Instance;
    GameController::Instance = nullptr;
    battle.Frame();
    EXPECT_FALSE(source->isPlaying());
    GameController::Instance = controller;
    battle.Frame();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(BattleMusic, ANonLoopingClipPlaysOnceAtOnce) {
    music->PlayNonLoopingClip(engine::HeadlessAudioDevice::makeClip("boss", 4.0f));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->loop());
}

}  // namespace
}  // namespace ardenfall
