#include "platform/skeleton/curve.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

float bezier(float t, float p1, float p2) {
    const float u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// x(s) is monotonic for control x in [0, 1]; bisection is exact enough for poses and
// gives the same answer on every machine for the same input. The halves are picked
// without a branch: which half wins is a coin toss for the predictor.
float solve(const Curve& c, float t) {
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) / 2;
        const std::uint32_t below = bezier(mid, c.cx1, c.cx2) < t ? ~0u : 0u;
        const std::uint32_t m = std::bit_cast<std::uint32_t>(mid);
        lo = std::bit_cast<float>((m & below) | (std::bit_cast<std::uint32_t>(lo) & ~below));
        hi = std::bit_cast<float>((std::bit_cast<std::uint32_t>(hi) & below) | (m & ~below));
    }
    return bezier((lo + hi) / 2, c.cy1, c.cy2);
}

// Poses sample the same few progress values over and over (every unit of a kind walks the
// same keys at the same fixed steps), so solved values are remembered by their exact
// input bits: a hit returns what the bisection returned.
struct Solved {
    std::uint32_t t = 0, cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
    float value = 0;
    bool used = false;
};

constexpr std::size_t kSolvedSlots = 2048;

struct SolvedCache {
    Solved slots[kSolvedSlots];
};

}  // namespace

float Curve::apply(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (type) {
        case Type::Linear:
            return t;
        case Type::Stepped:
            return t >= 1 ? 1 : 0;
        case Type::Bezier:
            break;
    }
    const std::uint32_t bt = std::bit_cast<std::uint32_t>(t);
    const std::uint32_t b1 = std::bit_cast<std::uint32_t>(cx1), b2 = std::bit_cast<std::uint32_t>(cy1);
    const std::uint32_t b3 = std::bit_cast<std::uint32_t>(cx2), b4 = std::bit_cast<std::uint32_t>(cy2);
    std::uint64_t h = (static_cast<std::uint64_t>(bt) << 32 | b1) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(b2) << 32 | b3) * 0xC2B2AE3D27D4EB4Full;
    h ^= static_cast<std::uint64_t>(b4) * 0x165667B19E3779F9ull;
    thread_local SolvedCache cache;
    Solved& s = cache.slots[(h >> 40) % kSolvedSlots];
    if (s.used && s.t == bt && s.cx1 == b1 && s.cy1 == b2 && s.cx2 == b3 && s.cy2 == b4) return s.value;
    const float v = solve(*this, t);
    s = {bt, b1, b2, b3, b4, v, true};
    return v;
}

}  // namespace platform
