#pragma once
// One spell card of the spell bar: the store item's icon and name, how many the player holds
// and, while the spell last cast from it runs, the radial cooldown fill over it. The card's
// widgets live in the bar's canvas; the card binds them by name under its button:
// "Picture" (an Icon, or a plain Image tinted in the item's colour), "Name", "Count",
// "Cooldown" (radial fill) and "Activated" (shown while cooling down).
#include <cstdint>
#include <memory>

#include "battle/core/match/item_type.h"
#include "engine/ui/fwd.h"
#include "engine/ui/widget_bindings.h"

namespace engine::ui {
class Button;
}

namespace ardenfall {

class Spell;

class InventoryCard {
public:
    engine::ui::Button* button = nullptr;
    engine::ui::Image* picture = nullptr;
    engine::ui::Icon* icon = nullptr;
    engine::ui::Text* name = nullptr;
    engine::ui::Text* count = nullptr;
    engine::ui::Image* cooldownImage = nullptr;
    engine::ui::Widget* activated = nullptr;
    Item item{};
    // The store's flags of the item, taken when the card is made.
    bool isInGameSpell = false;
    bool showEvenIfHaveNone = false;
    // The count the text shows.
    std::int32_t shownCount = 0;

    // Finds the widgets under the card's button.
    void Bind(engine::ui::Button& widget);
    // The widgets a card's button holds.
    static const engine::ui::WidgetBindings<InventoryCard>& Widgets();
    // Each time the card is shown: no marker, an empty fill.
    void OnEnable();
    void AttachSpell(Spell& spell);
    // The spell last cast from the card while it still exists.
    Spell* GetAttachedSpell() const;
    // No spell cooling down on the card.
    bool CanCast() const;
    // The animator's "IsActivated": a spell is stored.
    bool IsActivated() const { return isActivated_; }

    // A cast sent to the match, from the tap until its frame is applied (or, should the
    // frame never come, until `until`, unscaled seconds): the card takes no taps meanwhile.
    void MarkPending(float until) { pendingUntil_ = until; }
    void ClearPending() { pendingUntil_ = -1.0f; }
    bool IsPending(float now) const { return pendingUntil_ >= 0.0f && now < pendingUntil_; }

    // Per frame: the fill follows the spell's remaining ratio.
    void Update();

private:
    Spell* spell_ = nullptr;
    std::shared_ptr<bool> spellAlive_;
    bool isActivated_ = false;
    float pendingUntil_ = -1.0f;
};

}  // namespace ardenfall
