// The unit-team editor: what a drop onto a team slot or onto the drop zone does to the current
// team (the miner keeps slot 0, a kind is in the team once, a drop replaces, a removal empties
// the slot), the reason shown when it refuses, each change saved in one commit and read back
// after a restart; and the hit tests that decide where a dragged card is.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "engine/core/transform.h"
#include "online/armory/armory_panel_host.h"
#include "online/armory/match_unit.h"
#include "online/armory/match_unit_images.h"
#include "online/armory/match_unit_panel.h"
#include "tests/online/armory/armory_fixture.h"

namespace armory_test {
namespace {

using K = UnitType;

// The tests call the panel and the one shared card directly, then read the outcome from MatchData
// and from the host's tip.
class TeamEditorTest : public ArmoryStores {
protected:
    void SetUp() override {
        ArmoryStores::SetUp();
        editor = &Make("armory/UnitTeamEditor.template");
        panel = editor->getComponent<MatchUnitPanel>();
        row = editor->findChild("Row")->getComponent<MatchUnitImages>();
        engine::Object& h = world->createObject("ArmoryMenu");
        auto& canvas = h.addComponent<engine::ui::CanvasComponent>();
        auto& tip = canvas.canvas().add<engine::ui::Widget>("TipPanel");
        tip.add<engine::ui::Text>("Text");
        host = &h.addComponent<ArmoryPanelHost>();
        host->matchUnitImages = row;
        panel->newArmoryMenu = &h;
        card = Make("armory/UnitPreviewCard.template").getComponent<MatchUnit>();
        card->matchUnitImages = row;
        card->matchUnitPanel = panel;
        card->AddOrDrop = true;
    }
    // Looks the team up on each call, so a call after Restart() sees what was loaded. To compare
    // across a restart, keep a copy of the vector, not this reference.
    std::vector<K>& Team() { return MatchData::Instance().GetCurUnitTeam().types; }
    // Retypes the shared card and returns it, so two results of As() are the same object and the
    // later kind wins.
    MatchUnit& As(K kind) {
        card->type = kind;
        return *card;
    }

