#pragma once
// The battle interface as the battle rules see it: the local player's steered unit, the
// stance memory of the per-kind stance controls and whether the unit controller shows.
// Each frame it also reads the battlefield's pointers: a tap on one of the player's own
// units selects it (a swipe drags the camera instead), a double tap moves the selection,
// the camera follows the unit the player steers, and the two selection stars sit over the
// sides' selected units.
#include <cstdint>
#include <functional>
#include <string>

#include "battle/core/fwd.h"
#include "battle/core/team/stance_memory.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/render/fwd.h"
#include "engine/render/vec2.h"

namespace engine::ui {
class Widget;
}

namespace ardenfall {

class UserInterface : public engine::Component, public StanceMemory {
public:
    static UserInterface* instance;
    // The campaign map's chosen level; the progress layer installs it.
    static std::function<std::int32_t()> campaignMapLevelSelected;

    bool shouldMarkMove = true;
    bool isPauseMenuOpen = false;

    // --- selection input
    // The current touch is a fast horizontal swipe: its release selects nothing.
    bool isScreenMoveSwipe = false;
    // When the pointer was last released on the battlefield (double tap).
    float lastTapTime = -1000.0f;
    // Tutorials switch these off: taps select nothing, touches do not count as battlefield ones.
    bool isUnitSelectionEnabled = true;
    bool isCameraMovementEnabled = true;
    // The current touch began on the battlefield, not on an interface control.
    bool isNonUiTouch = false;
    // The general's target selection and its chosen enemy; both go with the selection.
    bool selectAttackUnit = false;
    Unit* enemyUnit = nullptr;

    // --- stars: templates set on the scene object; none, no star
    std::string starTemplate;
    std::string enemyStarTemplate;
    engine::Object* star = nullptr;       // over the local side's selected unit
    engine::Object* enemyStar = nullptr;  // over the other side's
    // The per-kind stance panel; a tap near it while it is up is the panel's. Optional.
    engine::Object* UnitsController = nullptr;

    // --- interface size: the canvas of the controls and its two reference widths
    engine::Object* controlCanvas = nullptr;
    float referencePixelsSmallUI = 20.0f;
    float referencePixelsBigUI = 15.0f;

    // The "UserInterface" scene component; idempotent.
    static void registerComponents();

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

    // The local player's steered unit on the local side; null lets it go.
    Unit* UnitSelected() const;
    void UnitSelected(Unit* unit);

    // Selects the player's unit under this frame's tap (nothing without a tap, while a unit
    // is selected, or when no unit is near).
    void CheckForTouchOnUnit();
    // In a match, when a unit is selected, the deselection is sent; otherwise it is at once.
    void DeselectUnit();
    // The pointer was released on the battlefield: a second release within 0.6 s of the
    // last moves the selection to the unit under it.
    void PointerUpOnScrollView();
    // Whether a touch (or the mouse, finger id Input::kMousePointerId) at the screen point
    // is over an interface control; the battlefield's drag surface is none.
    bool WasJustADamnedButton(engine::Vec2 screen) const;

    // The stance panels' buttons: the selected unit (and it goes back to its side's control),
    // or every unit of its kind. 1 steps forward, any other value back.
    void UpdateTeamUnitStance(std::int32_t i);
    void UpdateTeamUnitsSatnce(std::int32_t i);

    // Keeps the camera on the selected unit: at once, or a tenth of the way per call.
    void UpdateCamera(bool instantlyMove);
    // With the computer on both sides and nothing selected, the view follows the fighting.
    void FollowTheFight();
    // Moves each side's star a share `rate` of the way to its selected unit.
    void UpdateStars(float rate);

    // The interface size the player chose in the pause menu (saved as "uiSize", 1 small, 0
    // big; small when never chosen), and its reference width on the controls' canvas.
    static bool GetUISize();
    void SetUISize(bool isSmallUI);
    void UpdateUISize();

    // False while the pause menu is open; true in a match; offline on tower levels and on
    // campaign levels past the fifth of the map.
    bool ShouldShowUnitController() const;

    // The device's own side: the friendly side when the local team id is 1.
    static Team* LocalTeam();

    // The stance controls' steps (StepUnitStance, StepKindStance): a battle rule that every
    // device runs from the frame command in a match.
    static void SetUnitsStance(std::int32_t step, Unit& unit, bool isCenter);
    static void SetUnitsStance(std::int32_t step, UnitType kind, Team::Stance stance, bool isCenter, Team& team,
                               std::int32_t playerId);

private:
    // Nothing selected: touch bookkeeping, then the tap's selection.
    void UnitNotSelectedControlUpdates();
    // A unit selected: its control panel shows; a dead one is let go.
    void UnitSelectedControlUpdates();
    // The frame's tap: the first touch just ended, or the left button went down (or, for a
    // double tap with the mouse, just came up).
    bool TappedThisFrame() const;
    // Where the frame's pointer is on screen: the first touch, else the mouse.
    engine::Vec2 PointerScreen() const;
    engine::Camera* MainCamera() const;
    void PlaceStar(engine::Object* starObject, Team* side, float rate, std::int32_t playerId);
    void LoadStar(const std::string& address, engine::Object** into);

    bool releaseTap_ = false;          // inside PointerUpOnScrollView: the release is the tap
    bool hadMouseSimulation_ = true;   // the input's setting before this battle
    Unit* shownControlsFor_ = nullptr; // the unit whose control panel was last shown
    Unit* deselectSentFor_ = nullptr;  // a dead selected unit whose letting go is sent
};

}  // namespace ardenfall
