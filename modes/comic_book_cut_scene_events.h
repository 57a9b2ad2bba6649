#pragma once
// Sits on the comic-book cut scene: its animation's events show and hide the skip button, so
// skipping is offered only in the stretches the animation allows.
#include <string>

#include "engine/core/component.h"
#include "engine/core/fwd.h"

namespace ardenfall {

class ComicBookCutSceneEvents : public engine::Component {
public:
    ComicBookCutSceneEvents() = default;
    ComicBookCutSceneEvents(const ComicBookCutSceneEvents& other)
        : engine::Component(other), skipButton(other.skipButton), nextScene(other.nextScene) {}

    // The cut scene's skip button (scene data); without one both events do nothing.
    engine::Object* skipButton = nullptr;
    // Where the cut scene goes on to, at its end or on a skip ("" stays).
    std::string nextScene;

    void TurnOnSkipButton();
    void TurnOffSkipButton();
    // The skip button's action; the cut scene leaves once only.
    void Leave();

    void start() override;
    void update() override;

    // The component with its two event methods; idempotent.
    static void registerComponents();

private:
    bool left_ = false;
};

}  // namespace ardenfall
