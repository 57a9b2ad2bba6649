/*
 * Forwards ad, report and record questions to the static rule classes, and shows videos, banners
 * and interstitials through the slots of the ad controller. Several calls run through a wrapper
 * that logs a HostError and carries on with a fallback. The show methods share one pattern: refuse
 * while the slot is taken, ask CombinQvManager to create the ad, then read the slot again to learn
 * whether it was filled. The classes here keep no state of their own; the slots live in
 * advertisement::instance, which may be null.
 */
#include "services/ads/host_ads.h"

#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "services/host_call.h"

#include "services/ads/advertisement.h"
#include "services/ads/combin_qv_manager.h"
#include "services/ads/share_manager.h"
#include "services/http_client.h"
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

namespace {

// The ports promise answers, not exceptions: a host call that fails under a rule or a close
// is logged and the rule answers its safe default.
template <class F, class R = std::invoke_result_t<F>>
R guarded(F&& f, R fallback = R()) {
    // Only HostError is caught; any other exception still leaves through the port. Without an
    // explicit fallback the answer is R(), which is false for the bool rules.
    try {
        return f();
    } catch (const HostError& e) {
        engine::logger("services")->warn("ad layer: {}", e.what());
        return fallback;
    }
}

// The form for calls without an answer. A swallowed HostError leaves no trace but the log line, so
// callers that need the outcome look at the ad slots afterwards.
template <class F>
void guardedStep(F&& f) {
    try {
        f();
    } catch (const HostError& e) {
        engine::logger("services")->warn("ad layer: {}", e.what());
    }
}

}  // namespace

bool AdPublisherPort::IsNeedReCheckUI() const {
    return guarded([] { return CombinQvManager::IsNeedReCheckUI(); });
}
bool AdPublisherPort::IsAdvUser() const { return QvCallback::IsAdvUser(); }

void AdPublisherPort::ReportData(std::int32_t reportid, bool canpreat, std::int32_t forevertype,
                                 bool needreportserver, const std::string& remark) {
    QvCallback::ReportData(reportid, canpreat, forevertype, needreportserver, remark);
}
void AdPublisherPort::SaveBattleState(std::int32_t state, bool needadded) { UserData::SaveBattleState(state, needadded); }
std::int32_t AdPublisherPort::LoginNums() const { return UserData::LoginNums; }
void AdPublisherPort::ReportBattleState(std::int32_t a, std::int32_t b, std::int32_t state, std::int32_t seconds) {
    QvCallback::ReportBattleState(a, b, state, seconds);
}
bool AdPublisherPort::IsUserOfCanReport() const { return QvCallback::IsUserOfCanReport(); }
std::int32_t AdPublisherPort::GetRetainDayNum() const { return QvCallback::GetRetainDayNum(); }
std::int32_t AdPublisherPort::FightBackTime() const { return QvCallback::FightBackTime; }
void AdPublisherPort::JugeNetState(std::int32_t check) { (void)QvCallback::JugeNetState(check); }
void AdPublisherPort::Reportfightback(const std::string& data, const std::string& info, const std::string& id,
                                      const std::string& action) {
    // Without the publisher objects (no host started them) there is nowhere to upload to.
    if (HttpClient::instance) HttpClient::instance->Reportfightback(data, info, id, action);
}
void AdPublisherPort::ForceCloseHisQv(bool all) {
    guardedStep([all] { CombinQvManager::ForceCloseHisQv(all); });
}
bool AdPublisherPort::IsSupportOnlyAfterCheckOfNoRewardAdv() const {
    return guarded([] { return CombinQvManager::IsSupportOnlyAfterCheckOfNoRewardAdv(); });
}
bool AdPublisherPort::IsSupportNoRewardAdv() const {
    return guarded([] { return CombinQvManager::IsSupportNoRewardAdv(); });
}
bool AdPublisherPort::IsInReCheckState() const { return CombinQvManager::IsInReCheckState(); }
std::int32_t AdPublisherPort::GetAdvCtrlType() const { return CombinQvManager::GetAdvCtrlType(); }
bool AdPublisherPort::NoNeedAdvBg() const { return CombinQvManager::NoNeedAdvBg(); }

// -1 stands for both a missing controller and an empty banner slot; callers can't tell the two
// apart.
std::int32_t AdPublisherPort::BannerShowId() const {
    const advertisement* ctrl = advertisement::instance;
    return ctrl && ctrl->BannerCombin ? ctrl->BannerCombin->Showid : -1;
}

