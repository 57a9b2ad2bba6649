#include "engine/ui/canvas_component.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine::ui {

void CanvasComponent::onEnable() {
    if (RenderSystem* s = RenderSystem::of(world())) s->addCanvas(canvas_);
}

void CanvasComponent::onDisable() {
    if (RenderSystem* s = RenderSystem::of(world())) s->removeCanvas(canvas_);
}

}  // namespace engine::ui
