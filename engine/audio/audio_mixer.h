#pragma once
// Mixer groups (a tree of buses with volumes) and named snapshots that move every group
// to set volumes over a time. Runs on unscaled time, so pausing the game does not freeze
// a fade. Loaded from data (assets/audio/mixer.json).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class AudioMixer {
public:
    static constexpr int kNoGroup = -1;

    AudioMixer();  // just "Master"

    // The mixer of the current audio system (null when there is none): what the game's
    // snapshot transitions reach.
    static AudioMixer* current();

    // {"groups": [{"name", "parent"?, "volume"?}], "snapshots": {name: {group: volume}},
    //  "ducks"?: [{"group", "when", "volume", "attack"?, "release"?}], "startSnapshot"?: name}.
    // `source` names the file in errors.
    static Result<AudioMixer> fromJson(std::string_view text, const std::string& source);

    int addGroup(const std::string& name, int parent = 0, float volume = 1.0f);
    int findGroup(std::string_view name) const;  // kNoGroup when absent
    int groupCount() const { return int(groups_.size()); }
    const std::string& groupName(int group) const { return groups_[size_t(group)].name; }

    // The group's own volume (0..1).
    float volume(int group) const;
    void setVolume(int group, float volume);
    // Product of the volumes from the group up to the root; 1 for kNoGroup (a source with
    // no output group goes straight to the listener).
    float effectiveVolume(int group) const;

    // Groups not named by a snapshot keep the volume they have.
    void addSnapshot(const std::string& name, std::vector<std::pair<int, float>> volumes);
    bool hasSnapshot(std::string_view name) const;
    // Moves to the snapshot over `seconds` (0: at once). False for an unknown name.
    bool transitionTo(std::string_view snapshot, float seconds);
    const std::string& currentSnapshot() const { return current_; }
    bool transitioning() const { return remaining_ > 0.0f; }

    // Ducking: while anything sounds in `whenSounding`, `group` sinks to `volume`,
    // taking `attack` seconds to get there and `release` seconds to come back.
    void addDuck(int group, int whenSounding, float volume, float attack, float release);
    // Which groups have something sounding (the audio system tells each frame).
    void setSounding(const std::vector<bool>& soundingGroups) { sounding_ = soundingGroups; }
    // Current duck level of a group (1 = not ducked).
    float duckLevel(int group) const;

    void update(float unscaledDeltaTime);

private:
    struct Group {
        std::string name;
        int parent = kNoGroup;
        float volume = 1.0f;
        float from = 1.0f;
        float to = 1.0f;
    };
    struct Snapshot {
        std::string name;
        std::vector<std::pair<int, float>> volumes;
    };
    struct Duck {
        int group;
        int trigger;
        float volume;
        float attack;
        float release;
        float level = 1.0f;
    };
    std::vector<Group> groups_;
    std::vector<Snapshot> snapshots_;
    std::vector<Duck> ducks_;
    std::vector<bool> sounding_;
    std::string current_;
    float duration_ = 0.0f;
    float remaining_ = 0.0f;
};

}  // namespace engine
