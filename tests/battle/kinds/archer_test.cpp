// The archer's bow cycle and rules: a release below 0.3 draw lowers the bow, at 0.3 it
// shoots; the damage of an arrow offline (floats of the campaign's upgrades) and in a match
// (Q12 of the loadout's); the aim's easing; rolling; the match passes' test; the attachments
// by upgrade level within their lists; and the castle archers manning a garrisoned wall.
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "startup/cache/pools.h"
#include "startup/effects/effects_registry.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::As;
using testing_support::BattleMode;
using testing_support::ModeName;
using testing_support::UnitBattle;

namespace {

// The y at which most tests here stand their archers; ArcherShot also expects the arrow's launchY
// to equal it exactly, because it is the y the archer was spawned at.
constexpr float kGround = -3.5f;

// Answers the battle's questions about upgrades and tournament play from plain fields for as long
// as the object lives. Nested instances must end in reverse order, since each one puts back the
// hooks it found at its start.
class ArcherHooks : public BattleHooks {
public:
    // The initializer reads the current hooks before the body replaces them. The other way round
    // previous_ would point at this object, and the destructor would leave a dead object
    // installed.
    ArcherHooks() : previous_(&Hooks()) { InstallBattleHooks(this); }
    ~ArcherHooks() override { InstallBattleHooks(previous_); }
    // A copy would hold the same previous_ and restore it when it died, while the first object was
    // still meant to be answering.
    ArcherHooks(const ArcherHooks&) = delete;
    ArcherHooks& operator=(const ArcherHooks&) = delete;

    // A key other than these two reads as level 0, so only the levels a test sets can raise a
    // number.
    std::int32_t UpgradeLevel(std::string_view key) const override {
        if (key == "rodurivu_arrow") return arrow;
        if (key == "castle_archer") return castle;
        return 0;
    }
    bool IsInTournamentMode() const override { return tournament; }
    AvatarType TournamentAvatar() const override { return avatar; }

    std::int32_t arrow = 0, castle = 0;
    bool tournament = false;
    AvatarType avatar = AvatarType::NONE;

private:
    // Not owned: it has to outlive this object, because the destructor installs it again.
    BattleHooks* previous_;
};



// --- release at 0.29 lowers the bow, at 0.3 shoots ---

struct ReleaseCase {
    BattleMode mode;
    float power;
    bool shoots;
};
// GoogleTest finds this overload by the argument's type and uses it in failure messages; without
// it the parameter would be shown as raw bytes.
void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << ModeName(c.mode) << "_" << c.power; }

class ArcherRelease : public ::testing::TestWithParam<ReleaseCase> {};

// Attack starts a real draw and the test then overwrites drawPower, so the threshold is reached
// exactly without stepping frames up to it.
TEST_P(ArcherRelease, ShootsOnlyFromThreeTenthsOfADraw) {
    const ReleaseCase& c = GetParam();
    UnitBattle battle(c.mode);
    Archer& a = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    a.Attack();
    ASSERT_TRUE(a.IsDrawingBowBack());
    a.drawPower = c.power;
    // A marker no launch would write: any other value after the release means that a projectile
    // left. The same field thus proves both the shot and, when it stays at -100, the lowered bow.
    battle.friendly->lastProjectileLaunchTime = -100.0f;

    EXPECT_EQ(a.ReleaseAttack(), c.shoots);
    EXPECT_TRUE(a.hasReleased);
    EXPECT_TRUE(a.hasShot) << "a shot spawns its arrow at the release; a lowered bow has nothing left to shoot";
    EXPECT_EQ(battle.friendly->lastProjectileLaunchTime != -100.0f, c.shoots);
    if (c.shoots) {
        // A shot leaves the draw power as it was at the release, whereas lowering the bow puts it
        // back to exactly 0.
        EXPECT_FLOAT_EQ(a.drawPower, c.power);
        EXPECT_TRUE(a.IsReloading());
    } else {
        EXPECT_EQ(a.drawPower, 0.0f);
    }
    // A second release of the same draw does nothing.
    battle.friendly->lastProjectileLaunchTime = -100.0f;
    // The marker was set again just above, so a second arrow from the same draw would show even if
    // the return value were false.
    EXPECT_FALSE(a.ReleaseAttack());
    EXPECT_EQ(battle.friendly->lastProjectileLaunchTime, -100.0f);
}

