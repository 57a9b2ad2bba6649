// The statue turret: its heal at the cast, when it fires (range, every 2 s, every 41 logic
// frames in a match), its beams (a tick every third logic frame, the computer's weaker beams
// offline), the computer's wish to cast it, and what becomes of its beams: in a match they
// end with the turret, and a beam never hits a later life of the unit it was fired at.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/spells/statue_turret.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "tests/battle/core/unit_fixture.h"

using namespace ardenfall;
using testing_support::BattleMode;
using testing_support::ShippedTemplate;
using testing_support::UnitBattle;

namespace {

// The statue and the targets all stand at this height, so a target's distance from the statue is
// plain x distance.
constexpr float kGround = -3.5f;
constexpr float kStatueX = -30.0f;
// One tick of a default beam: 100/s × 409/4096 s on the 1/4096 grid.
constexpr float kTick = 40900.0f / 4096.0f;

// A battle whose friendly side has a statue, with the beam and the turret part pooled.
class TurretBattle {
public:
    // The effect templates are registered before any cast, since a beam comes out of the effect
    // pool by the name "LazerBeam". The statue is linked both ways, team to statue and statue to
    // team. The enemy side is left without one, and ABeamNeedsTheFiringSidesStatue relies on that.
    explicit TurretBattle(BattleMode mode) : battle(mode) {
        battle.AddEffectTemplate("LazerBeam");
        battle.AddEffectTemplate("StatueTurretTower");
        statue = &battle.world.createObject("statue").addComponent<Statue>();
        statue->transform().setPosition({kStatueX, kGround, 0.0f});
        statue->maxHealth = 2000.0f;
        statue->health = 2000.0f;
        statue->team = battle.friendly.get();
        battle.friendly->statue = statue;
        turretTemplate = ShippedTemplate("spells/StatueTurret");
        // The battle has run a while: a first shot is due at once (the last one was at 0).
        if (battle.onMatch()) {
            // 60 logic frames of 204/4096 s and 180 frames at 60 per second both come to about 3
            // s, which is longer than the 2 s between shots. With a shorter run the first step
            // would not fire, and the tests that expect a beam after one frame would fail.
            battle.LogicFrames(60);
        } else {
            battle.Frames(180);
        }
    }

    // Makes the turret straight from its template and starts it for the given side, with no
    // command or cost in between. The reference is good while the turret lives; a test that
    // outlasts the turret takes its lifeToken() first and afterwards reads just that.
    TurretPower& Cast(Team& side) {
        engine::Object& o = engine::Object::instantiate(*turretTemplate);
        auto* turret = o.getComponent<TurretPower>();
        EXPECT_NE(turret, nullptr);
        turret->Init(&side, 1, 0.0f);
        return *turret;
    }

    // An enemy that stands where it is put and takes a long time to die.
    Unit& Target(float distance) {
        // Without its AI the unit does not walk out of range. It is made the enemy's front unit by
        // hand because that is the unit the turret fires at.
        Unit& u = battle.SpawnEnemy(UnitType::ZAZEVOVARO, {kStatueX + distance, kGround, 0.0f});
        u.ai.reset();
        u.maxHealth = 100000.0f;
        u.health = 100000.0f;
        battle.enemy->mostForwardUnit = &u;
        return u;
    }

    std::vector<LazerBeam*> RunningBeams() const {
        std::vector<LazerBeam*> running;
        // A beam that has ended goes back to the pool and may still exist as an object, so finding
        // one proves nothing; IsRunning() picks out those still burning.
        for (LazerBeam* b : engine::Object::findObjectsOfType<LazerBeam>(true))
            if (b->IsRunning()) running.push_back(b);
        return running;
    }

