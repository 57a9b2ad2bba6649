// The health bar over a unit (made, coloured, shown, filled and placed) and the floating
// damage and healing numbers.
#include <gtest/gtest.h>

#include "app/root/game_wiring.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/units/health_tick.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/text_renderer.h"
#include "online/match_config.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using namespace ardenfall::testing_support;

namespace {

// Reads the bar without a null check, so use it only on units known to have one.
float Fill(const Unit& u) { return u.healthBar->bar->fillAmount; }
// Reads the bar's own active flag, not whether its parents are active too.
bool Shown(const Unit& u) { return u.healthBar->gameObject().activeSelf(); }

// ---------------------------------------------------------------- making the bar

TEST_F(UnitFixture, TheFirstSpawnMakesOneHiddenBarUnderTheUnit) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    ASSERT_NE(u.healthBar, nullptr);
    EXPECT_TRUE(u.healthBar->transform().isChildOf(u.transform()));
    EXPECT_FALSE(Shown(u));
    ASSERT_NE(u.healthBar->bar, nullptr);
    EXPECT_TRUE(u.healthBar->bar->transform().isChildOf(u.healthBar->transform()));
    // This unscaled size is kept on the unit. Placement multiplies it by the battlefield scale at
    // the unit's feet.
    const float s = 0.37f * u.healthBarScalingRatio;
    EXPECT_FLOAT_EQ(u.originalHealthBarScale.x, s);
    EXPECT_FLOAT_EQ(u.originalHealthBarScale.y, s);
}

TEST_F(UnitFixture, WithoutABarTemplateTheUnitHasNoBarAndBarStepsDoNothing) {
    AssetCache::HealthBarCanvas = nullptr;
    Unit& u = battle.SpawnFriendly(UnitType::MINER);  // the blocking load finds no catalog
    EXPECT_EQ(u.healthBar, nullptr);
    // A box to measure, so a step that went on without a bar would set the height.
    auto& box = u.gameObject().addComponent<engine::BoxCollider2D>();
    box.setSize({0.4f, 1.2f});
    u.boxCollider2d = &box;
    const float heightBefore = u.height;
    // Low health and a fresh change would normally make the bar show, so only the missing bar
    // stops the update.
    u.health = 1.0f;
    u.lastHealthChange = MatchHandle::time();
    u.UpdateHealthBar();
    u.SetHealthBarPosition(true);
    u.SetHealthBarPositionBox2D(true);
    EXPECT_EQ(u.healthBar, nullptr);
    // The true also searches inactive children, so a bar that was made but hidden would be found.
    EXPECT_EQ(u.gameObject().getComponentInChildren<HealthBar>(true), nullptr) << "no bar was made on the way";
    EXPECT_FLOAT_EQ(u.height, heightBefore) << "nothing was placed or measured";
    EXPECT_FLOAT_EQ(u.health, 1.0f);
}

TEST_F(UnitFixture, AnAsynchronousBarLoadThatFailsLeavesTheUnitWithoutABar) {
    AssetCache::HealthBarCanvas = nullptr;
    // Selects asynchronous loading for the whole process, so it is put back to 0 at the end of the
    // test.
    AA::SyncLoadType = 1;
    Unit& u = battle.SpawnFriendly(UnitType::MINER);
    // A few frames give the load time to finish and fail before the bar is checked.
    battle.Frames(3);
    EXPECT_EQ(u.healthBar, nullptr);
    u.gameObject().setActive(false);
    Unit& again = battle.SpawnFriendly(UnitType::MINER);
    battle.Frames(3);
    EXPECT_EQ(again.healthBar, nullptr) << "a later spawn does not ask again";
    AA::SyncLoadType = 0;
}

