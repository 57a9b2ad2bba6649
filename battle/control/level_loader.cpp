/*
 * Turns a level name into a template path, loads the template and records the result on the
 * current Battle, which holds all the loader's state except the template source. LoadLevelPrefab
 * does the work; the two setters wrap it and then decide the personality, and the getters read
 * back what was left. Each load first clears the earlier level, so after a failure LoadLevel gives
 * null.
 */
#include "battle/control/level_loader.h"

#include <string_view>

#include "battle/control/game_controller.h"
#include "battle/core/battle.h"
#include "battle/ports/progress_port.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "startup/aa.h"

namespace ardenfall {

Level::TemplateSource LevelLoader::source;

namespace {

// Hooks Reset into the engine's reset registry; the template source is not among the things Reset
// clears.
const engine::ResetRegistrar kReset("level loader", [] { LevelLoader::Reset(); });

}  // namespace

std::string LevelLoader::LevelPath(const std::string& levelToLoad) {
    // Campaign level 3 is played as its archer tutorial.
    const std::string name = levelToLoad == "Level3" ? "Level3RodurivuTutorial" : levelToLoad;
    // The tower map asks for "center tower/N"; its templates are kept as tower/TowerN.
    static constexpr std::string_view kTower = "center tower/";
    // "center tower/12" becomes "levels/tower/Tower12".
    if (name.starts_with(kTower)) return "levels/tower/Tower" + name.substr(kTower.size());
    return "levels/" + name;
}

Level* LevelLoader::LoadLevel() { return Battle::Current().levelToLoad; }
const std::shared_ptr<const engine::Template>& LevelLoader::LevelTemplate() { return Battle::Current().levelTemplate; }
Personality* LevelLoader::LastPersonality() { return Battle::Current().personalityToLoad; }
const std::string& LevelLoader::lastError() { return Battle::Current().levelLoadError; }

bool LevelLoader::LoadLevelPrefab(const std::string& levelToLoad) {
    Battle& battle = Battle::Current();
    // Whatever happens, the previous level is no longer what is loaded: a failed load must
    // not leave the player fighting it.
    battle.levelTemplate = nullptr;
    // A bare pointer into the template, so it must be cleared and replaced together with
    // levelTemplate, which keeps the Level alive.
    battle.levelToLoad = nullptr;
    battle.levelLoadError.clear();
    if (levelToLoad.empty()) return false;
    // Happens before the load, so the strategy is chosen even if the template is then not found.
    if (levelToLoad == "Level3") Progress().ChooseLevel3Strategy();
    const std::string path = LevelPath(levelToLoad);
    std::shared_ptr<const engine::Template> found =
        source ? source(path) : AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(path));
    // The Level belongs to the shared template itself; nothing is instantiated here.
    Level* level = found ? found->root().getComponent<Level>() : nullptr;
    if (!level) {
        battle.levelLoadError = found ? "level " + levelToLoad + " has no Level" : "level " + levelToLoad + " not found";
        engine::logger("battle")->error("{}", battle.levelLoadError);
        return false;
    }
    battle.levelTemplate = std::move(found);
    battle.levelToLoad = level;
    return true;
}

void LevelLoader::Reset() {
    Battle& battle = Battle::Current();
    battle.levelTemplate = nullptr;
    battle.levelToLoad = nullptr;
    battle.personalityToLoad = nullptr;
    battle.levelLoadError.clear();
}

bool LevelLoader::SetLevelToLoad(const std::string& levelToLoad, Personality* personality) {
    const bool ok = LoadLevelPrefab(levelToLoad.empty() ? std::string(kDefaultLevel) : levelToLoad);
    // A failed load drops the personality too, so no opponent is left without a level.
    Battle::Current().personalityToLoad = ok ? personality : nullptr;
    return ok;
}

bool LevelLoader::LoadDefaultLevelPrefab() {
    const bool ok = LoadLevelPrefab(kDefaultLevel);
    Battle::Current().personalityToLoad = nullptr;
    return ok;
}

}  // namespace ardenfall
