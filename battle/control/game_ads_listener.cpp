/*
 * Registers the component under its scene name; the listener's callbacks do nothing.
 */
#include "battle/control/game_ads_listener.h"

#include "engine/core/component_registry.h"

namespace ardenfall {

void GameAdsListener::registerComponents() {
    engine::ComponentRegistry::instance().add<GameAdsListener>("GameAdsListener");
}

}  // namespace ardenfall
