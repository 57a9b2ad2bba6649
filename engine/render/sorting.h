#pragma once
// Draw order of 2D renderers: sorting layer (by name, in the project's layer order), then
// order in layer, then depth — the one farther from the camera (larger z) first, so that
// battle objects, whose z is their y plus a small offset, stand in front when lower.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // The game's layers, back to front.
    SortingLayers();
    explicit SortingLayers(std::vector<std::string> names) : names_(std::move(names)) {}

    // Index of a layer; unknown names fall back to "Default" (index of it) so a typo
    // draws somewhere visible instead of vanishing.
    int indexOf(std::string_view name) const;
    bool contains(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }
    // Appends a layer in front of all others (no-op when it exists).
    void add(std::string name);

    // The process-wide table renderers look names up in.
    static SortingLayers& global();

private:
    std::vector<std::string> names_;
};

struct SortKey {
    int layer = 0;
    int order = 0;
    float z = 0;
    uint64_t sequence = 0;  // registration order keeps equal keys stable
};

// True when `a` draws before (behind) `b`.
inline bool drawsBefore(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.sequence < b.sequence;
}

}  // namespace engine
