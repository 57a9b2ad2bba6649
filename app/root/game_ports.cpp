// The subsystems' answers to what battle code asks of them, where the subsystem already
// keeps the data: the active save slot's mode, the chosen campaign map level and the loading
// overlay's steps. Every other
// question keeps its port's inert answer until its subsystem has the data to give.
#include "app/root/game_wiring.h"
#include "frontend/loading_screen.h"
#include "frontend/ports/frontend_port.h"
#include "progress/campaign_data.h"
#include "progress/ports/progress_port.h"

namespace ardenfall {

namespace {

class GameProgressPort : public ProgressPort {
public:
    bool IsInCampaignMode() const override { return CampaignData::IsInCampaignMode(); }
    bool IsInSagaMode() const override { return CampaignData::IsInSagaMode(); }
    bool IsInTournamentMode() const override { return CampaignData::IsInTournamentMode(); }
    std::int32_t CampaignMapLevelSelected() const override { return CampaignData::campaignMapLevelSelected; }
};

// The battle scene is prepared behind the loading overlay, which counts its steps.
class GameFrontendPort : public FrontendPort {
public:
    void LoadingResources(const std::string& details, const std::function<void()>& action,
                          const std::function<void()>& onFinished) override {
        LoadingScreen::LoadingResources(details, action, onFinished);
    }
    void IncStep() override { LoadingScreen::IncStep(); }
};

}  // namespace

void InstallGamePorts() {
    static GameProgressPort progress;
    InstallProgressPort(&progress);
    static GameFrontendPort frontend;
    InstallFrontendPort(&frontend);
}

}  // namespace ardenfall