// The side decides between good and bad, seen from the local player's team. The player number
// decides between a picture and a tint. For a local player 2 on team -1, a friendly-side unit of
// player 2 is an opponent with the same number, so it gets BarBad in white; player 1's unit there
// gets the enemy tint.
TEST_F(UnitFixture, TheBarTakesTheLocalPlayersViewOfWhoseUnitItIs) {
    struct Case {
        int teamId, playerId;   // the local player
        bool friendly;          // the unit's side
        int teamPlayer;         // the unit's owner on its side
        const char* sprite;     // "" = the template's picture, tinted
        engine::Color tint;
    };
    const engine::Color white = engine::Color::white();
    // The expected tints are read from the template, so changing its colours does not break the
    // table.
    HealthBar& proto = *battle.healthBarTemplate->root().getComponent<HealthBar>();
    const engine::Color friendC = proto.friendColor, enemyC = proto.enemyColor;
    const Case cases[] = {
        {1, 1, true, 1, "BarGood", white},  {1, 1, true, 2, "", friendC}, {1, 1, false, 1, "BarBad", white},
        {1, 1, false, 2, "", enemyC},       {-1, 2, true, 2, "BarBad", white}, {-1, 2, false, 2, "BarGood", white},
        {-1, 2, false, 1, "", friendC},     {-1, 2, true, 1, "", enemyC},
    };
    for (const Case& c : cases) {
        MatchManager::instance().teamId = c.teamId;
        MatchManager::instance().playerId = c.playerId;
        Unit& u = battle.Spawn(UnitType::MINER, c.friendly ? *battle.friendly : *battle.enemy, {0, -3.5f, 0},
                               c.teamPlayer);
        ASSERT_NE(u.healthBar, nullptr);
        u.healthBar->bar->sprite = "";
        // Called directly because the local player's identity changes from case to case.
        u.healthBar->ColourFor(u);
        EXPECT_EQ(u.healthBar->bar->sprite, c.sprite) << c.teamId << c.playerId << c.friendly << c.teamPlayer;
        EXPECT_EQ(u.healthBar->bar->color, c.tint) << c.teamId << c.playerId << c.friendly << c.teamPlayer;
        u.gameObject().setActive(false);
    }
    // The match manager is shared by all tests in the process, so the default local player is put
    // back.
    MatchManager::instance().teamId = 1;
    MatchManager::instance().playerId = 1;
}

TEST_F(UnitFixture, TheBarIsDrawnInItsPicturesColourUnderItsTint) {
    Unit& own = battle.SpawnFriendly(UnitType::MINER);
    // The last argument makes player 2 the owner, so this bar is a teammate's and gets a tint
    // instead of a picture.
    Unit& mate = battle.SpawnFriendly(UnitType::MINER, {-8.0f, -3.5f, 0.0f}, 2);
    BarImage& a = *own.healthBar->bar;
    BarImage& b = *mate.healthBar->bar;
    // front() on an empty list is undefined, so the test stops here if the bar has no mesh.
    ASSERT_FALSE(a.mesh().vertices.empty());
    EXPECT_EQ(a.sprite, "BarGood");
    EXPECT_NE(a.mesh().vertices.front().color, engine::Color::white()) << "the good bar has its own colour";
    EXPECT_EQ(b.sprite, "");
    EXPECT_EQ(b.mesh().vertices.front().color, engine::Color::white()) << "a tinted bar is drawn white under its tint";
    EXPECT_EQ(b.color, mate.healthBar->friendColor);
    a.fillAmount = 0.25f;
    // The mesh is fetched again after the fill changes. Its width should now be a quarter of the
    // full bar.
    const auto& v = a.mesh().vertices;
    // The limits start the wrong way round, so the first vertex replaces both.
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& vertex : v) {
        minX = std::min(minX, vertex.position.x);
        maxX = std::max(maxX, vertex.position.x);
    }
    EXPECT_NEAR(maxX - minX, a.width * 0.25f, 1e-6f) << "filled from the left";
    // An empty bar has no vertices at all, not a quad of zero width.
    a.fillAmount = 0.0f;
    EXPECT_TRUE(a.mesh().vertices.empty());
}

// ---------------------------------------------------------------- showing and filling

TEST_F(UnitFixture, AFullHealthBarStaysHiddenEvenRightAfterAHeal) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    // A fresh health change would show a damaged unit's bar; at full health it is not enough.
    u.lastHealthChange = MatchHandle::time();
    u.UpdateHealthBar();
    EXPECT_FALSE(Shown(u));
    u.health = u.MaxHealth() - 0.5f;  // less than one point short counts as full
    u.UpdateHealthBar();
    EXPECT_FALSE(Shown(u));
}

