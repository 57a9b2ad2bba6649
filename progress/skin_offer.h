#pragma once
// What the skin shop shows and charges for a skin: its price, title and text. It sits on the
// skin's template beside the Skin record, which the battle reads.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace ardenfall {

class SkinOffer : public engine::Component {
public:
    enum class SkinTypes : std::int32_t { DEFAULT = 0, FUR = 1, ICE = 2, LAVA = 3, PURPLE = 4, LEAF = 5, Undead = 6, VOLTAIC = 7 };

    std::int32_t cost = 0;  // gems; 0 = everyone owns it
    bool isInDevelopment = false;
    std::string title;
    std::string description;

    // The look family named by a title (case-insensitive parts, first match wins).
    static SkinTypes GetSkinType(std::string_view title);

    static void registerComponents();
};

}  // namespace ardenfall
