#pragma once
// The privacy notice panel: one of the host's four legal texts under its title, picked by
// the panel's tabs. The texts are the host's; they show as plain text.
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace ardenfall {

class privacy : public engine::Component {
public:
    engine::ui::Widget* panel = nullptr;  // the notice panel itself, hidden by HidePrivacy
    engine::ui::Text* title = nullptr;
    engine::ui::Text* context = nullptr;

    // The title of notice `type` (0 to 3, "信息" for any other).
    static std::string TitleOf(std::int32_t type);
    // Shows notice `type`: its title, the host's text and the button sound.
    void ShowContext(std::int32_t type);
    void HidePrivacy();
    // The panel opens on notice 0.
    void Shown() { ShowContext(0); }
};

}  // namespace ardenfall
