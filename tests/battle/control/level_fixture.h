#pragma once
// Battles that play the game's own level templates: the templates come from
// assets/templates by catalog address, the screen edges stand where a battle scene puts
// them, and a battle camera can be added once the level has fitted them.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/control/level_loader.h"
#include "battle/core/team/team.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall::testing_support {

// The game's templates by catalog address ("levels/x", "structures/x" or their full
// "Assets/Resources_moved/....template" form), read from assets/templates; null when
// there is no such file.
inline std::shared_ptr<const engine::Template> ShippedAt(std::string_view address) {
    static std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>> cache;
    std::string key(address);
    const std::string prefix = "Assets/Resources_moved/";
    if (key.rfind(prefix, 0) == 0) key = key.substr(prefix.size());
    const std::string ext = ".template";
    if (key.size() > ext.size() && key.compare(key.size() - ext.size(), ext.size(), ext) == 0)
        key.resize(key.size() - ext.size());
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::filesystem::path file = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates" / (key + ext);
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    const engine::TemplateResolver resolver = [](std::string_view a) -> engine::Result<engine::TemplateRef> {
        if (auto t = ShippedAt(a)) return t;
        return engine::fail(std::string(a) + ": no such template");
    };
    auto parsed = engine::Template::parse(text.str(), file.string(), resolver);
    EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error());
    if (!parsed) return nullptr;
    cache.emplace(key, *parsed);
    return *parsed;
}

// A test battle whose levels and wall come from the shipped templates, with screen edges
// whose inner collider edges are at x = -40 and x = 40.
class LevelBattle : public UnitBattle {
public:
    LevelBattle() {
        Level::registerComponents();
        LevelLoader::source = [](const std::string& address) { return ShippedAt(address); };
        Level::wallSource = [](const std::string& address) { return ShippedAt(address); };
        left = &Edge("screenEdgeLeft", -41.0f);
        right = &Edge("screenEdgeRight", 41.5f);
        controller->screenEdgeLeft = left;
        controller->screenEdgeRight = right;
    }
    ~LevelBattle() {
        LevelLoader::source = nullptr;
        Level::wallSource = nullptr;
        LevelLoader::Reset();
    }

    // The named level loaded and put in the scene (null when it did not load).
    Level* Play(const std::string& name) {
        if (!LevelLoader::SetLevelToLoad(name, nullptr)) return nullptr;
        const auto& tmpl = LevelLoader::LevelTemplate();
        return tmpl ? engine::Object::instantiate(*tmpl).getComponent<Level>() : nullptr;
    }

    // The named level put up: loaded, its buildings handed to the sides, the battle set up.
    // Null (with a test failure) when it did not load.
    Level* PlayAndLoad(const std::string& name) {
        Level* level = Play(name);
        EXPECT_NE(level, nullptr) << name;
        if (!level) return nullptr;
        EXPECT_TRUE(level->LoadLevel([this](const Level::TeamBuildings& b) { buildings = b; })) << level->loadError;
        friendly->statue = buildings.FriendlyStatue;
        enemy->statue = buildings.EnemyStatue;
        controller->hasSetup = true;
        return level;
    }

    // A battle camera (orthographic size 3 on a 1280 x 720 target: 10.667 units wide) that
    // has taken its range from the screen edges as they stand now.
    GameCamera& Camera() {
        engine::Object& view = world.createObject("Main Camera");
        view.setTag("MainCamera");
        view.transform().setPosition({0.0f, -1.8f, -10.0f});
        auto& lens = view.addComponent<engine::Camera>();
        lens.orthographicSize = 3.0f;
        lens.setTargetSize({1280.0f, 720.0f});
        auto& camera = view.addComponent<GameCamera>();
        camera.camera = &lens;
        world.step(0.0f);  // its start step
        return camera;
    }

    engine::Object* left = nullptr;
    engine::Object* right = nullptr;
    Level::TeamBuildings buildings;

private:
    engine::Object& Edge(const char* name, float x) {
        engine::Object& edge = world.createObject(name);
        edge.transform().setPosition({x, 0.0f, 0.0f});
        edge.addComponent<engine::BoxCollider2D>().setSize({x < 0 ? 2.0f : 3.0f, 20.0f});
        return edge;
    }
};

}  // namespace ardenfall::testing_support
