// The level's frame step in an offline battle: timed spawn groups with their warnings and
// difficulty filters, risers coming out of the ground later, the desperation groups under
// 30 % statue health, the win condition (a last-man-standing level not in its first second)
// and the stance tips, shown once.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/team/team_ai.h"
#include "battle/core/units/unit.h"
#include "battle/ports/progress_port.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/headless/headless_render_device.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/preferences_store.h"
#include "platform/prefs/prefs_database.h"
#include "startup/sound/sound_manager.h"
#include "tests/battle/core/unit_fixture.h"

namespace ardenfall {
namespace {

using testing_support::UnitBattle;

// Answers with the value of a public field read at each call, so a test can set the difficulty
// after the fixture has installed the hooks.
class DifficultyHooks : public BattleHooks {
public:
    Difficulty OfflineDifficulty() const override { return difficulty; }
    Difficulty difficulty = Difficulty::NORMAL;
};

// The campaign's tip flags, and how often the profile was saved.
class TipProgress : public ProgressPort {
public:
    // The tournament flag is the test's to set. The desperation cases use it to check that the
    // reinforcements line stays away in tournaments.
    bool IsInTournamentMode() const override { return tournament; }
    bool HasShownAttackTip() const override { return attackShown; }
    void SetShownAttackTip() override { attackShown = true; }
    bool HasShownDefendTip() const override { return defendShown; }
    void SetShownDefendTip() override { defendShown = true; }
    // Nothing is written anywhere. The count lets a test tell one save from a save on each frame.
    void SaveCampaign() override { ++saves; }
    bool tournament = false;
    bool attackShown = false;
    bool defendShown = false;
    int saves = 0;
};

// Takes the place of a side's AI without calling the base update, so the side makes no moves of
// its own and only the number of updates is kept.
class CountingAi : public TeamAi {
public:
    using TeamAi::TeamAi;
    void Update() override { ++updates; }
    int updates = 0;
};

// Counts what stands in the side's unit list at this moment, skipping null entries. A group that
// has been sent but has not built its units yet still counts as 0.
std::int32_t CountOf(const Team& side, UnitType kind) {
    return static_cast<std::int32_t>(
        std::count_if(side.units.begin(), side.units.end(), [kind](const Unit* u) { return u && u->type == kind; }));
}

// A quarter of a second is exact in binary, so sums of it reach whole seconds without rounding: 60
// steps make exactly 15.0. The checks made right on a limit, where nothing may have happened yet,
// rest on this.
constexpr float kStep = 0.25f;

// An offline battle ready to be played: both statues at full health, set up and startable,
// with the difficulty and the campaign flags under the test's control.
class LevelFrame : public ::testing::Test {
protected:
    // The installed hooks and port are noted in the initializer list, before the body puts in the
    // fixture's own. Read any later they would be this fixture's members, and the destructor would
    // leave the globals pointing at destroyed objects.
    LevelFrame() : previousHooks_(&Hooks()), previousProgress_(&Progress()) {
        InstallBattleHooks(&hooks);
        InstallProgressPort(&progress);
        friendlyStatue = &MakeStatue("FriendlyStatue", -30.0f, *battle.friendly);
        enemyStatue = &MakeStatue("EnemyStatue", 30.0f, *battle.enemy);
        // Both flags are needed for a battle under way. With canStart off no winner is named, as
        // one of the tests below checks.
        battle.controller->hasSetup = true;
        battle.controller->canStart = true;
        // With statues of 1000 health the limit lies at 300, which is why the tests use values
        // such as 301 and 299.
        level().castleHealthPercentageToSpawnDesperationSpawnGroup = 0.3f;
    }
    // A destructor's body runs before the members are destroyed, so the globals let go of the
    // hooks and the progress port while both still exist.
    ~LevelFrame() override {
        // The game's own answers again, for the tests that run on the wired game.
        InstallBattleHooks(previousHooks_);
        InstallProgressPort(previousProgress_);
    }

    Level& level() { return *battle.level; }
    GameController& gc() { return *battle.controller; }

    // Links the statue and its side both ways, since the level finds a statue through its team.
    // The maximum of 1000 makes the shares easy to read: a health of 299 is 29.9 %.
    Statue& MakeStatue(const char* name, float x, Team& side) {
        engine::Object& o = battle.world.createObject(name);
        o.transform().setPosition({x, -3.5f, 0.0f});
        Statue& statue = o.addComponent<Statue>();
        statue.maxHealth = 1000.0f;
        statue.SetHealth(1000.0f);
        statue.team = &side;
        side.statue = &statue;
        return statue;
    }

    // Runs frames until the spawn clock reaches `seconds`, recording every new tutorial
    // message as it appears.
    void RunUntil(float seconds) {
        // The small tolerance keeps a rounding error from costing one frame too many. The spawn
        // clock has to be running: while it is paused or after the battle is won it stands still
        // and this loop would not end, so such tests step with Frames instead. A time already
        // reached runs no frame.
        while (level().spawnGroupTimer < seconds - 1e-4f) {
            battle.Frame(kStep);
            // A line that stays up for many frames is recorded once, when it differs from the
            // frame before. If two lines came within one frame, only the one left standing at its
            // end would be seen.
            if (!level().tutorialMessage.empty() && level().tutorialMessage != lastShown_) {
                shown.push_back(level().tutorialMessage);
            }
            // Empty text is remembered too, so the same line coming back after a pause counts as a
            // new one. Frames run outside this loop record nothing in the list.
            lastShown_ = level().tutorialMessage;
        }
    }

