#pragma once
// Small helpers shared by the user interface's files (user_interface*.cpp); not for other users.
#include <string>

#include "battle/control/hud/joystick.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"

namespace ardenfall::user_interface_detail {

inline constexpr int kLeftButton = static_cast<int>(engine::MouseButton::Left);

// Offline the engine's time scale 0 (pause) stops the battle input; a match never pauses.
inline bool InputRuns(const engine::World& world) {
    return world.time().timeScale() != 0.0f || MatchManager::instance().isOnMatch;
}

// How far from the screen's centre the steered unit may be, as shares of the screen width
// (the right-hand buttons begin at about 70 % of the width, the stick ends at about 13 %).
inline constexpr float kSteeredRightmost = 0.12f;
inline constexpr float kSteeredLeftmost = 0.25f;

inline bool IsGeneralKind(UnitType t) { return t == UnitType::ZOZODO || t == UnitType::KORUVES || t == UnitType::DERAROV; }

inline bool IsAlive(const Unit* u) { return u && !u->isDestroyed() && !u->IsDead(); }

inline void SetActive(engine::Object* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

inline void SetInteractable(engine::ui::Widget* w, bool on) {
    if (w) w->interactable = on;
}

inline void SetText(engine::ui::Text* t, const std::string& text) {
    if (t && t->text != text) t->text = text;
}

// The stick shows or hides with its object and its widgets on the panel's canvas (its base,
// its knob and the area they sit in).
inline void SetStickShown(Joystick& stick, bool on) {
    SetActive(&stick.gameObject(), on);
    for (engine::ui::Widget* w : {stick.joystickBacking, stick.joystick})
        if (w) w->active = on;
    engine::ui::Widget* area = stick.joystick ? stick.joystick->parent() : nullptr;
    if (area && !dynamic_cast<engine::ui::Canvas*>(area)) area->active = on;
}

}  // namespace ardenfall::user_interface_detail
