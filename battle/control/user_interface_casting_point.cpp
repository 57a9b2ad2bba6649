// Choosing the point a skill is cast at.
#include "battle/control/user_interface.h"

#include "battle/control/hud/hud.h"
#include "battle/control/select_skill_casting_point.h"
#include "battle/control/user_interface_detail.h"
#include "battle/core/field/battlefield_presenter.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace ardenfall {

using namespace user_interface_detail;

// --- casting point

SelectSkillCastingPoint* UserInterface::CastingPoint() const {
    if (Hud::Instance && Hud::Instance->selectSkillCastingPoint) return Hud::Instance->selectSkillCastingPoint;
    return castingPoint;
}

engine::Object* UserInterface::CastingPointObject() const {
    SelectSkillCastingPoint* point = CastingPoint();
    // A missing point gives null, which SetActive ignores, so callers can pass the result straight
    // on.
    return point ? &point->gameObject() : nullptr;
}

// Switching on shows the point and Cancel but leaves ScrollCanvas alone; SelectSkillUpdate hides
// that once the pointer is inside the area. Switching off must therefore bring ScrollCanvas back,
// or the battlefield could no longer be dragged.
void UserInterface::SetSelectSkillState(bool on) {
    selectSkill = on;
    if (on) {
        SetActive(CastingPointObject(), true);
        SetActive(Cancel, true);
        return;
    }
    isSelecting = false;
    SetActive(ScrollCanvas, true);
    SetActive(Cancel, false);
    SetActive(CastingPointObject(), false);
}

void UserInterface::SelectSkillUpdate() {
    SelectSkillCastingPoint* point = CastingPoint();
    const engine::Input* in = engine::Input::current();
    const engine::Camera* cam = MainCamera();
    if (!point || !in || !cam) return;
    // While Confirm shows, the chosen point is frozen: later pointer movement must not shift it
    // before the player decides.
    if (Confirm && Confirm->activeSelf()) return;
    const engine::Vec2 at = cam->screenBottomLeftToWorld(PointerScreen());
    const bool touch = in->touchCount() > 0;
    // Without a touch the phase is only a filler; each test below reads the mouse button instead.
    const engine::TouchPhase phase = touch ? in->getTouch(0).phase : engine::TouchPhase::Stationary;
    const bool inHeight = at.y > BattlefieldPresenter::BattlefieldBottom && at.y < BattlefieldPresenter::BattlefieldTop;
    // The bounds are strict, so a pointer exactly on min or max counts as outside.
    if (at.x > point->min && at.x < point->max && inHeight) {
        SetActive(ScrollCanvas, false);
        isSelecting = true;
        const bool released = touch ? phase == engine::TouchPhase::Ended : in->getMouseButtonUp(kLeftButton);
        if (released) {
            point->SelectPosition(at.x, at.y);
            SetActive(Confirm, true);
            if (ConfirmButton) {
                const engine::Vec3 p = ConfirmButton->transform().position();
                // The button goes to the column of the chosen point at the battlefield's top edge
                // and keeps its own depth.
                ConfirmButton->transform().setPosition({at.x, BattlefieldPresenter::BattlefieldTop, p.z});
                PinPanel(Confirm);
            }
            return;
        }
        const bool dragging = touch ? phase == engine::TouchPhase::Moved : in->getMouseButton(kLeftButton);
        if (dragging) point->SelectPosition(at.x, at.y);
        return;
    }
    const bool pressed = touch ? phase == engine::TouchPhase::Began : in->getMouseButtonDown(kLeftButton);
    if (pressed) {
        // Outside the area the battlefield can be dragged again.
        SetActive(ScrollCanvas, true);
        isSelecting = false;
        return;
    }
    // Left or right of the area and without a new press, the point still gets the pointer's x,
    // while isSelecting and ScrollCanvas keep their state.
    if (inHeight) point->SelectPosition(at.x, at.y);
}

void UserInterface::OpenSkillConfirm() {
    if (SelectSkillCastingPoint* point = CastingPoint())
        point->CastingSkill();
    // This comes after the cast because it deactivates the casting point's object.
    SetSelectSkillState(false);
}

}  // namespace ardenfall
