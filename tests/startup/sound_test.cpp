// The sound service and the menu music: group naming, the pooled sources' roll-off and
// priority reuse, silence while the match says audio is off, labels loaded once, the
// theme's persistence through the menu scenes, and the two switches as a player hears them.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/root/game_wiring.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/preferences_store.h"
#include "startup/aa.h"
#include "startup/sound/menu_music.h"
#include "startup/sound/sound_manager.h"
#include "startup/sound/sound_settings_data.h"
#include "tests/startup/startup_fixture.h"

namespace ardenfall {
namespace {

using testing_support::StartupContent;
using testing_support::StartupWorld;

// Exercises sound from a plain naming rule up to whole game starts whose headless audio device
// records what was played. The clip's name is cut at its last underscore: "hit_sword_1" gives
// "hit_sword", "death" stays whole and "_x" gives an empty group. The service cases share a
// fixture with a started game and a camera, since the pooled sources take their range from the
// camera's width. The switch cases check the stored values first, then the gain of the theme and
// of the clicks before and after a restart.
TEST(SoundGroups, AClipIsFiledUnderItsNameBeforeTheLastUnderscore) {
    struct Case {
        const char* clip;
        const char* group;
    } cases[] = {{"click_1", "click"}, {"hit_sword_1", "hit_sword"}, {"death", "death"}, {"trail_", "trail"},
                 {"_x", ""}};
    for (const auto& c : cases) EXPECT_EQ(SoundManager::GroupNameOf(c.clip), c.group) << c.clip;
}

class SoundService : public testing::Test {
protected:
    void SetUp() override {
        content.writeAssets("assets");
        content.stage("assets", "shipped");
        game = std::make_unique<StartupWorld>(content);
        game->start();
        // A menu scene with a camera of known width: 16 units high at 16:9.
        engine::Object& cam = game->world.createObject("Battle Camera");
        cam.setTag("MainCamera");
        auto& camera = cam.addComponent<engine::Camera>();
        camera.orthographicSize = 8;
        // With 16 units of height the visible width is 16 * 1600 / 900, about 28.4, so the
        // sources' range comes to about 14.2.
        camera.setTargetSize({1600, 900});
        game->frame();
        // Comes after the camera exists and a frame has run, because the roll-off distances are
        // derived from the main camera's width.
        SoundManager::Init();
        ASSERT_TRUE(game->runUntil([] { return SoundManager::instance() && SoundManager::SoundExistsAndIsLoaded("click"); }));
    }
    // The match manager is a single instance that outlives the test, and one case below switches
    // its audio off.
    void TearDown() override { MatchManager::instance().shouldUseAudio = true; }
    StartupContent content;
    std::unique_ptr<StartupWorld> game;
};

TEST_F(SoundService, PooledSourcesRollOffLinearlyOverHalfTheVisibleWidth) {
    const float w = SoundManager::BattlefieldWidth();
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_NEAR(w, engine::Camera::main()->visibleWidth() * 0.5f, 1e-4f);
    EXPECT_GT(w, 1.0f);
    const auto& sources = SoundManager::instance()->audioSources();
    for (auto* source : sources) {
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->gameObject().name(), "AudioSource");
        EXPECT_EQ(source->rolloffMode(), engine::RolloffMode::Linear);
        // With a range of about 14.2 the near distance is about 6.4.
        EXPECT_FLOAT_EQ(source->minDistance(), 0.45f * w);
        EXPECT_FLOAT_EQ(source->maxDistance(), w);
        EXPECT_EQ(source->spatialBlend(), 1.0f);
    }
}

TEST_F(SoundService, APrioritySoundTakesAPlayingSourceOnlyFromLessImportantOnes) {
    auto clip = SoundManager::RetrieveRandomSoundOfType("click");
    ASSERT_NE(clip, nullptr);
    const auto& sources = SoundManager::instance()->audioSources();
    // Every source is kept busy with a looping clip, so no idle one can be handed out and priority
    // alone decides.
    for (auto* source : sources) {
        source->setPriority(128);
        source->setClip(clip);
        source->setLoop(true);
        source->play();
    }
    game->frame();
    ASSERT_TRUE(sources[0]->isPlaying());
    // A lower number is more important. A request at 128 gets nothing from sources at 128, since
    // equal rank does not displace, while one at 100 takes the first source.
    EXPECT_EQ(SoundManager::FindAudioSourceToPlayOn(128), nullptr);
    EXPECT_EQ(SoundManager::FindAudioSourceToPlayOn(100), sources[0]);
}

TEST_F(SoundService, PositionedSoundsPlayOnTheNamedGroupAndNothingWhileAudioIsOff) {
    SoundManager::PlayRandomSound("click", {3, 1, 0}, 0.5f, true, 128, SoundManager::MIXER_GROUP::DUCK2);
    const auto& sources = SoundManager::instance()->audioSources();
    EXPECT_EQ(sources[0]->outputGroupName(), "DUCK2");
    EXPECT_FLOAT_EQ(sources[0]->volume(), 0.5f);
    EXPECT_FLOAT_EQ(sources[0]->transform().position().x, 3.0f);

    MatchManager::instance().shouldUseAudio = false;
    // Priority 10 outranks the click just played at 128, so it is the audio flag that has to hold
    // this sound back. Any source might have been chosen, so the loop looks for x = 7 on all of
    // them.
    SoundManager::PlayRandomSound("click", {7, 1, 0}, 0.9f, true, 10, SoundManager::MIXER_GROUP::UI);
    for (auto* source : sources) EXPECT_NE(source->transform().position().x, 7.0f);
    const auto before = SoundManager::instance()->sounds().size();
    SoundManager::LoadSounds("sounds2");
    // This compares the number of groups, which must not grow from a load requested while audio is
    // off.
    EXPECT_EQ(SoundManager::instance()->sounds().size(), before);
}

TEST_F(SoundService, LabelsLoadOnceAndGroupsGrowInDeliveryOrder) {
    EXPECT_EQ(SoundManager::instance()->sounds().at("click").size(), 2u);
    SoundManager::LoadInMainmenuFirst();
    // The label is requested twice on purpose. The five frames run after the group appears give a
    // second delivery time to show up as a second clip.
    SoundManager::LoadInMainmenuFirst();
    ASSERT_TRUE(game->runUntil([] { return SoundManager::SoundExistsAndIsLoaded("hit_sword"); }));
    for (int i = 0; i < 5; ++i) game->frame();
    EXPECT_EQ(SoundManager::instance()->sounds().at("hit_sword").size(), 1u);
    SoundManager::LoadBeforeMainmenu();  // "preload" came with the manager itself
    for (int i = 0; i < 5; ++i) game->frame();
    EXPECT_EQ(SoundManager::instance()->sounds().at("click").size(), 2u);
}

struct SceneCase {
    const char* scene;
    // True when the theme must still exist once the scene has loaded.
    bool keeps;
};

class MenuMusicScenes : public testing::TestWithParam<SceneCase> {};

TEST_P(MenuMusicScenes, ThemeLivesThroughTheMenusAndEndsOnTheFirstOtherScene) {
    engine::World world;
    world.makeCurrent();
    registerGameComponents();
    // The scene is supplied from memory with a name and no objects, so no scene file is needed and
    // nothing placed in the scene can affect the theme.
    world.scenes().registerScene(GetParam().scene, std::string("Assets/_Scenes/") + GetParam().scene + ".scene",
                                 [name = std::string(GetParam().scene)]() -> engine::Result<nlohmann::json> {
                                     return nlohmann::json{{"name", name}, {"objects", nlohmann::json::array()}};
                                 });
    MenuMusic::Init();
    ASSERT_NE(MenuMusic::Instance(), nullptr);
    world.step(1.0f / 60);
    ASSERT_TRUE(world.scenes().loadScene(GetParam().scene));
    // This step lets the scene change, and any removal of the theme that follows from it, take
    // place before the checks.
    world.step(1.0f / 60);
    EXPECT_EQ(MenuMusic::Instance() != nullptr, GetParam().keeps) << GetParam().scene;
    // The object is looked up by name as well, so the instance pointer and the object have to come
    // and go together.
    EXPECT_EQ(engine::Object::find("MenuMusic") != nullptr, GetParam().keeps);
}

INSTANTIATE_TEST_SUITE_P(Scenes, MenuMusicScenes,
                         testing::Values(SceneCase{"Armory", true}, SceneCase{"Shop", true}, SceneCase{"MainMenu", true},
                                         SceneCase{"Credits", true}, SceneCase{"Achievements", true},
                                         SceneCase{"GameGuide", true}, SceneCase{"PlayMenu", true},
                                         SceneCase{"SagaMenu", true}, SceneCase{"Game", false},
                                         SceneCase{"Map", false}, SceneCase{"Tournament", false}));

// The switches live in the preferences store; a setter keeps the other switch as stored,
// also when it is the first thing a process does with them.
TEST(SoundSwitches, StoredPerSwitchAndASetterKeepsTheOtherAsStored) {
    auto db = platform::PrefsDatabase::open(std::filesystem::temp_directory_path() / "ardenfall-sound-switches.db");
    platform::PreferencesStore prefs(db);
    // The database sits at a fixed path in the temporary folder, so values from an earlier run are
    // cleared before the defaults are checked.
    prefs.deleteAll();
    GamePrefs::setStore(&prefs);
    SoundSettingsData::Reset();
    EXPECT_TRUE(SoundSettingsData::IsMusicEnabled());
    EXPECT_TRUE(SoundSettingsData::IsSoundEnabled());
    EXPECT_EQ(SoundSettingsData::GetAudioMixerSnapshotName(), "MusicWithEffects");

    struct Case {
        const char* setter;
        void (*set)(bool);
        const char* kept;
    } cases[] = {{"music", &SoundSettingsData::SetMusicEnabled, "isEffectsEnabled"},
                 {"effects", &SoundSettingsData::SetEffectsEnabled, "isMusicEnabled"}};
    for (const Case& c : cases) {
        // Both switches are stored as off and the settings forget what they knew. A setter that
        // wrote a default for the switch it had not read would turn the kept one to 1;
        // SetMusicEnabled(true), for example, must leave isEffectsEnabled at 0.
        prefs.setInt("isMusicEnabled", 0);
        prefs.setInt("isEffectsEnabled", 0);
        SoundSettingsData::Reset();  // a new process: nothing read yet
        c.set(true);
        // The fallback 9 is neither on nor off, so a key that has vanished fails here too.
        EXPECT_EQ(prefs.getInt(c.kept, 9), 0) << "setting " << c.setter << " first";
        // Forgetting the values again makes the two checks below read what was stored, not what
        // the setter left in memory.
        SoundSettingsData::Reset();
        EXPECT_EQ(SoundSettingsData::IsMusicEnabled(), std::string(c.setter) == "music");
        EXPECT_EQ(SoundSettingsData::IsSoundEnabled(), std::string(c.setter) == "effects");
    }
    // `prefs` is a local, so the global pointer to it is cleared before it is destroyed.
    GamePrefs::setStore(nullptr);
    SoundSettingsData::Reset();
}

struct SwitchCase {
    bool music;
    bool effects;
    const char* snapshot;
};

// What a player hears for each pair of switches: through a real start with the game's
// mixer layout, the menu theme and the sound service, then again after a restart that
// reads the same preferences file with fresh settings.
class SoundSwitchesHeard : public testing::TestWithParam<SwitchCase> {
protected:
    // Starts out silent with an empty snapshot, which matches none of the four cases, so a run
    // that gives up early also fails expectHeard. `music` stays false both when the theme's voice
    // has no gain and when no such voice is sounding.
    struct Heard {
        std::string snapshot;
        bool music = false;
        bool effects = false;
    };

