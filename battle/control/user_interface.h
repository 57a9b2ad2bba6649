#pragma once
// The battle interface as the battle rules see it: the local player's steered unit, the
// stance memory of the per-kind stance controls and whether the unit controller shows.
// Each frame it also reads the battlefield's pointers: a tap on one of the player's own
// units selects it (a swipe drags the camera instead), a double tap moves the selection,
// the camera follows the unit the player steers, and the two selection stars sit over the
// sides' selected units. Late in each frame the two stance panels follow: the single-unit
// panel beside the selected unit (with its line and a take-control button) and the per-kind
// panel, slid in while the player has two or more units of the kind. It also carries a
// general's target command, the casting point of a skill and the developer keys.
//
// One file per topic: user_interface.cpp (wiring, the frame, interface size, direct
// control), user_interface_selection.cpp (selection, camera, stars), _stance_panels.cpp,
// _general_target.cpp, _casting_point.cpp and _developer_keys.cpp; the helpers they share
// are in user_interface_detail.h.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/team/stance_memory.h"
#include "battle/core/team/team.h"
#include "battle/control/hud/hud_unit_button.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/render/fwd.h"
#include "engine/render/vec2.h"

namespace engine {
class Animation;
class Animator;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
class Toggle;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class SelectSkillCastingPoint;

class UserInterface : public engine::Component, public StanceMemory {
public:
    static UserInterface* instance;
    // The campaign map's chosen level; the progress layer installs it.
    static std::function<std::int32_t()> campaignMapLevelSelected;
    // The arrow the archer panel follows; while it gives an object the camera follows that
    // instead of the selected unit. The archer panel installs it.
    static std::function<engine::Object*()> arrowToFollow;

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
    // --- stance panels (set on the scene object; each optional). The per-kind panel: a tap
    // near it while it is up is the panel's; its clip slides it in (played backwards) and
    // out, and the clip's speed remembers which (-1 shown).
    engine::Object* UnitsController = nullptr;
    engine::ui::Widget* unitsControllerAttackButton = nullptr;
    engine::ui::Widget* unitsControllerDefendButton = nullptr;
    engine::Animation* controllerAnimation = nullptr;
    // The single-unit panel beside the selected unit, its small part (the take-control
    // button, only while the side's AI drives the unit) and its connector line.
    engine::Object* unitsController = nullptr;
    engine::ui::Widget* unitControllerAttackButton = nullptr;
    engine::ui::Widget* unitControllerDefendButton = nullptr;
    engine::Object* unitsControllersmall = nullptr;
    engine::ui::Text* unitsControllerName = nullptr;
    engine::ui::Text* allUnitsControllerName = nullptr;
    engine::Object* unitsLine = nullptr;
    // When the single-unit panel last changed sides.
    float lastUnitsLineChange = 0.0f;
    engine::ui::Image* lastUnitIamge = nullptr;
    std::vector<HudUnitButton::Sprites> sprites;

    // --- casting point: on, and a point is being chosen inside the area
    bool selectSkill = false;
    bool isSelecting = false;
    // The battlefield's drag surface, hidden while a point is chosen; the controls.
    engine::Object* ScrollCanvas = nullptr;
    engine::Object* Cancel = nullptr;
    engine::Object* Confirm = nullptr;
    engine::Object* ConfirmButton = nullptr;
    // The scene's casting point; the HUD takes it when it has none of its own.
    SelectSkillCastingPoint* castingPoint = nullptr;
    // The HUD's casting point, else the scene's.
    SelectSkillCastingPoint* CastingPoint() const;

