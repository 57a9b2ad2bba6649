#include "progress/shop_data.h"

#include <stdexcept>

#include "engine/core/component_registry.h"
#include "engine/core/reset_registry.h"
#include "startup/aa.h"

namespace ardenfall {

engine::Task<> ShopData::Load() {
    if (loading_) co_return;
    loading_ = true;
    std::function<void(ShopData*)> keep = [](ShopData* shop) {
            if (!shop) return;
            data = shop;
            OffSkuList.clear();
            for (std::size_t i = 0; i < shop->iapProductIds.size() && i < shop->iapDiscountPrices.size(); ++i)
                if (shop->iapDiscountPrices[i] != 0) OffSkuList.push_back(shop->iapProductIds[i]);
    };
    auto load = AA::Resources::LoadWait<ShopData>(keep, std::string("Assets/Resources_moved/ShopData") + AA::kTemplateExtension);
    const ShopData* loaded = co_await load;
    // A missing shop template ends this step with an error; it is not tried again.
    if (!loaded) throw std::runtime_error("ShopData: the shop data template did not load");
}

namespace {
const engine::ResetRegistrar resetEntry("ShopData", &ShopData::Reset);
}  // namespace

void ShopData::Reset() {
    data = nullptr;
    OffSkuList.clear();
    loading_ = false;
}

void ShopData::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ShopData>("ShopData")
        .field("iapProductIds", &ShopData::iapProductIds)
        .field("iapDiscountPrices", &ShopData::iapDiscountPrices);
}

}  // namespace ardenfall
