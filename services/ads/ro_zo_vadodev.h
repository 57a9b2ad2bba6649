#pragma once
// The short-video host's adapter: it stands where that platform's mini-game SDK would
// (login, ads, purchases, toasts, screen recording, sidebar navigation). This build carries
// no such SDK, so every platform operation is empty: ads answer -1 and a login never
// answers, which leaves a purchase on this channel without a result. A build for that
// platform fills these operations in behind the same interface.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace platform {
struct AdSettings;
}

namespace ardenfall {

class CombinQvManager;

class ROZoVadodev : public engine::Component {
public:
    enum class SCLCategory : std::int32_t { START = 0, END = 1, SHARE = 2 };
    using LoginResult = std::function<void()>;

    static inline ROZoVadodev* Instance = nullptr;
    // The channel's default ad unit ids (settings ads.*).
    static inline std::string DefaultVideoAd_ID;
    static inline std::string DefaultInterstitialAd_Id;
    static inline std::string DefaultBnnerAd_Id;
    static inline std::int32_t Groupserialid = 1;
    static inline std::int32_t PreInnerid = -1;
    static inline std::int32_t PreBannerId = -1;
    static std::int64_t PreReqInnerTime;
    static std::int64_t PreReqBannerTime;
    // 1 when the game was launched from the platform's sidebar.
    static inline std::int32_t navigateToSceneType = 0;
    static inline bool CanUsenavigateToScene = true;
    static inline std::int32_t Framecount = 0;
    static inline bool BTShareRecordFlag = false;

    bool IsLogined = false;
    std::int32_t DefaultAdIntervals = 30;

    static void ApplySettings(const platform::AdSettings& ads);
    // Forgets the statics (a new start).
    static void Reset();

    static void InitSdk();
    void login(LoginResult loginSucc, LoginResult loginFail);
    void launchPurchase(const std::string& paycodeidx, std::int32_t price);
    void DoPurchase(const std::string& paycodeidx, std::int32_t price);
    void toast(const std::string& message);
    // The group serial id of the shown ad, or -1.
    std::int32_t ShowAdvBT(CombinQvManager* combinins);
    void ScreenRecordingLogic(SCLCategory sCLCategory, std::function<void()> actA);
    void DoNavigateToScene();
    void launchCustomer();

    void awake() override;
    void onDestroy() override;
};

}  // namespace ardenfall
