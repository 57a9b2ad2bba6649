#pragma once
// A screen's widgets named once: the path of each in its scene or template, the widget type
// it must be and the member that holds it. The screen binds from the table, and a test checks
// the same table against the scene file, so a renamed widget fails a test, not a player.
//
//     const WidgetBindings<Panel> kPanel{{
//         {"Header/Title", &Panel::title},
//         {"BackButton", &Panel::back},
//     }};
//     kPanel.bind(canvas.canvas(), *this);
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ui/fwd.h"
#include "engine/ui/widget.h"

namespace engine::ui {

class Button;

// How a message names the kind of widget a binding asks for.
template <class W>
constexpr const char* WidgetKindName() {
    if constexpr (std::is_same_v<W, Image>) return "Image";
    else if constexpr (std::is_same_v<W, Text>) return "Text";
    else if constexpr (std::is_same_v<W, Button>) return "Button";
    else if constexpr (std::is_same_v<W, Icon>) return "Icon";
    else return "widget";
}

template <class Owner>
class WidgetBindings {
public:
    struct Binding {
        template <class W>
        Binding(const char* widgetPath, W* Owner::*member, bool isRequired = true)
            : path(widgetPath),
              kind(WidgetKindName<W>()),
              required(isRequired),
              assign([widgetPath, member](const Widget& root, Owner* owner) {
                  W* widget = root.template findAs<W>(widgetPath);
                  if (owner) owner->*member = widget;
                  return widget != nullptr;
              }) {}

        std::string path;
        const char* kind;
        // An optional widget is one that only some of the trees bound hold.
        bool required;
        // Sets the member (when an owner is given); false when the tree has no such widget.
        std::function<bool(const Widget&, Owner*)> assign;
    };

    WidgetBindings(std::initializer_list<Binding> bindings) : bindings_(bindings) {}

    // Fills every member from the tree (null where it has no such widget, or one of another
    // type) and returns the required bindings it lacks.
    std::vector<const Binding*> bind(const Widget& root, Owner& owner) const { return run(root, &owner); }
    // The required bindings the tree lacks, without binding anything.
    std::vector<const Binding*> missing(const Widget& root) const { return run(root, nullptr); }

    const std::vector<Binding>& bindings() const { return bindings_; }

private:
    std::vector<const Binding*> run(const Widget& root, Owner* owner) const {
        std::vector<const Binding*> lacking;
        for (const Binding& b : bindings_)
            if (!b.assign(root, owner) && b.required) lacking.push_back(&b);
        return lacking;
    }

    std::vector<Binding> bindings_;
};

}  // namespace engine::ui
