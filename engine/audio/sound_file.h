#pragma once
// Reads what a sound file's header tells (format, length, rate) without decoding it, so
// missing and corrupt files are reported by name on every backend, the silent ones too.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/result.h"

namespace engine {

struct SoundFileInfo {
    SoundFormat format = SoundFormat::Wav;
    float length = 0.0f;  // seconds; 0 when unknown
    int frequency = 0;
    int channels = 0;
};

// `name` is only used in error messages.
Result<SoundFileInfo> inspectSoundBytes(std::span<const uint8_t> bytes, const std::string& name);
Result<SoundFileInfo> inspectSoundFile(const std::string& path);

// "sounds/hit_2.wav" -> "hit_2".
std::string clipNameOf(const std::string& path);

// A clip described from its file's header, with no samples yet: what every backend
// knows of a clip before (or instead of) decoding it.
Result<std::shared_ptr<AudioClip>> describeClipFile(const std::string& path);

}  // namespace engine
