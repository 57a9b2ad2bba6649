#pragma once
// Pointer behaviours of menu controls: a button face that sinks while held, a see-through
// layer that hands the pointer on to the controls of the canvases under it, and a link
// button that opens nothing in this edition.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/vec2.h"
#include "engine/ui/pointer_event.h"

namespace engine::ui {
class Button;
class Canvas;
class CanvasComponent;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class IfPressedMoveDown : public engine::Component {
public:
    // The pressed widget on the object's canvas and the one that sinks ("" = the pressed one).
    std::string target;
    std::string moveDownPath;
    bool buttonPressed = false;
    engine::Vec2 _originalPosition;
    float amountToMoveDown = 2.5f;
    engine::ui::Widget* moveDown = nullptr;
    engine::ui::Button* _button = nullptr;

    void OnPointerDown() { buttonPressed = true; }
    void OnPointerUp() { buttonPressed = false; }
    // Puts the face where the press state says.
    void Apply();

    void awake() override;
    void start() override;
    void update() override { Apply(); }
};

// One hit of a raycaster, with what orders it among the hits of the others.
struct PassthroughHit {
    engine::ui::Widget* widget = nullptr;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;
    float distance = 0.0f;
    int index = 0;
};

struct RaycastComparer {
    // Higher sorting layer, then order, then depth first; then nearer, then earlier.
    bool operator()(const PassthroughHit& a, const PassthroughHit& b) const;
};

// The hand-over itself, kept apart from the component so that any canvas set can use it.
class PassthroughRouter {
public:
    std::vector<engine::ui::Canvas*> raycasters;
    // Widgets that belong to the layer itself, never handed the event.
    engine::ui::Widget* layer = nullptr;

    // The hits of every raycaster under the point, sorted once.
    const std::vector<PassthroughHit>& CollectHits(engine::Vec2 position);
    // Each event goes to what lies under the layer exactly once, whatever the number of raycasters.
    void OnPointerDown(engine::ui::PointerEventData& data);
    void OnPointerUp(engine::ui::PointerEventData& data);
    void OnPointerClick(engine::ui::PointerEventData& data);
    void OnBeginDrag(engine::ui::PointerEventData& data);
    void OnDrag(engine::ui::PointerEventData& data);
    void OnEndDrag(engine::ui::PointerEventData& data);

private:
    std::vector<PassthroughHit> hits_;
};

class EventPassthrough : public engine::Component {
public:
    static inline RaycastComparer s_RaycastComparer;
    // The canvases whose controls lie under the layer.
    std::vector<engine::ui::CanvasComponent*> raycasters;
    std::vector<std::string> raycasterPaths;  // scene paths of the canvases' objects
    // The layer widget on this object's canvas ("" = the canvas).
    std::string target;
    PassthroughRouter router;

    void awake() override;
    void onEnable() override;
};

class LinkButton : public engine::Component {
public:
    // The one address every link names: the channel's link setting, put here by the game's
    // settings (no link carries an address of its own).
    static inline std::string settingUrl;
    std::string url;
    std::string target;  // the button on the object's canvas
    void start() override;
};

void RegisterPointerBehaviours();

}  // namespace ardenfall
