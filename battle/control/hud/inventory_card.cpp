/*
 * Ties a card's widgets to the spell last cast from it. Bind fills the widget pointers,
 * AttachSpell stores the spell with its life token, and Update copies the remaining cooldown ratio
 * to the fill for as long as GetAttachedSpell returns a spell.
 */
#include "battle/control/hud/inventory_card.h"

#include "battle/core/spells/spell.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ardenfall {

const engine::ui::WidgetBindings<InventoryCard>& InventoryCard::Widgets() {
    // The picture is an icon on the spell bar's cards and a plain picture, which takes only a
    // colour, elsewhere: a card holds one of the two.
    static const engine::ui::WidgetBindings<InventoryCard> bindings{{
        {"Picture", &InventoryCard::picture, false},
        {"Picture", &InventoryCard::icon, false},
        {"Name", &InventoryCard::name},
        {"Count", &InventoryCard::count},
        {"Cooldown", &InventoryCard::cooldownImage},
        {"Activated", &InventoryCard::activated},
    }};
    return bindings;
}

void InventoryCard::Bind(engine::ui::Button& widget) {
    button = &widget;
    Widgets().bind(widget, *this);
}

void InventoryCard::OnEnable() {
    if (activated) activated->active = false;
    if (cooldownImage) cooldownImage->fillAmount = 0.0f;
}

void InventoryCard::AttachSpell(Spell& spell) {
    spell_ = &spell;
    spellAlive_ = spell.lifeToken();
    // Ends the wait begun by MarkPending; otherwise IsPending would stay true until its time
    // limit.
    ClearPending();
    if (activated) activated->active = true;
}

Spell* InventoryCard::GetAttachedSpell() const {
    // The life token is read before the spell pointer is followed: the spell may have been freed
    // since it was attached.
    if (!spell_ || !spellAlive_ || !*spellAlive_ || spell_->gameObject().isDestroyed()) return nullptr;
    return spell_;
}

bool InventoryCard::CanCast() const {
    const Spell* spell = GetAttachedSpell();
    return !spell || spell->GetCooldownRatioRemaining() <= 0.0f;
}

void InventoryCard::Update() {
    const Spell* spell = GetAttachedSpell();
    isActivated_ = spell != nullptr;
    if (!spell) return;
    const float fill = spell->GetCooldownRatioRemaining();
    if (cooldownImage) cooldownImage->fillAmount = fill;
    if (activated) activated->active = fill > 0.0f;
}

}  // namespace ardenfall
