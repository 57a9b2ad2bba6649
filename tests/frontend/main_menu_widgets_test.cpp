// The main menu finds its widgets by path: every path it names is in one of the menu scene's
// canvases, so a renamed widget fails here, not in front of a player.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/main_menu.h"
#include "tests/support/scene_canvases.h"

namespace ardenfall {
namespace {

TEST(MainMenuWidgets, EveryNamedWidgetIsInTheScene) {
    engine::ui::registerUiComponents();
    const auto canvases = testing_support::SceneCanvases("scenes/MainMenu.scene");
    ASSERT_FALSE(canvases.empty());
    using W = MainMenu::Widgets;
    const std::vector<const char*> paths{
        W::play,         W::battle,        W::tournament,    W::shop,         W::gems,
        W::skins,        W::chests,        W::guide,         W::credits,      W::achievements,
        W::leaderboards, W::language,      W::version,       W::privacy,      W::giantPackage,
        W::freeVideo,    W::channelExtra,  W::doubleLabel,   W::doubleTip,    W::versionPopup,
        W::versionText,  W::privacyPopup,  W::privacyTip0,   W::privacyTip1,  W::giantPackagePopup,
        W::freeVideoPopup, W::startFreePackage, W::channelExtraPopup, W::playMenuBack, W::roleName};
    std::vector<std::string> lacking;
    for (const char* path : paths) {
        bool found = false;
        for (const auto& canvas : canvases) found = found || canvas->find(path) != nullptr;
        if (!found) lacking.push_back(path);
    }
    EXPECT_EQ(lacking, std::vector<std::string>{});
}

}  // namespace
}  // namespace ardenfall