    // Declared first and so destroyed last: the world and its statues outlive the other members.
    UnitBattle battle;
    DifficultyHooks hooks;
    TipProgress progress;
    // Both statues are components of objects in the battle's world, which owns them. These
    // pointers are only for reach.
    Statue* friendlyStatue = nullptr;
    Statue* enemyStatue = nullptr;
    std::vector<std::string> shown;

private:
    BattleHooks* previousHooks_;
    ProgressPort* previousProgress_;
    std::string lastShown_;
};

// --- timed enemy groups: warning, arrival, difficulty filters

struct FilterCase {
    const char* name;
    Difficulty difficulty;
    bool onlyOnHard, onlyOnInsane;
    // The expected outcome: whether the group arrives at this difficulty with these filters.
    bool comes;
};

class EnemySpawnGroupFilters : public LevelFrame, public ::testing::WithParamInterface<FilterCase> {};

// With an arrival time of 30 s and a warning 15 s ahead, the warning is due at 30 - 15 = 15 s.
// Both limits have to be passed, not just reached: nothing at 15.0 and the warning at 15.25,
// nothing at 30.0 and the units at 30.25.
TEST_P(EnemySpawnGroupFilters, WarnsAfterFifteenSecondsAndComesAfterThirtyWhenItsFiltersPass) {
    const FilterCase& c = GetParam();
    hooks.difficulty = c.difficulty;
    Level::SpawnGroup group;
    group.time = 30.0f;
    group.units = {UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO};
    group.message = "Enemy reinforcements have arrived!";
    group.hasWarning = true;
    group.warningSeconds = 15.0f;
    group.onlyOnHard = c.onlyOnHard;
    group.onlyOnInsane = c.onlyOnInsane;
    battle.enemyVars.spawnGroups = {group};
    // The list holds a copy of the group, and the level marks that copy. The flags must be read
    // through this reference, as the local group never changes.
    const Level::SpawnGroup& g = battle.enemyVars.spawnGroups[0];

    RunUntil(15.0f);  // exactly 15 s: not yet
    EXPECT_FALSE(g.hasGivenWarning);
    EXPECT_TRUE(shown.empty());
    RunUntil(15.0f + kStep);
    // The warning does not look at the filters.
    EXPECT_TRUE(g.hasGivenWarning);
    ASSERT_EQ(shown.size(), 1u);
    // The group was given no warning text of its own, only an arrival message, so this is the line
    // a warning falls back on.
    EXPECT_EQ(shown[0], "Enemy reinforcements are about to arrive!");
    EXPECT_TRUE(level().hasMoreSpawnGroupsToSpawn);

    RunUntil(30.0f);
    EXPECT_FALSE(g.hasSpawned);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ZAZEVOVARO), 0);
    EXPECT_TRUE(level().hasMoreSpawnGroupsToSpawn);
    RunUntil(30.0f + kStep);
    EXPECT_EQ(g.hasSpawned, c.comes);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ZAZEVOVARO), c.comes ? 2 : 0);
    // Two lines when the group comes, the warning and its arrival message. A group held back by
    // its filters leaves the warning alone.
    EXPECT_EQ(shown.size(), c.comes ? 2u : 1u);
    // Past its time a group no longer counts as waiting, whether it came or not.
    EXPECT_FALSE(level().hasMoreSpawnGroupsToSpawn);

    RunUntil(60.0f);  // at most once
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ZAZEVOVARO), c.comes ? 2 : 0);
    EXPECT_EQ(CountOf(*battle.friendly, UnitType::ZAZEVOVARO), 0);
}

