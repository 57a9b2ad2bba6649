#pragma once
// The bridge to the host store's channel SDK: channel identity and feature switches, the
// channel-state text, the host calls of the start-up, and the persistent "QvPrefab" object
// that host messages are addressed to. Off Android (and on "tt" and the developer channel)
// no call reaches the host: each operation answers its fixed default.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/host_call.h"

namespace ardenfall {

class CombinQvManager;

class QvCallback : public engine::Component {
public:
    static inline std::string ProductCode = "ardenfallkin";
    // Channel code: "demo" marks the developer build, "wx" the WeChat host, "tt" the
    // short-video host; on Android field 0 of the channel state.
    static std::string Channel;
    // Own online protocol version.
    static std::int32_t onlineVesion;
    static inline std::int32_t CheckVersionid = 0;
    // The app's version text, until the host's version notes replace it.
    static std::string CurVersionid;
    static inline std::int32_t CheckDateno = 20240418;
    // 882 the "tt" build, 1 the WeChat build.
    static inline std::int32_t Productid = 881;
    // The interface is Chinese only (field 3 of the channel state below 2).
    static bool isChineseOnly;
    static inline std::int32_t ServVersionid = 99999;
    static inline bool _isSupportPay = true;
    static inline bool _isSupportAdv = true;
    // Highest online version the channel accepts; -1 also: the channel state is not read yet.
    static inline std::int32_t MaxonlineVersion = -1;
    static inline bool ReportAdvFlag = false;
    static inline std::int32_t ChannelGiftSuccflag = 0;
    // The store's review flag (field 1 above 0).
    static inline bool IsInCheckDate = false;
    static inline std::int32_t Gameidx = -1;
    static inline std::int32_t FightBackTime = 0;
    static inline float SmsPrice = 0.0f;
    static inline bool NeedChannelGift = false;
    // -1 unknown, 1 Android, 0 not Android.
    static inline std::int32_t IsAndroid = -1;
    // Names the game's older code still uses for the same switches.
    static inline bool& isReview = IsInCheckDate;
    static inline bool& isSupportAd = _isSupportAdv;
    static inline bool& supportPay = _isSupportPay;
    static inline std::int32_t& gameIndex = Gameidx;
    // The platform identity: "Android", "WebGL", "WindowsEditor", "WindowsPlayer" or the
    // desktop's name. A linked host stand-in makes it "Android".
    static std::string platform;

    // A build setting standing in for a channel code that unlocks modes with gems.
    static inline bool unlockModesWithGems = false;
    static inline std::string qvControlPara;
    static inline bool qvControlParaRead = false;
    // The single instance on "QvPrefab", or null.
    static QvCallback* instance;

    // Calls a static method of the host's SDK class; unset (as everywhere but on a host)
    // means a call that would reach the host fails with HostError.
    static HostCallFn hostCall;

    static bool OnAndroid() { return platform == "Android"; }
    static bool IsDebug() { return Channel == "demo" && OnAndroid(); }
    static bool IsEditor() { return platform == "WindowsEditor"; }
    static bool IsWeixin() { return Channel == "wx" && platform == "WebGL"; }
    static bool IsBT() { return Channel == "tt"; }
    static bool IsIOS() { return IsAndroid == 0; }
    static void GetSystemInfo();
    static bool IsOnlyChinese() { return isChineseOnly; }
    static bool IsSupportPay() { return _isSupportPay; }

