/*
 * Turns JSON into widgets and back. Codecs handle the compound values (rects, text styles,
 * padding, colour blocks, outlines), and readWidgetTree() checks a whole list into WidgetNodes,
 * each holding a registered type and a prototype widget with its fields set.
 * WidgetTree::instantiate() later copies those prototypes under a parent, without going back to
 * the JSON. Types and fields come from WidgetRegistry, which registerUiComponents() fills, so that
 * must run before a tree is read. Errors gain the key, field and widget path on their way up.
 */
#include "engine/ui/widget_reader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/ui/canvas_component.h"

namespace engine {

using nlohmann::json;

namespace {

// Outside data: deeper than any real screen would only exhaust the stack.
constexpr int kMaxWidgetDepth = 32;

// Refuses the first key outside the list, so a misspelt key is an error and not a silently kept
// default. The callers check is_object() first, because key() throws for an array's iterators.
Status onlyKeys(const json& j, std::initializer_list<const char*> keys, const char* what) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; }))
            return fail("unknown " + std::string(what) + " key \"" + key + "\"");
    }
    return {};
}

// The value at `key`, when present, read with its codec; errors start with the key.
template <class T>
Status readKey(const json& j, const char* key, T& out, FieldContext& ctx) {
    // An absent key leaves out as it was, which is how callers get their defaults.
    auto it = j.find(key);
    if (it == j.end()) return {};
    if (Status s = FieldCodec<T>::read(*it, out, ctx); !s) return fail("\"" + std::string(key) + "\": " + s.error());
    return {};
}

Status readIntIn(const json& j, const char* key, int& out, int lo, int hi, FieldContext& ctx) {
    // Starts from the current value, so with the key absent that value is range-checked too. out
    // changes only on success: with a range of 1..1000, a size of 0 fails and leaves it alone.
    int v = out;
    if (Status s = readKey(j, key, v, ctx); !s) return s;
    if (v < lo || v > hi)
        return fail("\"" + std::string(key) + "\": " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                    std::to_string(hi));
    out = v;
    return {};
}

// Reads an enum written as one of its names. It needs nothing from the caller's context, so an
// empty one fills the codec's parameter.
template <class E>
Status readName(const json& j, const char* key, E& out) {
    auto it = j.find(key);
    if (it == j.end()) return {};
    FieldContext none;
    if (Status s = ui::NamedEnumCodec<E>::read(*it, out, none); !s)
        return fail("\"" + std::string(key) + "\": " + s.error());
    return {};
}

}  // namespace

// Applies the keys over the rect passed in, in a fixed order: anchor first, then the single
// fields, then the corner offsets. The work is done on a copy that reaches out only at the end, so
// a failed read leaves the caller's rect untouched. Keys that set the same thing are refused
// together up front, because the one applied later would silently win.
Status FieldCodec<ui::RectTransform>::read(const json& j, ui::RectTransform& out, FieldContext& ctx) {
    if (!j.is_object()) return fail("expected a rect {\"anchor\": ..., \"size\": ...}");
    if (Status s = onlyKeys(
            j, {"anchor", "anchorMin", "anchorMax", "pivot", "position", "size", "scale", "offsetMin", "offsetMax"},
            "rect");
        !s)
        return s;
    if (j.contains("anchor") && (j.contains("anchorMin") || j.contains("anchorMax")))
        return fail("\"anchor\" sets both anchors: give it or \"anchorMin\" and \"anchorMax\", not both");
    const bool offsets = j.contains("offsetMin") || j.contains("offsetMax");
    if (offsets && (j.contains("position") || j.contains("size")))
        return fail(
            "\"offsetMin\" and \"offsetMax\" place the corners: give them or \"position\" and \"size\", not both");
    ui::RectTransform r = out;
    if (auto a = j.find("anchor"); a != j.end()) {
        if (a->is_string()) {
            if (*a != "stretch") return fail("\"anchor\": expected [x, y] or \"stretch\"");
            // stretch() replaces the whole rect, so the pivot and scale are put back by hand. The
            // old position and size are dropped, though those keys may still set them below.
            r = ui::RectTransform::stretch();
            r.pivot = out.pivot;
            r.localScale = out.localScale;
        } else {
            Vec2 v;
            if (Status s = FieldCodec<Vec2>::read(*a, v, ctx); !s)
                return fail("\"anchor\": expected [x, y] or \"stretch\"");
            // One point serves both anchors: [0.5, 1] gives anchorMin = anchorMax = (0.5, 1).
            r.anchorMin = r.anchorMax = v;
        }
    }
    for (auto [key, value] : {std::pair{"anchorMin", &r.anchorMin}, std::pair{"anchorMax", &r.anchorMax},
                              std::pair{"pivot", &r.pivot}, std::pair{"position", &r.anchoredPosition},
                              std::pair{"size", &r.sizeDelta}, std::pair{"scale", &r.localScale}})
        if (Status s = readKey(j, key, *value, ctx); !s) return s;
    if (offsets) {
        // After the anchors and the pivot: the corners are offsets from the anchors.
        Vec2 lo = r.offsetMin(), hi = r.offsetMax();
        // Both corners start from the rect as it stands, so giving only one key leaves the other
        // corner in place.
        if (Status s = readKey(j, "offsetMin", lo, ctx); !s) return s;
        if (Status s = readKey(j, "offsetMax", hi, ctx); !s) return s;
        r.setOffsets(lo, hi);
    }
    out = r;
    return {};
}

