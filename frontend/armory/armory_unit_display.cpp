#include "frontend/armory/armory_unit_display.h"

#include "battle/core/tables/unit_unlock_data.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "progress/skin_shop_controller.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall {

void ArmaryUnitDisplay::SynSkin() {
    // The kind is the scene's: each display of the armory shows its own kind.
    if (!unitprefab) {
        AssetCache::Setup();
        if (const engine::Object* prefab = AssetCache::GetUnitPrefab(unitType))
            // The template only dresses the figure; nothing of it changes.
            unitprefab = const_cast<engine::Object*>(prefab)->getComponent<Unit>();
    }
    if (!unitprefab || !skeleton) return;
    const UnitUnlockData* record = UnitUnlockData::GetUnitConfData(unitType);
    if (skeletondataasset.size() > 1) {
        if (auto data = platform::SkeletonRenderer::findData(skeletondataasset[1])) skeleton->setSkeletonData(data);
    }
    if (!skeleton->hasSkeleton()) return;
    if (!unitprefab->skin.empty()) skeleton->skeleton().setSkin(unitprefab->skin);
    if (record && !record->animationname.empty()) skeleton->state().addAnimation(0, record->animationname, true, 0.1f);
    skeleton->skeleton().setToSetupPose();
    const auto kind = static_cast<std::int32_t>(unitType);
    if (kind >= static_cast<std::int32_t>(UnitType::ZAZEVOVARO) && kind <= static_cast<std::int32_t>(UnitType::GIANT_LEADER)) {
        unitprefab->SetSlotsForSkinSelect(skeleton, SkinShopController::Instance().GetCurrentSkin(unitType), 10);
        return;
    }
    // A slot or attachment the skeleton lacks is simply not set.
    const std::pair<const char*, const std::string*> slots[] = {{"Arrow1", &unitprefab->GetslotArrow()},
                                                                 {"helm", &unitprefab->GetslotHelm()},
                                                                 {"weapon", &unitprefab->GetslotWeapon()},
                                                                 {"bag", &unitprefab->GetslotBag()},
                                                                 {"Quiver1", &unitprefab->GetslotQuiver()}};
    for (const auto& [slot, attachment] : slots)
        if (!attachment->empty()) (void)skeleton->skeleton().setAttachment(slot, *attachment);
}

void ArmaryUnitDisplay::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<SkeletonGraphic>("SkeletonGraphic")
        .base<platform::SkeletonRenderer>();
    engine::ComponentRegistry::instance()
        .add<ArmaryUnitDisplay>("ArmoryUnitDisplay")
        .field("skeletondataasset", &ArmaryUnitDisplay::skeletondataasset)
        .field("skeleton", &ArmaryUnitDisplay::skeleton)
        .field("unitType", &ArmaryUnitDisplay::unitType)
        .field("selectedStar", &ArmaryUnitDisplay::selectedStar)
        .field("unitprefab", &ArmaryUnitDisplay::unitprefab);
}

}  // namespace ardenfall
