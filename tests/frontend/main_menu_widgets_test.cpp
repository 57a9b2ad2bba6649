// The main menu binds its buttons by name: each is in the menu's scene, as the type it asks for.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/main_menu.h"
#include "tests/support/scene_canvases.h"

namespace ardenfall {
namespace {

TEST(MainMenuWidgets, EveryBoundButtonIsInTheScene) {
    engine::ui::registerUiComponents();
    // The menu's object holds one of the scene's canvases: the one with the fewest lacking.
    const auto canvases = testing_support::SceneCanvases("scenes/MainMenu.scene");
    ASSERT_FALSE(canvases.empty());
    std::vector<std::string> fewest;
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        std::vector<std::string> lacking;
        for (const auto* b : MainMenu::Widgets().missing(*canvases[i])) lacking.push_back(b->path + " (" + b->kind + ")");
        if (i == 0 || lacking.size() < fewest.size()) fewest = lacking;
    }
    EXPECT_EQ(fewest, std::vector<std::string>{});
}

}  // namespace
}  // namespace ardenfall
