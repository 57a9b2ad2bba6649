#pragma once
// The shipped spell templates for tests and benchmarks of spells in a battle: every template
// of assets/templates/spells read as the game reads it, put in an asset cache the engine
// never starts (a started cache would load the catalog), and raise gold's mine maker pointed
// at the battle's own mines.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/control/game_controller.h"
#include "battle/control/mines.h"
#include "battle/kinds/spells/gold_spells.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/world.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall::testing_support {

struct ShippedSpells {
    std::vector<engine::TemplateRef> templates;
    std::vector<std::string> componentTypes;  // each template's first component, as written
    std::vector<std::string> errors;  // templates that did not read
};

inline std::string ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Templates that a spell template names by catalog address ("Assets/Resources_moved/<path>"),
// read from assets/templates; each read once.
inline engine::Result<engine::TemplateRef> ResolveShippedTemplate(std::string_view address) {
    static std::map<std::string, engine::TemplateRef, std::less<>> cache;
    if (auto it = cache.find(address); it != cache.end()) return it->second;
    constexpr std::string_view kPrefix = "Assets/Resources_moved/";
    std::string path(address);
    if (path.rfind(kPrefix, 0) == 0) path = path.substr(kPrefix.size());
    if (std::filesystem::path(path).extension() != ".template") path += ".template";
    const auto file = std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates" / path;
    if (!std::filesystem::exists(file)) return engine::fail(std::string(address) + ": no such template");
    auto parsed = engine::Template::parse(ReadTextFile(file), file.string(), ResolveShippedTemplate);
    if (!parsed) return parsed;
    cache.emplace(std::string(address), *parsed);
    return *parsed;
}

inline engine::TemplateRef ReadSpellTemplate(const std::filesystem::path& file, std::string* error) {
    auto parsed = engine::Template::parse(ReadTextFile(file), file.stem().string(), ResolveShippedTemplate);
    if (!parsed) {
        if (error) *error = file.filename().string() + ": " + parsed.error();
        return nullptr;
    }
    return *parsed;
}

// Every shipped spell template but the test marker, in file-name order.
inline ShippedSpells ReadShippedSpells() {
    ShippedSpells out;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ARDENFALL_SOURCE_DIR) + "/assets/templates/spells"))
        if (e.path().extension() == ".template" && e.path().stem() != "MarkerSpell") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string error;
        engine::TemplateRef t = ReadSpellTemplate(f, &error);
        if (!t) {
            out.errors.push_back(error);
            continue;
        }
        std::ifstream in(f);
        const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        std::string type;
        if (doc.is_object() && doc.contains("components") && !doc["components"].empty())
            type = doc["components"][0].value("type", "");
        out.templates.push_back(std::move(t));
        out.componentTypes.push_back(type);
    }
    return out;
}

// The templates as the battle's spell cache, for the scope's life.
class SpellCacheScope {
public:
    SpellCacheScope(engine::World& world, std::vector<engine::TemplateRef> templates) : templates_(std::move(templates)) {
        engine::Object& o = world.createObject("AssetCache");
        o.setActive(false);
        cache_ = &o.addComponent<AssetCache>();
        for (const auto& t : templates_) cache_->_spells.push_back(&const_cast<engine::Object&>(t->root()));
        cache_->spellsLoaded = true;
        AssetCache::_instance = cache_;
    }
    ~SpellCacheScope() {
        if (AssetCache::_instance == cache_) AssetCache::_instance = nullptr;
    }
    SpellCacheScope(const SpellCacheScope&) = delete;
    SpellCacheScope& operator=(const SpellCacheScope&) = delete;

private:
    std::vector<engine::TemplateRef> templates_;
    AssetCache* cache_ = nullptr;
};

// Raise gold makes its mines with the controller's Mines while the scope lives.
class MineMakerScope {
public:
    explicit MineMakerScope(GameController* controller) {
        RaiseGold::createMine = [controller](engine::Vec3 at, std::function<void(Mine*)> made) {
            if (controller && controller->Mines()) controller->Mines()->CreateMine(at, std::move(made));
        };
    }
    ~MineMakerScope() { RaiseGold::createMine = nullptr; }
    MineMakerScope(const MineMakerScope&) = delete;
    MineMakerScope& operator=(const MineMakerScope&) = delete;
};

}  // namespace ardenfall::testing_support
