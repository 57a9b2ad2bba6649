#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace synth {

// RIFF/WAVE, PCM, 16-bit, mono: the one format every decoder (SDL_mixer included) reads.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& samples, int sampleRate);

// Writes beside the target and renames, so a reader never sees half a file.
engine::Result<void> WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace synth
