// The mission start panel: its bullet lines, its reward, the start on each difficulty (the saga
// slot, the points, the started mission, the scene), a mission whose level cannot be loaded, a
// card's own start, and the gem unlock of a shut mission.
#include <string>
#include <vector>

#include "battle/control/level.h"
#include "frontend/armory/armory_menu.h"
#include "progress/gem_controller.h"
#include "services/ads/rewarded_video.h"
#include "tests/modes/sagamenu_fixture.h"

namespace ardenfall {
namespace {

// Covers the way from a tapped card to a running battle, and the cases in which the start is
// refused. A start chooses the saga slot, empties it, records mission and difficulty, then goes to
// the Armory if the mission grants points and straight to Game if not. The tests therefore put
// other values into the slots and the session beforehand and check which were replaced and which
// were kept. The selected save slot is shared state, so tests switch back to slot 0 where a later
// start has to choose the saga slot by itself.
class SagaMissionStart : public saga_test::SagaMenuScreen {
protected:
    // Stands before every expected line, with its colour tag. The fourth case below puts the same
    // mark into a description, where it must not end up doubled.
    const std::string kDot = "<color='#EE4000'>\xE2\x80\xA2</color>";
};

TEST_F(SagaMissionStart, ADescriptionBecomesBulletLines) {
    struct Case {
        const char* description;
        std::vector<std::string> lines;
    };
    const std::string d = kDot;
    // Apostrophes and line breaks both separate lines. A leading dash or bullet gives way to the
    // coloured mark while the space after it stays, hence the " Keep" with a space and "Spells"
    // without. Full stops at the end of a line go, even three in a row, and so do spaces around
    // the text. An apostrophe at the very end leaves one more line with only the mark; a line
    // break at the end does not.
    const std::vector<Case> cases = {
        {"Hold the ridge'- Keep the statue standing.'Spells",
         {d + "Hold the ridge", d + " Keep the statue standing", d + "Spells"}},
        {"  Win the field...  ", {d + "Win the field"}},
        {"", {d}},
        {"\xE2\x80\xA2 Already a bullet'", {d + " Already a bullet", d}},
        {"- Survive the night.\n- Gifted Spells: 3.\n", {d + " Survive the night", d + " Gifted Spells: 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        MissionLevelDataCache mission;
        mission.description = c.description;
        EXPECT_EQ(MissionsStartPanel::PrepareDescriptionText(&mission), c.lines);
    }
    // No mission gives no lines at all, unlike an empty description, which still gives one bare
    // mark.
    EXPECT_TRUE(MissionsStartPanel::PrepareDescriptionText(nullptr).empty());
}

TEST_F(SagaMissionStart, ThePanelShowsAsManyBulletLinesAsTheMissionHasAndItsReward) {
    ClockAtWeek(10);
    SagaMenu& menu = OpenMenu();
    MissionsStartPanel& panel = *menu.missionStartPanel;
    ASSERT_EQ(panel.bulletPoints.size(), 5u);
    menu.MissionCards[9]->Click();
    ASSERT_TRUE(panel.IsOpen());
    const std::size_t lines = MissionsStartPanel::PrepareDescriptionText(&*panel.level).size();
    // Mission 10's five lines: its objective, the enemies, the spells, the units and the gold.
    ASSERT_EQ(lines, 5u);
    // The panel has five fixed line widgets, and those beyond the mission's count must be hidden.
    // With five lines here, all of them show.
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(panel.bulletPoints[k].text->active, k < lines) << k;
    EXPECT_EQ(panel.objective->text, panel.level->objective);
    EXPECT_TRUE(panel.rewardPanelgo->active) << "mission 10 pays its gems";
    // A copy, so clearing its rewards leaves the mission's own data alone.
    MissionLevelDataCache bare = *panel.level;
    bare.rewards.clear();
    panel.Updatelevel(bare);
    EXPECT_FALSE(panel.rewardPanelgo->active) << "no rewards, no reward area";

    // Built from the copy without rewards, so the 25 gems are the only thing that can bring the
    // area back.
    MissionLevelDataCache rewarded = bare;
    LevelReward gems;
    gems.lootType = LevelReward::LootType::GEM;
    gems.amount = 25;
    rewarded.rewards.push_back(gems);
    panel.Updatelevel(rewarded);
    EXPECT_TRUE(panel.rewardPanelgo->active);
    // Mission 10 has not been won in this test, so the empty crown shows in place of the earned
    // one.
    EXPECT_TRUE(panel.normalCrownShadow->active && !panel.normalCompleted->active);
}

TEST_F(SagaMissionStart, AStartPreparesTheSagaSlotAndGoesToItsScene) {
    struct Case {
        int index;  // the saga's missions 9 and 10 grant points, 11 none
        CampaignData::DIFFICULTY difficulty;
        const char* button;
        int points;
        const char* scene;
    };
    // The scene follows from the points: 2 and 1 lead to the Armory, 0 straight to the battle.
    for (const Case& c : {Case{8, CampaignData::DIFFICULTY::HARD, "Panel/Unlocked/HardButton", 2, "Armory"},
                          Case{9, CampaignData::DIFFICULTY::INSANE, "Panel/Unlocked/InsaneButton", 1, "Armory"},
                          Case{10, CampaignData::DIFFICULTY::NORMAL, "Panel/Unlocked/NormalButton", 0, "Game"}}) {
        SCOPED_TRACE(c.index);
        ClockAtWeek(10);
        // Something stale in the saga slot that a start must clear.
        ASSERT_TRUE(CampaignData::SetSaveSlot(CampaignData::SAGA_SLOT));
        CampaignData::level(5);
        CampaignData::upgradePoints(9);
        CampaignData::Save();
        // And a campaign in slot 0 that a start must leave alone.
        ASSERT_TRUE(CampaignData::SetSaveSlot(0));
        CampaignData::level(6);
        CampaignData::Save();
        SagaMenu& menu = OpenMenu();
        MissionsStartPanel& panel = *menu.missionStartPanel;
        menu.MissionCards[static_cast<std::size_t>(c.index)]->Click();
        ASSERT_TRUE(panel.IsOpen());
        ASSERT_EQ(panel.level->upgradePoints, c.points);
        Press(Root(panel).find(c.button));
        // No frame has run since the press, so the panel is still there to be read; ReachScene,
        // further down, is what lets the scene change.
        EXPECT_EQ(CampaignData::saveSlotIndex, CampaignData::SAGA_SLOT);
        EXPECT_EQ(CampaignData::upgradePoints(), c.points);
        // A saga run gets campaign level 12 whichever mission is started; the stale 5 must be
        // gone.
        EXPECT_EQ(CampaignData::level(), 12);
        EXPECT_EQ(CampaignData::difficulty(), c.difficulty);
        // The session keeps the mission's number, not its index: card 8 is mission 9.
        EXPECT_EQ(Missions().SessionState().CurrentLevel, c.index + 1);
        EXPECT_EQ(Missions().GetCurrentDifficulty(), c.difficulty);
        EXPECT_EQ(MissionsStartPanel::shouldUseNoktaris, panel.level->shouldUseNoktaris);
        EXPECT_EQ(panel.scenename, c.scene);
        EXPECT_EQ(CampaignData::GetData(0)->level, 6) << "only the saga slot is emptied";
        // The mission's level must be ready to load before the battle scene asks for it.
        ASSERT_NE(LevelLoader::LoadLevel(), nullptr);
        ASSERT_TRUE(ReachScene(c.scene));
        // Leaves the saga slot before the next case, which prepares both slots anew.
        ASSERT_TRUE(CampaignData::SetSaveSlot(0));
        ASSERT_TRUE(ChangeSceneThroughOverlay("MainMenu"));
        ASSERT_TRUE(ReachScene("MainMenu"));
    }
}

TEST_F(SagaMissionStart, AMissionWithPointsGoesThroughTheArmoryToItsBattle) {
    ClockAtWeek(10);
    SagaMenu& menu = OpenMenu();
    menu.MissionCards[8]->Click();
    ASSERT_TRUE(menu.missionStartPanel->StartHard());
    ASSERT_TRUE(ReachScene("Armory"));
    auto armories = world->findObjectsOfType<ArmoryMenu>();
    ASSERT_EQ(armories.size(), 1u);
    // The armory holds the player until the points are spent.
    armories[0]->ReadyButton();
    // A scene change needs frames to happen, so checking at once would pass even if the button had
    // let the player go.
    RunSeconds(0.5f);
    ASSERT_EQ(Active(), "Armory");
    // Stands for spending the two points mission 9 grants; the second press then goes through.
    CampaignData::upgradePoints(0);
    armories[0]->ReadyButton();
    ASSERT_TRUE(ReachScene("Game"));
    EXPECT_EQ(CampaignData::saveSlotIndex, CampaignData::SAGA_SLOT);
    EXPECT_EQ(CampaignData::difficulty(), CampaignData::DIFFICULTY::HARD);
    EXPECT_EQ(Missions().SessionState().CurrentLevel, 9);
    EXPECT_NE(Level::Instance, nullptr);
}

TEST_F(SagaMissionStart, AMissionWhoseLevelCannotBeLoadedIsRefusedAndNothingChanges) {
    ClockAtWeek(10);
    SagaMenu& menu = OpenMenu();
    MissionsStartPanel& panel = *menu.missionStartPanel;
    menu.MissionCards[10]->Click();
    // No template for the number, a number out of range, and names that are no mission number.
    for (const char* name : {"9999", "0", "-3", "7x", "x7", ""}) {
        SCOPED_TRACE(name);
        // A campaign level was loaded last; the saga slot holds an earlier run.
        ASSERT_TRUE(LevelLoader::SetLevelToLoad("Level2", nullptr));
        ASSERT_TRUE(CampaignData::SetSaveSlot(CampaignData::SAGA_SLOT));
        CampaignData::upgradePoints(7);
        CampaignData::Save();
        ASSERT_TRUE(CampaignData::SetSaveSlot(0));
        // Gives the session a mission and difficulty of its own, so a refused start that overwrote
        // them would be noticed.
        Missions().StartLevel(3, CampaignData::DIFFICULTY::NORMAL);
        // A copy of a good mission with only the level's name changed, so nothing but the name can
        // cause the refusal.
        MissionLevelDataCache missing = Missions().missionsData()->Levels()[10];
        missing.levelName = name;
        panel.Updatelevel(missing);
        // Hidden again on each pass, so a tip left over from the previous name cannot satisfy the
        // check below.
        panel.tip->active = false;
        EXPECT_FALSE(panel.StartHard());
        // 9999 is a proper number without a template, so loading must give nothing and not fall
        // back to Level2, which was set last. The other names are not held to this.
        if (std::string(name) == "9999") {
            EXPECT_EQ(LevelLoader::LoadLevel(), nullptr) << "the campaign level is not left to be played";
        }
        EXPECT_EQ(CampaignData::saveSlotIndex, 0);
        // The 7 points survive only if the level is checked before the saga slot is emptied; the
        // same order keeps the selected slot and the session unchanged.
        EXPECT_EQ(CampaignData::GetData(CampaignData::SAGA_SLOT)->upgradePoints, 7);
        EXPECT_EQ(Missions().SessionState().CurrentLevel, 3);
        EXPECT_EQ(Missions().GetCurrentDifficulty(), CampaignData::DIFFICULTY::NORMAL);
        EXPECT_TRUE(panel.tip->active);
        EXPECT_EQ(panel.tip->text, MissionsStartPanel::kCannotLoadTip);
    }
    // Gives a scene change that was wrongly asked for the time to show itself.
    RunSeconds(0.5f);
    EXPECT_EQ(Active(), "SagaMenu");
    // A real mission still starts after them.
    panel.Updatelevel(Missions().missionsData()->Levels()[10]);
    EXPECT_TRUE(panel.StartNormal());
    EXPECT_TRUE(ReachScene("Game"));
}

TEST_F(SagaMissionStart, ACardsOwnStartIsCreditedToItsMissionAndDifficulty) {
    ClockAtWeek(10);
    SagaMenu& menu = OpenMenu();
    MissionsStartPanel& panel = *menu.missionStartPanel;
    // Mission 9 from the panel, then the player comes back without playing.
    menu.MissionCards[8]->Click();
    ASSERT_TRUE(panel.StartNormal());
    ASSERT_TRUE(ReachScene("Armory"));
    // The first start left the saga slot selected; going back to slot 0 makes the card's own start
    // select it again.
    ASSERT_TRUE(CampaignData::SetSaveSlot(0));
    ASSERT_TRUE(ChangeSceneThroughOverlay("SagaMenu"));
    ASSERT_TRUE(ReachScene("SagaMenu"));
    // The earlier menu and panel went with their scene, so the new menu is looked up.
    SagaMenu& again = *world->findObjectsOfType<SagaMenu>().at(0);
    // Mission 11 (no points to spend) from a button bound on its card.
    ASSERT_TRUE(again.MissionCards[10]->LoadLevel(CampaignData::DIFFICULTY::HARD));
    // The session still held mission 9 on normal from the first start. Unless the card records its
    // own mission and difficulty, the win would be credited to that one.
    EXPECT_EQ(Missions().SessionState().CurrentLevel, 11);
    EXPECT_EQ(Missions().GetCurrentDifficulty(), CampaignData::DIFFICULTY::HARD);
    EXPECT_EQ(MissionsStartPanel::shouldUseNoktaris, Missions().missionsData()->Levels()[10].shouldUseNoktaris);
    EXPECT_EQ(CampaignData::saveSlotIndex, CampaignData::SAGA_SLOT);
    EXPECT_EQ(CampaignData::difficulty(), CampaignData::DIFFICULTY::HARD);
    ASSERT_TRUE(ReachScene("Game"));
    ASSERT_NE(Level::Instance, nullptr);
}

TEST_F(SagaMissionStart, GemsOpenAShutMissionOnlyWhenThereAreEnough) {
    ClockAtWeek(10);
    SagaMenu& menu = OpenMenu();
    MissionsStartPanel& panel = *menu.missionStartPanel;
    menu.MissionCards[2]->Click();
    ASSERT_TRUE(panel.gemsLockedPanel->active);
    // One gem short: the price is 100, so the first press must refuse, keep all 99 and leave the
    // mission shut.
    ASSERT_TRUE(GemController::GiveGems(99));
    Press(Root(panel).find("Panel/GemsLocked/GemButton"));
    EXPECT_TRUE(panel.unableToAffordPanel->active);
    EXPECT_TRUE(panel.gemsLockedPanel->active);
    EXPECT_EQ(GemController::Gems(), 99);
    // Brings the total to exactly 100, which is enough and leaves 0.
    ASSERT_TRUE(GemController::GiveGems(1));
    Press(Root(panel).find("Panel/GemsLocked/GemButton"));
    EXPECT_FALSE(panel.gemsLockedPanel->active);
    EXPECT_TRUE(panel.unlockedPanel->active);
    EXPECT_FALSE(panel.unableToAffordPanel->active);
    EXPECT_EQ(GemController::Gems(), 0);
    // The unlock is kept in the missions' state under the card's index, not only shown on the
    // panel.
    EXPECT_TRUE(Missions().LevelIdxIsUnlocked(2));
    // A failed video leaves a shut panel as it was.
    panel.Close();
    menu.MissionCards[1]->Click();
    // Opening mission 3 has not opened its neighbour, so this card can be used for the video.
    ASSERT_TRUE(panel.gemsLockedPanel->active);
    panel.OnVideoResult(RewardedVideoPort::kFailed);
    EXPECT_TRUE(panel.gemsLockedPanel->active);
    // The same shut panel opens once the video has been watched, which shows that the failure
    // before did not use up the chance.
    panel.OnVideoResult(RewardedVideoPort::kWatched);
    EXPECT_TRUE(panel.unlockedPanel->active);
}

}  // namespace
}  // namespace ardenfall
