#pragma once
// The player's countable store items (spells, summons, loot boxes) by saved item name,
// saved in the record "items" with the gem balance. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/ports/store_items.h"
#include "engine/core/event.h"

namespace ardenfall {

class InventoryController {
public:
    // Item name -> count, in the order the entries were made (the record keeps that order).
    // Names that are no item kind, found in a stored record, are kept and written back.
    using Entries = std::vector<std::pair<std::string, std::int32_t>>;
    static const Entries& Inventory() { return inventory_; }

    // The hourly video reward draws from the first six heroes; the common list is drawn
    // from whole.
    static constexpr std::array<Item, 9> HeroItem = {
        Item::SPAWN_LUSEMI,       Item::SUMMON_POUNCER, Item::SUMMON_POUNCER,
        Item::THE_ELITE,          Item::SUMMON_GOLDEN_RODURIVU, Item::GOLDEN_RARUZEZE,
        Item::THE_ANCIENT_GIANT,  Item::SUMMON_STONE_GIANT, Item::SUMMON_TUL};
    static constexpr std::array<Item, 9> CommonItem = {
        Item::MINER_GOLD_RUSH, Item::RODURIVU_RAIN,   Item::ZAZEVOVARO_RAGE,
        Item::RARUZEZE_MADNESS, Item::STATUE_TURRET,  Item::LIGHTNING_STORM,
        Item::TRAINING_HASTE,  Item::RAISE_GOLD,      Item::HEAL};

    // Adds `count` of the item and saves; a count of 0 or less is refused (logged). With
    // `hasAnimation` the shown count follows one flight per item when a world runs them;
    // otherwise it rises at once.
    static bool GiveItem(Item item, std::int32_t count, bool hasAnimation = false);
    // The adding step alone: no load, no save.
    static void PutGivenItemInInventory(Item item, std::int32_t count);
    // Uses one; false (nothing changed) when there is none.
    static bool ConsumeItem(Item item);
    // Buys one for its gem price (nothing when `isFree`): the gems and the item are saved
    // in one commit. False, nothing changed, without shop data for the item or with too
    // few gems; exactly enough gems buys it.
    static bool BuyItem(Item item, bool isFree);

    // The item's shop record; null without shop data.
    static const ItemData* GetItemData(Item item);
    static std::int32_t GetNumberOfItemInInventory(Item item);
    static std::int32_t GetNumberOfItemInInventory(std::string_view itemName);
    // Some entry with a positive count is an item of the chaos store front.
    static bool HasAChaosItem();
    // The first shop item with that skill id; null when none has it.
    static const ItemData* GetItemDataForSkillid(std::int32_t skillid);
    // That item's kind; GOLDEN_RARUZEZE when no shop item has the id.
    static Item GetItemFromSkillid(std::int32_t skillid);

    // The record's inventory half.
    static void WriteInventoryToJson(nlohmann::ordered_json& itemsJson);
    static void LoadInventoryFromJson(const nlohmann::ordered_json& itemsJson);

    // Raised after a bought item is saved; the reward effect shows it.
    static inline engine::Event<Item> ItemBought;

    static void Reset();

private:
    friend class ShopSaveData;
    static std::int32_t* Find(std::string_view name);
    static std::int32_t& Entry(std::string_view name);
    static inline Entries inventory_;
};

}  // namespace ardenfall
