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
    std::function<void(std::vector<Skin*>)> fileUnitSkins = [this](std::vector<Skin*> skins) {
        for (const Skin* skin : skins)
            if (skin) skinsByUnit[skin->unitType].push_back(skin);
    };
    auto unitSkins = AA::Resources::LoadAll<Skin>(fileUnitSkins, "skins");
    co_await unitSkins;
    std::function<void(std::vector<Skin*>)> fileStatueSkins = [this](std::vector<Skin*> skins) {
        for (const Skin* skin : skins)
            if (skin && std::find(statueSkins.begin(), statueSkins.end(), skin) == statueSkins.end())
                statueSkins.push_back(skin);
    };
    auto statues = AA::Resources::LoadAll<Skin>(fileStatueSkins, "statueskins");
    co_await statues;
}

void SkinShopController::Reset() { instance_.reset(); }

void SkinShopController::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Skin>("Skin")
        .field("unitType", &Skin::unitType)
        .field("isStatueSkin", &Skin::isStatueSkin);
}

}  // namespace ardenfall
