// What battle code asks of the subsystems above it: each port answers as an absent subsystem
// until one is installed, the installed one answers after, and null puts the inert answer
// back. The game installs the progress answers it has from the save slots.
#include <deque>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/root/game_wiring.h"
#include "battle/control/hud/unit_unlocked.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "battle/ports/social_port.h"
#include "progress/campaign_data.h"
#include "services/publisher_port.h"

namespace ardenfall {
namespace {

TEST(BattlePorts, AnswerAsAnAbsentSubsystemUntilOneIsInstalled) {
    InstallProgressPort(nullptr);
    const ProgressPort& progress = Progress();
    EXPECT_FALSE(progress.IsInCampaignMode() || progress.IsInSagaMode() || progress.IsInTournamentMode());
    EXPECT_EQ(progress.CampaignMapLevelSelected(), 0);
    EXPECT_FALSE(progress.IsCampaignFinished());
    EXPECT_FALSE(progress.IsShopOpen());
    EXPECT_EQ(progress.GetDifficultyModifier().extraMiners, 0);

    // Without an overlay the loading action still runs, at once.
    int ran = 0;
    Frontend().LoadingResources("x", [&ran] { ++ran; }, {});
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(Online().HasOpenWebSocket());
    EXPECT_EQ(Online().Profile(), nullptr);
    EXPECT_FALSE(Publisher().IsNeedReCheckUI());
    EXPECT_FALSE(Publisher().HasScreenRecorder());
    InstallGamePorts();
}

TEST(BattlePorts, RouteToTheInstalledAnswersAndBackToTheInertOnes) {
    class CountingSocial : public SocialPort {
    public:
        int calls = 0;
        void ChangeServerData(std::int32_t, const std::string&, const nlohmann::json&) override { ++calls; }
    } social;
    class OpenSocket : public OnlinePort {
    public:
        bool HasOpenWebSocket() const override { return true; }
    } online;
    InstallSocialPort(&social);
    InstallOnlinePort(&online);
    Social().ChangeServerData(3, "u", nlohmann::json::object());
    EXPECT_EQ(social.calls, 1);
    EXPECT_TRUE(Online().HasOpenWebSocket());
    InstallSocialPort(nullptr);
    InstallOnlinePort(nullptr);
    Social().ChangeServerData(3, "u", nlohmann::json::object());
    EXPECT_EQ(social.calls, 1);
    EXPECT_FALSE(Online().HasOpenWebSocket());
}

TEST(BattlePorts, TheGameAnswersTheModeAndLevelFromTheSaveSlots) {
    InstallGameWiring();
    InstallGamePorts();
    CampaignData::Reset();
    CampaignData::campaignMapLevelSelected = 7;
    EXPECT_TRUE(Progress().IsInCampaignMode());
    EXPECT_EQ(Progress().CampaignMapLevelSelected(), 7);
    ASSERT_TRUE(CampaignData::SetSaveSlot(CampaignData::SAGA_SLOT));
    EXPECT_TRUE(Progress().IsInSagaMode());
    EXPECT_FALSE(Progress().IsInCampaignMode());
    ASSERT_TRUE(CampaignData::SetSaveSlot(CampaignData::TOURNAMENT_SLOT));
    EXPECT_TRUE(Progress().IsInTournamentMode());
    CampaignData::Reset();
    CampaignData::campaignMapLevelSelected = 0;
}

// The level a win reached decides the panel the battle's unlock popup gets, one per win; the
// levels that bring no kind queue nothing.
TEST(BattlePorts, TheGameQueuesTheUnitTheReachedLevelUnlocksForThePopup) {
    InstallGameWiring();
    InstallGamePorts();
    CampaignData::Reset();
    using Shown = UnitUnlocked::UnitType;
    struct Case {
        std::int32_t level;
        std::optional<Shown> shown;
    };
    const Case cases[] = {{1, std::nullopt},    {2, Shown::CASTLE_ARCHER}, {3, Shown::ARCHER}, {4, std::nullopt},
                          {5, Shown::RARUZEZE}, {7, Shown::DORURURU},      {10, Shown::GIANT}, {12, std::nullopt}};
    for (const Case& c : cases) {
        UnitUnlocked::ClearUnitsToUnlock();
        CampaignData::level(c.level);
        EXPECT_EQ(Progress().HasUnitUnlocksToShow(), c.shown.has_value()) << "level " << c.level;
        Progress().QueueUnitUnlocks();
        const std::deque<Shown> expected = c.shown ? std::deque<Shown>{*c.shown} : std::deque<Shown>{};
        EXPECT_EQ(UnitUnlocked::unitsToUnlock(), expected) << "level " << c.level;
    }
    UnitUnlocked::ClearUnitsToUnlock();
    CampaignData::Reset();
}

}  // namespace
}  // namespace ardenfall
