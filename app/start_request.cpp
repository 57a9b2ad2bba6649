#include "app/start_request.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/root/game_wiring.h"
#include "app/root/watching.h"
#include "battle/ai/roster_side_ai.h"
#include "battle/control/fight_back_match_level.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/match/fight_back_read.h"
#include "battle/core/match/game_mode_type.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "frontend/main_menu.h"
#include "frontend/scene_change.h"
#include "online/levels/match_rules.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "startup/cache/asset_cache.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"

namespace ardenfall {

namespace {

// What --watch plays when no level is named.
constexpr const char* kWatchLevel = "Level1";
// What --match plays: the match level of the normal rule set, or of the tower one.
constexpr const char* kNormalMatchLevel = "match/MatchNormalLevel";
constexpr const char* kTowerMatchLevel = "match/MatchLevel";
// What --watch --roster plays when no level is named.
constexpr const char* kRosterLevel = "RosterLevel";

std::optional<LevelMode> MatchModeOfLevel(const std::string& level) {
    if (level.empty() || level == kNormalMatchLevel) return LevelMode::NORMAL;
    if (level == kTowerMatchLevel) return LevelMode::TOWER;
    return std::nullopt;
}

// A record's text from a file (a replay kept or shared as a file); none when `path` names no
// file. Read no further than a record may be long: the reader refuses what is longer.
std::optional<std::string> RecordFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string text(FightBackLimits{}.maxTextBytes + 1, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

// Reads the replay (a stored one by id or "latest", or a record file) and leaves it, its rule
// set and its level for the main menu to start.
engine::Status PrepareReplay(const std::string& id) {
    if (!FightBack::store) return engine::fail("no preferences store to read replays from");
    const std::optional<std::string> file = RecordFile(id);
    FightBackRead read = file ? ReadFightBack(*file) : ReadStoredFightBack(*FightBack::store, id);
    if (!read.record) return engine::fail(read.problem);
    const std::string level = FightBackMatchLevel::LevelFor(read.record->levelMode);
    if (level.empty())
        return engine::fail("replays of rule set " + std::to_string(read.record->levelMode) + " cannot be played yet");
    MatchConfig::instance().levelMode = static_cast<LevelMode>(read.record->levelMode);
    FightBackMatchLevel::fightBack = std::move(*read.record);
    MainMenu::levelOnStart = level;
    return {};
}

// Gives both sides of each battle that starts the roster plan, once the level made their AIs.
void InstallRosterSides() {
    Level* level = Level::Instance;
    GameController* gc = GameController::Instance;
    if (!level || !gc || !gc->FriendlyTeam || !gc->EnemyTeam || !level->friendlyAi || !level->enemyAi) return;
    if (dynamic_cast<roster::RosterSideAi*>(level->enemyAi)) return;
    const std::vector<const Unit*>* prefabs = AssetCache::UnitPrefabsList();
    if (!prefabs) return;
    // The fighting kinds are the unit templates the asset cache loaded, so a kind that gains
    // a template joins without a change here.
    std::vector<UnitType> kinds;
    for (const Unit* u : *prefabs)
        if (u) kinds.push_back(u->prefabType);
    const roster::Roster r = roster::RosterOf(kinds);
    const std::vector<UnitType>& fighters = r.fighters;
    if (fighters.empty()) return;
    // Both sides keep building while the watcher looks; they start half the roster apart, so
    // both ends of it are on the field early.
    roster::RosterPlan plan;
    plan.attackAt = 30.0f;
    plan.buildUntil = 1.0e9f;
    level->SetTeamAi(gc->FriendlyTeam, std::make_unique<roster::RosterSideAi>(gc->FriendlyTeam, fighters, plan));
    plan.firstFighter = fighters.size() / 2;
    level->SetTeamAi(gc->EnemyTeam, std::make_unique<roster::RosterSideAi>(gc->EnemyTeam, fighters, plan));
    engine::logger("battle")->info("watch: both sides build the roster of {} kinds", fighters.size());
}

}  // namespace

int BeginGame(const LoopOptions& options, GameSettings& gameSettings, engine::World& world,
              std::unique_ptr<GameSession>& game) {
    ardenfall::InstallGameWiring();  // done by main already; a start is never half wired
    MainMenu::levelOnStart = options.level;
    sceneOnStart = options.scene;
    if (options.watch) {
        StartWatching(gameSettings);
        if (MainMenu::levelOnStart.empty()) MainMenu::levelOnStart = options.roster ? kRosterLevel : kWatchLevel;
    }
    // A match level named by --level is played as a loop-back match too.
    if (options.match || (!options.level.empty() && MatchModeOfLevel(options.level))) {
        // The battle controller plays the rule set's match level; --level picks the rule set.
        const std::optional<LevelMode> mode = MatchModeOfLevel(options.level);
        if (!mode) {
            std::fprintf(stderr, "ardenfall: --match plays %s or %s, not %s\n", kNormalMatchLevel, kTowerMatchLevel,
                         options.level.c_str());
            return 2;
        }
        MatchConfig::instance().levelMode = *mode;
        LoopBackMatch::requested = true;
        MainMenu::levelOnStart = options.level.empty() ? kNormalMatchLevel : options.level;
    }
    game = ardenfall::startGame(world, gameSettings.startOptions());
    if (LoopBackMatch::requested) {
        // The rules a room's owner with this profile's fight count would choose.
        const MatchRules rules = MatchRulesFor(MatchConfig::instance().levelMode, MatchData::Instance().fightTimes);
        LoopBackMatch::rules = {rules.map, rules.shouldOpenTimeController, rules.timeControllerGold,
                                rules.timeControllerTime};
    }
    if (!options.replay.empty()) {
        if (auto prepared = PrepareReplay(options.replay); !prepared) {
            std::fprintf(stderr, "ardenfall: --replay %s: %s\n", options.replay.c_str(), prepared.error().c_str());
            return 2;
        }
    }
    return 0;
}

void AfterFrame(const LoopOptions& options) {
    if (options.watch && options.roster) InstallRosterSides();
}

}  // namespace ardenfall