// Each filter asks for exactly its own difficulty, not for that one or harder: a group only for
// HARD stays away on INSANE. With both set the difficulty would have to be two things at once, so
// the group cannot come.
INSTANTIATE_TEST_SUITE_P(
    Difficulties, EnemySpawnGroupFilters,
    ::testing::Values(FilterCase{"NormalUnfiltered", Difficulty::NORMAL, false, false, true},
                      FilterCase{"NormalHardOnly", Difficulty::NORMAL, true, false, false},
                      FilterCase{"HardHardOnly", Difficulty::HARD, true, false, true},
                      FilterCase{"InsaneHardOnly", Difficulty::INSANE, true, false, false},
                      FilterCase{"InsaneInsaneOnly", Difficulty::INSANE, false, true, true},
                      FilterCase{"HardInsaneOnly", Difficulty::HARD, false, true, false},
                      FilterCase{"BothFiltersNeverPass", Difficulty::HARD, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The friendly group comes at 5.25 s and its line is gone by about 9.25 s, before the enemy group
// comes at 10.25 s. Any line from the second group would therefore show up as an entry of its own.
TEST_F(LevelFrame, FriendlyGroupsSayTheDefaultLineAndEnemyGroupsWithoutAMessageSayNothing) {
    Level::SpawnGroup help;
    help.time = 5.0f;
    help.units = {UnitType::ZAZEVOVARO};
    battle.friendlyVars.spawnGroups = {help};
    Level::SpawnGroup quiet;
    quiet.time = 10.0f;
    quiet.units = {UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO};
    battle.enemyVars.spawnGroups = {quiet};

    RunUntil(20.0f);
    EXPECT_EQ(shown, std::vector<std::string>{"Here are some reinforcements! Good luck!"});
    EXPECT_EQ(CountOf(*battle.friendly, UnitType::ZAZEVOVARO), 1);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ZAZEVOVARO), 2);
    // The line goes 4 s after it came.
    EXPECT_EQ(level().tutorialMessage, "");
}

TEST_F(LevelFrame, SpawnTextsAreChineseInAChineseInterface) {
    auto& loc = platform::Localizer::global();
    // The localizer is shared by the whole test process, so the language has to be put back, or
    // later tests would compare English lines with Chinese ones.
    const std::string before = loc.currentLanguage();
    const auto& languages = loc.languages();
    // A table is loaded only when the language is not known yet. That table has no terms, so with
    // it the Chinese lines below can come only from the level's fixed phrases.
    if (std::find(languages.begin(), languages.end(), "Chinese (Simplified)") == languages.end()) {
        ASSERT_TRUE(loc.loadTable(R"json({"languages": ["English", "Chinese (Simplified)"], "terms": {}})json", "level test"));
    }
    ASSERT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));
    Level::SpawnGroup help;
    // This group has no units at all and still says its line: a timed group needs only its time,
    // unlike a desperation group.
    help.time = 1.0f;
    battle.friendlyVars.spawnGroups = {help};
    Level::SpawnGroup warned;
    warned.time = 20.0f;
    warned.hasWarning = true;
    warned.warningSeconds = 10.0f;  // after the first line has gone
    // The same words as the fallback warning, given here as the group's own text, are translated
    // as well.
    warned.warningMessage = "Enemy reinforcements are about to arrive!";
    warned.message = "A line no table knows";
    battle.enemyVars.spawnGroups = {warned};
    RunUntil(21.0f);
    // Health 100 of 1000 is 10 %, well under the limit, so the player's desperation group comes in
    // the very next frame. That frame runs outside RunUntil, so its line is read from the level
    // and is not in the recorded list.
    level().userDesperationSpawnGroup.units = {UnitType::ZAZEVOVARO};
    friendlyStatue->health = 100.0f;
    battle.Frame(kStep);
    const std::string helpLine = level().tutorialMessage;
    // The language goes back before the checks, since the texts to compare have already been
    // copied. An empty earlier language is taken as English.
    loc.setCurrentLanguage(before.empty() ? "English" : before);
    EXPECT_EQ(shown, (std::vector<std::string>{"援军来了,祝你好运...", "小心,敌人的增援部队马上就到了...", "A line no table knows"}));
    EXPECT_EQ(helpLine, "我们是来帮忙的");
}

// A level's own line that no fixed phrase matches is shown by its term, when it has one.
TEST_F(LevelFrame, ASpawnLineOutsideThePhraseListTakesItsTermsTranslation) {
    auto& loc = platform::Localizer::global();
    const std::string before = loc.currentLanguage();
    // The localizer keeps its tables between tests, so the term is added only when it is not there
    // yet.
    if (!loc.hasTerm("A level's own arrival line")) {
        ASSERT_TRUE(loc.loadTable(
            R"json({"languages": ["English", "Chinese (Simplified)"], "terms": {"A level's own arrival line":
                {"English": "A level's own arrival line", "Chinese (Simplified)": "关卡自己的援军到了"}}})json",
            "level term test"));
    }
    ASSERT_TRUE(loc.setCurrentLanguage("Chinese (Simplified)"));
    // The text is set at once by the call, so no frame is needed to read it. The second call
    // replaces the first line, and text without a term passes through unchanged.
    level().ShowSpawnText("A level's own arrival line");
    const std::string termLine = level().tutorialMessage;
    level().ShowSpawnText("A line no table knows");
    const std::string unknownLine = level().tutorialMessage;
    loc.setCurrentLanguage(before.empty() ? "English" : before);
    EXPECT_EQ(termLine, "关卡自己的援军到了");
    EXPECT_EQ(unknownLine, "A line no table knows");
}

// The group counts as spawned once it is sent, at 2.25 s, while its risers are still to come. That
// is why the flag is set here with no unit in the list yet.
TEST_F(LevelFrame, RisersOfAnEnemyGroupComeOutOfTheGroundWithinTwoSeconds) {
    Level::SpawnGroup risers;
    risers.time = 2.0f;
    risers.units = {UnitType::ZOMBIE_RISER, UnitType::ZOMBIE_RISER, UnitType::ZOMBIE_RISER};
    battle.enemyVars.spawnGroups = {risers};
    RunUntil(2.0f + kStep);
    EXPECT_TRUE(battle.enemyVars.spawnGroups[0].hasSpawned);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ZOMBIE_RISER), 0);
    // Sent at 2.25 s and up to two seconds under the ground makes 4.25 s. One more frame, up to
    // 4.5 s, leaves room for the last riser to be built.
    RunUntil(4.0f + 2 * kStep);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ZOMBIE_RISER), 3);
    EXPECT_EQ(CountOf(*battle.friendly, UnitType::ZOMBIE_RISER), 0);
}

