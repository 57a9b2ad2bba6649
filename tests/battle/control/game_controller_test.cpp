// The battle's start: offline it lets time run and builds each side's starting units (the
// enemy's extra miners of a standard level last), once however often it is started; a
// match builds nothing there and keeps time still.
//
// The start-up: the level (by the room's rule set online), both sides with their statues,
// readiness by level kind, the start-of-battle presentation and the online start. The frame
// hooks: the one-off actions of a match's first frames, the opening camera pan, the
// alternating side order, the online result step and the pause gesture.
#include "battle/control/game_controller.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/root/game_wiring.h"
#include "battle/control/game_camera.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/unit_unlocked.h"
#include "battle/control/level.h"
#include "battle/control/level_loader.h"
#include "battle/control/mines.h"
#include "battle/core/battle.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/mine.h"
#include "battle/ports/frontend_port.h"
#include "battle/ports/online_port.h"
#include "battle/ports/progress_port.h"
#include "battle/ports/social_port.h"
#include "engine/core/headless_driver.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "platform/prefs/preferences_store.h"
#include "services/publisher_port.h"
#include "services/qv_callback.h"
#include "startup/ardenfall_analytics.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::UnitBattle;

// The side's units' kinds in the order they were built (ids count up with each build; the
// side's own list is kept in formation order).
std::vector<UnitType> KindsOf(const Team& side) {
    // Sorts a copy, so the side's own list keeps its formation order. Units built in the order
    // miner, archer come back in that order whatever places they took in the formation.
    std::vector<const Unit*> built(side.units.begin(), side.units.end());
    std::sort(built.begin(), built.end(), [](const Unit* a, const Unit* b) { return a->id < b->id; });
    std::vector<UnitType> kinds;
    for (const Unit* u : built) kinds.push_back(u->type);
    return kinds;
}

// One level kind with its count of extra miners and the enemy kinds that must result, in build
// order. The friendly side is the same in each case, so it isn't part of the row.
struct PreStartCase {
    Level::LEVEL_TYPE levelType;
    std::int32_t extraMiners;
    std::vector<UnitType> enemy;
};

class GameControllerStart : public testing::TestWithParam<PreStartCase> {};

TEST_P(GameControllerStart, OfflineBuildsTheStartingUnitsOnceAndLetsTimeRun) {
    const PreStartCase& c = GetParam();
    UnitBattle battle;
    battle.friendlyVars.startingUnits = {UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER};
    battle.enemyVars.startingUnits = {UnitType::ZAZEVOVARO};
    battle.level->levelType = c.levelType;
    battle.level->difficultyModifiers.extraMiners = c.extraMiners;
    // Time starts at 0 so that the scale of 1 read after StartGame must come from the start itself
    // and not from the fixture.
    battle.world.time().setTimeScale(0.0f);

    battle.controller->StartGame();
    EXPECT_TRUE(battle.controller->isGameStarted);
    EXPECT_EQ(battle.world.time().timeScale(), 1.0f);
    const std::vector<UnitType> friendly{UnitType::MINER, UnitType::ZAZEVOVARO, UnitType::ARCHER};
    EXPECT_EQ(KindsOf(*battle.friendly), friendly);
    EXPECT_EQ(KindsOf(*battle.enemy), c.enemy);
    for (const Unit* u : battle.friendly->units) EXPECT_EQ(u->teamPlayerId, 1);

    // The start-of-battle scroll and the start-up both start the battle.
    battle.controller->StartGame();
    // PreStartGame is called directly as well as through a second StartGame, since either path
    // could build again. The checks compare the whole list of kinds, so a single repeated unit
    // would make the list longer and fail.
    battle.controller->PreStartGame();
    EXPECT_EQ(KindsOf(*battle.friendly), friendly);
    EXPECT_EQ(KindsOf(*battle.enemy), c.enemy);
    // Starting a battle runs no logic frame: after three start calls the frame counter still
    // stands at 0.
    EXPECT_EQ(battle.controller->frameid, 0);
}

// With 2 extra miners a standard level gives the enemy its own starting unit and then two miners;
// with 0 it gives the starting unit alone. The defence level has the same 2 in its modifiers and
// still gets no miner, which shows that the level kind decides and not the number.
INSTANTIATE_TEST_SUITE_P(
    LevelKinds, GameControllerStart,
    testing::Values(
        PreStartCase{Level::LEVEL_TYPE::STANDARD, 2, {UnitType::ZAZEVOVARO, UnitType::MINER, UnitType::MINER}},
        PreStartCase{Level::LEVEL_TYPE::STANDARD, 0, {UnitType::ZAZEVOVARO}},
        PreStartCase{Level::LEVEL_TYPE::DEFENCE, 2, {UnitType::ZAZEVOVARO}}));

TEST(GameControllerStartInAMatch, BuildsNothingAndKeepsTimeStill) {
    UnitBattle battle;
    battle.friendlyVars.startingUnits = {UnitType::MINER};
    battle.enemyVars.startingUnits = {UnitType::MINER};
    battle.level->difficultyModifiers.extraMiners = 1;
    battle.world.time().setTimeScale(0.0f);
    // The match flag lives on a shared instance, so it is up just for this one call and taken down
    // straight after. The second StartGame further down therefore runs as an offline start.
    MatchManager::instance().isOnMatch = true;
    battle.controller->StartGame();
    MatchManager::instance().isOnMatch = false;
    EXPECT_TRUE(battle.controller->isGameStarted);
    EXPECT_EQ(battle.world.time().timeScale(), 0.0f);
    EXPECT_TRUE(battle.friendly->units.empty());
    EXPECT_TRUE(battle.enemy->units.empty());
    // The pre-start has had its one turn: an offline start later builds nothing either.
    battle.controller->StartGame();
    EXPECT_TRUE(battle.friendly->units.empty());
}


// ---------------------------------------------------------------- recording ports

class RecordingProgress : public ProgressPort {
public:
    // The answers are plain fields that a test sets before the controller asks. The defaults
    // describe a battle outside campaign, saga and tournament, with no bonus level done and the
    // shop closed.
    bool campaign = false, saga = false, tournament = false, finished = false;
    std::int32_t selected = 0, level = 0, finishedLevel = 0;
    std::set<std::int32_t> bonusDone;
    bool shopOpen = false;
    int shopLoads = 0;

    bool IsInCampaignMode() const override { return campaign; }
    bool IsInSagaMode() const override { return saga; }
    bool IsInTournamentMode() const override { return tournament; }
    std::int32_t CampaignMapLevelSelected() const override { return selected; }
    std::int32_t CampaignLevel() const override { return level; }
    std::int32_t CampaignFinishedLevel() const override { return finishedLevel; }
    bool IsCampaignFinished() const override { return finished; }
    bool IsBonusLevelComplete(std::int32_t mapLevel) const override { return bonusDone.count(mapLevel) > 0; }
    void LoadShop() override { ++shopLoads; }
    bool IsShopOpen() const override { return shopOpen; }
};

class RecordingFrontend : public FrontendPort {
public:
    std::vector<std::string> loadings;
    int steps = 0;
    void LoadingResources(const std::string& details, const std::function<void()>& action,
                          const std::function<void()>&) override {
        // The step's name is noted before its action runs, and the action runs inside this call.
        // Whatever the controller hands over as the action is thus done when the call returns, and
        // the tests can check the result right after StartUp. The third argument, another
        // callback, is ignored.
        loadings.push_back(details);
        if (action) action();
    }
    void IncStep() override { ++steps; }
};

class RecordingOnline : public OnlinePort {
public:
    bool socketOpen = false;
    int closes = 0;
    std::optional<OnlineProfile> profile;
    int saves = 0;
    bool HasOpenWebSocket() const override { return socketOpen; }
    void CloseWebSocket() override {
        ++closes;
        socketOpen = false;
    }
    // Hands out a pointer into the optional, or null while no profile is set. Changes the
    // controller makes through it are what a test later reads in the profile field, so the count
    // of saves and the changed values can be checked apart.
    OnlineProfile* Profile() override { return profile ? &*profile : nullptr; }
    void SaveProfile() override { ++saves; }
};

class RecordingSocial : public SocialPort {
public:
    // One change sent to the server, kept with its own copy of the data, so the payload can be
    // compared as a whole after the frames have run.
    struct Call {
        std::int32_t type;
        std::string userId;
        nlohmann::json data;
    };
    std::vector<Call> calls;
    void ChangeServerData(std::int32_t type, const std::string& userId, const nlohmann::json& data) override {
        calls.push_back({type, userId, data});
    }
};

