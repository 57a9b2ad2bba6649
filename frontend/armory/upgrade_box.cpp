/*
 * Switches a button's parts between a plain and a completed look. awake turns the scene's paths
 * into object lists, which SetUpgraded and SetPlain walk in opposite senses, so awake has to run
 * before either can change anything.
 */
#include "frontend/armory/upgrade_box.h"

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/render/animation.h"

namespace ardenfall {

void UpgradeBox::awake() {
    // The result of findChild is stored unchecked, which is why the loops below test for null and
    // pass over a missing part.
    for (const std::string& path : disablePaths) disableOnceUpgraded.push_back(gameObject().findChild(path));
    for (const std::string& path : enablePaths) enableOnceUpgraded.push_back(gameObject().findChild(path));
}

void UpgradeBox::SetUpgraded(bool skipAnimation) {
    upgraded_ = true;
    for (engine::Object* o : disableOnceUpgraded)
        if (o) o->setActive(false);
    for (engine::Object* o : enableOnceUpgraded) {
        if (!o) continue;
        o->setActive(true);
        if (skipAnimation) continue;
        if (auto* animator = o->getComponentInChildren<engine::Animator>(true)) animator->SetTrigger(kFullyUpgraded);
    }
}

void UpgradeBox::SetPlain() {
    upgraded_ = false;
    for (engine::Object* o : enableOnceUpgraded)
        if (o) o->setActive(false);
    for (engine::Object* o : disableOnceUpgraded)
        if (o) o->setActive(true);
}

void UpgradeBox::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<UpgradeBox>("UpgradeBox")
        .field("disableOnceUpgraded", &UpgradeBox::disablePaths)
        .field("enableOnceUpgraded", &UpgradeBox::enablePaths);
}

}  // namespace ardenfall