    void SetUp() override {
        namespace fs = std::filesystem;
        content.writeAssets("assets");
        const fs::path assets = content.root() / "assets";
        // Adds the game's own audio folder to the small generated asset set.
        fs::copy(fs::path(ARDENFALL_SOURCE_DIR) / "assets/audio", assets / "audio", fs::copy_options::recursive);
        auto sources = nlohmann::json::parse(testing_support::kSources);
        // Copied files reach the catalog only if a source entry names their folder, so the list is
        // extended and written out before the content is staged.
        sources["folders"].push_back({{"folder", "audio"}, {"kind", "data"}, {"address", "Assets/Audio/"}, {"bundle", "base"}});
        testing_support::writeFile(assets / "catalog/sources.json", sources.dump());
        content.stage("assets", "shipped");
    }

    // One run of the game: a fresh store on the same file; `change` runs once the game
    // has started.
    Heard run(const std::function<void()>& change) {
        Heard heard;
        stores.push_back(std::make_unique<platform::PreferencesStore>(
            platform::PrefsDatabase::open(content.root() / "prefs.db")));
        // The game is local to the run and ends with it, while its store stays in `stores`. A
        // second call is therefore a restart on the same file.
        StartupWorld game(content);
        game.options.prefs = stores.back().get();
        game.start();
        engine::Object& cam = game.world.createObject("Battle Camera");
        cam.setTag("MainCamera");
        cam.addComponent<engine::Camera>();
        SoundManager::Init();
        // Waits for the theme to be playing, not merely loaded, so that the change below acts on a
        // voice that is already sounding.
        const bool ready = game.runUntil([] {
            auto* music = MenuMusic::Instance();
            return music && music->sourceToPlayOn && music->sourceToPlayOn->isPlaying() &&
                   SoundManager::SoundExistsAndIsLoaded("click");
        });
        EXPECT_TRUE(ready) << "the theme and the interface clicks never arrived";
        if (!ready) return heard;
        if (change) change();
        auto& device = static_cast<engine::HeadlessAudioDevice&>(game.audio.device());
        // Forgets what was played during the start, leaving only the two clicks below to be
        // counted.
        device.clearRecord();
        // One click goes through the interface call and one through the positioned call, so both
        // ways of playing an effect have to obey the switch.
        SoundManager::PlaySoundUserInterface("click", 1.0f);
        SoundManager::PlayRandomSound("click", {0, 0, 0}, 1.0f, false, 128, SoundManager::MIXER_GROUP::DEFAULT);
        game.frame();
        int clicks = 0;
        bool clickHeard = true;
        for (const auto& play : device.plays()) {
            if (play.clip.rfind("click", 0) != 0) continue;
            ++clicks;
            // One silent click is enough to make this false, so a switch that reached only one of
            // the two calls would show.
            clickHeard = clickHeard && play.gain > 0;
        }
        EXPECT_EQ(clicks, 2);
        // clickHeard begins as true, so the count is needed to keep a run without any click from
        // passing as heard.
        heard.effects = clicks > 0 && clickHeard;
        // The theme started before the change: what it sounds like now.
        for (engine::VoiceId id : device.soundingVoices())
            if (const auto* voice = device.voice(id); voice && voice->clip == "EnteringTheStronghold")
                heard.music = voice->gain > 0;
        heard.snapshot = engine::AudioMixer::current()->currentSnapshot();
        // The snapshot the mixer is really in must be the one the settings derive from the two
        // switches.
        EXPECT_EQ(heard.snapshot, SoundSettingsData::GetAudioMixerSnapshotName());
        return heard;
    }

