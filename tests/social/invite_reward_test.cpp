// The friends hub's invite reward over the main menu's own widgets: the task a fresh player
// gets, a lost task, a rebased one, a cut-short one, the claim and the next task's reward,
// the tabs and the boards' host-only bodies, and the host's invite message reaching the board.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "progress/gem_controller.h"
#include "services/js_call.h"
#include "services/qv_callback.h"
#include "services/user_data.h"
#include "social/invite_reward.h"
#include "tests/support/scene_canvases.h"

namespace ardenfall {
namespace {

// Loads the main menu's panel into a bare world and puts the three invite components on it, so the
// tests can drive them by direct calls and read the result from the widgets. Input goes in through
// UserData's invite count and stored record, or through a host message; output is the rewritten
// record, the texts, the slots and the gem balance. Much of this state is static, so it is reset
// on both sides of each test. The pointers are borrowed from the world, which owns the objects.
class InviteBoard : public testing::Test {
protected:
    void SetUp() override {
        engine::ResetAll();
        world.makeCurrent();
        engine::ui::registerUiComponents();
        RegisterInviteComponents();
        UserData::Reset();
        // Read at each draw, so a test can change nextTarget after SetUp. The lambda holds this
        // fixture's address and must not outlive it.
        InviteReward::drawTarget = [this] { return nextTarget; };
        panel = &world.createObject("MainPanel");
        auto& canvas = panel->addComponent<engine::ui::CanvasComponent>();
        testing_support::LoadCanvasOf(canvas, "scenes/MainMenu.scene", "MainPanel");
        reward = &panel->addComponent<InviteReward>();
        invite = &panel->addComponent<InviteBox>();
        hub = &panel->addComponent<AllFriendsList>();
        // Gives the new components one frame before a test calls them.
        world.step(0.02f);
    }
    void TearDown() override {
        // These are statics that would leak into the next test: the hook would point at a
        // destroyed fixture, and a leftover WebGL and wx pair would switch on the mini-game
        // behaviour.
        InviteReward::drawTarget = nullptr;
        InviteReward::InviteDataSuccess = false;
        AllFriendsList::serverVersion = -1;
        QvCallback::platform = "Linux";
        QvCallback::Channel = "";
        UserData::Reset();
        engine::ResetAll();
    }
    // Finds a widget whether or not it is active, which lets tests check the active flag of hidden
    // ones.
    engine::ui::Widget& W(const std::string& path) {
        engine::ui::Widget* w = panel->getComponent<engine::ui::CanvasComponent>()->canvas().find(path);
        EXPECT_NE(w, nullptr) << path;
        return *w;
    }
    std::string TextOf(const std::string& path) { return dynamic_cast<engine::ui::Text&>(W(path)).text; }
    // Adds up each slot's own flag, so the count is right even while a parent box is hidden.
    int SlotsShown() {
        int n = 0;
        for (int i = 0; i < InviteReward::kSlots; ++i) n += W(reward->HeadImg + std::to_string(i)).active;
        return n;
    }
    // A Success mark counts only on a shown slot; one left on a hidden slot is ignored.
    int SlotsFilled() {
        int n = 0;
        for (int i = 0; i < InviteReward::kSlots; ++i) {
            auto& slot = W(reward->HeadImg + std::to_string(i));
            n += slot.active && slot.find("Success")->active;
        }
        return n;
    }
    bool Unlocked() { return W(reward->RewardBtn).interactable && !W(reward->RewardBtnLock).active; }

