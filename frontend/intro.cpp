/*
 * Leads from the intro to the next scene. start() notes the time and hooks up the skip button;
 * that button or SkipIntroAtEnd calls Intro::Skip(), which reports the time watched, hides the
 * intro and hands the scene chosen by SceneAfter() to the loading screen. IntroCameraSwitcher
 * works apart from this, following the animator's state on each update.
 */
#include "frontend/intro.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "frontend/loading_screen.h"
#include "progress/campaign_data.h"
#include "startup/ardenfall_analytics.h"

namespace ardenfall {

namespace {
// Clears both statics, so neither a leave hook nor a pointer to an old intro survives a reset.
const engine::ResetRegistrar resetEntry("Intro", [] {
    Intro::leave = nullptr;
    Intro::instance = nullptr;
});
}  // namespace

// The limit itself already counts as battle: progress equal to kBattleFromProgress gives "Game",
// one less gives "Map".
std::string Intro::SceneAfter(std::int32_t bestProgress) { return bestProgress < kBattleFromProgress ? "Map" : "Game"; }

engine::ui::Widget* Intro::skip() const {
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    return canvas ? canvas->canvas().find(kSkipButton) : nullptr;
}

void Intro::start() {
    instance = this;
    // Unscaled time keeps the reported duration independent of the time scale.
    startedAt_ = engine::World::current().time().unscaledTime();
    // The cast of a null pointer is null, so a missing canvas, a missing widget and a widget that
    // is not a button all reach the error below.
    if (auto* button = dynamic_cast<engine::ui::Button*>(skip())) {
        button->active = true;
        button->onClick.push_back([this] { Skip(); });
    } else {
        engine::logger("frontend")->error("the intro has no skip button");
    }
    LoadingScreen::IncStep();
}

void Intro::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Intro::Skip() {
    // The button and the animation's end may both come; the intro leaves once.
    if (leaving_) return;
    leaving_ = true;
    LoadingScreen::Show();
    const float seconds = engine::World::current().time().unscaledTime() - startedAt_;
    // Reports whole seconds, cut off rather than rounded: 12.9 becomes "12". A negative span is
    // reported as 0.
    ArdenfallAnalytics::ReportEventWithDetail(ArdenfallAnalytics::Event::SkipIntro,
                                              std::to_string(static_cast<std::int32_t>(std::max(0.0f, seconds))));
    if (auto* button = skip()) button->active = false;
    if (introAnimationObject) introAnimationObject->setActive(false);
    if (mainCamera) mainCamera->setActive(true);
    const std::string next = SceneAfter(CampaignData::BestCampaignProgressOverSaveFiles());
    // When set, the hook takes over the scene change completely and the loading screen's routine
    // is not started.
    if (leave) return leave(next);
    LoadingScreen::ReleaseSceneHandle();
    // The routine is started on the loading screen, not on the intro, whose scene is being left.
    if (LoadingScreen::instance) LoadingScreen::instance->startRoutine(LoadingScreen::LoadScene(next, true, 0.25f));
    else engine::logger("frontend")->error("no loading screen to leave the intro for {}", next);
}

void Intro::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<Intro>("Intro")
        .field("introAnimationObject", &Intro::introAnimationObject)
        .field("mainCamera", &Intro::mainCamera)
        .method("Skip", &Intro::Skip);
    // Registers the two helper components as well, so one call covers all three.
    SkipIntroAtEnd::registerComponent();
    IntroCameraSwitcher::registerComponent();
}

void SkipIntroAtEnd::Skip() {
    if (intro) intro->Skip();
    else engine::logger("frontend")->error("the intro's end names no intro to leave");
}

void SkipIntroAtEnd::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<SkipIntroAtEnd>("SkipIntroAtEnd")
        .field("intro", &SkipIntroAtEnd::intro)
        .method("Skip", &SkipIntroAtEnd::Skip);
}

// True while the animator's current state is listed in exceptionScenes; without an animator it is
// false, which keeps the main camera off.
bool IntroCameraSwitcher::UsesOwnCamera() const {
    if (!animator) return false;
    const std::string& state = animator->currentState();
    return std::find(exceptionScenes.begin(), exceptionScenes.end(), state) != exceptionScenes.end();
}

void IntroCameraSwitcher::update() {
    if (!mainCamera) return;
    const bool own = UsesOwnCamera();
    // Writes only on a change. This is the camera's enabled flag, separate from the object's
    // active flag that Intro::Skip() sets.
    if (mainCamera->enabled() != own) mainCamera->setEnabled(own);
}

void IntroCameraSwitcher::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<IntroCameraSwitcher>("IntroCameraSwitcher")
        .field("mainCamera", &IntroCameraSwitcher::mainCamera)
        .field("animator", &IntroCameraSwitcher::animator)
        .field("exceptionScenes", &IntroCameraSwitcher::exceptionScenes);
}

}  // namespace ardenfall
