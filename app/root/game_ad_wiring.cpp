// The ad layer in the game: the publisher port's ad answers come from the ad controller and
// its rules, the store tells the rules what was bought, and with a host app linked the
// rewarded videos of the reward panels play at the host through the controller's slots.
#include <charconv>
#include <memory>

#include "app/root/game_wiring.h"
#include "platform/settings/settings.h"
#include "progress/iap.h"
#include "services/ads/advertisement.h"
#include "services/ads/advertisement_manager.h"
#include "services/ads/combin_qv_manager.h"
#include "services/ads/host_ads.h"
#include "services/ads/rewarded_video.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "startup/game_settings.h"

namespace ardenfall {

namespace {

AdPublisherPort& adPort() {
    static AdPublisherPort port;
    return port;
}

void ApplyHostAdSettings(const platform::Settings& settings) {
    advertisement::VideoResultTimeoutSeconds = static_cast<float>(settings.ads.videoResultTimeoutMs) / 1000.0f;
    advertisement::InnerResultTimeoutSeconds = static_cast<float>(settings.ads.interstitialResultTimeoutMs) / 1000.0f;
    Advertisements::AdvertisementManager::defaultAdID = settings.ads.defaultAdID;
    Advertisements::AdvertisementManager::defaultRewardedAdID = settings.ads.defaultRewardedAdID;
    // The control word of the settings stands until the host answers its own.
    const std::string& word = settings.channel.adControlWord;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (!word.empty() && ec == std::errc() && end == word.data() + word.size()) QvCallback::QvControlPara = value;
    if (settings.host.mode == "channel-sdk") {
        static HostRewardedVideo hostVideos;
        InstallRewardedVideoPort(&hostVideos);
    }
}

}  // namespace

void InstallGamePublisherPort() { InstallPublisherPort(&adPort()); }

void InstallGameAdWiring() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    advertisement::registerComponent();
    CombinQvManager::boughtAnything = [] {
        return !InAppBilling::GethavePurchasedSku().empty() || InAppBilling::HasDisabledAds;
    };
    InstallGamePublisherPort();
    // After the ad network's hook, so a linked host takes the videos over.
    AddSettingsHook(ApplyHostAdSettings);
}

}  // namespace ardenfall
