#pragma once
// A hash of everything that decides a match, in a fixed order: the loop's counters, the
// random source, both sides (every field of their snapshots, in the snapshot's order, then
// what the snapshot leaves out) and every match physics body.
// Devices that agree on it frame by frame are in lockstep.
#include <cstdint>

namespace ardenfall {

class MatchStateHasher {
public:
    void Add(std::int64_t v);
    void Add(std::int32_t v) { Add(static_cast<std::int64_t>(v)); }
    void Add(bool v) { Add(static_cast<std::int64_t>(v ? 1 : 0)); }
    // A float battle quantity, as the fixed-point value the rules compare.
    void AddFix(float v);
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;  // FNV-1a 64
};

// The state hash of the current match.
std::uint64_t MatchStateHash();

}  // namespace ardenfall
