#pragma once
// Named physics layers (up to 32) and which pairs of them collide. Unknown names are a
// data error the caller sees; every pair collides until the matrix says otherwise.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsLayers {
public:
    static constexpr int kMaxLayers = 32;

    PhysicsLayers();

    // Layer 0 is always "Default". Returns the index of `name`, adding it when new;
    // nullopt when all 32 are taken.
    std::optional<int> add(std::string_view name);
    std::optional<int> indexOf(std::string_view name) const;
    const std::string& name(int layer) const;
    int count() const { return count_; }

    void setCollides(int a, int b, bool collides);
    bool collides(int a, int b) const;
    // The layers that `layer` collides with.
    LayerMask collisionMask(int layer) const { return matrix_[clampLayer(layer)]; }
    // Mask of the named layers; names that are not layers are skipped and reported.
    LayerMask maskOf(std::initializer_list<std::string_view> names) const;

private:
    static int clampLayer(int layer);

    std::array<std::string, kMaxLayers> names_;
    std::array<LayerMask, kMaxLayers> matrix_;
    int count_ = 0;
};

}  // namespace engine
