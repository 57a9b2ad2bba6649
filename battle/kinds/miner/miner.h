#pragma once
// The gold miner kind: digs gold out of a mine into its bag and drops it off at its wall.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fwd.h"
#include "battle/core/units/unit.h"
#include "engine/core/vec3.h"
#include "engine/render/fwd.h"
#include "engine/render/vec2.h"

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

    // --- what the player sees; none of it feeds back into the battle
    engine::Object* hustleParticleEffect = nullptr;  // shown while the side's hustle lasts
    engine::Vec3 originalMinerBarScale{1, 1, 1};       // the gold bar's scale before the depth scale
    engine::Object* goldCollectedBar = nullptr;       // the bar over the steered miner's head
    BarImage* goldBar = nullptr;                      // its fill
    engine::Object* gold = nullptr;                   // the nugget in the bag
    engine::Vec2 startGold;                           // the nugget's place for an empty bag
    engine::Vec2 endGold;                             // and for a full one

    static void registerComponents();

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
    // Being taken by a conversion channel stops the swing: the miner stands while dragged.
    void SetIsBeingReaped(bool value) override;
    // The miner's own drag: by the time since its last run command, a steered miner runs
    // lighter, and the slow works on whole numbers.
    void UpdateDrag() override;
    bool IsBagFull() const { return goldInBag >= BagSizeIncludingMinerHustle(); }
    // The bag, enlarged while the side's miner-hustle spell is active.
    std::int32_t BagSizeIncludingMinerHustle() const;
    // The swing's time scale on the 1/4096 grid: the mining rate, the hustle and, for its
    // player's controlled miner, the controlled multiplier.
    std::int32_t SwingTimeScale() const;
    // Carries gold and stands strictly within 1 unit of its side's wall.
    bool CanDropOffGold() const;
    // Everything in the bag into its player's purse (plus the statue skin's tenth), then the
    // coins, the till and the "+" text for whoever may see them.
    void DropOffGold();
    // The floating "+amount" over the miner, on the local side's screen only.
    void ShowGoldIncomeEffect(std::int32_t amountToShow);
    // The gold bar follows the depth scale; the first call also puts it just in front of the miner.
    void SetMinerBarPosition(bool isFirst);
    // Whether this miner is its player's controlled unit.
    bool IsControlledByItsPlayer() const;

    void FixedUpdateLogic() override;
    void UpdateLogic() override;
    // Every engine frame, also in a match: the nugget rises in the bag as it fills.
    void update() override;
    // The base death; the bar and the hustle sparkle go with the miner.
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    // The chosen skin's bag and pickaxe; the figure's own without a skin of pieces.
    void SetSlotsFromCampaignData(SkeletonAnimation* skeletonAnimation, bool shouldUseCampaignUpgradeLevel) override;
    void SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) override;

private:
    const MinerHustle* Hustle() const;
    // Hidden by the fog line or stealth: its renderer is off.
    bool IsHiddenFromView() const;
    // This device's player's side (offline always the battle's friendly side).
    bool IsOnLocalSide() const;
    // The hustle sparkle and the gold bar, each fixed step.
    void UpdateHustleAndGoldBar();
    void UpdateGoldNugget();


    std::int32_t originalBagSize = 100;
    float originalMiningRate = 1.0f;
    bool hasKeptOriginals = false;
    bool hasKeptBarScale = false;
    engine::Renderer* goldSprite = nullptr;  // the nugget's renderer, fetched on first use
    // The mine the bag's last gold came from: surplus goes back there only.
    ardenfall::Mine* lastSource = nullptr;
};

}  // namespace ardenfall
