#pragma once
// A statue skin from the store: the look of a side's statue and the bonuses it gives.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fwd.h"

namespace ardenfall {

class StatueSkin : public engine::Component {
public:
    bool hasHealthBonus = false;            // a quarter more statue health online, a fifth offline
    bool hasBurnDamageRadiusBonus = false;  // burn aura around the statue
    bool hasGlacialRadiusBonus = false;     // slowing aura around the statue
    bool hasGoldDropOffBonus = false;       // a tenth more gold for each miner's drop-off
    bool hasGiantBonus = false;             // giants get a fifth more health and blow
    // Spells that last twice as long for the side.
    bool hasMinerHustleAndTrainingHasteBonus = false;
    bool hasZazevovaroRageBonus = false;
    bool hasRaruzezeMadnessBonus = false;
    bool hasRodurivuRainBonus = false;
    bool hasMagicSpellsBonus = false;
    // One extra unit from the summons of the kind (dead, golden, lusemi).
    bool hasDeadUnitsBonus = false;
    bool hasGoldenUnitsBonus = false;
    bool hasLusemiUnitsBonus = false;
    // The skinned statue put up instead of the level's (none: the level's statue stays).
    std::shared_ptr<const engine::Template> statuePrefab;

    static void registerComponents();
};

}  // namespace ardenfall
