/*
 * Decides whether an ad may be requested and in which form, and parks an accepted request in one
 * of the advertisement controller's three slots. A new request has no serial id;
 * SaveAdvGroupSerialid attaches the host's id and stamps the showing time, and ClaimAdv later
 * finds the request by that id and settles its QvState. The stamps feed later decisions: the
 * minimum gaps on IsBT hosts and the choice between the WeChat banner and native forms. The rules
 * read the control word, channel flags and version numbers from QvCallback at the time of the
 * call, so their answers can change between calls.
 */
#include "services/ads/combin_qv_manager.h"

#include <memory>

#include "engine/core/log.h"
#include "services/ads/advertisement.h"
#include "services/gtools.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

// This is a wall clock, not a steady one: if the device's clock is moved, the gaps measured
// against the stored stamps move with it.
CombinQvManager::Millis CombinQvManager::NowMillis() { return Gtools::Now().localMilliseconds(); }

// The start value lies so far back that the first request of a kind passes the gap checks. Parked
// requests and the boughtAnything hook are not touched.
void CombinQvManager::Reset() {
    PreForceQvVideoTime = kMinTime;
    PreForceQvInnerTime = kMinTime;
    PreForceBannerTime = kMinTime;
    PreForceNativeTime = kMinTime;
    PreCloseTime = kMinTime;
    ShowidCloseTimeDic.clear();
}

// ---------------------------------------------------------------- rules

std::int32_t CombinQvManager::GetQvControlParaIdx(QVTYPE t) {
    // The magnitude, also of the lowest 64-bit word a server may send.
    const std::int64_t signedWord = QvCallback::QvControlPara;
    // The negation is done on the unsigned value because negating the lowest signed one would
    // overflow. A word of -52 is read as 52.
    std::uint64_t word = signedWord < 0 ? 0 - static_cast<std::uint64_t>(signedWord) : static_cast<std::uint64_t>(signedWord);
    // Drops the t lower digits, then takes the units: for the word 4305 and t = 2 that is 4305,
    // 430, 43 and so 3. A digit beyond the word's length reads as 0.
    for (std::int32_t i = 0; i < t; ++i) word /= 10;
    return static_cast<std::int32_t>(word % 10);
}

// For these four kinds a digit of 0 switches the kind off; other kinds have no such switch here
// and pass.
bool CombinQvManager::CanShowQvtype(QVTYPE t) {
    switch (t) {
        case QVVIDEOINNER:
        case QVBANNERHIT:
        case QVBANNERONLYSHOW:
        case QVINNERBANNER: return GetQvControlParaIdx(t) != 0;
        default: return true;
    }
}

// Below 20 the answer is no and from 90 it is yes, without a draw; between them a random number
// from 0 to 99 decides. The second parameter does not influence the result.
bool CombinQvManager::IsInRate(std::int32_t rate, QVTYPE) {
    if (rate < 20) return false;
    if (rate > 89) return true;
    return static_cast<std::int32_t>(Gtools::RandomBelow(100)) <= rate;
}

// Turns a digit into a rate in tens: 0 and 1 give at most 10 and fail, 9 gives 90 and passes, 2 to
// 8 are drawn. A drawn digit can answer differently on the next call, so callers should keep the
// result.
bool CombinQvManager::RateOfDigit(QVTYPE t) { return IsInRate(10 * GetQvControlParaIdx(t), t); }

CombinQvManager::SHOWADVTYPE CombinQvManager::GetShowAdvtypeForQvVideoReward() {
    return RateOfDigit(QVVIDEOREWARD) ? ADVINNER : ADVVIDEO;
}

// The zero test has to come first: a rate of 0 would otherwise fail in RateOfDigit and select a
// video instead of no ad.
CombinQvManager::SHOWADVTYPE CombinQvManager::GetShowAdvtypeForQvVideoInner() {
    if (GetQvControlParaIdx(QVVIDEOINNER) == 0) return ADVNONE;
    return RateOfDigit(QVVIDEOINNER) ? ADVINNER : ADVVIDEO;
}

// As with the inner video, a digit of 0 means no ad and must be told apart from a failed draw,
// which selects the interstitial.
CombinQvManager::SHOWADVTYPE CombinQvManager::GetShowAdvtypeForQvInnerBanner() {
    if (GetQvControlParaIdx(QVINNERBANNER) == 0) return ADVNONE;
    return RateOfDigit(QVINNERBANNER) ? ADVBANNER : ADVINNER;
}

