#include "modes/campaign/sunset_levels.h"

#include <algorithm>

#include "battle/control/game_background_music.h"
#include "battle/control/game_controller.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace ardenfall {

namespace {

GameController* Controller() { return GameController::Instance; }

}  // namespace

SunsetLevel::SunsetLevel(const SunsetLevel& other) : Level(other), timeForSunToSet(other.timeForSunToSet) {
    sky.sunSetPositionY = other.sky.sunSetPositionY;
}

void SunsetLevel::awake() {
    Level::awake();
    *alive_ = true;
}

void SunsetLevel::onDestroy() {
    *alive_ = false;
    Level::onDestroy();
}

void SunsetLevel::LoadBackground() {
    Level::LoadBackground();
    sky.Load(alive_);
}

void SunsetLevel::DestroyBackground() {
    Level::DestroyBackground();
    sky.Destroy();
}

bool SunsetLevel::FriendlyStatueFell() {
    const GameController* gc = Controller();
    return gc && gc->FriendlyTeam && gc->FriendlyTeam->statue && gc->FriendlyTeam->statue->IsDead();
}

void SunsetLevel::FrameStep() {
    const GameController* gc = Controller();
    if (!gc || !gc->inited()) return;
    Level::FrameStep();
    if (gc->WinningTeam) return;
    timeElapsed += world().time().deltaTime();
    sky.Place(timeElapsed, timeForSunToSet);
    OrderEnemy();
}

// --- the last ambush

void LastAmbushLevel::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("LastAmbushLevel")) return;
    registry.add<LastAmbushLevel>("LastAmbushLevel").base<Level>().field("timeForSunToSet", &LastAmbushLevel::timeForSunToSet);
}

void LastAmbushLevel::OrderEnemy() {
    if (GameController* gc = Controller(); gc && gc->EnemyTeam) {
        gc->EnemyTeam->Attack(1, {}, true);
        _hasStartedAttacking = true;
    }
}

void LastAmbushLevel::UpdateWinCondition() {
    GameController* gc = Controller();
    if (!gc || !gc->canStart || gc->WinningTeam) return;
    if (FriendlyStatueFell()) return gc->Lose();
    // Workers and the statue do not hold the field: only soldiers count.
    if (AfterSunset() && gc->EnemyTeam && gc->EnemyTeam->militaryPopulation == 0) gc->Win();
}

// --- the counter

void ZazevovaroCounterLevel::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("ZazevovaroCounterLevel")) return;
    registry.add<ZazevovaroCounterLevel>("ZazevovaroCounterLevel")
        .base<Level>()
        .field("timeForSunToSet", &ZazevovaroCounterLevel::timeForSunToSet);
}

void ZazevovaroCounterLevel::start() {
    timeElapsed = 0.0f;
    if (GameBackgroundMusic* music = GameBackgroundMusic::Instance; music && music->_backgroundMusic)
        music->_backgroundMusic->setLoop(false);
}

void ZazevovaroCounterLevel::OrderEnemy() {
    GameController* gc = Controller();
    if (!gc || !gc->EnemyTeam) return;
    Team& enemy = *gc->EnemyTeam;
    if (enemy.lastTeamDamagedTime > 0.0f) hasBeenAgroed = true;
    if (AfterSunset() || hasBeenAgroed) {
        enemy.Attack(1, {}, true);
        _hasStartedAttacking = true;
    } else {
        enemy.Defend(1, {}, true);
    }
}

bool ZazevovaroCounterLevel::EnemyGroupDue() const {
    const TeamVariables* vars = enemyTeam;
    if (!vars) return false;
    return std::any_of(vars->spawnGroups.begin(), vars->spawnGroups.end(),
                       [](const SpawnGroup& g) { return !g.hasSpawned; });
}

void ZazevovaroCounterLevel::UpdateWinCondition() {
    GameController* gc = Controller();
    if (!gc || !gc->canStart || gc->WinningTeam) return;
    if (FriendlyStatueFell()) return gc->Lose();
    if (gc->EnemyTeam && gc->EnemyTeam->militaryPopulation == 0 && !EnemyGroupDue()) gc->Win();
}

}  // namespace ardenfall
