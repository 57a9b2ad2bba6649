#pragma once
// The data form of interface widgets: a canvas in a template or scene file declares its
// widget tree in the "Canvas" component's "widgets" field.
//
//   {"type": "Canvas", "fields": {"referenceResolution": [1280, 720], "widgets": [
//     {"type": "Text", "name": "Title", "text": "ARDENFALL", "color": "#ecd6a0",
//      "rect": {"anchor": [0.5, 0.62], "size": [900, 120]},
//      "style": {"size": 88, "align": "center", "verticalAlign": "middle", "outline": 3}},
//     {"type": "Image", "name": "Bar", "rect": {"anchor": [0.5, 0.1], "size": [800, 30]},
//      "children": [{"type": "Image", "name": "Fill", "fillMethod": "horizontal",
//                    "rect": {"anchor": "stretch", "offsetMin": [4, 4], "offsetMax": [-4, -4]}}]}]}}
//
// An entry has a "type" (a registered widget type), an optional "name" (how code finds the
// widget with Widget::find; unique among its siblings) and optional "children"; its other
// keys are fields of the type and its bases:
//   every widget  "rect", "active", "raycastTarget", "alpha", "blocksRaycasts",
//                 "interactable", "clipChildren"
//   Image         "color", "fillMethod" ("none"|"horizontal"|"vertical"|"radial360"),
//                 "fillAmount", "fillOrigin", "fillClockwise", "outline"
//   Text          "color", "text", "style"
//   Button        the Image fields and "colors" {"normal", "highlighted", "pressed", "disabled"}
//   HorizontalLayout / VerticalLayout  "padding", "childAlignment", "spacing"
//   GridLayout    "padding", "childAlignment", "cellSize", "spacing" [x, y], "constraintCount"
// Values:
//   rect     {"anchor": [x, y] | "stretch", "anchorMin", "anchorMax", "pivot", "position",
//             "size", "scale"}, or "offsetMin" / "offsetMax" (the corners' offsets from the
//             anchors) instead of position and size. "stretch" spans the parent with no
//             margin; otherwise the rect starts centred, 100 x 100.
//   style    {"size", "align" ("left"|"center"|"right"), "verticalAlign" ("top"|"middle"|
//             "bottom"), "wrap", "richText", "outline", "outlineColor", "lineSpacing"};
//             a label's colour is its "color"
//   outline  {"color", "distance": [x, y] (canvas units), "enabled"}: the shape repeated
//             behind itself, shifted by (±x, ±y), in the colour; on unless "enabled" is
//             false (code turns it on and moves it later, e.g. a pulsing highlight)
//   padding  a number for all sides, or {"left", "right", "top", "bottom"}
//   childAlignment  "upperLeft" .. "lowerRight"
//   colours and vectors as in engine/render/render_fields.h
// An unknown type, key or value fails the whole document, naming the widget's path.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/render/render_fields.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_tree.h"

namespace engine::ui {

struct WidgetField {
    std::string name;
    std::function<Status(Widget&, const nlohmann::json&, FieldContext&)> set;
    std::function<nlohmann::json(const Widget&)> get;
    std::function<void(Widget& to, const Widget& from)> copy;
};

// One widget class: its name in data (empty for a base that data cannot name), how to
// make one, and its fields (with those of the registered base).
struct WidgetType {
    std::string name;
    const WidgetType* base = nullptr;
    std::unique_ptr<Widget> (*create)(std::string name) = nullptr;
    std::vector<WidgetField> fields;

    const WidgetField* field(std::string_view fieldName) const;
};

namespace detail {
template <class T>
WidgetType& widgetTypeOf() {
    static_assert(std::is_base_of_v<Widget, T>);
    static WidgetType type = [] {
        WidgetType t;
        if constexpr (std::is_constructible_v<T, std::string> && !std::is_abstract_v<T>)
            t.create = [](std::string name) -> std::unique_ptr<Widget> { return std::make_unique<T>(std::move(name)); };
        return t;
    }();
    return type;
}
}  // namespace detail

template <class T>
class WidgetTypeBuilder {
public:
    explicit WidgetTypeBuilder(WidgetType& type) : type_(type) {}

    template <class Base>
    WidgetTypeBuilder& base() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
        type_.base = &detail::widgetTypeOf<Base>();
        return *this;
    }

    // A data member of T (or of a base of T), read and written by its FieldCodec.
    template <class C, class M>
    WidgetTypeBuilder& field(std::string fieldName, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        WidgetField f;
        f.name = std::move(fieldName);
        f.set = [member](Widget& w, const nlohmann::json& j, FieldContext& ctx) -> Status {
            T& t = static_cast<T&>(w);
            M value = t.*member;
            if (Status s = FieldCodec<M>::read(j, value, ctx); !s) return s;
            t.*member = std::move(value);
            return {};
        };
        f.get = [member](const Widget& w) { return FieldCodec<M>::write(static_cast<const T&>(w).*member); };
        f.copy = [member](Widget& to, const Widget& from) {
            static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
        };
        for (auto& existing : type_.fields)
            if (existing.name == f.name) {
                existing = std::move(f);
                return *this;
            }
        type_.fields.push_back(std::move(f));
        return *this;
    }

private:
    WidgetType& type_;
};

// Widget classes by name, for the "type" of a widget entry. Register each once at start-up
// (idempotent, like the component registry).
class WidgetRegistry {
public:
    static WidgetRegistry& instance();

