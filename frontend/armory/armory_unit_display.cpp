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
    // Our stick kinds differ by skeleton, so the kind's own figure names the data; the
    // scene's entry stands in for a template without one.
    std::string address = skeletondataasset.size() > 1 ? skeletondataasset[1] : std::string();
    if (const auto* own = unitprefab->gameObject().getComponentInChildren<platform::SkeletonRenderer>(true))
        if (!own->skeletonAddress().empty()) address = own->skeletonAddress();
    if (!address.empty() && address != skeleton->skeletonAddress()) {
        if (auto data = platform::SkeletonRenderer::findData(address)) {
            skeleton->setSkeletonAddress(address);
            skeleton->setSkeletonData(data);
        }
    }
    if (!skeleton->hasSkeleton()) return;
    if (!unitprefab->skin.empty()) skeleton->skeleton().setSkin(unitprefab->skin);
    if (record && !record->animationname.empty()) {
        // A kind shown after another starts its own loop rather than queueing behind it.
        skeleton->state().clearTracks();
        // A skeleton without the kind's preview animation stands.
        if (!skeleton->state().addAnimation(0, record->animationname, true, 0.1f))
            (void)skeleton->state().addAnimation(0, "Stand", true, 0.1f);
    }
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