CombinQvManager::SHOWADVTYPE CombinQvManager::GetShowAdvtypeForQvBannerHit() {
    return GetQvControlParaIdx(QVBANNERHIT) != 0 ? ADVBANNER : ADVNONE;
}

// Sorts the battle number into tiers 0 to 3 by the two lowest digits. With a word ending in 52, a
// is 2 and b is 5: battles 0 and 1 give 0, battle 2 gives 1, battles 3 and 4 give 2, and from 5 on
// it is 3. If b is not above a + 1, tier 2 does not occur.
std::int32_t CombinQvManager::GetHighAdvType() {
    const std::int32_t n = UserData::GetBattlenum();
    const std::int32_t a = GetQvControlParaIdx(QVUNWELCOME);
    const std::int32_t b = GetQvControlParaIdx(QVUNWELCOMEHIGH);
    if (n < a) return 0;
    if (n == a) return 1;
    if (n < b) return 2;
    return 3;
}

bool CombinQvManager::IsSupportQvAdv() { return QvCallback::IsSupportAdv(); }

bool CombinQvManager::IsSupportNoRewardAdv() {
    if (!IsSupportQvAdv()) return false;
    // Purchases count only where paying is supported, and not in debug or editor runs, so those
    // keep their unrewarded ads.
    if (QvCallback::IsDebug() || QvCallback::IsEditor() || !QvCallback::IsSupportPay()) return true;
    return !(boughtAnything && boughtAnything());
}

// Rewarded requests are exempt; an unrewarded one is refused during the check state on the
// channels that ask for it.
bool CombinQvManager::IsNoSupportQvAdvSpecial(bool IsReward) {
    return !IsReward && QvCallback::IsChannelOfNeedHideAdvOfCheckState() && IsInCheckState();
}

bool CombinQvManager::IsSupportOnlyAfterCheckOfNoRewardAdv() {
    return IsSupportNoRewardAdv() && !IsInReCheckState();
}

bool CombinQvManager::CanUseFreeVideo() { return !IsInReCheckState(); }

// On WeChat this depends on the channel and native support alone. Elsewhere it holds when the two
// lowest digits are equal and not 0, as in a word ending in 33.
bool CombinQvManager::NoNeedAdvBg() {
    if (QvCallback::IsWeixin()) return QvCallback::Channel == "huawei" && QvCallback::UneableUseNative();
    const std::int32_t a = GetQvControlParaIdx(QVUNWELCOME);
    return GetQvControlParaIdx(QVUNWELCOMEHIGH) == a && a > 0;
}

bool CombinQvManager::IsNeedReCheckUI() { return QvCallback::IsWeixin() && IsInCheckState(); }

// The review state is what the channel or the server says: a build that heard no version
// has only the channel state's review flag, never a date that stays in force once past.
bool CombinQvManager::IsInCheckState() {
    if (QvCallback::IsAdvUser() || QvCallback::IsEditor() || QvCallback::IsDebug()) return false;
    // 99999 stands for no server version heard; without this test a CheckVersionid of the same
    // value would count as a match.
    const bool versionHeard = QvCallback::ServVersionid != 99999;
    if (QvCallback::IsWeixin() || QvCallback::IsBT())
        return versionHeard && QvCallback::ServVersionid == QvCallback::CheckVersionid;
    if (QvCallback::OnAndroid()) return QvCallback::IsInCheckDate;
    return false;
}

// A wider state than IsInCheckState, which it includes. On WeChat and IsBT hosts it also holds
// when the server version is the check version plus 100, for example 220 against 120.
bool CombinQvManager::IsInReCheckState() {
    if (QvCallback::IsAdvUser()) return false;
    if (IsInCheckState()) return true;
    if (QvCallback::IsEditor() || QvCallback::IsDebug()) return false;
    if (QvCallback::IsWeixin() || QvCallback::IsBT())
        return QvCallback::ServVersionid != 99999 && QvCallback::ServVersionid == QvCallback::CheckVersionid + 100;
    // The remaining rule is for one channel and the two lower tiers: on weekdays 1 to 5, from 9:00
    // to 11:59 and from 13:00 to 17:59 local time.
    if (QvCallback::Channel != "vivo" || GetHighAdvType() > 1) return false;
    const LocalDateTime now = Gtools::Now();
    const std::int32_t day = now.weekday();
    if (day == 0 || day == 6) return false;
    return (now.hour >= 9 && now.hour <= 11) || (now.hour >= 13 && now.hour <= 17);
}