// Writes position and size, and no "anchor" or offset keys, so the output passes the checks for
// exclusive keys in read() and sets the same six fields whatever rect read() starts from.
json FieldCodec<ui::RectTransform>::write(const ui::RectTransform& r) {
    using V = FieldCodec<Vec2>;
    return json{{"anchorMin", V::write(r.anchorMin)}, {"anchorMax", V::write(r.anchorMax)},
                {"pivot", V::write(r.pivot)},         {"position", V::write(r.anchoredPosition)},
                {"size", V::write(r.sizeDelta)},      {"scale", V::write(r.localScale)}};
}

// Merges the given keys into the style passed in. Edits go to a copy, so an error in the last key
// does not leave the first ones applied.
Status FieldCodec<TextStyle>::read(const json& j, TextStyle& out, FieldContext& ctx) {
    if (!j.is_object()) return fail("expected a text style {\"size\": ..., \"align\": ...}");
    if (Status s = onlyKeys(
            j, {"size", "align", "verticalAlign", "wrap", "richText", "outline", "outlineColor", "lineSpacing"},
            "style");
        !s)
        return s;
    TextStyle st = out;
    if (Status s = readIntIn(j, "size", st.size, 1, 1000, ctx); !s) return s;
    // An outline of 0 stays 0 at any canvas scale, whereas Text raises any other to at least one
    // pixel.
    if (Status s = readIntIn(j, "outline", st.outline, 0, 64, ctx); !s) return s;
    if (Status s = readName(j, "align", st.align); !s) return s;
    if (Status s = readName(j, "verticalAlign", st.verticalAlign); !s) return s;
    if (Status s = readKey(j, "wrap", st.wrap, ctx); !s) return s;
    if (Status s = readKey(j, "richText", st.richText, ctx); !s) return s;
    if (Status s = readKey(j, "outlineColor", st.outlineColor, ctx); !s) return s;
    if (Status s = readKey(j, "lineSpacing", st.lineSpacing, ctx); !s) return s;
    // A negated comparison, so that NaN fails as well as 0 and negatives.
    if (!(st.lineSpacing > 0)) return fail("\"lineSpacing\": must be above 0");
    out = st;
    return {};
}

// Enums go out as names through the same codec that readName() uses to read them.
json FieldCodec<TextStyle>::write(const TextStyle& s) {
    return json{{"size", s.size},
                {"align", ui::NamedEnumCodec<TextAlign>::write(s.align)},
                {"verticalAlign", ui::NamedEnumCodec<TextVerticalAlign>::write(s.verticalAlign)},
                {"wrap", s.wrap},
                {"richText", s.richText},
                {"outline", s.outline},
                {"outlineColor", FieldCodec<Color>::write(s.outlineColor)},
                {"lineSpacing", s.lineSpacing}};
}

Status FieldCodec<ui::Padding>::read(const json& j, ui::Padding& out, FieldContext& ctx) {
    ui::Padding p = out;
    // A lone number is shorthand for all four sides: 8 gives 8 on each. An object changes just the
    // sides it names.
    if (j.is_number()) {
        float all = 0;
        if (Status s = FieldCodec<float>::read(j, all, ctx); !s) return s;
        p = {all, all, all, all};
    } else if (j.is_object()) {
        if (Status s = onlyKeys(j, {"left", "right", "top", "bottom"}, "padding"); !s) return s;
        for (auto [key, value] : {std::pair{"left", &p.left}, std::pair{"right", &p.right}, std::pair{"top", &p.top},
                                  std::pair{"bottom", &p.bottom}})
            if (Status s = readKey(j, key, *value, ctx); !s) return s;
    } else {
        return fail("expected a number or {\"left\", \"right\", \"top\", \"bottom\"}");
    }
    out = p;
    return {};
}