// The two values stand on either side of the limit, and 0.3 itself has to shoot, so the comparison
// includes its bound in both modes.
INSTANTIATE_TEST_SUITE_P(Threshold, ArcherRelease,
                         ::testing::Values(ReleaseCase{BattleMode::Offline, 0.29f, false},
                                           ReleaseCase{BattleMode::Offline, 0.3f, true},
                                           ReleaseCase{BattleMode::Match, 0.29f, false},
                                           ReleaseCase{BattleMode::Match, 0.3f, true}));

// The game's arrow and the castle archers' flame, pooled for one battle.
struct ShippedShots {
    ShippedShots() {
        registerEffectComponents();
        for (const char* file : {"projectiles/Arrow", "effects/ArrowFlame"}) {
            engine::TemplateRef t = testing_support::ShippedTemplate(file);
            // A template that fails to load is reported without ending the test, and the next line
            // skips it so that root() is not called on an empty reference.
            EXPECT_TRUE(t) << file;
            if (!t) continue;
            // The pool is handed a bare pointer to the template's root, so a reference to the
            // template is held here for the life of this object.
            kept.push_back(t);
            Pools::AddEffectPool(&t->root());
        }
    }
    std::vector<engine::TemplateRef> kept;
};

struct SpawnCase {
    BattleMode mode;
    bool castle;
};
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << ModeName(c.mode) << (c.castle ? "_Castle" : "_Field"); }

class ArcherShot : public ::testing::TestWithParam<SpawnCase> {};

