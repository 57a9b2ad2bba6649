#pragma once
// A timer facade for ads (when one was last shown; none is ever ready) and the player's ad
// test group, drawn once per installation and kept under "AB_IsInAdTestGroup". Nothing in the
// game asks them yet; they keep the facade and the stored key standing.
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace ardenfall {
namespace Advertisements {

class AdvertisementManager : public engine::Component {
public:
    static inline bool _hasInit = false;
    static inline AdvertisementManager* _instance = nullptr;
    // Placement names, from the settings.
    static inline std::string defaultAdID;
    static inline std::string defaultRewardedAdID;

    // Once: an "Advertisement" object that outlives scene changes.
    static void Init();
    // Real seconds since the last ShowAd (infinite before the first).
    static float TimeSinceLastAdShow();
    static bool IsReady(const std::string& addType) { return false; }
    // Notes the time; no ad is requested.
    static void ShowAd(const std::string& adType);
    static void Reset();

    void onDestroy() override;
};

}  // namespace Advertisements

namespace ABTesting {

class ABTestGroup : public engine::Component {
public:
    static constexpr const char* kKey = "AB_IsInAdTestGroup";
    // A value in [0, 1); unset: the engine's random.
    static inline std::function<float()> draw;
    // Draws and saves the membership (one in ten) when the store has none yet.
    static bool IsInAdTestGroup();
};

}  // namespace ABTesting
}  // namespace ardenfall