class RecordingPublisher : public PublisherPort {
public:
    using Report = std::tuple<std::int32_t, bool, std::int32_t, bool, std::string>;
    // Reports are kept as whole tuples in the order they arrive. Comparing the list with an
    // expected one checks the values, the order and the number of reports in one go.
    std::vector<Report> reports;
    bool reviewLayout = false;
    bool recorder = false;
    std::vector<ScreenRecording> recordings;
    int bannersHidden = 0;
    void ReportData(std::int32_t id, bool canpreat, std::int32_t forevertype, bool needreportserver,
                    const std::string& remark) override {
        reports.emplace_back(id, canpreat, forevertype, needreportserver, remark);
    }
    bool IsNeedReCheckUI() const override { return reviewLayout; }
    bool HasScreenRecorder() const override { return recorder; }
    void ScreenRecordingLogic(ScreenRecording category) override { recordings.push_back(category); }
    void HideShareBanner() override { ++bannersHidden; }
    std::vector<std::int32_t> battleStates;
    // Keeps the third argument, the state, and drops the other three. A list and not a last value,
    // so that a state reported twice shows up as two entries.
    void ReportBattleState(std::int32_t, std::int32_t, std::int32_t state, std::int32_t) override {
        battleStates.push_back(state);
    }
};

class RecordingTransport : public MatchTransport {
public:
    // The room answers with the normal rule set and a player match unless a test changes these.
    // They have to be set before the controller runs the step that asks for them, which for the
    // level is StartUp.
    LevelMode levelMode = LevelMode::NORMAL;
    GameMode gameMode = GameMode::MATCH_PLAYER;
    std::vector<std::string> messages;
    void SendMessage(const std::string& text) override { messages.push_back(text); }
    GameMode RoomGameMode() const override { return gameMode; }
    LevelMode RoomLevelMode() const override { return levelMode; }
};

// The fakes for one test; the game's own answers come back after it.
struct RecordingPorts {
    // The installed pointers lead to the members below, so this object must outlive whatever asks
    // the ports. The tests that use a scene declare it before the scene: locals are destroyed in
    // reverse order, and the scene goes while the fakes still answer.
    RecordingPorts() {
        InstallProgressPort(&progress);
        InstallFrontendPort(&frontend);
        InstallOnlinePort(&online);
        InstallSocialPort(&social);
        InstallPublisherPort(&publisher);
        InstallMatchTransport(&transport);
    }
    // The fakes are taken out first and the game's own installers run last, so that no null
    // installed later can undo what they put in place. All of this happens while the fakes still
    // exist, because members are destroyed after the destructor's body.
    ~RecordingPorts() {
        InstallFrontendPort(nullptr);
        InstallOnlinePort(nullptr);
        InstallSocialPort(nullptr);
        InstallPublisherPort(nullptr);
        InstallProgressPort(nullptr);
        InstallGamePorts();
        InstallGameOnlinePort();
        InstallGameMatchTransport();
    }
    // Copying is ruled out because the installed pointers name the members of this one object. A
    // copy's destructor would also take the fakes out while the first object is still in use.
    RecordingPorts(const RecordingPorts&) = delete;
    RecordingPorts& operator=(const RecordingPorts&) = delete;

    RecordingProgress progress;
    RecordingFrontend frontend;
    RecordingOnline online;
    RecordingSocial social;
    RecordingPublisher publisher;
    RecordingTransport transport;
};

// ---------------------------------------------------------------- the scene

// Counts the result steps and the leaving of a replay.
class RecordingController : public GameController {
public:
    int wins = 0, losses = 0, quits = 0;
    void DelayedWin() override { ++wins; }
    void DelayedLose() override { ++losses; }
    void Quit() override { ++quits; }
};

// Stands in for a HUD button's animator.
class StubAnimator : public engine::Component {};

