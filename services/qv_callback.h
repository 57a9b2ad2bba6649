#pragma once
// The bridge to the host store's channel SDK: channel identity and feature switches, the
// host calls the start-up makes, and the persistent "QvPrefab" object that host messages
// are addressed to. Off Android there is no host: every host call answers "".
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace ardenfall {

class QvCallback : public engine::Component {
public:
    // Channel code of the build: "demo" marks the developer build, "wx" the WeChat host,
    // "tt" the ByteDance host.
    static std::string Channel;
    // Online protocol version.
    static std::int32_t onlineVesion;
    // The app's version id, until the host's version information replaces it.
    static std::string CurVersionid;
    // The platform identity: "Android", "WebGL", "WindowsEditor" or the desktop's name.
    static std::string platform;

    // Channel state read from the host ("#"-separated; missing fields keep these).
    static bool isChineseOnly;
    static bool isReview;
    static bool isSupportAd;
    static std::int32_t gameIndex;
    static bool channelStateRead;
    // Host answers this build stands on until the host reports its own (settings of the
    // distributing store): modes opened with gems, purchases offered, the channel-gift
    // button, the store's review state and the ad control word.
    static inline bool unlockModesWithGems = false;
    static inline bool supportPay = true;
    static inline bool NeedChannelGift = false;
    static inline std::string qvControlPara;
    static inline bool qvControlParaRead = false;
    // The single instance on "QvPrefab", or null.
    static QvCallback* instance;

    // The host's static methods of com.tarnvale.tools.SdkManager: method name -> answer.
    // Unset (as everywhere but on an Android host) means every call answers "".
    static std::function<std::string(const std::string& method)> hostCall;

    static bool IsDebug() { return Channel == "demo" && platform == "Android"; }
    static bool IsEditor() { return platform == "WindowsEditor"; }
    static bool IsWeixin() { return Channel == "wx" && platform == "WebGL"; }
    static bool IsBT() { return Channel == "tt"; }
    // The channel plays in Chinese only.
    static bool IsOnlyChinese() { return isChineseOnly; }
    static bool IsSupportPay() { return supportPay; }
    // The channel unlocks the saga, tower and online modes with gems (game types 3, 4, 5).
    static bool IsGamemodeOfUnlockUseGems(std::int32_t gametype) {
        return unlockModesWithGems && gametype >= 3 && gametype <= 5;
    }
    // Channels whose gem unlocks cost the higher price.
    static bool IsChannelOfNeedUserMoneyLockLevelHigh() {
        return Channel == "qqgame" || Channel == "baidu" || Channel == "meta233" || Channel == "4399";
    }
    static bool IsChannelOCanShowWxRq() { return Channel == "4399" && platform == "WindowsPlayer"; }
    // Screen-shape class and aspect (width / height): on Android and in the editor class 0
    // from 1.374 : 1, 1 above 1 : 1, else 2; elsewhere (0, 1.4).
    struct ScreenShape {
        std::int32_t shapeClass = 0;
        float aspect = 1.4f;
    };
    static ScreenShape ActivityNeedScale(float screenWidth, float screenHeight);
    // Reads the ad control word (not on "tt" nor the developer channel); the setting stands
    // in off the host.
    static void GetQvControlPara();
    // Asks the host to deliver unfinished orders again; -1 off Android or on failure.
    static std::int32_t RepairPurchase();
    // The ad background canvas is ours to make; nothing to load off the host.
    static void CreateQvAdvBg() {}
    static void GetVersionCtrl() {}
    static std::int32_t SetUserQvState(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
        return 0;
    }
    // Tells the host the interface language (Android, not "tt", not the developer channel).
    static void SetLanguageid();
    static void SaveAnaData(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

    // Creates the persistent publisher objects ("QvPrefab", "JSCall", "ROZoVadodev") once.
    static void InitQvPrefab();
    // Reads the channel state from the host and applies the interface language.
    static void GetChannelState();
    // Tells the host the splash is over; true off the host or when the call fails.
    static bool SplashOver();
    // The channel's interface-language rule: Chinese on the channels that play in Chinese
    // only; elsewhere a Chinese setting becomes English. False (logged) when the language has
    // no texts.
    static bool SetLanguage() { return applyLanguage(); }
    // Forgets the channel state and the instance (between tests).
    static void Reset();

    void awake() override;
    void onDestroy() override;

private:
    static std::string callHost(const std::string& method);
    // False (logged) when the channel's language has no texts.
    static bool applyLanguage();
};

}  // namespace ardenfall
