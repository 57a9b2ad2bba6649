#pragma once

#include <cstdint>
#include <vector>

#include "tools/synth/clip_params.h"

namespace synth {

// Renders variant `variant` (1 = the parameters as written) of a clip: mono samples in
// [-peak, peak]. A one-shot starts and ends on silence; a loop's last sample leads into its first.
std::vector<double> RenderClip(const ClipParams& params, int variant = 1);

// Full-scale 16-bit conversion with rounding; anything beyond ±1 is clamped, a NaN is silence.
std::vector<std::int16_t> ToPcm16(const std::vector<double>& samples);

}  // namespace synth
