#pragma once
// The ad controller on the persistent ad canvas "QvadvCanvasGo": three slots (interstitial,
// rewarded video, banner), each holding at most one request, advanced once per frame on
// unscaled time: wait out the delay, ask the host, wait for its result, call back, close.
// A result the host never sends ends the request after the slot's time-out, so one lost
// message cannot block the slot for the rest of the run.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/render/color.h"
#include "engine/ui/widget.h"
#include "services/ads/combin_qv_manager.h"

namespace engine {
class AudioSource;
class Object;
namespace ui {
class Button;
}
}  // namespace engine

namespace ardenfall {

// The banner canvas's look: one background per style, two stand backgrounds (banner and
// native form), each with the "bannerBg" area the host fills, and the game's close button.
struct BannerCanvasLook {
    struct Background {
        engine::Vec2 size;
        engine::Vec2 area;  // the host's banner inside it
        engine::Vec2 areaOffset;
        engine::Color color;
        bool tips = false;  // a "bg"/"tips" line above the area
    };
    std::array<Background, 5> styles{{
        {{640, 110}, {600, 100}, {0, 0}, {0, 0, 0, 0}, false},
        {{460, 170}, {420, 110}, {0, -14}, {0.13f, 0.11f, 0.09f, 0.92f}, false},
        {{720, 220}, {640, 130}, {0, -24}, {0.18f, 0.14f, 0.1f, 0.94f}, true},
        {{520, 320}, {460, 200}, {0, -30}, {0.12f, 0.16f, 0.2f, 0.94f}, true},
        {{620, 240}, {560, 150}, {0, -30}, {0.2f, 0.12f, 0.12f, 0.94f}, true},
    }};
    std::array<Background, 2> stands{{
        {{460, 150}, {420, 100}, {0, -12}, {0.14f, 0.12f, 0.1f, 0.9f}, false},
        {{460, 210}, {420, 160}, {0, -12}, {0.1f, 0.12f, 0.14f, 0.9f}, false},
    }};
    engine::Color fade{0, 0, 0, 0.45f};
    engine::Color area{0.85f, 0.83f, 0.78f, 0.35f};
    engine::Color closeButton{0.78f, 0.24f, 0.18f, 1.0f};
    engine::Color label{1.0f, 0.95f, 0.82f, 1.0f};
    engine::Vec2 closeButtonSize{48, 48};
    int sortingOrder = 870;  // over the menus, under the service panel and floating texts
};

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

    // Number of banner background styles (the built canvas sets it from Advlist).
    std::int32_t AdvlistCount = 5;
    // Whether the banner canvas is shown.
    bool bannerCanvasShown = false;

    // The banner frame of the ad canvas (bound by Build).
    engine::ui::Widget* Fade = nullptr;
    engine::ui::Widget* bannercanvas = nullptr;
    engine::ui::Button* AdvClostBtn = nullptr;
    std::vector<engine::ui::Widget*> Advlist;
    std::vector<engine::ui::Widget*> StandAdvlist;
    // 0 normal click, 1 error click.
    std::array<engine::AudioClipPtr, 2> CloseBtnClickAudioCliplist;
    engine::AudioSource* CloseBtnClickAudioSource = nullptr;
    // Clicks on the close button in this run.
    static inline std::int32_t CloseClicknum = 0;
    // Screen fractions the WeChat host's banner sits off the measured rectangle.
    static inline engine::Vec2 WxOffset{0.0075f, 0.0075f};
    static inline BannerCanvasLook look;

    // Makes the ad canvas with its banner frame on `go` and this component on it.
    static advertisement* Build(engine::Object& go);
    // Fills the click clips that are still missing (the sounds load after the canvas).
    static void SetClickClips(engine::AudioClipPtr normal, engine::AudioClipPtr error);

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
    static void SetArchors(engine::ui::Widget& rect, std::int32_t placeid);
    // Screen pixels, whole numbers: x the left edge, y the top edge's distance from the
    // screen's top, then width and height.
    CombinQvManager::Rect GetPlaceRect(const engine::ui::Widget& rect) const;
    // 2 above the banner at its top right, 3 below it at its bottom right, 0 bottom left.
    std::int32_t GetCloseBtnPlaceid(const engine::ui::Widget& rect) const;
    void InitCloseBtnPosition();
    float GetCloseBtnScale() const;
    void ShowBannerType();
    bool NeedFade(std::int32_t placeid) const;
    bool NeedShowCloseBtn() const;
    void HideBannerBgAll();
    void HideBannerDisplay();
    // The game's own close button: every click closes the banner.
    void ClickCloseBtn();
    void ClickBtnSound(bool Iserr);
    static engine::Vec2 GetBannerStandSize();
    static std::int32_t GetNumOfIdx(std::int32_t data, std::int32_t idx);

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
    engine::Vec2 ScreenSize() const;
    void Relayout();
};

}  // namespace ardenfall