// The shot's arrow carries the archer's damage and side, flies the way the archer faced at
// the release, and a castle archer's burns.
TEST_P(ArcherShot, TheArrowCarriesTheShot) {
    const SpawnCase& c = GetParam();
    UnitBattle battle(c.mode);
    ShippedShots shots;
    Archer& a = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    // This flag decides both which damage field GetAttackDamage starts from and whether the arrow
    // gets its flame, so the checks below follow c.castle.
    a.isCastleArcher = c.castle;
    a.castleArcherAttackDamage = 20.0f;
    // Facing left with the aim at 30 degrees gives the direction (-cos 30, sin 30), about (-0.866,
    // 0.5), which the checks at the end expect.
    a.FaceDirection(-1.0f);
    a.currentAim = 30.0f;
    a.Attack();
    a.drawPower = 1.0f;
    ASSERT_TRUE(a.ReleaseAttack());
    a.FaceDirection(1.0f);  // turning after the release does not turn the arrow

    Arrow* shot = nullptr;
    // The loop keeps the last arrow it meets, and that is enough because only one release has been
    // made; an empty list leaves the null that the next line catches.
    for (Arrow* arrow : battle.friendly->arrows) shot = arrow;
    ASSERT_NE(shot, nullptr) << "the shot is on its side's arrow list";
    // Compared with the archer's own answer and not with a number, so the check holds for field
    // and castle archers alike; the numbers themselves are checked in ArcherDamage.
    EXPECT_EQ(shot->damage, static_cast<float>(a.GetAttackDamage()));
    EXPECT_EQ(shot->team, battle.friendly.get());
    EXPECT_EQ(shot->launchY, kGround);
    EXPECT_EQ(shot->inflictor, &a);
    EXPECT_EQ(shot->hasEffect, c.castle);
    if (c.castle) {
        ASSERT_NE(shot->ArrowEffect, nullptr);
        EXPECT_EQ(shot->ArrowEffect->transform().parent(), &shot->transform());
    }
    if (c.mode == BattleMode::Match) {
        // Only a match gives the arrow fixed-point physics, with its velocity in 1/4096 units per
        // second. The x speed of -12.99 is thus stored as about -53207 and the y speed of 7.5 as
        // about 30720.
        ASSERT_NE(shot->analogPhysics, nullptr);
        // 15 units/s at full draw, 30 degrees up, to the left (the fixed-point angle and its
        // sine table are good to a few hundredths).
        EXPECT_NEAR(shot->analogPhysics->Velocity().x / 4096.0f, -15.0f * 0.866f, 0.2f);
        EXPECT_NEAR(shot->analogPhysics->Velocity().y / 4096.0f, 15.0f * 0.5f, 0.2f);
    }
    // Asked after the archer has turned right, yet x must still be negative: the direction comes
    // from the release and not from the present facing.
    const engine::Vec2 d = a.ArrowLaunchDirection(true);
    EXPECT_LT(d.x, 0.0f);
    EXPECT_NEAR(d.x, -0.866f, 0.01f);
    EXPECT_NEAR(d.y, 0.5f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Shots, ArcherShot,
                         ::testing::Values(SpawnCase{BattleMode::Offline, false}, SpawnCase{BattleMode::Offline, true},
                                           SpawnCase{BattleMode::Match, false}, SpawnCase{BattleMode::Match, true}));

// A lowered bow in a match is back in its hold at once; a new draw starts from nothing.
TEST(ArcherBow, LoweringReturnsToTheHoldAndTheNextDrawStartsFresh) {
    UnitBattle battle(BattleMode::Match);
    Archer& a = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    a.Attack();
    // Set by hand to a part draw, so that a value left over would be seen when the next draw
    // begins.
    a.drawPower = 0.2f;
    a.UnDrawBow();
    ASSERT_NE(a.unitStatus, nullptr);
    EXPECT_EQ(a.unitStatus->GetState(1), UnitStatus::HOLD);
    EXPECT_FALSE(a.IsAttacking());
    // The first call only opens the draw and leaves the power at 0; power is added from the second
    // call on. Code that counts calls to reach a given draw has to allow for that one.
    a.DrawBow(1.0f);  // not attacking: starts a draw
    EXPECT_TRUE(a.IsDrawingBowBack());
    EXPECT_EQ(a.drawPower, 0.0f);
    a.DrawBow(1.0f);  // 5 % of the gap on the Q12 grid, rounded: 4096 x 5 / 100 = 204.8
    // The expected 205 steps, not 204, tell rounding from truncation. The result is about 0.05005,
    // a little more than a plain 5 %.
    EXPECT_FLOAT_EQ(a.drawPower, 205.0f / 4096.0f);
}

// --- damage offline and in a match ---

struct DamageCase {
    std::string name;
    BattleMode mode;
    bool friendly = true;
    bool castle = false;
    // Turns on three things together in the test: tournament mode, the RODURIVU avatar and this
    // archer as its team's selected unit.
    bool selectedTournament = false;
    std::int32_t level = 2;
    float damage = 10.0f;
    std::int32_t expected = 0;
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class ArcherDamage : public ::testing::TestWithParam<DamageCase> {};

// The level is written both to the hooks and to the players' slots, since offline damage is read
// from the former and match damage from the latter. Each mode therefore finds the level where it
// looks.
TEST_P(ArcherDamage, UpgradesRaiseTheArrowsDamage) {
    const DamageCase& c = GetParam();
    UnitBattle battle(c.mode);
    ArcherHooks hooks;
    hooks.arrow = hooks.castle = c.level;
    hooks.tournament = c.selectedTournament;
    hooks.avatar = c.selectedTournament ? AvatarType::RODURIVU : AvatarType::NONE;
    auto& mm = MatchManager::instance();
    mm.players.Slot(1, 1).upgrades["rodurivu_arrow"] = c.level;
    mm.players.Slot(1, 1).upgrades["castle_archer"] = c.level;
    // The enemy's slot gets the arrow upgrade only, so a match case with an enemy castle archer
    // would need its castle_archer level set here as well.
    mm.players.Slot(-1, 1).upgrades["rodurivu_arrow"] = c.level;

    Archer& a = As<Archer>(c.friendly ? battle.SpawnFriendly(UnitType::ARCHER) : battle.SpawnEnemy(UnitType::ARCHER));
    a.attackDamage = c.damage;
    // Both damage fields get the same number, so a case's result depends on the upgrades and the
    // mode, not on which field was read.
    a.castleArcherAttackDamage = c.damage;
    a.isCastleArcher = c.castle;
    if (c.selectedTournament) a.team->unitSelected = &a;
    EXPECT_EQ(a.GetAttackDamage(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ArcherDamage,
    ::testing::Values(
        // floor(10 x 1.6) offline; (40960 + 2 x 12280) / 4096 truncates to 15 in a match.
        DamageCase{"OfflineFriendly", BattleMode::Offline, true, false, false, 2, 10.0f, 16},
        DamageCase{"OfflineTournamentAvatar", BattleMode::Offline, true, false, true, 2, 10.0f, 22},
        DamageCase{"OfflineEnemyHasNoUpgrades", BattleMode::Offline, false, false, false, 2, 10.5f, 10},
        DamageCase{"OfflineCastle", BattleMode::Offline, true, true, false, 2, 20.0f, 32},
        DamageCase{"OfflineEnemyCastle", BattleMode::Offline, false, true, false, 2, 20.0f, 20},
        DamageCase{"MatchFriendly", BattleMode::Match, true, false, false, 2, 10.0f, 15},
        DamageCase{"MatchEnemyFromItsLoadout", BattleMode::Match, false, false, false, 2, 10.0f, 15},
        DamageCase{"MatchCastle", BattleMode::Match, true, true, false, 2, 20.0f, 31},
        DamageCase{"MatchLevelZero", BattleMode::Match, true, false, false, 0, 10.5f, 10}));

// --- the aim ---

struct AimCase {
    std::string name;
    BattleMode mode;
    bool castle;
    bool released;
    float expected;  // from 0 toward 10 degrees, one step
};
void PrintTo(const AimCase& c, std::ostream* os) { *os << c.name; }

class ArcherAim : public ::testing::TestWithParam<AimCase> {};

TEST_P(ArcherAim, OneStepOfTheAim) {
    const AimCase& c = GetParam();
    UnitBattle battle(c.mode);
    Archer& a = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER));
    a.isCastleArcher = c.castle;
    // The two kinds of case differ here: one aims during a draw, the other long after a release,
    // ten seconds before the clock's zero.
    if (!c.released) a.Attack();
    a.timeReleased = c.released ? -10.0f : 0.0f;
    // Track 1 is emptied so that the step is measured with no animation left there; a unit without
    // a figure has no track to clear.
    if (c.released && a.skeletonAnimation) a.skeletonAnimation->state().clearTrack(1);
    a.currentAim = 0.0f;
    a.targetAim = 10.0f;
    a.UpdateAim();
    EXPECT_NEAR(a.currentAim, c.expected, 1.0f / 4096.0f);
}

// With a gap of 10 degrees the expected values are the shares of it covered in one step: all of it
// offline, 110 % in a match, 10 % for a castle archer and 5 % in the creep. In a match currentAim
// can therefore end beyond targetAim, here at 11.
INSTANTIATE_TEST_SUITE_P(
    Easing, ArcherAim,
    ::testing::Values(AimCase{"OfflineFieldJumps", BattleMode::Offline, false, false, 10.0f},
                      AimCase{"OfflineCastleTenPercent", BattleMode::Offline, true, false, 1.0f},
                      AimCase{"MatchFieldOvershoots", BattleMode::Match, false, false, 11.0f},
                      AimCase{"MatchCastleTenPercent", BattleMode::Match, true, false, 1.0f},
                      // Long after a release the aim creeps 5 % a step, also while holding.
                      AimCase{"OfflineCreepAfterRelease", BattleMode::Offline, false, true, 0.5f},
                      AimCase{"MatchCreepWhileHolding", BattleMode::Match, false, true, 0.5f}));

// --- roll, the volley command ---

TEST(ArcherRoll, TenSecondCooldownAndARollingGeneralTakesNoDamage) {
    UnitBattle battle(BattleMode::Match);
    Archer& plain = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    // A ZOZODO is the same Archer class under another unit type, which is why the cast holds and
    // both units take the same calls.
    Archer& general = As<Archer>(battle.SpawnFriendly(UnitType::ZOZODO, {-12.0f, kGround, 0.0f}));
    ASSERT_TRUE(plain.CanRoll()) << "a new archer may roll once the battle clock passes 0";
    battle.LogicFrames(1);
    plain.Roll();
    general.Roll();
    EXPECT_TRUE(plain.IsInRoll());
    EXPECT_FALSE(plain.CanRoll());
    EXPECT_FALSE(plain.CanAttack());

    const float before = general.health;
    // Both archers are rolling and take the same blow of 50, so the difference in health can only
    // come from the unit type.
    general.Damage(50.0f, 1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, true);
    EXPECT_EQ(general.health, before);
    const float plainBefore = plain.health;
    plain.Damage(50.0f, 1.0f, nullptr, false, false, DamageType::NORMAL, false, std::nullopt, true);
    EXPECT_LT(plain.health, plainBefore) << "only the general's roll turns every blow aside";
}

TEST(ArcherVolley, CommandOncePerTwentySecondsWithShotsByLevel) {
    UnitBattle battle(BattleMode::Match);
    MatchManager::instance().players.Slot(1, 1).upgrades["zozodo_leader_time"] = 1;
    Archer& led = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
    Archer& general = As<Archer>(battle.SpawnFriendly(UnitType::ZOZODO, {-12.0f, kGround, 0.0f}));
    // The list of followers is filled by hand, so the test does not depend on how the general
    // gathers them.
    general.generalLeadList = {&led};
    battle.LogicFrames(1);
    general.ZozodoTarget();
    EXPECT_EQ(general.commandShot, 3);
    EXPECT_EQ(led.commandShot, 3);
    // The followers' time to shoot ends 10 s after the call, measured from the general's own
    // lastTargetTime.
    EXPECT_NEAR(led.generalCommandSelectTagetEndTime - general.lastTargetTime, 10.0f, 1.0f / 4096.0f);
    // Emptied so that a second call that was wrongly accepted would be seen to fill it again.
    led.commandShot = 0;
    general.ZozodoTarget();  // within the cooldown
    EXPECT_EQ(led.commandShot, 0);
}

// The next volley needs more than 20 s since the last: exactly 20 s is still within them.
TEST(ArcherVolley, TheTwentiethSecondIsStillWithinTheCooldown) {
    for (const BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        UnitBattle battle(mode);
        Archer& led = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
        Archer& general = As<Archer>(battle.SpawnFriendly(UnitType::ZOZODO, {-12.0f, kGround, 0.0f}));
        general.generalLeadList = {&led};
        // A frame of 1/64 s is 64 steps of 1/4096 s. On that grid the clock minus 20 s and the
        // difference taken back from it are exact in a float, which the comparison at exactly 20 s
        // relies on.
        if (battle.onMatch()) battle.LogicFrames(1);
        else battle.Frames(2, 1.0f / 64.0f);  // the clock stays on the 1/4096 s grid
        struct Case {
            float since;  // seconds since the last volley
            bool accepted;
        };
        // The last case is a single clock step past the limit, the smallest wait that may be
        // accepted.
        for (const Case& c : {Case{19.5f, false}, Case{20.0f, false}, Case{20.0f + 1.0f / 4096.0f, true}}) {
            SCOPED_TRACE(testing::Message() << (battle.onMatch() ? "match, " : "offline, ") << c.since << " s");
            // Moving the last volley back in time stands in for running the battle for 20 seconds.
            general.lastTargetTime = MatchHandle::time() - c.since;
            general.commandShot = led.commandShot = 0;
            EXPECT_EQ(general.CanTarget(), c.accepted);
            // The cooldown's progress runs from 0 to 1, so 19.5 s gives 0.975. At exactly 20 s it
            // already reads 1 while CanTarget still refuses, so a full bar does not by itself mean
            // that the command is ready.
            EXPECT_NEAR(general.TargetCooldown(), c.since >= 20.0f ? 1.0f : c.since / 20.0f, 1.0f / 4096.0f);
            general.ZozodoTarget();
            EXPECT_EQ(led.commandShot > 0, c.accepted);
            // A refused call must leave lastTargetTime alone; if it moved, repeated orders would
            // keep pushing the next volley away.
            EXPECT_EQ(general.lastTargetTime == MatchHandle::time(), c.accepted);
        }
        EXPECT_FALSE(led.CanTarget()) << "only a ZOZODO calls volleys";
    }
}

// --- which archers the match passes run ---

struct ControllerCase {
    std::string name;
    float behindWall;  // units behind the wall line
    Team::Stance stance;
    bool expected;
};
void PrintTo(const ControllerCase& c, std::ostream* os) { *os << c.name; }

class ArcherMatchController : public ::testing::TestWithParam<ControllerCase> {};

TEST_P(ArcherMatchController, DeepInsideAGarrisonedCastleAnArcherStandsStill) {
    const ControllerCase& c = GetParam();
    UnitBattle battle(BattleMode::Match);
    battle.friendly->stance = c.stance;
    // The wall line lies at x -34 and behind it means further left: three units behind is -37, two
    // is -36.
    Archer& a = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER, {-34.0f - c.behindWall, kGround, 0.0f}));
    EXPECT_EQ(a.IsMatchController(), c.expected);
}