TEST_F(UnitFixture, AfterDamageTheBarShowsForFiveSecondsAndFillsByATenthOfTheGap) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    const float max = u.MaxHealth();
    battle.Frames(3);
    u.health = max / 2;
    u.lastHealthChange = MatchHandle::time();
    u.UpdateHealthBar();
    ASSERT_TRUE(Shown(u));
    EXPECT_FLOAT_EQ(Fill(u), 0.5f) << "a bar shown again jumps to its share";
    u.health = max / 4;
    // Each update closes a tenth of the gap to 0.25: 0.5 - 0.1 * 0.25 = 0.475, then 0.475 - 0.1 *
    // 0.225 = 0.4525, then 0.4525 - 0.1 * 0.2025 = 0.43225.
    const float steps[] = {0.475f, 0.4525f, 0.43225f};
    for (float want : steps) {
        u.UpdateHealthBar();
        EXPECT_NEAR(Fill(u), want, 1e-5f);
    }
    // The change time is moved back instead of letting frames pass. 4.9 s is still inside the
    // window, while exactly 5 s is already outside it.
    u.lastHealthChange = MatchHandle::time() - 4.9f;
    u.UpdateHealthBar();
    EXPECT_TRUE(Shown(u));
    u.lastHealthChange = MatchHandle::time() - 5.0f;
    u.UpdateHealthBar();
    EXPECT_FALSE(Shown(u));
    u.health = max * 0.9f;
    u.lastHealthChange = MatchHandle::time();
    u.UpdateHealthBar();
    EXPECT_TRUE(Shown(u));
    // The bar was hidden in between, so it jumps to 0.9 and does not ease up from its old fill of
    // about 0.41.
    EXPECT_FLOAT_EQ(Fill(u), 0.9f);
}

TEST_F(UnitFixture, WithoutTheBattleInterfaceTheBarIsLeftAlone) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    // Destroyed at once, so the static instance is already null for the check below. The battle's
    // own pointer is cleared too, since it would dangle.
    engine::Object::destroyImmediate(battle.ui);
    battle.ui = nullptr;
    ASSERT_EQ(UserInterface::instance, nullptr);
    // Everything else calls for a visible bar, so it stays hidden only because the interface is
    // gone.
    u.health = 1.0f;
    u.lastHealthChange = MatchHandle::time();
    u.UpdateHealthBar();
    EXPECT_FALSE(Shown(u));
}

// Full health is the hard case, since it hides the bar in other matches. The MULTIPLE modes and
// DEADLESS override that, but a statue stays hidden even then. Each case builds its own match
// battle, so this is a plain TEST without the fixture.
TEST(UnitHealthBarMatch, InSeveralPlayerMatchesEveryBarButTheStatuesStaysVisible) {
    struct Case {
        GameMode gameMode;
        LevelMode levelMode;
        UnitType kind;
        bool shown;
    };
    const Case cases[] = {
        {GameMode::MULTIPLE_MATCH_PLAYER, LevelMode::NORMAL, UnitType::ZAZEVOVARO, true},
        {GameMode::MULTIPLE_CREATE_ROOM, LevelMode::NORMAL, UnitType::MINER, true},
        {GameMode::MATCH_PLAYER, LevelMode::DEADLESS, UnitType::GIANT, true},
        {GameMode::MULTIPLE_MATCH_PLAYER, LevelMode::NORMAL, UnitType::STATUE, false},
        {GameMode::MATCH_PLAYER, LevelMode::NORMAL, UnitType::ZAZEVOVARO, false},
    };
    InstallGameWiring();  // the rules read the room's modes through the game's match transport
    auto& config = MatchConfig::instance();
    // The config is a singleton, so both modes are saved here and written back after the loop.
    // Failed EXPECTs do not leave the test, so the restore still runs.
    const GameMode savedGame = config.gameMode;
    const LevelMode savedLevel = config.levelMode;
    for (const Case& c : cases) {
        UnitBattle battle(BattleMode::Match);
        config.gameMode = c.gameMode;
        config.levelMode = c.levelMode;
        // The statue is spawned as an ordinary unit, bar included, and gets its real type on the
        // next line.
        Unit& u = battle.SpawnFriendly(c.kind == UnitType::STATUE ? UnitType::ZAZEVOVARO : c.kind);
        u.type = c.kind;
        u.health = u.MaxHealth();  // full health would hide it anywhere else
        u.UpdateHealthBar();
        EXPECT_EQ(Shown(u), c.shown) << static_cast<int>(c.gameMode) << " " << static_cast<int>(c.kind);
    }
    config.gameMode = savedGame;
    config.levelMode = savedLevel;
}

