// The subsystems' answers to what battle code asks of them, where the subsystem already
// keeps the data: the active save slot's mode, the chosen campaign map level and the loading
// overlay's steps. Every other
// question keeps its port's inert answer until its subsystem has the data to give.
#include "app/root/game_wiring.h"
#include "engine/core/log.h"
#include "frontend/loading_screen.h"
#include "frontend/ports/frontend_port.h"
#include "progress/campaign_data.h"
#include "progress/ports/progress_port.h"
#include "progress/shop_data.h"

namespace ardenfall {

namespace {

class GameProgressPort : public ProgressPort {
public:
    bool IsInCampaignMode() const override { return CampaignData::IsInCampaignMode(); }
    bool IsInSagaMode() const override { return CampaignData::IsInSagaMode(); }
    bool IsInTournamentMode() const override { return CampaignData::IsInTournamentMode(); }
    std::int32_t CampaignMapLevelSelected() const override { return CampaignData::campaignMapLevelSelected; }
    // --- spells
    std::vector<ItemData> StoreItems() const override {
        return ShopData::data ? ShopData::data->items : std::vector<ItemData>{};
    }
    // --- results
    Difficulty CampaignDifficulty() const override { return CampaignData::difficulty(); }
    std::int32_t GetUnitUnlockedState(UnitType type) const override { return CampaignData::GetUnitUnlockedState(type); }
    void UpdateUnitUnlockedState(UnitType type, std::int32_t state) override {
        CampaignData::UpdateUnitUnlockedState(type, state);
    }
};

// The battle scene is prepared behind the loading overlay, which counts its steps.
class GameFrontendPort : public FrontendPort {
public:
    void LoadingResources(const std::string& details, const std::function<void()>& action,
                          const std::function<void()>& onFinished) override {
        LoadingScreen::LoadingResources(details, action, onFinished);
    }
    void IncStep() override { LoadingScreen::IncStep(); }
    // --- results
    // Leaving a scene releases its handle; the load runs as a routine of the overlay, which
    // outlives the scene it replaces.
    void LoadScene(const std::string& sceneName) override {
        if (!LoadingScreen::instance) {
            engine::logger("frontend")->error("no loading screen to load {}", sceneName);
            return;
        }
        LoadingScreen::ReleaseSceneHandle();
        LoadingScreen::instance->startRoutine(LoadingScreen::instance->LoadScene(sceneName, false, 0.25f));
    }
};

}  // namespace

void InstallGamePorts() {
    static GameProgressPort progress;
    InstallProgressPort(&progress);
    static GameFrontendPort frontend;
    InstallFrontendPort(&frontend);
}

}  // namespace ardenfall
