#pragma once
// Rewards for watched videos on one saved window ("AdWatch0" start, "AdWatchId" steps taken,
// "AdWatched" last reward, seconds of the local wall clock): the hour gift's six steps (a
// 12 h window whose rewards can be taken in its first 8 h, one video every 85 s) and the gem
// shop's watch-an-ad element (a day's window, one video every 300 s). Videos come from the
// installed RewardedVideoPort; only a watched one (state 3) pays, and it pays the step the
// record holds when the answer arrives, once. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace ardenfall {

class AdWatchWindow {
public:
    static constexpr const char* kStartKey = "AdWatch0";
    static constexpr const char* kIdKey = "AdWatchId";
    static constexpr const char* kWatchedKey = "AdWatched";

    static std::int64_t Start();
    static std::int32_t Id();
    static std::int64_t Watched();
    // Restarts the window at `start` with no step taken.
    static void Restart(std::int64_t start);
    // One step taken at `now`: the id grows and the cool-down starts.
    static void StepTaken(std::int64_t now);
    static void Save();

    // The local wall clock in whole seconds; tests set their own.
    static inline std::function<std::int64_t()> now;
    static std::int64_t Now();
    // The item a random step draws (an index below `count`); unset: the engine's random.
    static inline std::function<std::int32_t(std::int32_t count)> draw;
    static std::int32_t Draw(std::int32_t count);
    static void Reset();
};

class HourVideo : public engine::Component {
public:
    static constexpr std::int32_t maxid = 5;
    static constexpr std::int32_t maxinterval = 12;    // hours
    static constexpr std::int32_t expireinterval = 8;  // hours
    static constexpr std::int32_t kCoolDown = 85;      // seconds between videos
    static constexpr std::int32_t kShowId = 102;
    static constexpr std::int32_t kWaitingStep = 6;

    // Restarts the window when it is older than 12 h; saves in every case.
    static void StoreAdWatchTime();
    static std::int32_t GetSecondsSince5AdsAgo();
    static std::int32_t GetAdWatchId() { return AdWatchWindow::Id(); }
    static std::string FormatTime(std::int32_t seconds, bool needsecond);
    static std::int32_t GetRemainedSeconds();

    // What the panel shows: the current step (6: none) and the window text.
    struct Display {
        std::int32_t currentStep = 0;
        std::string windowText;
        std::int32_t coolDown = 0;
    };
    static Display ComputeDisplay(bool chinese);
    // The step labels the code sets (steps 3 to 5).
    static std::string StepLabel(std::int32_t step, bool chinese);

    // A step button: false (error sound) when the step is not the current one, the window
    // only waits, a video cools down or one is already playing.
    bool WatchAdToEarnGems(std::int32_t watchid);
    // Pays the record's current step and takes it.
    static void PurchaseSucc();
    static std::int32_t GetGems(std::int32_t watchid);
    static bool IsPurchasedSkin();

    std::int32_t groupserialid = -1;
    engine::ui::Text* watchAdText = nullptr;
    std::vector<engine::ui::Image*> ClickBtnList;
    std::vector<engine::ui::Text*> AmountTextList;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    static void registerComponent();

private:
    void Bind();
    void ShowDisplay();
    bool bound_ = false;
    // Each step's own colour, which white and the dimmed tint multiply.
    std::vector<engine::Color> faces_;
};

// The gem shop's watch-an-ad element.
class GemShop : public engine::Component {
public:
    static constexpr std::int32_t maxid = 5;
    static constexpr std::int32_t kCoolDown = 300;
    static constexpr std::int32_t kShowId = 172;
    static constexpr const char* kFreeSkin = "archerUndead";

    // Restarts the window (0.2 h back) when it is older than a day, and saves it then.
    static void KeepWindow();
    static std::int32_t GetRemainedSeconds();
    static std::string FormatTime(std::int32_t seconds);
    static std::string Text();
    // Nothing (false) out of turn, while cooling down, after the sixth step or while a video plays.
    bool WatchAdToEarnGems(std::int32_t watchid);
    // Pays the record's current step and takes it.
    static void PurchaseSucc();

    std::int32_t groupserialid = -1;
    engine::ui::Text* watchAdText = nullptr;
    engine::ui::Button* watchButton = nullptr;

    void start() override;
    void update() override;
    static void registerComponent();
};

// The two other videos the store pays: a star from the chest menu, and the level's gems once
// more from the win screen (with a step of the "Summon Tul" progress). The chest menu's and the
// win screen's panels call these.
class VideoRewards {
public:
    static constexpr std::int32_t kStarShowId = 96;
    static constexpr std::int32_t kLevelGemsShowId = 183;
    static constexpr const char* kTulProgressKey = "tulpro";
    static constexpr float kTulStep = 0.17f;

    // Asks for a video; false (nothing asked) while one plays. A watched one gives one star.
    static bool EarnStarWithAd();
    // Asks for a video; false when the level paid nothing or one plays. A watched one runs
    // DoubleLevelGems(gems) and then `done(true)`; any other end `done(false)`.
    static bool VideoClaim(std::int32_t gems, std::function<void(bool)> done = nullptr);
    // The level's gems given again, shown by a flight that counts the display up to the
    // balance (never twice), and the Summon Tul progress grown; one commit. Returns the progress.
    static float DoubleLevelGems(std::int32_t gems);
};

}  // namespace ardenfall
