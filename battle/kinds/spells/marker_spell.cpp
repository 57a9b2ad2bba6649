/*
 * Counts the steps a spell receives, passing start, update and destruction on to Spell but not the
 * fixed step.
 */
#include "battle/kinds/spells/marker_spell.h"

#include "engine/core/component_registry.h"
#include "engine/core/reset_registry.h"

namespace ardenfall {

void MarkerSpell::start() {
    Spell::start();
    ++starts;
}

void MarkerSpell::UpdateLogic() {
    ++updates;
    Spell::UpdateLogic();
}

void MarkerSpell::FxiedUpdateLogic() {
    ++fixedUpdates;
    // Only start raises starts, so zero here means the start step is still to come.
    if (starts == 0) ++fixedUpdatesBeforeStart;
}

void MarkerSpell::onDestroy() {
    ++ended;
    Spell::onDestroy();
}

namespace {
// The count is shared by all markers and outlives them, so it needs an explicit reset.
const engine::ResetRegistrar resetEntry("MarkerSpell", [] { MarkerSpell::ended = 0; });
}  // namespace

void MarkerSpell::registerComponents() {
    engine::ComponentRegistry::instance().add<MarkerSpell>("MarkerSpell").base<Spell>();
}

}  // namespace ardenfall
