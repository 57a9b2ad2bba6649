/*
 * Moves the battle camera sideways and keeps the drag surface and the camera in agreement.
 * SetUpScrollRect turns the screen edges into cameraBounds_, and both directions of movement use
 * that range: SetCameraPosition goes from a world x to a scroll fraction, MoveCamera from a scroll
 * fraction to a world x. settingScroll_ keeps the first from triggering the second. The range
 * therefore has to be set up before either is called, as start does.
 */
#include "battle/control/game_camera.h"

#include <algorithm>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/scroll_view.h"

namespace ardenfall {

GameCamera* GameCamera::Instance = nullptr;

void GameCamera::registerComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::instance().add<GameCamera>("GameCamera").field("scrollCanvas", &GameCamera::scrollCanvas);
}

// A camera or drag surface that was set beforehand is kept; only what is absent is looked up or
// made.
void GameCamera::awake() {
    Instance = this;
    if (!camera) camera = getComponent<engine::Camera>();
    if (!backgroundScrollRect && scrollCanvas)
        if (auto* canvas = scrollCanvas->getComponent<engine::ui::CanvasComponent>()) {
            // Dragging anywhere over the battlefield scrolls it; the surface itself is invisible
            // and only moves sideways, stopping at the battlefield's ends.
            auto& scroll = canvas->canvas().add<engine::ui::ScrollView>("BackgroundScroll");
            scroll.rect = engine::ui::RectTransform::stretch();
            scroll.vertical = false;
            scroll.movementType = engine::ui::MovementType::Clamped;
            scroll.viewport().rect = engine::ui::RectTransform::stretch();
            // Content anchored and pivoted at its left middle makes scroll fraction 0 the left end
            // of the battlefield, which is what MoveCamera's formula expects.
            scroll.content().rect.anchorMin = scroll.content().rect.anchorMax = {0.0f, 0.5f};
            scroll.content().rect.pivot = {0.0f, 0.5f};
            backgroundScrollRect = &scroll;
        }
}

void GameCamera::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The range is set up before the first move, because SetCameraPosition clamps to it. Aiming at the
// left edge itself then ends at the leftmost x the camera may take.
void GameCamera::start() {
    gameController_ = GameController::Instance;
    if (gameController_ && !gameController_->gameCamera) gameController_->gameCamera = this;
    if (!camera) camera = engine::Camera::main();
    SetUpScrollRect();
    if (backgroundScrollRect)
        backgroundScrollRect->onValueChanged.push_back([this](engine::Vec2 p) { ScrollRectMove(p); });
    if (gameController_ && gameController_->screenEdgeLeft)
        SetCameraPosition(gameController_->screenEdgeLeft->transform().position().x, 1.0f);
}

// setUpWidth_ is still negative when the screen edges were not there to measure, and then there is
// no range to refresh. Asking for the camera's own x with a share of 1 leaves it in place unless
// the new range no longer contains it.
void GameCamera::lateUpdate() {
    if (setUpWidth_ < 0.0f || ScreenWidth() == setUpWidth_) return;
    SetUpScrollRect();
    SetCameraPosition(x(), 1.0f);
}

engine::Camera* GameCamera::view() const { return camera ? camera : getComponent<engine::Camera>(); }

float GameCamera::ScreenWidth() const {
    const engine::Camera* c = view();
    return c ? 2.0f * c->orthographicSize * c->aspect() : 0.0f;
}

bool GameCamera::IsOnScreen(float x, float y, float z) const {
    const engine::Camera* c = view();
    if (!c) return false;
    const float half = ScreenWidth() / 2.0f;
    const float cx = c->transform().position().x;
    return x > cx - half && x < cx + half;
}

float GameCamera::x() const {
    const engine::Camera* c = view();
    return c ? c->transform().position().x : 0.0f;
}

// Changes x alone; y and z keep their values.
void GameCamera::setX(float x) {
    engine::Camera* c = view();
    if (!c) return;
    engine::Vec3 p = c->transform().position();
    p.x = x;
    c->transform().setPosition(p);
    c->syncPosition();
}

