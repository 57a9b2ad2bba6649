/*
 * Makes the one RemoteConfig on the first init, lets a draw change its level-3 strategy, and drops
 * it on Reset so that init can run again.
 */
#include "progress/tuning.h"

#include "engine/core/reset_registry.h"

namespace ardenfall {
namespace {

const engine::ResetRegistrar resetEntry("RemoteConfig", &RemoteConfig::Reset);

}  // namespace

void RemoteConfig::init() {
    if (inited) return;
    inited = true;
    instance_ = std::make_unique<RemoteConfig>();
}

void RemoteConfig::ChooseLevel3Strategy(float draw) {
    if (!instance_) return;
    // The test is strict, so a draw of exactly 0.7f gets the second name.
    instance_->level3AiStrategy = draw > 0.7f ? "Standard" : "LessMilitaryAndNeverAttacks";
}

void RemoteConfig::Reset() {
    instance_.reset();
    inited = false;
}

}  // namespace ardenfall
