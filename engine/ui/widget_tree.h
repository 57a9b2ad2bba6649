#pragma once
// Widgets declared in data (a canvas's "widgets" in a template or scene file), kept as
// prototypes outside any canvas. A canvas copies them each time it is made, so every
// instance of a template gets its own widgets. The format is in widget_reader.h.
#include <memory>
#include <vector>

#include "engine/ui/fwd.h"
#include "engine/ui/widget.h"

namespace engine::ui {

struct WidgetNode {
    const WidgetType* type = nullptr;
    std::unique_ptr<Widget> prototype;  // holds the fields; its children are `children`
    std::vector<WidgetNode> children;
};

// A list of declared widgets; copies share the same prototypes.
class WidgetTree {
public:
    WidgetTree() = default;
    explicit WidgetTree(std::vector<WidgetNode> roots);

    const std::vector<WidgetNode>& roots() const;
    bool empty() const { return roots().empty(); }
    // Makes live copies of the widgets (with their children) at the end of `parent`'s children.
    void instantiate(Widget& parent) const;

private:
    std::shared_ptr<const std::vector<WidgetNode>> roots_;
};

}  // namespace engine::ui
