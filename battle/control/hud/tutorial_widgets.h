#pragma once
// The small teaching and notice widgets of the battle: the HUD's tutorial message panel
// (TutorialMessage), the arrow that points at what a tip talks about (TutorialArrow), the
// short toast of the online match (Tip) and a canvas that stays hidden for its first frame
// (CanvasStartDisabled). Each sits on an object with its own canvas (templates under
// assets/templates/hud: TutorialMessage, TutorialArrow, Tip).
//
// Tutorial message widgets: "Panel" with its "Text", "BlockImage" (a full-screen shade that
// takes the pointer) and "DoNotShowAgain" (a button).
// Arrow widgets: "Arrow" (a PointerArrow, pivot on its tip) and "Origin" (where it points
// from). Toast widgets: "Toast" with its "Text".
#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/ui/fwd.h"
#include "engine/ui/widget.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace ardenfall {

class TutorialMessage : public engine::Component {
public:
    TutorialMessage() = default;
    TutorialMessage(const TutorialMessage& other) : engine::Component(other) {}

    engine::ui::Widget* blockImage = nullptr;
    engine::ui::Button* doNotShowAgainButton = nullptr;
    engine::ui::Text* text = nullptr;
    std::string _currentMessage;

    // Becomes the HUD's panel when the HUD has none.
    void awake() override;
    void BindWidgets();

    // Sets up the HUD's panel with the message unless it is the message set up last (also
    // when the panel was hidden since). A message offered with the "do not show again"
    // button stays away for good once the player pressed it.
    static void ShowTutorialMessage(const std::string& message, bool doesHaveBlockImage,
                                    bool showUserRequestToNotShowAgain, const std::string& messageKey);
    // The HUD's panel component (null without a HUD or panel).
    static TutorialMessage* OfHud();

    // The panel shown anew with the localised message.
    void Setup(const std::string& message, bool doesHaveBlockImage);
    void SetupUserCanRequestToNotShowAgain(bool show, const std::string& messageKey);
    // The player asked never to see the message again.
    void onclickbutton(const std::string& key);
    static std::string UserRequestedToNotShowKey(const std::string& key) { return "doNotShow_" + key; }
    static bool UserRequestedToNotShow(const std::string& key);
    // Offers the "do not show again" button on the HUD's panel for the message key.
    static void OfferToNotShowAgain(const std::string& messageKey);
    bool HasJustShownThisMessage(const std::string& message) const { return _currentMessage == message; }

    static void registerComponents();

private:
    bool bound_ = false;
};

// An arrow shape drawn turned by `angle` degrees about its pivot, which is its tip: at angle 0
// it points right, its body filling the rect behind the tip.
class PointerArrow : public engine::ui::Graphic {
public:
    explicit PointerArrow(std::string name = "PointerArrow") : Graphic(std::move(name)) {}
    float angle = 0.0f;
    engine::Color outlineColor{0.1f, 0.07f, 0.03f, 1.0f};
    void draw(engine::ui::DrawContext& ctx) override;
};

class TutorialArrow : public engine::Component {
public:
    TutorialArrow() = default;
    TutorialArrow(const TutorialArrow& other)
        : engine::Component(other), _timeToLive(other._timeToLive) {}

    static inline TutorialArrow* Instance = nullptr;

    // The arrow widget and the one it points from, in the arrow's canvas.
    PointerArrow* _rectTransform = nullptr;
    engine::ui::Widget* originTransform = nullptr;
    // The origin's position (canvas units, its z counted in the direction's length); taken
    // from `originTransform` at each pointing when that is set.
    engine::Vec3 originPosition{};
    float _timeOfLastPoint = 0.0f;
    float _timeToLive = 0.0f;

    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;

    // Shows the arrow on the point `v` (canvas units of the arrow's canvas, y up) turned
    // from the origin toward it, for `timeToLive` seconds of engine time. `distance` is
    // accepted and not used: the arrow stands on the point itself.
    void PointAt(engine::Vec3 v, float distance, float timeToLive);
    // A world position, seen through the main camera.
    void PointAtWorldPosition(engine::Vec3 v, float distance, float timeToLive);
    // A screen position in pixels (origin bottom left).
    void PointAtScreenSpaceCamera(engine::Vec3 v, float distance, float timeToLive);
    // The centre of an interface element of any canvas.
    void PointAtWidget(const engine::ui::Widget& widget, float distance, float timeToLive);
    void Hide();
    // The arrow's turn in degrees (about z).
    float RotationZ() const { return _rectTransform ? _rectTransform->angle : 0.0f; }

    // On the instance, when there is one.
    static void HideInstance();
    static void PointInstanceAtWidget(const engine::ui::Widget* widget, float distance, float timeToLive);

    static void registerComponents();

private:
    bool bound_ = false;
    void BindWidgets();
};

class Tip : public engine::Component {
public:
    Tip() = default;
    Tip(const Tip& other) : engine::Component(other) {}

    static inline Tip* Instance = nullptr;
    // Toasts shown in this process; only grows.
    static inline std::int32_t playTimes = 0;
    // How long a toast stays up (real seconds).
    static constexpr float kShowSeconds = 2.5f;

    engine::ui::Widget* tip = nullptr;
    engine::ui::Text* text = nullptr;

    void awake() override;
    void update() override;
    void onDestroy() override;

    void PlayAnimayion(const std::string& msg);
    void HideCanvas();
    void CheckIsFirst();

    static void registerComponents();

private:
    float shownAt_ = 0.0f;
    bool bound_ = false;
    void BindWidgets();
};

// Keeps the canvas of its object off during the object's first frame.
class CanvasStartDisabled : public engine::Component {
public:
    CanvasStartDisabled() = default;
    CanvasStartDisabled(const CanvasStartDisabled& other) : engine::Component(other) {}
    void awake() override;
    void start() override;
    static void registerComponents();
};

// A level's teaching step: once the battle has run `delay` seconds, the level shows
// `message` and the arrow points at the upper edge of the HUD element named `target` until
// the player presses it (or `seconds` pass, when above 0); then the message goes.
class TutorialPrompt : public engine::Component {
public:
    TutorialPrompt() = default;
    TutorialPrompt(const TutorialPrompt& other)
        : engine::Component(other), message(other.message), target(other.target), delay(other.delay),
          seconds(other.seconds) {}

    std::string message;
    std::string target;
    float delay = 1.0f;
    float seconds = 0.0f;
    // Pointing is renewed every frame with this time to live, so the arrow goes soon after.
    static constexpr float kArrowTimeToLive = 0.1f;

    void update() override;
    bool IsShowing() const { return state_ == State::Showing; }
    bool IsDone() const { return state_ == State::Done; }
    static void registerComponents();

private:
    enum class State { Waiting, Showing, Done };
    State state_ = State::Waiting;
    float shownFor_ = 0.0f;
    float waited_ = 0.0f;
    engine::ui::Widget* target_ = nullptr;
    void Finish();
};

// The widget types and components above; idempotent.
void RegisterTutorialWidgets();

}  // namespace ardenfall
