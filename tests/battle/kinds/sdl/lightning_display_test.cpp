// The lightning storm on the battlefield, through the SDL software renderer: the game's own
// storm cast on a row of enemies, caught just after a strike, with its bolt from the sky,
// the spark at the struck unit and the scorch marks of the strikes before it.
// ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the reference after a deliberate change (look at it
// before committing).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/spells/lightning_storm.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "engine/core/transform.h"
#include "startup/cache/asset_cache.h"
#include "startup/effects/lightning.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/battle/kinds/sdl/data/";

TEST(LightningOnScreen, BoltsWithScorchAndSparkOnTheBattlefield) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    GameController& game = *GameController::Instance;
    screen.Frames(60);
    screen.ClickFight();
    ASSERT_TRUE(game.HasStarted());
    // How many frames the start-up took depends on how fast it loaded, and sounds may still
    // be loading: the battle runs on from a known draw, and no sound picks a clip.
    MatchManager::instance().shouldUseAudio = false;
    screen.world->random().setSeed(20);

    // A row of enemies held in place in front of the camera.
    std::vector<Unit*> row;
    for (int i = 0; i < 5; ++i) {
        Unit* u = game.EnemyTeam->BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
        ASSERT_NE(u, nullptr);
        u->IsAiDisabled(true);
        u->Position({2.0f + 1.6f * static_cast<float>(i), -3.2f - 0.25f * static_cast<float>(i % 2), 0.0f});
        row.push_back(u);
    }
    ASSERT_NE(GameCamera::Instance, nullptr);
    GameCamera::Instance->SetCameraPosition(5.0f, 1.0f);
    screen.Frames(2);

    engine::Object* prefab = AssetCache::GetSpellPrefab(static_cast<std::int32_t>(Item::LIGHTNING_STORM));
    ASSERT_NE(prefab, nullptr);
    auto* storm = engine::Object::instantiate(*prefab).getComponent<LightningStorm>();
    ASSERT_NE(storm, nullptr);
    ASSERT_TRUE(storm->lightningPrefab);
    storm->Init(game.FriendlyTeam, 1, 0.0f);

    // Until the third strike, then a few frames for its bolt to branch out.
    int struck = 0;
    for (int i = 0; i < 60 * 8 && struck < 3; ++i) {
        screen.Frames(1);
        struck = 0;
        for (Unit* u : row) struck += u->health < u->MaxHealth() ? 1 : 0;
    }
    ASSERT_EQ(struck, 3);
    screen.Frames(4);
    GameCamera::Instance->SetCameraPosition(5.0f, 1.0f);
    screen.Frames(1);

    MatchManager::instance().shouldUseAudio = true;
    const engine::Image withBolts = screen.device().readPixels({0, 0, 1280, 720});

    // The same moment without the bolts: they are what differs, and plenty of it.
    for (Lightning* bolt : screen.world->findObjectsOfType<Lightning>()) engine::Object::destroyImmediate(&bolt->gameObject());
    screen.world->step(0.0f);
    const engine::Image withoutBolts = screen.device().readPixels({0, 0, 1280, 720});
    EXPECT_GT(engine::compareImages(withBolts, withoutBolts, 8).pixelsOverTolerance, 4000) << "a bolt from the sky";

    // A bolt's branches come from the engine's random draws, which the start-up's loading
    // shifts from run to run: the picture is compared with room for one bolt's shape.
    testing_support::ExpectLooksLike(withBolts, kData + "lightning_storm.png", "ardenfall_lightning_storm.png", 45);
}

}  // namespace
}  // namespace ardenfall
