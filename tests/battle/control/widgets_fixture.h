#pragma once
// A headless battle with the game's HUD template over it (with its tutorial message panel,
// arrow, toast and best-moment scorer), drawn by a headless render system of a chosen size,
// a main camera over the field and a preferences store of its own for the tips' flags.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "battle/control/hud/best_moment.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "platform/prefs/preferences_store.h"
#include "tests/battle/control/level_fixture.h"

namespace ardenfall::testing_support {

class WidgetsBattle : public LevelBattle {
public:
    explicit WidgetsBattle(int width = 1280, int height = 720)
        : device(width, height),
          file_(std::filesystem::temp_directory_path() / ("widgets_" + std::to_string(::getpid()) + ".db")) {
        std::filesystem::remove(file_);
        store = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file_));
        InGameTips::store = store.get();
        engine::Screen::State screen;
        screen.width = width;
        screen.height = height;
        engine::Screen::update(screen);
        system = std::make_unique<engine::RenderSystem>(world, device, font);

        engine::Object& view = world.createObject("Main Camera");
        view.setTag("MainCamera");
        view.transform().setPosition({0.0f, -1.8f, -10.0f});
        camera = &view.addComponent<engine::Camera>();
        camera->orthographicSize = 3.0f;
        camera->setTargetSize({float(width), float(height)});

        Hud::registerComponents();
        auto tmpl = ShippedAt("hud/Hud");
        EXPECT_TRUE(tmpl);
        if (!tmpl) return;
        hudObject = &engine::Object::instantiate(*tmpl);
        hud = hudObject->getComponent<Hud>();
        Frame();  // the start step: the arrow hides itself, the panel is put away
    }
    ~WidgetsBattle() {
        if (hudObject) engine::Object::destroyImmediate(hudObject);
        InGameTips::store = nullptr;
        store.reset();
        engine::Screen::update(engine::Screen::State{});
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
    }

    TutorialMessage* Panel() const { return TutorialMessage::OfHud(); }
    bool PanelShown() const { return hud && hud->tutorialMessage && hud->tutorialMessage->activeSelf(); }
    TutorialArrow* Arrow() const { return TutorialArrow::Instance; }
    bool ArrowShown() const { return Arrow() && Arrow()->gameObject().activeSelf(); }

    engine::HeadlessRenderDevice device;
    engine::BoxFont font;
    std::unique_ptr<engine::RenderSystem> system;
    std::unique_ptr<platform::PreferencesStore> store;
    engine::Camera* camera = nullptr;
    engine::Object* hudObject = nullptr;
    Hud* hud = nullptr;

private:
    std::filesystem::path file_;
};

}  // namespace ardenfall::testing_support
