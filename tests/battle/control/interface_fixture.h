#pragma once
// A battle with the battle input as the game scene sets it up: the engine's input, the
// battle camera, the game's stance panels and casting point templates wired into the
// interface, a HUD, and the game's unit control panel as the HUD's current one. The pointer
// is placed by world point. Offline the panels may show (a campaign level past the ninth);
// in a match (loop-back) the commands come back through logic frames.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/control/game_camera.h"
#include "battle/control/hud/controls.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/joystick.h"
#include "battle/control/register_control.h"
#include "battle/control/select_skill_casting_point.h"
#include "battle/control/user_interface.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/animation.h"
#include "engine/render/camera.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall::testing_support {

class InterfaceBattle : public UnitBattle {
public:
    explicit InterfaceBattle(BattleMode mode = BattleMode::Offline) : UnitBattle(mode) {
        RegisterControlComponents();
        UserInterface::campaignMapLevelSelected = [] { return 9; };
        engine::Input::setCurrent(&input);
        world.addFrameHooks(&input);
        engine::Object& cam = world.createObject("Main Camera");
        cam.transform().setPosition({0.0f, -0.9f, -10.0f});
        camera = &cam.addComponent<engine::Camera>();
        camera->orthographicSize = 4.2f;
        camera->syncPosition();
        cam.addComponent<GameCamera>();

        hud = &world.createObject("Hud").addComponent<Hud>();
        panelsTemplate = ShippedTemplate("hud/StancePanels");
        castingTemplate = ShippedTemplate("hud/CastingPoint");
        controlsTemplate = ShippedTemplate("hud/ControlPanel");
        if (!panelsTemplate || !castingTemplate || !controlsTemplate) return;
        engine::Object& panels = engine::Object::instantiate(*panelsTemplate);
        engine::Object& casting = engine::Object::instantiate(*castingTemplate);
        controls = engine::Object::instantiate(*controlsTemplate).getComponent<Controls>();
        // The sword fighters' panel, shown for the selected unit as the HUD picks it.
        hud->zazevovaroControls = controls;
        hud->currentControls = controls;
        scrollCanvas = &world.createObject("ScrollCanvas");

        ui->unitsController = panels.findChild("UnitController");
        ui->unitsControllersmall = panels.findChild("UnitController/UnitControllerSmall");
        ui->unitsLine = panels.findChild("UnitsLine");
        ui->UnitsController = panels.findChild("KindPanelAnchor/UnitsController");
        ui->controllerAnimation = ui->UnitsController ? ui->UnitsController->getComponent<engine::Animation>() : nullptr;
        engine::Object* point = casting.findChild("SelectSkillCastingPoint");
        ui->castingPoint = point ? point->getComponent<SelectSkillCastingPoint>() : nullptr;
        ui->Confirm = casting.findChild("ConfirmButton/Confirm");
        ui->ConfirmButton = casting.findChild("ConfirmButton");
        ui->Cancel = casting.findChild("Cancel");
        ui->ScrollCanvas = scrollCanvas;
        Frame();  // the interface starts
    }
    ~InterfaceBattle() {
        UserInterface::campaignMapLevelSelected = nullptr;
        UserInterface::isInDevMode = nullptr;
        engine::Input::setCurrent(nullptr);
        world.removeFrameHooks(&input);
    }

    engine::Vec2 Screen(engine::Vec2 at) const { return camera->worldToScreenBottomLeft(at); }

    // A still unit of the local player's side (its own update off, so it stays put).
    Unit& Still(UnitType kind, float x, int player = 1) {
        Unit& u = SpawnFriendly(kind, {x, -3.5f, 0.0f}, player);
        u.setEnabled(false);
        return u;
    }
    // Offline: one engine frame; in a match also the logic frames due.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (onMatch()) {
                LogicFrames(1);
            } else {
                Frame(0.05f);
            }
        }
    }
    // The frame commands waiting for the next relay frame.
    std::vector<nlohmann::json> Sent() const {
        std::vector<nlohmann::json> out;
        const auto texts = FromServer::instance().GetOperFromServer(MatchManager::instance().useFrame);
        for (const std::string& t : texts.value_or(std::vector<std::string>{})) out.push_back(nlohmann::json::parse(t));
        return out;
    }

    // The per-kind panel is shown (its clip last played backwards).
    bool KindPanelShown() const { return ui->controllerAnimation && ui->controllerAnimation->speed == -1.0f; }

    engine::Input input;
    engine::Camera* camera = nullptr;
    Hud* hud = nullptr;
    Controls* controls = nullptr;
    engine::Object* scrollCanvas = nullptr;
    engine::TemplateRef panelsTemplate, castingTemplate, controlsTemplate;
};

}  // namespace ardenfall::testing_support
