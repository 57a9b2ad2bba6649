// A whole battle on the plain field, headless, played only through the interface: the
// engine's input script closes the start scroll, taps the sword button and the attack toggle,
// the swordsmen march and bring the enemy statue down, the win screen follows 3 s after the
// fall, and its Continue button leaves for the campaign's next screen (the main menu while
// that screen does not exist).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/root/game_wiring.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/win_menu.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/headless/headless_input_script.h"
#include "engine/headless/headless_render_device.h"
#include "engine/input/input.h"
#include "engine/physics/physics_scene.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "frontend/main_menu.h"
#include "frontend/ports/frontend_port.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The game's own answers, with the scenes asked for written down.
class ScenesAskedFor : public FrontendPort {
public:
    explicit ScenesAskedFor(FrontendPort& game) : game_(game) {}
    void LoadingResources(const std::string& details, const std::function<void()>& action,
                          const std::function<void()>& onFinished) override {
        game_.LoadingResources(details, action, onFinished);
    }
    void IncStep() override { game_.IncStep(); }
    void LoadScene(const std::string& sceneName) override {
        asked.push_back(sceneName);
        game_.LoadScene(sceneName);
    }
    void ShowLoadingOverlay() override { game_.ShowLoadingOverlay(); }
    void StartFadeOut() override { game_.StartFadeOut(); }
    void SetShopReadyRedirectsToArmory(bool value) override { game_.SetShopReadyRedirectsToArmory(value); }

    std::vector<std::string> asked;

private:
    FrontendPort& game_;
};

class PlayedBattle {
public:
    PlayedBattle() {
        device.setRasterize(false);  // only the layout and the pointer matter here
        engine::ResetAll();
        InstallGamePorts();
        world.makeCurrent();
        world.addFrameHooks(&input);
        engine::Input::setCurrent(&input);
    }
    ~PlayedBattle() {
        InstallFrontendPort(&game_);
        session.reset();
        MainMenu::levelOnStart.clear();
        engine::Input::setCurrent(nullptr);
        world.removeFrameHooks(&input);
    }

    void Start(const std::string& level) {
        GameStartOptions options;
        options.dataDir = home.path().string();
        options.analyticsEnabled = false;
        MainMenu::levelOnStart = level;
        session = startGame(world, options);
        InstallFrontendPort(&scenes);
    }
    void Frame() {
        script.feed(input, frame);
        world.step(kFrame);
        ++frame;
    }
    template <class Done>
    bool RunUntil(Done done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    // A click on the widget's centre in `inFrames` frames.
    void Click(const engine::ui::Widget& widget, int inFrames = 1) {
        const engine::Vec2 at = widget.screenRect().center();
        script.click(frame + inFrames, at);
    }
    void Clicked(const engine::ui::Widget& widget) {
        Click(widget);
        for (int i = 0; i < 4; ++i) Frame();
    }

    engine::World world;
    engine::Input input;
    engine::PhysicsScene physics{world, engine::Vec2{0.0f, 0.0f}};
    engine::HeadlessRenderDevice device{1280, 720};
    engine::BoxFont font;
    engine::RenderSystem render{world, device, font};
    engine::HeadlessInputScript script;
    platform_test::TempDir home;
    std::unique_ptr<GameSession> session;
    int frame = 0;

private:
    FrontendPort& game_ = Frontend();

public:
    ScenesAskedFor scenes{game_};
};

TEST(PlayThrough, SwordsmenOrderedToAttackWinThePlainFieldAndContinueLeaves) {
    PlayedBattle play;
    play.Start("Level1");
    ASSERT_TRUE(play.RunUntil([] { return GameController::Instance && GameController::Instance->inited(); }, 3000));
    GameController& game = *GameController::Instance;
    Hud& hud = *Hud::Instance;
    for (int i = 0; i < 60; ++i) play.Frame();  // the loading overlay goes

    // The scroll holds the battle until its button is pressed.
    ASSERT_TRUE(hud.startOfGameScroll && hud.startOfGameScroll->activeInHierarchy());
    const auto* scroll = hud.startOfGameScroll->getComponent<StartOfGameScroll>();
    ASSERT_TRUE(scroll && scroll->title && scroll->title->parent());
    const engine::ui::Widget* fight = scroll->title->parent()->find("Fight");
    ASSERT_NE(fight, nullptr);
    play.Clicked(*fight);
    ASSERT_FALSE(hud.startOfGameScroll->activeInHierarchy());
    ASSERT_TRUE(game.HasStarted());

    // Four swordsmen, paid from a purse the mines have topped up, then the attack.
    Team& side = *game.FriendlyTeam;
    side.Gold(side.Gold() + 1000);
    HudUnitButton* sword = hud.unitBuildButtons[1];
    ASSERT_TRUE(sword && sword->button);
    for (int i = 0; i < 4; ++i) play.Clicked(*sword->button);
    EXPECT_EQ(side.NumberOfUnitsInBuildQueue(UnitType::ZAZEVOVARO, 1), 4);
    ASSERT_NE(hud.attackButton.toggle, nullptr);
    play.Clicked(*hud.attackButton.toggle);
    EXPECT_EQ(side.stance, Team::Stance::ATTACK);

    // Each fresh wave of swordsmen joins the attack; the enemy statue falls within minutes.
    Statue* enemyStatue = game.EnemyTeam->statue;
    ASSERT_NE(enemyStatue, nullptr);
    const bool ended = play.RunUntil([&] { return game.HasEnded(); }, 60 * 60 * 6);
    ASSERT_TRUE(ended) << "enemy statue health " << enemyStatue->health << ", friendly units "
                       << side.units.size() << ", stance " << static_cast<int>(side.stance);
    ASSERT_EQ(game.WinningTeam, game.FriendlyTeam) << "the swordsmen lost";

    // The win screen 3 s after the fall, then Continue.
    ASSERT_TRUE(play.RunUntil([&] { return hud.winScreen && hud.winScreen->activeInHierarchy(); }, 60 * 4));
    auto* panel = hud.winScreen->getComponent<WinMenu>();
    ASSERT_TRUE(panel && panel->continueButton);
    play.Clicked(*panel->continueButton);
    ASSERT_FALSE(play.scenes.asked.empty());
    EXPECT_TRUE(play.RunUntil([&] { return play.world.scenes().activeScene().name() == "MainMenu"; }, 600))
        << "asked for " << play.scenes.asked.back();
}

}  // namespace
}  // namespace ardenfall
