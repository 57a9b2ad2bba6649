/*
 * Keeps the time of the last ad show on a persistent object, and sorts the player into or out of
 * the ad test group. Init makes the object once, until Reset or onDestroy clears the flag. The
 * group is drawn on the first question and read from the prefs afterwards.
 */
#include "services/ads/advertisement_manager.h"

#include <limits>
#include <random>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/prefs/game_prefs.h"

namespace ardenfall {
namespace Advertisements {
namespace {

// Minus infinity makes TimeSinceLastAdShow infinite before the first ad, so a minimum gap never
// holds that one back.
float lastAdShowTime = -std::numeric_limits<float>::infinity();

float RealTime() { return engine::World::current().time().realtimeSinceStartup(); }

const engine::ResetRegistrar resetEntry("AdvertisementManager", [] { AdvertisementManager::Reset(); });

}  // namespace

void AdvertisementManager::Init() {
    if (_hasInit) return;
    engine::Object& o = engine::Object::create("Advertisement");
    _instance = &o.addComponent<AdvertisementManager>();
    engine::Object::dontDestroyOnLoad(&o);
    _hasInit = true;
}

float AdvertisementManager::TimeSinceLastAdShow() { return RealTime() - lastAdShowTime; }

// Only records the time; the string is ignored.
void AdvertisementManager::ShowAd(const std::string&) { lastAdShowTime = RealTime(); }

void AdvertisementManager::Reset() {
    _hasInit = false;
    _instance = nullptr;
    lastAdShowTime = -std::numeric_limits<float>::infinity();
}

void AdvertisementManager::onDestroy() {
    // Clearing the flag lets Init build a new object; the last show time is kept.
    if (_instance == this) {
        _instance = nullptr;
        _hasInit = false;
    }
}

}  // namespace Advertisements

namespace ABTesting {

bool ABTestGroup::IsInAdTestGroup() {
    auto* prefs = GamePrefs::store();
    // Without a store nothing is drawn, so the group stays open for a later call.
    if (!prefs) return false;
    if (!prefs->hasKey(kKey)) {
        // Not the world's generator: a battle's draws must not depend on when this is asked.
        std::random_device device;
        const float v = draw ? draw() : std::uniform_real_distribution<float>(0.0f, 1.0f)(device);
        // About one draw in ten joins: 0.07 stores 1, while 0.1f stores 0.
        prefs->setInt(kKey, v < 0.1f ? 1 : 0);
        (void)GamePrefs::saveAll();
        const engine::World* world = engine::World::currentOrNull();
        engine::logger("services")->debug("{} Random value: {}", world ? world->time().unscaledTime() : 0.0f, v);
        engine::logger("services")->debug("{} Is in test group: {}", world ? world->time().time() : 0.0f,
                                          prefs->getInt(kKey, 0));
    }
    return prefs->getInt(kKey, 0) == 1;
}

}  // namespace ABTesting
}  // namespace ardenfall
