#pragma once
// The battle scene's listener of an outside advertising service. The battle shows no ads
// of that service: every callback and hook is empty.
#include <string>

#include "engine/core/component.h"

namespace ardenfall {

class GameAdsListener : public engine::Component {
public:
    // The "GameAdsListener" scene component; idempotent.
    static void registerComponents();

    void start() override {}
    void onDestroy() override {}
    void OnAdReady(const std::string& placementId) {}
    void OnAdError(const std::string& message) {}
    void OnAdStarted(const std::string& placementId) {}
};

}  // namespace ardenfall
