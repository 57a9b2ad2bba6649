#pragma once
// Puts an interface canvas on an object: while enabled, the world's render system draws
// it over the cameras and routes pointers to it. The widget tree lives in canvas(); in
// templates and scene files it is the "Canvas" component, its widgets declared in its
// "widgets" field (widget_reader.h).
#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widget_tree.h"

namespace engine::ui {

class CanvasComponent : public Component {
public:
    Canvas& canvas() { return canvas_; }
    const Canvas& canvas() const { return canvas_; }
    void onEnable() override;
    void onDisable() override;

    // The declared widgets. Setting them replaces the canvas's widgets with fresh copies;
    // a copy of the component (a template's instance) makes its own.
    const WidgetTree& widgets() const { return widgets_; }
    void setWidgets(WidgetTree widgets);

private:
    Canvas canvas_;
    WidgetTree widgets_;
};

// The widget tree of the canvas on c's object; null where that object has no canvas.
Widget* CanvasRootOf(const Component& c);
// The widget at path on the canvas of c's object; null for an empty path (a field left
// unset in a scene names no widget), no canvas, or no widget there.
Widget* CanvasWidgetAt(const Component& c, std::string_view path);

}  // namespace engine::ui
