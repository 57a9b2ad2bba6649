/*
 * Places a pooled effect for the battle under control. The visibility test comes before the pool
 * lookup, so an off-screen request takes no instance.
 */
#include "startup/cache/effects_spawner.h"

#include "battle/core/battle.h"
#include "battle/core/field/render_layer.h"
#include "engine/core/object.h"
#include "engine/render/renderer.h"
#include "startup/cache/pools.h"

namespace ardenfall {

engine::Object* EffectsSpawner::SpawnEffect(const std::string& effectName, float /*sortingOrder*/,
                                            engine::Vec3 location, const std::string& layer) {
    // Without a battle (and its camera) nothing can be seen.
    Battle* battle = Battle::Controlled();
    if (!battle || !battle->controller->IsOnScreen(location.x, location.y, location.z)) return nullptr;
    // GetEffect returns the instance already active; whoever ends the effect must deactivate it,
    // or the pool cannot reuse it.
    engine::Object* effect = Pools::GetEffect(effectName);
    if (!effect) return nullptr;
    if (auto* renderer = effect->getComponent<engine::Renderer>()) renderer->setSortingLayer(layer);
    effect->transform().setPosition(location);
    // Depth follows height, so this must come after setPosition.
    RenderLayer::SetRenderLayer(effect, nullptr, 0.0f);
    return effect;
}

}  // namespace ardenfall
