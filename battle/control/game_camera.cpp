#include "battle/control/game_camera.h"

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace ardenfall {

void GameCamera::awake() {
    if (!camera) camera = getComponent<engine::Camera>();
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

}  // namespace ardenfall
