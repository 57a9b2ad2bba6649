/*
 * Turns saga templates into plain data for the controller. ReadMissionsData copies the calendar
 * component's values, and SetSagaLevelInfo fills one entry of Levels() from a level's template and
 * its translated texts. LoadSagaTemplate finds the templates by address.
 */
#include "modes/saga/missions_assets.h"

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "modes/saga/missions_controller.h"
#include "modes/saga/saga_level.h"
#include "startup/aa.h"
#include "texts/lang_special.h"

namespace ardenfall {

void MissionsDataAsset::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // A second call finds the name registered and leaves the registry as it is.
    if (registry.find("MissionsData")) return;
    registry.add<MissionsDataAsset>("MissionsData")
        .field("startDate", &MissionsDataAsset::startDate)
        .field("numLevels", &MissionsDataAsset::numLevels);
}

std::shared_ptr<const engine::Template> LoadSagaTemplate(const std::string& address) {
    // A set source replaces the loader entirely: it gets the address unconverted, and its empty
    // answer is returned without trying the loader.
    if (MissionsController::templateSource) return MissionsController::templateSource(address);
    return AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(address));
}

bool ReadMissionsData(const std::shared_ptr<const engine::Template>& found, MissionsData& data) {
    const auto* asset = found ? found->root().getComponent<MissionsDataAsset>() : nullptr;
    if (!asset) return false;
    data.startDate = asset->startDate;
    data.numLevels = std::max(0, asset->numLevels);
    // Levels() rebuilds a list only when it is too short, so after a drop from 400 levels to 300
    // the old 400 entries would stay without this.
    data.levels.clear();
    return true;
}

bool MissionsData::SetSagaLevelInfo(std::int32_t levelidx, const std::string& levelname) {
    auto& all = Levels();
    if (levelidx < 0 || levelidx >= static_cast<std::int32_t>(all.size())) return false;
    MissionLevelDataCache& cache = all[static_cast<std::size_t>(levelidx)];
    // The texts, name and index are set before the template is looked up, so they change even when
    // the method then returns false; title, objective and rewards keep their former values in that
    // case.
    cache.description = LangSpecial::GetSagaLevelDescTransMsg(levelname);
    cache.levelName = levelname;
    cache.index = levelidx;
    const auto found = LoadSagaTemplate("levels/saga/" + levelname);
    const auto* level = found ? found->root().getComponent<SagaLevel>() : nullptr;
    if (!level) {
        engine::logger("saga")->warn("the saga level \"{}\" is missing", levelname);
        return false;
    }
    cache.title = LangSpecial::GetSagaLevelTitle(level->title);
    cache.objective = level->Objective();
    cache.rewards = level->rewards;
    cache.upgradePoints = level->upgradePoints;
    cache.shouldUseNoktaris = level->shouldUseNoktaris;
    return true;
}

}  // namespace ardenfall