// Uses the object form even when the sides are equal, so the number shorthand is not preserved.
json FieldCodec<ui::Padding>::write(const ui::Padding& p) {
    return json{{"left", p.left}, {"right", p.right}, {"top", p.top}, {"bottom", p.bottom}};
}

Status FieldCodec<ui::ColorBlock>::read(const json& j, ui::ColorBlock& out, FieldContext& ctx) {
    if (!j.is_object()) return fail("expected {\"normal\", \"highlighted\", \"pressed\", \"disabled\"} colours");
    if (Status s = onlyKeys(j, {"normal", "highlighted", "pressed", "disabled"}, "colour block"); !s) return s;
    // States not named keep the colours the block already has, so data can override "pressed"
    // alone.
    ui::ColorBlock c = out;
    for (auto [key, value] : {std::pair{"normal", &c.normal}, std::pair{"highlighted", &c.highlighted},
                              std::pair{"pressed", &c.pressed}, std::pair{"disabled", &c.disabled}})
        if (Status s = readKey(j, key, *value, ctx); !s) return s;
    out = c;
    return {};
}

json FieldCodec<ui::ColorBlock>::write(const ui::ColorBlock& c) {
    using C = FieldCodec<Color>;
    return json{{"normal", C::write(c.normal)},
                {"highlighted", C::write(c.highlighted)},
                {"pressed", C::write(c.pressed)},
                {"disabled", C::write(c.disabled)}};
}

Status FieldCodec<ui::Outline>::read(const json& j, ui::Outline& out, FieldContext& ctx) {
    if (!j.is_object()) return fail("expected an outline {\"color\", \"distance\", \"enabled\"}");
    if (Status s = onlyKeys(j, {"color", "distance", "enabled"}, "outline"); !s) return s;
    // Colour and distance carry over from the outline passed in; enabled does not.
    ui::Outline o = out;
    // Written in data, an outline is meant to show unless it says otherwise.
    o.enabled = true;
    if (Status s = readKey(j, "enabled", o.enabled, ctx); !s) return s;
    if (Status s = readKey(j, "color", o.color, ctx); !s) return s;
    if (Status s = readKey(j, "distance", o.distance, ctx); !s) return s;
    if (!std::isfinite(o.distance.x) || !std::isfinite(o.distance.y)) return fail("\"distance\": must be finite");
    out = o;
    return {};
}

// enabled has to be written even when false: read() turns a missing one into true, so a disabled
// outline would come back enabled.
json FieldCodec<ui::Outline>::write(const ui::Outline& o) {
    return json{{"enabled", o.enabled},
                {"color", FieldCodec<Color>::write(o.color)},
                {"distance", FieldCodec<Vec2>::write(o.distance)}};
}

// The whole tree is replaced, not merged, and only once the list has been read without error.
Status FieldCodec<ui::WidgetTree>::read(const json& j, ui::WidgetTree& out, FieldContext& ctx) {
    auto tree = ui::readWidgetTree(j, ctx);
    if (!tree) return fail(tree.error());
    out = std::move(tree.value());
    return {};
}

}  // namespace engine