bool CombinQvManager::IsWxBanner(std::int32_t bannermode) { return QvCallback::IsWeixin() && bannermode % 10 == 0; }

bool CombinQvManager::IsWxNative(std::int32_t bannermode) { return QvCallback::IsWeixin() && bannermode % 10 == 1; }

// Seconds since an ad of this kind was last shown; bannermode matters for type 3 only. A kind not
// shown yet gives a huge number, and an unknown type gives a flat 20.
float CombinQvManager::GetDifftimeOfAdv(std::int32_t showtype, std::int32_t bannermode) {
    Millis since = 0;
    switch (showtype) {
        case 3: since = IsWxNative(bannermode) ? PreForceNativeTime : PreForceBannerTime; break;
        case 2: since = PreForceQvVideoTime; break;
        case 1: since = PreForceQvInnerTime; break;
        default: return 20;
    }
    return static_cast<float>(static_cast<double>(NowMillis() - since) / 1000.0);
}

// Rewrites the units digit of Bannermode, 0 for banner and 1 for native, and keeps the higher
// digits: 21 can become 20. Requests that force their mode, other types and other units digits are
// left as they are.
void CombinQvManager::CheckBannerMode(CombinQvManager* combin) {
    if (!QvCallback::IsWeixin() || !combin || combin->QvShowtype != 3 || combin->ForceBannerMode) return;
    const std::int32_t mode = combin->Bannermode;
    const bool wantsNative = IsWxNative(mode);
    if (!wantsNative && !IsWxBanner(mode)) return;
    const std::int32_t base = mode / 10 * 10;
    const std::int32_t r = QvCallback::WxUseNativeRate;
    bool native = false;
    if (r < 20 && wantsNative) {
        native = false;
    } else if (r > 80 && !wantsNative) {
        native = true;
    } else {
        // The form shown more recently tends to give way to the other. It does so if it was shown
        // under 10 seconds ago, or if the other has waited past a limit that moves with r: at 50
        // both limits are 30 seconds, at 80 the banner must have waited over 40 but native just
        // over 20. If neither holds, a draw against r decides.
        const double tb = GetDifftimeOfAdv(3, 0);
        const double tn = GetDifftimeOfAdv(3, 1);
        int decided = -1;  // -1 draw, 0 banner, 1 native
        if (tn < tb) {
            if (tn < 10 || tb > 30 + (r - 50) / 3.0) decided = 0;
        } else {
            if (tb < 10 || tn > 30 - (r - 50) / 3.0) decided = 1;
        }
        native = decided == -1 ? static_cast<std::int32_t>(Gtools::RandomBelow(100)) <= r : decided == 1;
    }
    combin->Bannermode = base + (native ? 1 : 0);
}

// ---------------------------------------------------------------- requests

