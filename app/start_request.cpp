#include "app/start_request.h"

#include <chrono>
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
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/fight_back_read.h"
#include "battle/core/match/game_mode_type.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "frontend/main_menu.h"
#include "frontend/scene_change.h"
#include "online/levels/match_deadless.h"
#include "online/levels/match_rules.h"
#include "online/frame_sync.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "startup/cache/asset_cache.h"
#include "startup/game_settings.h"
#include "startup/game_start.h"

namespace ardenfall {

namespace {

// What --watch plays when no level is named.
constexpr const char* kWatchLevel = "OpenField";
// What --match plays: the match level of the normal rule set, or of the tower one.
constexpr const char* kNormalMatchLevel = "match/MatchNormalLevel";
constexpr const char* kTowerMatchLevel = "match/MatchLevel";
// What --watch --roster plays when no level is named.
constexpr const char* kRosterLevel = "RosterLevel";

// The match level of every rule set.
constexpr struct {
    LevelMode mode;
    const char* level;
} kMatchLevels[] = {
    {LevelMode::TOWER, kTowerMatchLevel},
    {LevelMode::GOLD_RUSH, "match/MatchGoldRushLevel"},
    {LevelMode::BARRICADE, "match/MatchBarricadeLevel"},
    {LevelMode::SUPER_DEATH_MATCH, "match/MatchSuperDeathMatchLevel"},
    {LevelMode::NORMAL, kNormalMatchLevel},
    {LevelMode::DEADLESS, "match/MatchDeadLessLevel"},
    {LevelMode::CORPS, "match/MatchCorpsLevel"},
};

std::optional<LevelMode> MatchModeOfLevel(const std::string& level) {
    if (level.empty()) return LevelMode::NORMAL;
    for (const auto& row : kMatchLevels)
        if (level == row.level) return row.mode;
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

// An online run: the service session once the start-up is in, random matchmaking, then the
// matched match level, whose match loop the relay's frames drive.
enum class OnlineStage { Off, WaitStartUp, Initing, Matching, Playing, Failed };
OnlineStage onlineStage = OnlineStage::Off;
// A refused session is tried again this many times, a few seconds apart, before the run gives up.
constexpr int kInitAttempts = 5;
constexpr int kInitRetryFrames = 120;
int initAttempts = 0;
int initWait = 0;
bool battleSeen = false;
// How long a full room waits for the other device's word before asking again.
constexpr std::chrono::milliseconds kAskAgainAfter{1500};
std::optional<std::chrono::steady_clock::time_point> waitingSince;
// The players of the room to match into.
int onlinePlayers = 2;

const char* MatchLevelOf(LevelMode mode) {
    for (const auto& row : kMatchLevels)
        if (row.mode == mode) return row.level;
    return kNormalMatchLevel;
}

// The friends' room of the co-operative night: "new" makes it, else the code joins it.
std::string coopRoom;

void EnterCoopRoom(MatchConfig& c) {
    c.gameMode = GameMode::WEBSOCKET_CREATE_ROOM;
    c.levelMode = LevelMode::DEADLESS;
    auto joined = [&c](const RoomResult& r) {
        if (r.code != service_code::kOk || !c.room) {
            std::fprintf(stderr, "ardenfall: --coop-room: the relay refused the room (%d %s)\n", r.code,
                         r.message.c_str());
            onlineStage = OnlineStage::Failed;
            return;
        }
        // The room writer keeps the friend battle's modes: only the run is published.
        c.gameMode = GameMode::WEBSOCKET_CREATE_ROOM;
        c.levelMode = LevelMode::DEADLESS;
        c.RoomBack(c.room);
        if (coopRoom == "new") {
            std::printf("online: co-op room code %s\n", r.room.roomCode.c_str());
            std::fflush(stdout);
        } else {
            FrameSync::instance().Onjoin(c.playerId);
        }
    };
    if (coopRoom == "new") c.CreateRoom(joined, 1);
    else c.JoinRoom(coopRoom, joined);
}

int StepOnline() {
    MatchConfig& c = MatchConfig::instance();
    MatchManager& mm = MatchManager::instance();
    switch (onlineStage) {
        case OnlineStage::Off:
        case OnlineStage::Failed: return 0;
        case OnlineStage::WaitStartUp:
            // The profile the session's open id comes from is read by the start-up.
            if (!MainMenu::startInitDone) return 0;
            if (initWait > 0) {
                --initWait;
                return 0;
            }
            ++initAttempts;
            c.Init();
            onlineStage = OnlineStage::Initing;
            return 0;
        case OnlineStage::Initing:
            if (c.isIniting) return 0;
            if (c.isInitSuccess) {
                std::printf("online: session %s, matching\n", c.playerId.c_str());
                std::fflush(stdout);
                onlineStage = OnlineStage::Matching;
                if (!coopRoom.empty()) {
                    EnterCoopRoom(c);
                    return 0;
                }
                c.gameMode = onlinePlayers == 4 ? GameMode::MULTIPLE_MATCH_PLAYER : GameMode::MATCH_PLAYER;
                c.MatchPlayer();
                return 0;
            }
            if (initAttempts >= kInitAttempts) {
                std::fprintf(stderr, "ardenfall: --online: the multiplayer service refused the session\n");
                onlineStage = OnlineStage::Failed;
                return 1;
            }
            initWait = kInitRetryFrames;
            onlineStage = OnlineStage::WaitStartUp;
            return 0;
        case OnlineStage::Matching:
            if (c.isGoGame) {
                // The room is full and its properties agreed: the owner's rule set is ours now.
                c.isGoGame = false;
                mm.isOnMatch = true;
                mm.isDebug = false;
                mm.isFightBack = false;
                const char* level = MatchLevelOf(c.levelMode);
                std::printf("online: matched in room %s as team %d, playing %s\n",
                            c.room ? c.room->RoomId().c_str() : "", static_cast<int>(mm.teamId), level);
                std::fflush(stdout);
                MainMenu::levelOnStart = level;
                onlineStage = OnlineStage::Playing;
                return 0;
            }
            // A matchmaking that timed out or was refused starts again.
            if (coopRoom.empty() && c.state == MatchState::NO_MATCH && !c.room) c.MatchPlayer();
            // A text of the other device can pass before this one listens to the room: while a
            // full room waits, the owner writes the properties again and the guest asks for them.
            if (c.state == MatchState::IN_ROOM && c.room &&
                c.room->Info().players.size() == static_cast<std::size_t>(onlinePlayers)) {
                const auto now = std::chrono::steady_clock::now();
                if (!waitingSince) waitingSince = now;
                if (now - *waitingSince >= kAskAgainAfter) {
                    waitingSince = now;
                    if (c.room->Info().ownerId == c.playerId) {
                        c.SetRoomCustomRoomProperties();
                    } else {
                        c.SendMessage("SET_AGAIN");
                    }
                }
            }
            return 0;
        case OnlineStage::Playing: {
            const GameController* gc = GameController::Instance;
            if (gc) battleSeen = true;
            if (!gc && battleSeen) {
                // The battle scene is gone: the next battle is an offline one again.
                c.CancelRoom();
                mm.Reply(true);
                mm.isDebug = false;
                onlineStage = OnlineStage::Off;
                return 0;
            }
            if (!mm.isOnMatch || mm.isFightBack || !gc || !gc->inited()) return 0;
            // The match level paces its own loop; a level of another kind is paced here.
            if (Level::Instance && Level::Instance->GetGameType() != GameType::MATCH)
                StepMatchLoop(mm, engine_clock::UnscaledDeltaTime(), 1.0f, nullptr);
            return 0;
        }
    }
    return 0;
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
    onlineStage = OnlineStage::Off;
    if (options.online) {
        // --level names the rule set this device offers when it owns the room.
        const std::optional<LevelMode> mode = MatchModeOfLevel(options.level);
        if (!mode) {
            std::fprintf(stderr, "ardenfall: --online plays %s or %s, not %s\n", kNormalMatchLevel, kTowerMatchLevel,
                         options.level.c_str());
            return 2;
        }
        if (!MatchConfig::clientFactory) {
            std::fprintf(stderr, "ardenfall: --online needs a relay address (multiplayer.relayAddress)\n");
            return 2;
        }
        MatchConfig::instance().levelMode = *mode;
        onlinePlayers = options.onlinePlayers;
        coopRoom = options.coopRoom;
        MatchConfig::instance().gameMode =
            onlinePlayers == 4 ? GameMode::MULTIPLE_MATCH_PLAYER : GameMode::MATCH_PLAYER;
        MainMenu::levelOnStart.clear();
        initAttempts = initWait = 0;
        battleSeen = false;
        waitingSince.reset();
        onlineStage = OnlineStage::WaitStartUp;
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

namespace {

// The co-operative night's events as lines, for a driver that compares two devices.
std::size_t coopEventsShown = 0;
const MatchDeadless* coopLevelShown = nullptr;

void PrintCoopEvents() {
    const MatchDeadless* level = MatchDeadless::Current();
    if (level != coopLevelShown) {
        coopLevelShown = level;
        coopEventsShown = 0;
    }
    if (!level) return;
    using Kind = MatchDeadless::Event::Kind;
    for (; coopEventsShown < level->events.size(); ++coopEventsShown) {
        const MatchDeadless::Event& e = level->events[coopEventsShown];
        switch (e.kind) {
            case Kind::Rating: std::printf("coop: frame %d night %d rating %d\n", e.frame, e.b, e.a); break;
            case Kind::Spawn: std::printf("coop: frame %d spawn %d at %d %d\n", e.frame, e.a, e.b, e.c); break;
            case Kind::Lightning:
                std::printf("coop: frame %d lightning at %d from %d to %d\n", e.frame, e.a, e.b, e.c);
                break;
            case Kind::NightWon: std::printf("coop: frame %d night won %d day %d\n", e.frame, e.a, e.b); break;
            case Kind::WallMoved: std::printf("coop: frame %d wall moved to %d\n", e.frame, e.a); break;
            case Kind::PartnerLeft: std::printf("coop: frame %d partner left, %d units taken over\n", e.frame, e.a); break;
        }
    }
    std::fflush(stdout);
}

}  // namespace

int AfterFrame(const LoopOptions& options) {
    if (options.watch && options.roster) InstallRosterSides();
    if (options.headless) PrintCoopEvents();
    return options.online ? StepOnline() : 0;
}

}  // namespace ardenfall
