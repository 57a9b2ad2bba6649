/*
 * Turns sound requests by name or clip into playback on a fixed pool of audio sources or on one
 * source attached to the main camera. Init loads a template asynchronously, and the awake of its
 * copy becomes the instance, builds the pool and requests the first batch of clips. Batches are
 * filed into a map by group name, from which a request draws a random clip. The static entry
 * points share the instance pointer, and they drop a request, without queueing it, when the
 * instance, the camera, the clip group or a source is missing.
 */
#include "startup/sound/sound_manager.h"

#include "battle/core/match/match_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "startup/aa.h"

namespace ardenfall {

namespace {

// The copy registers itself as the instance in its awake, so nothing is returned or stored here.
engine::Task<> createManager() {
    std::function<void(engine::Object*)> make = [](engine::Object* tmpl) {
        if (!tmpl) {
            engine::logger("sound")->error("SoundManager template missing: the game stays silent");
            return;
        }
        engine::Object::instantiate(*tmpl);
    };
    auto load = AA::Resources::LoadWait<engine::Object>(make, "SoundManager");
    co_await load;
}

engine::Task<> loadLabel(std::string label) {
    std::vector<std::string> keys(1, label);
    std::function<void(std::vector<engine::AudioClipPtr>)> file = [](std::vector<engine::AudioClipPtr> clips) {
        // Looked up when the clips arrive instead of being captured, since the manager may be gone
        // by then; the batch is then dropped.
        auto* manager = SoundManager::instance();
        if (!manager) return;
        manager->fileClips(clips);
    };
    // Left empty: clips are handled as one batch by the callback above, not one by one.
    std::function<void(engine::AudioClipPtr)> each;
    auto load = AA::LoadAssetsWait<engine::AudioClip>(file, keys, each, AA::MergeMode::Union, false);
    co_await load;
}

}  // namespace

// For example "sword_hit_2" is filed under "sword_hit", and "click", with no underscore, under its
// own name. Variants of one sound therefore differ only after the last underscore.
std::string SoundManager::GroupNameOf(const std::string& clipName) {
    auto at = clipName.rfind('_');
    return at == std::string::npos ? clipName : clipName.substr(0, at);
}

void SoundManager::fileClips(const std::vector<engine::AudioClipPtr>& clips) {
    // Null clips are skipped before the map is indexed, so a group exists only with at least one
    // clip in it. SoundExistsAndIsLoaded relies on this when it merely counts the key.
    for (const auto& clip : clips)
        if (clip) _sounds[GroupNameOf(clip->name)].push_back(clip);
}

bool SoundManager::audioOn() { return MatchManager::instance().shouldUseAudio; }

float SoundManager::BattlefieldWidth() {
    if (auto* camera = engine::Camera::main()) return camera->visibleWidth() * 0.5f;
    // About 8.89, which gives the pool a minimum distance of 4 and a maximum of 8.89.
    return 5.0f * 16.0f / 9.0f;
}

std::string SoundManager::MixerGroupName(MIXER_GROUP group) const {
    switch (group) {
    case MIXER_GROUP::UI: return UIMixerGroup;
    case MIXER_GROUP::DEFAULT: return defaultMixerGroup;
    case MIXER_GROUP::DUCK1: return duck1MixerGroup;
    case MIXER_GROUP::DUCK2: return duck2MixerGroup;
    case MIXER_GROUP::DUCK3: return duck3MixerGroup;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return {};
}

void SoundManager::Init() {
    // The flag covers the time between the start of the load and the awake of the copy, when there
    // is no instance yet. It also stays set after a failed load, so the play calls, which call
    // Init whenever the instance is missing, do not start a new load each time.
    if (inited || _instance) return;
    inited = true;
    createManager().detach();
}

void SoundManager::awake() {
    // A second manager leaves before it subscribes or builds sources. Its onDestroy then finds
    // nothing to undo and keeps the first one as instance.
    if (_instance && _instance != this) {
        engine::Object::destroyImmediate(&gameObject());
        return;
    }
    SetupCamera();
    world().scenes().sceneLoaded.add([this](engine::Scene&, engine::LoadSceneMode) { SetupCamera(); }, this);
    subscribed_ = true;
    // Set before LoadSounds below, because arriving clips are filed through the instance pointer.
    _instance = this;
    gameObject().setName("SoundManager");
    CreateSources();
    engine::Object::dontDestroyOnLoad(&gameObject());
    LoadSounds("preload");
}

void SoundManager::onDestroy() {
    if (subscribed_) {
        world().scenes().sceneLoaded.removeOwner(this);
        subscribed_ = false;
    }
    if (_instance == this) _instance = nullptr;
}

void SoundManager::CreateSources() {
    // Measured once, when the manager awakes; the distances of the pool do not follow a later
    // change of camera or view size.
    const float w = BattlefieldWidth();
    for (int i = 0; i < NumAudioSources; ++i) {
        engine::Object& child = world().createObject("AudioSource");
        child.transform().setParent(&transform(), false);
        auto& source = child.addComponent<engine::AudioSource>();
        source.setPlayOnAwake(false);
        source.dopplerLevel = 0.0f;
        source.setSpatialBlend(1.0f);
        source.setRolloffMode(engine::RolloffMode::Linear);
        source.setMinDistance(0.45f * w);
        source.setMaxDistance(w);
        _audioSources[std::size_t(i)] = &source;
    }
}

// Runs in awake and after every scene load, because the camera and the source on it can change
// with the scene. Both pointers are replaced first, so without a main camera they are null instead
// of pointing into the old scene.
void SoundManager::SetupCamera() {
    _camera = engine::Camera::main();
    _cameraAudioSource = nullptr;
    if (!_camera) return;
    _cameraAudioSource = _camera->getComponent<engine::AudioSource>();
    // A source already on the camera is used as it stands; only one added here gets these
    // settings.
    if (!_cameraAudioSource) {
        _cameraAudioSource = &_camera->addComponent<engine::AudioSource>();
        _cameraAudioSource->setPlayOnAwake(false);
        _cameraAudioSource->spatialize = false;
        _cameraAudioSource->setOutputGroupName(UIMixerGroup);
    }
}

void SoundManager::LoadSounds(const std::string& label) {
    // Labels are remembered in a static map, so asking again for a label costs nothing, whether
    // its clips have arrived or are still loading.
    if (label.empty() || loadLabels.count(label)) return;
    loadLabels[label] = true;  // before the load: a failed label is not tried again
    loadLabel(label).detach();
}

bool SoundManager::SoundExistsAndIsLoaded(const std::string& sound) {
    return _instance && _instance->_sounds.count(sound) > 0;
}

engine::AudioClipPtr SoundManager::RetrieveRandomSoundOfType(const std::string& sound) {
    if (!_instance) return nullptr;
    auto it = _instance->_sounds.find(sound);
    if (it == _instance->_sounds.end() || it->second.empty()) return nullptr;
    // The pick is used directly as an index, so the upper bound must stay exclusive: with 3 clips
    // it may be 0, 1 or 2.
    int pick = _instance->world().random().range(0, int(it->second.size()));
    return it->second[std::size_t(pick)];
}

// Prefers the first idle source, then the first busy one whose priority number is greater, a
// greater number meaning less important. With all 20 busy at 128, a request at 128 gets null and
// its sound is dropped, while a request at 64 gets the first source of the pool.
engine::AudioSource* SoundManager::FindAudioSourceToPlayOn(int priority) {
    if (!_instance) return nullptr;
    for (auto* source : _instance->_audioSources)
        if (source && !source->isPlaying()) return source;
    for (auto* source : _instance->_audioSources)
        if (source && source->priority() > priority) return source;
    return nullptr;
}

engine::AudioSource* SoundManager::GetUserInterfaceAudioSource() {
    if (!_instance) return nullptr;
    // SetupCamera leaves a source whenever there is a camera, so the pool is searched only without
    // one. The source found is kept until the next scene load.
    if (!_instance->_cameraAudioSource) _instance->_cameraAudioSource = FindAudioSourceToPlayOn(1);
    return _instance->_cameraAudioSource;
}

engine::Vec3 SoundManager::ModifyPositionToBeAtSameDepthAsCamera(engine::Vec3 position) {
    if (_instance && _instance->_camera) position.z = _instance->_camera->transform().position().z;
    return position;
}

void SoundManager::PlaySoundUserInterface(const std::string& sound, float volumeModifier) {
    if (!audioOn()) return;
    if (!_instance) Init();
    if (!_instance || !_instance->_camera) return;
    if (!SoundExistsAndIsLoaded(sound)) return;
    PlaySoundUserInterface(RetrieveRandomSoundOfType(sound), volumeModifier);
}

void SoundManager::PlaySoundUserInterface(const engine::AudioClipPtr& clip, float volumeModifier) {
    if (!audioOn()) return;
    if (!_instance) Init();
    if (!_instance || !_instance->_camera) return;
    auto* source = GetUserInterfaceAudioSource();
    if (!source) return;
    // The camera's own position is passed because playOn moves the transform of the source, which
    // here is the camera's: another position would move the view.
    _instance->playOn(source, clip, _instance->_camera->transform().position(), volumeModifier, 1, MIXER_GROUP::UI,
                      false);
}

void SoundManager::PlayRandomSound(const std::string& sound, engine::Vec3 position, float volumeModifier,
                                   bool spatialize, int priority, MIXER_GROUP mixerGroup) {
    if (!audioOn()) return;
    if (!_instance) Init();
    if (!_instance || !_instance->_camera) return;
    if (!SoundExistsAndIsLoaded(sound)) return;
    auto* source = FindAudioSourceToPlayOn(priority);
    if (!source) return;
    // Placing the sound at the camera's depth leaves only the x and y offset to count in its
    // distance from the camera.
    position.z = _instance->_camera->transform().position().z;
    _instance->playOn(source, RetrieveRandomSoundOfType(sound), position, volumeModifier, priority, mixerGroup,
                      spatialize);
}

void SoundManager::playOn(engine::AudioSource* source, const engine::AudioClipPtr& clip, engine::Vec3 position,
                          float volume, int priority, MIXER_GROUP group, bool spatialize) {
    if (!audioOn() || !source) return;
    source->transform().setPosition(position);
    source->setOutputGroupName(MixerGroupName(group));
    // Stored on the source so that a later FindAudioSourceToPlayOn can compare against the sound
    // now playing.
    source->setPriority(priority);
    source->setVolume(volume);
    source->spatialize = spatialize;
    if (source == _cameraAudioSource) {
        source->setClip(clip);  // a new interface sound cuts the previous one off
        source->play();
    } else {
        source->setClip(clip);
        source->playOneShot(clip, volume);
    }
}

namespace {
const engine::ResetRegistrar resetEntry("SoundManager", &SoundManager::Reset);
}  // namespace

// Forgets the labels along with the instance: a new manager starts with an empty library and has
// to load them again.
void SoundManager::Reset() {
    _instance = nullptr;
    inited = false;
    loadLabels.clear();
}

void SoundManager::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<SoundManager>("SoundManager")
        .field("UIMixerGroup", &SoundManager::UIMixerGroup)
        .field("defaultMixerGroup", &SoundManager::defaultMixerGroup)
        .field("duck1MixerGroup", &SoundManager::duck1MixerGroup)
        .field("duck2MixerGroup", &SoundManager::duck2MixerGroup)
        .field("duck3MixerGroup", &SoundManager::duck3MixerGroup);
}

}  // namespace ardenfall