// A riser comes out of the ground between the walls with a puff of dirt at its feet and the
// rising sound at the level's place; with a wall missing it stays where it was built, with
// neither dirt nor sound.
TEST_F(LevelFrame, ARiserRisesWithDirtAndSoundBetweenTheWalls) {
    ASSERT_NE(battle.AddEffectTemplate("DirtRise"), nullptr);
    // Sounds play where a main camera hears them, which needs the drawing.
    engine::HeadlessRenderDevice device(1280, 720);
    // The device and the font are declared before the render system, so they are destroyed after
    // it.
    engine::BoxFont font;
    engine::RenderSystem drawing(battle.world, device, font);
    engine::Object& view = battle.world.createObject("Main Camera");
    view.setTag("MainCamera");
    view.transform().setPosition({0.0f, 0.0f, -10.0f});
    view.addComponent<engine::Camera>();
    battle.world.createObject("SoundManager").addComponent<SoundManager>();
    ASSERT_NE(SoundManager::instance(), nullptr);
    // The clip has a name and no sound data. The name is all the test needs, as it looks for
    // sources that hold a clip so called.
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "GhoulsRiseDirt_1";
    SoundManager::instance()->fileClips({clip});
    // The level is moved off the origin and away from the walls, so that the sound's place cannot
    // be mistaken for the riser's.
    level().transform().setPosition({1.5f, 2.0f, 0.0f});
    // Matches by the start of the name, so an instance whose name carries something after the
    // template's is found too.
    const auto dirt = [this] {
        std::vector<engine::Vec3> at;
        for (const engine::ParticleSystem* p : battle.world.findObjectsOfType<engine::ParticleSystem>())
            if (p->gameObject().name().rfind("DirtRise", 0) == 0) at.push_back(p->transform().position());
        return at;
    };
    // Gives the position of each source that holds the rising clip. Sources without a clip are
    // passed over.
    const auto played = [] {
        std::vector<engine::Vec3> at;
        for (const engine::AudioSource* s : SoundManager::instance()->audioSources())
            if (s->clip() && s->clip()->name == "GhoulsRiseDirt_1") at.push_back(s->transform().position());
        return at;
    };

    // Far behind the friendly wall: it rises right at that wall.
    battle.friendly->averageMilitaryPositionX = -60.0f;
    Unit* riser = level().RiserSpawn(battle.friendly.get(), false, nullptr, true, 1);
    ASSERT_NE(riser, nullptr);
    EXPECT_EQ(riser->type, UnitType::ZOMBIE_RISER);
    const engine::Vec3 p = riser->Position();
    EXPECT_FLOAT_EQ(p.x, battle.friendly->wall->transform().position().x);
    // The height is only held to the battlefield's band, so the dirt below is measured from the
    // riser's own position and not from a fixed point.
    EXPECT_GE(p.y, BattlefieldPresenter::BattlefieldBottom);
    EXPECT_LE(p.y, BattlefieldPresenter::BattlefieldTop);
    ASSERT_EQ(dirt().size(), 1u);
    EXPECT_FLOAT_EQ(dirt()[0].x, p.x);
    // The puff is drawn from a spot 0.1 above the riser's position and 0.1 nearer to the camera,
    // which looks on from z = -10.
    EXPECT_NEAR(dirt()[0].y, p.y + 0.1f, 1e-5f);
    EXPECT_NEAR(dirt()[0].z, p.z - 0.1f, 1e-5f);
    ASSERT_EQ(played().size(), 1u);
    EXPECT_FLOAT_EQ(played()[0].x, 1.5f);
    EXPECT_FLOAT_EQ(played()[0].y, 2.0f);

    // Without the enemy's wall there is no field to rise on.
    battle.enemy->wall = nullptr;
    // A missing wall does not keep the unit from being built: the call still returns a riser,
    // which was simply never moved onto the field.
    Unit* unplaced = level().RiserSpawn(battle.friendly.get(), false, nullptr, true, 1);
    ASSERT_NE(unplaced, nullptr);
    EXPECT_NEAR(unplaced->Position().x, battle.friendly->castle->transform().position().x, 2.5f)
        << "it stands where its side builds units";
    // No frame runs between the two calls, so the first riser's puff and sound are still in the
    // world. A count of 1 means that the second call added none.
    EXPECT_EQ(dirt().size(), 1u);
    EXPECT_EQ(played().size(), 1u);
}

TEST_F(LevelFrame, APausedSpawnClockHoldsEveryGroupBack) {
    Level::SpawnGroup group;
    group.time = 1.0f;
    group.units = {UnitType::ZAZEVOVARO};
    battle.enemyVars.spawnGroups = {group};
    level().pauseSpawnGroups = true;
    // 40 steps of 0.25 s are 10 s of battle, ten times the wait of the group, and the clock has
    // not moved from zero.
    battle.Frames(40, kStep);
    EXPECT_EQ(level().spawnGroupTimer, 0.0f);
    EXPECT_FALSE(battle.enemyVars.spawnGroups[0].hasSpawned);
    level().pauseSpawnGroups = false;
    // The time spent paused is not made up. The clock starts from 0, so the group comes a full
    // second after the pause ends.
    RunUntil(1.0f + kStep);
    EXPECT_TRUE(battle.enemyVars.spawnGroups[0].hasSpawned);
}

