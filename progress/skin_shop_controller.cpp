#include "progress/skin_shop_controller.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "startup/aa.h"

namespace ardenfall {

SkinShopController& SkinShopController::Instance() {
    if (!instance_) instance_ = std::make_unique<SkinShopController>();
    return *instance_;
}

engine::Task<> SkinShopController::Init() {
    if (initStarted_) co_return;
    initStarted_ = true;
    co_await AA::Resources::LoadAll<Skin>(
        [this](std::vector<Skin*> skins) {
            for (const Skin* skin : skins)
                if (skin) skinsByUnit[skin->unitType].push_back(skin);
        },
        "skins");
    co_await AA::Resources::LoadAll<Skin>(
        [this](std::vector<Skin*> skins) {
            for (const Skin* skin : skins)
                if (skin && std::find(statueSkins.begin(), statueSkins.end(), skin) == statueSkins.end())
                    statueSkins.push_back(skin);
        },
        "statueskins");
}

void SkinShopController::Reset() { instance_.reset(); }

void SkinShopController::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Skin>("Skin")
        .field("unitType", &Skin::unitType)
        .field("isStatueSkin", &Skin::isStatueSkin);
}

}  // namespace ardenfall
