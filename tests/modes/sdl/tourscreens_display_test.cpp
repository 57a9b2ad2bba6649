// The tournament hub in the window, reached from the main menu as a player reaches it, on a
// tournament record of the tests' own: the wait, the start board, the ladder's opening after
// a won round, the resume board, the contestants (also in Chinese), the avatars and the
// win/loss screen. Pictures go to the temporary folder ("ardenfall_tourscreens_*.png").
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/sdl/sdl_png.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "frontend/loading_screen.h"
#include "frontend/menu_scene_change.h"
#include "modes/screens/tournament/contestant_list_menu.h"
#include "modes/screens/tournament/tournament_ladder.h"
#include "modes/screens/tournament/tournament_menu.h"
#include "modes/tournament/tournament_data.h"
#include "platform/loc/localizer.h"
#include "progress/gem_controller.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/modes/tournament_screens_fixture.h"

namespace ardenfall {
namespace {

using State = TournamentData::STATE;

class TournamentOnScreen : public testing::Test {
protected:
    void TearDown() override {
        record.Uninstall();
        platform::Localizer::global().setCurrentLanguage("English");
    }
    std::string Active() { return screen->world->scenes().activeScene().name(); }
    bool Reach(const std::string& scene, int settle = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Active() != scene && std::chrono::steady_clock::now() < deadline) {
            screen->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        screen->Frames(settle);
        return Active() == scene;
    }
    // Through the loading screen, as the menus leave for a scene (also the hub again).
    bool Open(const std::string& scene, int settle = 30) {
        TournamentMenu* before = Menu();
        MenuSceneChange::Load(scene, true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((Active() != scene || (scene == "Tournament" && (!Menu() || Menu() == before))) &&
               std::chrono::steady_clock::now() < deadline) {
            screen->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        screen->Frames(settle);
        return Active() == scene;
    }
    engine::ui::Widget* Find(const std::string& path) {
        for (auto* c : screen->world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    }
    bool Click(const std::string& path) {
        engine::ui::Widget* w = Find(path);
        if (!w) return false;
        screen->Click(*w);
        return true;
    }
    void Picture(const std::string& name) {
        screen->Frames(1);
        const auto path = std::filesystem::temp_directory_path() / ("ardenfall_tourscreens_" + name + ".png");
        EXPECT_TRUE(engine::savePng(screen->device().readPixels({0, 0, 1280, 720}), path.string()));
    }
    TournamentMenu* Menu() {
        auto menus = screen->world->findObjectsOfType<TournamentMenu>();
        return menus.empty() ? nullptr : menus.front();
    }
    std::unique_ptr<testing_support::BattleOnScreen> screen = std::make_unique<testing_support::BattleOnScreen>();
    std::int64_t now = tournament_test::kNow;
    tournament_test::Record record;
};

TEST_F(TournamentOnScreen, FromTheMainMenuThroughEveryScreenOfTheHub) {
    ASSERT_TRUE(screen->opened) << screen->error;
    ASSERT_TRUE(screen->StartAsThePlayer()) << screen->error;
    ASSERT_TRUE(Reach("MainMenu"));
    record.Install(now);
    tournament_test::Record::SetState(State::WAITING, 4);
    now += 3600;  // two hours left
    GemController::GiveGems(500);

    // The wait; its skip button pays and the start board follows.
    ASSERT_TRUE(Open("Tournament"));
    ASSERT_NE(Menu(), nullptr);
    EXPECT_TRUE(Find("TournamentBoard/TimerScreen/WaitBoard"));
    Picture("wait");
    ASSERT_TRUE(Click("TournamentBoard/TimerScreen/WaitBoard/SkipButton"));
    screen->Frames(10);
    EXPECT_EQ(GemController::Gems(), 500 - 120);
    ASSERT_TRUE(Find("TournamentBoard/StartScreen"));
    Picture("start");

    // The start control begins a tournament on the ladder.
    ASSERT_TRUE(Click("TournamentBoard/StartScreen/Normal"));
    screen->Frames(90);
    ASSERT_TRUE(TournamentData::hasStarted);
    EXPECT_TRUE(Find("RoundPanel/ContinueButton")) << "the ladder is up";
    Picture("ladder_first_round");

    // Two rounds won: back on the ladder from a battle, the opening plays.
    TournamentData::tournamentTree = tournament_test::Tree();
    TournamentData::tier = 2;
    LoadingScreen::previousLevel = "Game";
    ASSERT_TRUE(Open("Tournament", 0));
    auto* ladder = screen->world->findObjectsOfType<TournamentLadder>().front();
    ASSERT_TRUE(ladder && ladder->gameObject().activeInHierarchy());
    const float opened = screen->world->time().unscaledTime();
    for (float at : {0.3f, 0.8f, 1.5f, 3.4f, 4.5f}) {
        while (screen->world->time().unscaledTime() - opened < at) screen->Frames(1);
        Picture("ladder_" + std::to_string(static_cast<int>(at * 10)) + "ds");
    }

    // From the main menu a running tournament shows the resume board; its button leads on.
    ASSERT_TRUE(Open("MainMenu"));
    ASSERT_TRUE(Open("Tournament"));
    ASSERT_TRUE(Find("TournamentBoard/ResumeScreen"));
    Picture("resume");

    ASSERT_TRUE(Click("TournamentBoard/ContestantsButton"));
    screen->Frames(10);
    ASSERT_TRUE(Find("Info/Rating"));
    Picture("contestants");
    ASSERT_TRUE(platform::Localizer::global().setCurrentLanguage("Chinese (Simplified)"));
    auto* list = screen->world->findObjectsOfType<ContestantListMenu>().front();
    // An opponent's own portraits are the tournament's sprite sets, as the game installs them.
    const Personality& fourth = *list->_allPersonalities[3];
    ASSERT_NE(fourth.GetIcon(), nullptr);
    EXPECT_EQ(fourth.GetIcon(), TournamentData::GetPersonSp(Personality::GetIconName(fourth.type)));
    EXPECT_EQ(fourth.GetFullIcon(), TournamentData::GetCharSp(Personality::GetIconName(fourth.type) + "Full"));
    list->Select(list->_allPersonalities[3]);
    screen->Frames(5);
    EXPECT_EQ(static_cast<engine::ui::Text*>(Find("Info/Rating"))->text, "2.5");
    Picture("contestants_chinese");
    platform::Localizer::global().setCurrentLanguage("English");
    ASSERT_TRUE(Click("CloseButton"));
    screen->Frames(5);

    ASSERT_TRUE(Click("TournamentBoard/AvatarButton"));
    screen->Frames(10);
    ASSERT_TRUE(Click("Panel/Giant"));
    screen->Frames(10);
    EXPECT_EQ(TournamentData::avatar, "Miner") << "a locked avatar is not taken";
    Picture("avatars_locked");
    ASSERT_TRUE(Click("Panel/CloseButton"));
    screen->Frames(5);

    ASSERT_TRUE(Click("TournamentBoard/ResumeScreen/ResumeButton"));
    screen->Frames(10);
    EXPECT_TRUE(Find("RoundPanel/ContinueButton")) << "the resume board leads to the ladder";

    // A lost round, then a won tournament.
    for (int tier : {2, 0}) {
        tournament_test::Record::SetState(State::WIN_LOSS, tier);
        ASSERT_TRUE(Open("Tournament"));
        EXPECT_TRUE(Find(tier > 0 ? "LossScreen" : "WinScreen"));
        Picture(tier > 0 ? "lost" : "won");
    }
}

}  // namespace
}  // namespace ardenfall