// Measures between the inner faces of the two edges, falling back to an edge's position when it
// has no collider. With the faces at -30 and 50 and a screen 20 wide, the centre is 10 and the
// width 60, so x runs from -20 to 40 and the view stops exactly at both faces. If an edge is
// absent, nothing changes.
void GameCamera::SetUpScrollRect() {
    GameController* gc = gameController_ ? gameController_ : GameController::Instance;
    if (!gc || !gc->screenEdgeLeft || !gc->screenEdgeRight) return;
    const auto* leftCollider = gc->screenEdgeLeft->getComponent<engine::BoxCollider2D>();
    const auto* rightCollider = gc->screenEdgeRight->getComponent<engine::BoxCollider2D>();
    const float L = leftCollider ? leftCollider->bounds().max.x : gc->screenEdgeLeft->transform().position().x;
    const float R = rightCollider ? rightCollider->bounds().min.x : gc->screenEdgeRight->transform().position().x;
    const float W = ScreenWidth();
    setUpWidth_ = W;

    // A battlefield no wider than the screen has nowhere to scroll: the camera holds the
    // middle instead of getting an inverted (or empty) range to divide by.
    cameraBounds_.centre = (L + R) / 2.0f;
    cameraBounds_.width = std::max(0.0f, R - L - W);

    if (!backgroundScrollRect) return;
    const float sw = static_cast<float>(engine::Screen::width());
    const float sh = static_cast<float>(engine::Screen::height());
    backgroundScrollRect->viewport().rect.sizeDelta = {sw, sh};
    engine::ui::Widget& content = backgroundScrollRect->content();
    // Scales world units to pixels. In the example above, on a screen 1280 pixels wide, the
    // content becomes 80 * 1280 / 20 = 5120 pixels, four screens. Without a camera W is 0, and the
    // content takes the screen's width instead of dividing by it.
    content.rect.sizeDelta = {W > 0.0f ? (R - L) * sw / W : sw, sh};
    content.rect.anchoredPosition = {0.0f, 0.0f};
}

// With a range from -20 to 40, going from 10 towards 40 with lerp 0.1 gives x 13 and scroll (13 +
// 20) / 60 = 0.55. The share is taken before the clamp, so a target far outside the range makes
// the step larger but cannot push the camera out.
void GameCamera::SetCameraPosition(float x, float lerp) {
    const float from = this->x();
    float to = from + std::clamp(lerp, 0.0f, 1.0f) * (x - from);
    float scroll = 0.0f;
    if (cameraBounds_.width > 0.0f) {
        to = std::clamp(to, cameraBounds_.min(), cameraBounds_.max());
        scroll = (to - cameraBounds_.min()) / cameraBounds_.width;
    } else {
        to = cameraBounds_.centre;
    }
    if (backgroundScrollRect) {
        settingScroll_ = true;
        backgroundScrollRect->setHorizontalNormalizedPosition(scroll);
        settingScroll_ = false;
    }
    setX(to);
}

// Ignored until the battle is set up, and again once a side has won. A replay skips the test of
// the selected unit, so its view can be dragged whatever is selected.
void GameCamera::MoveCamera(engine::Vec2 position) {
    if (settingScroll_) return;
    GameController* gc = gameController_ ? gameController_ : GameController::Instance;
    if (!gc || !gc->inited() || !Level::Instance || gc->WinningTeam) return;
    if (!MatchManager::instance().isFightBack && UserInterface::instance) {
        const Unit* selected = UserInterface::instance->UnitSelected();
        // Directly steering a unit (or picking its target) keeps the view on it.
        if (selected && !(selected->shouldTeamController() && !selected->isInCommandSelectTarget)) return;
    }
    // The inverse of SetCameraPosition: 0.55 in a range from -20 that is 60 wide gives 13 again.
    setX(cameraBounds_.min() + position.x * cameraBounds_.width);
    // The middleground follows the drag at once, not a frame late.
    Level::Instance->UpdateBackgroundParallax();
    if (onScrolled) onScrolled();
}

std::optional<float> GameCamera::ParallaxFraction(float cameraX, float foregroundMinX, float foregroundWidth,
                                                  float screenWidth) {
    // A foreground from -30 that is 80 wide, on a screen 20 wide, leaves 60 to travel. Camera x 10
    // is 30 past the leftmost view centre of -20, so the fraction is 0.5.
    const float travel = foregroundWidth - screenWidth;
    if (!(travel > 0.0f)) return std::nullopt;
    // The clamp holds the middleground at its end when the camera stands outside the foreground's
    // span.
    return std::clamp((cameraX - (foregroundMinX + screenWidth / 2.0f)) / travel, 0.0f, 1.0f);
}

std::optional<float> GameCamera::ParallaxX(float cameraX, float foregroundMinX, float foregroundWidth,
                                           float screenWidth, float movingAreaMinX, float movingAreaWidth) {
    const std::optional<float> t = ParallaxFraction(cameraX, foregroundMinX, foregroundWidth, screenWidth);
    if (!t) return std::nullopt;
    // Fraction 0.5 in a moving area that starts at 0 and is 12 wide gives x 6.
    return movingAreaMinX + *t * movingAreaWidth;
}

}  // namespace ardenfall
