#include "progress/skin_shop_controller.h"

#include <algorithm>
#include <cctype>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "startup/aa.h"

namespace ardenfall {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool Has(const std::string& lower, std::string_view part) { return lower.find(part) != std::string::npos; }

}  // namespace

const std::array<std::string, 8> Skin::SkinOrder = {"default", "Leaf", "Ice", "Savage", "Lava", "Undead", "Voltaic", "Vamp"};

const std::string& Skin::Name() const {
    return name_.empty() ? gameObject().name() : name_;
}

std::string Skin::GetType() const {
    std::string out = Name();
    if (!out.empty()) out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    return out;
}

std::int32_t Skin::GetSkinOrderid(std::string_view name) {
    const std::string n = Lower(name);
    if (Has(n, "savage") || Has(n, "fur")) return 3;
    if (Has(n, "ice")) return 2;
    if (Has(n, "lava")) return 4;
    if (Has(n, "vamp") || Has(n, "purple")) return 7;
    if (Has(n, "undead")) return 5;
    if (Has(n, "leaf")) return 1;
    if (Has(n, "voltaic")) return 6;
    return 0;
}

bool Skin::IsSameSkin(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty()) return false;
    const std::string x = Lower(a), y = Lower(b);
    if (x == y) return true;
    if ((Has(x, "savage") || Has(x, "fur")) && (Has(y, "savage") || Has(y, "fur"))) return true;
    return (Has(x, "vamp") || Has(x, "purple")) && (Has(y, "vamp") || Has(y, "purple"));
}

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

void SkinShopController::Reset() { instance_.reset(); }

void SkinShopController::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Skin>("Skin")
        .field("unitType", &Skin::unitType)
        .field("isStatueSkin", &Skin::isStatueSkin)
        .field("hasLifeSteal", &Skin::hasLifeSteal)
        .field("hasDamageReflect", &Skin::hasDamageReflect)
        .field("hasIncreasedBuildSpeed", &Skin::hasIncreasedBuildSpeed)
        .field("hasStunReduction", &Skin::hasStunReduction)
        .field("hasSlowWhenDamageEnemy", &Skin::hasSlowWhenDamageEnemy)
        .field("hasBonusToZombie", &Skin::hasBonusToZombie)
        .field("isResistantToPoison", &Skin::isResistantToPoison)
        .field("hasBuildCostDecrease", &Skin::hasBuildCostDecrease)
        .field("hasExtraHealth", &Skin::hasExtraHealth)
        .field("hasSpawnDeadOnDeath", &Skin::hasSpawnDeadOnDeath)
        .field("hasUserControlledBurn", &Skin::hasUserControlledBurn)
        .field("hasUserControlledSpeedAndAttackSpeed", &Skin::hasUserControlledSpeedAndAttackSpeed)
        .field("hasUserControlledFreeze", &Skin::hasUserControlledFreeze)
        .field("hasUserControlledSplash", &Skin::hasUserControlledSplash)
        .field("hasUserControlledExtraSpeed", &Skin::hasUserControlledExtraSpeed)
        .field("hasVoltaicCharge", &Skin::hasVoltaicCharge)
        .field("slot_helm", &Skin::slot_helm)
        .field("slot_weapon", &Skin::slot_weapon)
        .field("slot_arrow", &Skin::slot_arrow)
        .field("slot_bag", &Skin::slot_bag)
        .field("slot_quiver", &Skin::slot_quiver);
}

}  // namespace ardenfall