// A failing host call falls back to ADVNONE and so answers 0. Whatever is neither a video nor none
// answers 2, so a new enumerator would count as an interstitial until it gets its own case.
std::int32_t AdPublisherPort::AdvTypeForQvVideoInner() const {
    switch (guarded([] { return CombinQvManager::GetShowAdvtypeForQvVideoInner(); }, CombinQvManager::ADVNONE)) {
        case CombinQvManager::ADVVIDEO: return 1;
        case CombinQvManager::ADVNONE: return 0;
        default: return 2;
    }
}

// The lambda runs before guardedStep returns, so holding qv by reference is enough. A HostError
// ends in the log and the caller hears nothing of it.
void AdPublisherPort::CreateCombinQv(const CombinQv& qv) {
    guardedStep([&] {
        CombinQvManager::CreateCombinQv(qv.showId, qv.showType, qv.place, qv.delayMs, qv.bannerMode, qv.tip,
                                        qv.callback, qv.reward, qv.reportType, qv.forceBanner, qv.bannerStyleOnly);
    });
}

// Passes no callback, no delay and no tip, so the caller can't learn from here how the video
// ended.
void AdPublisherPort::CreateVideo(std::int32_t showId, std::int32_t reward, std::int32_t bannerMode) {
    guardedStep([&] { CombinQvManager::CreateVideo(showId, reward, bannerMode, nullptr, 0, "", 0); });
}

void AdPublisherPort::SetCanShowNoadv(bool value) { QvCallback::CanShowNoadv = value; }

void AdPublisherPort::ShowShareBanner() { ShareManager::ShowShareBanner(); }
void AdPublisherPort::HideShareBanner() { ShareManager::HideShareBanner(); }

bool HostRewardedVideo::CreateVideo(std::int32_t showid, std::int32_t rewardnum, std::int32_t bannermode,
                                    AdvCallback advcallback, std::int32_t delaytime, const std::string& tiptext,
                                    std::int32_t reporttype) {
    const advertisement* ctrl = advertisement::instance;
    // Refused before the callback is handed on, so a false here means advcallback is never run and
    // the video already in the slot keeps its own.
    if (!ctrl || ctrl->VideoCombin) return false;
    guardedStep([&] {
        CombinQvManager::CreateVideo(showid, rewardnum, bannermode, std::move(advcallback), delaytime, tiptext,
                                     reporttype);
    });
    // The slot is the evidence of success: guardedStep hides a HostError, so having returned from
    // the call proves nothing.
    return ctrl->VideoCombin != nullptr;
}

bool HostRewardedVideo::IsVideoPending() const {
    const advertisement* ctrl = advertisement::instance;
    return ctrl && ctrl->VideoCombin;
}

void HostRewardedVideo::ForceCloseHisQv(bool hideBannerCanvas) {
    advertisement* ctrl = advertisement::instance;
    if (!ctrl) return;
    AdvCallback callback;
    std::int32_t reward = 0;
    // The callback and the reward are taken out first, because the close may empty the slot they
    // live in.
    if (ctrl->VideoCombin) {
        callback = std::move(ctrl->VideoCombin->Callback);
        reward = ctrl->VideoCombin->Rewardnum;
    }
    guardedStep([hideBannerCanvas] { CombinQvManager::ForceCloseHisQv(hideBannerCanvas); });
    // Runs after the close, so a callback that asks for another video does not have it closed by
    // this same call. A HostError in the close does not stop it. With a reward of 5 pending, the
    // caller hears (-1, 5).
    if (callback) callback(kFailed, reward);
}

bool HostRewardedVideo::ShowBanner(std::int32_t place, std::int32_t delayMs, std::int32_t mode) {
    const advertisement* ctrl = advertisement::instance;
    if (!ctrl || ctrl->BannerCombin) return false;
    // The arguments follow the field order seen in AdPublisherPort::CreateCombinQv: show id -1,
    // show type 3, no tip, no callback, no reward, forceBanner true and bannerStyleOnly false.
    guardedStep([&] { CombinQvManager::CreateCombinQv(-1, 3, place, delayMs, mode, "", nullptr, 0, 0, true, false); });
    return ctrl->BannerCombin != nullptr;
}

bool HostRewardedVideo::ShowInterstitial(std::int32_t place) {
    const advertisement* ctrl = advertisement::instance;
    if (!ctrl || ctrl->InnerCombin) return false;
    // The same call with show type 1, a fixed delay of 10 and banner mode 0. Success is read from
    // InnerCombin, so a banner on show neither blocks an interstitial nor passes for one.
    guardedStep([&] { CombinQvManager::CreateCombinQv(-1, 1, place, 10, 0, "", nullptr, 0, 0, true, false); });
    return ctrl->InnerCombin != nullptr;
}

}  // namespace ardenfall
