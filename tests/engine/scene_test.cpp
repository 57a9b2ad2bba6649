// Scenes: single and additive loads, persistent objects, events, async loads with held
// activation, unloading, and failures that leave the world untouched.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/core/template.h"
#include "engine/core/world.h"

namespace {

using engine::LoadSceneMode;
using engine::Object;
using engine::Scene;
using engine::World;
using nlohmann::json;

struct Marker : engine::Component {
    int value = 0;
    Object* partner = nullptr;
    int ticks = 0;
    engine::Routine tick() {
        while (true) {
            ++ticks;
            co_await engine::WaitFrame{};
        }
    }
};

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ComponentRegistry::instance()
            .add<Marker>("Marker")
            .field("value", &Marker::value)
            .field("partner", &Marker::partner);
        library.add("tip", json::parse(R"({"name": "Tip", "components": [{"type": "Marker", "fields": {"value": 7}}]})"));
        scenes.setTemplateResolver(library.resolver());
        add("MainMenu", R"({"name": "MainMenu", "objects": [
            {"name": "Camera"},
            {"name": "Menu", "components": [{"type": "Marker", "fields": {"value": 1, "partner": {"ref": "Camera"}}}],
             "children": [{"name": "Button"}]},
            {"template": "tip"}]})");
        add("Game", R"({"objects": [{"name": "Level", "components": [{"type": "Marker", "fields": {"value": 2}}]}]})");
        add("Broken", R"({"objects": [{"name": "Ok"}, {"name": "Bad", "components": [{"type": "Marker", "fields": {"value": "x"}}]}]})");
        scenes.sceneLoaded += [this](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.name()); };
        scenes.activeSceneChanged += [this](Scene& a, Scene& b) { events.push_back("active " + a.name() + "->" + b.name()); };
        scenes.sceneUnloaded += [this](Scene& s) { events.push_back("unloaded " + s.name()); };
    }
    void add(const std::string& name, const std::string& text) {
        json doc = json::parse(text);
        scenes.registerScene(name, "Assets/_Scenes/" + name + ".scene",
                             [doc]() -> engine::Result<json> { return doc; });
    }
    World world;
    engine::HeadlessDriver driver{world};
    engine::SceneManager& scenes = world.scenes();
    engine::TemplateLibrary library;
    std::vector<std::string> events;
};

TEST_F(Scenes, SingleLoadBuildsTheSceneAndMakesItActive) {
    auto loaded = scenes.loadScene("MainMenu");
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    Scene& menu = **loaded;
    EXPECT_EQ(&scenes.activeScene(), &menu);
    EXPECT_EQ(menu.name(), "MainMenu");
    EXPECT_EQ(menu.address(), "Assets/_Scenes/MainMenu.scene");
    EXPECT_EQ(menu.rootObjects().size(), 3u);
    Object* m = world.find("Menu");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->scene(), &menu);
    EXPECT_EQ(m->getComponent<Marker>()->partner, world.find("Camera"));
    EXPECT_EQ(world.find("Tip")->getComponent<Marker>()->value, 7);
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded ", "active ->MainMenu", "loaded MainMenu"}));
}

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    ASSERT_TRUE(scenes.loadScene("MainMenu").ok());
    Object& keeper = world.createObject("ResourcesInit");
    Object::dontDestroyOnLoad(&keeper);
    Marker& oldMarker = *world.find("Menu")->getComponent<Marker>();
    oldMarker.startRoutine(oldMarker.tick());
    auto& persistentMarker = keeper.addComponent<Marker>();
    persistentMarker.startRoutine(persistentMarker.tick());
    engine::Ref<Object> oldMenu(world.find("Menu"));
    driver.run(1, 0.1f);
    ASSERT_TRUE(scenes.loadScene("Assets/_Scenes/Game.scene").ok());  // by address
    driver.run(2, 0.1f);
    EXPECT_FALSE(oldMenu);
    EXPECT_EQ(world.find("Menu"), nullptr);
    EXPECT_EQ(world.find("ResourcesInit"), &keeper);
    EXPECT_TRUE(keeper.scene()->isPersistent());
    EXPECT_EQ(persistentMarker.ticks, 4);  // its routine ran on through the change
    EXPECT_EQ(scenes.activeScene().name(), "Game");
    EXPECT_EQ(scenes.sceneCount(), 1);
}