    engine::Object* editor = nullptr;
    MatchUnitPanel* panel = nullptr;
    MatchUnitImages* row = nullptr;
    ArmoryPanelHost* host = nullptr;
    MatchUnit* card = nullptr;
};

TEST_F(TeamEditorTest, DropsOntoTheSlotsKeepTheMinerAndEachKindOnce) {
    const std::vector<K> start = Team();
    ASSERT_EQ(start.size(), 6u);
    ASSERT_EQ(start[0], K::MINER);
    ASSERT_EQ(start[1], K::ZAZEVOVARO);
    // The cases run in order on one team, and slot 2 carries over: two refusals leave start[2]
    // there, the archer fills it, then the giant replaces the archer. Reordering the rows breaks
    // their expected values.
    const struct {
        const char* name;
        K kind;
        std::int32_t slot;
        std::string tip;
        K inSlot;  // what the slot holds afterwards
    } cases[] = {
        {"ontoTheMinersSlot", K::ARCHER, 0, MatchUnitPanel::kMinerStays, K::MINER},
        {"theMinerElsewhere", K::MINER, 3, MatchUnitPanel::kMinerStays, start[3]},
        {"noktarisJoinsByItself", K::NOKTARIS, 2, MatchUnitPanel::kNoktarisJoins, start[2]},
        {"alreadyInTheTeam", K::ZAZEVOVARO, 2, MatchUnitPanel::kAlreadyChosen, start[2]},
        {"intoAnEmptySlot", K::ARCHER, 2, "", K::ARCHER},
        {"replacesWhatTheSlotHeld", K::GIANT, 2, "", K::GIANT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the last refusal; the accepted drops expect an empty tip and would otherwise
        // still see it.
        host->ShowTip("");
        std::vector<std::string>& made = WatchCommits();
        panel->ChooseUnit(&As(c.kind), c.slot);
        EXPECT_EQ(host->ShownTip(), c.tip);
        EXPECT_EQ(Team()[static_cast<std::size_t>(c.slot)], c.inSlot);
        EXPECT_EQ(Team()[0], K::MINER);
        EXPECT_EQ(made.size(), 1u) << "the team and the profile land together";
    }
    EXPECT_EQ(std::count(Team().begin(), Team().end(), K::ARCHER), 0) << "the giant took the archer's slot";
    const std::vector<K> chosen = Team();
    Restart();
    EXPECT_EQ(Team(), chosen) << "the team is read back from \"unitTeams\"";
    // The saved text must hold the kind's name; a team stored as bare numbers could pass the
    // read-back above and still fail here.
    EXPECT_NE(plain->getString(MatchData::kUnitTeamsKey).find("GIANT"), std::string::npos);
}

TEST_F(TeamEditorTest, TheDropZoneEmptiesASlotButNeverTheMiners) {
    panel->ChooseUnit(&As(K::ARCHER), 3);
    ASSERT_EQ(Team()[3], K::ARCHER);
    card->AddOrDrop = false;
    panel->UpdateUnit(&As(K::MINER));
    EXPECT_EQ(host->ShownTip(), MatchUnitPanel::kMinerStays);
    EXPECT_EQ(Team()[0], K::MINER);
    // No slot is passed: the archer's slot 3 is found from the card's kind.
    panel->UpdateUnit(&As(K::ARCHER));
    EXPECT_EQ(Team()[3], K::NONE);
    panel->UpdateUnit(&As(K::DORURURU));
    // Six slots less the miner and the one other starting kind leave 4 empty. Emptying a wrong
    // slot for the absent kind would make it 5.
    EXPECT_EQ(std::count(Team().begin(), Team().end(), K::NONE), 4) << "a kind not in the team changes nothing";
    Restart();
    EXPECT_EQ(Team()[3], K::NONE);
}

TEST_F(TeamEditorTest, ADraggedCardFindsTheSlotUnderItAndTheDropZone) {
    // The row stands at (0, 2.6), 21.6 wide: its slots fill the middle half, 1.8 apart.
    const engine::Vec3 r = row->transform().position();
    // The slots span -5.4 to 5.4, so the expected index is the whole part of (x + 5.4) / 1.8: 0.5
    // gives 3.27, slot 3. An x of 9 is within the row's half width of 10.8 but beyond the slots.
    // The vertical reach is uneven: 1.3 below hits, 1.3 above misses.
    const struct {
        float x, y;
        bool overRow;
        std::int32_t slot;
    } cases[] = {
        {-4.5f, 0.0f, true, 0}, {-2.7f, 0.0f, true, 1}, {0.5f, 0.0f, true, 3},  {4.5f, 0.0f, true, 5},
        {9.0f, 0.0f, false, 5}, {0.0f, 1.3f, false, 3}, {0.0f, -1.3f, true, 3}, {0.0f, -1.9f, false, 3},
    };
    for (const auto& c : cases) {
        card->transform().setPosition({r.x + c.x, r.y + c.y, 0});
        EXPECT_EQ(card->IsInImage(), c.overRow) << c.x << ", " << c.y;
        if (c.overRow) {
            EXPECT_EQ(card->GetImagePos(), c.slot) << c.x << ", " << c.y;
        }
    }
    const engine::Vec3 z = row->Drop->transform().position();
    card->transform().setPosition(z);
    EXPECT_TRUE(card->IsInDrop());
    // The edge lies between 2.2 and 2.3 from the zone's centre, so the two widths add up to
    // between 4.4 and 4.6.
    card->transform().setPosition({z.x - 2.3f, z.y, 0});
    EXPECT_FALSE(card->IsInDrop()) << "the rectangles part at half their widths' sum";
    card->transform().setPosition({z.x - 2.2f, z.y, 0});
    EXPECT_TRUE(card->IsInDrop());
}

TEST_F(TeamEditorTest, ALockedKindCannotBeDragged) {
    // Set so that the refusal below comes from the locked kind, not from this flag.
    card->canDrag = true;
    card->transform().setPosition({0, -2, 0});
    As(K::VESPARO).BeginDrag({0, -2, 0});
    card->Drag({5, 5, 0});
    EXPECT_NEAR(card->transform().position().x, 0.0f, 1e-6f);
    // The flag is static, shared by all cards, so a refused drag must not leave it set.
    EXPECT_FALSE(MatchUnit::isDraging);
    // An owned kind follows the pointer and goes back when dropped nowhere.
    As(K::ZAZEVOVARO).BeginDrag({0, -2, 0});
    card->Drag({1, -1, 0});
    EXPECT_NEAR(card->transform().position().x, 1.0f, 1e-6f);
    // Released at y -1, 3.6 below the row and so past the 1.9 that already misses; the card
    // returns to its starting x of 0.
    card->EndDrag({1, -1, 0});
    EXPECT_NEAR(card->transform().position().x, 0.0f, 1e-6f);
}

}  // namespace
}  // namespace armory_test
