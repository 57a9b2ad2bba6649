/*
 * Keeps the player's item counts as name and count pairs, and changes them through gifts,
 * purchases and use. Each of these operations loads the save first, checks the request, changes
 * the count in memory, saves, and only then updates the display. Gifts and purchases share one
 * adding step, while the JSON pair at the end turns the counts into the "inventory" object and
 * back.
 */
#include "progress/inventory_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "progress/gem_controller.h"
#include "progress/shop_data.h"
#include "progress/shop_presenter.h"

namespace ardenfall {
namespace {

auto Logger() { return engine::logger("shop"); }

}  // namespace

// Linear search by exact name. The pointer leads into inventory_ itself, so don't keep it across
// Entry, which may append, or across a clear.
std::int32_t* InventoryController::Find(std::string_view name) {
    for (auto& [key, count] : inventory_)
        if (key == name) return &count;
    return nullptr;
}

std::int32_t& InventoryController::Entry(std::string_view name) {
    if (std::int32_t* count = Find(name)) return *count;
    return inventory_.emplace_back(std::string(name), 0).second;
}

void InventoryController::PutGivenItemInInventory(Item item, std::int32_t count) {
    // A first-time item gets its entry and a SyncItem while its count is still 0; the amount is
    // added afterwards.
    if (!Find(ItemName(item))) {
        Entry(ItemName(item));
        ShopPresenter::SyncItem(item);
    }
    std::int32_t& stored = Entry(ItemName(item));
    // Compares before adding because signed overflow is undefined: with 2147483640 stored and a
    // count of 10, the limit is 2147483637, so the result is held at 2147483647. The count must
    // not be negative, or the subtraction itself would overflow.
    stored = stored > std::numeric_limits<std::int32_t>::max() - count ? std::numeric_limits<std::int32_t>::max()
                                                                       : stored + count;
}

bool InventoryController::GiveItem(Item item, std::int32_t count, bool hasAnimation) {
    ShopSaveData::Load();
    if (ItemName(item).empty()) {
        Logger()->warn("a gift of item kind {} refused: there is no such item", static_cast<std::int32_t>(item));
        return false;
    }
    if (count <= 0) {
        if (count < 0) Logger()->warn("a gift of {} {} refused: items are taken one by one with ConsumeItem", count,
                                      ItemName(item));
        return false;
    }
    PutGivenItemInInventory(item, count);
    ShopSaveData::Save();
    if (hasAnimation && engine::World::currentOrNull()) ShopAnimations::GiveItemAnimation(item, count);
    else ShopPresenter::IncrementItemToDisplay(item, count);
    return true;
}

bool InventoryController::ConsumeItem(Item item) {
    ShopSaveData::Load();
    std::int32_t* count = Find(ItemName(item));
    // An entry stays at 0 after its last item is used, so a missing entry and a zero count are
    // refused alike.
    if (!count || *count <= 0 || ItemName(item).empty()) return false;
    --*count;
    ShopSaveData::Save();
    ShopPresenter::SyncItem(item);
    return true;
}

bool InventoryController::BuyItem(Item item, bool isFree) {
    ShopSaveData::Load();
    const ItemData* data = GetItemData(item);
    if (!data) {
        Logger()->warn("buying {} refused: the shop does not sell it", static_cast<std::int32_t>(item));
        return false;
    }
    const std::int32_t cost = isFree ? 0 : data->cost;
    // A negative cost would add gems when subtracted. With 50 gems a cost of 50 passes and leaves
    // 0; 51 is refused before anything changes.
    if (cost < 0 || GemController::gems_ < cost) return false;
    // The price and the item land in the same record, in one commit.
    GemController::gems_ -= cost;
    PutGivenItemInInventory(item, 1);
    ShopSaveData::Save();
    ShopPresenter::SyncGems();
    ItemBought.invoke(item);
    if (engine::World::currentOrNull()) ShopAnimations::ShowBoughtItem(item);
    else ShopPresenter::SyncItem(item);
    return true;
}

const ItemData* InventoryController::GetItemData(Item item) {
    ShopSaveData::Load();
    return ShopData::data ? ShopData::data->GetItemData(item) : nullptr;
}

std::int32_t InventoryController::GetNumberOfItemInInventory(Item item) {
    return GetNumberOfItemInInventory(ItemName(item));
}

// Doesn't load the save: the answer is the count now in memory, and 0 for an empty or unknown
// name.
std::int32_t InventoryController::GetNumberOfItemInInventory(std::string_view itemName) {
    const std::int32_t* count = itemName.empty() ? nullptr : Find(itemName);
    return count ? *count : 0;
}

bool InventoryController::HasAChaosItem() {
    for (const auto& [name, count] : inventory_) {
        if (count <= 0) continue;
        const ItemData* d = ShopData::GetItemdata(name);
        if (d && d->raceType == RaceType::CHAOS) return true;
    }
    return false;
}

const ItemData* InventoryController::GetItemDataForSkillid(std::int32_t skillid) {
    ShopSaveData::Load();
    if (!ShopData::data) return nullptr;
    for (const ItemData& d : ShopData::data->items)
        if (d.id == skillid) return &d;
    return nullptr;
}

// An unknown id also yields GOLDEN_RARUZEZE; a caller that must tell the two apart needs
// GetItemDataForSkillid and its null.
Item InventoryController::GetItemFromSkillid(std::int32_t skillid) {
    const ItemData* d = GetItemDataForSkillid(skillid);
    return d ? d->item : Item::GOLDEN_RARUZEZE;
}

void InventoryController::WriteInventoryToJson(nlohmann::ordered_json& itemsJson) {
    // Starts as an object so that an empty inventory is written as {}, which clears the counts on
    // loading; null would leave them as they are.
    nlohmann::ordered_json entries = nlohmann::ordered_json::object();
    for (const auto& [name, count] : inventory_) entries[name] = count;
    itemsJson["inventory"] = std::move(entries);
}

void InventoryController::LoadInventoryFromJson(const nlohmann::ordered_json& itemsJson) {
    auto it = itemsJson.find("inventory");
    if (it == itemsJson.end() || it->is_null()) return;
    if (!it->is_object()) {
        Logger()->warn("the saved inventory is not an object; the inventory is left as it is");
        return;
    }
    inventory_.clear();
    for (const auto& [name, value] : it->items()) {
        if (!value.is_number()) {
            Logger()->warn("the saved count of \"{}\" is not a number; read as 0", name);
            Entry(name) = 0;
            continue;
        }
        // A count past 32 bits was never written by the game: refused, not held to the limit.
        const double count = std::trunc(value.get<double>());
        // Written as a negated range test so that NaN fails too. A saved 2.9 was cut to 2 and
        // passes; 3000000000 becomes 0.
        if (!(count >= std::numeric_limits<std::int32_t>::min() && count <= std::numeric_limits<std::int32_t>::max())) {
            Logger()->warn("the saved count of \"{}\", {}, is out of range; read as 0", name, value.dump());
            Entry(name) = 0;
            continue;
        }
        Entry(name) = static_cast<std::int32_t>(count);
    }
}

// Drops the ItemBought listeners as well, so they must subscribe again; nothing is saved here.
void InventoryController::Reset() {
    inventory_.clear();
    ItemBought.clear();
}

}  // namespace ardenfall
