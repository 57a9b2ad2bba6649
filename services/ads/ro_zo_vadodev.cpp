/*
 * Keeps the channel's ad ids, request times and flags as statics and answers platform calls with
 * operations that do nothing. The first component to wake becomes Instance. A purchase goes
 * straight to DoPurchase when logged in, otherwise through the two callbacks given to login.
 */
#include "services/ads/ro_zo_vadodev.h"

#include <chrono>

#include "engine/core/reset_registry.h"
#include "platform/settings/settings.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {
// The wall clock at static set-up (the adapter's request times start there).
std::int64_t SetUpMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

std::int64_t ROZoVadodev::PreReqInnerTime = SetUpMillis();
std::int64_t ROZoVadodev::PreReqBannerTime = SetUpMillis();

namespace {
engine::ResetRegistrar reset("ROZoVadodev", [] { ROZoVadodev::Reset(); });
}  // namespace

// Reset leaves these three ids alone, so they outlast a new start.
void ROZoVadodev::ApplySettings(const platform::AdSettings& ads) {
    DefaultVideoAd_ID = ads.defaultVideoAdId;
    DefaultInterstitialAd_Id = ads.defaultInterstitialAdId;
    DefaultBnnerAd_Id = ads.defaultBannerAdId;
}

void ROZoVadodev::Reset() {
    Instance = nullptr;
    Groupserialid = 1;
    PreInnerid = -1;
    PreBannerId = -1;
    navigateToSceneType = 0;
    CanUsenavigateToScene = true;
    Framecount = 0;
    BTShareRecordFlag = false;
}

void ROZoVadodev::awake() {
    // A second component leaves the first in place, though it stays alive itself.
    if (!Instance) Instance = this;
}

void ROZoVadodev::onDestroy() {
    // The test keeps a second component's end from clearing the first one's pointer.
    if (Instance == this) Instance = nullptr;
}

void ROZoVadodev::InitSdk() {}

void ROZoVadodev::login(LoginResult, LoginResult) {}

// The callbacks hold copies of the pay code and price, because the reference may be gone by the
// time a login answers. A failed login claims the purchase with -1.
void ROZoVadodev::launchPurchase(const std::string& paycodeidx, std::int32_t price) {
    if (IsLogined) {
        DoPurchase(paycodeidx, price);
        return;
    }
    // Without a platform SDK the login answers neither way, so the purchase stays pending.
    login(
        [this, paycodeidx, price] {
            IsLogined = true;
            DoPurchase(paycodeidx, price);
        },
        [paycodeidx] { QvCallback::ClaimPurchase(paycodeidx, -1); });
}

void ROZoVadodev::DoPurchase(const std::string&, std::int32_t) {}

void ROZoVadodev::toast(const std::string&) {}

std::int32_t ROZoVadodev::ShowAdvBT(CombinQvManager*) { return -1; }

void ROZoVadodev::ScreenRecordingLogic(SCLCategory, std::function<void()>) {}

void ROZoVadodev::DoNavigateToScene() {}

void ROZoVadodev::launchCustomer() {}

}  // namespace ardenfall