    // Channel rules.
    static std::int32_t GetChannelOrderid();
    static std::string GetChannelCode();
    static bool IsNoSupportBigPay() { return Channel.find("plam") != std::string::npos; }
    static bool IsNoSupportAdvPay() { return Channel.find("plam") == std::string::npos; }
    static bool IsUseSmsPrice() { return SmsPrice > 0.49f; }
    static float GetSmsPrice() { return SmsPrice; }
    static bool CanUseOff();
    static bool IsNoSupportDouble() { return Channel.empty() || (Channel == "huawei" && IsInCheckDate); }
    static bool IsChannelOfNeedUserMoneyLockLevel();
    static bool IsChannelOfNeedUserMoneyLockLevelHigh() {
        return Channel == "qqgame" || Channel == "baidu" || Channel == "meta233" || Channel == "4399";
    }
    // Saga, tower and online (game types 3, 4, 5) open with gems on those channels.
    static bool IsGamemodeOfUnlockUseGems(std::int32_t gametype) {
        return IsChannelOfNeedUserMoneyLockLevel() && gametype >= 3 && gametype <= 5;
    }
    static bool IsChannelOCanShowWxRq() { return Channel == "4399" && platform == "WindowsPlayer"; }
    static bool NeedUpdateOnlineVersion() {
        return IsEditor() || (MaxonlineVersion > 2 && onlineVesion < MaxonlineVersion);
    }
    static bool IsSplitPackage() { return true; }
    static std::string GetVstr(const std::string& str);
    static std::int32_t GetLoginBonusDayidx() { return -1; }
    static void ShowQvFreePackage();
    static void ClaimChannelGift(const std::string& giftkey);
    static std::int32_t JumpToGamecenter();
    static void AddGlobalJumpCanvas() {}
    static void ClaimShareGems() {}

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
    // Asks the host to deliver unfinished orders again; -1 off Android.
    static std::int32_t RepairPurchase();
    // Creates the persistent ad canvases ("QvadvCanvasGo" with the ad controller,
    // "QvJumpCanvasGo", "BTAdcanvas") once, while no ad controller exists.
    static void CreateQvAdvBg();
    static void GetVersionCtrl() {}
    static std::int32_t SetUserQvState(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
        return 0;
    }
    static void GetUserQvState() {}
    static void InitWxSdk() {}
    static std::string GetUsercode() { return ""; }
    // Tells the host the interface language (Android, not "tt", not the developer channel).
    static void SetLanguageid();
    static void SaveAnaData(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
    static std::int32_t JugeNetState(std::int32_t needcheck);
    static bool IsNetting() { return JugeNetState(0) >= -1; }
    static std::string ShowPrivacyInfo(std::int32_t privacytype);
    static void GetAndroidUsercode();
    static void UpdateChannel();

    // Creates the persistent publisher objects ("QvPrefab", "JSCall", "ROZoVadodev") once.
    static void InitQvPrefab();
    // Reads the channel-state text (once per run, from the first call that gets field 5) and
    // applies the Chinese-only switch. A host error or a non-integer strict field raises.
    static void GetChannelState();
    // Reads a channel-state text as the host gave it.
    static void ApplyChannelState(const std::string& text);
    // Tells the host the splash is over.
    static bool SplashOver();
    // The channel's interface-language rule: Chinese on the channels that play in Chinese
    // only; elsewhere a Chinese (Simplified) interface becomes English. False (logged) when
    // the language has no texts.
    static bool SetLanguage() { return applyLanguage(); }

    // Host messages: queued from any thread, run on the main thread by the per-frame
    // dispatch, to the receiver named by object and method. Unknown ones are logged.
    static void PostHostMessage(HostMessage message);
    static int DispatchHostMessages();
    using MessageReceiver = std::function<void(const std::string& arg)>;
    static void SetMessageReceiver(const std::string& object, const std::string& method, MessageReceiver receiver);
    // Run by the per-frame dispatch before the queue (the host link drains its socket here).
    static inline std::function<void()> pollHost;

    // What a desktop build without a channel host answers: every language, no channel ads.
    static void ApplyDesktopAnswers();
    // Back to the static defaults with the desktop answers (between tests).
    static void Reset();


    // ---- ads through the host (qv_callback_ads.cpp)
    // The ad control word; the host's answer and the server's ad configuration replace it.
    static inline std::int64_t QvControlPara = 90156532;
    static inline std::int32_t AndroidNativeCtrltype = 0;
    // Share of native ads on the WeChat host, percent.
    static inline std::int32_t WxUseNativeRate = 50;
    // The in-battle offer to buy ad removal may show (set after an ad result).
    static inline bool CanShowNoadv = false;
    // Asks the host to show the request's ad; the host's group serial id reaches the request.
    static void ShowAdv(CombinQvManager* combinins);
    static std::int32_t ShowAdvBT(CombinQvManager* combinins);
    static void CloseBanner(std::int32_t groupserialid);
    // Host message "DoQvCallBack": "n#groupserialid#x#flag"; returns the flag, -1 for fewer
    // than four fields. A non-integer field raises.
    static std::int32_t DoQvCallBack(const std::string& callbackstr);
    // An ad ended on the WeChat host or in the editor.
    static void ClaimAdv(std::int32_t groupserialid, std::int32_t succflag);
    static void TestDelayClaimAdv() { ClaimAdv(1, 1); }
    static std::int32_t RegisterSecondAdv(const std::string& paycodeinfo);
    static void PreReqAdv(CombinQvManager*) {}
    static bool IsSupportAdv();
    static void GetAndroidNativeCtrltype();
    static bool UneableUseNative() { return AndroidNativeCtrltype >= 1 && AndroidNativeCtrltype <= 9; }
    static bool QvgroupHaveOver(std::int32_t groupserialid);
    static bool IsAdvUser();
    static bool NosupportMaskAdv();
    static bool IsChannelOfNeedHideAdvOfCheckState();
    static bool QvGameEndShow(std::int32_t gameTimes);
    // x#y#width#height, each in its shortest decimal form.
    static std::string PlaceRectText(float x, float y, float width, float height);
    // Puts the host messages of the ads on "QvPrefab" ("DoQvCallBack", "RegisterSecondAdv").
    static void RegisterAdMessages();
    static void ResetAds();

    // ---- event reports (built by the report share)
    static void ReportData(std::int32_t reportid, bool canpreat, std::int32_t forevertype, bool needreportserver,
                           const std::string& remark);

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    static nlohmann::json callHost(const std::string& method, const HostArgs& args = {});
    static bool applyLanguage();
};

}  // namespace ardenfall
