/*
 * Drives the three ad slots as small state machines on QvState: 0 waits out the delay, 1 is set
 * while the host is asked, 2 waits for a result, 3 and -1 are ends, and 99 marks a request already
 * taken out of its slot. update passes the frame's unscaled time to Step, which runs StepSlot on
 * the slots in turn; Show makes the request, End closes it and calls back. Host calls made here go
 * through hostStep, which turns a HostError into a warning. awake has to run before results can
 * arrive, since it registers for the host's messages.
 */
#include "services/ads/advertisement.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "services/ads/advertisement_config.h"
#include "services/host_call.h"
#include "services/qv_callback.h"

namespace ardenfall {

advertisement* advertisement::instance = nullptr;

namespace {

// The time-outs go back to their defaults as well, because settings may have replaced them.
const engine::ResetRegistrar resetEntry("advertisement", [] {
    advertisement::instance = nullptr;
    advertisement::InnerResultTimeoutSeconds = 60;
    advertisement::VideoResultTimeoutSeconds = 120;
    advertisement::CloseClicknum = 0;
});

// A host call of the ad layer that fails ends only its own step: the request is told as
// failed, the slot moves on.
template <class F>
bool hostStep(const char* what, F&& call) {
    // Only HostError is caught; another exception type would pass through to the caller of Step.
    try {
        call();
        return true;
    } catch (const HostError& e) {
        engine::logger("services")->warn("ad {}: {}", what, e.what());
        return false;
    }
}

}  // namespace

void advertisement::awake() {
    instance = this;
    // The host's ad results are addressed to "QvPrefab"; they reach the slots from now on.
    QvCallback::RegisterAdMessages();
    advertisementConfig::InitConfig();
    auto* canvas = getComponent<engine::ui::CanvasComponent>();
    bannercanvas = canvas ? canvas->canvas().find("canvasinherit") : nullptr;
    Fade = bannercanvas ? bannercanvas->find("bannerbgfade") : nullptr;
    if (!bannercanvas || !Fade)
        engine::logger("services")->error("the ad canvas lacks its banner canvas \"canvasinherit\" or fade \"bannerbgfade\"");
}

void advertisement::onDestroy() {
    // A component that is no longer the current instance must neither close the ads nor clear the
    // pointer to the one that replaced it.
    if (instance != this) return;
    hostStep("close", [] { CombinQvManager::ForceCloseHisQv(true); });
    instance = nullptr;
}

void advertisement::update() { Step(engine::currentTime().unscaledDeltaTime()); }

void advertisement::Step(float unscaledSeconds) {
    StepSlot(InnerCombin, unscaledSeconds);
    StepSlot(VideoCombin, unscaledSeconds);
    StepSlot(BannerCombin, unscaledSeconds);
}

void advertisement::StepSlot(std::unique_ptr<CombinQvManager>& slot, float unscaledSeconds) {
    if (!slot) return;
    CombinQvManager& c = *slot;
    switch (c.QvState) {
        case 0:
            // The delay is in milliseconds and the step in seconds, hence the factor 1000. With a
            // delay of 50 and steps of 0.02 s it goes 30, 10, -10, and the fourth step makes the
            // request.
            if (c.BannerDelaytime <= 0) {
                c.QvState = 1;
                Show(c);
            } else {
                c.BannerDelaytime -= unscaledSeconds * 1000.0f;
            }
            return;
        case 2: {
            if (c.QvShowtype == 3) return;
            c.shownSeconds += unscaledSeconds;
            const float limit = c.QvShowtype == 2 ? VideoResultTimeoutSeconds : InnerResultTimeoutSeconds;
            if (limit > 0 && c.shownSeconds >= limit) {
                engine::logger("services")->warn("ad show {} (group {}) had no result after {} s; it failed",
                                                  c.Showid, c.Groupserialid, limit);
                // Set before End, which passes the state to the callback, so a time-out arrives
                // there as -1.
                c.QvState = -1;
                End(slot);
            }
            return;
        }
        case 3:
        case -1: End(slot); return;
        default: return;
    }
}

void advertisement::Show(CombinQvManager& c) {
    if (c.QvShowtype == 3) {
        ShowBannerType();
        hostStep("request", [&] { QvCallback::ShowAdv(&c); });
        // The WeChat host draws its banner from the page and names no group id to the game;
        // the frame stays until the banner is closed.
        c.QvState = c.Groupserialid >= 0 || QvCallback::IsEditor() || QvCallback::IsWeixin() ? 2 : -1;
        return;
    }
    hostStep("request", [&] { QvCallback::ShowAdv(&c); });
    // A group id that is negative after the call means the host took no request. The slot is not
    // emptied here: the next step sees -1 and runs End.
    c.QvState = c.Groupserialid < 0 ? -1 : 2;
}

void advertisement::CloseBannerSlot() {
    if (!BannerCombin) return;
    // Moved out first, so the slot is already empty while the host is called; the request and its
    // unused callback die at the end of this method.
    std::unique_ptr<CombinQvManager> banner = std::move(BannerCombin);
    banner->QvState = 99;
    hostStep("close", [&] { QvCallback::CloseBanner(banner->Groupserialid); });
    HideBannerDisplay();
}

void advertisement::End(std::unique_ptr<CombinQvManager>& slot) {
    // The slot is emptied before anyone is called back, so a callback may ask for the next ad.
    std::unique_ptr<CombinQvManager> c = std::move(slot);
    // Compares the address of the slot itself, which still works after the request has been moved
    // out of it.
    const bool banner = &slot == &BannerCombin;
    const std::int32_t state = c->QvState;
    c->QvState = 99;
    hostStep("close", [&] { QvCallback::CloseBanner(c->Groupserialid); });
    if (banner) HideBannerDisplay();
    else if (BannerCombin) CloseBannerSlot();  // the banner goes with it, without its callback
    if (c->Callback) c->Callback(state, c->Rewardnum);
}

// What a click does depends on the banner's style. Style 4 ends the banner and calls back with the
// state it had before 99 was set; style 3 asks for a video that carries the banner's reward and
// callback. Other styles ignore the click.
void advertisement::ClickBannerSubBtn() {
    if (!BannerCombin) {
        HideBannerDisplay();
        return;
    }
    CombinQvManager& b = *BannerCombin;
    if (b.BannerTypeIdx == 4) {
        std::unique_ptr<CombinQvManager> banner = std::move(BannerCombin);
        const std::int32_t state = banner->QvState;
        banner->QvState = 99;
        hostStep("close", [&] { QvCallback::CloseBanner(banner->Groupserialid); });
        HideBannerDisplay();
        if (banner->Callback) banner->Callback(state, banner->Rewardnum);
    } else if (b.BannerTypeIdx == 3) {
        hostStep("close", [&] { QvCallback::CloseBanner(b.Groupserialid); });
        CombinQvManager::CreateVideo(999, b.Rewardnum, 10, b.Callback, 0, "", 0);
    }
}

void advertisement::registerComponent() {
    engine::ComponentRegistry::instance().add<advertisement>("advertisement").field("AdvlistCount",
                                                                                    &advertisement::AdvlistCount);
}

}  // namespace ardenfall
