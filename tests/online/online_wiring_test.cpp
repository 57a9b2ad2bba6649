// The online match as the game wires it: a started game drains the multiplayer hand-over at
// the start of every frame, before any component's update (the match level's step among
// them), and without a service client the client stays offline instead of faking a match.
#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "online/match_config.h"
#include "startup/game_start.h"
#include "tests/platform/temp_dir.h"

namespace ardenfall {
namespace {

bool handedOver = false;
bool seenByUpdate = false;

class UpdateProbe : public engine::Component {
public:
    void update() override { seenByUpdate = handedOver; }
};

TEST(OnlineWiringTest, AStartedGameDrainsTheHandOverBeforeTheFrameUpdates) {
    engine::ResetAll();
    platform_test::TempDir home;
    {
        engine::World world;
        world.makeCurrent();
        GameStartOptions options;
        options.dataDir = home.path().string();
        options.analyticsEnabled = false;
        auto session = startGame(world, options);
        world.createObject("probe").addComponent<UpdateProbe>();
        world.step(1.0f / 60.0f);

        MatchConfig& config = MatchConfig::instance();
        config.handOver().Push([] { handedOver = true; });
        world.step(1.0f / 60.0f);
        EXPECT_TRUE(handedOver);
        EXPECT_TRUE(seenByUpdate);

        config.Init();
        world.step(1.0f / 60.0f);
        EXPECT_FALSE(config.isInitSuccess);
        EXPECT_FALSE(config.isIniting);
        EXPECT_EQ(config.client, nullptr);

        // What the room logic asks of the battle is answered.
        const OnlineMatchHooks& hooks = MatchConfig::hooks;
        EXPECT_TRUE(hooks.hasBattleController && hooks.showMessage && hooks.showTip && hooks.loadingOverlay &&
                    hooks.endBattle);
    }
    engine::ResetAll();
}

}  // namespace
}  // namespace ardenfall
