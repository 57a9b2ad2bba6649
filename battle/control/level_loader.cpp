#include "battle/control/level_loader.h"

#include "battle/control/game_controller.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/template.h"
#include "progress/ports/progress_port.h"
#include "startup/aa.h"

namespace ardenfall {

Level::TemplateSource LevelLoader::source;

namespace {

const engine::ResetRegistrar kReset("level loader", [] { LevelLoader::Reset(); });

}  // namespace

std::string LevelLoader::LevelPath(const std::string& levelToLoad) {
    // Campaign level 3 is played as its archer tutorial.
    const std::string name = levelToLoad == "Level3" ? "Level3RodurivuTutorial" : levelToLoad;
    return "levels/" + name;
}

bool LevelLoader::LoadLevelPrefab(const std::string& levelToLoad) {
    // Whatever happens, the previous level is no longer what is loaded: a failed load must
    // not leave the player fighting it.
    _levelGo = nullptr;
    _level = nullptr;
    lastError_.clear();
    if (levelToLoad.empty()) return false;
    if (levelToLoad == "Level3") Progress().ChooseLevel3Strategy();
    const std::string path = LevelPath(levelToLoad);
    std::shared_ptr<const engine::Template> found =
        source ? source(path) : AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(path));
    Level* level = found ? found->root().getComponent<Level>() : nullptr;
    if (!level) {
        lastError_ = found ? "level " + levelToLoad + " has no Level" : "level " + levelToLoad + " not found";
        engine::logger("battle")->error("{}", lastError_);
        return false;
    }
    _levelGo = std::move(found);
    _level = level;
    return true;
}

void LevelLoader::Reset() {
    _levelGo = nullptr;
    _level = nullptr;
    _personality = nullptr;
    lastError_.clear();
    GameController::LevelPrefabToLoad = nullptr;
    GameController::PersonalityToLoad = nullptr;
}

bool LevelLoader::SetLevelToLoad(const std::string& levelToLoad, Personality* personality) {
    const bool ok = LoadLevelPrefab(levelToLoad.empty() ? std::string(kDefaultLevel) : levelToLoad);
    _personality = ok ? personality : nullptr;
    GameController::LevelPrefabToLoad = _level;
    GameController::PersonalityToLoad = _personality;
    return ok;
}

bool LevelLoader::LoadDefaultLevelPrefab() {
    const bool ok = LoadLevelPrefab(kDefaultLevel);
    _personality = nullptr;
    GameController::PersonalityToLoad = nullptr;
    GameController::LevelPrefabToLoad = _level;
    return ok;
}

}  // namespace ardenfall
