#pragma once
// The gem shop's gems-for-a-video button (10 gems a video, 25 s apart) and the hour gift's
// free-video countdown label. Both read their widgets by path from the canvas on their object.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"

namespace ardenfall {

class WatchVideo : public engine::Component {
public:
    static constexpr std::int32_t kCoolDown = 25;  // whole seconds after a watched video
    static constexpr std::int32_t kGems = 10;
    static constexpr std::int32_t kShowId = 172;

    // Widget paths: the button, its label and the part shown only while a video may be watched.
    std::string button = "GemShop/VideoGems";
    std::string watchAdText = "GemShop/VideoGems/Label";
    std::string btngo = "GemShop/VideoGems/Go";
    std::int32_t groupserialid = -1;

    // Seconds of a steady clock; tests set their own.
    static inline std::function<double()> clock;
    static double Now();
    // The last watched video; before any, 200 s before the first look.
    static double hisdate();
    static void SetHisdate(double seconds);
    static void Reset();

    static bool CandoClaim();
    // mm:ss, minutes padded below ten.
    static std::string FormatTime(std::int32_t seconds);
    // The label as it stands now.
    static std::string LabelText();
    // The button's tap: the error sound while cooling down, else a video request.
    void WatchAdToEarnGems();
    static void PurchaseSucc();
    // The video's end: a watched one pays and restarts the cool-down; the analytics hook hears both.
    static void VideoEnded(std::int32_t resint);

    void start() override;
    void update() override;
    static void registerComponent();

private:
    bool bound_ = false;
};

class ShowFreeVideoTime : public engine::Component {
public:
    std::string timetext = "Panel/FreeVideoPopup/Time";

    // The countdown of the hour gift's free-video window (restarted once older than 12 h).
    static std::string CountdownText();
    void update() override;
    static void registerComponent();
};

}  // namespace ardenfall
