#pragma once
// Screens that later versions of the game build (the campaign map, the skin shop, the
// saga, the tower, the endless nights, the tournament, the online lobby …) are reached
// meanwhile as one labelled stand-in scene: it names the screen asked for and its back
// button (or the back key) returns to the main menu, so no menu button leads nowhere. A
// screen that is in the catalog is always loaded itself.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace ardenfall {

class StandInScene : public engine::Component {
public:
    static constexpr const char* kScene = "StandIn";
    static constexpr const char* kBackScene = "MainMenu";
    // The scene names menus lead to before their screens exist.
    static constexpr std::array<std::string_view, 2> kNames{"Lobby", "Leaderboards"};

    static bool IsStandInName(std::string_view name);
    // The scene to load when `name` is asked for: itself when `inCatalog`, the stand-in for a
    // screen still to come, "" for a name the game has no screen for.
    static std::string SceneToLoad(const std::string& name, bool inCatalog);
    // The screen the stand-in shows the name of (set when it is chosen to load).
    static inline std::string shownName;

    void BackButton();
    // What the stand-in shows as its title.
    std::string Title() const;

    void start() override;
    void update() override;

    static void registerComponent();

private:
    bool leaving_ = false;
};

}  // namespace ardenfall