// Only the two conditions together stop the archer: garrison stance and enough depth, with the
// limit somewhere between two and three units. Changing either one alone lets it act again.
INSTANTIATE_TEST_SUITE_P(Garrison, ArcherMatchController,
                         ::testing::Values(ControllerCase{"ThreeBehind", 3.0f, Team::Stance::GARRISON, false},
                                           ControllerCase{"TwoBehind", 2.0f, Team::Stance::GARRISON, true},
                                           ControllerCase{"ThreeBehindDefending", 3.0f, Team::Stance::DEFEND, true}));

// --- attachments by level, always within the list ---

TEST(ArcherAttachments, LevelsPastEitherEndTakeTheNearestEntry) {
    const std::vector<std::string> quivers{"q0", "q1", "q2"};
    const struct {
        std::int32_t level;
        std::size_t entry;
    } cases[] = {{-1, 0}, {0, 0}, {2, 2}, {3, 2}, {10, 2}};
    // Levels below 0 take the first entry and levels past the end take the last, so level 10 in a
    // list of three gives index 2.
    for (const auto& c : cases) {
        const std::string* got = Archer::AttachmentAt(quivers, c.level);
        ASSERT_NE(got, nullptr) << c.level;
        // Addresses are compared, not texts: the result points into the caller's list and is valid
        // only as long as that list is neither changed nor destroyed.
        EXPECT_EQ(got, &quivers[c.entry]) << c.level;
    }
    // An empty list has no nearest entry, so the answer is null and callers have to check for it.
    EXPECT_EQ(Archer::AttachmentAt({}, 0), nullptr);
}

