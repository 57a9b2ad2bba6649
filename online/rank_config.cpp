/*
 * Holds one lazily built configuration in a slot that Instance() fills and Reset() empties, so a
 * reference must not be kept across a reset.
 */
#include "online/rank_config.h"

#include <memory>

#include "engine/core/reset_registry.h"

namespace ardenfall {

namespace {
// A function-local static is ready even when a static initializer elsewhere calls first.
std::unique_ptr<RankConfig>& Slot() {
    static std::unique_ptr<RankConfig> instance;
    return instance;
}
}  // namespace

RankConfig::RankConfig() {
    using Type = MatchAchievementReward::AchievementType;
    for (Type t : {Type::CAPTRUE_TOWER_TIME, Type::CONTROL_ROLE_KILL_NUM, Type::CONTROL_ROLE_KILL_REPEAT}) {
        maxAchievement[t] = 0.0f;
    }
}

RankConfig& RankConfig::Instance() {
    auto& slot = Slot();
    if (!slot) slot.reset(new RankConfig());
    return *slot;
}

namespace {
const engine::ResetRegistrar resetEntry("RankConfig", &RankConfig::Reset);
}  // namespace

void RankConfig::Reset() { Slot().reset(); }

}  // namespace ardenfall
