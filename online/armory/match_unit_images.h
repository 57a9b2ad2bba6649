#pragma once
// The row of unit-team slots of the armory: one card per slot image, showing the current unit
// team of the profile. Its rectangle (`rectSize` around its position) is where list cards are
// dropped; the slots fill the middle half of it, six abreast.
#include <string>
#include <vector>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/core/vec3.h"

namespace engine {
class Object;
}

namespace ardenfall {

class MatchUnit;
class MatchUnitPanel;

class MatchUnitImages : public engine::Component {
public:
    static constexpr std::int32_t kSlots = 6;

    std::vector<engine::Object*> images;
    engine::TemplateRef matchUnitObject;
    std::vector<MatchUnit*> matchUnits;
    engine::Object* Light = nullptr;
    engine::Object* smallLight = nullptr;
    engine::Object* Drop = nullptr;
    MatchUnitPanel* matchUnitPanel = nullptr;
    engine::Object* DropEffect = nullptr;

    // Template data: the slot images' child paths, the row's and the drop zone's rectangles.
    std::vector<std::string> imagePaths;
    engine::Vec3 rectSize{8, 1.6f, 0};
    engine::Vec3 dropSize{3, 1.2f, 0};

    MatchUnitImages() = default;
    MatchUnitImages(const MatchUnitImages& o)
        : Component(o), matchUnitObject(o.matchUnitObject), Light(o.Light), smallLight(o.smallLight), Drop(o.Drop),
          matchUnitPanel(o.matchUnitPanel), DropEffect(o.DropEffect), imagePaths(o.imagePaths), rectSize(o.rectSize),
          dropSize(o.dropSize) {}

    // Refreshes the row from the current unit team.
    void SetImage();
    // The preview scale of a kind in a slot.
    static float SlotScale(UnitType kind);

    void awake() override;

    static void registerComponent();

private:
    bool made_ = false;
};

}  // namespace ardenfall