// Tells a unit without a figure from one whose slot is missing or bare: the first gives a marker
// text, the other two an empty string.
std::string AttachmentIn(Unit& u, const std::string& slot) {
    if (!u.skeletonAnimation || !u.skeletonAnimation->hasSkeleton()) return "(no figure)";
    const platform::Slot* s = u.skeletonAnimation->skeleton().findSlot(slot);
    return s && s->attachment ? s->attachment->name : "";
}

// Level 3 is index 3 in the helmet list of four but past the end of the quiver list of two, so the
// quiver has to stop at its own last entry and not use the helmets' index.
TEST(ArcherAttachments, ACastleArcherReadsEachListWithinItsOwnLength) {
    UnitBattle battle(BattleMode::Match);
    MatchManager::instance().players.Slot(1, 1).upgrades["castle_archer"] = 3;
    Archer& a = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER));
    a.isCastleArcher = true;
    a.castleArcherHelmentUpgrades = {"CastleHelm1", "CastleHelm2", "CastleHelm3", "CastleHelm4"};
    a.castleArcherQuiverUpgrades = {"Quiver1", "Quiver2"};
    a.SetSlotsFromCampaignData(a.skeletonAnimation, true);
    EXPECT_EQ(AttachmentIn(a, Unit::SLOT_HELMET), "CastleHelm4");
    EXPECT_EQ(AttachmentIn(a, Unit::SLOT_QUIVER), "Quiver2");
}