    engine::World world;
    engine::Object* panel = nullptr;
    InviteReward* reward = nullptr;
    InviteBox* invite = nullptr;
    AllFriendsList* hub = nullptr;
    std::int32_t nextTarget = 3;
};

// The record reads baseline|target|reward|, and progress is invites minus baseline, held between 0
// and the target. With 8 invites and 2|3|402| that is 6, shown as 3/3. With 4 invites and a
// baseline of 6 the baseline drops to 4, so the count restarts at 0 while target and reward stay.
TEST_F(InviteBoard, TasksByWhatTheRecordHolds) {
    struct Case {
        const char* name;
        std::int32_t invites;
        std::string stored;
        std::string storedAfter;
        const char* shown;  // progress text
        bool unlocked;
    };
    const std::vector<Case> cases = {
        {"a fresh player", 0, "", "0|1|100|", "0/1", false},
        {"a lost task with 12 invites", 12, "", "12|3|462|", "0/3", false},
        {"a lost task with 9 invites", 9, "", "9|3|414|", "0/3", false},
        {"more invites than the target", 8, "2|3|402|", "2|3|402|", "3/3", true},
        {"fewer invites than the baseline: rebased", 4, "6|2|264|", "4|2|264|", "0/2", false},
        {"empty parts keep the current values", 1, "0||100|", "0||100|", "1/1", true},
        {"a cut-short task starts a new one", 5, "5|2", "5|3|390|", "0/3", false},
    };
    for (const auto& c : cases) {
        // The cases share one component, and an empty part keeps what it already holds. Without
        // this line the "0||100|" case would inherit the target 2 from the case before it and show
        // 1/2.
        reward->InviteData = {0, 1, 100};
        UserData::wxInviteNum = c.invites;
        UserData::wxInviteData = c.stored;
        reward->initInvite();
        EXPECT_EQ(UserData::wxInviteData, c.storedAfter) << c.name;
        EXPECT_EQ(TextOf(reward->progressTxt), c.shown) << c.name;
        EXPECT_EQ(TextOf(reward->InviteNumTxt), std::to_string(reward->InviteData[1])) << c.name;
        for (const auto& path : reward->RewardNumTxt) EXPECT_EQ(TextOf(path), std::to_string(reward->InviteData[2])) << c.name;
        EXPECT_EQ(SlotsShown(), reward->InviteData[1]) << c.name;
        EXPECT_EQ(SlotsFilled(), reward->Progress()) << c.name;
        EXPECT_EQ(Unlocked(), c.unlocked) << c.name;
    }
    // The reward grows with the invites so far: below ten 2n + 120 a head, from ten on 2n + 130.
    EXPECT_EQ(InviteReward::RewardFor(1, 12), 154);
    // 2 * 9 + 120 = 138, the last count on the lower base.
    EXPECT_EQ(InviteReward::RewardFor(1, 9), 138);
    // The sum covers the whole task: 3 * (2 * 7 + 120) = 402, the same reward the claim test finds
    // in its next record.
    EXPECT_EQ(InviteReward::RewardFor(3, 7), 402);
}

// Progress is 7 - 4 = 3 of 3, so the claim pays the stored 372. The new record takes the current
// count, 7, as its baseline, which puts progress back to 0 and makes the second tap worthless.
TEST_F(InviteBoard, AClaimPaysOnceAndTheNextTaskCountsOnlyNewInvites) {
    UserData::wxInviteNum = 7;
    UserData::wxInviteData = "4|3|372|";
    reward->initInvite();
    ASSERT_TRUE(Unlocked());
    const std::int32_t before = GemController::Gems();
    reward->clickRewardBtn();
    EXPECT_EQ(GemController::Gems(), before + 372);
    EXPECT_EQ(UserData::wxInviteData, "7|3|402|");
    EXPECT_EQ(TextOf(reward->progressTxt), "0/3");
    EXPECT_FALSE(Unlocked());
    // Tapped again before any new invite: nothing more is paid.
    reward->clickRewardBtn();
    EXPECT_EQ(GemController::Gems(), before + 372);
    EXPECT_EQ(dynamic_cast<engine::ui::Image&>(W(reward->progressBar)).fillAmount, 0.0f);
}

TEST_F(InviteBoard, TheHostsInviteMessageReachesTheBoardOnTheNextFrame) {
    UserData::wxInviteData = "0|2|240|";
    struct Case {
        const char* text;
        bool taken;
    };
    // A message is count#version. A count that is not a number, a missing separator and a negative
    // count are each refused. No frame runs inside the loop, so the flag shows what the messages
    // alone did.
    for (const Case c : {Case{"x#2", false}, Case{"3", false}, Case{"-1#2", false}, Case{"1#2", true}}) {
        JSCall::ClaimInviteInfo(c.text);
        EXPECT_EQ(InviteReward::InviteDataSuccess, c.taken) << c.text;
    }
    world.step(0.02f);
    EXPECT_FALSE(InviteReward::InviteDataSuccess);
    EXPECT_EQ(UserData::wxInviteNum, 1);
    EXPECT_EQ(TextOf(reward->progressTxt), "1/2");
    // The server's share version is newer than the player's: the red dots show.
    EXPECT_EQ(AllFriendsList::serverVersion, 2);
    EXPECT_TRUE(W("Panel/Friends/RedDot").active);
    // Equal versions mean nothing new to show, so the dot goes out on the next frame.
    UserData::wxShareVersion = 2;
    world.step(0.02f);
    EXPECT_FALSE(W("Panel/Friends/RedDot").active);
}

TEST_F(InviteBoard, TabsShowOneBoxAndTheBodiesAreTheMiniGameHostsOnly) {
    hub->showRankListBox();
    EXPECT_TRUE(W(hub->allBox).active);
    EXPECT_TRUE(W(hub->allBoxArr[1]).active);
    EXPECT_FALSE(W(hub->allBoxArr[0]).active);
    // The open tab's own button is disabled while the others stay usable.
    EXPECT_FALSE(W(hub->allBtnArr[1]).interactable);
    EXPECT_TRUE(W(hub->allBtnArr[0]).interactable);
    // Off the mini-game host the invite board's change button is left alone.
    hub->showInviteBox();
    EXPECT_TRUE(W(invite->changeBtn).interactable);
    EXPECT_FALSE(Unlocked()) << "opening the board locks the reward";
    // Both values are set together to stand for the mini-game host.
    QvCallback::platform = "WebGL";
    QvCallback::Channel = "wx";
    hub->showInviteBox();
    EXPECT_FALSE(W(invite->changeBtn).interactable);
    // The change button comes back by elapsed time: still off after 90 * 0.02 = 1.8 s, on again
    // after 105 * 0.02 = 2.1 s.
    for (int i = 0; i < 90; ++i) world.step(0.02f);  // 1.8 s
    EXPECT_FALSE(W(invite->changeBtn).interactable);
    for (int i = 0; i < 15; ++i) world.step(0.02f);
    EXPECT_TRUE(W(invite->changeBtn).interactable);
    // The tips box, index 3, shows while the shared allBox is hidden, unlike the rank list.
    hub->showInviteTipsBox();
    EXPECT_FALSE(W(hub->allBox).active);
    EXPECT_TRUE(W(hub->allBoxArr[3]).active);
    hub->hideAllBox();
    for (const auto& box : hub->allBoxArr) EXPECT_FALSE(W(box).active) << box;
}

}  // namespace
}  // namespace ardenfall
