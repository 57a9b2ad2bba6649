#pragma once
// The guide scene "GameGuide": its pages are the scene's objects tagged "Panel", one shown
// at a time (`defaultPanel` first); tabs pick a page, the credits button opens the credits
// and the back button (or the back key) returns to the main menu. The buttons are found by
// the names in kButtons; a tab named "Tab_" + a panel's object name picks that panel.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fwd.h"

namespace ardenfall {

class GameGuide : public engine::Component {
public:
    static constexpr const char* kScene = "GameGuide";
    static constexpr const char* kBackScene = "MainMenu";
    static constexpr const char* kCreditsScene = "Credits";
    static constexpr const char* kPanelTag = "Panel";
    static constexpr const char* kTabPrefix = "Tab_";
    // The guide canvas's own buttons.
    static constexpr std::array<std::string_view, 2> kButtons{"BackButton", "CreditsButton"};

    static inline GameGuide* instance = nullptr;

    engine::Object* defaultPanel = nullptr;

    GameGuide() = default;
    GameGuide(const GameGuide& o) : Component(o), defaultPanel(o.defaultPanel) {}

    void BackButton();
    // Shows only `panel` of the pages.
    void PickPanel(engine::Object* panel);
    void OpenCredits();
    // The pages in scene order, shown or not.
    const std::vector<engine::Object*>& Panels() const { return panels_; }
    engine::Object* ShownPanel() const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static void registerComponent();

private:
    void ShowOnly(engine::Object* panel);
    std::vector<engine::Object*> panels_;
    bool leaving_ = false;
};

}  // namespace ardenfall