// --- the castle archers man a garrisoned wall ---

TEST(CastleArcherWall, TheArchersOnTheWallShootWhileTheOthersWait) {
    UnitBattle battle(BattleMode::Offline);
    Team& side = *battle.friendly;
    side.stance = Team::Stance::GARRISON;
    // Spawned before CastleArchers is built, because the count of four is checked before its first
    // Update. At x -37 they stand three units behind the wall line, deep enough to be held still
    // in a garrison.
    for (int i = 0; i < 4; ++i) battle.SpawnFriendly(UnitType::ZAZEVOVARO, {-37.0f, kGround, 0.0f});
    CastleArchers castle(&side);
    ASSERT_EQ(castle.archers.size(), 4u);
    castle.Update(1);

    std::vector<Archer*> archers;
    for (Unit* u : castle.archers) archers.push_back(&As<Archer>(*u));
    // Four sheltering units: two archers step up, one unit inside the wall line.
    for (std::size_t k = 0; k < archers.size(); ++k) {
        EXPECT_EQ(archers[k]->isCastleArcherActivated, k < 2) << k;
        // Being activated overrides the rule that holds an archer still deep inside a garrison:
        // all four were spawned at the same depth, yet the first two take part.
        EXPECT_EQ(archers[k]->IsMatchController(), k < 2) << k;
        // A post on the wall is x -35 plus a shift that depends on the archer's row, while a
        // waiting archer keeps its waypoint at the spawn x of -37.
        const float expectedX = k < 2 ? -35.0f + side.GetXOffsetFromY(0.0f, archers[k]->ai->waypointY, archers[k])
                                      : -37.0f;
        EXPECT_NEAR(archers[k]->ai->waypointX, expectedX, 0.01f) << k;
    }

    // The active archers stand on their posts; an enemy comes within the wall's range in the
    // row of the first one.
    for (Archer* a : archers) a->Position({a->ai->waypointX, a->ai->waypointY, 0.0f});
    battle.SpawnEnemy(UnitType::ZAZEVOVARO, {-20.0f, archers[0]->ai->waypointY, 0.0f});
    side.lastProjectileLaunchTime = -100.0f;
    bool shot = false;
    // In each step the wall is updated first and the archers' late logic follows. The loop stops
    // at the first launch, so the checks after it see the archers as that step left them; 200
    // steps bound the wait if nobody shoots.
    for (int step = 0; step < 200 && !shot; ++step) {
        castle.Update(1);
        for (Archer* a : archers) a->LateUpdateLogic();
        shot = side.lastProjectileLaunchTime != -100.0f;
    }
    EXPECT_TRUE(shot) << "the archer on the wall drew, aimed and released";
    EXPECT_TRUE(archers[0]->hasReleased && archers[0]->hasShot);
    // The two waiting archers must not even have begun a draw, although the same late logic ran
    // for them in each step.
    for (std::size_t k = 2; k < archers.size(); ++k) {
        EXPECT_FALSE(archers[k]->IsDrawingBowBack()) << k;
        EXPECT_EQ(archers[k]->drawPower, 0.0f) << k;
    }

    // Out of garrison nobody stays on the wall.
    side.stance = Team::Stance::DEFEND;
    // A single update after the change of stance has to clear the flag on all the archers,
    // including the two that were on the wall.
    castle.Update(1);
    for (Archer* a : archers) EXPECT_FALSE(a->isCastleArcherActivated);
}

