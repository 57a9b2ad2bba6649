/*
 * Hands out layer numbers in order of naming and keeps one 32-bit row per layer, where bit b of
 * row a says whether a and b collide.
 */
#include "engine/physics/physics_layers.h"

#include <cassert>

#include "engine/core/log.h"

namespace engine {

PhysicsLayers::PhysicsLayers() {
    // Fills all 32 rows, so a layer named later already collides with everything.
    matrix_.fill(kAllLayers);
    names_[0] = "Default";
    count_ = 1;
}

std::optional<int> PhysicsLayers::add(std::string_view name) {
    if (auto found = indexOf(name)) return found;
    // count_ is also the next free index, so at 32 there is no slot left.
    if (count_ >= kMaxLayers) return std::nullopt;
    names_[count_] = std::string(name);
    return count_++;
}

std::optional<int> PhysicsLayers::indexOf(std::string_view name) const {
    for (int i = 0; i < count_; ++i)
        if (names_[i] == name) return i;
    return std::nullopt;
}

const std::string& PhysicsLayers::name(int layer) const { return names_[clampLayer(layer)]; }

// setCollides(2, 5, false) clears bit 5 of row 2 and bit 2 of row 5, so collides() needs to read
// one row.
void PhysicsLayers::setCollides(int a, int b, bool collides) {
    assert(a >= 0 && a < kMaxLayers && b >= 0 && b < kMaxLayers);
    // The matrix is symmetric: a pair either collides or it does not.
    if (collides) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

bool PhysicsLayers::collides(int a, int b) const {
    return (matrix_[clampLayer(a)] >> clampLayer(b)) & 1u;
}

LayerMask PhysicsLayers::maskOf(std::initializer_list<std::string_view> names) const {
    LayerMask mask = 0;
    for (auto n : names) {
        if (auto i = indexOf(n))
            mask |= 1u << *i;
        else
            logger("physics")->warn("no physics layer named \"{}\"", n);
    }
    return mask;
}

// With asserts compiled out, -1 becomes 0 and 40 becomes 31.
int PhysicsLayers::clampLayer(int layer) {
    assert(layer >= 0 && layer < kMaxLayers);
    return layer < 0 ? 0 : (layer >= kMaxLayers ? kMaxLayers - 1 : layer);
}

}  // namespace engine
