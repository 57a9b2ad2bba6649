#pragma once
// One ad request (an interstitial, a rewarded video or a banner) and the static rules every
// screen asks before it requests or lays out an ad: the digits of the host's ad control word,
// the ad-intensity tier, the review and re-check states and the WeChat banner form. A request
// is parked in a slot of the ad controller (advertisement.h), which advances it each frame.
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>

namespace ardenfall {

class CombinQvManager {
public:
    // Digits of the control word, units digit first.
    enum QVTYPE : std::int32_t {
        QVUNWELCOME = 0,
        QVUNWELCOMEHIGH = 1,
        QVVIDEOINNER = 2,
        QVBANNERHIT = 3,
        QVBANNERONLYSHOW = 4,
        QVINNERBANNER = 5,
        QVVIDEOREWARD = 6,
        QVBANNERNATIVE = 7,
        QVDELAYTIME = 8,
        QVGAMEENDSHOW = 9,
    };
    enum SHOWADVTYPE : std::int32_t { ADVNONE = 0, ADVINNER = 1, ADVVIDEO = 2, ADVBANNER = 3, ADVNATTIVE = 4 };

    // (callbackstate, rewardnum): 3 success, -1 failure.
    using AdvCallback = std::function<void(std::int32_t callbackstate, std::int32_t rewardnum)>;
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
    };
    // Wall-clock milliseconds of the local clock (Gtools::Now).
    using Millis = std::int64_t;
    static constexpr Millis kMinTime = std::numeric_limits<Millis>::min() / 4;
    static constexpr Millis kMaxTime = std::numeric_limits<Millis>::max() / 4;

    std::int32_t Groupserialid = -1;
    std::int32_t QvState = 0;
    Millis Loadtime = 0;
    std::int32_t Showid = -1;
    std::int32_t QvShowtype = 0;
    float BannerDelaytime = 10;  // milliseconds
    std::int32_t Bannermode = 0;
    std::int32_t Placeid = 5;
    bool ForceMask = false;
    std::int32_t Rewardnum = 0;
    std::string Tiptext;
    AdvCallback Callback;
    std::int32_t ReportType = 0;
    bool ForceBannerMode = true;
    Rect PlaceRect;
    std::int32_t BannerTypeIdx = 0;
    std::int32_t CloseBtnPlaceid = 2;
    Millis bannerBegintime = NowMillis();
    Millis bannerClosetime = kMaxTime;
    std::int32_t advJudgenum = 50;
    std::int32_t CycleShowid = 143;
    // Seconds (unscaled) spent waiting for the host's result in state 2.
    float shownSeconds = 0;

    // --- requests
    static void CreateCombinQv(std::int32_t showid, std::int32_t showtype, std::int32_t placeid,
                               std::int32_t bannerdelaytime, std::int32_t bannermode, const std::string& tiptext,
                               AdvCallback advcallback, std::int32_t _rewardnum, std::int32_t reporttype,
                               bool _ForceBannerMode, bool OnlyBannerStyle);
    static void CreateVideo(std::int32_t showid, std::int32_t _rewardnum, std::int32_t bannermode,
                            AdvCallback advcallback, std::int32_t delaytime, const std::string& tiptext,
                            std::int32_t reporttype);
    // The host's result of a shown ad; a negative id, a flag of 0 or an id no slot holds is ignored.
    static void ClaimAdv(std::int32_t groupserialid, std::int32_t succflag);
    static CombinQvManager* GetCombinQvManager(std::int32_t groupserialid);
    static void SaveAdvGroupSerialid(CombinQvManager* ins, std::int32_t groupserialid);
    // Drops every parked request without calling anyone back.
    static void ForceCloseHisQv(bool Hidebannercanvas);

    // --- rules
    static std::int32_t GetQvControlParaIdx(QVTYPE t);
    static bool CanShowQvtype(QVTYPE t);
    static bool IsInRate(std::int32_t rate, QVTYPE t);
    static SHOWADVTYPE GetShowAdvtypeForQvVideoReward();
    static SHOWADVTYPE GetShowAdvtypeForQvVideoInner();
    static SHOWADVTYPE GetShowAdvtypeForQvInnerBanner();
    static SHOWADVTYPE GetShowAdvtypeForQvBannerHit();
    static SHOWADVTYPE GetShowAdvtypeForBannerNative() { return ADVBANNER; }
    static std::int32_t GetHighAdvBattlenum() { return GetQvControlParaIdx(QVUNWELCOMEHIGH); }
    static std::int32_t GetHighAdvType();
    static std::int32_t GetAdvCtrlType() { return GetHighAdvType(); }
    static bool IsSupportQvAdv();
    static bool IsSupportNoRewardAdv();
    static bool IsNoSupportQvAdvSpecial(bool IsReward);
    static bool IsSupportOnlyAfterCheckOfNoRewardAdv();
    static bool CanUseFreeVideo();
    static bool NoNeedAdvBg();
    static bool IsNeedReCheckUI();
    static bool IsInCheckState();
    static bool IsInReCheckState();
    static bool IsWxBanner(std::int32_t bannermode);
    static bool IsWxNative(std::int32_t bannermode);
    static float GetDifftimeOfAdv(std::int32_t showtype, std::int32_t bannermode);
    static void CheckBannerMode(CombinQvManager* combin);

    // Whether the player bought any product or the ad removal (the store above this layer
    // installs it; unset: nothing bought).
    static inline std::function<bool()> boughtAnything;

    // Showing times of the accepted ads of each kind.
    static inline Millis PreForceQvVideoTime = kMinTime;
    static inline Millis PreForceQvInnerTime = kMinTime;
    static inline Millis PreForceBannerTime = kMinTime;
    static inline Millis PreForceNativeTime = kMinTime;
    static inline Millis PreCloseTime = kMinTime;
    static inline std::map<std::int32_t, Millis> ShowidCloseTimeDic;

    static Millis NowMillis();
    // The showing times and the close record back to their start (between tests).
    static void Reset();

private:
    static bool RateOfDigit(QVTYPE t);
};

}  // namespace ardenfall
