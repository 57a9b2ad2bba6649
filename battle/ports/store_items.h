#pragma once
// The store's record of an item as the battle reads it (ItemData of the store data): the
// spell bar builds a card for every in-battle spell of a race and shows its picture. And
// the rewards level templates carry.
#include <cstdint>
#include <string>

#include "battle/core/match/item_type.h"
#include "battle/core/units/unit_type.h"
#include "engine/render/color.h"

namespace ardenfall {

enum class RaceType : std::int32_t { ORDER = 0, CHAOS = 1 };

struct ItemData {
    Item item{};
    // The item's picture: a name for the shape art, and the plain colour shown meanwhile.
    std::string image;
    engine::Color color = engine::Color::white();
    // The card stays on the bar when the player has none (a tap leads to the shop).
    bool showEvenIfHaveNone = false;
    // Cast from the spell bar in a battle.
    bool isInGameSpell = false;
    RaceType raceType = RaceType::ORDER;
    // Price in gems; the shop and the chest cards show the title and description.
    std::int32_t cost = 0;
    std::string title;
    std::string description;
    // The number rewards and compensations name the item by.
    std::int32_t id = 0;
};

// One reward of a level template's reward list (LootBoxData::LootBoxItem as level data
// writes it): the first entry is what the level's first win pays.
struct LevelReward {
    enum class LootType : std::int32_t { GEM = 0, ITEM = 1, SKIN = 2, STAR = 3 };
    LootType lootType = LootType::GEM;
    // Gems or stars given (1 for items and skins).
    std::int32_t amount = 0;
    std::int32_t rarity = 1;
    Item itemType{};
    // SKIN: the skinned kind and the skin's name.
    UnitType skinUnit = UnitType::NONE;
    std::string skin;
};

}  // namespace ardenfall
