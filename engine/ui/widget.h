#pragma once
// An element of an interface canvas: a rectangle in a tree. Elements draw back to front
// in tree order (a parent under its children, later siblings on top); hit testing goes the
// other way and stops at the first element that is a raycast target.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_batcher.h"
#include "engine/render/font.h"
#include "engine/render/glyph_cache.h"
#include "engine/ui/fwd.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

// What drawing a canvas needs; widgets emit triangles in screen pixels (y down).
struct DrawContext {
    DrawBatcher& batcher;
    const Font& font;
    GlyphCache& glyphs;
    float scale = 1;          // screen pixels per canvas unit
    float screenHeight = 0;   // to flip y
    float alpha = 1;          // product of the group alphas above
    std::optional<RectI> clip;

    // Canvas-space (y up) point to target pixels (y down).
    Vec2 toPixels(Vec2 canvasPoint) const { return {canvasPoint.x * scale, screenHeight - canvasPoint.y * scale}; }
    void addMesh(const Mesh& canvasMesh, TextureId texture = kNoTexture);
};

// Callbacks for pointer events on one element (down, up, click, drag, enter, exit).
struct PointerHandlers {
    std::function<void(PointerEventData&)> onDown, onUp, onClick, onEnter, onExit, onBeginDrag, onDrag, onEndDrag;
};

class Widget {
public:
    explicit Widget(std::string name = "Widget") : name(std::move(name)) {}
    virtual ~Widget() = default;
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    std::string name;
    RectTransform rect;
    bool active = true;
    // A hit on a raycast target ends the ray: nothing under it gets the pointer.
    bool raycastTarget = false;
    // Group settings: alpha multiplies everything below; blocksRaycasts false hides the
    // whole subtree from the pointer; interactable false disables every control below.
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
    // Children are drawn and hit only inside this element's rectangle (scroll views).
    bool clipChildren = false;
    PointerHandlers handlers;

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto child = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *child;
        adopt(std::move(child));
        return ref;
    }
    void adopt(std::unique_ptr<Widget> child);
    std::unique_ptr<Widget> release(Widget& child);
    Widget* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Widget>>& children() const { return children_; }
    void setSiblingIndex(int index);
    int siblingIndex() const;
    // Child by name or "A/B" path.
    Widget* find(std::string_view path) const;
    // The same, when it is a T (nullptr otherwise).
    template <class T>
    T* findAs(std::string_view path) const {
        return dynamic_cast<T*>(find(path));
    }
    bool activeInHierarchy() const;
    // Interactable and every group above it too.
    bool interactableInHierarchy() const;
    Canvas* canvas() const;

    // Rectangle from the last layout: canvas units and screen pixels (origin bottom-left).
    const Rect& canvasRect() const { return canvasRect_; }
    Rect screenRect() const;

    // --- hooks ---
    // Before children are placed: layout groups position them here.
    virtual void layoutChildren() {}
    virtual void draw(DrawContext&) {}
    virtual void update(float unscaledDt) {}
    // Screen point (bottom-left origin) inside this element's hit area.
    virtual bool hitTest(Vec2 screenPoint) const;
    // Whether this element takes an event type (the event goes to the nearest ancestor that does).
    virtual bool wants(PointerEventType type) const;
    virtual void onPointerEvent(PointerEventType type, PointerEventData& data);

    // Places this element in `parentRect` (canvas units) and then its children.
    void layout(const Rect& parentRect);

private:
    friend class Canvas;
    Widget* parent_ = nullptr;
    Canvas* canvas_ = nullptr;
    std::vector<std::unique_ptr<Widget>> children_;
    Rect canvasRect_;
};

// A widget with a colour: images and texts.
class Graphic : public Widget {
public:
    using Widget::Widget;
    Color color = Color::white();
};

}  // namespace engine::ui
