/*
 * Spawns a bolt from the template once at start and sets its two ends.
 */
#include "startup/effects/lightning_on_unit.h"

#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "startup/effects/lightning.h"

namespace ardenfall {

void LightningOnUnit::start() {
    if (!lightningPrefab || !unit) return;
    engine::Object& bolt = engine::Object::instantiate(*lightningPrefab, &transform());
    bolt.transform().setLocalPosition({0, 0, 0});
    if (auto* lightning = bolt.getComponent<Lightning>()) {
        const engine::Vec3 from = transform().position();
        // At (2, 3, 0) with a height of 1.5 the bolt ends at (2, 4.5, 0).
        lightning->Create(from, from + engine::Vec3{0, 1, 0} * unit->GetHeight());
    }
}

}  // namespace ardenfall