    void expectHeard(const Heard& heard, const char* when) {
        const SwitchCase& c = GetParam();
        EXPECT_EQ(heard.snapshot, c.snapshot) << when;
        EXPECT_EQ(heard.music, c.music) << when;
        EXPECT_EQ(heard.effects, c.effects) << when;
    }

    void TearDown() override {
        // These static pointers may still refer to a store of the last run, so they are cleared
        // before the fixture's members are destroyed.
        GamePrefs::setStore(nullptr);
        InGameTips::store = nullptr;
        FightBack::store = nullptr;
    }

    // Declared before `stores`, and so destroyed after them: the stores are gone before the folder
    // that holds prefs.db.
    StartupContent content;
    // Each run's store lives as long as anything may still point at it.
    std::vector<std::unique_ptr<platform::PreferencesStore>> stores;
};

TEST_P(SoundSwitchesHeard, EachSwitchSilencesOnlyItsOwnSoundsAndHoldsAfterARestart) {
    const SwitchCase c = GetParam();
    // For music on and effects off, the first run must give a sounding theme, two clicks without
    // gain and "MusicWithNoEffects". The second run calls no setter, so only the preferences file
    // can bring about the same result.
    expectHeard(run([&] {
        SoundSettingsData::SetMusicEnabled(c.music);
        SoundSettingsData::SetEffectsEnabled(c.effects);
    }), "switched");
    expectHeard(run(nullptr), "after a restart");
}

INSTANTIATE_TEST_SUITE_P(Switches, SoundSwitchesHeard,
                         testing::Values(SwitchCase{true, true, "MusicWithEffects"},
                                         SwitchCase{true, false, "MusicWithNoEffects"},
                                         SwitchCase{false, true, "EffectsWithNoMusic"},
                                         SwitchCase{false, false, "NoMusicNoEffects"}),
                         [](const auto& info) {
                             // Names the case after its pair, for example "MusicNoEffects" for
                             // music on and effects off. The four names differ, as the test
                             // framework requires.
                             return std::string(info.param.music ? "Music" : "NoMusic") +
                                    (info.param.effects ? "Effects" : "NoEffects");
                         });

}  // namespace
}  // namespace ardenfall
