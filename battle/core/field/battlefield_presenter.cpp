#include "battle/core/field/battlefield_presenter.h"

#include "battle/core/fixedpoint/q12.h"

namespace ardenfall {

float BattlefieldPresenter::BattlefieldScale(float y) {
    const std::int64_t yq = FixedPoint::FloatToQ12(y);
    const std::int64_t s = scaletop + (yq - top) * (scalebot - scaletop) / (bot - top);
    return FixedPoint::Q12ToFloat(s);
}

float BattlefieldPresenter::PercentDownBattleField(float r) {
    const std::int64_t rq = FixedPoint::FloatToQ12(r);
    const std::int64_t v = static_cast<std::int64_t>(bot - top) * rq + static_cast<std::int64_t>(top) * 4096;
    return static_cast<float>(static_cast<double>(v) / 16777216.0);
}

}  // namespace ardenfall
