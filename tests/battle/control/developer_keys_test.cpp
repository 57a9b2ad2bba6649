// The developer keys of the battle input: each acts once per press, a second key only after
// every key was let go, and none outside developer mode or while a unit is selected.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/user_interface.h"
#include "battle/core/team/team.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "tests/battle/control/interface_fixture.h"

namespace ardenfall {
namespace {

using testing_support::InterfaceBattle;
using Key = engine::Key;

class DeveloperKeys : public ::testing::Test {
protected:
    void SetUp() override {
        UserInterface::isInDevMode = [this] { return devMode; };
        b.friendly->Gold(1000);
    }
    // The keys held for `frames` frames (then still held).
    void Hold(std::vector<Key> keys, int frames = 1) {
        for (Key k : keys) b.input.keyDown(k);
        b.Step(frames);
    }
    void Release(std::vector<Key> keys) {
        for (Key k : keys) b.input.keyUp(k);
        b.Step();
    }

    InterfaceBattle b;
    bool devMode = true;
};

TEST_F(DeveloperKeys, AHeldKeyActsOncePerPress) {
    const struct {
        std::vector<Key> held;
        int frames;
        bool releaseAfter;
        std::int32_t gold;
    } steps[] = {
        {{Key::G}, 5, false, 1500},  // held five frames: once
        {{}, 3, true, 1500},         // still held, then let go
        {{Key::G}, 1, true, 2000},   // a new press
        {{Key::G}, 2, true, 2500},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        Hold(steps[i].held, steps[i].frames);
        if (steps[i].releaseAfter) Release({Key::G});
        EXPECT_EQ(b.friendly->Gold(), steps[i].gold) << "step " << i;
    }
}

TEST_F(DeveloperKeys, ASecondKeyActsOnlyAfterAllKeysWereLetGo) {
    Hold({Key::G});
    ASSERT_EQ(b.friendly->Gold(), 1500);
    b.enemy->stance = Team::Stance::DEFEND;
    Hold({Key::U}, 3);  // G still held
    EXPECT_EQ(b.enemy->stance, Team::Stance::DEFEND);
    Release({Key::G});  // U still held: nothing yet
    EXPECT_EQ(b.enemy->stance, Team::Stance::DEFEND);
    Release({Key::U});
    Hold({Key::U});
    EXPECT_EQ(b.enemy->stance, Team::Stance::ATTACK);
    EXPECT_EQ(b.friendly->Gold(), 1500);
}

TEST_F(DeveloperKeys, KeysHeldTogetherActInTheOrderOfTheTable) {
    b.enemy->stance = Team::Stance::DEFEND;
    // U then O in one frame: the enemy ends in garrison; G adds its gold too.
    Hold({Key::O, Key::U, Key::G});
    EXPECT_EQ(b.enemy->stance, Team::Stance::GARRISON);
    EXPECT_EQ(b.friendly->Gold(), 1500);
}

TEST_F(DeveloperKeys, NothingOutsideDeveloperModeOrWhileAUnitIsSelected) {
    devMode = false;
    Hold({Key::G});
    Release({Key::G});
    EXPECT_EQ(b.friendly->Gold(), 1000);

    devMode = true;
    Unit& u = b.Still(UnitType::ZAZEVOVARO, -4.0f);
    b.ui->UnitSelected(&u);
    Hold({Key::G});
    Release({Key::G});
    EXPECT_EQ(b.friendly->Gold(), 1000);
}

TEST_F(DeveloperKeys, KillKeysLeaveTheStatueAndEmptyTheQueue) {
    Unit& soldier = b.SpawnEnemy(UnitType::ZAZEVOVARO);
    Unit& statue = b.SpawnEnemy(UnitType::ZAZEVOVARO, {30.0f, -3.5f, 0.0f});
    statue.type = UnitType::STATUE;
    b.enemy->buildQueue.push_back({});
    Hold({Key::L});
    EXPECT_TRUE(soldier.IsDead());
    EXPECT_FALSE(statue.IsDead());
    EXPECT_TRUE(b.enemy->buildQueue.empty());
}

}  // namespace
}  // namespace ardenfall