namespace engine::ui {

using nlohmann::json;

// Searches the type and then its bases, so a field redeclared by a derived type hides the base's.
// For a Button, "rect" is found after passing through Button, Image and Graphic to Widget.
const WidgetField* WidgetType::field(std::string_view fieldName) const {
    for (const WidgetType* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

// Built on the first call, so use does not depend on the order in which static objects in
// different files are initialised.
WidgetRegistry& WidgetRegistry::instance() {
    static WidgetRegistry registry;
    return registry;
}

// Null for a name that is not registered; readList() turns that into an error.
const WidgetType* WidgetRegistry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// The nodes move into one shared, const vector, so copies of a WidgetTree can share them rather
// than clone each prototype.
WidgetTree::WidgetTree(std::vector<WidgetNode> roots)
    : roots_(std::make_shared<const std::vector<WidgetNode>>(std::move(roots))) {}

// A tree holding no node list reads as empty; the static vector gives the returned reference
// something that outlives the call.
const std::vector<WidgetNode>& WidgetTree::roots() const {
    static const std::vector<WidgetNode> none;
    return roots_ ? *roots_ : none;
}

namespace {

// Makes a live widget from a node: creates one of its type under the prototype's name, copies the
// registered fields of the type and its bases, then does the same for the children. Anything that
// is not a registered field, such as a pointer handler, stays as create() leaves it.
// node.type->create must be set, which readList() checks.
std::unique_ptr<Widget> copyOf(const WidgetNode& node) {
    std::unique_ptr<Widget> w = node.type->create(node.prototype->name);
    for (const WidgetType* t = node.type; t; t = t->base)
        for (const auto& f : t->fields) f.copy(*w, *node.prototype);
    for (const auto& child : node.children) w->adopt(copyOf(child));
    return w;
}

// Validates a list of siblings and appends a node for each to out, recursing into "children". The
// first problem stops the read, and nodes appended before it stay in out, so on failure the caller
// has to discard them. parentPath serves only the messages.
Status readList(const json& list, const std::string& parentPath, int depth, std::vector<WidgetNode>& out,
                FieldContext& ctx) {
    // Checked before the entries are looked at: lists at depths 0 to 31 pass, and even an empty
    // "children" at depth 32 is refused.
    if (depth >= kMaxWidgetDepth)
        return fail("widget \"" + parentPath + "\": nested deeper than " + std::to_string(kMaxWidgetDepth) + " levels");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        // Fetched before anything is validated, so that each error below can say where it is: a
        // child "Title" of "Header" is "Header/Title", and an unnamed third child is "Header/[2]".
        std::string name;
        if (entry.is_object())
            if (auto n = entry.find("name"); n != entry.end() && n->is_string()) name = n->get<std::string>();
        std::string place =
            (parentPath.empty() ? "" : parentPath + "/") + (name.empty() ? "[" + std::to_string(i) + "]" : name);
        auto failHere = [&place](const std::string& what) { return fail("widget \"" + place + "\": " + what); };
        if (!entry.is_object()) return failHere("expected {\"type\": ..., ...}");
        auto typeName = entry.find("type");
        if (typeName == entry.end() || !typeName->is_string()) return failHere("no \"type\"");
        const WidgetType* type = WidgetRegistry::instance().find(typeName->get<std::string>());
        // A type without create cannot be built by itself, so it is reported as unknown too.
        if (!type || !type->create) return failHere("unknown widget type \"" + typeName->get<std::string>() + "\"");
        // name is empty here both for a value that is not a string and for an empty string;
        // leaving the key out is allowed.
        if (entry.contains("name") && (!entry["name"].is_string() || name.empty()))
            return failHere("\"name\": expected a non-empty string");
        if (!name.empty()) {
            // Code finds widgets by name: a second one of the same name could never be found.
            if (std::find(names.begin(), names.end(), name) != names.end())
                return failHere("a sibling before it has the same name");
            names.push_back(name);
        }
        WidgetNode node;
        node.type = type;
        // An unnamed widget takes its type's name. It was not entered in names, so several unnamed
        // siblings may share one.
        node.prototype = type->create(name.empty() ? type->name : name);
        for (const auto& [key, value] : entry.items()) {
            if (key == "type" || key == "name" || key == "children") continue;
            // The prototype starts with the values create() gives it, so keys left out keep those.
            // Fields of base types are accepted too.
            const WidgetField* f = type->field(key);
            if (!f) return failHere("unknown field \"" + key + "\" for a " + type->name);
            if (Status s = f->set(*node.prototype, value, ctx); !s)
                return failHere("field \"" + key + "\": " + s.error());
        }
        if (auto children = entry.find("children"); children != entry.end()) {
            if (!children->is_array()) return failHere("\"children\": expected a list");
            // Passed up as it is, because the nested call has already put the full path in the
            // message.
            if (Status s = readList(*children, place, depth + 1, node.children, ctx); !s) return s;
        }
        out.push_back(std::move(node));
    }
    return {};
}

// The counterpart of readList(): each entry has its type, its registered fields and, where needed,
// a name and children. Fields at their default values are written too, so the output can be longer
// than the data it came from.
json writeList(const std::vector<WidgetNode>& nodes) {
    json list = json::array();
    for (const auto& node : nodes) {
        json entry = {{"type", node.type->name}};
        // An unnamed widget is called after its type; it reads back so without a name.
        if (node.prototype->name != node.type->name) entry["name"] = node.prototype->name;
        std::vector<const WidgetType*> chain;
        for (const WidgetType* t = node.type; t; t = t->base) chain.push_back(t);
        // Base types go first, so where a derived type redeclares a field, its value is the last
        // assigned to that key, matching the one field() would pick.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            for (const auto& f : (*it)->fields) entry[f.name] = f.get(*node.prototype);
        if (!node.children.empty()) entry["children"] = writeList(node.children);
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace

// Adds new widgets after any children the parent already has, and the parent owns them. The tree
// is not changed, so a second call gives another, independent set.
void WidgetTree::instantiate(Widget& parent) const {
    for (const auto& node : roots()) parent.adopt(copyOf(node));
}

// The roots reach the WidgetTree only when the whole list is valid, so a caller gets a complete
// tree or an error.
Result<WidgetTree> readWidgetTree(const json& list, FieldContext& context) {
    if (!list.is_array()) return fail("expected a list of widgets");
    std::vector<WidgetNode> roots;
    if (Status s = readList(list, "", 0, roots, context); !s) return Error{s.error()};
    return WidgetTree(std::move(roots));
}

json writeWidgetTree(const WidgetTree& tree) { return writeList(tree.roots()); }

// Names the types and fields that widget data may use, then the canvas component. base<>() links a
// type to its parent so that inherited fields are found and copied; each base here is registered
// before the types that build on it. A widget field must be listed to be read, written or copied
// into an instance: a key for one left out is refused as unknown.
void registerUiComponents() {
    auto& widgets = WidgetRegistry::instance();
    widgets.add<Widget>("Widget")
        .field("rect", &Widget::rect)
        .field("active", &Widget::active)
        .field("raycastTarget", &Widget::raycastTarget)
        .field("alpha", &Widget::alpha)
        .field("blocksRaycasts", &Widget::blocksRaycasts)
        .field("interactable", &Widget::interactable)
        .field("clipChildren", &Widget::clipChildren);
    // shared<>() is given no name for data to use: Graphic and LayoutGroup lend their fields to
    // the types that name them as base.
    widgets.shared<Graphic>().base<Widget>().field("color", &Graphic::color);
    widgets.add<Image>("Image")
        .base<Graphic>()
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("outline", &Image::outline);
    widgets.add<Icon>("Icon").base<Graphic>().field("icon", &Icon::icon);
    widgets.add<Text>("Text").base<Graphic>().field("text", &Text::text).field("style", &Text::style);
    // The member is declared in Selectable, which is not registered here, so the field is listed
    // on Button itself.
    widgets.add<Button>("Button").base<Image>().field("colors", &Selectable::colors);
    widgets.shared<LayoutGroup>()
        .base<Widget>()
        .field("padding", &LayoutGroup::padding)
        .field("childAlignment", &LayoutGroup::childAlignment);
    widgets.add<HorizontalLayoutGroup>("HorizontalLayout")
        .base<LayoutGroup>()
        .field("spacing", &HorizontalLayoutGroup::spacing);
    widgets.add<VerticalLayoutGroup>("VerticalLayout")
        .base<LayoutGroup>()
        .field("spacing", &VerticalLayoutGroup::spacing);
    widgets.add<GridLayoutGroup>("GridLayout")
        .base<LayoutGroup>()
        .field("cellSize", &GridLayoutGroup::cellSize)
        .field("spacing", &GridLayoutGroup::spacing)
        .field("constraintCount", &GridLayoutGroup::constraintCount);

    // The accessors reach through the component and return references to the canvas's own members.
    // "widgets" goes through a getter and setWidgets() instead, so assigning it is a function call
    // and not a plain store.
    ComponentRegistry::instance()
        .add<CanvasComponent>("Canvas")
        .accessor("scaleMode", [](CanvasComponent& c) -> ScaleMode& { return c.canvas().scaleMode; })
        .accessor("referenceResolution", [](CanvasComponent& c) -> Vec2& { return c.canvas().referenceResolution; })
        .accessor("matchWidthOrHeight", [](CanvasComponent& c) -> float& { return c.canvas().matchWidthOrHeight; })
        .accessor("constantScaleFactor", [](CanvasComponent& c) -> float& { return c.canvas().constantScaleFactor; })
        .accessor("sortingOrder", [](CanvasComponent& c) -> int& { return c.canvas().sortingOrder; })
        .property("widgets", &CanvasComponent::widgets, &CanvasComponent::setWidgets);
}

}  // namespace engine::ui
