#include "progress/shop_data.h"

#include <stdexcept>

#include "engine/core/component_registry.h"
#include "engine/core/reset_registry.h"
#include "engine/render/render_fields.h"
#include "startup/aa.h"

namespace engine {

// {"item": 18, "image": "spells/heal", "color": "#..", "showEvenIfHaveNone": false,
//  "isInGameSpell": true, "raceType": 0}; keys left out keep their defaults.
template <>
struct FieldCodec<ardenfall::ItemData> {
    static Status read(const nlohmann::json& j, ardenfall::ItemData& out, FieldContext& ctx) {
        if (!j.is_object()) return fail("expected an item record");
        ardenfall::ItemData d;
        for (const auto& [key, value] : j.items()) {
            Status s;
            if (key == "item") {
                s = FieldCodec<ardenfall::Item>::read(value, d.item, ctx);
            } else if (key == "image") {
                s = FieldCodec<std::string>::read(value, d.image, ctx);
            } else if (key == "color") {
                s = FieldCodec<Color>::read(value, d.color, ctx);
            } else if (key == "showEvenIfHaveNone") {
                s = FieldCodec<bool>::read(value, d.showEvenIfHaveNone, ctx);
            } else if (key == "isInGameSpell") {
                s = FieldCodec<bool>::read(value, d.isInGameSpell, ctx);
            } else if (key == "raceType") {
                s = FieldCodec<ardenfall::RaceType>::read(value, d.raceType, ctx);
            } else {
                return fail("unknown item key " + key);
            }
            if (!s) return fail(key + ": " + s.error());
        }
        out = std::move(d);
        return {};
    }
    static nlohmann::json write(const ardenfall::ItemData& d) {
        return {{"item", static_cast<std::int32_t>(d.item)},
                {"image", d.image},
                {"color", FieldCodec<Color>::write(d.color)},
                {"showEvenIfHaveNone", d.showEvenIfHaveNone},
                {"isInGameSpell", d.isInGameSpell},
                {"raceType", static_cast<std::int32_t>(d.raceType)}};
    }
};

}  // namespace engine

namespace ardenfall {

const ItemData* ShopData::GetItemData(Item item) const {
    for (const ItemData& d : items)
        if (d.item == item) return &d;
    return nullptr;
}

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
        .field("iapDiscountPrices", &ShopData::iapDiscountPrices)
        .field("items", &ShopData::items);
}

}  // namespace ardenfall