// ---------------------------------------------------------------- the archer's own body rules

// The archer's drag, set after the base's: by the time since its last run command only
// (less than 410/4096 s running, up to 1 s stopping, then at rest), whole in a match, with no
// slow factor and no blocking drag.
struct ArcherDragCase {
    std::string name;
    // Counted in whole clock steps so that a case can sit exactly on a boundary, which a decimal
    // number of seconds might miss.
    std::int32_t sinceRun;  // 1/4096 s
    bool slowed;
    float offline;
    std::int32_t match;
};
void PrintTo(const ArcherDragCase& c, std::ostream* os) { *os << c.name; }

class ArcherDrag : public ::testing::TestWithParam<ArcherDragCase> {};

TEST_P(ArcherDrag, ByTheLastRunCommandWithoutTheSlow) {
    const ArcherDragCase& c = GetParam();
    for (const BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(mode == BattleMode::Match ? "match" : "offline");
        UnitBattle battle(mode);
        Archer& a = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
        // The four drags are all different, so the result names the rule that was used, and each
        // ends in .5, so the match shows its truncation: 2.5 becomes 2 and 10.5 becomes 10.
        a.runningDrag = 2.5f;
        a.stoppingDrag = 8.5f;
        a.staticDrag = 10.5f;
        a.blockingDrag = 6.5f;
        const float now = MatchHandle::time();
        a.lastRunCommand = now - static_cast<float>(c.sinceRun) / 4096.0f;
        // Blocking is made as recent as possible, yet no case expects 6.5 or 6; a result of that
        // size would mean the blocking drag had been applied.
        a.blockTime = now;
        a.hasBeenSlowed = c.slowed;
        a.slowStartTime = now;
        a.UpdateLogic();
        if (mode == BattleMode::Match) {
            ASSERT_NE(a.analogPhysics, nullptr);
            EXPECT_EQ(a.analogPhysics->linearDrag, c.match);
        } else {
            ASSERT_NE(a.rigidbody2d, nullptr);
            EXPECT_FLOAT_EQ(a.rigidbody2d->drag(), c.offline);
        }
    }
}

