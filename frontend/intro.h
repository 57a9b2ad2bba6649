#pragma once
// The intro scene "Intro" a new campaign plays before its first battle: a comic animation
// with a skip button. Skipping, or the animation's end, goes on to the campaign map, or
// straight into the first battle for a player whose best campaign has passed level 3.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Animator;
class Camera;
}  // namespace engine
namespace engine::ui {
class Widget;
}

namespace ardenfall {

class Intro : public engine::Component {
public:
    static constexpr const char* kScene = "Intro";
    static constexpr const char* kSkipButton = "SkipButton";
    // From this best campaign progress on, the intro leads straight into the battle.
    static constexpr std::int32_t kBattleFromProgress = 4;

    engine::Object* introAnimationObject = nullptr;
    engine::Object* mainCamera = nullptr;

    void Skip();
    // The scene after the intro for a best campaign progress over the save files.
    static std::string SceneAfter(std::int32_t bestProgress);

    // Where the intro leaves for; tests replace it.
    static inline std::function<void(const std::string&)> leave;
    static inline Intro* instance = nullptr;

    void start() override;
    void onDestroy() override;
    static void registerComponent();

private:
    engine::ui::Widget* skip() const;
    float startedAt_ = 0.0f;
    bool leaving_ = false;
};

// On the intro's animation object: its last animation event ends the intro.
class SkipIntroAtEnd : public engine::Component {
public:
    Intro* intro = nullptr;
    void Skip();
    static void registerComponent();
};

// While the intro's animation plays one of the exception scenes, the intro's own camera
// draws instead of the scene's main camera.
class IntroCameraSwitcher : public engine::Component {
public:
    engine::Camera* mainCamera = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<std::string> exceptionScenes{"Scene7", "Scene8"};

    bool UsesOwnCamera() const;
    void update() override;
    static void registerComponent();
};

}  // namespace ardenfall