    // T, made from data under `name`.
    template <class T>
    WidgetTypeBuilder<T> add(std::string name) {
        WidgetType& type = detail::widgetTypeOf<T>();
        if (!type.name.empty() && type.name != name) byName_.erase(type.name);
        type.name = std::move(name);
        byName_[type.name] = &type;
        return WidgetTypeBuilder<T>(type);
    }
    // T as a base whose fields others inherit; data cannot name it.
    template <class T>
    WidgetTypeBuilder<T> shared() {
        return WidgetTypeBuilder<T>(detail::widgetTypeOf<T>());
    }
    const WidgetType* find(std::string_view name) const;

private:
    std::map<std::string, const WidgetType*, std::less<>> byName_;
};

// Registers the engine's widget classes and the "Canvas" component (idempotent).
void registerUiComponents();

// Reads a "widgets" list; errors name the widget's path inside the list.
Result<WidgetTree> readWidgetTree(const nlohmann::json& list, FieldContext& context);
// The list back in the data form, every field written out.
nlohmann::json writeWidgetTree(const WidgetTree& tree);

// Enums written by name; specialise with a `values` list of {name, value} pairs.
template <class E>
struct EnumNames;

template <class E>
struct NamedEnumCodec {
    static Status read(const nlohmann::json& j, E& out, FieldContext&) {
        if (j.is_string())
            for (const auto& [n, v] : EnumNames<E>::values)
                if (j.get_ref<const std::string&>() == n) {
                    out = v;
                    return {};
                }
        std::string names;
        for (const auto& [n, v] : EnumNames<E>::values)
            names += (names.empty() ? "\"" : ", \"") + std::string(n) + "\"";
        return fail("expected one of " + names);
    }
    static nlohmann::json write(E value) {
        for (const auto& [n, v] : EnumNames<E>::values)
            if (v == value) return std::string(n);
        return nullptr;
    }
};

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> values[] = {{"none", FillMethod::None},
                                                                    {"horizontal", FillMethod::Horizontal},
                                                                    {"vertical", FillMethod::Vertical},
                                                                    {"radial360", FillMethod::Radial360}};
};

template <>
struct EnumNames<ScaleMode> {
    static constexpr std::pair<const char*, ScaleMode> values[] = {
        {"constantPixelSize", ScaleMode::ConstantPixelSize}, {"scaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
};

template <>
struct EnumNames<ChildAlignment> {
    static constexpr std::pair<const char*, ChildAlignment> values[] = {
        {"upperLeft", ChildAlignment::UpperLeft},       {"upperCenter", ChildAlignment::UpperCenter},
        {"upperRight", ChildAlignment::UpperRight},     {"middleLeft", ChildAlignment::MiddleLeft},
        {"middleCenter", ChildAlignment::MiddleCenter}, {"middleRight", ChildAlignment::MiddleRight},
        {"lowerLeft", ChildAlignment::LowerLeft},       {"lowerCenter", ChildAlignment::LowerCenter},
        {"lowerRight", ChildAlignment::LowerRight}};
};

template <>
struct EnumNames<TextAlign> {
    static constexpr std::pair<const char*, TextAlign> values[] = {
        {"left", TextAlign::Left}, {"center", TextAlign::Center}, {"right", TextAlign::Right}};
};

template <>
struct EnumNames<TextVerticalAlign> {
    static constexpr std::pair<const char*, TextVerticalAlign> values[] = {
        {"top", TextVerticalAlign::Top}, {"middle", TextVerticalAlign::Middle}, {"bottom", TextVerticalAlign::Bottom}};
};

}  // namespace engine::ui

namespace engine {

template <>
struct FieldCodec<ui::FillMethod> : ui::NamedEnumCodec<ui::FillMethod> {
    static constexpr const char* name = "fill method";
};

template <>
struct FieldCodec<ui::ScaleMode> : ui::NamedEnumCodec<ui::ScaleMode> {
    static constexpr const char* name = "scale mode";
};

template <>
struct FieldCodec<ui::ChildAlignment> : ui::NamedEnumCodec<ui::ChildAlignment> {
    static constexpr const char* name = "child alignment";
};

template <>
struct FieldCodec<ui::RectTransform> {
    static constexpr const char* name = "rect";
    static Status read(const nlohmann::json& j, ui::RectTransform& out, FieldContext& ctx);
    static nlohmann::json write(const ui::RectTransform& r);
};

template <>
struct FieldCodec<TextStyle> {
    static constexpr const char* name = "text style";
    static Status read(const nlohmann::json& j, TextStyle& out, FieldContext& ctx);
    static nlohmann::json write(const TextStyle& s);
};

template <>
struct FieldCodec<ui::Padding> {
    static constexpr const char* name = "padding";
    static Status read(const nlohmann::json& j, ui::Padding& out, FieldContext& ctx);
    static nlohmann::json write(const ui::Padding& p);
};

template <>
struct FieldCodec<ui::ColorBlock> {
    static constexpr const char* name = "colour block";
    static Status read(const nlohmann::json& j, ui::ColorBlock& out, FieldContext& ctx);
    static nlohmann::json write(const ui::ColorBlock& c);
};

template <>
struct FieldCodec<ui::Outline> {
    static constexpr const char* name = "outline";
    static Status read(const nlohmann::json& j, ui::Outline& out, FieldContext& ctx);
    static nlohmann::json write(const ui::Outline& o);
};

template <>
struct FieldCodec<ui::WidgetTree> {
    static constexpr const char* name = "widgets";
    static Status read(const nlohmann::json& j, ui::WidgetTree& out, FieldContext& ctx);
    static nlohmann::json write(const ui::WidgetTree& tree) { return ui::writeWidgetTree(tree); }
};

}  // namespace engine
