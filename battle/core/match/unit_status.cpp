#include "battle/core/match/unit_status.h"

#include <array>
#include <utility>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/wrap_int.h"

namespace ardenfall {

namespace {

void Fill(UnitStateList& r, UnitStatus::UnitState state, std::string_view name, std::int32_t duration, bool isLong,
          std::int32_t eventTime, std::function<void()> action, float timeScale, std::int32_t tag) {
    r.unitState = state;
    r.longState = isLong;
    r.statrTime = 0;
    r.endTime = duration;
    r.isAction = false;
    r.currentTime = 0;
    r.eventTime = eventTime;
    r.state1 = std::move(action);
    r.name.assign(name);  // keeps the buffer of the state it replaces
    r.timeScale = timeScale;
    r.pos = tag;
}

struct EventTime {
    std::string_view animation;
    float seconds;
};

// Seconds of the hit within each attack animation.
constexpr EventTime kEventTimes[] = {
    {"Attack-Guy", 1.2f},          {"attack1", 0.459f},         {"attack2", 0.444f},
    {"Giant-Attack", 1.67f},       {"Giant-Attack2", 1.78f},    {"Giant-Stomp", 1.25f},
    {"Bramm-Attack1", 0.905f},     {"Bramm-Attack2", 0.88f},    {"Bramm-Attack3", 0.87f},
    {"Dorururu-Spell1", 1.01f},    {"Dorururu-Spell2", 1.45f},  {"Miner-Attack1", 0.678f},
    {"Miner-Mine", 1.22f},         {"Vesparo-Attack1", 0.28f},  {"smash", 0.3f},
    {"Raruzeze-Attack1", 0.88f},   {"Raruzeze-Attack2", 0.95f}, {"Raruzeze-Attack3", 0.95f},
    {"Raruzeze-Block-Attack1", 0.87f}, {"Raruzeze-Block-Attack2", 0.87f},
    {"Raruzeze-Overhead", 0.81f},  {"Raruzeze-Throw", 0.84f},   {"Zazevovaro-Attack1", 1.025f},
    {"Zazevovaro-Attack2", 0.91f}, {"Zazevovaro-Attack2a", 0.165f}, {"Zazevovaro-Attack3", 0.165f},
    {"Zazevovaro-Jump", 0.98f},    {"Zazevovaro-Jump2", 0.98f},
    // stealth: the king's own blows (the stealth swordsman and the knight are above).
    {"King-Attack1", 0.95f},       {"King-Attack2", 0.78f},
    // ashen: the catapult's throw, 0.5 s after the release point at 0.8 s.
    {"Ashen-Giant-Catapult-Throw", 1.3f}, {"Ashen-Giant-Throw1", 1.3f},
    // raider: the rider's blows at 7/12 of their 1.2 s and 0.96 s (the rider times them itself).
    {"Ripprider-Attack1", 0.699f}, {"Ripprider-Attack2", 0.5589f},
    // bomber: the bomber's blast three quarters into its attack, and the crawler's swipe.
    {"Bomber-Attack", 0.75f},      {"Crawler-Attack1", 0.46f},
    // lusemi: the healer's heal swing and the fire-storm dragon's plain claw.
    {"Lusemi-Attack1", 0.7f},      {"Dragon-Attack1", 0.9f},
    // elements: the plain elementals' blows (fire and air are timed by their kind, not by name).
    {"ElementMiner-Attack1", 0.6f}, {"Earth-Attack1", 1.1f},    {"Earth-Attack2", 1.2f},
    {"Water-Attack1", 0.8f},       {"Water-Attack2", 0.85f},   {"Tree-Attack1", 1.25f},
    {"Lava-Attack1", 0.95f},       {"Hurricane-Attack1", 0.8f}, {"Chrome-Attack1", 1.0f},
    {"Chrome-Attack2", 1.0f},      {"Scorpion-Attack1", 0.7f},
};

}  // namespace

std::shared_ptr<UnitStateList> UnitStateList::Advance(std::int32_t time) {
    namespace wrap = FixedPoint::wrap;
    if (unitState == UnitStatus::NONE) return nullptr;
    const std::int32_t scale = FixedPoint::FloatToQ12(timeScale);
    currentTime = wrap::Add(currentTime, wrap::Mul(scale, time) / 4096);
    // No operation sets a record's delay, so a queued follower takes over at the next advance.
    if (next && currentTime >= delay) return std::move(next);
    if (state1 && !isAction && currentTime >= eventTime) {
        // Copy first: the action may set a new state on this very record.
        auto action = state1;
        action();
        isAction = true;
    }
    if (currentTime >= endTime) {
        if (!longState) unitState = UnitStatus::NONE;
        currentTime = statrTime;
        isAction = false;
    }
    return nullptr;
}

void UnitStatus::SetState(UnitState state, std::string_view name, std::int32_t duration, std::int32_t layer,
                          bool isLong, std::int32_t eventTime, std::function<void()> action, float timeScale,
                          std::int32_t tag) {
    if (layer < 0) return;
    while (static_cast<std::int32_t>(states.size()) <= layer) {
        states.push_back(std::make_shared<UnitStateList>(this, static_cast<std::int32_t>(states.size())));
    }
    UnitStateList& r = *states[static_cast<std::size_t>(layer)];
    if (r.unitState == state && r.timeScale == timeScale) return;
    Fill(r, state, name, duration, isLong, eventTime, std::move(action), timeScale, tag);
}

void UnitStatus::AddState(UnitState state, std::int32_t /*delay*/, std::int32_t duration, std::int32_t layer,
                          bool isLong, std::int32_t eventTime, std::function<void()> action, float timeScale,
                          std::string_view name, std::int32_t tag) {
    UnitStateList* current = GetUnitState(layer);
    if (!current) return;
    auto follower = std::make_shared<UnitStateList>(this, layer);
    Fill(*follower, state, name, duration, isLong, eventTime, std::move(action), timeScale, tag);
    current->next = std::move(follower);
}

void UnitStatus::UpdateState(std::int32_t time) {
    for (std::size_t i = 0; i < states.size(); ++i) {
        UnitStateList* record = states[i].get();
        if (record->state1) {
            // Hold the record: an event action may replace layers while it runs.
            const std::shared_ptr<UnitStateList> held = states[i];
            if (auto follower = record->Advance(time)) {
                if (i < states.size() && states[i] == held) states[i] = std::move(follower);
            }
        } else if (auto follower = record->Advance(time)) {
            // Without an action nothing else runs: the record is still this layer's.
            states[i] = std::move(follower);
        }
    }
}

std::int32_t UnitStatus::AnimationEventTime(std::string_view animation, UnitType kind) {
    if (kind == UnitType::ELEMENT_FIRE) return FixedPoint::FloatToQ12(1.2f);
    if (kind == UnitType::ELEMENT_AIR) return FixedPoint::FloatToQ12(2.0f);
    for (const auto& e : kEventTimes) {
        if (e.animation == animation) return FixedPoint::FloatToQ12(e.seconds);
    }
    return 0;
}

}  // namespace ardenfall
