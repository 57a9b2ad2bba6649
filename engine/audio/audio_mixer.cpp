/*
 * Keeps a tree of volume groups rooted at Master, and works out how loud each one is from its own
 * volume, its ancestors and its ducks. Groups are referred to by index, so the order they are
 * added in matters: a parent comes before its children. A snapshot sets target volumes that update
 * then moves towards, while ducks follow the flags last given to setSounding, which should be
 * refreshed before update. Ducks keep their own level and leave the stored group volumes alone, so
 * a fade and a duck can run at once.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cassert>

#include <nlohmann/json.hpp>

namespace engine {

namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

// Master takes index 0 and is the one group without a parent. addGroup's default parent and
// fromJson both count on that index.
AudioMixer::AudioMixer() { groups_.push_back({"Master", kNoGroup, 1.0f, 1.0f, 1.0f}); }

int AudioMixer::addGroup(const std::string& name, int parent, float volume) {
    // Since a parent must already exist, its index is lower than the child's, so the walk in
    // effectiveVolume cannot loop.
    assert(parent >= 0 && parent < groupCount());
    float v = clamp01(volume);
    groups_.push_back({name, parent, v, v, v});
    return groupCount() - 1;
}

int AudioMixer::findGroup(std::string_view name) const {
    for (int i = 0; i < groupCount(); ++i)
        if (groups_[size_t(i)].name == name) return i;
    return kNoGroup;
}

float AudioMixer::volume(int group) const {
    return group >= 0 && group < groupCount() ? groups_[size_t(group)].volume : 1.0f;
}

void AudioMixer::setVolume(int group, float v) {
    if (group < 0 || group >= groupCount()) return;
    Group& g = groups_[size_t(group)];
    // Setting the fade's start and end as well takes this group out of a running transition;
    // otherwise the next update would overwrite the new volume.
    g.volume = g.from = g.to = clamp01(v);
}

// Multiplies volume and duck level at each step up to the root. A group at 0.5, ducked to 0.5,
// under a Master at 0.8 gives 0.5 * 0.5 * 0.8 = 0.2.
float AudioMixer::effectiveVolume(int group) const {
    float v = 1.0f;
    for (int g = group; g >= 0 && g < groupCount(); g = groups_[size_t(g)].parent)
        v *= groups_[size_t(g)].volume * duckLevel(g);
    return v;
}

void AudioMixer::addDuck(int group, int whenSounding, float volume, float attack, float release) {
    assert(group >= 0 && group < groupCount() && whenSounding >= 0 && whenSounding < groupCount());
    ducks_.push_back({group, whenSounding, clamp01(volume), std::max(0.0f, attack), std::max(0.0f, release)});
}

// Several ducks on one group do not multiply; the deepest wins. Levels 0.5 and 0.3 give 0.3.
float AudioMixer::duckLevel(int group) const {
    float level = 1.0f;
    for (const Duck& d : ducks_)
        if (d.group == group) level = std::min(level, d.level);
    return level;
}

// A snapshot with a known name replaces the earlier one. Group indices are not checked here;
// transitionTo skips those out of range.
void AudioMixer::addSnapshot(const std::string& name, std::vector<std::pair<int, float>> volumes) {
    for (auto& [g, v] : volumes) v = clamp01(v);
    for (Snapshot& s : snapshots_)
        if (s.name == name) {
            s.volumes = std::move(volumes);
            return;
        }
    snapshots_.push_back({name, std::move(volumes)});
}

bool AudioMixer::hasSnapshot(std::string_view name) const {
    return std::any_of(snapshots_.begin(), snapshots_.end(), [&](const Snapshot& s) { return s.name == name; });
}

bool AudioMixer::transitionTo(std::string_view name, float seconds) {
    auto it = std::find_if(snapshots_.begin(), snapshots_.end(), [&](const Snapshot& s) { return s.name == name; });
    if (it == snapshots_.end()) return false;
    // Each fade starts from the volume of this moment, so interrupting a transition makes no jump.
    // Groups the snapshot leaves out get equal ends and stay put.
    for (Group& g : groups_) g.from = g.to = g.volume;
    for (auto [group, v] : it->volumes)
        if (group >= 0 && group < groupCount()) groups_[size_t(group)].to = v;
    current_ = it->name;
    duration_ = remaining_ = std::max(0.0f, seconds);
    // With no time to fade, the targets are applied here, because update returns early when
    // nothing remains.
    if (remaining_ == 0.0f)
        for (Group& g : groups_) g.volume = g.from = g.to;
    return true;
}

void AudioMixer::update(float dt) {
    if (dt <= 0.0f) return;
    for (Duck& d : ducks_) {
        // The flags may be fewer than the groups, or empty before the first setSounding; a trigger
        // beyond them counts as silent.
        bool on = size_t(d.trigger) < sounding_.size() && sounding_[size_t(d.trigger)];
        float goal = on ? d.volume : 1.0f;
        float time = on ? d.attack : d.release;
        // Linear moves over the whole range, so a half-ducked group takes half the time.
        float step = time > 0.0f ? (1.0f - d.volume) * dt / time : 1.0f;
        // With volume 0.5, attack 0.05 and dt 0.01 the step is 0.1, so the level goes from 1 to
        // 0.5 in five updates. The min and max stop it from passing the goal.
        d.level = d.level < goal ? std::min(goal, d.level + step) : std::max(goal, d.level - step);
    }
    if (remaining_ <= 0.0f) return;
    remaining_ = std::max(0.0f, remaining_ - dt);
    // duration_ cannot be zero here, as it was set together with remaining_, which was above zero
    // on entry.
    float t = 1.0f - remaining_ / duration_;
    // The last step takes the target itself, so rounding leaves no small error behind.
    for (Group& g : groups_) g.volume = remaining_ == 0.0f ? g.to : g.from + (g.to - g.from) * t;
}

Result<AudioMixer> AudioMixer::fromJson(std::string_view text, const std::string& source) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next line
    // turns into an error result.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail(source + ": not a JSON object");
    AudioMixer mixer;
    const nlohmann::json& groups = doc.value("groups", nlohmann::json::array());
    if (!groups.is_array()) return fail(source + ": \"groups\" must be a list");
    for (size_t i = 0; i < groups.size(); ++i) {
        const auto& g = groups[i];
        std::string where = source + ": groups[" + std::to_string(i) + "]";
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string())
            return fail(where + " needs a \"name\" text");
        std::string name = g["name"];
        std::string parentName = g.contains("parent") && g["parent"].is_string() ? std::string(g["parent"]) : "Master";
        float volume = g.contains("volume") && g["volume"].is_number() ? g["volume"].get<float>() : 1.0f;
        // Master exists already, so its entry just sets the volume. This has to come before the
        // duplicate check, which would reject it.
        if (name == "Master") {
            mixer.setVolume(0, volume);
            continue;
        }
        if (mixer.findGroup(name) != kNoGroup) return fail(where + ": group \"" + name + "\" named twice");
        // Looks among the groups added so far, so the list must name parents before children.
        int parent = mixer.findGroup(parentName);
        if (parent == kNoGroup) return fail(where + ": parent \"" + parentName + "\" is not an earlier group");
        mixer.addGroup(name, parent, volume);
    }
    const nlohmann::json& snapshots = doc.value("snapshots", nlohmann::json::object());
    if (!snapshots.is_object()) return fail(source + ": \"snapshots\" must be an object");
    for (auto it = snapshots.begin(); it != snapshots.end(); ++it) {
        if (!it.value().is_object()) return fail(source + ": snapshot \"" + it.key() + "\" must be an object");
        std::vector<std::pair<int, float>> volumes;
        for (auto gv = it.value().begin(); gv != it.value().end(); ++gv) {
            int g = mixer.findGroup(gv.key());
            if (g == kNoGroup)
                return fail(source + ": snapshot \"" + it.key() + "\" names unknown group \"" + gv.key() + "\"");
            if (!gv.value().is_number())
                return fail(source + ": snapshot \"" + it.key() + "\" group \"" + gv.key() + "\" needs a number");
            volumes.emplace_back(g, gv.value().get<float>());
        }
        mixer.addSnapshot(it.key(), std::move(volumes));
    }
    const nlohmann::json& ducks = doc.value("ducks", nlohmann::json::array());
    if (!ducks.is_array()) return fail(source + ": \"ducks\" must be a list");
    for (size_t i = 0; i < ducks.size(); ++i) {
        const auto& d = ducks[i];
        std::string where = source + ": ducks[" + std::to_string(i) + "]";
        if (!d.is_object()) return fail(where + " must be an object");
        auto groupNamed = [&](const char* key) {
            return d.contains(key) && d[key].is_string() ? mixer.findGroup(d[key].get<std::string>()) : kNoGroup;
        };
        // Both names are required, and a missing, non-text or unknown one gives kNoGroup. This
        // check also keeps addDuck's assert from firing on bad data.
        int group = groupNamed("group"), when = groupNamed("when");
        if (group == kNoGroup || when == kNoGroup) return fail(where + " needs known \"group\" and \"when\" groups");
        auto number = [&](const char* key, float fallback) {
            return d.contains(key) && d[key].is_number() ? d[key].get<float>() : fallback;
        };
        mixer.addDuck(group, when, number("volume", 0.5f), number("attack", 0.05f), number("release", 0.5f));
    }
    if (doc.contains("startSnapshot")) {
        // Runs last because the snapshots must be in place; zero seconds makes the mixer start at
        // those volumes without a fade.
        if (!doc["startSnapshot"].is_string() || !mixer.transitionTo(doc["startSnapshot"].get<std::string>(), 0.0f))
            return fail(source + ": \"startSnapshot\" names no snapshot");
    }
    return mixer;
}

}  // namespace engine
