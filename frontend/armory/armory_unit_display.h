#pragma once
// A figure placed in an armory scene that shows one unit kind in its current skin and plays
// the kind's preview animation, dressed by the kind's own template.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"

namespace engine {
class Object;
}

namespace ardenfall {

class SkeletonGraphic;
class Unit;

class ArmaryUnitDisplay : public engine::Component {
public:
    // Skeleton data addresses; entry 1 dresses the figure.
    std::vector<std::string> skeletondataasset;
    SkeletonGraphic* skeleton = nullptr;
    UnitType unitType = UnitType::NONE;
    engine::Object* selectedStar = nullptr;
    Unit* unitprefab = nullptr;

    ArmaryUnitDisplay() = default;
    ArmaryUnitDisplay(const ArmaryUnitDisplay& o)
        : Component(o), skeletondataasset(o.skeletondataasset), skeleton(o.skeleton), unitType(o.unitType),
          selectedStar(o.selectedStar), unitprefab(o.unitprefab) {}

    // Dresses the figure; a kind without a template leaves it as the scene set it.
    void SynSkin();

    void start() override { SynSkin(); }

    static void registerComponent();
};

}  // namespace ardenfall
