#pragma once
// A unit's deterministic animation timeline in a match: one current state per layer
// (0 body, 1 attack), advanced only by match time, with an event time at which the
// animation's hit (or other event) runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

// One layer's current state.
class UnitStateList {
public:
    UnitStateList(UnitStatus* owner, std::int32_t layer) : unitStatus(owner), index(layer) {}

    UnitStatus* unitStatus;
    std::int32_t index;
    std::int32_t statrTime = 0;
    std::int32_t endTime = 0;
    std::int32_t eventTime = 0;
    std::string eventName;
    bool longState = false;
    std::int32_t unitState = 0;  // UnitStatus::UnitState
    std::int32_t currentTime = 0;
    std::function<void()> state1;
    bool isAction = false;
    float timeScale = 1.0f;
    std::string name;
    std::int32_t pos = 0;
    std::int32_t delay = 0;
    std::shared_ptr<UnitStateList> next;

    // One advance by `time` (1/4096 s). Returns the follower that takes this record's
    // place in the layer list, or null.
    std::shared_ptr<UnitStateList> Advance(std::int32_t time);
};

class UnitStatus {
public:
    enum UnitState : std::int32_t {
        NONE = 0, RUN = 1, RUN_BLOCK = 2, STAND = 3, STAND_BLOCK = 4, BLOCK = 5, ATTACK = 6,
        ATTACK_SECEND = 7, UNIT_SELECT = 8, BLOCK_TRANSITION = 9, TRANSITION_TO_STAND = 10,
        WALK_HURT = 11, IDLE = 12, NEUTRAL_AFTER_BLOCK = 13, FALL = 14, KNOCK_DOWN = 15,
        EndOfAttackAnimationAndSoCanNotChangeDirections = 16, ATTACK_WHILEBLOCK = 17, HOLD = 18,
        MINE = 19, STUN = 20, SUMMON = 21, PARRY = 22, SLASH = 23, THROW_SPEAR = 24, HEAD_BUTT = 25,
        JUMP_ATTACK = 26, POUNCE_ATTACK = 27, RISE = 28, ZOMBIE_EARTH_QUAKE = 29, ZOMBIE_KNOCK_UP = 30,
        ZOMBIE_THROWER = 31, ZOMBIE_TUL_SUMMON = 32, ZOMBIE_TRANSITION_TO_CRAWL = 33, INTO_CHARGE = 34,
        CHARGE = 35, KING_DEFEND = 36, KING_BLOCK = 37, KING_ATTACK = 38, ROLL = 39,
        BASIC_RUN_WITH_ONLY_ARMS = 40, THERA_HEAL = 41, FIST_OF_HELL = 42, CONVERT = 43, LEADER = 44,
        DERAROV_STAND_IN = 45, VELSHARA_POISON_ATTACK = 46, VELSHARA_STONE_ATTACK = 47,
        LAVA_ELEMENT_STUNNEL = 48, LAVA_ELEMENT_UN_STUNNEL = 49, FIRE_STORM = 50, FIRE_BREATH = 51,
        HURRICAN = 52, PROTECT = 53, CHROME_CONVERT = 54, SPLIT = 55, TELEPORT = 56,
    };

    UnitStatus(UnitType type_, std::int32_t id_) : type(type_), id(id_) {}
    UnitStatus(const UnitStatus&) = delete;
    UnitStatus& operator=(const UnitStatus&) = delete;

    UnitType type;
    std::int32_t id;
    std::vector<std::shared_ptr<UnitStateList>> states;

    void SetState(UnitState state, std::string_view name, std::int32_t duration, std::int32_t layer,
                  bool isLong = false, std::int32_t eventTime = 0, std::function<void()> action = {},
                  float timeScale = 1.0f, std::int32_t tag = 0);
    // Queues a follower on an existing layer (replacing an earlier one). The delay is the
    // caller's remaining animation time; it is not stored (see Advance).
    void AddState(UnitState state, std::int32_t delay, std::int32_t duration, std::int32_t layer,
                  bool isLong = false, std::int32_t eventTime = 0, std::function<void()> action = {},
                  float timeScale = 1.0f, std::string_view name = {}, std::int32_t tag = 0);

    // Asked many times a frame by every unit's rules: kept inline.
    UnitState GetState(std::int32_t layer) const {
        const UnitStateList* r = GetUnitState(layer);
        return r ? static_cast<UnitState>(r->unitState) : NONE;
    }
    UnitStateList* GetUnitState(std::int32_t layer) const {
        if (layer < 0 || layer >= static_cast<std::int32_t>(states.size())) return nullptr;
        return states[static_cast<std::size_t>(layer)].get();
    }

    // Advances every layer by `time` (1/4096 s); the logic pass calls it with 204.
    void UpdateState(std::int32_t time);

    // Event time (1/4096 s) of an attack animation; 0 for an animation not in the table.
    static std::int32_t AnimationEventTime(std::string_view animation, UnitType kind);
};

}  // namespace ardenfall
