#pragma once
// The credits scene "Credits": its back button (or the back key) returns to the guide, the
// screen it is opened from. The privacy-policy and community buttons do nothing.
#include <array>
#include <string_view>

#include "engine/core/component.h"

namespace ardenfall {

class Credits : public engine::Component {
public:
    static constexpr const char* kScene = "Credits";
    static constexpr const char* kBackScene = "GameGuide";
    static constexpr std::array<std::string_view, 3> kButtons{"BackButton", "PrivacyPolicyButton", "DiscordButton"};

    void BackButton();
    void PrivacyPolicyButton() {}
    void DiscordButton() {}

    void start() override;
    void update() override;

    static void registerComponent();

private:
    bool leaving_ = false;
};

}  // namespace ardenfall
