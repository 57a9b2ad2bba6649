// The whole campaign won headless with the computer on the player's side: every level loads,
// runs its own kind and moves the slot on, up to the end-of-campaign screen with its times.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/control/level.h"
#include "engine/ui/text.h"
#include "modes/campaign/ambush_level.h"
#include "modes/tutorial.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/prefs_database.h"
#include "platform/prefs/preferences_store.h"
#include "progress/campaign_data.h"
#include "tests/battle/control/play_fixture.h"
#include "tests/modes/campaign_run.h"

namespace ardenfall {
namespace {

TEST(CampaignRun, TheComputerWinsEveryLevelUpToTheEndOfTheCampaign) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "twelve battles and their menus outlast a test's time with the sanitizers";
#endif
    play_test::PlayedBattle play;
    play.frameSeconds = 0.1f;
    auto database = platform::PrefsDatabase::open(play.home.path() / "prefs.db");
    platform::PreferencesStore prefs(database);
    // A returning player: the first lesson offers its skip button.
    prefs.setInt(Tutorial::kSeenKey, 1);
    (void)prefs.save();
    Tutorial::friendlyAiAfterFinish = true;
    play.Start("Level1", play.home.path().string(), &prefs);
    campaign_run::Run run({[&]() -> engine::World& { return play.world; },
                           [&] { play.Frame(); },
                           [&](const engine::ui::Widget& w) { play.Clicked(w); },
                           [](const std::string&) {},
                           play.frameSeconds});
    const bool through = run.ToTheEnd();
    Level::computerPlaysBothSides = false;
    Tutorial::friendlyAiAfterFinish = false;
    for (const std::string& f : run.failures) ADD_FAILURE() << f;
    for (const campaign_run::Played& p : run.played)
        std::printf("level %d  %-32s %7.1f s (day %5.1f s)  slot level after: %d\n", p.level, p.kind.c_str(),
                    p.gameSeconds, p.daySeconds, p.slotLevelAfter);
    for (std::int32_t level : run.lost) std::printf("level %d was lost once and played again\n", level);
    ASSERT_TRUE(through);

    // Which level carries which kind; the giant's level is whatever its template holds.
    const std::map<std::int32_t, std::string> kinds = {{1, "Tutorial"},
                                                        {3, "ZazevovaroLevelRodurivuTutorial"},
                                                        {5, "AmbushLevel"},
                                                        {7, "ZazevovaroCounterLevel"},
                                                        {10, "LastAmbushLevel"}};
    ASSERT_GE(run.played.size(), 12u);
    // The bonus battles come after the story, each once, before the campaign's end.
    std::vector<std::int32_t> bonus;
    for (std::size_t i = 12; i < run.played.size(); ++i) bonus.push_back(run.played[i].level);
    EXPECT_EQ(bonus, (std::vector<std::int32_t>{13, 14, 15, 16, 17, 18}));
    for (std::size_t i = 0; i < 12; ++i) {
        const campaign_run::Played& p = run.played[i];
        SCOPED_TRACE("level " + std::to_string(p.level));
        EXPECT_EQ(p.level, static_cast<std::int32_t>(i + 1));
        if (p.level == 12) continue;
        const auto it = kinds.find(p.level);
        EXPECT_EQ(p.kind, it == kinds.end() ? "Level" : it->second);
        EXPECT_EQ(p.slotLevelAfter, p.level + 1);
    }
    // The ambush is played through its lesson, and its sunset comes 145 s into the ambush.
    const campaign_run::Played& ambush = run.played[4];
    // (The opening step passes while the scroll closes, before the run looks.)
    const std::vector<std::string> lesson = {"WhatIsTheInventory",
                                             "CastMinerHustleToGiveYourWorkersATemproraryBoost",
                                             "OhNoTheAmbushIsStarting",
                                             "GarrisonYourTroops",
                                             "WaitForArchersToKillTheOpponents",
                                             "Ambush"};
    std::vector<std::string> met;
    for (const std::string& s : ambush.steps)
        if (s != "Begin" && s != "EnterAmbush" && s != "LetsGatherSomeResources") met.push_back(s);
    EXPECT_EQ(met, lesson);
    EXPECT_GT(ambush.daySeconds, 145.0f);
    EXPECT_EQ(prefs.getInt(AmbushLevel::kSeenKey, 0), 1);
    // The last ambush is not won before its sunset.
    EXPECT_GT(run.played[9].daySeconds, 145.0f);

    EXPECT_EQ(run.Active(), "EndOfGame");
    EXPECT_TRUE(CampaignData::isCampaignFinished() || CampaignData::level() > CampaignData::CAMPAIGN_FINISHED_LEVEL);
    const auto* time = dynamic_cast<const engine::ui::Text*>(run.Find("Panel/Time"));
    ASSERT_NE(time, nullptr);
    EXPECT_FALSE(time->text.empty());
    EXPECT_NE(time->text, "00:00");
    GamePrefs::setStore(nullptr);
}

}  // namespace
}  // namespace ardenfall
