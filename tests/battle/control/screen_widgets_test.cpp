// Every widget a screen binds by name is in the scene or template it binds from, with the
// type the screen asks for: a renamed or retyped widget fails here rather than in a game.
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/hud/hud_unit_button.h"
#include "battle/control/hud/inventory_card.h"
#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "engine/ui/widget_reader.h"
#include "engine/ui/widget_tree.h"
#include "startup/loginscene.h"
#include "tests/support/scene_canvases.h"

using namespace ardenfall;

namespace {

struct BoundScreen {
    const char* file;
    const char* under;  // the bound widget's path in its canvas; empty: the canvas itself
    std::function<std::vector<std::string>(const engine::ui::Widget&)> missing;
    // Widgets bound as one of several types (each binding optional): present as any of them.
    std::vector<std::string> anyType = {};
};

template <class Owner>
std::function<std::vector<std::string>(const engine::ui::Widget&)> MissingOf(
    const engine::ui::WidgetBindings<Owner>& bindings) {
    return [&bindings](const engine::ui::Widget& root) {
        std::vector<std::string> paths;
        for (const auto* b : bindings.missing(root)) paths.push_back(b->path + " (" + b->kind + ")");
        return paths;
    };
}

class ScreenWidgets : public testing::TestWithParam<BoundScreen> {};

TEST_P(ScreenWidgets, EveryBoundNameIsInTheFile) {
    const BoundScreen& screen = GetParam();
    const auto canvases = testing_support::SceneCanvases(screen.file);
    ASSERT_FALSE(canvases.empty()) << screen.file << " has no canvas";
    bool found = false;
    for (const auto& canvas : canvases) {
        const engine::ui::Widget* root = *screen.under ? canvas->find(screen.under) : canvas.get();
        if (!root) continue;
        found = true;
        EXPECT_EQ(screen.missing(*root), std::vector<std::string>{}) << screen.file << " " << screen.under;
        for (const std::string& path : screen.anyType)
            EXPECT_NE(root->find(path), nullptr) << screen.file << " " << screen.under << " has no " << path;
    }
    EXPECT_TRUE(found) << screen.file << " has no \"" << screen.under << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenWidgets,
    testing::Values(BoundScreen{"scenes/LoginScene.scene", "", MissingOf(loginscene::Widgets())},
                    BoundScreen{"templates/hud/HudUnitButton.template", "Button", MissingOf(HudUnitButton::Widgets())},
                    BoundScreen{"templates/hud/SpellBar.template",
                                "Inventer/OrderItems/Card",
                                MissingOf(InventoryCard::Widgets()),
                                {"Picture"}},
                    BoundScreen{"templates/hud/SpellBar.template",
                                "Inventer/ChaosItems/Card",
                                MissingOf(InventoryCard::Widgets()),
                                {"Picture"}}),
    [](const testing::TestParamInfo<BoundScreen>& info) { return "Case" + std::to_string(info.index); });

// A binding of a widget the tree lacks, or holds as another type, leaves the member null and
// is reported; an optional one is not.
TEST(WidgetBindings, AMissingOrRetypedWidgetIsReportedAndLeftNull) {
    engine::ui::registerUiComponents();
    engine::ui::Button button("Card");
    button.add<engine::ui::Image>("Picture");  // a plain picture: the icon is left null
    button.add<engine::ui::Image>("Count");    // a Text is bound here
    button.add<engine::ui::Image>("Cooldown");
    InventoryCard card;
    std::vector<std::string> lacking;
    for (const auto* b : InventoryCard::Widgets().bind(button, card)) lacking.push_back(b->path);
    EXPECT_EQ(lacking, (std::vector<std::string>{"Name", "Count", "Activated"}));
    EXPECT_NE(card.picture, nullptr);
    EXPECT_EQ(card.icon, nullptr);
    EXPECT_NE(card.cooldownImage, nullptr);
    EXPECT_EQ(card.count, nullptr);
}

}  // namespace
