#pragma once
// The engine's clock and generator as the battle reads them offline. Without a current
// world (plain unit tests) every value is 0.
#include <cstdint>

namespace ardenfall::engine_clock {

float Time();
float DeltaTime();
float FixedDeltaTime();
float UnscaledDeltaTime();
std::int32_t RandomRange(std::int32_t min, std::int32_t max);
float RandomRange(float min, float max);
void SetTimeScale(float scale);

}  // namespace ardenfall::engine_clock