TEST_F(UnitFixture, StatusIconShowsSlowBeforeBurnBeforePoison) {
    struct Case {
        bool slowed, burnt;
        int poison;
        const char* icon;  // nullptr = hidden
    };
    // The second case has all three effects at once and must show slow. The third drops the slow
    // and must show burn ahead of poison.
    const Case cases[] = {{false, false, 0, nullptr}, {true, true, 3, "StatusSlow"}, {false, true, 3, "StatusBurn"},
                          {false, false, 3, "StatusPoison"}, {true, false, 0, "StatusSlow"}};
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO);
    battle.Frames(2);
    HealthBar& bar = *u.healthBar;
    ASSERT_NE(bar.statusIndicator, nullptr);
    u.lastHurricanTime = -1000.0f;
    for (const Case& c : cases) {
        u.hasBeenSlowed = c.slowed;
        // A burn is known only by its start time: now means burning, and a time far in the past
        // means it is over.
        u.burnStartTime = c.burnt ? MatchHandle::time() : -524288.0f;
        u.poisonPerPeriod = c.poison;
        bar.UpdateStatus(u);
        EXPECT_EQ(bar.statusIndicator->gameObject().activeSelf(), c.icon != nullptr) << c.slowed << c.burnt << c.poison;
        // A null icon means hidden, so there is no picture to compare.
        if (c.icon) {
            EXPECT_EQ(bar.statusIndicator->sprite, c.icon);
        }
    }
}

TEST_F(UnitFixture, SetBarAmountMovesByTheClampedShareOfTheGap) {
    struct Case {
        float from, r, l, want;
    };
    const Case cases[] = {{1, 0.5f, 0.1f, 0.95f}, {1, 0.5f, 1, 0.5f}, {1, 0.5f, 3, 0.5f},
                          {0.2f, 0.6f, -1, 0.2f}, {0.2f, 0.6f, 0.5f, 0.4f}};
    Unit& u = battle.SpawnFriendly(UnitType::MINER);
    for (const Case& c : cases) {
        u.healthBar->bar->fillAmount = c.from;
        u.healthBar->SetBarAmount(c.r, c.l);
        EXPECT_FLOAT_EQ(Fill(u), c.want) << c.from << " " << c.r << " " << c.l;
    }
}

// ---------------------------------------------------------------- placement and height

TEST_F(UnitFixture, OfflineTheBarSitsAboveTheBoxAndTheHeightIsNineTenthsOfIt) {
    Unit& u = battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-6.0f, -3.0f, 0.0f});
    ASSERT_NE(u.boxCollider2d, nullptr) << "the figure comes with its whole-body box";
    EXPECT_NEAR(u.height, 0.9f * u.boxCollider2d->bounds().size().y, 1e-5f);
    // Without a box the bar is left where it is and the height is not touched.
    u.boxCollider2d = nullptr;
    // Zero cannot be a measured height here, so any measuring would show.
    u.height = 0.0f;
    const engine::Vec3 untouched = u.healthBar->transform().position();
    u.SetHealthBarPosition(true);
    EXPECT_FLOAT_EQ(u.height, 0.0f);
    EXPECT_EQ(u.healthBar->transform().position().y, untouched.y);
    auto& box = u.gameObject().addComponent<engine::BoxCollider2D>();
    box.setSize({0.4f, 1.2f});
    // Half the height of 1.2 as offset puts the bottom edge of the box at the unit's feet.
    box.setOffset({0.0f, 0.6f});
    // A box that is switched off must still be measured, and must be off again afterwards.
    box.setEnabled(false);
    u.boxCollider2d = &box;
    u.SetHealthBarPosition(true);
    const engine::Bounds b = box.bounds();
    const float s = BattlefieldPresenter::BattlefieldScale(-3.0f);
    // The figure's own vertical offset inside the unit; the bar is raised by the same amount.
    const float k = u.skeletonAnimation->transform().localPosition().y;
    const engine::Vec3 p = u.healthBar->transform().position();
    EXPECT_NEAR(p.x, b.center().x, 1e-5f);
    // From the bottom of the box the bar goes up by the box height plus gaps of 0.08 and 0.35, all
    // scaled for the unit's row, and then by the figure's offset k.
    EXPECT_NEAR(p.y, k + b.min.y + (b.size().y + 0.08f + 0.35f) * s, 1e-5f);
    // The expected depth is the unit's y of -3 less 0.01, although the spawn position gave z as 0.
    EXPECT_NEAR(p.z, -3.01f, 1e-5f) << "just in front of the unit";
    EXPECT_NEAR(u.height, 0.9f * b.size().y, 1e-5f);
    EXPECT_FALSE(box.enabled()) << "the box's own state is restored";
    EXPECT_NEAR(u.healthBar->transform().localScale().x, u.originalHealthBarScale.x * s, 1e-6f);

    u.transform().setPosition({-6.0f, -4.0f, 0.0f});
    u.SetHealthBarPosition(false);  // keeps x; the base is the unit's feet
    // The scale depends on y, so moving the unit to -4 changes both the bar's size and its
    // distance above the feet.
    const float s2 = BattlefieldPresenter::BattlefieldScale(-4.0f);
    EXPECT_NEAR(u.healthBar->transform().position().x, p.x, 1e-5f);
    // The box size measured before the move still holds, because moving the unit does not change
    // it.
    EXPECT_NEAR(u.healthBar->transform().position().y, k - 4.0f + (b.size().y + 0.08f + 0.35f) * s2, 1e-4f);
}