    // Declared first, so it is built before the other members and destroyed after them. The statue
    // pointer does not own its object, which belongs to this battle's world.
    UnitBattle battle;
    Statue* statue = nullptr;
    engine::TemplateRef turretTemplate;
};

// ---------------------------------------------------------------- the cast

struct HealCase {
    // The cast adds 1000 here, cut at the maximum of 2000: 500 becomes 1500, while 1500 would
    // reach 2500 and stops at 2000.
    float before;
    float after;
};

TEST(TurretCast, HealsTheStatueOnceUpToItsMaximum) {
    for (const HealCase c : {HealCase{500.0f, 1500.0f}, HealCase{1500.0f, 2000.0f}, HealCase{2000.0f, 2000.0f},
                             HealCase{1.0f, 1001.0f}}) {
        SCOPED_TRACE(c.before);
        TurretBattle t(BattleMode::Offline);
        t.statue->health = c.before;
        TurretPower& turret = t.Cast(*t.battle.friendly);
        t.battle.Frame();
        EXPECT_TRUE(turret.HasCast());
        EXPECT_FLOAT_EQ(t.statue->health, c.after);
        // Ten more frames with the turret still running would show a heal that is repeated in each
        // step.
        t.battle.Frames(10);
        EXPECT_FLOAT_EQ(t.statue->health, c.after) << "one heal per cast";
    }
}

TEST(TurretCast, InAMatchTheHealComesAtALogicFrame) {
    TurretBattle t(BattleMode::Match);
    // Init() alone must leave the health as it is; the heal belongs to the turret's first logic
    // step. Offline the same cast is checked after one ordinary frame instead.
    t.statue->health = 500.0f;
    TurretPower& turret = t.Cast(*t.battle.friendly);
    EXPECT_FLOAT_EQ(t.statue->health, 500.0f) << "nothing at the command";
    t.battle.LogicFrames(1);
    EXPECT_TRUE(turret.HasCast());
    EXPECT_FLOAT_EQ(t.statue->health, 1500.0f);
}

// ---------------------------------------------------------------- firing

struct RangeCase {
    // Measured along x from the statue. The limit of 8 is exclusive: 7.9 fires and 8.0 does not.
    float distance;
    bool fires;
};

TEST(TurretFire, TheEnemyFrontIsFiredAtOnlyInsideTheRange) {
    for (const RangeCase c : {RangeCase{7.9f, true}, RangeCase{8.0f, false}, RangeCase{3.0f, true},
                              RangeCase{12.0f, false}}) {
        SCOPED_TRACE(c.distance);
        TurretBattle t(BattleMode::Match);
        t.Target(c.distance);
        TurretPower& turret = t.Cast(*t.battle.friendly);
        t.battle.LogicFrames(1);
        EXPECT_EQ(turret.shots, c.fires ? 1 : 0) << "the first step may fire: the last shot was at 0";
        // Checked in the cases out of range too: the turret part shows that the turret runs, not
        // that it has fired.
        ASSERT_NE(turret.TurretAnimator(), nullptr) << "the turret part is up while the turret runs";
        EXPECT_TRUE(turret.TurretAnimator()->activeSelf());
        EXPECT_EQ(turret.lazerBeams.size(), c.fires ? 1u : 0u);
    }
}

// Both intervals are rounded up to whole frames of 204/4096 s. Two seconds are 8192 units: 40
// frames give 8160, too few, so the shot comes at the 41st. A tick is due after 409 units: two
// frames give 408, so it comes at the third.
TEST(TurretFire, InAMatchAShotEvery41FramesAndATickEveryThirdFrame) {
    TurretBattle t(BattleMode::Match);
    Unit& target = t.Target(5.0f);
    TurretPower& turret = t.Cast(*t.battle.friendly);
    std::vector<int> shotFrames;
    std::vector<int> tickFrames;
    float health = target.health;
    for (int frame = 0; frame < 120; ++frame) {
        // Read before the step, so that a change in the count dates the shot to this very frame.
        const int shots = turret.shots;
        t.battle.LogicFrames(1);
        if (turret.shots != shots) shotFrames.push_back(frame);
        // Two beams ticking in the same frame make one entry here, so the list holds frames with
        // damage, not single ticks.
        if (target.health < health) {
            tickFrames.push_back(frame);
            if (shotFrames.size() == 1) {
                // Near 100000 a float moves in steps of 1/128, about 0.008, so the difference of
                // two healths can miss the exact tick by a little; the tolerance covers that.
                EXPECT_NEAR(health - target.health, kTick, 0.02f) << "one beam alone";
            }
            health = target.health;
        }
    }
    ASSERT_GE(shotFrames.size(), 3u);
    for (std::size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 41);
    // While one beam burns alone, its ticks are three frames apart, 10 damage each.
    ASSERT_GE(tickFrames.size(), 5u);
    // Five ticks span 12 frames and so end long before the second shot, 41 frames after the first.
    // Later gaps are uneven because two beams overlap.
    for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(tickFrames[i] - tickFrames[i - 1], 3);
    // A beam burns for about 60 frames and shots are 41 apart, so at most two burn at once. A
    // longer list would mean that ended beams are kept.
    EXPECT_LE(turret.lazerBeams.size(), 2u) << "a beam leaves the list once put away";
}

TEST(TurretFire, ABeamTicksForTwiceItsLifeThenIsPutAway) {
    TurretBattle t(BattleMode::Match);
    Unit& target = t.Target(5.0f);
    TurretPower& turret = t.Cast(*t.battle.friendly);
    const float start = target.health;
    t.battle.LogicFrames(1);
    // Set after the first shot has gone off, so that all the damage measured below comes from one
    // beam.
    turret.turretAttackSpeed = 100.0f;  // no second shot
    ASSERT_EQ(turret.lazerBeams.size(), 1u);
    // The pointer is kept because the beam leaves the turret's list when it ends, while the pooled
    // object can still be asked whether it runs.
    LazerBeam* beam = turret.lazerBeams.front();
    ASSERT_TRUE(beam->lazerRenderer && beam->lazerRenderer2);
    EXPECT_TRUE(beam->lazerRenderer->enabled());
    // Starts at 1 for the logic frame above that fired the beam. The limit of 200 ends the loop if
    // the beam never stops.
    int frames = 1;
    while (beam->IsRunning() && frames < 200) {
        t.battle.LogicFrames(1);
        ++frames;
        // Frame 40 is about 2 s in: past the 1.5 s for which the lines are drawn, yet before the
        // beam's end at 3 s, so the beam does damage for a while with no line to see.
        if (frames == 40) {
            EXPECT_FALSE(beam->lazerRenderer->enabled()) << "the lines go after 1.5 s";
            EXPECT_TRUE(beam->endSoundPlayed);
        }
    }
    EXPECT_FALSE(beam->IsRunning());
    // 3 s is 60 logic frames; ticks every third frame.
    EXPECT_NEAR(frames, 60, 2);
    const float dealt = start - target.health;
    // 60 frames with a tick in every third make 20 ticks. One tick more or less is allowed for
    // where the first and the last fall, and the extra 0.01 is for float rounding.
    EXPECT_NEAR(dealt / kTick, 20.0f, 1.01f);
    EXPECT_TRUE(turret.lazerBeams.empty());
}

struct StrengthCase {
    const char* side;
    bool enemy;
    float damagePerSecond;
};

TEST(TurretFire, OfflineTheComputersBeamsAreWeaker) {
    for (const StrengthCase c : {StrengthCase{"player", false, 100.0f}, StrengthCase{"computer", true, 60.0f}}) {
        SCOPED_TRACE(c.side);
        TurretBattle t(BattleMode::Offline);
        Team& shooter = c.enemy ? *t.battle.enemy : *t.battle.friendly;
        Team& other = c.enemy ? *t.battle.friendly : *t.battle.enemy;
        // A beam needs the statue of the side that fires it, so the statue changes hands: the old
        // side's pointer is cleared and both links are set for the new side.
        if (c.enemy) {
            t.battle.friendly->statue = nullptr;
            shooter.statue = t.statue;
            t.statue->team = &shooter;
        }
        // Target() spawns for the enemy side alone, so the unit is set up by hand here, on
        // whichever side is being shot at and well inside the range of 8.
        Unit& u = t.battle.Spawn(UnitType::ZAZEVOVARO, other, {kStatueX + 4.0f, kGround, 0.0f});
        u.ai.reset();
        other.mostForwardUnit = &u;
        TurretPower& turret = t.Cast(shooter);
        t.battle.Frame();
        ASSERT_EQ(turret.lazerBeams.size(), 1u);
        EXPECT_FLOAT_EQ(turret.lazerBeams.front()->damagePerSecond, c.damagePerSecond);
    }
}

// ---------------------------------------------------------------- the computer's wish

struct AiCase {
    const char* name;
    bool statue;
    Team::Stance enemyStance;
    // A signed x offset from the statue. 9.9 casts and 10.0 does not; -3 casts as well, so an army
    // that has passed the statue still counts as near.
    float enemyAverageFromStatue;
    bool cast;
};

TEST(TurretAi, CastsWhenTheAttackingEnemyArmyIsNearTheStatue) {
    TurretBattle t(BattleMode::Offline);
    // The question is put to the component on the template, with no turret cast, so the answer has
    // to come from the state of the teams alone.
    const TurretPower* onTemplate = t.turretTemplate->root().getComponent<TurretPower>();
    ASSERT_NE(onTemplate, nullptr);
    for (const AiCase& c : {AiCase{"near", true, Team::Stance::ATTACK, 9.9f, true},
                            AiCase{"atTen", true, Team::Stance::ATTACK, 10.0f, false},
                            AiCase{"behind", true, Team::Stance::ATTACK, -3.0f, true},
                            AiCase{"defending", true, Team::Stance::DEFEND, 2.0f, false},
                            AiCase{"noStatue", false, Team::Stance::ATTACK, 2.0f, false}}) {
        SCOPED_TRACE(c.name);
        // The cases share one battle, so each sets all three inputs anew. No frame runs between
        // setting and asking, so nothing can recompute the stance or the average.
        t.battle.friendly->statue = c.statue ? t.statue : nullptr;
        t.battle.enemy->stance = c.enemyStance;
        t.battle.enemy->averageMilitaryPositionX = kStatueX + c.enemyAverageFromStatue;
        EXPECT_EQ(onTemplate->AiShouldCast(t.battle.friendly.get()), c.cast);
    }
}

// ---------------------------------------------------------------- the beams' end

TEST(TurretEnd, InAMatchItsBeamsEndWithIt) {
    TurretBattle t(BattleMode::Match);
    t.Target(5.0f);
    TurretPower& turret = t.Cast(*t.battle.friendly);
    // One second is 21 logic frames: the turret ends before its second shot at 41 and well before
    // the beam's own end at about 60, so a stopped beam can only have been stopped by the turret's
    // end.
    turret.cooldown = 1.0f;  // ends while its first beam still burns
    // The token can still be read after the turret is gone, when the reference no longer may be.
    auto alive = turret.lifeToken();
    t.battle.LogicFrames(1);
    ASSERT_EQ(turret.lazerBeams.size(), 1u);
    LazerBeam* beam = turret.lazerBeams.front();
    for (int i = 0; i < 40 && *alive; ++i) t.battle.LogicFrames(1);
    // Gives the world one more pass without adding any battle time before the end state is read.
    t.battle.world.step(0.0f);
    EXPECT_FALSE(*alive);
    EXPECT_FALSE(beam->IsRunning()) << "back in the pool";
    EXPECT_FALSE(beam->lazerRenderer->enabled());
    EXPECT_TRUE(t.RunningBeams().empty());
    EXPECT_EQ(t.statue->towerPowerAnimator, nullptr) << "the turret part is put away";
}

TEST(TurretEnd, OfflineItsLastBeamRunsItsCourse) {
    TurretBattle t(BattleMode::Offline);
    t.Target(5.0f);
    TurretPower& turret = t.Cast(*t.battle.friendly);
    turret.cooldown = 1.0f;
    auto alive = turret.lifeToken();
    t.battle.Frame();
    ASSERT_EQ(turret.lazerBeams.size(), 1u);
    LazerBeam* beam = turret.lazerBeams.front();
    // 71 frames are about 1.2 s: past the turret's 1 s, short of the beam's 3 s and of a second
    // shot at 2 s. The 150 frames further down bring it to about 3.7 s, after the beam's end.
    t.battle.Frames(70);
    EXPECT_FALSE(*alive);
    EXPECT_TRUE(beam->IsRunning()) << "its own callbacks drive it";
    t.battle.Frames(150);
    EXPECT_FALSE(beam->IsRunning());
}

// The statue's and the target's health after a while, the turret's start step on time or
// six logic frames late (a device catching up).
std::vector<float> TurretOutcome(bool late) {
    TurretBattle t(BattleMode::Match);
    t.statue->health = 700.0f;
    Unit& target = t.Target(5.0f);
    t.Cast(*t.battle.friendly);
    if (late) {
        auto& mm = MatchManager::instance();
        const int until = mm.frameid + 6;
        // Moves the match alone six frames on, without stepping the world, so the turret's start
        // step is still waiting when those frames have passed. The guard ends the loop if the
        // frame number stands still.
        for (int guard = 0; mm.frameid < until && guard < 40; ++guard) mm.Update(0.05f);
    }
    // 6 + 94 = 100, so both runs stop at the same match frame and their healths can be compared.
    t.battle.LogicFrames(late ? 94 : 100);
    return {t.statue->health, target.health};
}

TEST(TurretEnd, AStartStepComingLateChangesNothingInAMatch) {
    const std::vector<float> onTime = TurretOutcome(false);
    EXPECT_FLOAT_EQ(onTime[0], 1700.0f);
    // Shows that the target was hit at all; two runs without a shot would also be equal. The
    // comparison after it is exact, with no tolerance, since a match must come out the same on
    // both devices.
    EXPECT_LT(onTime[1], 100000.0f);
    EXPECT_EQ(TurretOutcome(true), onTime);
}

TEST(LazerBeamTarget, ALaterLifeOfThePooledUnitIsNotHit) {
    TurretBattle t(BattleMode::Match);
    Unit& u = t.Target(5.0f);
    engine::Object* object = Pools::GetEffect("LazerBeam");
    ASSERT_NE(object, nullptr);
    LazerBeam& beam = *object->getComponent<LazerBeam>();
    beam.Init(&u, 100.0f, t.battle.friendly.get());
    ASSERT_EQ(beam.Target(), &u);
    const float before = u.health;
    // 612 is three logic frames of 204, enough for one tick, due after 409. The clock is moved and
    // the beam stepped by hand, so no other part of the battle runs in between.
    MatchManager::instance().frameTime += 612;
    beam.FixedUpdateLogic();
    EXPECT_NEAR(before - u.health, kTick, 0.02f);

    // The unit dies and its object is built again, maybe for the other side.
    ++u.life;
    const float reborn = u.health;
    MatchManager::instance().frameTime += 612;
    beam.FixedUpdateLogic();
    EXPECT_EQ(beam.Target(), nullptr);
    EXPECT_FLOAT_EQ(u.health, reborn);
    beam.UpdateLogic();  // no sweep toward it either, and no crash
}

TEST(LazerBeamTarget, ABeamNeedsTheFiringSidesStatue) {
    TurretBattle t(BattleMode::Match);
    Unit& u = t.Target(5.0f);
    LazerBeam& beam = *Pools::GetEffect("LazerBeam")->getComponent<LazerBeam>();
    // The previous test makes the same call for the friendly side and gets its target, so the
    // missing statue is what leaves this beam without one.
    beam.Init(&u, 100.0f, t.battle.enemy.get());
    EXPECT_EQ(beam.Target(), nullptr) << "the enemy side has no statue here";
}

}  // namespace
