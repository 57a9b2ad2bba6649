#pragma once
// The ad controller on the persistent ad canvas "QvadvCanvasGo": three slots (interstitial,
// rewarded video, banner), each holding at most one request, advanced once per frame on
// unscaled time: wait out the delay, ask the host, wait for its result, call back, close.
// A result the host never sends ends the request after the slot's time-out, so one lost
// message cannot block the slot for the rest of the run.
#include <cstdint>
#include <memory>
#include <set>

#include "engine/core/component.h"
#include "services/ads/combin_qv_manager.h"

namespace ardenfall {

class advertisement : public engine::Component {
public:
    static advertisement* instance;

    // Seconds a shown interstitial or video waits for the host's result (0 or less: for ever);
    // banners wait for their end. Settings replace them.
    static inline float InnerResultTimeoutSeconds = 60;
    static inline float VideoResultTimeoutSeconds = 120;

    std::unique_ptr<CombinQvManager> InnerCombin;
    std::unique_ptr<CombinQvManager> VideoCombin;
    std::unique_ptr<CombinQvManager> BannerCombin;

    // Number of banner background styles of the canvas.
    std::int32_t AdvlistCount = 5;
    // Whether the banner canvas is shown.
    bool bannerCanvasShown = false;

    // One step of the three slots; `unscaledSeconds` is the frame's unscaled time.
    void Step(float unscaledSeconds);
    void ClickBannerSubBtn();
    void ClickCloseBtnSucc() { CombinQvManager::ForceCloseHisQv(true); }
    static bool IsAdvNeedEnd(const CombinQvManager* combin) {
        return combin && (combin->QvState == 3 || combin->QvState == -1);
    }

    // The banner frame: places of the position table, layout and visibility.
    static bool IsPlaceInTable(std::int32_t placeid);
    static std::int32_t GetBannerAdidx(std::int32_t placeid);
    bool IsCanUseBannerPlaceid(std::int32_t placeid) const;
    void InitBannerTypeBg();
    void HideBannerBgAll() { bannerCanvasShown = false; }
    void ShowBannerType() { bannerCanvasShown = BannerCombin != nullptr; }
    void HideBannerDisplay() { bannerCanvasShown = false; }

    void awake() override;
    void start() override { HideBannerBgAll(); }
    void update() override;
    void onDestroy() override;

    static void registerComponent();

private:
    void StepSlot(std::unique_ptr<CombinQvManager>& slot, float unscaledSeconds);
    void Show(CombinQvManager& combin);
    void End(std::unique_ptr<CombinQvManager>& slot);
    void CloseBannerSlot();
};

}  // namespace ardenfall