TEST(UnitHealthBarMatch, InAMatchTheBodyBoxPlacesTheBarAndGivesTheHeight) {
    UnitBattle battle(BattleMode::Match);
    Unit& u = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {4.0f, -3.2f, 0.0f});
    const Rect r = u.matchBodyCollider;
    // An empty body box would make the height checks below meaningless.
    ASSERT_GT(r.height, 0.0f);
    u.directionFacing = -1.0f;
    u.SetHealthBarPosition(true);  // hands over to the match placement
    const float s = BattlefieldPresenter::BattlefieldScale(-3.2f);
    const float k = u.skeletonAnimation->transform().localPosition().y;
    const float m = u.skeletonAnimation->transform().localScale().y;
    const engine::Vec3 local = u.healthBar->transform().localPosition();
    // The bar is centred on the body box, and facing -1 mirrors that centre to the other side of
    // the unit.
    EXPECT_NEAR(local.x, (r.x + r.width / 2) * -1.0f, 1e-6f);
    // Measured from the top edge of the box, r.y + r.height. That edge plus 3.0 is scaled by the
    // figure's m, then the 0.08 gap is added and the sum is scaled by the row's s.
    EXPECT_NEAR(local.y, k + s * (0.08f + m * (3.0f + r.y + r.height)), 1e-5f);
    // Match heights use whole steps of 1/4096. The factor 3686 / 4096 is just under 0.9, and
    // dividing by 16777216 = 4096 * 4096 removes both scalings. A box 1.0 high gives 4096 * 3686 /
    // 16777216, about 0.8999.
    const std::int64_t h = static_cast<std::int64_t>(r.height * 4096.0);
    EXPECT_FLOAT_EQ(u.height, static_cast<float>(static_cast<double>(h * 3686) / 16777216.0));
    // The head box gives the height in a match.
    const Rect head = u.matchHeadCollider;
    const std::int64_t top = static_cast<std::int64_t>(static_cast<double>(-3.2f + head.y) * 4096.0);
    // Head and feet are each cut to whole steps before subtracting, so the test must do the same:
    // -3.2 * 4096 = -13107.2 becomes -13107. Subtracting first could differ by a step.
    const std::int64_t feet = static_cast<std::int64_t>(static_cast<double>(-3.2f) * 4096.0);
    EXPECT_FLOAT_EQ(u.GetHeight(), static_cast<float>((top - feet) / 4096.0));
    // With an empty head box, GetHeight falls back to the height stored when the bar was placed.
    u.matchHeadCollider = {};
    EXPECT_FLOAT_EQ(u.GetHeight(), u.height);
}

// ---------------------------------------------------------------- floating numbers

class HealthTickTest : public UnitFixture {
protected:
    // Builds a number by hand from a text and a tick on one object, without the effect pool. The
    // world owns it, and the text pointer must be set before init writes to it.
    HealthTick& Tick() {
        engine::Object& o = battle.world.createObject("HealthTick");
        auto& text = o.addComponent<engine::TextRenderer>();
        auto& tick = o.addComponent<HealthTick>();
        tick.text = &text;
        return tick;
    }
};

