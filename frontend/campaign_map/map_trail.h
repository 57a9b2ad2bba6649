#pragma once
// The campaign map ("Map"): the level points joined by a dotted trail. The dots up to the
// current level are shown; after a win the newest stretch shows one dot at a time, as if
// the army marched there, before the flag with the play button rises on the new level.
// A level chosen on the map draws the flag there, and under it the level's extra reward.
// The flag's play action starts the chosen (or current) level's battle. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/ports/store_items.h"
#include "engine/core/component.h"
#include "engine/core/vec3.h"

namespace engine {
class AudioSource;
class Animator;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
class Widget;
class Button;
}  // namespace engine::ui

namespace ardenfall {

class CampaignFinishedMap;

class MapTrail : public engine::Component {
public:
    static constexpr const char* kScene = "Map";
    static constexpr const char* kArrivedTrigger = "FlagArrived";
    static constexpr const char* kLevel3Title = "通过第3关，奖励 <color=#70FB36>\"??皮肤\"</color>";
    static constexpr const char* kLevel7Title =
        "通过第7关，将解锁<color=#70FB36>\"奖励关卡\"</color>，可获得皮肤和魔法。";

    // --- scene data
    engine::Object* firstDot = nullptr;
    float rate = 0.35f;
    float SPACING = 0.4f;
    float RANDOMNESS = 0.03f;
    engine::Object* playButton = nullptr;
    engine::Object* mapPoints = nullptr;
    CampaignFinishedMap* campaignFinishedMap = nullptr;
    engine::AudioSource* marchingSound = nullptr;
    // Sound groups the march and the flag's arrival play when their sources have no clip.
    std::string marchingClip;
    std::string arrivalClip;

    // --- widgets of this object's canvas (each may be absent)
    engine::ui::Widget* comingSoon = nullptr;
    engine::ui::Widget* playButtonBottomRight = nullptr;
    engine::ui::Widget* extrarewardpannel = nullptr;
    engine::ui::Text* rewardItemName = nullptr;  // the reward card's line
    engine::ui::Widget* extrarewardunlockbtn = nullptr;
    engine::ui::Widget* extrarewardunlockpannel = nullptr;
    engine::ui::Image* extrarewardprocess = nullptr;
    engine::ui::Text* extrarewardprocessTip = nullptr;
    engine::ui::Text* extrarewardprocessTile = nullptr;
    engine::ui::Text* tip = nullptr;

    // --- state
    std::vector<engine::Vec3> campaignPoints;
    std::vector<std::vector<engine::Object*>> trail;
    static inline std::int32_t levelDisplayedTo = 0;
    // The save slot whose stretches `levelDisplayedTo` counts (-1: none yet).
    static inline std::int32_t levelDisplayedSlot = -1;
    static inline MapTrail* instance = nullptr;
    bool shouldSkip = false;
    float lastDotTime = 0.0f;
    bool hasMarched = false;
    bool isPlayButtonMovingInCampaignFinishedMode = false;
    bool hasSelectedALevelManually = false;
    std::map<std::int32_t, std::optional<LevelReward>> rewarddic;
    std::int32_t prehaveshowrewardlevelidx = -1;
    std::int32_t framecount = 0;
    // What the player hears: the march sound is on, and how often the flag's arrival (its
    // trigger and sound) has been shown this visit.
    bool marching = false;
    std::int32_t arrivalsShown = 0;

    // Where a level template's rewards come from: calls back with the rewards, or not at all
    // when the template cannot be loaded. Unset, the asset loader.
    using RewardSource =
        std::function<void(const std::string& address, std::function<void(const std::vector<LevelReward>*)> done)>;
    static inline RewardSource rewardSource;
    // Where the play action goes once the level is set (tests); unset, the loading overlay.
    static inline std::function<void(const std::string& scene)> leave;

    void PlayButton();
    void SelectLevelManually() { hasSelectedALevelManually = true; }
    // The next visit marches the stretch to the current level again.
    static void Reset();
    void UpdateFlagForSelectedLevel(float rate);
    void Showextrarewardpannel();
    void ShowExtraRewardType(std::function<void(const std::vector<LevelReward>*)> action);
    static bool CanLevel3Reward();
    static bool CanBonusReward();
    void ShowExtraLevelTip();
    void ShowExtraRewardLeveltip();
    void UpdateExtraRewardProcess();
    void ShowExtraReward();
    // The map's banner advertisement, asked for once as the map opens.
    void InitQv();
    // The progress panel's fill toward the next map reward for `level`, and its tip.
    static float ExtraRewardFill(std::int32_t level);
    static std::string ExtraRewardTip(float fill);
    // Dot count of a segment of length `d` at `spacing` (halves to even).
    static std::int32_t DotsFor(float d, float spacing);
    // Whether the developer keys that change progress act (editor or developer mode).
    static bool DeveloperKeysAllowed();
    // Whether the flag stands visible now.
    bool FlagShown() const;
    // What the tip line shows ("" when hidden).
    std::string ShownTip() const;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    static void registerComponent();

private:
    void CreateTrail();
    void CreateSubTrail(std::size_t index);
    void RevealPass();
    void StepFlag();
    void FlagArrivedEffects();
    void March(bool on);
    void ShowRewardOnCard(const LevelReward& reward);
    void ShowTip(const std::string& text);
    void Bind();
    bool bound_ = false;
    bool leaving_ = false;
    float tipUntil_ = 0.0f;
};

}  // namespace ardenfall
