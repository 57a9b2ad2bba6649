#pragma once
// The panel that presents one saga mission and starts it: title, bullet lines, objective,
// date, the crowns already won, the first reward, the three difficulty buttons, and for a shut
// older mission the gem unlock, the video unlock and the pack offer. A start loads the
// mission's template, prepares the saga slot, tells the missions what was started and goes to
// the battle, or to the armory first when the mission grants upgrade points.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "modes/saga/missions_controller.h"
#include "progress/campaign_data.h"
#include "progress/screens/loot_box_screen.h"

namespace engine::ui {
class Text;
class Widget;
}  // namespace engine::ui

namespace ardenfall {

class MenuController;

struct StartMissionBulletPointDescription {
    engine::ui::Text* text = nullptr;
};

class MissionsStartPanel : public engine::Component {
public:
    static constexpr std::int32_t kSagaSlot = CampaignData::SAGA_SLOT;
    static constexpr const char* kCannotLoadTip = "This mission cannot be loaded.";
    // The started mission allows the NOKTARIS unit.
    static inline bool shouldUseNoktaris = false;

    engine::ui::Text* title = nullptr;
    engine::ui::Text* objective = nullptr;
    engine::ui::Text* date = nullptr;
    std::optional<MissionLevelDataCache> level;
    engine::ui::Widget* normalCompleted = nullptr;
    engine::ui::Widget* hardCompleted = nullptr;
    engine::ui::Widget* insaneCompleted = nullptr;
    engine::ui::Widget* normalCrownShadow = nullptr;
    engine::ui::Widget* hardCrownShadow = nullptr;
    engine::ui::Widget* insaneCrownShadow = nullptr;
    engine::ui::Widget* crown = nullptr;
    engine::ui::Widget* noCrow = nullptr;
    engine::ui::Widget* unlockedPanel = nullptr;
    engine::ui::Widget* gemsLockedPanel = nullptr;
    engine::ui::Widget* lockedPanel = nullptr;
    engine::ui::Widget* unableToAffordPanel = nullptr;
    engine::ui::Text* gemPrice = nullptr;
    engine::ui::Text* tip = nullptr;
    std::vector<StartMissionBulletPointDescription> bulletPoints;
    engine::ui::Widget* rewardPanelgo = nullptr;
    ChestItemCard rewarditemcard;
    std::string scenename = "Game";
    bool showMinerLoadingForLongerLoadTimes = true;

    void Updatelevel(const MissionLevelDataCache& mission);
    void SetupDescriptionsOnStartMissionPanel(const MissionLevelDataCache& levelData);
    static std::vector<std::string> PrepareDescriptionText(const MissionLevelDataCache* levelData);
    bool StartNormal() { return LoadLevel(CampaignData::DIFFICULTY::NORMAL); }
    bool StartHard() { return LoadLevel(CampaignData::DIFFICULTY::HARD); }
    bool StartInsane() { return LoadLevel(CampaignData::DIFFICULTY::INSANE); }
    // False when nothing started (no mission, or its template cannot be loaded).
    bool LoadLevel(CampaignData::DIFFICULTY difficulty);
    void UnlockLevelWithGems();
    void UnlockedWithVideo();
    void OnVideoResult(std::int32_t result);
    void OpenInfinitiPackDetails();
    void Open();
    void Close();
    bool IsOpen() const;
    void ShowTip(const std::string& text);

    // The one start of a mission, for the panel's buttons and a card's own: the template, the
    // saga slot, the missions' started mission and difficulty, the NOKTARIS rule, then the
    // scene. Refused (false, nothing changed, overlay hidden) when the template cannot be
    // loaded, so the battle never plays what was loaded before.
    static bool StartMission(const MissionLevelDataCache& mission, CampaignData::DIFFICULTY difficulty,
                             bool showMinerLoadingForLongerLoadTimes, std::string* sceneOut);

    void awake() override;
    void update() override;
    static void registerComponent();

private:
    void Bind();
    void ShowUnlocked();
    bool bound_ = false;
    bool leaving_ = false;
    float tipUntil_ = 0.0f;
};

// On the battle's victory panel: the crown of the saga mission's difficulty just won.
class MissionModeVictoryMenu : public engine::Component {
public:
    engine::Object* normalCrown = nullptr;
    engine::Object* hardCrown = nullptr;
    engine::Object* insaneCrown = nullptr;
    void onEnable() override;
    static void registerComponent();
};

}  // namespace ardenfall