void CombinQvManager::CreateCombinQv(std::int32_t showid, std::int32_t showtype, std::int32_t placeid,
                                     std::int32_t bannerdelaytime, std::int32_t bannermode, const std::string& tiptext,
                                     AdvCallback advcallback, std::int32_t _rewardnum, std::int32_t reporttype,
                                     bool _ForceBannerMode, bool OnlyBannerStyle) {
    // A refused request ends here without its callback being run, so a caller must not count on an
    // answer.
    advertisement* ctrl = advertisement::instance;
    if (!ctrl || !IsSupportQvAdv() || IsNoSupportQvAdvSpecial(_rewardnum > 0)) return;
    // These two places are banner places whatever type was asked for; they are settled first
    // because the channel rules below test both values.
    if (placeid == 15 || placeid == 115) {
        placeid = 115;
        showtype = 3;
    }
    const Millis now = NowMillis();
    const auto secondsSince = [now](Millis t) { return static_cast<double>(now - t) / 1000.0; };
    if (QvCallback::IsBT()) {
        if (IsInReCheckState()) return;
        if (showtype == 1 && secondsSince(PreForceQvInnerTime) < 30) return;
        if (showtype == 3) {
            if (OnlyBannerStyle) return;
            // A banner is not shown as such on these hosts. It becomes an interstitial if the last
            // one is at least 30 seconds old, otherwise a video if the last of those is at least
            // 60 seconds old: with gaps of 10 and 90 seconds it turns into a video, with 10 and 40
            // it is dropped.
            if (secondsSince(PreForceQvInnerTime) >= 30) {
                showtype = 1;
                placeid = 5;
            } else if (secondsSince(PreForceQvVideoTime) < 60) {
                return;
            } else {
                showtype = 2;
                placeid = 5;
            }
        }
        bannerdelaytime = 300;
    }
    if (QvCallback::Channel == "uc" && showtype == 3) {
        if (placeid <= 10 || !OnlyBannerStyle) {
            showtype = 1;
            placeid = 5;
        } else {
            placeid = 2;
        }
    }
    if (QvCallback::Channel == "huawei" && QvCallback::UneableUseNative()) {
        if (showtype == 3 && placeid >= 106 && !OnlyBannerStyle) {
            showtype = 1;
            placeid = 5;
        }
        if (IsInCheckState() && showtype == 3) return;
    }
    auto combin = std::make_unique<CombinQvManager>();
    combin->Showid = showid;
    combin->QvShowtype = showtype;
    combin->Placeid = placeid;
    combin->BannerDelaytime = static_cast<float>(bannerdelaytime);
    combin->ForceBannerMode = _ForceBannerMode;
    combin->Bannermode = bannermode;
    // Has to follow the assignments of QvShowtype, ForceBannerMode and Bannermode, which it reads.
    CheckBannerMode(combin.get());
    combin->ReportType = QvCallback::ReportAdvFlag ? reporttype : 0;
    if (QvCallback::IsWeixin() && bannermode % 10 >= 1 && combin->BannerDelaytime < 700) combin->BannerDelaytime = 700;
    combin->Rewardnum = _rewardnum;
    combin->Tiptext = tiptext;
    combin->Callback = std::move(advcallback);
    // Uses the type after the channel rules, so a banner turned into an interstitial is masked as
    // well.
    combin->ForceMask = showtype == 1;
    // Taken before the request is moved into its slot; the log line at the end needs the state
    // from before.
    const bool bannerFree = ctrl->BannerCombin == nullptr;
    if (showtype == 1) {
        // An occupied slot keeps its request; the new one is destroyed on return and its callback
        // is not run.
        if (!ctrl->InnerCombin) ctrl->InnerCombin = std::move(combin);
    } else if (showtype == 2) {
        if (!ctrl->VideoCombin) ctrl->VideoCombin = std::move(combin);
    } else if (showtype == 3 && bannerFree) {
        if (!ctrl->IsCanUseBannerPlaceid(combin->Placeid)) combin->Placeid = 8;
        // The slot is filled before the controller prepares the background and the host is asked
        // to preload. combin is empty after the move, so the request is reached through the slot
        // from here on.
        ctrl->BannerCombin = std::move(combin);
        ctrl->InitBannerTypeBg();
        QvCallback::PreReqAdv(ctrl->BannerCombin.get());
        ctrl->HideBannerBgAll();
    }
    if (QvCallback::IsEditor())
        engine::logger("services")->info("ad combination show {} place {} type {} banner slot empty {}", showid,
                                          placeid, showtype, bannerFree);
}

// The direct way to a video: it skips the channel rules and gaps of CreateCombinQv and leaves
// without a callback when a video is already parked.
void CombinQvManager::CreateVideo(std::int32_t showid, std::int32_t _rewardnum, std::int32_t bannermode,
                                  AdvCallback advcallback, std::int32_t delaytime, const std::string& tiptext,
                                  std::int32_t reporttype) {
    advertisement* ctrl = advertisement::instance;
    if (!ctrl || ctrl->VideoCombin || !IsSupportQvAdv() || IsNoSupportQvAdvSpecial(_rewardnum > 0)) return;
    auto combin = std::make_unique<CombinQvManager>();
    combin->Showid = showid;
    combin->QvShowtype = 2;
    combin->Placeid = 5;
    combin->Rewardnum = _rewardnum;
    combin->Bannermode = bannermode;
    combin->BannerDelaytime = static_cast<float>(delaytime);
    combin->Tiptext = tiptext;
    combin->Callback = std::move(advcallback);
    combin->ForceMask = false;
    combin->ReportType = QvCallback::ReportAdvFlag ? reporttype : 0;
    ctrl->VideoCombin = std::move(combin);
}

