/*
 * Presents the units queued on the running battle one at a time, with the enable event as the
 * step: an activation with units queued takes the first off the queue and switches on its widgets.
 * Closing with units left turns the object off and on again to get the next step; closing with
 * none left quits through the controller. The queue lives in the battle as plain integers and the
 * static helpers convert to and from the enum, so units must be queued before the popup is
 * activated.
 */
#include "battle/control/hud/unit_unlocked.h"

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_widgets.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"

namespace ardenfall {

void UnitUnlocked::registerComponents() {
    engine::ComponentRegistry::instance().add<UnitUnlocked>("UnitUnlocked");
}

void UnitUnlocked::awake() {
    BindWidgets();
    // A popup placed in the battle scene is the HUD's unless the HUD was given one.
    if (Hud* hud = Hud::Instance; hud && !hud->unitUnlockedMenu) {
        hud->unitUnlockedMenu = &gameObject();
        hud->unitUnlocked = this;
    }
}

void UnitUnlocked::BindWidgets() {
    engine::Object& o = gameObject();
    const auto bind = [&o](std::vector<engine::ui::Widget*>& list, const char* name) {
        // A list that already holds widgets is kept, so binding again adds no duplicates. A name
        // that is not found leaves its list empty, and that unit is then presented without a
        // panel.
        if (!list.empty()) return;
        if (engine::ui::Widget* w = hud_widgets::Find(o, name)) list.push_back(w);
    };
    bind(unlockedArcherStuff, "UnlockedArcher");
    bind(unlockedCastleArcherStuff, "UnlockedCastleArcher");
    bind(unlockedZazevovaroStuff, "UnlockedZazevovaro");
    bind(unlockedRaruzezeStuff, "UnlockedRaruzeze");
    bind(unlockedDorururuStuff, "UnlockedDorururu");
    bind(unlockedGiantStuff, "UnlockedGiant");
    // The handler may be added only once: with two, a single press would close twice and skip a
    // unit. The flag is set only when the button was found, so a later call can still bind it.
    if (bound_) return;
    if (auto* button = dynamic_cast<engine::ui::Button*>(hud_widgets::Find(o, "Continue"))) {
        button->onClick.push_back([this] { Close(); });
        bound_ = true;
    }
}

std::vector<engine::ui::Widget*>& UnitUnlocked::StuffOf(UnitType type) {
    switch (type) {
        case UnitType::ARCHER: return unlockedArcherStuff;
        case UnitType::CASTLE_ARCHER: return unlockedCastleArcherStuff;
        case UnitType::ZAZEVOVARO: return unlockedZazevovaroStuff;
        case UnitType::RARUZEZE: return unlockedRaruzezeStuff;
        case UnitType::DORURURU: return unlockedDorururuStuff;
        case UnitType::GIANT: return unlockedGiantStuff;
    }
    // Reached by a number outside the enum, which the unchecked cast from the queue lets through:
    // a queued 9 shows the archer's widgets while `shown` becomes 9.
    return unlockedArcherStuff;
}

std::deque<UnitUnlocked::UnitType> UnitUnlocked::unitsToUnlock() {
    std::deque<UnitType> queued;
    for (std::int32_t n : Battle::Current().unitsToUnlock) queued.push_back(static_cast<UnitType>(n));
    return queued;
}

void UnitUnlocked::AddUnitToUnlock(UnitType type) {
    Battle::Current().unitsToUnlock.push_back(static_cast<std::int32_t>(type));
}

void UnitUnlocked::ClearUnitsToUnlock() { Battle::Current().unitsToUnlock.clear(); }

void UnitUnlocked::onEnable() {
    std::deque<std::int32_t>& queue = Battle::Current().unitsToUnlock;
    hud_widgets::TranslateLabel(gameObject(), "Heading", "New unit unlocked!");
    hud_widgets::TranslateLabel(gameObject(), "ContinueLabel", "Continue");
    if (queue.empty()) {
        // The HUD's popup object is the one the HUD opens; without a HUD, this one.
        const Hud* hud = Hud::Instance;
        engine::Object* popup = hud && hud->unitUnlockedMenu ? hud->unitUnlockedMenu : &gameObject();
        popup->setActive(false);
        return;
    }
    // The widgets of the unit shown before are still on, so all lists go off before one goes on.
    for (auto* list : {&unlockedArcherStuff, &unlockedCastleArcherStuff, &unlockedZazevovaroStuff,
                       &unlockedRaruzezeStuff, &unlockedDorururuStuff, &unlockedGiantStuff})
        for (engine::ui::Widget* w : *list)
            if (w) w->active = false;
    const auto next = static_cast<UnitType>(queue.front());
    // Taken off before it is shown, so the queue is already empty while the last unit is up. With
    // {0, 5} queued, the archer shows and leaves {5}, the first press shows the giant and leaves
    // {}, and the second press quits.
    queue.pop_front();
    for (engine::ui::Widget* w : StuffOf(next))
        if (w) w->active = true;
    shown = static_cast<std::int32_t>(next);
}

void UnitUnlocked::Close() {
    if (Battle::Current().unitsToUnlock.empty()) {
        if (GameController::Instance) GameController::Instance->Quit();
        return;
    }
    // Off and on again makes onEnable run, which presents the next unit.
    gameObject().setActive(false);
    gameObject().setActive(true);
}

}  // namespace ardenfall
