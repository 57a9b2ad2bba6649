#pragma once
// The battlefield's depth geometry: its top and bottom edges and the depth scale between
// them, in fixed point (4096 = 1 world unit) where battle rules compute with them.
#include <cstdint>

namespace engine {
class Camera;
}

namespace ardenfall {

struct BattlefieldPresenter {
    static constexpr std::int32_t top = -9341;   // about -2.2807
    static constexpr std::int32_t bot = -19550;  // about -4.773
    static constexpr float BattlefieldTop = -2.2807f;
    static constexpr float BattlefieldBottom = -4.773f;
    static constexpr std::int32_t scaletop = 3112;  // 0.76 at the top edge
    static constexpr std::int32_t scalebot = 4669;  // 1.14 at the bottom edge

    // Depth scale at height y, linear from scaletop at top to scalebot at bot.
    static float BattlefieldScale(float y);
    // World y of depth line r (0 = top edge, 1 = bottom edge).
    static float PercentDownBattleField(float r);
    // Half the visible width: orthographic size x the screen's aspect, in integer
    // arithmetic on the fixed-point size.
    static float GetWidthOfGameScreenInGameUnits(const engine::Camera& camera);
};

}  // namespace ardenfall
