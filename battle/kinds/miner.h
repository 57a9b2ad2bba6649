#pragma once
// The gold miner kind: digs gold out of a mine into its bag and drops it off at its wall.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

class Mine;

// The side's miner-hustle spell as a miner reads it; the spell implements it.
class MinerHustle {
public:
    virtual ~MinerHustle() = default;
    float miningBagCapacityIncrease = 0.0f;  // added fraction of the bag
    float miningSpeedIncrease = 0.0f;        // added fraction of the swing speed
};

class Miner : public Unit {
public:
    Miner() { type = Type::MINER; prefabType = Type::MINER; }

    ardenfall::Mine* targetMine = nullptr;  // the mine last given to MineGold
    std::int32_t amountMinedPerHit = 25;
    std::int32_t bagSize = 100;
    std::int32_t goldInBag = 0;
    float userControlledMiningMultiplier = 0.0f;
    float minerBagUpgradePercentagePerLevel = 0.0f;
    float minerMiningRateUpgradePercentagePerLevel = 0.3f;
    float miningRate = 1.0f;
    std::vector<std::string> mineAnimations;

    static void registerComponents();

    // Makes the AI a miner gets at each initialisation; the miner AI installs its own. Without
    // one (null) the miner keeps the plain AI of the unit base.
    using AiFactory = std::unique_ptr<Ai> (*)(Miner& miner);
    static void InstallAiFactory(AiFactory factory) { aiFactory = factory; }

    // A pooled miner starts again from the bag and rate it had before its first initialisation,
    // then gets its side's upgrades, so upgrades and overrides never compound.
    void Init(Team* team) override;
    // The "miner_bag" and "miner_pickaxe" upgrades: the loadouts' levels in a match, the campaign's
    // for the friendly side offline.
    void ApplyUpgrades();

    std::int32_t OriginalBagSize() const { return originalBagSize; }
    void OriginalBagSize(std::int32_t v) { originalBagSize = v; }

    // Multiplies bag size and mining rate in fixed point; a factor of 0 leaves a value as it is.
    void SetMiningOverrides(float minerBagSizeMultiplier, float minerMiningRateMultiplier) override;

    // The miner AI's call at its spot: aims the miner at the mine and keeps it swinging while the
    // bag has room. The swing's "Mine" moment runs Mine().
    virtual void MineGold(ardenfall::Mine* mine);
    // The swing hits: gold from the nearest mine with gold within reach goes into the bag.
    void Mine() override;
    // Within 1.5 units of the mine and not being reaped.
    bool CanMine(const ardenfall::Mine* mine) const;
    // In a match the body track's recorded state is MINE; offline a swing plays on it and is
    // not yet 90 % through.
    bool IsMining() const;
    // A swing holds the miner at its mine, unless its side garrisons and nobody steers it.
    bool CanRun() const override;
    bool IsBagFull() const { return goldInBag >= BagSizeIncludingMinerHustle(); }
    // The bag, enlarged while the side's miner-hustle spell is active.
    std::int32_t BagSizeIncludingMinerHustle() const;
    // The swing's time scale on the 1/4096 grid: the mining rate, the hustle and, for its
    // player's controlled miner, the controlled multiplier.
    std::int32_t SwingTimeScale() const;
    // Carries gold and stands strictly within 1 unit of its side's wall.
    bool CanDropOffGold() const;
    // Everything in the bag into its player's purse (plus the statue skin's tenth).
    void DropOffGold();
    // Whether this miner is its player's controlled unit.
    bool IsControlledByItsPlayer() const;

    void FixedUpdateLogic() override;

private:
    const MinerHustle* Hustle() const;

    static inline AiFactory aiFactory = nullptr;

    std::int32_t originalBagSize = 100;
    float originalMiningRate = 1.0f;
    bool hasKeptOriginals = false;
    // The mine the bag's last gold came from: surplus goes back there only.
    ardenfall::Mine* lastSource = nullptr;
};

}  // namespace ardenfall
