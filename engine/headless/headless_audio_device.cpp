/*
 * Imitates audio playback with bookkeeping alone: play logs the request and opens a voice, and
 * update moves the clock and ends voices whose clip has run out. Time passes only through update,
 * so results depend on the calls made and not on real time. The other methods look voices up by id
 * and quietly ignore unknown ones.
 */
#include "engine/headless/headless_audio_device.h"

#include "engine/audio/sound_file.h"

namespace engine {

HeadlessAudioDevice::HeadlessAudioDevice(int voiceLimit, bool available)
    : voiceLimit_(voiceLimit), available_(available) {}

Result<AudioClipPtr> HeadlessAudioDevice::loadClip(const std::string& path) {
    auto described = describeClipFile(path);
    if (!described) return fail(described.error());
    std::shared_ptr<AudioClip> clip = std::move(*described);
    return AudioClipPtr(clip);
}

AudioClipPtr HeadlessAudioDevice::makeClip(const std::string& name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->path = name;
    clip->length = length;
    return clip;
}

// Returns 0 when refused: no clip, device unavailable, or voice limit reached. A refused request
// uses up no id and is not logged.
VoiceId HeadlessAudioDevice::play(const AudioClipPtr& clip, const VoiceStart& start) {
    if (!clip || !available_) return 0;
    if (soundingCount() >= voiceLimit_) return 0;
    VoiceId id = next_++;
    plays_.push_back({id, clip->name, start.gain, start.pan, start.pitch, start.loop, start.priority, clock_});
    VoiceState v;
    v.clip = clip->name;
    v.gain = start.gain;
    v.pan = start.pan;
    v.length = clip->length > 0.0f ? clip->length : kUnknownLength;
    v.loop = start.loop;
    // The log keeps the requested pitch, but the voice needs a positive one: at 0 its elapsed time
    // would stand still and it would never end.
    v.pitch = start.pitch > 0.0f ? start.pitch : 1.0f;
    voices_[id] = v;
    return id;
}

void HeadlessAudioDevice::setVoice(VoiceId id, float gain, float pan) {
    auto it = voices_.find(id);
    if (it == voices_.end() || !it->second.sounding) return;
    it->second.gain = gain;
    it->second.pan = pan;
}

// Final, since nothing turns sounding back on, but the entry stays readable through voice.
void HeadlessAudioDevice::stop(VoiceId id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.sounding = false;
}

// A paused voice still counts as sounding and so keeps its place under the voice limit.
void HeadlessAudioDevice::pause(VoiceId id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = true;
}

void HeadlessAudioDevice::resume(VoiceId id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) it->second.paused = false;
}

bool HeadlessAudioDevice::sounding(VoiceId id) const {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.sounding;
}

void HeadlessAudioDevice::update(float dt) {
    if (dt <= 0.0f) return;
    clock_ += dt;
    for (auto& [id, v] : voices_) {
        if (!v.sounding || v.paused) continue;
        // Pitch scales progress: a 2 s clip at pitch 2 ends after 1 s.
        v.elapsed += dt * v.pitch;
        if (!v.loop && v.elapsed >= v.length) v.sounding = false;
    }
    // Long simulations start many thousands of voices: forget old finished ones.
    if (voices_.size() > 4096)
        std::erase_if(voices_, [&](const auto& kv) { return !kv.second.sounding && kv.first + 1024 < next_; });
}

int HeadlessAudioDevice::soundingCount() const {
    int n = 0;
    for (const auto& [id, v] : voices_) n += v.sounding;
    return n;
}

// Use the pointer before the next update, which may erase old finished voices.
const HeadlessAudioDevice::VoiceState* HeadlessAudioDevice::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

std::vector<VoiceId> HeadlessAudioDevice::soundingVoices() const {
    std::vector<VoiceId> out;
    for (const auto& [id, v] : voices_)
        if (v.sounding) out.push_back(id);
    return out;
}

}  // namespace engine
