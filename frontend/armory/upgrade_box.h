#pragma once
// The view of one armory upgrade button: at the upgrade's maximum its plain parts hide and its
// completed parts show, with the "FullyUpgraded" animation for the upgrade just bought.
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Object;
}

namespace ardenfall {

class UpgradeBox : public engine::Component {
public:
    static constexpr const char* kFullyUpgraded = "FullyUpgraded";

    std::vector<engine::Object*> disableOnceUpgraded;
    std::vector<engine::Object*> enableOnceUpgraded;
    // Scene data: the two lists as paths below the box's object.
    std::vector<std::string> disablePaths, enablePaths;

    UpgradeBox() = default;
    UpgradeBox(const UpgradeBox& o)
        : Component(o), disablePaths(o.disablePaths), enablePaths(o.enablePaths) {}

    // `skipAnimation`: the look changes without the animation (upgrades already complete at start).
    void SetUpgraded(bool skipAnimation);
    // Back to the plain look (progress reset in developer mode).
    void SetPlain();
    bool IsUpgraded() const { return upgraded_; }

    void awake() override;

    static void registerComponent();

private:
    bool upgraded_ = false;
};

}  // namespace ardenfall
