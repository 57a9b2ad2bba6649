#pragma once
// One unit build button of the HUD: queues and cancels units of its kind and shows the
// kind's picture, its cost, the number queued, a radial spinner for the unit being built,
// the general star, the training-haste highlight and the overlay of a merged elemental kind
// whose partner kinds are missing. The widgets live in a canvas; the component binds them by
// name under the button's widget (see Bind).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/match/logic_frame_listener.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/fwd.h"
#include "engine/render/color.h"
#include "engine/render/sprite.h"
#include "engine/ui/fwd.h"
#include "engine/ui/widget_bindings.h"

namespace engine::ui {
class Button;
class CanvasComponent;
}  // namespace engine::ui

namespace engine {
class ParticleSystem;
}

namespace ardenfall {

class HudUnitButton : public LogicFrameListener {
public:
    struct Sprites {
        engine::Sprite sprite;
        UnitType type = UnitType::NONE;
    };

    std::vector<Sprites> spriteList;
    // The clickable widget; the others are found under it by name: "Picture", "Spinner",
    // "Count", "Cancel", "Cost", "Star".
    engine::ui::Button* button = nullptr;
    engine::ui::Image* typeImage = nullptr;
    engine::ui::Image* buildTimer = nullptr;
    engine::ui::Text* queueCount = nullptr;
    engine::ui::Button* cancelButton = nullptr;
    UnitType unitType = UnitType::NONE;
    engine::ui::Text* cost = nullptr;
    // The training-haste highlight: the button's own image (its outline).
    engine::ui::Image* _outline = nullptr;
    std::int32_t _numToShow = 0;
    float pulseRate = 1.0f;
    float pulseDistance = 2.0f;
    engine::ui::Image* generalStar = nullptr;
    engine::ParticleSystem* _whipActivatedParticleSystem = nullptr;
    Team* team = nullptr;
    float isInsertFrameAnimationDeltaTime = 0.0f;
    bool isGeneral = false;
    std::int32_t playerid = 1;

    // Where the button's widget is: a canvas and a path in it (scene data).
    engine::ui::CanvasComponent* canvas = nullptr;
    std::string path;

    // The kind by its name, for scene data.
    std::string UnitTypeName() const;
    void SetUnitTypeName(const std::string& name);

    Team* GetTeam() const { return team; }
    void SetTeam(Team* t) { team = t; }

    // The "HudUnitButton" scene component; idempotent.
    static void registerComponents();

    void start() override;
    void update() override;
    void UpdateLogic(bool isInsertFrameAnimation) override;

    // Finds the widgets under `widget` and wires the cancel button, and the button itself to
    // BuildUnit when wireClick (the HUD wires its fixed buttons itself); also run at start
    // from `canvas` and `path`.
    void Bind(engine::ui::Button* widget, bool wireClick = true);
    // The widgets a unit button holds.
    static const engine::ui::WidgetBindings<HudUnitButton>& Widgets();

    void BuildUnit();
    void CancelButton();

    void SetBuildQueueInfo(std::int32_t count, bool isInsertFrameAnimation);
    void ShowBuildQueueInfo();
    void HideBuildQueueInfo();
    void SetBuildQueueText(std::int32_t count);
    bool ThisUnitTypeIsCurrentlyBuilding() const;
    void SetCurrentlyBuildingSpinnerWhenItsOurUnit(bool isInsertFrameAnimation);
    void SetCurrentlyBuildingSpinnerToFull();
    bool HasNumberToShowChanged(std::int32_t count) const { return count != _numToShow; }
    static bool ShouldShowBuildQueueInfo(std::int32_t count) { return count > 0; }

    // The cost text shows `value`; re-formatted only when it changes.
    void SetCost(std::int32_t value);
    std::int32_t ShownCost() const { return shownCost_; }
    // Whether the player can pay for one more of the kind now: the shown cost out of the
    // player's gold and its population within the limit.
    bool CanAfford() const;
    // A button the player cannot pay for looks spent: darker face, faded picture, red cost.
    void ShowAffordable(bool affordable);
    bool LooksAffordable() const { return looksAffordable_; }

    std::optional<engine::Sprite> GetSpirteByUnitType(UnitType type) const;
    // The kind's picture: its sprite, else the picture's drawn child of that kind.
    void ShowPicture();

private:
    const std::vector<Team::UnitBuildQueue>* Queue(std::int32_t player) const;
    void ShowGeneralStar(bool shown);
    bool bound_ = false;
    std::int32_t shownCost_ = -1;
    bool looksAffordable_ = true;
    engine::Color faceColor_, costColor_;
    // The fill at the last logic frame, for the spinner between two of them.
    float logicFill_ = 1.0f;
};

}  // namespace ardenfall
