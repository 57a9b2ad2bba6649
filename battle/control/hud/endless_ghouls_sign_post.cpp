/*
 * Registers the marker under its scene name; the component adds no behaviour of its own.
 */
#include "battle/control/hud/endless_ghouls_sign_post.h"

#include "engine/core/component_registry.h"

namespace ardenfall {

void EndlessGhoulsSignPost::registerComponents() {
    engine::ComponentRegistry::instance().add<EndlessGhoulsSignPost>("EndlessGhoulsSignPost");
}

}  // namespace ardenfall
