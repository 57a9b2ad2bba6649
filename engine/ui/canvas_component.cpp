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

void CanvasComponent::setWidgets(WidgetTree widgets) {
    while (!canvas_.children().empty()) canvas_.release(*canvas_.children().back());
    widgets_ = std::move(widgets);
    widgets_.instantiate(canvas_);
}

Widget* CanvasRootOf(const Component& c) {
    auto* canvas = c.getComponent<CanvasComponent>();
    return canvas ? &canvas->canvas() : nullptr;
}

Widget* CanvasWidgetAt(const Component& c, std::string_view path) {
    auto* canvas = c.getComponent<CanvasComponent>();
    return canvas && !path.empty() ? canvas->canvas().find(path) : nullptr;
}

}  // namespace engine::ui
