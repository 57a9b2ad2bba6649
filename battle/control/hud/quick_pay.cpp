#include "battle/control/hud/quick_pay.h"

#include <utility>

#include "battle/control/hud/hud_widgets.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "services/gconfig_data.h"

namespace ardenfall {

void QuickPay::registerComponents() { engine::ComponentRegistry::instance().add<QuickPay>("QuickPay"); }

void QuickPay::awake() {
    if (!CloseBtn) CloseBtn = dynamic_cast<engine::ui::Button*>(hud_widgets::Find(gameObject(), "CloseBtn"));
}

void QuickPay::Open() {
    if (engine::Transform* parent = transform().parent()) parent->gameObject().setActive(true);
    gameObject().setActive(true);
}

void QuickPay::Close() {
    GConfigdata::PlayButtonSound();
    gameObject().setActive(false);
}

bool QuickPay::IsOpen() const { return gameObject().activeInHierarchy(); }

void QuickPay::SetCloseAction(std::function<void()> action) {
    if (!CloseBtn) return;
    CloseBtn->onClick.clear();
    CloseBtn->onClick.push_back(std::move(action));
}

}  // namespace ardenfall
