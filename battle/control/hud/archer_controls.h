#pragma once
// The bowmen's control panel. Instead of an attack button the player pulls the bow string:
// a drag on the archer's view sets the draw power by its length and the aim by its
// direction, and letting go shoots. The two skill buttons are the volley general's roll
// and volley command, and one more button makes the camera ride along with the last arrow.
//
// Offline the panel changes the selected archer at once; in a match every change goes out
// as a frame command (BattleCommands) and lands on every device in the same logic frame.
#include <cstdint>

#include "battle/control/hud/hud.h"
#include "engine/core/vec3.h"
#include "engine/render/vec2.h"

namespace engine::ui {
struct PointerEventData;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class Archer;
class Unit;

class ArcherControls : public Controls {
public:
    // The panel the HUD shows for the bow kinds (the last one started); the camera and the
    // bow's release reach it through here.
    static ArcherControls* instance;
    // True from the start to the end of a bow drag (the best-moment screenshot waits).
    static bool IsControled;
    // The arrow the camera should follow now: `arrow` while the follow button is held and
    // the panel is active and enabled; null otherwise or without a panel.
    static engine::Object* ArrowToFollow();

    // --- fields (after those of Controls) ---
    engine::Vec3 attackButtonOrigin{};
    engine::Vec2 startDrawPosition{};
    engine::Vec2 currentPosition{};
    // The follow-the-arrow button; shown while `arrow` is set.
    engine::Object* arrowCam = nullptr;
    // The arrow the camera follows; cleared once its object is no longer active.
    engine::Object* arrow = nullptr;
    bool arrowMouseDown = false;
    bool isABowDraw = false;
    float _power = 0.0f;
    double _lastTapTime = -1000.0;
    // The widget that takes the bow drags (the archer's view) and the follow button's widget;
    // found by name on the HUD's canvas when not set.
    engine::ui::Widget* archerView = nullptr;
    engine::ui::Widget* arrowCamWidget = nullptr;

    bool IsABowDraw() const { return isABowDraw; }
    void IsABowDraw(bool value) { isABowDraw = value; }

    // The "ArcherControls" scene component; idempotent.
    static void registerComponents();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void FixedUpdateLogic() override;
    // The base's buttons, but the bow string takes the attack button's place: it stays hidden.
    void UpdateButtons() override;

    // The selected unit is of a bow kind.
    static bool IsArcher();
    static bool IsArcherKind(UnitType type);

    // --- the drag on the archer's view ---
    void OnBeginDrag(const engine::ui::PointerEventData& event);
    void OnDrag(const engine::ui::PointerEventData& event);
    void OnDragEnd(const engine::ui::PointerEventData& event);
    // A release on the archer's view: a second one within 0.6 s moves the selection.
    void PointerUpOnArcherView(const engine::ui::PointerEventData& event);
    // The follow button held and let go.
    void OnPointerDown() { arrowMouseDown = true; }
    void OnPointerUp() { arrowMouseDown = false; }
    // The release of a drag.
    void DragOver();
    // Keeps the archer's draw and aim in step with the drag.
    void UpdateTouchPosition();
    void UpdatePullBack(engine::Vec2 start, engine::Vec2 position) {}

    // A drag's outcome from its screen vector (pointer − start, pixels) and the facing before it.
    struct Pull {
        float facing = 1.0f;  // the archer faces right (1) or left (-1)
        float power = 0.0f;   // 0..1
        float aim = 0.0f;     // degrees, -90..90
    };
    static Pull PullOf(engine::Vec2 v, float facing, float screenWidth);

    // The arrow of a shot of the local player's selected archer (the bow kind calls it).
    void ArrowLaunched(engine::Object* launched);

private:
    // The move step of a drag.
    void DragMove(engine::Vec2 pointer);
    // The selected unit when it is a living bow kind, as an Archer (null otherwise).
    static Archer* SelectedArcher();
    void BindArcherWidgets();
    // The volley general's roll (first skill) and volley (second).
    void GeneralSkills(Archer& archer);
    void DriveByKeys(Unit& unit);
    // The skill buttons' states at the last fixed step.
    bool lastSkillDown_ = false, lastSkillDown2_ = false;
    // In a match: a roll or volley sent and not yet applied; the level aim sent; the last
    // held power noted; the facing of the drag (battle state changes only by command).
    bool rollPending_ = false, targetPending_ = false;
    bool aimZeroSent_ = false;
    float lastHeldPowerSent_ = -1.0f;
    float dragFacing_ = 1.0f;
    engine::Vec3 lastKeyRun_{};
    bool keyRunSent_ = false;
};

}  // namespace ardenfall
