#pragma once
// The bridge to the host store's channel SDK: channel identity and feature switches, the
// channel-state text, the host calls of the start-up, and the persistent "QvPrefab" object
// that host messages are addressed to. Off Android (and on "tt" and the developer channel)
// no call reaches the host: each operation answers its fixed default.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "services/host_call.h"

namespace engine::ui {
class Widget;
}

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
    // The analytics hook of reward and menu actions: no service takes these; the last one is
    // kept (and logged at debug level) so what an action reported can be seen.
    static void SaveAnaData(std::int32_t datatype, std::int32_t subtype, std::int32_t levelid, std::int32_t value);
    static inline std::array<std::int32_t, 4> lastAnaData{};
    static std::int32_t JugeNetState(std::int32_t needcheck);
    static bool IsNetting() { return JugeNetState(0) >= -1; }
    static std::string ShowPrivacyInfo(std::int32_t privacytype);
    // The host's notes of the running version on Android ("" elsewhere); a failed call throws.
    static std::string HostVersionInfo();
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

    // ===== Event reports, purchases through the host, the publisher objects' frame step and
    // the server ad configuration (qv_callback_reports.cpp, qv_callback_purchase.cpp,
    // qv_callback_conf.cpp).

    // --- event reports
    // Sends (when asked) and records a report: once per run (forevertype 0), per day (1) or
    // ever (2) unless `canpreat`; a negative kind skips the test.
    static void ReportData(int reportid, bool canpreat, int forevertype, bool needreportserver,
                           const std::string& remark);
    // The same, with `delivered` told whether the report server took it (false at once when
    // the report is not sent at all).
    static void ReportData(int reportid, bool canpreat, int forevertype, bool needreportserver,
                           const std::string& remark, std::function<void(bool)> delivered);
    static bool CanReport(std::int32_t reportid, std::int32_t forevertype);
    // Login count + 100 x the channel order id.
    static std::int32_t GenerateReportid();
    static std::int32_t GetRetainDayNum();
    static bool IsUserOfCanReport();
    static bool NeedReportApi();
    static bool NeedReportRemainData();
    static void ReportAdvApIData(std::int32_t type, const std::string& data);
    // Records once whether the player came from an ad ("0": not).
    static void SaveAdvUserSceneInfo(const std::string& postype);
    static void ReportBattleState(std::int32_t sceneid, std::int32_t stepid, std::int32_t resultstate,
                                  std::int32_t usedtimes);
    // The retention reports once the host's user code is known.
    static void SendRetentionReports();
    static void ReportPurchase(std::int32_t) {}
    static void ReportRetain1() {}
    static void ReportRetain2() {}

    // --- purchases through the host
    // What the store side does for the bridge; the game installs it (progress), tests fake it.
    struct PurchaseHooks {
        // Price in yuan of a product; empty for an id that names no product.
        std::function<std::optional<float>(std::int32_t product)> priceOf;
        // The product's sku text; "0" when unknown.
        std::function<std::string(std::int32_t product)> paycodeOf;
        // Grants a paid product once per order id and shows the thank-you text.
        std::function<void(const std::string& order, std::int32_t product)> grant;
        // The payment ended without a delivery (declined, refused, failed).
        std::function<void()> failed;
        // A floating text for the player (mode 1).
        std::function<void(const std::string&)> tell;
        // The error sound of a refused request.
        std::function<void()> errorSound;
    };
    static inline PurchaseHooks purchaseHooks;
    // The store's lock window: a second request within it is refused.
    static constexpr double kPurchaseLockSeconds = 35.0;
    static inline bool IsPurchaseing = false;
    // Seconds (local clock) of the last delivery or pay-poll start; of the last accepted request.
    static inline double PrePaytime = -1e9;
    static inline double PurchaseRequestTime = -1e9;
    static inline std::int32_t Prepayidx = -1;
    static inline std::int32_t Payposid = 0;
    static inline std::int32_t IOSRepeatMaxNum = 0;
    // Set when a request was refused by the lock (the error sound played).
    static inline std::int32_t LockRefusals = 0;
    // Returns whether the request went to the host (or was delivered at once).
    static bool ShowPurchase(std::int32_t purchasetype, const std::string& paycode, std::int32_t payposid,
                             const std::string& attachstr);
    static void PurchaseSucc(const std::string& skuidx, const std::string& order = "");
    static void PurchaseFail(const std::string& sku = "");
    static void ClaimPurchase(const std::string& skuidx, std::int32_t state);
    // Host message: "order#product#state".
    static void SavePurchaseData(const std::string& purchasedata);
    static void MonitorIOSPay();
    // One turn of the pay poll: queries while any are left, every 4 seconds; the frame step
    // calls it.
    static void IOSClaimPay();
    static void IOSPurchaseSucc(const std::string& paycode);
    static void IOSPurchaseFail();
    static void CancleIOSPay(std::int32_t state);
    static void ResetIOSPay();
    static bool CanRepeatIOSPayClaim() { return IOSRepeatMaxNum > 0; }
    // The pay list was cleared at the server: its delivered codes may be delivered again.
    static void PayListCleared();
    // The eight-value remark of a purchase report.
    static std::string PurchaseRemark(float price, const std::string& paycode);
    // The price as the ad-API report writes it: "6.00", "0.1".
    static std::string PriceText(float price);

    // --- publisher objects, frame step and server ad configuration
    static inline std::int32_t framenum = 0;
    // 0 not asked, 1 asked, 2 answered (or not needed).
    static inline std::int32_t ServConfDataState = 0;
    static inline bool UserinfoGetedflag = false;
    static inline std::string QvConfData;
    static inline std::string JumpGameInfoList = "[]";  // JSON array text
    static constexpr std::size_t kMaxJumpGames = 32;
    // Whether the WeChat host offers its rank page and its game circle.
    static inline bool SupportWxRank = false;
    static inline bool SupportWxCenter = true;
    // Close-button offsets of the WeChat banner and native forms (the server may replace them):
    // the banner form's button 10 units down at the lower corners, the native form's 6 up.
    static constexpr std::int32_t kWxBannerCloseBtnOffXY[4] = {0, 0, 0, -10};
    static constexpr std::int32_t kWxBannerNativeBtnOffXY[4] = {0, 0, 0, 6};
    static inline std::int32_t WxBannerCloseBtnOffXY[4] = {0, 0, 0, -10};
    static inline std::int32_t WxBannerNativeBtnOffXY[4] = {0, 0, 0, 6};
    // 1 a best-moment screenshot was taken, -1 it failed, 0 none pending.
    static inline std::int32_t screenshotState = 0;
    static bool IsNeedServConfDataState() { return IsWeixin() || IsBT(); }
    // The floating-text canvas ("FlyTextParentCanvas", kept across scenes) and its
    // descendant "FlyTextParent" the floating texts go under; made once.
    static inline engine::ui::Widget* FlyTextParent = nullptr;
    static void CreateFlyTextParent();
    // A floating text (mode 1) under FlyTextParent; nothing before the canvas exists.
    static void ShowFlyText(const std::string& text);
    static void GetQvConfData();
    static void GetUserInfo();
    // One frame of the bridge's own work.
    static void FrameStep();
    // The partner's "|" configuration text; "" (a failed request) only marks it answered.
    static void ParseQvConfData(const std::string& qvconfdata);
    // The mini-game host's login data.
    static void ParseServerData(const std::string& serverstr);
    static void ResetPublisherState();
    // ===== end of the reports, purchases and configuration block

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

    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    static nlohmann::json callHost(const std::string& method, const HostArgs& args = {});
    static bool applyLanguage();
};

}  // namespace ardenfall
