#pragma once
// Small behaviours designers put on menu objects: curve-driven appear animations, a
// slide-in start offset, the fade overlay kept across scenes, close-and-hide panels.
// They act on the object's canvas: `target` names the widget they move and fade ("" =
// the whole canvas); a sprite renderer on the object is faded too.
#include <string>
#include <vector>

#include "engine/core/action_event.h"
#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/render/animation.h"
#include "engine/render/render_fields.h"
#include "engine/render/vec2.h"

namespace engine {
class SpriteRenderer;
}
namespace engine::ui {
class Widget;
}

namespace ardenfall {

// A curve over [0, 1]: linear between its keys, held outside them; no keys is the constant 1.
struct InterfaceCurve {
    std::vector<engine::AnimationKeyframe> keys;
    float Evaluate(float u) const;
};

// An object a scene names for a behaviour: a path below the owner's object ("" = itself,
// "A/B"), or from a root object of the world when it starts with "/".
engine::Object* FindSceneObject(engine::Component& owner, const std::string& path);

// The widget a behaviour acts on: `path` on the canvas of `owner`'s object ("" = the canvas).
engine::ui::Widget* FindTargetWidget(engine::Component& owner, const std::string& path);

class Animate : public engine::Component {
public:
    std::string target;
    float timeToAnimateIn = 0.5f;
    InterfaceCurve scaleCurve, alphaCurve, positionCurve;
    engine::Vec3 anchorOffset;
    bool setInActiveOnFinish = false;
    engine::ActionEvent actionOnFinishedAnimation;

    engine::ui::Widget* _rectArea = nullptr;
    engine::ui::Widget* _canvasGroup = nullptr;
    engine::SpriteRenderer* _renderer = nullptr;
    engine::Vec3 originalPosition;
    float _t = 0.0f;
    bool _isAnimating = false;

    // A frame's step is capped so that a long frame (a scene load) does not skip the animation.
    static constexpr float kMaxStep = 0.25f;

    void StartAnimating();
    void ResetBackToDefaults();
    void UpdateAnimatedValues(float u, const InterfaceCurve* scale, const InterfaceCurve* alpha,
                              const InterfaceCurve* position);
    // One frame of `dt` seconds.
    void Step(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
};

class AnimateOnEnable : public Animate {
public:
    void onEnable() override;
};

// Starts its object's animator one frame after the object became active.
class AnimateAfterLoad : public engine::Component {
public:
    void onEnable() override;
    void update() override;
};

class EaseUI : public engine::Component {
public:
    std::string target;
    engine::Vec2 moveFromOffset;
    engine::Vec2 originalPosition;
    float timeToInterpolateOver = 0.2f;
    float delay = 0.2f;
    engine::ui::Widget* rect = nullptr;

    void awake() override;
    void onEnable() override;
};

// The full-screen fade kept across scene changes: fades out by 2 % a frame and goes away,
// or in by 3 % a call.
class FadeOutIn : public engine::Component {
public:
    static constexpr const char* kTag = "Fade";
    bool isFadingOut = false;
    // The fade's alpha when it is created (a negative value keeps the canvas's own).
    float startAlpha = -1.0f;

    void StartFadeOut();
    void FadeIn();
    float Alpha() const;

    void awake() override;
    void start() override;
    void update() override;

private:
    engine::ui::Widget* group();
};

class HideAfterAnimatingAway : public engine::Component {
public:
    // Scene paths of the panel to hide and of the object whose animator fades.
    std::string objectToDisablePath, fadeAnimationPath;
    engine::Object* objectToDisable = nullptr;
    engine::Animator* fadeAnimation = nullptr;
    engine::Animator* animator = nullptr;

    void CloseMenu();
    void DisableMenu();
    void start() override;
};

void RegisterInterfaceAnimation();

}  // namespace ardenfall

namespace engine {
template <>
struct FieldCodec<ardenfall::InterfaceCurve> {
    static constexpr const char* name = "curve";
    static Status read(const nlohmann::json& j, ardenfall::InterfaceCurve& out, FieldContext& ctx);
    static nlohmann::json write(const ardenfall::InterfaceCurve& c);
};
}  // namespace engine
