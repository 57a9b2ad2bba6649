#pragma once
// What the armory's panels (the unlock panel, the unit-team editor) ask of the armory screen
// they sit in. The screen answers it; a scene that shows a panel on its own answers it with
// ArmoryPanelHost.
#include <cstdint>
#include <map>
#include <string>

#include "battle/core/units/unit_type.h"

namespace engine {
class Object;
}

namespace ardenfall {

class MatchUnit;

class ArmoryScreenPort {
public:
    virtual ~ArmoryScreenPort() = default;
    // Selects a kind (title and description; for a locked kind the unlock panel).
    virtual void SelectUnit(UnitType type, MatchUnit* card) = 0;
    virtual void ShowFirstPageUpgradebuttons() = 0;
    // Clears the profile's pending unlock display; may open the unit-team slots.
    virtual void ShowUnlockAnimation(UnitType type, bool isCastle) = 0;
    virtual std::map<std::string, bool>& UpgradeButtonsCanShow() = 0;
    virtual std::int32_t UnitNowPage() const = 0;
    // Refreshes the unit-team slots.
    virtual void SetChooseImage(UnitType type) = 0;
    // Shows the tip panel with `text`.
    virtual void ShowTip(const std::string& text) = 0;

    // The port answered by a component of `object`, or null.
    static ArmoryScreenPort* Of(const engine::Object* object);
};

}  // namespace ardenfall
