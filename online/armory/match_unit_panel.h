#pragma once
// The unit-team chooser of the armory: puts a dragged card's kind into a team slot or takes it
// out, with the reason in the armory's tip panel when it refuses; every change is saved at
// once. It also carries the pointer to the cards: a press on a draggable card begins its
// drag, moves follow, the release ends it.
#include <cstdint>
#include <string>

#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/vec3.h"

namespace engine {
class Camera;
class Object;
}

namespace ardenfall {

class MatchUnit;

class MatchUnitPanel : public engine::Component {
public:
    static constexpr const char* kMinerStays = "矿工必须上场";
    static constexpr const char* kNoktarisJoins = "诺克塔解锁后自动上阵";
    static constexpr const char* kAlreadyChosen = "已选中该人物";

    MatchUnit* DragMatchUnit = nullptr;
    engine::TemplateRef DragMatchUnitObject;
    engine::Object* Panel = nullptr;
    engine::Object* newArmoryMenu = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::Object* lefttrans = nullptr;
    engine::Object* Righttrans = nullptr;

    MatchUnitPanel() = default;
    MatchUnitPanel(const MatchUnitPanel& o)
        : Component(o), DragMatchUnitObject(o.DragMatchUnitObject), Panel(o.Panel), newArmoryMenu(o.newArmoryMenu),
          mainCamera(o.mainCamera), lefttrans(o.lefttrans), Righttrans(o.Righttrans) {}

    // Puts the card's kind into team slot `id` (refused for slot 0, the miner, a kind already
    // in the team); saved in one commit.
    void ChooseUnit(MatchUnit* card, std::int32_t id);
    // Takes the card's kind out of the team (never the miner); saved in one commit.
    void UpdateUnit(MatchUnit* card);

    // The pointer in world space, through `mainCamera` (or the main camera).
    engine::Vec3 PointerWorld() const;

    void awake() override;
    void start() override;
    void update() override;

    static void registerComponent();

private:
    void Tip(const std::string& text);
    void Refresh(UnitType kind);
    MatchUnit* CardUnderPointer(engine::Vec3 pointer) const;
    // The card being dragged; null once it is gone with its scene.
    engine::Ref<MatchUnit> dragging_;
};

}  // namespace ardenfall
