#pragma once
// The summoning spells: units for the casting side the moment the spell starts. The spell then
// only stays active for its duration (greying its card, refusing a second cast) and ends; the
// units it brought stay. Units come through Team::BuildUnit, so in a match every device builds
// them in the same order with the same ids, and neither gold nor the population limit stops
// them.
#include <optional>
#include <string>
#include <vector>

#include "battle/core/level/level_settings.h"
#include "battle/core/units/unit_type.h"
#include "battle/kinds/spells/cast_step.h"

namespace ardenfall {

class Unit;

// One unit of the template's kind (SPAWN_LUSEMI and the SUMMON_* items); one more with the
// statue-skin bonus of its kind.
class SpawnUnit : public CastStep {
public:
    UnitType unitToSpawn = UnitType::LUSEMI;
    // Copied to the unit: whether the player may select it.
    bool isSelectable = true;
    // Interface sounds, one played per spawned unit (the pick only changes the sound).
    std::vector<std::string> spawnSound;
    // Handed to Team::BuildUnit; set by code, not by the template.
    std::optional<UnitOverrides> overrides;

    // Whether the side's statue skin gives one extra unit of the kind.
    static bool HasBonusUnit(const Team& side, UnitType kind);

    static void registerComponents();

protected:
    void Cast() override;

private:
    Unit* SpawnOne();
};

// Four elite swordsmen, then four elite archers.
class SummonElite : public CastStep {
public:
    static constexpr int kEach = 4;

    void UpdateLogic() override { Spell::UpdateLogic(); }

    static void registerComponents();

protected:
    void Cast() override;
};

// One giant leader.
class SummonGiant : public CastStep {
public:
    static void registerComponents();

protected:
    void Cast() override;
};

// One golden swordsman; two with the golden-units bonus.
class SummonGoldenRaruzeze : public CastStep {
public:
    static void registerComponents();

protected:
    void Cast() override;
};

void RegisterSummonSpells();

}  // namespace ardenfall