// Requests without a serial id hold -1, so passing -1 finds the first of those; ClaimAdv refuses
// negative ids before it asks.
CombinQvManager* CombinQvManager::GetCombinQvManager(std::int32_t groupserialid) {
    advertisement* ctrl = advertisement::instance;
    if (!ctrl) return nullptr;
    for (auto* slot : {&ctrl->BannerCombin, &ctrl->InnerCombin, &ctrl->VideoCombin})
        if (*slot && (*slot)->Groupserialid == groupserialid) return slot->get();
    return nullptr;
}

void CombinQvManager::ClaimAdv(std::int32_t groupserialid, std::int32_t succflag) {
    if (groupserialid < 0 || succflag == 0) return;
    CombinQvManager* combin = GetCombinQvManager(groupserialid);
    // Only a request still waiting for the host takes a result: a duplicate after it settled,
    // or a late one after its time-out, changes nothing.
    if (!combin || combin->QvState != 2) return;
    // The time is kept per Showid and overwritten by the next result, for a failure as well as a
    // success.
    ShowidCloseTimeDic[combin->Showid] = NowMillis();
    if (combin->ReportType > 0) {
        // Widened to 64 bits so that adding the offset cannot overflow. For Showid 143, report
        // type 1 sends 200143 on success and nothing on failure; the other types send 300143 or
        // 100143.
        const std::int64_t showid = combin->Showid;
        if (combin->ReportType == 1) {
            if (succflag > 0) QvCallback::ReportData(44000, true, 0, true, std::to_string(showid + 200000));
        } else {
            QvCallback::ReportData(44000, true, 0, true, std::to_string(showid + (succflag > 0 ? 300000 : 100000)));
        }
    }
    // Records the outcome and leaves Callback alone; moving out of state 2 is also what makes a
    // second result have no effect.
    combin->QvState = succflag > 0 ? 3 : -1;
}

// From here on ClaimAdv can find the request. The stamp follows the form in Bannermode, so
// CheckBannerMode must have run before; a banner outside WeChat leaves no stamp.
void CombinQvManager::SaveAdvGroupSerialid(CombinQvManager* ins, std::int32_t groupserialid) {
    if (!ins || groupserialid < 0) return;
    ins->Groupserialid = groupserialid;
    const Millis now = NowMillis();
    switch (ins->QvShowtype) {
        case 3:
            if (IsWxBanner(ins->Bannermode)) PreForceBannerTime = now;
            else if (IsWxNative(ins->Bannermode)) PreForceNativeTime = now;
            break;
        case 2: PreForceQvVideoTime = now; break;
        case 1: PreForceQvInnerTime = now; break;
        default: break;
    }
}

void CombinQvManager::ForceCloseHisQv(bool Hidebannercanvas) {
    advertisement* ctrl = advertisement::instance;
    if (!ctrl) return;
    for (auto* slot : {&ctrl->VideoCombin, &ctrl->InnerCombin}) {
        if (!*slot) continue;
        // The id is copied because reset destroys the request. The slot is already empty when the
        // host is told to close, so a result arriving during that call finds nothing.
        const std::int32_t id = (*slot)->Groupserialid;
        slot->reset();
        PreCloseTime = NowMillis();
        QvCallback::CloseBanner(id);
    }
    if (ctrl->BannerCombin) {
        // Moving the banner out empties the slot before the display and the host are called, while
        // the local keeps its ids alive for the report and the close.
        std::unique_ptr<CombinQvManager> banner = std::move(ctrl->BannerCombin);
        if (Hidebannercanvas) ctrl->HideBannerDisplay();
        if (banner->ReportType > 0 && banner->Groupserialid > 0)
            QvCallback::ReportData(44000, true, 0, true, std::to_string(std::int64_t{banner->Showid} + 400000));
        PreCloseTime = NowMillis();
        QvCallback::CloseBanner(banner->Groupserialid);
    }
}

}  // namespace ardenfall
