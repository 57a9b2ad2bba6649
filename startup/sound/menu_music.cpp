/*
 * Builds one object that survives scene changes and loops a single music clip on it. Init creates
 * the object, awake settles which copy is the instance and subscribes it to scene loads, and start
 * delays the asynchronous clip load by a second. Each later scene load is checked by name, and a
 * name outside the menu list destroys the object. A shared flag, cleared in onDestroy, ties the
 * pending load to the life of the audio source.
 */
#include "startup/sound/menu_music.h"

#include <array>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/task.h"
#include "engine/core/world.h"
#include "startup/aa.h"

namespace ardenfall {

namespace {

// The source is a raw pointer, so the shared flag has to outlive the component: the callback holds
// its own reference and can read it after the object is gone.
engine::Task<> playTheme(engine::AudioSource* source, std::shared_ptr<bool> alive) {
    float begun = engine::World::current().time().realtimeSinceStartup();
    std::function<void(engine::AudioClipPtr)> play = [source, alive, begun](engine::AudioClipPtr clip) {
        if (AA::DebugFlag)
            engine::logger("sound")->info(" EnteringTheStronghold.mp3 load time: {}",
                                          engine::World::current().time().realtimeSinceStartup() - begun);
        // A failed load gives a null clip. The flag is tested before the source is touched,
        // because a scene change during the load may have destroyed it.
        if (!clip || !*alive) return;
        source->setClip(clip);
        source->play();
        if (AA::DebugFlag)
            engine::logger("sound")->info(" EnteringTheStronghold.mp3 play time: {}",
                                          engine::World::current().time().realtimeSinceStartup() - begun);
    };
    auto load = AA::LoadAssetWait<engine::AudioClip>(MenuMusic::kThemeAddress, play);
    co_await load;
}

}  // namespace

// The match is exact and case-sensitive: "Shop" keeps the music, "shop" or "Shop2" ends it.
bool MenuMusic::KeepsPlayingIn(const std::string& name) {
    static const std::array<const char*, 8> kMenus = {"Armory",       "Shop",      "MainMenu", "Credits",
                                                      "Achievements", "GameGuide", "PlayMenu", "SagaMenu"};
    for (const char* menu : kMenus)
        if (name == menu) return true;
    return false;
}

void MenuMusic::Init() {
    if (_instance) return;
    engine::Object& go = engine::Object::create("MenuMusic");
    auto& source = go.addComponent<engine::AudioSource>();
    source.setLoop(true);
    source.setVolume(1.0f);
    source.setPlayOnAwake(true);
    source.setPriority(128);
    source.setPitch(1.0f);
    source.setSpatialBlend(0.0f);
    source.reverbZoneMix = 1.0f;
    // The music switch silences this group only; effects have their own.
    source.setOutputGroupName(kMusicGroup);
    auto& music = go.addComponent<MenuMusic>();
    // start gives up without this flag, so setting it here lets the theme begin whatever scene is
    // active.
    music.isInitScene = true;
}

void MenuMusic::awake() {
    auto& world = engine::World::current();
    const std::string active = world.scenes().activeScene().name();
    const std::string own = gameObject().scene() ? gameObject().scene()->name() : std::string();
    if (AA::DebugFlag) engine::logger("sound")->info("{} MenuMusic scenename: {}", world.time().unscaledTime(), own);
    if (active == "MainMenu" || active == "LoginScene" || own == "MainMenu" || own == "LoginScene") isInitScene = true;
    // A duplicate removes itself before it subscribes, so its onDestroy leaves the instance and
    // the subscription alone.
    if (_instance && _instance != this) {
        engine::Object::destroyImmediate(&gameObject());
        return;
    }
    if (!gameObject().parent()) {
        _instance = this;
        // The load mode is ignored: an additive load of a scene outside the list ends the music
        // too. Registering with this as owner is what lets onDestroy remove the handler.
        world.scenes().sceneLoaded.add([this](engine::Scene& scene, engine::LoadSceneMode) { onSceneLoaded(scene); }, this);
        subscribed_ = true;
        engine::Object::dontDestroyOnLoad(&gameObject());
    }
}

void MenuMusic::start() {
    if (!isInitScene) return;
    sourceToPlayOn = getComponent<engine::AudioSource>();
    invoke([this] { startTheme(); }, 1.0f);
}

void MenuMusic::startTheme() {
    // Checked again because a second has passed since start, and both fields are public.
    if (!isInitScene || !sourceToPlayOn) return;
    alive_ = std::make_shared<bool>(true);
    playTheme(sourceToPlayOn, alive_).detach();
}

void MenuMusic::onSceneLoaded(engine::Scene& scene) {
    if (KeepsPlayingIn(scene.name())) return;
    if (_instance == this) _instance = nullptr;
    engine::Object::destroyImmediate(&gameObject());
}

void MenuMusic::onDestroy() {
    if (alive_) *alive_ = false;
    if (subscribed_) {
        // The component may be destroyed when no world is current, hence the variant that can
        // return null.
        if (auto* world = engine::World::currentOrNull()) world->scenes().sceneLoaded.removeOwner(this);
        subscribed_ = false;
    }
    if (_instance == this) _instance = nullptr;
}

}  // namespace ardenfall
