#pragma once
// The battle's star award popup (stars fly into the bar toward the next star chest) and the
// awarded-chest popup (a full chest pops up, further chests wait their turn). They only
// display what the loot-box data already counted and run on real time. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec3.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace ardenfall {

class StarEffect;

class AwardStarsPopup : public engine::Component {
public:
    static constexpr float ANIMATION_LENGTH = 0.3f;
    static constexpr const char* kTemplate = "AwardStars";
    // The only scene the popup stays in.
    static constexpr const char* kBattleScene = "Game";
    // How long the popup stays after the bar last moved.
    static constexpr float kLinger = 3.0f;

    engine::ui::Image* progressBar = nullptr;  // the canvas's "ProgressBar"
    engine::ui::Text* progressText = nullptr;  // the canvas's "ProgressText"
    std::int32_t starsBefore = 0;
    std::int32_t amount = 0;
    float animationStartTime = 0.0f;
    std::int32_t currentStars = 0;
    engine::Vec3 starLandingPoint{};
    std::int32_t totalAmount = 0;
    StarEffect* starPrefab = nullptr;
    std::string startScene;

    static inline AwardStarsPopup* instance = nullptr;

    // An award while a popup shows ends that popup and shows nothing more.
    static void Init(std::int32_t starsBefore, std::int32_t amount);
    void LaunchStar();
    void StarArrived();
    void StartBarAnimation(std::int32_t starsBefore, std::int32_t amount);
    void Remove();
    // Calls the named step after `delay` seconds of real time (the game may be paused).
    void InvokeRealTime(const std::string& functionName, float delay);

    void awake() override;
    void update() override;
    void onDestroy() override;

    // Stars per chest (the loot-box data's threshold); at least 1.
    static std::int32_t StarsPerChest();
    // The bar's fill for an animation from `before` by `step` stars, `p` of the way.
    static float BarFill(std::int32_t before, std::int32_t step, std::int32_t perChest, float p);

    // Plays a named sound instead of the sound manager (tests).
    static inline std::function<void(const std::string&)> playSound;

    static void registerComponent();

private:
    struct RealTimeCall {
        std::string functionName;
        float delay = 0.0f;
        float waited = 0.0f;
    };
    std::vector<RealTimeCall> realTimeCalls_;
    void Call(const std::string& functionName);
    void Refresh();
};

class StarEffect : public engine::Component {
public:
    AwardStarsPopup* awardStarsPopup = nullptr;
    float timeStarted = 0.0f;
    engine::Vec3 originalPosition{};
    engine::Vec3 landingPoint{};

    void Init(engine::Vec3 landing, AwardStarsPopup& popup);
    void update() override;
};

class AwardedChestPopup : public engine::Component {
public:
    static constexpr const char* kTemplate = "AwardedChest";
    static inline std::int32_t chestsInQueue = 0;
    static inline AwardedChestPopup* Instance = nullptr;

    // While one shows, a new chest waits in the queue; queued ones come one after another.
    static void AwardedChest(bool wasQueued);
    void OpenChests() {}

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void Reset();
};

void RegisterAwardPopups();

}  // namespace ardenfall
