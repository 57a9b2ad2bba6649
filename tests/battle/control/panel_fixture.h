#pragma once
// A battle with the game's unit control panel over it, the local player steering a unit;
// bare units that count what the panel asks of them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/hud/controls.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/ai.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/widget.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall::testing_support {

// A miner that only counts what the panel asks of it.
class ProbeMiner : public Miner {
public:
    void Attack() override { ++attacks; }
    void Run(float x, float y, bool) override {
        ++runs;
        lastRun = {x, y, 0};
    }
    void MineGold(ardenfall::Mine*) override { ++mined; }
    int attacks = 0, runs = 0, mined = 0;
    engine::Vec3 lastRun;
};

// The AI of a miner at its mine.
class AtMine : public Ai, public MineWorker {
public:
    AtMine(Unit* u, Mine* m) : Ai(u), mine(m) {}
    Mine* CurrentMine() const override { return mine; }
    Mine* mine;
};

// One battle with the game's panel template over it and the local player steering a unit.
class PanelBattle {
public:
    // `keys`: a desktop with keyboard control (then the stick gestures are off).
    explicit PanelBattle(BattleMode mode = BattleMode::Offline, bool keys = false) : battle(mode) {
        Controls::keyboardControl = keys;
        battle.world.addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        Controls::registerComponents();
        Joystick::registerComponents();
        tmpl = testing_support::ShippedTemplate("hud/ControlPanel");
        EXPECT_TRUE(tmpl);
        if (!tmpl) return;
        object = &engine::Object::instantiate(*tmpl);
        panel = object->getComponent<Controls>();
        // Past the battle's first 0.7 s, so an untouched stamp of 0 makes no gesture.
        if (mode == BattleMode::Match) {
            battle.LogicFrames(30);
        } else {
            battle.Frames(60);
        }
    }
    ~PanelBattle() {
        Controls::keyboardControl = true;
        if (object) engine::Object::destroyImmediate(object);
        battle.world.removeFrameHooks(&input);
        engine::Input::setCurrent(nullptr);
    }

    // The unit becomes the player's steered one and the panel is shown for it.
    Unit& Steer(Unit& u) {
        u.shouldTeamController(false);
        battle.ui->UnitSelected(&u);
        object->setActive(false);
        object->setActive(true);
        Frame();  // the stick's start
        return u;
    }
    Unit& Steer(UnitType kind) { return Steer(battle.SpawnFriendly(kind)); }
    // A bare unit of a class of the battle's own, on the friendly side.
    template <class U>
    U& Bare(UnitType kind) {
        U& u = battle.world.createObject(std::string(to_string(kind))).addComponent<U>();
        u.type = kind;
        u.team = battle.friendly.get();
        u.health = 100;
        u.transform().setPosition({-10, -3.5f, 0});
        return u;
    }

    static void Hold(engine::ui::Widget* button, bool down) {
        ASSERT_NE(button, nullptr);
        engine::ui::PointerEventData d;
        button->onPointerEvent(down ? engine::ui::PointerEventType::Down : engine::ui::PointerEventType::Up, d);
    }
    // The frame commands waiting for the next relay frame.
    std::vector<nlohmann::json> Sent() const {
        std::vector<nlohmann::json> out;
        const auto texts = FromServer::instance().GetOperFromServer(MatchManager::instance().useFrame);
        for (const std::string& t : texts.value_or(std::vector<std::string>{})) out.push_back(nlohmann::json::parse(t));
        return out;
    }
    void ClearSent() { FromServer::instance().destroy(); }
    Joystick& Stick() const { return *panel->joystick; }
    // An engine frame with exactly one fixed step before the frame step.
    void Frame() { battle.Frame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    static constexpr float kFrame = 0.025f;

    UnitBattle battle;
    engine::Input input;
    engine::TemplateRef tmpl;
    engine::Object* object = nullptr;
    Controls* panel = nullptr;
};

}  // namespace ardenfall::testing_support
