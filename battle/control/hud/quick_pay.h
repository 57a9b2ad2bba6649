#pragma once
// The HUD's quick-purchase panel as the battle's panels use it: shown over the pause,
// victory or defeat panel with its offers, and closed by its close button, whose action the
// panel that opened it chooses (leave, restart, or just close). The offers themselves are
// the store's; this holds only what opening and closing need.
#include <functional>

#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace engine::ui {
class Button;
}

namespace ardenfall {

class QuickPay : public engine::Component {
public:
    QuickPay() = default;
    QuickPay(const QuickPay& other) : engine::Component(other) {}

    // Found as "CloseBtn" in the object's canvas when the panel wakes, unless set.
    engine::ui::Button* CloseBtn = nullptr;

    // The "QuickPay" component; idempotent.
    static void registerComponents();
    void awake() override;

    // Shows the panel (and the object that holds it).
    void Open();
    // Button sound; hides the panel.
    void Close();
    bool IsOpen() const;
    // The close button does `action` and nothing else from now on.
    void SetCloseAction(std::function<void()> action);
};

}  // namespace ardenfall