// --- desperation groups

struct DesperationCase {
    const char* name;
    Difficulty difficulty;
    bool tournament;
    std::int32_t miners, archers;  // the hard group is miners, the insane group archers
};

class EnemyDesperation : public LevelFrame, public ::testing::WithParamInterface<DesperationCase> {};

// The limit is 30 % of 1000 health. At 301 the group holds back, at 299 it comes within one frame,
// and the extra group for the difficulty comes along with it.
TEST_P(EnemyDesperation, ComesOnceUnderThirtyPercentWithTheDifficultysExtraGroup) {
    const DesperationCase& c = GetParam();
    hooks.difficulty = c.difficulty;
    progress.tournament = c.tournament;
    level().desperationSpawnGroup.units = {UnitType::ZAZEVOVARO, UnitType::ZAZEVOVARO};
    level().hardAdditionalDesperationSpawnGroup.units = {UnitType::MINER};
    level().insaneAdditionalDesperationSpawnGroup.units = {UnitType::ARCHER, UnitType::ARCHER, UnitType::ARCHER};
    // Some seconds pass first, so that the time at which the shield went up can be told from one
    // at the start of the battle.
    RunUntil(10.0f);

    enemyStatue->health = 301.0f;  // 30.1 %: not yet
    RunUntil(11.0f);
    EXPECT_FALSE(level().desperationSpawnGroup.hasSpawned);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ZAZEVOVARO), 0);

    enemyStatue->health = 299.0f;
    battle.Frame(kStep);
    EXPECT_TRUE(level().desperationSpawnGroup.hasSpawned);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ZAZEVOVARO), 2);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::MINER), c.miners);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ARCHER), c.archers);
    // More than 10 s had gone by when the statue was hurt, so a value above 10 shows that the
    // shield was raised by this group's coming.
    EXPECT_GT(enemyStatue->statueShieldTimeActivated, 10.0f);
    EXPECT_EQ(level().tutorialMessage, c.tournament ? "" : "tip_reinforcements");
    // The extra groups keep their own flags.
    EXPECT_FALSE(level().hardAdditionalDesperationSpawnGroup.hasSpawned);
    EXPECT_FALSE(level().insaneAdditionalDesperationSpawnGroup.hasSpawned);

    // The health stays under the limit for almost nine more seconds and nothing is added. The
    // extra groups are still unmarked, so it is the main group's flag that holds all of them back.
    RunUntil(20.0f);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ZAZEVOVARO), 2);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::MINER), c.miners);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ARCHER), c.archers);
}

