/*
 * Converts between field height, depth line and screen size in 64-bit integers, going back to
 * float only for the result.
 */
#include "battle/core/field/battlefield_presenter.h"

#include "battle/core/fixedpoint/q12.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace ardenfall {

float BattlefieldPresenter::BattlefieldScale(float y) {
    const std::int64_t yq = FixedPoint::FloatToQ12(y);
    // Not clamped: a y beyond either edge extrapolates. Halfway, yq = -14445 gives 3112 + 778 =
    // 3890, about 0.95.
    const std::int64_t s = scaletop + (yq - top) * (scalebot - scaletop) / (bot - top);
    return FixedPoint::Q12ToFloat(s);
}

float BattlefieldPresenter::PercentDownBattleField(float r) {
    const std::int64_t rq = FixedPoint::FloatToQ12(r);
    // The product carries 24 fraction bits, so top is raised by 4096 to match and the sum divided
    // by 4096 squared.
    const std::int64_t v = static_cast<std::int64_t>(bot - top) * rq + static_cast<std::int64_t>(top) * 4096;
    return static_cast<float>(static_cast<double>(v) / 16777216.0);
}

float BattlefieldPresenter::GetWidthOfGameScreenInGameUnits(const engine::Camera& camera) {
    const std::int64_t h = engine::Screen::height();
    if (h <= 0) return 0.0f;
    const std::int64_t size = static_cast<std::int64_t>(camera.orthographicSize * 4096.0f);
    // Multiplying before dividing keeps the aspect's fraction: size 5 at 1920 x 1080 gives about
    // 8.89.
    return FixedPoint::Q12ToFloat(size * engine::Screen::width() / h);
}

}  // namespace ardenfall
