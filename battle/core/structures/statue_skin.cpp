#include "battle/core/structures/statue_skin.h"

#include "engine/core/component_registry.h"

namespace ardenfall {

void StatueSkin::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<StatueSkin>("StatueSkin")
        .field("hasHealthBonus", &StatueSkin::hasHealthBonus)
        .field("hasBurnDamageRadiusBonus", &StatueSkin::hasBurnDamageRadiusBonus)
        .field("hasGlacialRadiusBonus", &StatueSkin::hasGlacialRadiusBonus)
        .field("hasGoldDropOffBonus", &StatueSkin::hasGoldDropOffBonus)
        .field("hasGiantBonus", &StatueSkin::hasGiantBonus)
        .field("hasMinerHustleAndTrainingHasteBonus", &StatueSkin::hasMinerHustleAndTrainingHasteBonus)
        .field("hasZazevovaroRageBonus", &StatueSkin::hasZazevovaroRageBonus)
        .field("hasRaruzezeMadnessBonus", &StatueSkin::hasRaruzezeMadnessBonus)
        .field("hasRodurivuRainBonus", &StatueSkin::hasRodurivuRainBonus)
        .field("hasMagicSpellsBonus", &StatueSkin::hasMagicSpellsBonus)
        .field("hasDeadUnitsBonus", &StatueSkin::hasDeadUnitsBonus)
        .field("hasGoldenUnitsBonus", &StatueSkin::hasGoldenUnitsBonus)
        .field("hasLusemiUnitsBonus", &StatueSkin::hasLusemiUnitsBonus)
        .field("statuePrefab", &StatueSkin::statuePrefab);
}

}  // namespace ardenfall
