#pragma once
// The unit showcase's clip names and play modes. The name numbers are stored by unit cards:
// never renumber.
#include <cstdint>

namespace ardenfall {

struct BaseAnimationTypes {
    enum class AnimationName : std::int32_t {
        GIANT_ATTACK = 0,
        DEAD_TO_SPAWN = 1,
        TUL_GIANT_SPAWN_ZOMBIE = 2,
        DORURURU_SPAWN = 3,
        RARUZEZE_SPEAR = 4,
        ARCHER_SHOT = 5,
        ZOMBIE_RISER = 6,
        VESPARO_PARRY = 7,
        NOKTARIS_SHOT = 8,
        VOLTAIC = 9,
        BRAMM_CHARGE = 10,
        CRAWLER = 11,
        BOOMER_BOOM = 12,
        RIPPRIDER_ATTACK = 13,
        ASHEN_GIANT_SHOT = 14,
        KORUVES_COMMAND = 15,
        VELSHARA = 16,
        DERAROV_COMMAND = 17,
        ELEMENT_AIR_ATTACK = 18,
        ELEMENT_FIRE_ATTACK = 19,
        ELEMENT_FIRE_STORM = 20,
        ZOZODO_SHOT = 21,
        NONE = 22,
    };
    // What the player does when a clip reports its end.
    enum class AnimationPlayMode : std::int32_t {
        ONLY_ONE = 0,
        REPEAT = 1,
        ORDER = 2,
        RANDOM = 3,
        LIST = 4,
        NONE = 5,
    };
};

}  // namespace ardenfall