    // --- generals: skins panel, target command, extra handling
    struct SkinByUnit {
        UnitType type = UnitType::NONE;
        std::string skinName;
        engine::Object* object = nullptr;
        engine::ui::Text* num = nullptr;
    };
    engine::Object* unitSkins = nullptr;
    engine::Object* item = nullptr;
    engine::Animator* skinsAnimator = nullptr;
    std::vector<SkinByUnit> skinByUnits;
    bool shouldMoveScreenInSelectAttack = false;
    engine::ui::Image* confirmSelectCooldown = nullptr;
    engine::Object* selectEnemyTime = nullptr;
    engine::Object* archerEffect = nullptr;
    engine::Animator* archerEffectAni = nullptr;
    bool isMoreHandle = false;
    engine::ui::Toggle* moreHandle = nullptr;
    // The marker under a general's commanded target.
    engine::Object* floor = nullptr;
    engine::Object* _miniCamera = nullptr;

    // --- developer keys: one handled and not yet released
    bool debugKeyDown = false;
    // Developer mode: the saved flag "_isInDevMode" (> 0) unless a test installs its own.
    static std::function<bool()> isInDevMode;
    static bool IsInDevMode();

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
    // The per-kind panel: true in a match; offline on tower levels past the first and on
    // campaign levels past the seventh.
    bool ShouldShowUnitsController() const;

    // --- stance labels: "" without a unit, "手控" while the player drives it (single-unit
    // panel only, `type` false), "守塔" at the tower, else the stance's.
    static std::string GetStance(const Unit* unit, bool type);
    // The label of the player's kind: its group's (the first unit not standing alone, or a
    // general), else the last unit standing alone.
    std::string GetStance(UnitType kind) const;
    // The stance panels, late in every frame (also while the battle is paused).
    void UpdateUnitControllerTime();
    // In a match the engine does not advance the per-kind panel's clip: stepped here.
    void UpdateControllerAnimation();
    // How many units the per-kind panel counts for the kind: a general's led units + 1 (0 in
    // its target command), else the player's units of the kind.
    std::int32_t CountForKindPanel(UnitType kind) const;

    // --- direct control: the player takes the selected unit (it rejoins its kind's group);
    // the stick and buttons on (the player drives) or off (the side's AI does).
    void UpdateUnitController();
    void ToggelJoystick(bool flag);
    // The interface part of ToggelJoystick on the owner's device: the stick shown exactly
    // when `flag`; buttons refreshed (on) or the action buttons hidden (off).
    static void ShowJoystick(bool flag);

    // --- a general's target command
    void ConfirmSelectUnitAttack();
    void StartSelectUnitAttack();
    void StopSelectUnitAttack();
    void SelectUnitAttack(Unit* unit);
    void DeselectUnitAttack();
    void SetMoreHandle(bool flag);
    void SelectedEnemyUnit(Unit* unit);
    void UpdateSelectEnemyUnit();

    // --- casting point
    void SetSelectSkillState(bool on);
    void SelectSkillUpdate();
    void OpenSkillConfirm();

    // --- developer keys and test operations
    void DebugControls();
    void UnitNotSelectedControlFixedUpdates();
    void CreateUnit(std::int32_t unit);
    void TestAddGold(std::int32_t gold);
    void TestUpdateTarget();
    void TestTesla();
    void TestSnow();
    void TestAcidRain();
    void TestShield();
    void TestUnitSkinsShow(bool isToggele);
    void TestArcherEffectsShow(bool isToggele);

    void UpdateLastUnitImage();
    void UpdateGeneralMark(Unit* unit, engine::Object* mark);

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
    // The panels' widgets by name in their objects' canvases, and their buttons' actions.
    void BindPanels();
    // A panel object's canvas drawn over its world position.
    void PinPanel(engine::Object* panel) const;
    // The player's list: the local player's units of the local side.
    const std::vector<Unit*>* PlayerUnits() const;
    // The camera work of a general's target command, late in the frame.
    void UpdateGeneralTargetView();
    engine::Object* CastingPointObject() const;

    bool releaseTap_ = false;          // inside PointerUpOnScrollView: the release is the tap
    bool hadMouseSimulation_ = true;   // the input's setting before this battle
    Unit* shownControlsFor_ = nullptr; // the unit whose control panel was last shown
    Unit* deselectSentFor_ = nullptr;  // a dead selected unit whose letting go is sent
    bool bound_ = false;               // the panels' buttons have their actions
};

}  // namespace ardenfall