// The game's templates by catalog address ("levels/x", "structures/x", ...), read from
// assets/templates; null when there is no such file.
std::shared_ptr<const engine::Template> Shipped(std::string_view address) {
    // The cache lasts for the process, so a template is read and parsed once and later scenes
    // share it. Failures aren't stored: an address without a file is looked up again each time it
    // is asked for.
    static std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>> cache;
    std::string key(address);
    const std::string prefix = "Assets/Resources_moved/";
    // Brings the ways of writing an address down to one key, so they share one cache entry. For
    // example "Assets/Resources_moved/levels/Level6.template" loses its prefix and then its ending
    // and becomes "levels/Level6". The rfind call with position 0 is a test for the start of the
    // string.
    if (key.rfind(prefix, 0) == 0) key = key.substr(prefix.size());
    const std::string ext = ".template";
    // The key must be longer than the ending, so the subtraction can't go below zero and a key
    // made of the ending alone isn't cut down to nothing.
    if (key.size() > ext.size() && key.compare(key.size() - ext.size(), ext.size(), ext) == 0)
        key.resize(key.size() - ext.size());
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::ifstream in(std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets/templates" / (key + ext), std::ios::binary);
    // A missing file gives null without failing the test, since one test asks for an unknown
    // address on purpose. A file that exists but doesn't parse is different: it fails the test
    // below with the parser's message and then gives null.
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    // References inside a template come back through Shipped, so nested templates go through the
    // same key clean-up and the same cache. One that can't be found becomes an error naming its
    // address instead of a null reference.
    const engine::TemplateResolver resolver = [](std::string_view a) -> engine::Result<engine::TemplateRef> {
        if (auto t = Shipped(a)) return t;
        return engine::fail(std::string(a) + ": no such template");
    };
    auto parsed = engine::Template::parse(text.str(), key, resolver);
    EXPECT_TRUE(parsed) << (parsed ? "" : parsed.error());
    if (!parsed) return nullptr;
    cache.emplace(key, *parsed);
    return *parsed;
}

// 1280 x 720 target, orthographic size 3: a visible width of 10.667.
constexpr float kScreenWidth = 2.0f * 3.0f * 1280.0f / 720.0f;

// A battle scene: the fixture's battle under a recording controller, screen edges whose
// colliders span x -42..-40 and 40..43, the battle camera, and a HUD with its scroll,
// panels, spell bar, stance buttons and pause menu (all hidden). The fixture's sides and a
// sandbox level stay unless the scene is a bare one, which the start-up fills itself.
class ControllerScene : public testing_support::UnitBattle {
public:
    // Sides keeps the fixture's two teams and its level, for tests that drive the frame hooks
    // directly. Bare takes them away, for tests that call StartUp and check what it creates.
    enum class Contents { Sides, Bare };

    explicit ControllerScene(testing_support::BattleMode mode, Contents contents = Contents::Sides)
        : UnitBattle(mode) {
        Level::registerComponents();
        // Notes the address as it was asked for, before levelsByAddress swaps it, so a test can
        // check the controller's choice of level while a small fixture level is what gets loaded.
        // The lambda holds this scene's address, which is why the destructor has to take it out
        // again.
        LevelLoader::source = [this](const std::string& address) {
            requested.push_back(address);
            auto it = levelsByAddress.find(address);
            return Shipped(it != levelsByAddress.end() ? it->second : address);
        };
        // Wall templates have a source of their own that notes nothing, so the list of requested
        // addresses holds what the level loader asked for and no walls.
        Level::wallSource = [](const std::string& address) { return Shipped(address); };

        // Swaps the fixture's controller for the recording one on the pools' object. The old one
        // is destroyed at once and not at the end of a frame, so no second controller is left
        // beside it when the test begins. The fixture's pointer is moved over as well, because the
        // tests reach the controller through it.
        GameController* plain = controller;
        recording = &pools->gameObject().addComponent<RecordingController>();
        engine::Object::destroyImmediate(plain);
        controller = recording;
        if (contents == Contents::Bare) {
            // The team pointers are cleared before the level goes, so the controller starts with
            // neither sides nor level and StartUp has to supply both.
            controller->FriendlyTeam = controller->EnemyTeam = nullptr;
            engine::Object::destroyImmediate(level);
            level = nullptr;
        } else {
            level->levelType = Level::LEVEL_TYPE::SANDBOX;
        }

        // The position is the collider's centre, so the edges follow from half the width. Left:
        // -41 with width 2 gives -42 to -40. Right: 41.5 with width 3 gives 40 to 43. The widths
        // differ on purpose in effect: the middle between the outer edges is 0.5 and not 0, so a
        // camera left at 0 can be told from one that was centred.
        controller->screenEdgeLeft = &Edge("screenEdgeLeft", -41.0f, 2.0f);
        controller->screenEdgeRight = &Edge("screenEdgeRight", 41.5f, 3.0f);

        engine::Object& view = world.createObject("Main Camera");
        view.transform().setPosition({0.0f, 0.0f, -10.0f});
        auto& lens = view.addComponent<engine::Camera>();
        // An orthographic size is half the visible height, so 3 shows 6 units from top to bottom.
        // With a 1280 by 720 target that makes 6 * 1280 / 720 = 10.667 units across.
        lens.orthographicSize = 3.0f;
        lens.setTargetSize({1280.0f, 720.0f});
        camera = &view.addComponent<GameCamera>();
        // The lens is sized and handed over before start() is called by hand, so the battle camera
        // begins with its final view size.
        camera->camera = &lens;
        camera->start();

        engine::Object& hudObject = world.createObject("Hud");
        hud = &hudObject.addComponent<Hud>();
        hud->startOfGameScroll = &Hidden("startOfGameScroll");
        hud->levelObjective.object = &Hidden("levelObjectivePanel");
        hud->matchLoading.object = &Hidden("matchLoading");
        hud->inventoryHud = &Hidden("inventoryHud");
        hud->pauseMenu = &Hidden("pauseMenu");
        // Each stance button gets an object and an animator of its own. The stub has no behaviour;
        // its enabled flag is what the opening-pan test reads for the mirrored side.
        for (HudStanceButton* button : {&hud->attackButton, &hud->towerAttackButton, &hud->garrisonButton}) {
            button->object = &world.createObject("stanceButton");
            button->animator = &button->object->addComponent<StubAnimator>();
        }
        // Tests with ready sides skip StartUp, so the camera and the HUD are handed to the
        // controller here. In a bare scene they stay unset, and the start-up test checks that the
        // controller finds them itself.
        if (contents == Contents::Sides) {
            controller->gameCamera = camera;
            controller->hud = hud;
        }
    }

    // Runs before the fixture's own destructor. The level source refers to this object and has to
    // be gone before the object is, or the next load would call into a destroyed scene. The
    // loader's reset keeps a level handed over in one test from reaching the next.
    ~ControllerScene() {
        LevelLoader::source = nullptr;
        Level::wallSource = nullptr;
        LevelLoader::Reset();
    }

    // Plays the level at a catalog address when the loader asks for `levelsByAddress` keys.
    std::map<std::string, std::string> levelsByAddress;
    // Collects requests from the moment the scene exists, including the one SetLevelToLoad causes.
    // Tests that want to see StartUp's requests alone clear it just before calling StartUp.
    std::vector<std::string> requested;

    RecordingController* recording = nullptr;
    GameCamera* camera = nullptr;
    Hud* hud = nullptr;

private:
    // The collider is 20 units high and centred on the object; it is the width that matters for
    // the camera and the opening pan.
    engine::Object& Edge(const char* name, float x, float width) {
        engine::Object& edge = world.createObject(name);
        edge.transform().setPosition({x, 0.0f, 0.0f});
        edge.addComponent<engine::BoxCollider2D>().setSize({width, 20.0f});
        return edge;
    }
    engine::Object& Hidden(const char* name) {
        engine::Object& o = world.createObject(name);
        o.setActive(false);
        return o;
    }
};

using testing_support::BattleMode;

// ---------------------------------------------------------------- start-up

struct ReadyCase {
    // Which statues must exist is kept apart from whether they are shown. In the last-man-standing
    // case both statues exist and are inactive, so a check for existence alone would not tell it
    // from a standard level.
    const char* level;
    bool friendlyStatue;
    bool enemyStatue;
    bool statuesShown;
};

class GameControllerStartUp : public testing::TestWithParam<ReadyCase> {};

// Every level kind becomes ready with exactly the statues it plays with; the statues get
// the level's health, the sides their castles, walls and each other, and the battle waits
// for the start-of-battle scroll with time standing still and no unit built.
TEST_P(GameControllerStartUp, IsReadyWithTheStatuesTheLevelKindPlaysWith) {
    const ReadyCase& c = GetParam();
    RecordingPorts ports;
    ControllerScene scene(BattleMode::Offline, ControllerScene::Contents::Bare);
    // The scene must be built first, since its constructor installs the source the loader reads
    // from. The assertion stops the test here with the loader's own message, because without a
    // level the checks below would fail for the wrong reason.
    ASSERT_TRUE(LevelLoader::SetLevelToLoad(c.level, nullptr)) << LevelLoader::lastError();
    // Time runs before the start-up, so the paused state checked further down must have been
    // brought about by StartUp.
    scene.world.time().setTimeScale(1.0f);

    scene.controller->StartUp();
    GameController& gc = *scene.controller;
    EXPECT_EQ(gc.gameCamera, scene.camera);
    EXPECT_EQ(gc.hud, scene.hud);
    ASSERT_NE(gc.Mines(), nullptr);
    ASSERT_NE(gc.barricades, nullptr);
    // The whole list is compared, so the start-up may open one loading step and no more. The step
    // count of 1 shows that it also got to the end of it.
    EXPECT_EQ(ports.frontend.loadings, std::vector<std::string>{"game prepare start"});
    EXPECT_EQ(ports.frontend.steps, 1);
    EXPECT_EQ(ports.progress.shopLoads, 1);
    EXPECT_EQ(ports.publisher.bannersHidden, 1);

    ASSERT_TRUE(gc.canStart);
    EXPECT_TRUE(gc.inited());
    ASSERT_NE(gc.FriendlyTeam, nullptr);
    ASSERT_NE(gc.EnemyTeam, nullptr);
    EXPECT_EQ(gc.FriendlyTeam->direction, 1);
    EXPECT_EQ(gc.EnemyTeam->direction, -1);
    EXPECT_EQ(gc.FriendlyTeam->castle, gc.screenEdgeLeft);
    EXPECT_EQ(gc.EnemyTeam->castle, gc.screenEdgeRight);
    EXPECT_EQ(gc.FriendlyTeam->enemyTeam, gc.EnemyTeam);
    EXPECT_EQ(gc.EnemyTeam->enemyTeam, gc.FriendlyTeam);
    EXPECT_NE(gc.FriendlyTeam->wall, nullptr);
    EXPECT_NE(gc.EnemyTeam->wall, nullptr);
    // Compares two truths and not a pointer, so the case fails both when a statue is missing and
    // when one is left over. A defence level, for example, must have the friendly statue and must
    // not have the enemy's.
    EXPECT_EQ(gc.FriendlyTeam->statue != nullptr, c.friendlyStatue);
    EXPECT_EQ(gc.EnemyTeam->statue != nullptr, c.enemyStatue);
    for (Team* side : {gc.FriendlyTeam, gc.EnemyTeam}) {
        if (!side->statue) continue;
        EXPECT_EQ(side->statue->maxHealth, 1100.0f);
        EXPECT_EQ(side->statue->gameObject().activeSelf(), c.statuesShown);
    }

    // The scroll is up: the battle waits for it.
    EXPECT_TRUE(scene.hud->startOfGameScroll->activeSelf());
    EXPECT_FALSE(gc.HasStarted());
    EXPECT_TRUE(gc.IsPaused());
    // A statue is itself an entry in its side's unit list. Before the start a side with a statue
    // therefore counts 1 and a side without one counts 0; after the start the count must be higher
    // than that, which shows that the starting units came with StartGame and not earlier.
    EXPECT_EQ(gc.FriendlyTeam->units.size(), c.friendlyStatue ? 1u : 0u);
    // Closing it starts the battle.
    gc.StartGame();
    EXPECT_TRUE(gc.HasStarted());
    EXPECT_FALSE(gc.IsPaused());
    EXPECT_GT(gc.FriendlyTeam->units.size(), c.friendlyStatue ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(LevelKinds, GameControllerStartUp,
                         testing::Values(ReadyCase{"fixtures/StandardLevel", true, true, true},
                                         ReadyCase{"fixtures/ArenaLevel", true, true, true},
                                         ReadyCase{"fixtures/DefenceLevel", true, false, true},
                                         ReadyCase{"fixtures/AttackLevel", false, true, true},
                                         ReadyCase{"fixtures/SandboxLevel", false, false, true},
                                         ReadyCase{"fixtures/LastManStandingLevel", true, true, false}),
                         [](const testing::TestParamInfo<ReadyCase>& i) {
                             // Test names may not contain a slash, so the folder is cut off:
                             // "fixtures/ArenaLevel" is listed as ArenaLevel.
                             return std::string(i.param.level).substr(std::string("fixtures/").size());
                         });

TEST(GameControllerStartUpFailure, ALevelThatDoesNotLoadLeavesTheBattleWaiting) {
    RecordingPorts ports;
    ControllerScene scene(BattleMode::Offline, ControllerScene::Contents::Bare);
    // Nothing handed over and the default level is unknown to this scene's catalog.
    scene.levelsByAddress["levels/Level3RodurivuTutorial"] = "levels/none";
    // The handed-over level is reached through a static function that returns a reference, so it
    // can still hold one from earlier. Clearing it sends StartUp to the default level, which the
    // line above points at an address with no template.
    GameController::LevelPrefabToLoad() = nullptr;
    scene.controller->StartUp();
    EXPECT_FALSE(scene.controller->canStart);
    EXPECT_FALSE(scene.controller->inited());
    EXPECT_EQ(scene.controller->FriendlyTeam, nullptr);
    // The loading step is not counted as done when the level fails, and no side has been created
    // by then. A later change that moves the count ahead of the level load would show here.
    EXPECT_EQ(ports.frontend.steps, 0);
}

// One mode with what it must show. The objective serves as two checks: an empty text means that
// the panel must stay hidden, any other text means that the panel must be active and carry exactly
// that text.
struct PresentationCase {
    const char* name;
    bool saga, tournament, reviewLayout;
    bool scrollShown;
    const char* objective;  // "" for the panel left hidden
};

class GameControllerPresentation : public testing::TestWithParam<PresentationCase> {};

// The scroll holds the battle back; saga, tournament and the review build start at once,
// saga with its goal shown.
TEST_P(GameControllerPresentation, ShowsTheScrollOrStartsAtOnce) {
    const PresentationCase& c = GetParam();
    RecordingPorts ports;
    ports.progress.saga = c.saga;
    ports.progress.tournament = c.tournament;
    ports.publisher.reviewLayout = c.reviewLayout;
    ControllerScene scene(BattleMode::Offline, ControllerScene::Contents::Bare);
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/StandardLevel", nullptr));
    scene.controller->StartUp();
    EXPECT_EQ(scene.hud->startOfGameScroll->activeSelf(), c.scrollShown);
    // Scroll, start and pause hang together: with the scroll up the battle has not started and is
    // paused, without it the battle has started and time runs. Checking all three catches a battle
    // that starts behind an open scroll.
    EXPECT_EQ(scene.controller->HasStarted(), !c.scrollShown);
    EXPECT_EQ(scene.controller->IsPaused(), c.scrollShown);
    EXPECT_EQ(scene.hud->levelObjective.IsActive(), *c.objective != '\0');
    if (*c.objective) {
        EXPECT_EQ(scene.hud->levelObjective.text, c.objective);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GameControllerPresentation,
    testing::Values(PresentationCase{"campaign", false, false, false, true, ""},
                    PresentationCase{"saga", true, false, false, false, "Destroy The Enemy Statue"},
                    PresentationCase{"tournament", false, true, false, false, ""},
                    PresentationCase{"review", false, false, true, false, ""}),
    [](const testing::TestParamInfo<PresentationCase>& i) { return std::string(i.param.name); });

TEST(GameControllerReviewBuild, PlaysItsOwnEarlyLevels) {
    // Campaign levels 1 and 2 of the review build replace the level that was handed over, and
    // level 3 plays it. The empty text for level 3 stands for no request at all, since the
    // handed-over level was already loaded.
    for (const auto& [level, expected] : std::vector<std::pair<int, std::string>>{
             {1, "levels/Level6"}, {2, "levels/Level9"}, {3, ""}}) {
        RecordingPorts ports;
        ports.progress.campaign = true;
        ports.progress.level = level;
        ports.publisher.reviewLayout = true;
        ControllerScene scene(BattleMode::Offline, ControllerScene::Contents::Bare);
        // Both addresses lead to the same fixture level, so the test depends on which address is
        // asked for and not on what those levels contain.
        scene.levelsByAddress = {{"levels/Level6", "levels/fixtures/StandardLevel"},
                                 {"levels/Level9", "levels/fixtures/StandardLevel"}};
        ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/DefenceLevel", nullptr));
        // SetLevelToLoad has just made a request of its own for the defence level. It is dropped
        // here so that the list shows StartUp's choice alone.
        scene.requested.clear();
        scene.controller->StartUp();
        EXPECT_EQ(scene.requested, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected})
            << "campaign level " << level;
        EXPECT_TRUE(scene.controller->inited());
    }
}

// A level already in the scene is played as it is; the match panel shows for a match level.
class MatchKindLevel : public Level {
public:
    GAME_TYPE GetGameType() const override { return GAME_TYPE::MATCH; }
};

TEST(GameControllerStartUpInAScene, PlaysTheSceneLevelAndShowsTheMatchPanel) {
    RecordingPorts ports;
    ControllerScene scene(BattleMode::Offline, ControllerScene::Contents::Bare);
    auto& inScene = scene.world.createObject("level").addComponent<MatchKindLevel>();
    // A level built by hand has no templates for its statues, so they are given here. The sandbox
    // level handed over below plays without statues, so an enemy statue after StartUp is further
    // proof that the level in the scene was the one played.
    inScene.friendlyTeamVariables.statue = Shipped("structures/FriendlyStatue");
    inScene.enemyTeamVariables.statue = Shipped("structures/EnemyStatue");
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/SandboxLevel", nullptr));
    scene.controller->StartUp();
    EXPECT_EQ(Level::Instance, &inScene);
    EXPECT_TRUE(scene.controller->inited());
    EXPECT_NE(scene.controller->EnemyTeam->statue, nullptr);  // standard: nothing removed
    EXPECT_TRUE(scene.hud->matchLoading.IsActive());
    EXPECT_EQ(scene.hud->matchLoading.text, "等待对方进入游戏");
}

struct RuleSetCase {
    LevelMode mode;
    const char* address;
};

class GameControllerMatchLevel : public testing::TestWithParam<RuleSetCase> {};

// Online the room's rule set picks the template; the id counters start at 0 on every device.
TEST_P(GameControllerMatchLevel, ComesFromTheRoomsRuleSet) {
    RecordingPorts ports;
    ports.transport.levelMode = GetParam().mode;
    ControllerScene scene(BattleMode::Match, ControllerScene::Contents::Bare);
    scene.levelsByAddress[GetParam().address] = "levels/fixtures/StandardLevel";
    // Both counters get values as if a battle had gone before. With them at 0 from the beginning,
    // the check after StartUp would pass even if nothing were reset.
    Team::UnitId() = 7;
    Arrow::shot() = 3;
    scene.controller->StartUp();
    // The list must hold this one address, so the start-up neither tries another level first nor
    // loads the default one besides.
    EXPECT_EQ(scene.requested, std::vector<std::string>{GetParam().address});
    EXPECT_TRUE(scene.controller->inited());
    EXPECT_EQ(Arrow::shot(), 0);
    for (Team* side : {scene.controller->FriendlyTeam, scene.controller->EnemyTeam}) {
        // A match builds no starting units: the statue is all there is.
        ASSERT_EQ(side->units.size(), 1u);
        EXPECT_EQ(side->units[0], side->statue);
    }
    EXPECT_FALSE(scene.hud->startOfGameScroll->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    RuleSets, GameControllerMatchLevel,
    testing::Values(RuleSetCase{LevelMode::GOLD_RUSH, "levels/match/MatchGoldRushLevel"},
                    RuleSetCase{LevelMode::BARRICADE, "levels/match/MatchBarricadeLevel"},
                    RuleSetCase{LevelMode::SUPER_DEATH_MATCH, "levels/match/MatchSuperDeathMatchLevel"},
                    RuleSetCase{LevelMode::NORMAL, "levels/match/MatchNormalLevel"},
                    RuleSetCase{LevelMode::DEADLESS, "levels/match/MatchDeadLessLevel"},
                    RuleSetCase{LevelMode::CORPS, "levels/match/MatchCorpsLevel"},
                    RuleSetCase{LevelMode::TOWER, "levels/match/MatchLevel"}));

TEST(GameControllerMatchStart, TellsTheOtherDeviceOrStartsAtOnceInLoopBack) {
    for (const bool loopBack : {false, true}) {
        RecordingPorts ports;
        ControllerScene scene(BattleMode::Match, ControllerScene::Contents::Bare);
        MatchManager& mm = MatchManager::instance();
        // In loop-back there is no other device to wait for: the match starts inside StartUp and
        // nothing is sent. Otherwise StartUp sends "start" and leaves isStart down until the other
        // side has answered, while isCanStart is up in both.
        mm.isDebug = loopBack;
        mm.isFightBack = true;  // a replay plays the level it was handed
        mm.isStart = false;
        mm.shouldOpenTimeController = true;
        // The panel text is made from these two numbers: 300 is the gold given, and 90 seconds are
        // shown as 01:30 (90 / 60 = 1, with 30 left over).
        mm.timeControllerGold = 300;
        mm.timeControllerTime = 90;
        ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/StandardLevel", nullptr));
        scene.requested.clear();
        scene.controller->StartUp();
        EXPECT_TRUE(scene.requested.empty());
        EXPECT_TRUE(mm.isCanStart);
        EXPECT_EQ(ports.transport.messages, loopBack ? std::vector<std::string>{} : std::vector<std::string>{"start"});
        EXPECT_EQ(mm.isStart, loopBack) << "loop-back starts the match loop at once";
        EXPECT_TRUE(scene.hud->levelObjective.IsActive());
        EXPECT_EQ(scene.hud->levelObjective.text, "当前赠送300金币,01:30后可进攻");
        // The match state is shared between battles, so the replay flag is taken down before the
        // next turn of the loop and the tests that follow.
        mm.isFightBack = false;
    }
}

TEST(GameControllerStartUpServices, ClosesTheSocketAndRestartsTheHostsRecording) {
    RecordingPorts ports;
    ports.online.socketOpen = true;
    ports.publisher.recorder = true;
    const std::string channel = QvCallback::Channel;
    QvCallback::Channel = "tt";
    // The flag says that a recording is running. Because it is up when the battle starts, the
    // controller has to end that recording before it begins its own, which gives the expected pair
    // END, START in this order and leaves the flag up.
    GameController::BTRecordFlag = true;  // left running by the last battle
    {
        ControllerScene scene(BattleMode::Offline, ControllerScene::Contents::Bare);
        ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/StandardLevel", nullptr));
        scene.controller->StartUp();
    }
    // The channel is a static value, so it is put back once the scene has gone and before the
    // checks, which then work on nothing but the recorded calls.
    QvCallback::Channel = channel;
    EXPECT_EQ(ports.online.closes, 1);
    EXPECT_EQ(ports.publisher.recordings, (std::vector<ScreenRecording>{ScreenRecording::END, ScreenRecording::START}));
    EXPECT_TRUE(GameController::BTRecordFlag);
    GameController::BTRecordFlag = false;
}

// Once the battle is prepared, before it starts (the scroll, the other device), it reports
// its start: the analytics event "GameStart" and battle state 0, once each; the start itself
// reports nothing more.
TEST(GameControllerStartReports, GameStartAndStateZeroOnceTheBattleIsPrepared) {
    // The process id in the name keeps test processes that run side by side from writing to the
    // same file. It is removed at the start of each mode, so the events read later belong to that
    // mode alone.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("ardenfall-start-reports-" + std::to_string(::getpid()) + ".jsonl");
    for (const BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        SCOPED_TRACE(mode == BattleMode::Match ? "a match" : "offline");
        std::filesystem::remove(file);
        RecordingPorts ports;
        ControllerScene scene(mode, ControllerScene::Contents::Bare);
        // The analytics are pointed at the file before StartUp, because the event under test is
        // written during StartUp. Set up any later, the file would stay empty.
        ArdenfallAnalytics::Configure(file.string(), true);
        if (mode == BattleMode::Match) {
            MatchManager::instance().isDebug = false;  // waits for the other device
            scene.levelsByAddress["levels/match/MatchNormalLevel"] = "levels/fixtures/StandardLevel";
        } else {
            ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/StandardLevel", nullptr));
        }
        scene.controller->StartUp();
        ASSERT_TRUE(scene.controller->inited());
        if (mode == BattleMode::Offline) {
            EXPECT_FALSE(scene.controller->HasStarted()) << "the scroll holds it";
        }
        EXPECT_EQ(ports.publisher.battleStates, std::vector<std::int32_t>{0});
        std::vector<std::string> events;
        std::ifstream in(file);
        // The file holds one JSON object per line. A line without an event name adds an empty text
        // to the list, so it would fail the comparison instead of being passed over.
        for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line).value("event", ""));
        EXPECT_EQ(events, std::vector<std::string>{"GameStart"});

        scene.controller->StartGame();
        EXPECT_TRUE(scene.controller->HasStarted());
        EXPECT_EQ(ports.publisher.battleStates, std::vector<std::int32_t>{0});
    }
    ArdenfallAnalytics::Reset();
    std::filesystem::remove(file);
}

// The three conditions for the computer's side, and whether it must be there. Against the first
// row, the other rows each change one condition, so every condition is shown to matter on its own.
struct MatchAiCase {
    const char* name;
    bool loopBack, replay;
    std::int32_t teamId;
    bool enemyAi;
};

// The computer takes the enemy side of every loop-back match this device hosts, from the
// battle's preparation on; a match with another device, a replay (its record brings back the
// computer's sides) and a loop-back as the second team give it none.
TEST(GameControllerMatchAi, TheComputerTakesTheEnemySideOfALoopBackMatch) {
    for (const MatchAiCase& c : {MatchAiCase{"LoopBack", true, false, 1, true},
                                 MatchAiCase{"OtherDevice", false, false, 1, false},
                                 MatchAiCase{"Replay", true, true, 1, false},
                                 MatchAiCase{"LoopBackSecondTeam", true, false, 2, false}}) {
        SCOPED_TRACE(c.name);
        RecordingPorts ports;
        ControllerScene scene(BattleMode::Match, ControllerScene::Contents::Bare);
        MatchManager& mm = MatchManager::instance();
        mm.isDebug = c.loopBack;
        mm.isFightBack = c.replay;
        mm.teamId = c.teamId;
        scene.levelsByAddress["levels/match/MatchNormalLevel"] = "levels/fixtures/StandardLevel";
        // A replay plays the level handed to it and not the one from the room's rule set, so it
        // needs one here. The other cases load through the address set above.
        if (c.replay) {
            ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/StandardLevel", nullptr));
        }
        scene.controller->StartUp();
        ASSERT_TRUE(scene.controller->inited());
        ASSERT_NE(Level::Instance, nullptr);
        EXPECT_EQ(Level::Instance->enemyAi != nullptr, c.enemyAi);
        EXPECT_EQ(Level::Instance->friendlyAi, nullptr);
        mm.isFightBack = false;
    }
}

// A relay that runs dry after the other device ended puts the computer on the other side,
// except in the co-operative night, whose other side is the level's undead.
TEST(GameControllerMatchAi, ARelayRunDryHandsTheOtherSideOverExceptTheUndead) {
    // The takeover is a hook on the match manager that the game fills in. It is asserted before
    // the loop because calling an empty function would throw and hide the real cause.
    ASSERT_TRUE(MatchManager::onRelayExhausted) << "the game installs the takeover";
    for (const LevelMode mode : {LevelMode::NORMAL, LevelMode::DEADLESS}) {
        SCOPED_TRACE(static_cast<int>(mode));
        RecordingPorts ports;
        ports.transport.levelMode = mode;
        ControllerScene scene(BattleMode::Match, ControllerScene::Contents::Bare);
        MatchManager& mm = MatchManager::instance();
        mm.isDebug = false;
        mm.isFightBack = false;
        mm.teamId = 1;
        scene.levelsByAddress["levels/match/MatchNormalLevel"] = "levels/fixtures/StandardLevel";
        scene.levelsByAddress["levels/match/MatchDeadLessLevel"] = "levels/fixtures/StandardLevel";
        scene.controller->StartUp();
        ASSERT_TRUE(scene.controller->inited());
        ASSERT_NE(Level::Instance, nullptr);
        // The enemy side must have no computer before the hook is called; otherwise the check
        // after it could not tell a takeover from a computer that was there from the start.
        ASSERT_EQ(Level::Instance->enemyAi, nullptr);
        MatchManager::onRelayExhausted(1);
        EXPECT_EQ(Level::Instance->enemyAi != nullptr, mode != LevelMode::DEADLESS);
        EXPECT_EQ(Level::Instance->friendlyAi, nullptr);
    }
}

struct FirstTimeCase {
    bool campaign;
    std::int32_t selected, level;
    bool finished;
    std::set<std::int32_t> bonusDone;
    bool firstTime;
};

TEST(GameControllerFirstTime, IsAFirstClearOnlyForLevelsNotYetWon) {
    // The last two rows separate the finishing level from the rest. Level 12 with progress at 5
    // counts as a first clear because the campaign is unfinished; level 12 with progress also at
    // 12 does not once it is finished, although it equals the furthest level. The finished flag
    // thus outweighs the comparison with the slot's progress.
    const std::vector<FirstTimeCase> cases = {
        {false, 3, 5, false, {}, true},   // outside the campaign always
        {true, 5, 5, false, {}, true},    // the slot's furthest level
        {true, 3, 5, false, {}, false},   // an earlier level again
        {true, 14, 5, false, {14}, false},
        {true, 15, 5, false, {14}, true},  // a bonus level not yet done
        {true, 12, 5, false, {}, true},    // the finishing level, campaign not finished
        {true, 12, 12, true, {}, false},
    };
    UnitBattle battle;
    for (const FirstTimeCase& c : cases) {
        // Fresh ports for each row, so a bonus level or a flag from one row can't carry over to
        // the next. The battle itself is shared, as the answer is drawn from the progress port.
        RecordingPorts ports;
        ports.progress.campaign = c.campaign;
        ports.progress.selected = c.selected;
        ports.progress.level = c.level;
        ports.progress.finished = c.finished;
        ports.progress.finishedLevel = 12;
        ports.progress.bonusDone = c.bonusDone;
        EXPECT_EQ(battle.controller->IsFirstTime(), c.firstTime) << "selected " << c.selected << " level " << c.level;
    }
}

TEST(GameControllerFormatTime, ShowsMinutesAndSeconds) {
    // The minutes are padded to two digits and are not turned into hours: 3600 seconds give 60:00,
    // and 6001 give 100:01, where the minutes simply grow wider.
    const std::vector<std::pair<std::int32_t, std::string>> cases = {
        {0, "00:00"}, {9, "00:09"}, {10, "00:10"}, {75, "01:15"}, {599, "09:59"},
        {600, "10:00"}, {605, "10:05"}, {3600, "60:00"}, {6001, "100:01"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GameController::FormatTime(seconds), text) << seconds;
}

// ---------------------------------------------------------------- frame hooks

// Notes the side of each unit whose AI steps, in the order they step.
class SideOrderAi : public Ai {
public:
    SideOrderAi(Unit* u, std::vector<int>* steps) : Ai(u), steps_(steps) {}
    void Update() override { steps_->push_back(unit->team->direction); }

private:
    std::vector<int>* steps_;
};

TEST(GameControllerFrames, SidesStepInTheOrderOfTheFramesParity) {
    for (const BattleMode mode : {BattleMode::Offline, BattleMode::Match}) {
        RecordingPorts ports;
        ControllerScene scene(mode);
        GameController& gc = *scene.controller;
        // These two flags are what StartUp would have left behind. Set by hand, they let the frame
        // hooks run on a scene that never went through a start-up.
        gc.hasSetup = gc.canStart = true;
        std::vector<int> steps;
        for (Team* side : {scene.friendly.get(), scene.enemy.get()}) {
            side->stance = side->stance2 = Team::Stance::GARRISON;
            auto& u = scene.world.createObject("u").addComponent<Unit>();
            u.team = side;
            u.ai = std::unique_ptr<Ai>(std::make_unique<SideOrderAi>(&u, &steps));
            side->units.push_back(&u);
        }
        // An odd frame steps the enemy first (7 gives -1, 1) and an even one the friendly side (8
        // gives 1, -1). Since the frame number alone decides, two devices that run the same frame
        // use the same order.
        for (const auto& [frame, expected] :
             std::vector<std::pair<int, std::vector<int>>>{{7, {-1, 1}}, {8, {1, -1}}}) {
            gc.frameid = frame;
            steps.clear();
            gc.FixedUpdateLogic();
            EXPECT_EQ(steps, expected) << "frame " << frame;
        }
        // The units were put into the lists by hand, so they are taken out by hand before the
        // scene is torn down.
        for (Team* side : {scene.friendly.get(), scene.enemy.get()}) side->units.clear();
    }
}

struct RuleSetFrameCase {
    LevelMode mode;
    std::int32_t maxWincondition;
    float pileScale;
};

class GameControllerFirstMatchFrame : public testing::TestWithParam<RuleSetFrameCase> {};

// The first logic frame of a match: both sides' win target, the camera at the middle at
// once, the waiting panel gone (its text kept for a reconnect) and gold-rush piles empty.
TEST_P(GameControllerFirstMatchFrame, SetsTheRuleSetUp) {
    const RuleSetFrameCase& c = GetParam();
    RecordingPorts ports;
    ports.transport.levelMode = c.mode;
    ControllerScene scene(BattleMode::Match);
    GameController& gc = *scene.controller;
    gc.hasSetup = gc.canStart = true;
    // The mines are also created by StartUp in a real battle. Here the holder is built directly
    // and given a single mine, whose pile object is what the gold-rush rule changes.
    gc.mines = std::make_unique<Mines>(&gc);
    engine::Object& mineObject = scene.world.createObject("mine");
    Mine& mine = mineObject.addComponent<Mine>();
    mine.goldToScale = &scene.world.createObject("pile");
    gc.mines->mines.push_back(&mine);
    // The panel is shown first, so that finding it hidden after the frame proves that the frame
    // hid it.
    scene.hud->matchLoading.SetActive(true);

    gc.frameid = 1;
    gc.FixedUpdateLogic();
    EXPECT_EQ(scene.friendly->maxWincondition, c.maxWincondition);
    EXPECT_EQ(scene.enemy->maxWincondition, c.maxWincondition);
    // The middle is taken from the outer edges of the two colliders: (-42 + 43) / 2 = 0.5. Exact
    // equality after one frame shows that the camera is placed there and doesn't glide.
    EXPECT_FLOAT_EQ(scene.camera->x(), (-42.0f + 43.0f) / 2.0f);
    EXPECT_FALSE(scene.hud->matchLoading.IsActive());
    EXPECT_EQ(scene.hud->matchLoading.text, "正在重连...");
    EXPECT_EQ(mine.goldToScale->transform().localScale().x, c.pileScale);
    EXPECT_EQ(mine.goldToScale->transform().localScale().y, c.pileScale);
    gc.mines->mines.clear();
}

// The win target depends on the rule set: 210 for tower, 14 for gold rush, 5 for barricade and 0
// where there is none. Gold rush is the one row here whose piles shrink to scale 0; in the others
// the pile keeps its scale of 1.
INSTANTIATE_TEST_SUITE_P(RuleSets, GameControllerFirstMatchFrame,
                         testing::Values(RuleSetFrameCase{LevelMode::TOWER, 210, 1.0f},
                                         RuleSetFrameCase{LevelMode::GOLD_RUSH, 14, 0.0f},
                                         RuleSetFrameCase{LevelMode::BARRICADE, 5, 1.0f},
                                         RuleSetFrameCase{LevelMode::NORMAL, 0, 1.0f}));

TEST(GameControllerFirstMatchFrameSpells, ShowTheSpellBarForRoomsDeadlessOrAPlayerWithSpells) {
    struct Case {
        GameMode gameMode;
        LevelMode levelMode;
        std::vector<Item> spells;
        bool shown;
    };
    // Each of the first three rows meets exactly one condition for the spell bar: a created room,
    // the deadless rule set, or a profile that owns a spell. The last row meets none of them and
    // the bar stays hidden.
    const std::vector<Case> cases = {
        {GameMode::WEBSOCKET_CREATE_ROOM, LevelMode::NORMAL, {}, true},
        {GameMode::MATCH_PLAYER, LevelMode::DEADLESS, {}, true},
        {GameMode::MATCH_PLAYER, LevelMode::NORMAL, {Item::RODURIVU_RAIN}, true},
        {GameMode::MATCH_PLAYER, LevelMode::NORMAL, {}, false},
    };
    for (const Case& c : cases) {
        RecordingPorts ports;
        ports.transport.gameMode = c.gameMode;
        ports.transport.levelMode = c.levelMode;
        ports.online.profile = OnlineProfile{};
        ports.online.profile->spells = c.spells;
        ControllerScene scene(BattleMode::Match);
        scene.controller->hasSetup = scene.controller->canStart = true;
        scene.controller->frameid = 1;
        scene.controller->FixedUpdateLogic();
        EXPECT_EQ(scene.hud->inventoryHud->activeSelf(), c.shown)
            << static_cast<int>(c.gameMode) << "/" << static_cast<int>(c.levelMode) << "/" << c.spells.size();
    }
}

// The right-hand side sees its stance buttons mirrored and the camera come to rest on its
// own base at match frame 60, when the HUD appears; the pan has not begun at frame 19.
TEST(GameControllerOpeningPan, LandsOnTheLocalBaseAtFrame60) {
    for (const std::int32_t teamId : {1, -1}) {
        RecordingPorts ports;
        ControllerScene scene(BattleMode::Match);
        GameController& gc = *scene.controller;
        gc.hasSetup = gc.canStart = true;
        MatchManager& mm = MatchManager::instance();
        mm.teamId = teamId;
        // The HUD is hidden by hand, so its appearance at frame 60 can be seen, and its absence at
        // frame 59 means something.
        scene.hud->gameObject().setActive(false);
        for (std::int32_t f = 1; f <= 70; ++f) {
            // The controller's frame and the match's frame are moved on together, as the opening
            // goes by match frames while the controller keeps a count of its own. Running on to 70
            // takes the loop past the end of the pan.
            mm.frameid = f;
            gc.frameid = f;
            gc.FixedUpdateLogic();
            if (f == 19) {
                EXPECT_FLOAT_EQ(scene.camera->x(), 0.5f) << "team " << teamId;
            }
            if (f == 59) {
                EXPECT_FALSE(scene.hud->gameObject().activeSelf());
            }
            if (f == 60) {
                EXPECT_TRUE(scene.hud->gameObject().activeSelf());
                // Team 1 has its base on the left and ends at the lower camera bound, team -1 on
                // the right and ends at the upper one. The bounds are asked from the camera, so
                // the check holds for any view width.
                const float end = teamId == 1 ? scene.camera->cameraBounds().min() : scene.camera->cameraBounds().max();
                EXPECT_FLOAT_EQ(scene.camera->x(), end) << "team " << teamId;
            }
        }
        for (const HudStanceButton* button :
             {&scene.hud->attackButton, &scene.hud->towerAttackButton, &scene.hud->garrisonButton}) {
            // For the right-hand side the buttons are mirrored by a local x scale of -1 and their
            // animators are switched off. The left-hand side keeps both as they were.
            EXPECT_EQ(button->animator->enabled(), teamId == 1);
            EXPECT_EQ(button->object->transform().localScale().x, teamId == 1 ? 1.0f : -1.0f);
        }
        mm.teamId = 1;
    }
}

// Frames 2 to 4 of a match: the profile counts the fight and tells the publisher, then the
// two start reports; once each, and none of it in a replay.
TEST(GameControllerEarlyMatchFrames, CountTheFightAndReportItOnce) {
    for (const bool replay : {false, true}) {
        RecordingPorts ports;
        // The values are, in order, the user id, 10 fights in all, 2 today, 6 wins, 3 in a row and
        // a score of 1500, with no spells. After the count the fights must read 11 and 3, and the
        // rest must reach the server unchanged.
        ports.online.profile = OnlineProfile{"u42", 10, 2, 6, 3, 1500, {}};
        const std::string channel = QvCallback::Channel;
        QvCallback::Channel = "xm";
        ControllerScene scene(BattleMode::Match);
        GameController& gc = *scene.controller;
        gc.hasSetup = gc.canStart = true;
        MatchManager::instance().isFightBack = replay;
        // The reports belong to frames 2 to 4, and the loop goes on to 10 so that one sent again
        // on a later frame would show up as an extra entry.
        for (std::int32_t f = 1; f <= 10; ++f) {
            gc.frameid = f;
            gc.FixedUpdateLogic();
        }
        MatchManager::instance().isFightBack = false;
        QvCallback::Channel = channel;
        if (replay) {
            EXPECT_EQ(ports.online.profile->fightTimes, 10);
            EXPECT_EQ(ports.online.saves, 0);
            EXPECT_TRUE(ports.social.calls.empty());
            EXPECT_TRUE(ports.publisher.reports.empty());
            continue;
        }
        EXPECT_EQ(ports.online.profile->fightTimes, 11);
        EXPECT_EQ(ports.online.profile->todayTimes, 3);
        EXPECT_EQ(ports.online.saves, 1);
        // Asserted and not just expected, because the next lines read the first entry, which would
        // not exist in an empty list.
        ASSERT_EQ(ports.social.calls.size(), 1u);
        EXPECT_EQ(ports.social.calls[0].type, 3);
        EXPECT_EQ(ports.social.calls[0].userId, "u42");
        const nlohmann::json expected = {{"fightType", "start"}, {"todayTimes", 3}, {"allTimes", 11},
                                         {"winTimes", 6}, {"winRepeatedly", 3}, {"fightScore", 1500}};
        EXPECT_EQ(ports.social.calls[0].data, expected);
        // The first report carries the channel as its remark, which is why the channel was set to
        // a known value above. The second has an empty remark. Their order is part of the check.
        const std::vector<RecordingPublisher::Report> reports = {{60099, false, 1, true, "xm"},
                                                                 {60006, true, 0, true, ""}};
        EXPECT_EQ(ports.publisher.reports, reports);
    }
}

// The flags an ended match can carry, then how often each outcome must run and how many replays
// must be saved. A match can be won and lost at once, and then both steps run while the replay is
// still saved once.
struct ResultCase {
    const char* name;
    bool win, lose, replay, recorded;
    int wins, losses, quits, saved;
};

class GameControllerResultStep : public testing::TestWithParam<ResultCase> {};

// An end taken online at frame 500 shows its result at 560, not before, and only once; the
// replay is saved at most once and never while one is played back.
TEST_P(GameControllerResultStep, Runs60FramesAfterTheEnd) {
    const ResultCase& c = GetParam();
    const auto file = std::filesystem::temp_directory_path() /
                      ("controller_result_" + std::to_string(::getpid()) + "_" + c.name + ".db");
    std::filesystem::remove(file);
    {
        platform::PreferencesStore prefs(platform::PrefsDatabase::open(file));
        // The store is a static pointer to a local object, so it has to be set back to null before
        // the block ends, or later code would reach a destroyed store.
        FightBack::store = &prefs;
        RecordingPorts ports;
        ControllerScene scene(BattleMode::Match);
        RecordingController& gc = *scene.recording;
        gc.hasSetup = gc.canStart = true;
        MatchManager& mm = MatchManager::instance();
        mm.isFightBack = c.replay;
        mm.isRecord = c.recorded;
        mm.fightBack = std::make_unique<FightBack>();
        mm.fightBack->id = "r1";
        // The match time is in steps of 1/4096 second: 83 * 4096 + 100 is a little over 83
        // seconds. The saved replay must hold 83, so the part below a whole second is dropped.
        mm.frameTime = 83 * 4096 + 100;
        gc.frameid = 500;
        // The result step counts from this frame: 500 + 60 = 560. The loop below stops at 559,
        // where nothing may have run yet, and the next single step reaches 560.
        gc.startFrameid = 500;
        gc.win = c.win;
        gc.lose = c.lose;
        while (gc.frameid < 559) gc.UpdateLogic();
        EXPECT_EQ(gc.wins + gc.losses + gc.quits, 0) << "frame " << gc.frameid;
        gc.UpdateLogic();
        ASSERT_EQ(gc.frameid, 560);
        // The result flags stay up during these frames, so a step that tested them again without
        // remembering that it had run would be counted many times.
        for (int i = 0; i < 100; ++i) gc.UpdateLogic();
        EXPECT_EQ(gc.wins, c.wins);
        EXPECT_EQ(gc.losses, c.losses);
        EXPECT_EQ(gc.quits, c.quits);
        // When nothing was saved the key is missing and the default "[]" is read, which parses to
        // an empty list and matches an expected count of 0.
        const auto list = nlohmann::json::parse(prefs.getString("FightBackListv1", "[]"));
        EXPECT_EQ(list.size(), static_cast<std::size_t>(c.saved));
        if (c.saved) {
            EXPECT_EQ(mm.fightBack->gameTime, 83);
        }
        // After an end the match counts as recorded, whether it was saved just now or before. A
        // replay is let off, since playing one back saves nothing.
        EXPECT_TRUE(mm.isRecord || c.replay);
        mm.isFightBack = false;
        mm.isRecord = false;
        FightBack::store = nullptr;
    }
    std::filesystem::remove(file);
}

// The alreadyRecorded row starts with the record flag up and still shows its result, but saves
// nothing. In the replay row a win leads to Quit and to neither result step.
INSTANTIATE_TEST_SUITE_P(
    Ends, GameControllerResultStep,
    testing::Values(ResultCase{"loss", false, true, false, false, 0, 1, 0, 1},
                    ResultCase{"win", true, false, false, false, 1, 0, 0, 1},
                    ResultCase{"both", true, true, false, false, 1, 1, 0, 1},
                    ResultCase{"alreadyRecorded", true, false, false, true, 1, 0, 0, 0},
                    ResultCase{"replay", true, false, true, false, 0, 0, 1, 0}),
    [](const testing::TestParamInfo<ResultCase>& i) { return std::string(i.param.name); });

TEST(GameControllerResultStepOffline, IsLeftToTheEnginesDelay) {
    RecordingPorts ports;
    ControllerScene scene(BattleMode::Offline);
    RecordingController& gc = *scene.recording;
    gc.hasSetup = gc.canStart = true;
    gc.win = true;
    // A hundred frames are well past the 60 after which an online match shows its result, so the
    // count of 0 means that the frame step leaves an offline win alone.
    for (int i = 0; i < 100; ++i) gc.UpdateLogic();
    EXPECT_EQ(gc.wins, 0);
}

// The state when the key is pressed and the menu's state afterwards. With a result shown the key
// changes nothing in either direction: a closed menu stays closed and an open one stays open.
struct BackKeyCase {
    const char* name;
    bool menuOpen, winner, shopOpen, disabled;
    bool menuOpenAfter;
};

class GameControllerBackKey : public testing::TestWithParam<BackKeyCase> {};

TEST_P(GameControllerBackKey, TogglesThePauseMenuWhileTheBattleRuns) {
    const BackKeyCase& c = GetParam();
    RecordingPorts ports;
    ports.progress.shopOpen = c.shopOpen;
    ControllerScene scene(BattleMode::Offline);
    GameController& gc = *scene.controller;
    gc.hasSetup = gc.canStart = true;
    scene.hud->pauseMenu->setActive(c.menuOpen);
    scene.hud->disablePauseMenu = c.disabled;
    if (c.winner) gc.WinningTeam = scene.friendly.get();
    engine::Input input;
    engine::Input* previous = engine::Input::current();
    // The controller reads whatever input is current, so a local one takes its place for two
    // frames. The previous one is put back before the checks, because this one ends with the test.
    engine::Input::setCurrent(&input);
    input.keyDown(engine::kBackKey);
    // The key press becomes visible to the controller as a down edge once a frame begins, so
    // beginFrame has to come between keyDown and UpdateLogic.
    input.beginFrame(0.0f);
    gc.UpdateLogic();
    // The key's down edge lasts one frame.
    input.keyUp(engine::kBackKey);
    // A second frame after the release proves that one press toggles once. If it were taken twice,
    // the menu would be back where it started and the opens and closes cases would fail.
    input.beginFrame(0.1f);
    gc.UpdateLogic();
    engine::Input::setCurrent(previous);
    // The winner is cleared before the scene is torn down, so no battle state still points at the
    // fixture's side.
    gc.WinningTeam = nullptr;
    EXPECT_EQ(scene.hud->pauseMenu->activeSelf(), c.menuOpenAfter);
}

INSTANTIATE_TEST_SUITE_P(
    States, GameControllerBackKey,
    testing::Values(BackKeyCase{"opens", false, false, false, false, true},
                    BackKeyCase{"closes", true, false, false, false, false},
                    BackKeyCase{"resultShown", false, true, false, false, false},
                    BackKeyCase{"resultShownMenuOpen", true, true, false, false, true},
                    BackKeyCase{"shopOpen", false, false, true, false, false},
                    BackKeyCase{"menuDisabled", false, false, false, true, false}),
    [](const testing::TestParamInfo<BackKeyCase>& i) { return std::string(i.param.name); });


// Every battle scene makes a battle of its own and it goes with the scene: two battles in a
// row in one process, the second a restart of the first, share nothing but what the menus
// left for the next one (the level to play) and the room's match state, which stays.
TEST(GameControllerNextScene, TwoBattlesInARowShareNothing) {
    engine::World world;
    engine::HeadlessDriver driver{world};
    // With no battle scene loaded there is still a current battle, the waiting one. It holds what
    // a menu sets for the next battle, and its address is kept to recognise it again at the end.
    Battle& waiting = Battle::Current();
    MatchManager& room = waiting.match();
    // The scene holds a controller with its start-up switched off. Loading it makes a battle, but
    // no level is built and no side created, so what the test finds in the battle is what the test
    // put there.
    const nlohmann::json doc = nlohmann::json::parse(R"({"objects": [
        {"name": "SceneController", "components": [{"type": "GameController", "fields": {"runStartUp": false}}]}]})");
    world.scenes().registerScene("NextBattle", "Assets/_Scenes/NextBattle.scene",
                                 [doc]() -> engine::Result<nlohmann::json> { return doc; });
    Level::registerComponents();
    LevelLoader::source = [](const std::string& address) { return Shipped(address); };
    ASSERT_TRUE(LevelLoader::SetLevelToLoad("fixtures/SandboxLevel", nullptr)) << LevelLoader::lastError();
    Level* chosen = GameController::LevelPrefabToLoad();

    ASSERT_TRUE(world.scenes().loadScene("NextBattle").ok());
    ASSERT_NE(GameController::Instance, nullptr);
    Battle& first = Battle::Current();
    ASSERT_NE(&first, &waiting);
    EXPECT_EQ(&first, &GameController::Instance->battle());
    EXPECT_EQ(GameController::LevelPrefabToLoad(), chosen) << "the scene plays what the menu chose";
    // The chosen level moves on and isn't copied: the new battle has it, and the waiting battle no
    // longer does.
    EXPECT_EQ(waiting.levelToLoad, nullptr);
    EXPECT_EQ(&first.match(), &room);
    // What a battle leaves behind: flags, counts, lists of objects its scene destroyed, results.
    first.isGameStarted = first.preStartDone = first.hasSetup = first.canStart = true;
    first.frameid = 977;
    first.UnitId = 41;
    first.arrowsShot = 12;
    int gone = 0;
    // The address of a local number serves as a pointer that isn't null. It must not be followed,
    // as there is no unit behind it; the lists are only compared for being empty afterwards.
    first.dieUnit.push_back(reinterpret_cast<Unit*>(&gone));  // stands for a destroyed unit
    first.spells.push_back(reinterpret_cast<Spell*>(&gone));
    first.WinningTeam = reinterpret_cast<Team*>(&gone);
    // These two and the unlocked units are reached through static functions and not through the
    // battle object. They are dirtied as well, because such values could easily outlive a scene.
    GameController::rewardgems() = 55;
    GameController::tulprocess() = 0.5f;
    UnitUnlocked::AddUnitToUnlock(UnitUnlocked::UnitType::GIANT);
    const std::int32_t firstId = first.match().teamId = 1;

    ASSERT_TRUE(world.scenes().loadScene("NextBattle").ok());  // the restart
    // One step lets the old scene's objects go for good. From the second load on, the test no
    // longer reads the first battle, since it goes with its scene.
    world.step(1.0f / 60.0f);  // the last scene's objects are gone
    ASSERT_NE(GameController::Instance, nullptr);
    Battle& second = Battle::Current();
    EXPECT_EQ(&second, &GameController::Instance->battle());
    // Joined into one check: a single flag left up by the first battle is enough to fail it.
    EXPECT_FALSE(second.isGameStarted || second.preStartDone || second.hasSetup || second.canStart);
    EXPECT_EQ(second.frameid, 0);
    EXPECT_EQ(second.UnitId, 0);
    EXPECT_EQ(second.arrowsShot, 0);
    EXPECT_TRUE(second.dieUnit.empty());
    EXPECT_TRUE(second.spells.empty());
    EXPECT_EQ(second.WinningTeam, nullptr);
    EXPECT_EQ(GameController::rewardgems(), 0);
    EXPECT_FLOAT_EQ(GameController::tulprocess(), 0.0f);
    EXPECT_TRUE(UnitUnlocked::unitsToUnlock().empty());
    // The restart gets its level from the battle before it, with nothing chosen again in between.
    // This is the one thing besides the room's match state that passes from battle to battle.
    EXPECT_EQ(GameController::LevelPrefabToLoad(), chosen) << "a restart plays the same level";
    EXPECT_EQ(&second.match(), &room);
    EXPECT_EQ(second.match().teamId, firstId) << "the room's state is the process's";

    // Back to a menu: the waiting battle runs again, with the room's match state.
    ASSERT_TRUE(world.scenes()
                    .loadSceneFromJson(nlohmann::json::parse(R"({"objects": []})"), "Menu",
                                       engine::LoadSceneMode::Single)
                    .ok());
    // As with the restart, the step comes before the checks so that the battle scene's controller
    // is gone and no longer counts as the current instance.
    world.step(1.0f / 60.0f);
    EXPECT_EQ(GameController::Instance, nullptr);
    EXPECT_EQ(&Battle::Current(), &waiting);
    EXPECT_EQ(&waiting.match(), &room);
    // This test sets the source without a ControllerScene, so no destructor clears it and it is
    // taken out here.
    LevelLoader::source = nullptr;
}

}  // namespace
}  // namespace ardenfall