// 409 steps are 0.0999 s and still count as running, while 410 are 0.1001 s and count as stopping.
// The upper limit is inclusive: 4096 steps, exactly 1 s, are still stopping and 4097 are at rest.
INSTANTIATE_TEST_SUITE_P(Cases, ArcherDrag,
                         ::testing::Values(ArcherDragCase{"Running", 0, false, 2.5f, 2},
                                           ArcherDragCase{"RunningAtATenth", 409, false, 2.5f, 2},
                                           ArcherDragCase{"Stopping", 410, false, 8.5f, 8},
                                           ArcherDragCase{"StoppingForASecond", 4096, false, 8.5f, 8},
                                           ArcherDragCase{"AtRest", 4097, false, 10.5f, 10},
                                           ArcherDragCase{"SlowedRunsAsLight", 0, true, 2.5f, 2},
                                           ArcherDragCase{"SlowedRestsAsHeavy", 4097, true, 10.5f, 10}),
                         [](const ::testing::TestParamInfo<ArcherDragCase>& info) { return info.param.name; });

// Two drawing archers within a quarter unit part: the push is one 1/4096 step away from the
// other (the difference scaled to integer length 1) times the push factor, in 1/4096 units.
TEST(ArcherPushApart, TwoDrawingArchersPartByTheFactorInSteps) {
    struct Case {
        const char* name;
        engine::Vec3 other;  // relative to the pushed archer
        bool otherDraws;
        FixedPoint::VInt2 force;
    } cases[] = {
        {"FromTheRight", {0.1f, 0.0f, 0.0f}, true, {-20, 0}},
        {"FromBelowLeft", {-0.1f, -0.1f, 0.0f}, true, {20, 20}},
        {"OtherNotDrawing", {0.1f, 0.0f, 0.0f}, false, {0, 0}},
        {"QuarterUnitAway", {0.25f, 0.0f, 0.0f}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        UnitBattle battle(BattleMode::Match);
        Archer& a = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f, kGround, 0.0f}));
        Archer& b = As<Archer>(battle.SpawnFriendly(UnitType::ARCHER, {-10.0f + c.other.x, kGround + c.other.y, 0.0f}));
        // The expected forces are multiples of this default, so a changed factor is reported here
        // and not as a wrong push.
        ASSERT_FLOAT_EQ(a.pushAwayFactor, 20.0f) << c.name;
        a.Attack();
        if (c.otherDraws) b.Attack();
        battle.friendly->units = {&b};  // the one draw picks the other archer
        // Cleared after the attacks, so the force read below comes from PushApart alone.
        a.analogPhysics->Force({0, 0});
        a.PushApart();
        // With the other archer 0.1 to the right, the direction away is -1 on x, times 20 gives
        // -20. On the diagonal each part of about 0.707 counts as a whole step, so the push is 20
        // on both axes and longer than a straight one. At exactly 0.25 there is no push.
        EXPECT_EQ(a.analogPhysics->Force().x, c.force.x) << c.name;
        EXPECT_EQ(a.analogPhysics->Force().y, c.force.y) << c.name;
        // Testing x alone is enough, because each case here that pushes at all has a part on x.
        EXPECT_EQ(a.IsBeingPushedApart(), c.force.x != 0) << c.name;
    }
}

}  // namespace
