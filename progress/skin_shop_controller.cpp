#include "progress/skin_shop_controller.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/reset_registry.h"
#include "startup/aa.h"

namespace ardenfall {

SkinShopController::SkinShopController() { _none.name_ = "None"; }

SkinShopController& SkinShopController::Instance() {
    if (!instance_) instance_ = std::make_unique<SkinShopController>();
    return *instance_;
}

bool SkinShopController::IsSkinnable(UnitType kind) {
    switch (kind) {
        case UnitType::ZAZEVOVARO:
        case UnitType::ARCHER:
        case UnitType::RARUZEZE:
        case UnitType::DORURURU:
        case UnitType::GIANT:
        case UnitType::MINER:
        case UnitType::STATUE:
        case UnitType::VELSHARA:
        case UnitType::ELEMENT_FIRE:
        case UnitType::ELEMENT_AIR:
        case UnitType::ELEMENT_FIRE_STORM:
            return true;
        default:
            return false;
    }
}

const std::vector<Skin*>* SkinShopController::GetSkins(UnitType kind) const {
    if (!IsSkinnable(kind)) return nullptr;
    auto it = skinsByUnit.find(static_cast<std::int32_t>(kind));
    return it == skinsByUnit.end() ? nullptr : &it->second;
}

Skin* SkinShopController::GetSkinFromName(const std::vector<Skin*>* list, std::string_view name) {
    if (list) {
        for (Skin* skin : *list)
            if (skin && skin->Name() == name) return skin;
    }
    return None();
}

Skin* SkinShopController::GetCurrentSkin(UnitType kind) {
    auto it = skinSaveData.currentSkinForEachUnit.find(static_cast<std::int32_t>(kind));
    if (it == skinSaveData.currentSkinForEachUnit.end() || it->second.empty() || it->second == _none.Name())
        return None();
    Skin* skin = GetSkinFromName(GetSkins(kind), it->second);
    return skin && !skin->isStatueSkin ? skin : None();
}

Skin* SkinShopController::SkinFromChoice(UnitType kind, const SkinChoice& choice) {
    switch (choice.source) {
        case SkinChoice::Source::LocalShop: return GetCurrentSkin(kind);
        case SkinChoice::Source::Named: return GetSkinFromName(GetSkins(kind), choice.name);
        case SkinChoice::Source::Empty: break;
    }
    return None();
}

engine::Task<> SkinShopController::Init() {
    if (initStarted_) co_return;
    initStarted_ = true;
    std::function<void(std::vector<Skin*>)> fileUnitSkins = [this](std::vector<Skin*> skins) {
        for (Skin* skin : skins)
            if (skin) skinsByUnit[skin->unitType].push_back(skin);
    };
    auto unitSkins = AA::Resources::LoadAll<Skin>(fileUnitSkins, "skins");
    co_await unitSkins;
    std::function<void(std::vector<Skin*>)> fileStatueSkins = [this](std::vector<Skin*> skins) {
        for (Skin* skin : skins)
            if (skin && std::find(statueSkins.begin(), statueSkins.end(), skin) == statueSkins.end())
                statueSkins.push_back(skin);
    };
    auto statues = AA::Resources::LoadAll<Skin>(fileStatueSkins, "statueskins");
    co_await statues;
}

namespace {
const engine::ResetRegistrar resetEntry("SkinShopController", &SkinShopController::Reset);
}  // namespace

void SkinShopController::Reset() { instance_.reset(); }

void SkinShopController::registerComponents() { Skin::registerComponents(); }

}  // namespace ardenfall