TEST_F(HealthTickTest, AmountsAreWrittenInGroupsOfThreeAndZeroIsBlank) {
    struct Case {
        int amount;
        const char* text;
    };
    // The minus sign is not counted as a digit, so -2500 becomes -2,500 with a single comma.
    const Case cases[] = {{0, ""}, {8, "8"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {-2500, "-2,500"}};
    for (const Case& c : cases) EXPECT_EQ(HealthTick::FormatAmount(c.amount), c.text) << c.amount;
    HealthTick& t = Tick();
    t.init(1.0f, {0, 0, 0}, 0, HealthTick::DisplayType::NORMAL);
    EXPECT_EQ(t.text->text, "");
}

TEST_F(HealthTickTest, AHealingEightRisesSlowlyWithAPlusAndDoesNotFall) {
    HealthTick& heal = Tick();
    // The first argument gives the sideways direction and the second the start position. The z of
    // that position is not kept: the number is placed at z -5.
    heal.init(1.0f, {2, 1, 0}, 8, HealthTick::DisplayType::HEALING);
    EXPECT_EQ(heal.text->text, "+8");
    EXPECT_EQ(heal.displayType, HealthTick::DisplayType::HEALING);
    EXPECT_EQ(heal.text->style.color, heal.healingColor);
    EXPECT_FLOAT_EQ(heal.transform().position().z, -5.0f);
    HealthTick& hit = Tick();
    hit.init(1.0f, {2, 1, 0}, 8, HealthTick::DisplayType::NORMAL);
    EXPECT_EQ(hit.text->text, "8");
    // Launch speeds are checked as ranges, not exact values. Healing runs at half speed, so its
    // sideways part is at most 1.7 * 0.5 = 0.85.
    EXPECT_LE(heal.velocity.x, (1.5f + 0.2f) * 0.5f);
    EXPECT_GE(heal.velocity.x, 0.2f * 0.5f);
    EXPECT_LE(heal.velocity.y, (heal.initialUpSpeed + 1) * 0.5f);
    EXPECT_GE(hit.velocity.x, 0.8f);
    EXPECT_GE(hit.velocity.y, hit.initialUpSpeed * 0.8f);
    // Two seconds in steps of 1/30 s. Healing keeps 95 percent of its upward speed per step, which
    // leaves about 5 percent at the end but never goes below zero. The damage number has turned
    // downwards by then.
    for (int i = 0; i < 60; ++i) {
        const float vy = heal.velocity.y;
        heal.Step(1.0f / 30);
        EXPECT_GT(heal.velocity.y, 0.0f);
        EXPECT_NEAR(heal.velocity.y, vy * 0.95f, 1e-5f);
        hit.Step(1.0f / 30);
    }
    EXPECT_LT(hit.velocity.y, 0.0f) << "damage numbers fall";
}

TEST_F(HealthTickTest, TypesPickTheirColours) {
    struct Case {
        HealthTick::DisplayType type;
        engine::Color color;
        bool setsType;
    };
    HealthTick& t = Tick();
    const Case cases[] = {
        {HealthTick::DisplayType::NORMAL, {1, 0, 0, 1}, true},
        {HealthTick::DisplayType::FIRE, t.poisionColor, true},
        {HealthTick::DisplayType::POISON, {0, 1, 0, 1}, true},
        {HealthTick::DisplayType::CRIT, {1, 0.92156863f, 0.015686275f, 1}, true},
        {HealthTick::DisplayType::VOLTAIC, t.voltaicColor, true},
        {static_cast<HealthTick::DisplayType>(9), t.normalColor, false},
    };
    for (const Case& c : cases) {
        // A different type is set first, so the unknown value 9 can be seen to change only the
        // colour and leave the type as it was.
        t.displayType = HealthTick::DisplayType::POISON;
        // This form takes ready-made text, which is shown as given. The direction of -1 must give
        // a negative sideways speed.
        t.init(-1.0f, {0, 0, 0}, "12", c.type, false, 0.0f);
        EXPECT_EQ(t.text->style.color, c.color) << static_cast<int>(c.type);
        EXPECT_EQ(t.displayType, c.setsType ? c.type : HealthTick::DisplayType::POISON);
        EXPECT_LT(t.velocity.x, 0.0f) << "drifts the way it was told";
        EXPECT_EQ(t.text->text, "12");
    }
}

TEST_F(HealthTickTest, SizeGrowsWithTheShareOfHealthAndCritsAreBoldAndBigger) {
    struct Case {
        int amount;
        bool crit;
        float share;
        int size;  // -1: unchanged
    };
    // Size depends on the share of health first: 32 at 0.25, 40 at 0.5 and 50 at 0.6. An amount of
    // 150 adds 2 to the 32, and a crit adds 5, giving 37 and 55. A share of 0 leaves the size
    // alone.
    const Case cases[] = {{10, false, 0.0f, -1}, {10, false, 0.25f, 32}, {150, false, 0.25f, 34}, {10, false, 0.5f, 40},
                          {10, false, 0.6f, 50}, {10, true, 0.25f, 37}, {10, true, 0.9f, 55}};
    for (const Case& c : cases) {
        HealthTick& t = Tick();
        // An odd starting size shows whether init left it untouched.
        t.text->style.size = 7;
        t.init(1.0f, {0, 0, 0}, c.amount, HealthTick::DisplayType::NORMAL, c.crit, c.share);
        EXPECT_EQ(t.text->style.size, c.size == -1 ? 7 : c.size) << c.amount << c.crit << c.share;
        // rfind with position 0 only looks at the start of the text, so this asks whether it
        // begins with the bold tag.
        EXPECT_EQ(t.text->text.rfind("<b>", 0) == 0, c.crit && c.share > 0) << c.amount << c.crit;
    }
}

TEST_F(HealthTickTest, ANumberFadesLateAndGivesItsObjectBackAfterItsLife) {
    HealthTick& t = Tick();
    MemoryManager& memory = *battle.controller->memoryManager;
    // Checks compare with this count, so numbers already active do not matter.
    const int before = memory.healthTickActives;
    t.init(1.0f, {0, 0, 0}, 5, HealthTick::DisplayType::NORMAL);
    t.init(1.0f, {0, 0, 0}, 5, HealthTick::DisplayType::NORMAL);  // re-aimed: still one number
    EXPECT_EQ(memory.healthTickActives, before + 1);
    // With a life of 1 s the number is still opaque at 0.5 s, and has begun to fade at 0.5 + 0.35
    // = 0.85 s.
    t.lifeTime = 1.0f;
    t.Step(0.5f);
    EXPECT_FLOAT_EQ(t.text->style.color.a, 1.0f);
    t.Step(0.35f);
    EXPECT_LT(t.text->style.color.a, 1.0f);
    // Age is set to the full life, so the next update ends the number: it switches its object off
    // and lowers the active count.
    t.elapsedTime = 1.0f;
    t.update();
    EXPECT_FALSE(t.gameObject().activeSelf());
    EXPECT_EQ(memory.healthTickActives, before);
}

TEST_F(UnitFixture, APooledNumberGoesBackToThePoolAfterItsLife) {
    // The pool needs a template under this name before it can hand out the effect.
    ASSERT_NE(battle.AddEffectTemplate("HealthTick"), nullptr);
    engine::Object* o = Pools::GetEffect("HealthTick");
    ASSERT_NE(o, nullptr);
    // The tick may sit on a child and be inactive, so the search covers both.
    HealthTick* tick = o->getComponentInChildren<HealthTick>(true);
    ASSERT_NE(tick, nullptr);
    ASSERT_NE(tick->text, nullptr);
    EXPECT_TRUE(tick->text->gameObject().transform().isChildOf(o->transform()));
    MemoryManager& memory = *battle.controller->memoryManager;
    tick->init(1.0f, {1, 0, 0}, 1234, HealthTick::DisplayType::CRIT, true, 0.3f);
    // The digits are grouped first and the bold tags go around the result. The share of 0.3
    // matters, since the tags are expected only on crits with a share above 0.
    EXPECT_EQ(tick->text->text, "<b>1,234</b>");
    EXPECT_EQ(memory.healthTickActives, 1);
    // The life in seconds at 60 frames per second, cut to a whole number, with 5 spare frames to
    // get safely past the end.
    const int frames = static_cast<int>(tick->lifeTime * 60.0f) + 5;
    battle.Frames(frames);
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(memory.healthTickActives, 0);
    // Getting the same object back shows that it was returned to the pool, not just hidden.
    EXPECT_EQ(Pools::GetEffect("HealthTick"), o) << "the free number is handed out again";
}

}  // namespace
