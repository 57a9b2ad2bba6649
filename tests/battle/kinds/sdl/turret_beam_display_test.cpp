// A statue turret firing at an enemy before the friendly statue, through the SDL software
// renderer: the turret part on the statue, the beam's two lines from it to the target, and
// the smoke where they end. ARDENFALL_UPDATE_SCREENSHOTS=1 rewrites the reference after a
// deliberate change (look at it before committing).
#include <gtest/gtest.h>

#include <string>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/core/match/item_type.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/spells/statue_turret.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "startup/cache/asset_cache.h"
#include "tests/battle/control/sdl/battle_on_screen.h"
#include "tests/support/reference_picture.h"

// The system's D-Bus library keeps one buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace ardenfall {
namespace {

const std::string kData = std::string(ARDENFALL_SOURCE_DIR) + "/tests/battle/kinds/sdl/data/";

TEST(TurretBeamOnScreen, TheStatueFiresItsBeamAtAnEnemyBeforeIt) {
    testing_support::BattleOnScreen screen;
    ASSERT_TRUE(screen.opened) << screen.error;
    ASSERT_TRUE(screen.StartBattle("OpenField"));
    GameController& game = *GameController::Instance;
    screen.Frames(60);
    screen.ClickFight();
    ASSERT_TRUE(game.HasStarted());
    screen.Frames(60 * 3);

    Team& side = *game.FriendlyTeam;
    ASSERT_NE(side.statue, nullptr);
    const engine::Vec3 statueAt = side.statue->Position();
    Unit* enemy = game.EnemyTeam->BuildUnit(UnitType::ZAZEVOVARO, true, nullptr, nullptr, 1);
    ASSERT_NE(enemy, nullptr);
    enemy->ai.reset();  // it stands still to be fired at
    enemy->maxHealth = 5000.0f;
    enemy->health = 5000.0f;
    enemy->Position({statueAt.x + 5.0f * static_cast<float>(side.direction), statueAt.y, statueAt.z});

    const engine::Object* prefab = AssetCache::GetSpellPrefab(static_cast<std::int32_t>(Item::STATUE_TURRET));
    ASSERT_NE(prefab, nullptr) << "the game's spell templates hold the turret";
    auto* turret = engine::Object::instantiate(*prefab).getComponent<TurretPower>();
    ASSERT_NE(turret, nullptr);
    turret->Init(&side, 1, 0.0f);
    for (int i = 0; i < 60 && turret->lazerBeams.empty(); ++i) screen.Frames(1);
    ASSERT_EQ(turret->lazerBeams.size(), 1u) << "the enemy stands within the turret's reach";
    LazerBeam& beam = *turret->lazerBeams.front();
    EXPECT_EQ(beam.Target(), enemy);
    // The sweep's ends are drawn at random: the picture pins them to the target's chest.
    const FixedPoint::VInt3 chest(enemy->Position() + engine::Vec3{0.0f, 0.9f, 0.0f});
    beam.lazerEndpointA = chest;
    beam.lazerEndpointB = chest;
    screen.Frames(20);
    ASSERT_TRUE(beam.IsRunning());
    ASSERT_TRUE(beam.lazerRenderer && beam.lazerRenderer->enabled());
    EXPECT_LT(enemy->health, 5000.0f) << "the beam burns";
    ASSERT_NE(turret->TurretAnimator(), nullptr);
    EXPECT_TRUE(turret->TurretAnimator()->activeSelf());

    // The miners' walk is not what this picture is about: they are left out of it.
    for (Unit* u : side.units)
        if (u && u->type == UnitType::MINER)
            for (engine::Renderer* r : u->gameObject().getComponentsInChildren<engine::Renderer>(true)) r->visible = false;
    ASSERT_NE(GameCamera::Instance, nullptr);
    GameCamera::Instance->SetCameraPosition(statueAt.x + 3.0f * static_cast<float>(side.direction), 1.0f);
    screen.Frames(1);
    testing_support::ExpectLooksLike(screen.device().readPixels({0, 0, 1280, 720}), kData + "turret_beam.png",
                                     "ardenfall_turret_beam.png", 10);
}

}  // namespace
}  // namespace ardenfall
