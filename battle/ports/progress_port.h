#pragma once
// What battle code asks of the player's progress and the store: the active save slot's game
// mode, the campaign's levels, the difficulty's modifiers, the shop's data and screen. The
// progress layer installs its answers; until then, and after InstallProgressPort(nullptr),
// every question gets the answer of a game without saved progress: no mode active, no level
// selected, nothing finished, no modifiers, no shop.
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/battle_hooks.h"
#include "battle/core/level/level_settings.h"
#include "battle/core/level/level_type.h"
#include "battle/core/units/unit_type.h"
#include "battle/ports/store_items.h"

namespace ardenfall {

class ProgressPort {
public:
    ProgressPort() = default;
    ProgressPort(const ProgressPort&) = delete;
    ProgressPort& operator=(const ProgressPort&) = delete;
    virtual ~ProgressPort() = default;

    // --- the active save slot (CampaignData)
    virtual bool IsInCampaignMode() const { return false; }
    virtual bool IsInSagaMode() const { return false; }
    virtual bool IsInTournamentMode() const { return false; }
    // The map level chosen for this battle; 0 for none.
    virtual std::int32_t CampaignMapLevelSelected() const { return 0; }
    // The slot's furthest level; 0 without a campaign.
    virtual std::int32_t CampaignLevel() const { return 0; }
    // The map level that stands for the finished campaign; 0 (no level) without one.
    virtual std::int32_t CampaignFinishedLevel() const { return 0; }
    virtual bool IsCampaignFinished() const { return false; }
    // Whether a bonus map level (above 12) has been completed.
    virtual bool IsBonusLevelComplete(std::int32_t mapLevel) const { return false; }
    // The modifiers of the current difficulty; none without a campaign.
    virtual DifficultyModifiers GetDifficultyModifier() const { return {}; }

    // --- the store
    // Loads the shop's saved gems and inventory (ShopLoader::Load).
    virtual void LoadShop() {}
    // Whether the shop screen is open (Shop::instance).
    virtual bool IsShopOpen() const { return false; }

    // --- level
    // The once-per-profile stance tips of the campaign save (CampaignData's flags) and
    // saving that profile; without saved progress both tips count as not shown yet.
    virtual bool HasShownAttackTip() const { return false; }
    virtual void SetShownAttackTip() {}
    virtual bool HasShownDefendTip() const { return false; }
    virtual void SetShownDefendTip() {}
    virtual void SaveCampaign() {}

    // --- results
    // The active slot's difficulty (NORMAL without a campaign).
    virtual Difficulty CampaignDifficulty() const { return Difficulty::NORMAL; }
    // Unit ownership digit (9 owned); 0 without saved progress.
    virtual std::int32_t GetUnitUnlockedState(UnitType type) const { return 0; }
    virtual void UpdateUnitUnlockedState(UnitType type, std::int32_t state) {}
    // The campaign's next level: level reward, upgrade points, progress and save.
    virtual void CampaignNextLevel() {}
    // Adds to the slot's play time (CampaignData::time) and to its total.
    virtual void AddCampaignTime(float seconds) {}
    virtual void AddCampaignTotalTime(float seconds) {}
    virtual std::int32_t UpgradePoints() const { return 0; }
    virtual void AddUpgradePoints(std::int32_t points) {}
    // Share of the campaign completed, 0 to 1.
    virtual float CompletionPercentage() const { return 0.0f; }
    // This difficulty's 100 % achievement has been claimed.
    virtual bool HaveFinishedCampaignMode(Difficulty difficulty) const { return false; }
    virtual void ReportCampaignCompleteAnalyticsAndLeaderboards() {}
    virtual void SetHasRodurivuTutorial(bool value) {}
    virtual std::int32_t TowerFinishedLevelnum() const { return 0; }
    virtual void SetTowerFinishedLevelnum(std::int32_t levels) {}
    virtual void UnlockSagaFinish(std::int32_t finishedLevels) {}
    // -1: the slot's last battle did not fail.
    virtual void UpdateBattleFailState(std::int32_t state) {}
    // The best campaign level over every save slot.
    virtual std::int32_t BestCampaignProgressOverSaveFiles() const { return 0; }
    // Writes the active slot (and flushes the store when asked).
    virtual void SaveCurSlot(bool flush) {}
    // GemController: grants the gems of a result (with their flight) and returns them.
    virtual std::int32_t GenerateGems(GameType type, std::int32_t levelId, std::int32_t seconds, Difficulty difficulty,
                                      bool firstTime) {
        return 0;
    }
    virtual void GiveGems(std::int32_t amount, bool animate, const std::string& analyticsName) {}
    virtual std::int32_t Gems() const { return 0; }
    // The gem count the shop shows (ShopPresenter::gemsToDisplay).
    virtual std::int32_t GemsToDisplay() const { return Gems(); }
    // ShopData::GetLevelRewardStar: the stars a result earns.
    virtual std::int32_t GetLevelRewardStar(std::int32_t seconds, Difficulty difficulty, bool firstTime) const {
        return 0;
    }
    // LootBoxData: grants stars; the tournament's rewards.
    virtual void AwardStars(std::int32_t stars) {}
    virtual std::int32_t StarsForWinningTournament() const { return 0; }
    virtual std::int32_t StarsForTournamentLevel() const { return 0; }
    // The one-off end-of-campaign gem reward per difficulty ("FinishedCampaignGemReward" + n).
    virtual std::int32_t GetPreferenceInt(const std::string& key) const { return 0; }
    virtual void SetPreferenceInt(const std::string& key, std::int32_t value) {}
    // A reward paid once: unless `key` is set already, gives the gems and sets `key` to 1 in
    // one commit. False, nothing paid, when it was set (or nothing can be saved).
    virtual bool GiveGemsOnce(const std::string& key, std::int32_t amount, bool animate,
                              const std::string& analyticsName) {
        return false;
    }
    // Every save between the two (and inside nested pairs) lands in one commit at the
    // outermost end: a result that pays several records never lands half (ProgressOneCommit).
    virtual void BeginOneCommit() {}
    virtual void EndOneCommit() {}

