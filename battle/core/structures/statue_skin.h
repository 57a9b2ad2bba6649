#pragma once
// A statue skin from the store: the look of a side's statue and the bonuses it gives.
#include <memory>
#include <string>
#include <string_view>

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
    std::string statueColorBonusDescription;

    // The skin panel's texts from the skin's shop title and text; `chinese` gives the
    // interface's built-in Chinese wording.
    std::string GetStatueTitle(std::string_view title, bool chinese) const;
    std::string GetStatueDesc(std::string_view description, bool chinese) const;
    std::string GetStatueSkinBonusDesc(std::string_view title, bool chinese) const;
    // One line per bonus the skin gives, in Chinese; "" without any.
    std::string GetStatueSkinProertyDesc() const;

    static void registerComponents();
};

}  // namespace ardenfall
