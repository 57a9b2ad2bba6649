// The invite board as a mini-game player meets it: the main menu's friends button opens it,
// the host's invite message fills its slot, and the reward is paid once.
#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/text.h"
#include "platform/settings/settings.h"
#include "progress/gem_controller.h"
#include "social/invite_reward.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"
#include "tools/host_standin/host_standin.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/social/data/";

TEST(InviteBoardOnScreen, TheFriendsButtonOpensTheBoardAndAnInviteUnlocksTheReward) {
    ardenfall_tools::HostStandin::Options o;
    o.pairingToken = "pairing-token-of-the-invite-board";
    o.miniGame = true;
    o.log = [](const std::string&) {};
    ardenfall_tools::HostStandin standin(o);
    ASSERT_TRUE(standin.start());
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    // Fixes the target of the task that follows a claim, which is why the last checks expect 0/2.
    // The first task does not depend on it.
    InviteReward::drawTarget = [] { return 2; };
    ASSERT_TRUE(screen.StartAsThePlayer([&](platform::Settings& s) {
        s.host.mode = "mini-game";
        s.host.address = standin.address();
        s.host.pairingToken = platform::Secret(o.pairingToken);
    })) << screen.error;
    auto active = [&] { return screen.world->scenes().activeScene().name(); };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (active() != "MainMenu" && std::chrono::steady_clock::now() < deadline) screen.Frames(1);
    ASSERT_EQ(active(), "MainMenu");
    screen.Frames(60);
    // Null stands for a missing widget and for one that is inactive itself or through a parent, so
    // a non-null result proves both presence and activity.
    auto find = [&](const std::string& path) -> engine::ui::Widget* {
        for (auto* c : screen.world->findObjectsOfType<engine::ui::CanvasComponent>())
            if (auto* w = c->canvas().find(path); w && w->activeInHierarchy()) return w;
        return nullptr;
    };
    engine::ui::Widget* friends = find("Panel/Friends");
    ASSERT_NE(friends, nullptr) << "the mini-game build shows the friends button";
    screen.Click(*friends);
    screen.Frames(10);
    ASSERT_NE(find("Panel/FriendsHub/InviteBoard"), nullptr);
    ASSERT_NE(InviteReward::instance, nullptr);
    // The host tells the game of one invite; the board reads it on the next frame.
    ASSERT_TRUE(standin.sendMiniGame("ClaimInviteInfo", "1#3"));
    // The frame on which the message arrives is not known, so the loop polls. The cap of 200
    // frames ends the wait when nothing comes, and the text check below then fails.
    for (int i = 0; i < 200 && InviteReward::instance->Progress() == 0; ++i) screen.Frames(1);
    screen.Frames(5);
    auto* progress = dynamic_cast<engine::ui::Text*>(find("Panel/FriendsHub/InviteBoard/Progress/Text"));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->text, "1/1") << "a fresh player's first task asks for one invite";
    EXPECT_NE(find("Panel/FriendsHub/Tabs/Tab2/RedDot"), nullptr);
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "invite_board.png",
                                     "ardenfall_invite_board.png", 5);
    const std::int32_t before = GemController::Gems();
    engine::ui::Widget* claim = find("Panel/FriendsHub/InviteBoard/RewardBtn");
    ASSERT_NE(claim, nullptr);
    screen.Click(*claim);
    screen.Frames(5);
    EXPECT_EQ(GemController::Gems(), before + 100);
    EXPECT_EQ(progress->text, "0/2");
    // The one invite was used up by the first claim, so progress stands at 0 of 2 and this click
    // must leave the balance alone.
    screen.Click(*claim);
    screen.Frames(5);
    EXPECT_EQ(GemController::Gems(), before + 100) << "the next task has no invite yet";
    InviteReward::drawTarget = nullptr;
}

}  // namespace
}  // namespace ardenfall
