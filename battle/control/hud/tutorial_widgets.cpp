/*
 * Holds the pieces that teach and notify the player during a battle: a message panel, a pointing
 * arrow, a short toast, a canvas held back for a frame, and a level step that drives the first
 * two. TutorialPrompt waits for the battle to start, has its Level show the message, and re-aims
 * the shared arrow on each update until a click, a time limit or the battle's end finishes it. The
 * arrow and the toast are reached through static Instance pointers, the message panel through the
 * HUD. Entry points that can run before a panel has woken bind its widgets themselves.
 */
#include "battle/control/hud/tutorial_widgets.h"

#include <algorithm>
#include <cmath>

#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/hud_widgets.h"
#include "battle/control/level.h"
#include "battle/control/small_components.h"
#include "battle/core/team/team.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/wait.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_reader.h"
#include "platform/prefs/preferences_store.h"

namespace ardenfall {

namespace {

// PointerArrow keeps its angle in degrees: PointAt multiplies by this after atan2, and draw
// divides by it before cos and sin.
constexpr float kRadiansToDegrees = 57.29578f;

engine::ui::Canvas* CanvasOf(const engine::Component& c) {
    auto* canvas = c.getComponent<engine::ui::CanvasComponent>();
    return canvas ? &canvas->canvas() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- tutorial message

void TutorialMessage::awake() {
    BindWidgets();
    // The first panel to wake claims the HUD's empty place; a panel already set there is kept.
    if (Hud* hud = Hud::Instance; hud && !hud->tutorialMessage) hud->tutorialMessage = &gameObject();
}

void TutorialMessage::BindWidgets() {
    if (bound_) return;
    bound_ = true;
    engine::Object& o = gameObject();
    if (!blockImage) blockImage = hud_widgets::Find(o, "BlockImage");
    if (!doNotShowAgainButton)
        doNotShowAgainButton = dynamic_cast<engine::ui::Button*>(hud_widgets::Find(o, "DoNotShowAgain"));
    if (!text)
        if (engine::ui::Widget* panel = hud_widgets::Find(o, "Panel"))
            text = dynamic_cast<engine::ui::Text*>(hud_widgets::FindIn(*panel, "Text"));
}

TutorialMessage* TutorialMessage::OfHud() {
    Hud* hud = Hud::Instance;
    if (!hud) return nullptr;
    // The cached component is used only while it is still present; otherwise it is looked up again
    // from the HUD's object, and the result may be null.
    if (hud->tutorialMessageComponent && engine::Present(hud->tutorialMessageComponent))
        return hud->tutorialMessageComponent;
    if (!hud->tutorialMessage) return nullptr;
    hud->tutorialMessageComponent = hud->tutorialMessage->getComponent<TutorialMessage>();
    return hud->tutorialMessageComponent;
}

bool TutorialMessage::UserRequestedToNotShow(const std::string& key) {
    // Without a preferences store, or with nothing saved under the key, the answer is false and
    // the message is shown.
    return InGameTips::store && InGameTips::store->getInt(UserRequestedToNotShowKey(key), 0) == 1;
}

void TutorialMessage::ShowTutorialMessage(const std::string& message, bool doesHaveBlockImage,
                                          bool showUserRequestToNotShowAgain, const std::string& messageKey) {
    if (!GameController::Instance) return;
    TutorialMessage* panel = OfHud();
    if (!panel) return;
    // Only where the player was offered to switch the message off does the choice count.
    if (showUserRequestToNotShowAgain && UserRequestedToNotShow(messageKey)) return;
    // Repeating the current message changes nothing, so a caller may ask again without restarting
    // the appear animation.
    if (panel->_currentMessage == message) return;
    panel->Setup(message, doesHaveBlockImage);
    panel->SetupUserCanRequestToNotShowAgain(showUserRequestToNotShowAgain, messageKey);
}

void TutorialMessage::Setup(const std::string& message, bool doesHaveBlockImage) {
    BindWidgets();
    // Off and on again, so its appear animation plays anew.
    gameObject().setActive(false);
    gameObject().setActive(true);
    if (text) text->text = Localization::Localize(message);
    if (blockImage) blockImage->active = doesHaveBlockImage;
    // Keeps the untranslated text, because ShowTutorialMessage compares it with its own
    // untranslated argument.
    _currentMessage = message;
}

void TutorialMessage::SetupUserCanRequestToNotShowAgain(bool show, const std::string& messageKey) {
    BindWidgets();
    if (!doNotShowAgainButton) return;
    doNotShowAgainButton->active = show;
    if (!show) return;
    // The panel is shared by many messages. Without the clear, one click would also switch off the
    // messages offered earlier, as each old handler holds its own key.
    doNotShowAgainButton->onClick.clear();
    doNotShowAgainButton->onClick.push_back([this, messageKey] { onclickbutton(messageKey); });
}

void TutorialMessage::onclickbutton(const std::string& key) {
    // With no store the choice is not remembered, but the panel still closes.
    if (platform::PreferencesStore* store = InGameTips::store) {
        store->setInt(UserRequestedToNotShowKey(key), 1);
        (void)store->save();
    }
    gameObject().setActive(false);
}

// Adds the button to whatever message is up, leaving its text alone; the key decides which message
// the click switches off.
void TutorialMessage::OfferToNotShowAgain(const std::string& messageKey) {
    if (!GameController::Instance) return;
    if (TutorialMessage* panel = OfHud()) panel->SetupUserCanRequestToNotShowAgain(true, messageKey);
}

void TutorialMessage::registerComponents() {
    engine::ComponentRegistry::instance().add<TutorialMessage>("TutorialMessage");
}

// ---------------------------------------------------------------- arrow shape

void PointerArrow::draw(engine::ui::DrawContext& ctx) {
    const engine::Rect r = canvasRect();
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    // The pivot marks the arrow's tip, and the shape turns around that point, so placing the
    // widget places the tip.
    const engine::Vec2 tip{r.x + r.w * rect.pivot.x, r.y + r.h * rect.pivot.y};
    const float c = std::cos(angle / kRadiansToDegrees), s = std::sin(angle / kRadiansToDegrees);
    // Body in tip-relative units: head 45 % of the length, shaft a third of the height.
    const auto shape = [&](float grow, engine::Color colour) {
        const float len = r.w, half = r.h * 0.5f;
        const float head = len * 0.45f, shaft = half * 0.36f;
        // Points run around the outline from the tip at the origin, with the body along negative
        // x; angle 0 therefore points along positive x. For a 100 by 40 rectangle the head is 45
        // long and 40 wide and the shaft 14.4 wide. `grow` pushes the points outwards, the tip by
        // 1.4 times as much.
        const engine::Vec2 local[7] = {{grow * 1.4f, 0.0f},           {-head, half + grow},
                                       {-head, shaft + grow},          {-len - grow, shaft + grow},
                                       {-len - grow, -shaft - grow},   {-head, -shaft - grow},
                                       {-head, -half - grow}};
        engine::Mesh m;
        for (const engine::Vec2& p : local)
            m.addVertex({tip.x + p.x * c - p.y * s, tip.y + p.x * s + p.y * c}, colour);
        // The head is one triangle (0, 1, 6); the shaft is the quad 2, 3, 4, 5 split in two.
        m.addTriangle(0, 1, 6);
        m.addTriangle(2, 3, 4);
        m.addTriangle(2, 4, 5);
        ctx.addMesh(m);
    };
    // The grown outline goes first so that the fill covers its middle and leaves a rim, at least 2
    // units wide: 2.4 for a height of 40.
    shape(std::max(2.0f, r.h * 0.06f), outlineColor);
    shape(0.0f, color);
}

// ---------------------------------------------------------------- arrow

void TutorialArrow::awake() { BindWidgets(); }

void TutorialArrow::BindWidgets() {
    if (bound_) return;
    bound_ = true;
    if (!_rectTransform) _rectTransform = dynamic_cast<PointerArrow*>(hud_widgets::Find(gameObject(), "Arrow"));
    if (!originTransform) originTransform = hud_widgets::Find(gameObject(), "Origin");
}

void TutorialArrow::start() {
    // Starts hidden, and becomes reachable through Instance only from here on; the static helpers
    // do nothing before that.
    gameObject().setActive(false);
    Instance = this;
    BindWidgets();
}

void TutorialArrow::onDestroy() {
    // Clears only its own entry, so a newer arrow that has taken the place stays reachable.
    if (Instance == this) Instance = nullptr;
}

// Takes v in canvas units. The other PointAt calls convert to these and end here, and each call
// restarts the time to live.
void TutorialArrow::PointAt(engine::Vec3 v, float /*distance*/, float timeToLive) {
    BindWidgets();
    _timeToLive = timeToLive;
    gameObject().setActive(true);
    if (originTransform) {
        // The origin's rectangle is read just below, so the layout has to be brought up to date
        // first.
        if (engine::ui::Canvas* canvas = CanvasOf(*this)) canvas->layoutAll();
        const engine::Vec2 c = originTransform->canvasRect().center();
        originPosition = {c.x, c.y, originPosition.z};
    }
    const engine::Vec3 d{v.x - originPosition.x, v.y - originPosition.y, -originPosition.z};
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    float dx = 0.0f, dy = 0.0f;
    // With the target on the origin there is no direction; dx and dy stay 0 and the angle becomes
    // 0 instead of a division by zero.
    if (length > 0.00001f) {
        dx = d.x / length;
        dy = d.y / length;
    }
    if (_rectTransform) {
        // Only the ratio of dx and dy matters here, so the depth in `length` does not turn the
        // arrow. From origin (400, 300) to target (400, 600) the angle is 90.
        _rectTransform->angle = std::atan2(dy, dx) * kRadiansToDegrees;
        // Both anchors at (0, 0) make anchoredPosition count from the parent's corner, the same
        // base as v.
        _rectTransform->rect.anchorMin = _rectTransform->rect.anchorMax = {0.0f, 0.0f};
        _rectTransform->rect.anchoredPosition = {v.x, v.y};
    }
    _timeOfLastPoint = world().time().time();
}

void TutorialArrow::PointAtWorldPosition(engine::Vec3 v, float distance, float timeToLive) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera v is taken as canvas units unchanged.
    if (!camera) return PointAt(v, distance, timeToLive);
    const engine::Vec2 screen = camera->worldToScreenBottomLeft({v.x, v.y});
    PointAtScreenSpaceCamera({screen.x, screen.y, v.z}, distance, timeToLive);
}

void TutorialArrow::PointAtScreenSpaceCamera(engine::Vec3 v, float distance, float timeToLive) {
    engine::ui::Canvas* canvas = CanvasOf(*this);
    // The canvas may not have been drawn at this screen size yet (it was hidden).
    if (engine::RenderSystem* render = engine::RenderSystem::of(world()); canvas && render)
        canvas->setScreenSize(render->device().targetSize());
    // Read after the screen size is set, since the scale depends on it. At 0.5 units per pixel,
    // pixel 800 becomes 400; without a canvas the scale is 1.
    const float perPixel = canvas ? canvas->unitsPerPixel() : 1.0f;
    PointAt({v.x * perPixel, v.y * perPixel, v.z}, distance, timeToLive);
}

void TutorialArrow::PointAtWidget(const engine::ui::Widget& widget, float distance, float timeToLive) {
    const engine::Vec2 c = widget.screenRect().center();
    PointAtScreenSpaceCamera({c.x, c.y, 0.0f}, distance, timeToLive);
}

void TutorialArrow::Hide() { gameObject().setActive(false); }

void TutorialArrow::fixedUpdate() {
    // Hides the arrow once nobody has aimed it for the time to live, so a caller keeps it up by
    // pointing again and again.
    if (world().time().time() - _timeOfLastPoint > _timeToLive) gameObject().setActive(false);
}

void TutorialArrow::HideInstance() {
    if (Instance && engine::Present(Instance)) Instance->Hide();
}

void TutorialArrow::PointInstanceAtWidget(const engine::ui::Widget* widget, float distance, float timeToLive) {
    if (widget && Instance && engine::Present(Instance)) Instance->PointAtWidget(*widget, distance, timeToLive);
}

void TutorialArrow::registerComponents() {
    // The scene's value is only a starting one: each PointAt replaces it.
    engine::ComponentRegistry::instance().add<TutorialArrow>("TutorialArrow").field("timeToLive",
                                                                                     &TutorialArrow::_timeToLive);
}

// ---------------------------------------------------------------- toast

void Tip::awake() {
    Instance = this;
    BindWidgets();
}

void Tip::BindWidgets() {
    if (bound_) return;
    bound_ = true;
    if (!tip) tip = hud_widgets::Find(gameObject(), "Toast");
    if (!text && tip) text = dynamic_cast<engine::ui::Text*>(hud_widgets::FindIn(*tip, "Text"));
}

void Tip::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void Tip::PlayAnimayion(const std::string& msg) {
    BindWidgets();
    if (text) text->text = msg;
    if (tip) tip->active = true;
    // Real time, so the toast also runs out while the battle's time scale is 0. Playing another
    // message restarts the full show time.
    shownAt_ = world().time().realtimeSinceStartup();
    ++playTimes;
}

void Tip::update() {
    if (tip && tip->active && world().time().realtimeSinceStartup() - shownAt_ > kShowSeconds) HideCanvas();
}

void Tip::HideCanvas() {
    if (tip) tip->active = false;
    CheckIsFirst();
}

void Tip::CheckIsFirst() {
    // Reached with a count of 0 only when the toast is hidden before any message has been played.
    if (playTimes == 0 && text) text->active = true;
}

void Tip::registerComponents() { engine::ComponentRegistry::instance().add<Tip>("Tip"); }

// ---------------------------------------------------------------- canvas held back a frame

void CanvasStartDisabled::awake() {
    // Switched off in awake and back on a frame after start, which gives the other components time
    // to set the canvas up before it is seen.
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>()) canvas->setEnabled(false);
}

void CanvasStartDisabled::start() {
    // The component comes in as a parameter, not a capture: parameters are copied into the
    // coroutine's frame, while this lambda object is gone once the statement ends.
    startRoutine([](CanvasStartDisabled* self) -> engine::Routine {
        co_await engine::WaitFrame{};
        if (auto* canvas = self->getComponent<engine::ui::CanvasComponent>()) canvas->setEnabled(true);
    }(this));
}

void CanvasStartDisabled::registerComponents() {
    engine::ComponentRegistry::instance().add<CanvasStartDisabled>("CanvasStartDisabled");
}

// ---------------------------------------------------------------- a level's teaching step

void TutorialPrompt::update() {
    if (state_ == State::Done) return;
    GameController* gc = GameController::Instance;
    // Neither the delay nor the show time runs until the battle has started.
    if (!gc || !gc->inited() || !gc->HasStarted()) return;
    if (gc->HasEnded()) return Finish();
    // Unscaled time, so slowing or stopping the battle does not stretch the delay or the show
    // time.
    const float dt = world().time().unscaledDeltaTime();
    if (state_ == State::Waiting) {
        waited_ += dt;
        if (waited_ < delay) return;
        const Hud* hud = Hud::Instance;
        // Looked up only after the delay, and only once. If nothing is found the message still
        // shows, without an arrow.
        if (hud && hud->hudCanvas) target_ = hud_widgets::FindIn(hud->hudCanvas->canvas(), target);
        if (auto* button = dynamic_cast<engine::ui::Button*>(target_)) {
            auto alive = lifeToken();
            // The handler stays on the button after the step is over, so it checks first that this
            // component lives and then that the step is still showing. It is added beside the
            // button's own handlers, which keep working.
            button->onClick.push_back([this, alive] {
                if (*alive && state_ == State::Showing) Finish();
            });
        }
        if (auto* level = getComponent<Level>()) level->ShowTutorialMessage(message, false);
        // Falls through on purpose: the same update already aims the arrow.
        state_ = State::Showing;
    }
    shownFor_ += dt;
    // A limit of 0 or less means no limit; then only a click on the target button or the end of
    // the battle finishes the step.
    if (seconds > 0.0f && shownFor_ > seconds) return Finish();
    // On the element's edge that faces the middle of the screen (where the arrow comes from),
    // so the arrow does not hide what it points at.
    if (target_ && target_->activeInHierarchy() && TutorialArrow::Instance && engine::Present(TutorialArrow::Instance)) {
        const engine::Rect r = target_->screenRect();
        const engine::ui::Canvas* canvas = target_->canvas();
        // Screen y grows upwards here. On a screen 1080 high, a button from 900 to 1000 has its
        // centre above 540, so the arrow goes to its lower edge at 900; one from 0 to 100 gets it
        // at its upper edge, 100.
        const bool upperHalf = canvas && r.center().y > canvas->screenRect().center().y;
        TutorialArrow::Instance->PointAtScreenSpaceCamera({r.center().x, upperHalf ? r.y : r.yMax(), 0.0f}, 1.0f,
                                                          kArrowTimeToLive);
    }
}

void TutorialPrompt::Finish() {
    // A step that ends while still waiting has shown no message, so it leaves alone whatever the
    // panel holds.
    if (state_ == State::Showing)
        if (auto* level = getComponent<Level>()) level->HideTutorialMessage();
    TutorialArrow::HideInstance();
    state_ = State::Done;
}

void TutorialPrompt::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<TutorialPrompt>("TutorialPrompt")
        .field("message", &TutorialPrompt::message)
        .field("target", &TutorialPrompt::target)
        .field("delay", &TutorialPrompt::delay)
        .field("seconds", &TutorialPrompt::seconds);
}

void RegisterTutorialWidgets() {
    // Makes repeated calls harmless: the body runs on the first one only. The engine's own widget
    // types are registered ahead of PointerArrow, which names Graphic as its base.
    static bool done = false;
    if (done) return;
    done = true;
    engine::ui::registerUiComponents();
    engine::ui::registerAspectRatioFitter();
    engine::ui::WidgetRegistry::instance()
        .add<PointerArrow>("PointerArrow")
        .base<engine::ui::Graphic>()
        .field("angle", &PointerArrow::angle)
        .field("outlineColor", &PointerArrow::outlineColor);
    TutorialMessage::registerComponents();
    TutorialArrow::registerComponents();
    Tip::registerComponents();
    CanvasStartDisabled::registerComponents();
    TutorialPrompt::registerComponents();
}

}  // namespace ardenfall
