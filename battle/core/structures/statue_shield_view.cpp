/*
 * Each update compares the statue's living, shielded state with the dome and toggles the dome only
 * when the two differ.
 */
#include "battle/core/structures/statue_shield_view.h"

#include "battle/core/structures/statue.h"
#include "engine/core/object.h"

namespace ardenfall {

void StatueShieldView::start() {
    statue_ = getComponent<Statue>();
    // Sets the dome right before the first regular update.
    update();
}

bool StatueShieldView::IsShown() const { return dome && dome->activeSelf(); }

void StatueShieldView::update() {
    if (!dome) return;
    const bool up = statue_ && !statue_->IsDead() && statue_->IsShieldActivated();
    if (dome->activeSelf() != up) dome->setActive(up);
}

}  // namespace ardenfall
