#pragma once
// One armory upgrade button, held by value by the armory screen and by the unit cards.
#include <cstdint>
#include <string>

#include "battle/core/units/unit_type.h"

namespace engine {
class Object;
}

namespace ardenfall {

struct ArmoryUpgradeButton {
    engine::Object* button = nullptr;
    std::string upgrade;  // the upgrade id
    std::int32_t minLevel = 0;
    UnitType unit = UnitType::NONE;
    engine::Object* select = nullptr;
    engine::Object* highlight = nullptr;
};

}  // namespace ardenfall
