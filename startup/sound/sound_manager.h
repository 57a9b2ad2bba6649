#pragma once
// The one sound player of the process, made from the catalog template "SoundManager": a
// library of clips grouped by name (a clip's group is its name before the last
// underscore), 20 pooled positioned sources for battle sounds with a linear roll-off from
// 0.45 to 1 times half the visible battlefield width, one interface source on the main
// camera, and five output groups. Clips arrive in labelled batches. While the match says
// audio is off (catching up), every request is dropped.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/fwd.h"
#include "engine/core/component.h"
#include "engine/core/fwd.h"
#include "engine/core/vec3.h"
#include "engine/render/fwd.h"

namespace ardenfall {

class SoundManager : public engine::Component {
public:
    enum class MIXER_GROUP { UI = 0, DEFAULT = 1, DUCK1 = 2, DUCK2 = 3, DUCK3 = 4 };
    static constexpr int NumAudioSources = 20;

    // Output group names (template fields).
    std::string UIMixerGroup = "UI";
    std::string defaultMixerGroup = "DEFAULT";
    std::string duck1MixerGroup = "DUCK1";
    std::string duck2MixerGroup = "DUCK2";
    std::string duck3MixerGroup = "DUCK3";

    static SoundManager* instance() { return _instance; }
    static void Init();
    void Setup() { Init(); }
    static void LoadSounds(const std::string& label);
    static void LoadBeforeMainmenu() { loadIfManager("preload"); }
    static void LoadInMainmenuFirst() { loadIfManager("sounds1"); }
    static void LoadInMainmenuUnit() { loadIfManager("sounds2"); }
    static void LoadInMainmenuEnd() { loadIfManager("sounds3"); }

    static void PlaySoundUserInterface(const std::string& sound, float volumeModifier = 1.0f);
    static void PlaySoundUserInterface(const engine::AudioClipPtr& clip, float volumeModifier = 1.0f);
    static void PlayRandomSound(const std::string& sound, engine::Vec3 position, float volumeModifier = 1.0f,
                                bool spatialize = true, int priority = 128,
                                MIXER_GROUP mixerGroup = MIXER_GROUP::DEFAULT);
    static bool SoundExistsAndIsLoaded(const std::string& sound);
    static engine::AudioClipPtr RetrieveRandomSoundOfType(const std::string& sound);
    static engine::AudioSource* GetUserInterfaceAudioSource();
    static engine::AudioSource* FindAudioSourceToPlayOn(int priority);
    static engine::Vec3 ModifyPositionToBeAtSameDepthAsCamera(engine::Vec3 position);
    static void ShowErrSound() {}
    static void ShowSound() {}
    static void RecordErrSound(const std::string&) {}

    // Files a batch of clips under their groups, in delivery order.
    void fileClips(const std::vector<engine::AudioClipPtr>& clips);
    // The group a clip is filed under.
    static std::string GroupNameOf(const std::string& clipName);
    // Half the visible battlefield width of the main camera (a 16:9 default without one).
    static float BattlefieldWidth();
    std::string MixerGroupName(MIXER_GROUP group) const;
    const std::array<engine::AudioSource*, NumAudioSources>& audioSources() const { return _audioSources; }
    const std::map<std::string, std::vector<engine::AudioClipPtr>>& sounds() const { return _sounds; }
    // Between tests.
    static void Reset();
    static void registerComponent();

    void awake() override;
    void onDestroy() override;

private:
    static void loadIfManager(const std::string& label) {
        if (_instance) LoadSounds(label);
    }
    static bool audioOn();
    void SetupCamera();
    void CreateSources();
    void playOn(engine::AudioSource* source, const engine::AudioClipPtr& clip, engine::Vec3 position, float volume,
                int priority, MIXER_GROUP group, bool spatialize);

    static inline SoundManager* _instance = nullptr;
    static inline bool inited = false;
    static inline std::map<std::string, bool> loadLabels;

    engine::AudioSource* _cameraAudioSource = nullptr;
    engine::Camera* _camera = nullptr;
    std::map<std::string, std::vector<engine::AudioClipPtr>> _sounds;
    std::array<engine::AudioSource*, NumAudioSources> _audioSources{};
    bool subscribed_ = false;
};

}  // namespace ardenfall
