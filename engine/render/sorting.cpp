/*
 * Maps layer names to their position in a back-to-front list, which renderers store as a number
 * for sorting.
 */
#include "engine/render/sorting.h"

#include <algorithm>

namespace engine {

SortingLayers::SortingLayers() : names_{"Background", "Default", "Stage", "Foreground", "Overlay"} {}

int SortingLayers::indexOf(std::string_view name) const {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it != names_.end()) return static_cast<int>(it - names_.begin());
    auto def = std::find(names_.begin(), names_.end(), "Default");
    // Without a "Default" layer the result is 0, even for an empty list.
    return def != names_.end() ? static_cast<int>(def - names_.begin()) : 0;
}

bool SortingLayers::contains(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

void SortingLayers::add(std::string name) {
    // Appending leaves earlier positions unchanged, so indices already stored by renderers stay
    // right.
    if (!contains(name)) names_.push_back(std::move(name));
}

SortingLayers& SortingLayers::global() {
    static SortingLayers layers;
    return layers;
}

}  // namespace engine
