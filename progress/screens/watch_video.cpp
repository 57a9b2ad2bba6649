/*
 * Offers a rewarded video for gems with a cool-down between videos, and shows the countdown of the
 * separate HourVideo offer. The time of the last paid video is the shared state: WatchAdToEarnGems
 * checks it before requesting a video, VideoEnded renews it and pays out, and update() rereads it
 * for the label and the go widget. ShowFreeVideoTime uses none of this and works from HourVideo
 * alone.
 */
#include "progress/screens/watch_video.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "platform/loc/localizer.h"
#include "progress/gem_controller.h"
#include "progress/screens/ad_reward_panels.h"
#include "services/ads/combin_qv_manager.h"
#include "services/ads/rewarded_video.h"
#include "services/gconfig_data.h"
#include "services/qv_callback.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

// Shared by all WatchVideo instances and kept in memory only, so a new process starts with it
// unset.
std::optional<double> lastVideo;

std::string Translated(const std::string& term) { return platform::Localizer::global().translate(term, term); }

std::int32_t WholeSecondsSince(double t) { return static_cast<std::int32_t>(std::floor(WatchVideo::Now() - t)); }

}  // namespace

// An installed `clock` replaces the steady clock, which changes to the device's date cannot move.
// Only differences between readings mean anything.
double WatchVideo::Now() {
    if (clock) return clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double WatchVideo::hisdate() {
    // The first read stores a time 200 seconds back, so a cool-down under 200 allows the first
    // video at once.
    if (!lastVideo) lastVideo = Now() - 200.0;
    return *lastVideo;
}

void WatchVideo::SetHisdate(double seconds) { lastVideo = seconds; }
void WatchVideo::Reset() { lastVideo.reset(); }

// Strictly greater, on floored seconds: at exactly kCoolDown the claim is still refused and the
// label reads "00:00" for that second.
bool WatchVideo::CandoClaim() { return WholeSecondsSince(hisdate()) > kCoolDown; }

// 75 gives "01:15" and 600 gives "10:00"; minutes are not split into hours, so 3600 gives "60:00".
std::string WatchVideo::FormatTime(std::int32_t seconds) {
    const std::int32_t minutes = seconds / 60, rest = seconds % 60;
    return std::string(seconds < 600 ? "0" : "") + std::to_string(minutes) + ":" + (rest <= 9 ? "0" : "") +
           std::to_string(rest);
}

std::string WatchVideo::LabelText() {
    if (CandoClaim()) return Translated("Watch An Ad To Earn Gems");
    // The clock is read again after CandoClaim, so the remainder is clamped in case it has run
    // past zero in between.
    return Translated("Next ad available in") + " " + FormatTime(std::max(0, kCoolDown - WholeSecondsSince(hisdate())));
}

// Requesting a video does not start the cool-down; VideoEnded does. The callback captures no
// component, so it stays valid if this one is destroyed while the video plays.
void WatchVideo::WatchAdToEarnGems() {
    if (!CandoClaim()) {
        GConfigdata::PlayErrSound();
        return;
    }
    // A second tap while the first video is pending is refused by the video slot itself.
    RewardedVideos().CreateVideo(kShowId, 1, 10, [](std::int32_t state, std::int32_t) { VideoEnded(state); }, 0, "",
                                 0);
    GConfigdata::PlayButtonSound();
}

void WatchVideo::VideoEnded(std::int32_t resint) {
    // Zero or a negative result pays nothing and leaves the cool-down untouched, so the player may
    // try again; the analytics event is sent either way, as 11 or 10.
    if (resint > 0) {
        SetHisdate(Now());
        SoundManager::PlaySoundUserInterface("ShopBuy", 1.0f);
        PurchaseSucc();
    }
    QvCallback::SaveAnaData(3, kShowId, resint > 0 ? 11 : 10, 0);
}

void WatchVideo::PurchaseSucc() { GemController::GiveGems(kGems, "Purchase Gems", true); }

void WatchVideo::start() {
    engine::ui::Widget* b = engine::ui::CanvasWidgetAt(*this, button);
    if (b) b->active = CombinQvManager::IsSupportQvAdv();
    // `bound_` keeps a repeated start() from adding a second handler, which would make one tap
    // request two videos.
    if (auto* tap = dynamic_cast<engine::ui::Button*>(b); tap && !bound_) {
        tap->onClick.push_back([this] { WatchAdToEarnGems(); });
        bound_ = true;
    }
}

void WatchVideo::update() {
    if (auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::CanvasWidgetAt(*this, watchAdText))) label->text = LabelText();
    if (engine::ui::Widget* go = engine::ui::CanvasWidgetAt(*this, btngo)) go->active = CandoClaim();
}

void WatchVideo::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<WatchVideo>("WatchVideo")
        .field("button", &WatchVideo::button)
        .field("watchAdText", &WatchVideo::watchAdText)
        .field("btngo", &WatchVideo::btngo);
}

// Reading the text can also write: past maxinterval hours it stores a new watch time and measures
// again.
std::string ShowFreeVideoTime::CountdownText() {
    std::int32_t a = HourVideo::GetSecondsSince5AdsAgo();
    if (a > HourVideo::maxinterval * 3600) {
        HourVideo::StoreAdWatchTime();
        a = HourVideo::GetSecondsSince5AdsAgo();
    }
    // Counts down to expireinterval, or to maxinterval once that has passed or the watch id
    // exceeds maxid. With an expireinterval of 2, 3000 elapsed seconds leave 7200 - 3000 = 4200.
    std::int32_t hours = HourVideo::expireinterval;
    if (a > HourVideo::expireinterval * 3600 || HourVideo::GetAdWatchId() > HourVideo::maxid)
        hours = HourVideo::maxinterval;
    return HourVideo::FormatTime(hours * 3600 - a, true);
}

void ShowFreeVideoTime::update() {
    if (auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::CanvasWidgetAt(*this, timetext))) label->text = CountdownText();
}

void ShowFreeVideoTime::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ShowFreeVideoTime>("ShowFreeVideoTime")
        .field("timetext", &ShowFreeVideoTime::timetext);
}

}  // namespace ardenfall