TEST_F(Scenes, AdditiveLoadAndUnload) {
    ASSERT_TRUE(scenes.loadScene("MainMenu").ok());
    auto game = scenes.loadScene("Game", LoadSceneMode::Additive);
    ASSERT_TRUE(game.ok());
    EXPECT_EQ(scenes.sceneCount(), 2);
    EXPECT_EQ(scenes.activeScene().name(), "MainMenu");
    EXPECT_TRUE(world.find("Level") && world.find("Menu"));
    Object& made = world.createObject("made");
    EXPECT_EQ(made.scene()->name(), "MainMenu");  // new objects go to the active scene
    EXPECT_TRUE(scenes.setActiveScene(**game));
    EXPECT_TRUE(scenes.unloadScene(*scenes.getSceneByName("MainMenu")).ok());
    EXPECT_EQ(world.find("Menu"), nullptr);
    EXPECT_EQ(world.find("made"), nullptr);
    EXPECT_FALSE(scenes.unloadScene(**game).ok());  // the last one stays
    EXPECT_FALSE(scenes.unloadScene(scenes.persistentScene()).ok());
}

TEST_F(Scenes, FailuresLeaveTheWorldUntouched) {
    ASSERT_TRUE(scenes.loadScene("MainMenu").ok());
    const std::size_t before = world.objectCount();
    events.clear();
    auto unknown = scenes.loadScene("NoSuchScene");
    ASSERT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().find("NoSuchScene"), std::string::npos);
    auto broken = scenes.loadScene("Broken");
    ASSERT_FALSE(broken.ok());
    EXPECT_NE(broken.error().find("Assets/_Scenes/Broken.scene"), std::string::npos) << broken.error();
    EXPECT_NE(broken.error().find("\"Bad\""), std::string::npos) << broken.error();
    EXPECT_NE(broken.error().find("Marker.value"), std::string::npos) << broken.error();
    EXPECT_EQ(world.objectCount(), before);
    EXPECT_EQ(world.find("Ok"), nullptr);
    EXPECT_EQ(scenes.activeScene().name(), "MainMenu");
    EXPECT_TRUE(events.empty());
}

TEST_F(Scenes, AsyncLoadWithHeldActivation) {
    ASSERT_TRUE(scenes.loadScene("MainMenu").ok());
    auto op = scenes.loadSceneAsync("Game", LoadSceneMode::Single, false);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(op->progress(), 0.0f);
    int completed = 0;
    op->completed += [&](engine::SceneLoadOperation&) { ++completed; };
    driver.run(3, 0.1f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);  // built, waiting for permission
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(world.find("Menu"));
    EXPECT_EQ(world.find("Level"), nullptr);
    op->setAllowSceneActivation(true);
    driver.run(1, 0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->succeeded());
    EXPECT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(op->scene());
    EXPECT_EQ(op->scene()->name(), "Game");
    EXPECT_EQ(world.find("Menu"), nullptr);
    EXPECT_TRUE(world.find("Level"));
}

engine::Task<std::string> loadAndName(engine::SceneManager& scenes, std::string name) {
    auto op = scenes.loadSceneAsync(name);
    co_await op;
    co_return op->succeeded() ? op->scene()->name() : op->error();
}

TEST_F(Scenes, TasksAwaitSceneLoads) {
    auto t = loadAndName(scenes, "Game");
    EXPECT_FALSE(t.isDone());
    driver.run(2, 0.1f);
    ASSERT_TRUE(t.isDone());
    EXPECT_EQ(t.result(), "Game");
}

TEST_F(Scenes, AsyncFailureIsDoneWithAnError) {
    auto op = scenes.loadSceneAsync("Nowhere");
    driver.run(1, 0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->succeeded());
    EXPECT_NE(op->error().find("Nowhere"), std::string::npos);
}

TEST_F(Scenes, SceneFilesOnDisk) {
    std::string path = ::testing::TempDir() + "engine_scene_test.json";
    {
        std::ofstream out(path);
        out << R"({"objects": [{"name": "FromFile"}]})";
    }
    scenes.registerSceneFile("Disk", "Assets/_Scenes/Disk.scene", path);
    scenes.registerSceneFile("Gone", "Assets/_Scenes/Gone.scene", path + ".missing");
    EXPECT_TRUE(scenes.loadScene("Disk").ok());
    EXPECT_TRUE(world.find("FromFile"));
    auto gone = scenes.loadScene("Gone");
    ASSERT_FALSE(gone.ok());
    EXPECT_NE(gone.error().find(".missing"), std::string::npos);
    std::remove(path.c_str());
}

}  // namespace