// The extra groups do not add up with the difficulty: INSANE brings its three archers without the
// miner of HARD. In a tournament the units come as usual and only the line is left out.
INSTANTIATE_TEST_SUITE_P(Difficulties, EnemyDesperation,
                         ::testing::Values(DesperationCase{"Normal", Difficulty::NORMAL, false, 0, 0},
                                           DesperationCase{"Hard", Difficulty::HARD, false, 1, 0},
                                           DesperationCase{"Insane", Difficulty::INSANE, false, 0, 3},
                                           DesperationCase{"TournamentHasNoTip", Difficulty::NORMAL, true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A desperation group is one a level gives units: an empty one never comes (no reinforcements
// line, no shield) and never tells the side AI that it came.
TEST_F(LevelFrame, EmptyDesperationGroupsNeverComeAndNeverCount) {
    level().desperationSpawnGroup.units = {};
    level().hardAdditionalDesperationSpawnGroup.units = {UnitType::MINER};  // comes only with the main one
    level().userDesperationSpawnGroup.units = {};
    hooks.difficulty = Difficulty::HARD;
    RunUntil(5.0f);
    enemyStatue->health = 100.0f;
    friendlyStatue->health = 100.0f;
    RunUntil(10.0f);
    EXPECT_FALSE(level().desperationSpawnGroup.hasSpawned);
    EXPECT_FALSE(level().userDesperationSpawnGroup.hasSpawned);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_FALSE(enemyStatue->IsShieldActivated());
    EXPECT_FALSE(friendlyStatue->IsShieldActivated());
    EXPECT_TRUE(battle.enemy->units.empty());
    EXPECT_TRUE(battle.friendly->units.empty());
    level().desperationSpawnGroup.hasSpawned = true;  // as a level kind might mark it
    // The answer needs both the mark and some units. The mark alone, on a group with no units,
    // does not count.
    EXPECT_FALSE(level().DesperationGroupHasSpawned());

    // Given units, the same group comes at once: the line, the units, the shield.
    level().desperationSpawnGroup.hasSpawned = false;
    // The difficulty is still HARD and the health still 10 %, so giving the main group one unit
    // also lets its extra miner come, as checked below.
    level().desperationSpawnGroup.units = {UnitType::ZAZEVOVARO};
    battle.Frame(kStep);
    EXPECT_TRUE(level().desperationSpawnGroup.hasSpawned);
    EXPECT_TRUE(level().DesperationGroupHasSpawned());
    EXPECT_EQ(level().tutorialMessage, "tip_reinforcements");
    EXPECT_TRUE(enemyStatue->IsShieldActivated());
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::ZAZEVOVARO), 1);
    EXPECT_EQ(CountOf(*battle.enemy, UnitType::MINER), 1);
}

// Castle archers are left out of the player's group while the other kinds in the same list are
// built, so one group of three gives two units.
TEST_F(LevelFrame, ThePlayersDesperationGroupHelpsOnceWithoutItsCastleArchers) {
    level().userDesperationSpawnGroup.units = {UnitType::ZAZEVOVARO, UnitType::CASTLE_ARCHER, UnitType::MINER};
    RunUntil(5.0f);
    EXPECT_FALSE(level().userDesperationSpawnGroup.hasSpawned);
    // 250 of 1000 is 25 %, under the 30 % limit that both sides share in this fixture.
    friendlyStatue->health = 250.0f;
    battle.Frame(kStep);
    EXPECT_TRUE(level().userDesperationSpawnGroup.hasSpawned);
    EXPECT_EQ(level().tutorialMessage, "We are here to help!");
    EXPECT_EQ(CountOf(*battle.friendly, UnitType::ZAZEVOVARO), 1);
    EXPECT_EQ(CountOf(*battle.friendly, UnitType::MINER), 1);
    EXPECT_EQ(CountOf(*battle.friendly, UnitType::CASTLE_ARCHER), 0);
    EXPECT_GT(friendlyStatue->statueShieldTimeActivated, 5.0f);
    // Nothing came for the enemy, whose statue is whole.
    EXPECT_TRUE(battle.enemy->units.empty());
    RunUntil(10.0f);
    EXPECT_EQ(CountOf(*battle.friendly, UnitType::ZAZEVOVARO), 1);
}

// --- win condition

struct WinCase {
    const char* name;
    bool friendlyStatueDead, enemyStatueDead, enemyVipDied;
    // The outcome as a sign, since the teams do not exist yet when the cases are written. The test
    // turns it into a team pointer, with 0 as null.
    int winner;  // 1 friendly, -1 enemy, 0 none
};

class WinCondition : public LevelFrame, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinCondition, AFallenSideDecidesTheBattle) {
    const WinCase& c = GetParam();
    // One frame with both sides whole makes sure that the winner seen later comes from the change
    // made below.
    battle.Frame(kStep);
    ASSERT_EQ(gc().WinningTeam, nullptr);
    if (c.friendlyStatueDead) friendlyStatue->health = 0.0f;
    if (c.enemyStatueDead) enemyStatue->health = 0.0f;
    battle.enemy->vipUnitHasDied = c.enemyVipDied;
    battle.Frame(kStep);
    const Team* expected = c.winner == 1 ? battle.friendly.get() : c.winner == -1 ? battle.enemy.get() : nullptr;
    EXPECT_EQ(gc().WinningTeam, expected);
}

// The player's own loss weighs more: when both statues are down in the same frame, the enemy wins.
// The death of the enemy's VIP wins the battle even with its statue at full health.
INSTANTIATE_TEST_SUITE_P(Sides, WinCondition,
                         ::testing::Values(WinCase{"NobodyFell", false, false, false, 0},
                                           WinCase{"OurStatueFell", true, false, false, -1},
                                           WinCase{"TheirStatueFell", false, true, false, 1},
                                           WinCase{"BothFellWeLose", true, true, false, -1},
                                           WinCase{"TheirVipDied", false, false, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelFrame, NothingIsDecidedBeforeTheBattleCanStart) {
    gc().canStart = false;
    enemyStatue->health = 0.0f;
    battle.Frames(4, kStep);
    EXPECT_EQ(gc().WinningTeam, nullptr);
    // The condition is looked at anew in each frame and not only when a statue falls, so the one
    // that fell a second earlier still decides the battle.
    gc().canStart = true;
    battle.Frame(kStep);
    EXPECT_EQ(gc().WinningTeam, battle.friendly.get());
}

TEST_F(LevelFrame, OnceWonSpawningAndTheAisStop) {
    // The AI lives on this test's stack and the level only points at it, so the pointer is cleared
    // at the end, before the object is gone.
    CountingAi ai(battle.enemy.get());
    level().enemyAi = &ai;
    gc().isGameStarted = true;
    Level::SpawnGroup late;
    late.time = 3.0f;
    late.units = {UnitType::ZAZEVOVARO};
    battle.enemyVars.spawnGroups = {late};
    battle.Frames(4, kStep);
    EXPECT_EQ(ai.updates, 4);
    enemyStatue->health = 0.0f;
    battle.Frame(kStep);
    ASSERT_EQ(gc().WinningTeam, battle.friendly.get());
    // Read after the winning frame, so the test does not depend on whether the AI still had its
    // turn within that frame.
    const int updates = ai.updates;
    const float clock = level().spawnGroupTimer;
    // The battle is won at 1.25 s on the spawn clock. Another 5 s would take it past the group's 3
    // s if it were still running.
    battle.Frames(20, kStep);
    EXPECT_EQ(ai.updates, updates);
    EXPECT_EQ(level().spawnGroupTimer, clock);
    EXPECT_FALSE(battle.enemyVars.spawnGroups[0].hasSpawned);
    level().enemyAi = nullptr;
}

struct LastManCase {
    const char* name;
    std::int32_t friendlyPopulation, enemyPopulation;
    int winner;
};

class LastManStanding : public LevelFrame, public ::testing::WithParamInterface<LastManCase> {};

// Four frames bring the level to exactly 1.0 s, which is still too early. The fifth, at 1.25 s, is
// the first that may name a winner.
TEST_P(LastManStanding, IsDecidedByPopulationsButNotInItsFirstSecond) {
    const LastManCase& c = GetParam();
    level().levelType = Level::LEVEL_TYPE::LAST_MAN_STANDING;
    battle.friendly->population = c.friendlyPopulation;
    battle.enemy->population = c.enemyPopulation;
    // A statue down counts for nothing here.
    friendlyStatue->health = 0.0f;
    battle.Frames(4, kStep);  // 1 s since the level woke with its scene
    EXPECT_EQ(gc().WinningTeam, nullptr);
    battle.Frame(kStep);
    const Team* expected = c.winner == 1 ? battle.friendly.get() : c.winner == -1 ? battle.enemy.get() : nullptr;
    EXPECT_EQ(gc().WinningTeam, expected);
}

// An empty friendly side is a loss even when the enemy has nobody left either, the same order as
// with two fallen statues.
INSTANTIATE_TEST_SUITE_P(Populations, LastManStanding,
                         ::testing::Values(LastManCase{"NobodyLeftOnOurSide", 0, 5, -1},
                                           LastManCase{"NobodyLeftOnTheirs", 3, 0, 1},
                                           LastManCase{"BothStillStanding", 3, 5, 0},
                                           LastManCase{"BothGoneCountsAsLost", 0, 0, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- stance tips

class StanceTips : public LevelFrame {
protected:
    // The process id in the name keeps test processes running side by side from sharing a
    // database. A file left by an earlier run is removed first, so the tips start as not shown.
    StanceTips() : file_(std::filesystem::temp_directory_path() / ("level_tips_" + std::to_string(::getpid()) + ".db")) {
        std::filesystem::remove(file_);
        store_ = std::make_unique<platform::PreferencesStore>(platform::PrefsDatabase::open(file_));
        InGameTips::store = store_.get();
    }
    ~StanceTips() override {
        // The order matters: the tips let go of the store, then the store closes its database, and
        // only then are the files removed. SQLite may keep the two side files next to the
        // database, and removing one that is not there is no error.
        InGameTips::store = nullptr;
        store_.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file_.string() + suffix);
    }
    platform::PreferencesStore& store() { return *store_; }

private:
    std::filesystem::path file_;
    std::unique_ptr<platform::PreferencesStore> store_;
};

struct TipCase {
    const char* name;
    Difficulty difficulty;
    Level::LEVEL_TYPE levelType;
    // Whether the player sees the tip. The campaign flag is expected in each case, shown or not.
    bool shown;
};

class DefendTip : public StanceTips, public ::testing::WithParamInterface<TipCase> {};

// The garrison counts from 0 s, so at exactly 30.0 s it is too early and by 31 s the flag is set.
// Flag and save come even where the tip is hidden, while the store's mark for this install is made
// only when the tip was really shown.
TEST_P(DefendTip, AGarrisonHeldThirtySecondsSetsTheFlagOnceAndShowsTheTipOnlyWhereTipsAreShown) {
    const TipCase& c = GetParam();
    hooks.difficulty = c.difficulty;
    level().levelType = c.levelType;
    battle.friendly->stance = Team::Stance::GARRISON;
    battle.friendly->timeOfStanceChange = 0.0f;
    RunUntil(30.0f);
    EXPECT_FALSE(progress.defendShown);
    RunUntil(31.0f);
    EXPECT_TRUE(progress.defendShown);
    EXPECT_EQ(progress.saves, 1);
    EXPECT_EQ(shown, c.shown ? std::vector<std::string>{"tip_defend"} : std::vector<std::string>{});
    EXPECT_EQ(store().getInt("tip_defend", 0), c.shown ? 1 : 0);
    // Another minute in the same stance brings no second save, since the campaign flag now stops
    // the tip. The attack tip stays away because the side garrisons and does not defend.
    RunUntil(90.0f);
    EXPECT_EQ(progress.saves, 1);
    EXPECT_FALSE(progress.attackShown);
}

// The tip is kept from the player by a harder difficulty or by a sandbox level, each enough by
// itself.
INSTANTIATE_TEST_SUITE_P(
    Where, DefendTip,
    ::testing::Values(TipCase{"NormalStandard", Difficulty::NORMAL, Level::LEVEL_TYPE::STANDARD, true},
                      TipCase{"HardStandard", Difficulty::HARD, Level::LEVEL_TYPE::STANDARD, false},
                      TipCase{"NormalSandbox", Difficulty::NORMAL, Level::LEVEL_TYPE::SANDBOX, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Three conditions are checked one at a time: more than a minute in defence, more than 20
// fighters, and an army that times 1.5 is larger than the enemy's. The first stage has the time
// and the odds (30 against 10) but not the size.
TEST_F(StanceTips, TheAttackTipWaitsForALargeArmyDefendingForAMinute) {
    battle.friendly->stance = Team::Stance::DEFEND;
    battle.friendly->militaryPopulation = 20;  // not above 20
    battle.enemy->militaryPopulation = 10;
    RunUntil(61.0f);
    EXPECT_FALSE(progress.attackShown);
    battle.friendly->militaryPopulation = 21;
    battle.enemy->militaryPopulation = 32;  // 21 x 1.5 = 31.5 does not outnumber 32
    RunUntil(62.0f);
    EXPECT_FALSE(progress.attackShown);
    // Now 21 x 1.5 = 31.5 is more than 31. The minute was over long ago and does not start again
    // when the numbers change, so the tip comes at once.
    battle.enemy->militaryPopulation = 31;
    RunUntil(63.0f);
    EXPECT_TRUE(progress.attackShown);
    EXPECT_EQ(progress.saves, 1);
    EXPECT_EQ(shown, std::vector<std::string>{"tip_attack"});
    EXPECT_EQ(store().getInt("tip_attack", 0), 1);
}

TEST_F(StanceTips, ATipAlreadyShownOnThisInstallIsNotShownAgainForANewProfile) {
    // The mark in the store belongs to the install and the flag in the progress port to the
    // profile. Here only the first is set, as for a second profile.
    store().setInt("tip_defend", 1);
    battle.friendly->stance = Team::Stance::GARRISON;
    RunUntil(40.0f);
    EXPECT_TRUE(progress.defendShown);
    EXPECT_TRUE(shown.empty());
    // The arrow that goes with a tip is held back together with its text.
    EXPECT_EQ(level().tipArrowSeconds, 0.0f);
}

// In a rails tutorial the check is skipped altogether: the flag is not set and nothing is saved,
// unlike in the hard and sandbox cases, where only the display is left out.
TEST_F(StanceTips, NoTipsOnRails) {
    level().isInRailsTutorial = true;
    battle.friendly->stance = Team::Stance::GARRISON;
    RunUntil(40.0f);
    EXPECT_FALSE(progress.defendShown);
    EXPECT_EQ(progress.saves, 0);
}

// --- a lesson's enemy that waits

struct WaitCase {
    const char* name;
    std::vector<UnitType> waitsFor;
    bool archerTrained;   // the player fields an archer after 10 s
    float cap;            // enemyWaitSeconds
    // The expected state of the wait at 5, 20 and 40 s on the spawn clock.
    bool waitingAt5, waitingAt20, waitingAt40;
};

class LessonWait : public LevelFrame, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(LessonWait, TheEnemyHoldsBackUntilThePlayerHasTheKindOrTheWaitRunsOut) {
    const WaitCase& c = GetParam();
    // Both settings have to be in place before the AI is loaded, because the enemy's first stance
    // is chosen there.
    level().enemyWaitsForFriendly = c.waitsFor;
    level().enemyWaitSeconds = c.cap;
    level().LoadAi();
    // Held back, the enemy is not sent out at the start.
    EXPECT_EQ(battle.enemy->stance, c.waitingAt5 ? Team::Stance::DEFEND : Team::Stance::ATTACK);
    RunUntil(5.0f);
    EXPECT_EQ(level().EnemyIsWaiting(), c.waitingAt5);
    EXPECT_EQ(level().EnemyAllowedToAttack(), !c.waitingAt5);
    Unit* archer = nullptr;
    RunUntil(10.0f);
    // The archer is fielded at 10 s, between the checks at 5 s and 20 s, so only the second of
    // them can see its effect.
    if (c.archerTrained) archer = &battle.SpawnFriendly(UnitType::ARCHER);
    RunUntil(20.0f);
    EXPECT_EQ(level().EnemyIsWaiting(), c.waitingAt20);
    // Once let go the enemy stays free, even when the archer falls.
    if (archer) std::erase(battle.friendly->units, archer);
    RunUntil(40.0f);
    EXPECT_EQ(level().EnemyIsWaiting(), c.waitingAt40);
    EXPECT_EQ(level().EnemyAllowedToAttack(), !c.waitingAt40);
}

// Only the case with a cap of 30 s ends by time: still waiting at 20 s, free at 40 s. A cap of 120
// s lies beyond the test, so there only the right kind of unit ends the wait, and an archer does
// nothing for a level that waits for a giant. With no kinds listed the enemy is free from the
// start, whatever the cap.
INSTANTIATE_TEST_SUITE_P(
    Cases, LessonWait,
    ::testing::Values(WaitCase{"NoLesson", {}, false, 120.0f, false, false, false},
                      WaitCase{"ArcherTrained", {UnitType::ARCHER}, true, 120.0f, true, false, false},
                      WaitCase{"NoArcherYet", {UnitType::ARCHER}, false, 120.0f, true, true, true},
                      WaitCase{"TheWaitRunsOut", {UnitType::ARCHER}, false, 30.0f, true, true, false},
                      WaitCase{"AnotherKindDoesNotCount", {UnitType::GIANT}, true, 120.0f, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ardenfall
