#pragma once
// The strategic AI of a computer-controlled side: which kinds the side queues and when, and
// whether it garrisons, defends or attacks. It acts only through the side's own operations
// (queueing units, stance orders); the units are then driven by their unit AIs. In a match
// it runs in the logic pass on every device alike, so it reads match time only and draws no
// random numbers.
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/team/team_ai.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

// What the side AI asks of the level it plays on. The battle's level answers when it
// implements this; without one every answer is the plain level's.
class TeamAiLevel {
public:
    virtual ~TeamAiLevel() = default;
    virtual bool ShouldEnemyAiBuildUnits() const { return true; }
    virtual bool EnemyAllowedToAttack() const { return true; }
    // The level's enemy desperation group exists and has come.
    virtual bool DesperationGroupHasSpawned() const { return false; }
    // Engine seconds since the level loaded (offline opening guard); negative: unknown.
    virtual float SecondsSinceLoad() const { return -1.0f; }
    // The centre-tower level's settings.
    virtual bool IsCreateByExtraTime() const { return false; }
    virtual float TowerStartTime() const { return 0.0f; }
    virtual float TowerWaitTime() const { return 0.0f; }
    virtual void ChargedExtra(std::int32_t attackWave) {}
};

// Default build target of a lusemi before the difficulty term.
inline constexpr std::int32_t kLusemiBuildTarget = 5;

// How many of a kind a side's AI wants: the side's own target for the kind, else 5 miners,
// 3 of each base fighter kind, 5 + difficulty - 1 lusemi, none of any other kind.
std::int32_t TeamAiBuildTarget(const Team* side, UnitType kind);

// The kinds in purchase order (Unit::buyOrder); a kind not in that table comes first, and
// kinds of one rank keep their order.
void SortByBuyOrder(std::vector<UnitType>& kinds);

class ComputerTeamAi : public TeamAi {
public:
    // Sorts the side's buildable kinds into purchase order and starts the level-up clock.
    explicit ComputerTeamAi(Team* team);

    void Update() override;

    // The side's military population over the enemy's; 1 when the enemy has none.
    float BalanceOfPowersRatio() const;
    bool ShouldGarrison() const;
    bool ShouldDefend() const;
    bool ShouldAttack() const;
    bool OnEnemySide() const;
    bool LevelAllowsBuilding() const;
    void BuildUnitsUpdate();
    void TowerBuildUnitsUpdate();
    void StanceUpdate();
    void TowerStanceUpdate();
    void ChooseCreateUnitLevel();
    // The wait (s) a tower level puts between two units now; none while it builds nothing.
    std::optional<float> TowerBuildWait() const;

    // The kinds the build rules walk, in purchase order.
    const std::vector<UnitType>& Kinds() const { return kinds_; }

    float _lastGarrisonTime = 0.0f;
    float _lastBuildUpdate = 0.0f;
    float upLevelTime = 0.0f;
    float createUnitWaitTime = 0.0f;
    float rateUpTime = 120.0f;
    UnitType createUnitLevel = UnitType::MINER;
    std::int32_t attackWave = 0;

private:
    float Now() const;
    // Seconds since the battle began for the ten-second opening guard: match time in a
    // match (every device agrees on it), else engine time since the level loaded.
    float SinceLoad() const;
    bool OnTowerLevel() const;
    bool EnemyIsShooting() const;
    std::int32_t Count(UnitType kind) const;
    std::int32_t Target(UnitType kind) const;
    TeamAiLevel& LevelView() const;

    std::vector<UnitType> kinds_;
};

}  // namespace ardenfall
