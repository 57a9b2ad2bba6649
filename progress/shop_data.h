#pragma once
// The shop's data holder, a component of the template "ShopData": the in-app purchase
// entries with their discount prices and the store's items. Loaded once per process.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/task.h"
#include "progress/ports/store_items.h"

namespace ardenfall {

class ShopData : public engine::Component {
public:
    // In-app purchase entries: product id and discount price (0 = no discount), by index.
    std::vector<std::string> iapProductIds;
    std::vector<std::int32_t> iapDiscountPrices;
    // The store's items in store order: the spell bar lists its in-battle spells by race.
    std::vector<ItemData> items;

    // The item's record; null when the store data does not hold it.
    const ItemData* GetItemData(Item item) const;

    static inline const ShopData* data = nullptr;
    static inline std::vector<std::string> OffSkuList;

    // First call loads the template and keeps its data; later calls complete at once.
    static engine::Task<> Load();
    static bool IsLoadEnd() { return data != nullptr && !OffSkuList.empty(); }
    static void Reset();
    static void registerComponent();

private:
    static inline bool loading_ = false;
};

}  // namespace ardenfall
