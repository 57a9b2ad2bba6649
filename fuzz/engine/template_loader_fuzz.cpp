// Feeds arbitrary bytes to the template and scene loaders, widget trees included: they must
// fail cleanly (no crash, no leak, nothing half-built in the world) or build something
// instantiable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "engine/ui/widget_reader.h"

namespace {

// Has one field for each kind of value registered in setUp, so an input naming the type "Unit" can
// reach the loader's handling of numbers, text, lists, references and templates.
struct FuzzUnit : engine::Component {
    int health = 0;
    float speed = 0;
    bool flyer = false;
    std::string name;
    engine::Vec3 offset{};
    std::vector<float> points;
    engine::Object* target = nullptr;
    FuzzUnit* partner = nullptr;
    engine::TemplateRef projectile;
};

void setUp() {
    // The static's initializer runs on the first call only, so later inputs in the same process
    // don't register the component again.
    static bool done = [] {
        spdlog::set_level(spdlog::level::off);
        engine::ComponentRegistry::instance()
            .add<FuzzUnit>("Unit")
            .field("health", &FuzzUnit::health)
            .field("speed", &FuzzUnit::speed)
            .field("flyer", &FuzzUnit::flyer)
            .field("name", &FuzzUnit::name)
            .field("offset", &FuzzUnit::offset)
            .field("points", &FuzzUnit::points)
            .field("target", &FuzzUnit::target)
            .field("partner", &FuzzUnit::partner)
            .field("projectile", &FuzzUnit::projectile);
        // Scenes from a content update also declare their screens' widgets.
        engine::ui::registerUiComponents();
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setUp();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::World world;
    engine::TemplateLibrary library;
    // The nested braces give {"name":"Arrow","components":[{"type":"Unit"}]}, a well-formed
    // template that inputs can refer to.
    library.add("arrow", nlohmann::json{{"name", "Arrow"}, {"components", {{{"type", "Unit"}}}}});
    // The input is registered under its own name too, so a text that refers to "input" refers to
    // itself.
    library.addText("input", std::string(text));
    auto resolver = library.resolver();

    if (auto t = engine::Template::parse(text, "input", resolver); t.ok()) {
        engine::Object& copy = world.instantiate(**t);
        world.step(0.02f);
        // Copies the live object, already stepped once, where the call above built from the parsed
        // template.
        engine::Object::instantiate(copy);
        world.step(0.02f);
    }

    // With false as the last argument, malformed text gives a discarded value instead of throwing.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded()) {
        world.scenes().setTemplateResolver(resolver);
        // Counted here because the template part may already have added objects: if it left 2, a
        // failed load must still leave 2, not 0.
        const std::size_t before = world.objectCount();
        auto scene = world.scenes().loadSceneFromJson(doc, "input", engine::LoadSceneMode::Additive);
        if (!scene.ok() && world.objectCount() != before) __builtin_trap();  // half-built scene left behind
        world.step(0.02f);
    }
    return 0;
}