    // --- spells
    // The store's item list (ShopData's items), in store order; empty without store data.
    virtual std::vector<ItemData> StoreItems() const { return {}; }
    // How many of the item the interface shows (ShopPresenter); 0 without an inventory.
    virtual std::int32_t NumberOfItemToDisplay(Item item) const { return 0; }
    // Takes one of the item from the inventory and saves it; false when there is none.
    virtual bool ConsumeItem(Item item) { return false; }
    virtual void GiveItem(Item item, std::int32_t count, bool hasAnimation) {}
    // Some item of the chaos race is in the inventory.
    virtual bool HasAChaosItem() const { return false; }

    // --- hud
    // Unit unlocks waiting to be shown after a won battle, and queueing them for the menu.
    virtual bool HasUnitUnlocksToShow() const { return false; }
    virtual void QueueUnitUnlocks() {}

    // --- levels
    // Campaign level 3 is about to load as its archer tutorial: the tuning picks the
    // tutorial enemy's strategy.
    virtual void ChooseLevel3Strategy() {}

    // --- small components
    // The shop opens on its gem page the next time it opens (Shop::shouldOpenGemShop).
    virtual void SetShopOpensOnGemPage(bool value) {}
    // InAppBilling: whether the no-ads purchase can be offered, and a payment started (false
    // when none started). `pos` is the caller's position code.
    virtual bool CanShowNoAdvPay() const { return false; }
    virtual bool Purchase(const std::string& sku, std::int32_t pos) { return false; }
    // An offer button of the quick purchase (SkuPrice): its price and name, and whether it
    // shows; buying it the way its sku is bought (store, gems or a video). False when
    // nothing was bought or started.
    struct SkuOffer {
        std::string price;
        std::string name;
        bool shown = false;
    };
    virtual SkuOffer ShowSkuOffer(const std::string& sku) const { return {}; }
    virtual bool PurchaseSkuOffer(const std::string& sku) { return false; }
};

// The installed answers, else the inert base.
ProgressPort& Progress();

// BeginOneCommit for the scope's life.
class ProgressOneCommit {
public:
    ProgressOneCommit();
    ~ProgressOneCommit();
    ProgressOneCommit(const ProgressOneCommit&) = delete;
    ProgressOneCommit& operator=(const ProgressOneCommit&) = delete;

private:
    ProgressPort& port_;
};
// Null puts the inert base back. The port must outlive its installation.
void InstallProgressPort(ProgressPort* port);

}  // namespace ardenfall
