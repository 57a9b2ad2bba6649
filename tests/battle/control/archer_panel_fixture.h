#pragma once
// A battle with the game's archer control panel over it and the local player steering a
// bowman; the panel's drags are given as pointer events or through the engine's input script.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/archer_predicted_arrow_path.h"
#include "battle/control/hud/archer_controls.h"
#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_event.h"
#include "startup/cache/pools.h"
#include "startup/effects/effects_registry.h"
#include "tests/battle/core/recording_hooks.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall::testing_support {

class ArcherPanelBattle {
public:
    explicit ArcherPanelBattle(BattleMode mode = BattleMode::Offline) : battle(mode) {
        Controls::keyboardControl = false;
        battle.world.addFrameHooks(&input);
        engine::Input::setCurrent(&input);
        registerEffectComponents();
        Controls::registerComponents();
        Joystick::registerComponents();
        ArcherControls::registerComponents();
        ArcherPredictedArrowPath::registerComponents();
        arrowTemplate = ShippedTemplate("projectiles/Arrow");
        if (arrowTemplate) Pools::AddEffectPool(&arrowTemplate->root());
        tmpl = ShippedTemplate("hud/ArcherControls");
        EXPECT_TRUE(tmpl);
        if (!tmpl) return;
        object = &engine::Object::instantiate(*tmpl);
        panel = object->getComponent<ArcherControls>();
        EXPECT_NE(panel, nullptr);
        // As the game's HUD holds it: in a match its fixed step runs in the logic pass.
        hud = &battle.world.createObject("Hud").addComponent<Hud>();
        hud->archerControls = panel;
        if (mode == BattleMode::Match) {
            battle.LogicFrames(30);
        } else {
            battle.Frames(60);
        }
    }
    ~ArcherPanelBattle() {
        Controls::keyboardControl = true;
        if (object) engine::Object::destroyImmediate(object);
        battle.world.removeFrameHooks(&input);
        engine::Input::setCurrent(nullptr);
    }
    ArcherPanelBattle(const ArcherPanelBattle&) = delete;
    ArcherPanelBattle& operator=(const ArcherPanelBattle&) = delete;

    // The bowman becomes the player's steered unit and the panel is shown for it.
    Archer& Steer(UnitType kind, float x = -10.0f) {
        Unit& u = battle.SpawnFriendly(kind, {x, -3.5f, 0.0f});
        auto* a = dynamic_cast<Archer*>(&u);
        EXPECT_NE(a, nullptr) << "not a bowman";
        u.shouldTeamController(false);
        battle.ui->UnitSelected(&u);
        object->setActive(false);
        object->setActive(true);
        Frame();
        return *a;
    }

    static engine::ui::PointerEventData At(engine::Vec2 p) {
        engine::ui::PointerEventData e;
        e.position = p;
        e.dragging = true;
        return e;
    }
    void BeginDrag(engine::Vec2 p) { panel->OnBeginDrag(At(p)); }
    void DragTo(engine::Vec2 p) { panel->OnDrag(At(p)); }
    void EndDrag(engine::Vec2 p) { panel->OnDragEnd(At(p)); }

    std::vector<nlohmann::json> Sent() const {
        std::vector<nlohmann::json> out;
        const auto texts = FromServer::instance().GetOperFromServer(MatchManager::instance().useFrame);
        for (const std::string& t : texts.value_or(std::vector<std::string>{})) out.push_back(nlohmann::json::parse(t));
        return out;
    }
    void ClearSent() { FromServer::instance().destroy(); }

    // Offline an engine frame with one fixed step; in a match one logic frame.
    void Frame() {
        if (battle.onMatch()) {
            battle.LogicFrames(1);
        } else {
            battle.Frame(kFrame);
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Arrows the side has shot so far.
    std::size_t Arrows() const { return battle.friendly->arrows.size(); }
    static constexpr float kFrame = 0.025f;

    UnitBattle battle;
    // The game's hooks: the HUD's panels take the match's fixed steps.
    RecordingHooks hooks;
    engine::Input input;
    engine::TemplateRef arrowTemplate;
    engine::TemplateRef tmpl;
    engine::Object* object = nullptr;
    ArcherControls* panel = nullptr;
    Hud* hud = nullptr;
};

}  // namespace ardenfall::testing_support
