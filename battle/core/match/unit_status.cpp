#include "battle/core/match/unit_status.h"

#include <utility>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/units/kind_descriptor.h"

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
    // The body and attack layers come one after the other: one list for both.
    if (states.capacity() < 2) states.reserve(2);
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
    return Kinds::HitTimeQ12(animation, kind);
}

}  // namespace ardenfall
