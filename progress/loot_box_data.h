#pragma once
// Loot boxes and stars. A box (the item BASIC_LOOT_BOX) opens into four different rewards
// drawn by weight from one loot table of gems, store items and paid unit skins; cheaper
// rewards weigh more. Won levels, tournaments and advertisements award stars, and every
// `starsRequiredToUnlockChest` of them become a box. The star state is saved under
// "lootBoxSaveData". Main thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/battle_hooks.h"
#include "battle/ports/store_items.h"
#include "engine/core/event.h"

namespace ardenfall {

class Skin;

class LootBoxData {
public:
    // An unreadable stored record is kept aside (platform::keepBrokenRecordAside).
    static constexpr const char* kKey = "lootBoxSaveData";

    // A paid unit skin as the loot table sees it; the skin store fills these in.
    struct SkinReward {
        std::int32_t unitType = 100;  // Unit::Type of the skinned kind
        std::string unitName;         // the skinnable kind's member name ("MINER")
        std::string name;             // the skin's object name
        std::string title;
        std::int32_t cost = 0;
        Skin* skin = nullptr;
    };

    class LootBoxItem {
    public:
        enum class LootType : std::int32_t { GEM = 0, ITEM = 1, SKIN = 2, STAR = 3 };

        LootType lootType = LootType::GEM;
        std::int32_t amount = 0;
        std::int32_t rarity = 1;
        Item itemType{};
        SkinReward skin;

        LootBoxItem() = default;
        LootBoxItem(LootType type, std::int32_t amount, std::int32_t rarity);
        LootBoxItem(LootType type, std::int32_t amount, std::int32_t rarity, Item itemType);
        LootBoxItem(LootType type, std::int32_t amount, std::int32_t rarity, SkinReward skin);

        static constexpr float GEM_BECAUSE_ALREADY_OWN_FRACTION = 0.25f;

        // The loot table, built once the shop data and the skin lists are there.
        static void Init();
        // 3000 / price, to the nearest integer with ties to even; the price must be above 0
        // (0 for any other).
        static std::int32_t GemCostToRarity(std::int32_t gemCost);
        // A table entry drawn by weight; null when the table is not complete.
        static const LootBoxItem* GenerateItem();
        // The entry the running weight sum first passes `d` at (0 <= d < totalRarity).
        static const LootBoxItem* ItemAt(std::int32_t d);

        // Grants the reward; false when a skin was already owned and paid out as gems.
        bool GiveToUser(const std::string& origin, bool hasAnimation) const;
        // A level template's reward as a loot reward; a skin takes its title and price from
        // the skin store's catalogue when that has it.
        static LootBoxItem FromLevelReward(const LevelReward& reward);
        std::string GetName() const;

        static inline bool isInit = false;
        // Defined below the class: a vector of the class itself needs it complete.
        static std::vector<LootBoxItem> items;
        static inline std::int32_t totalRarity = 0;
    };

    class LootBox {
    public:
        static constexpr std::size_t NUM_ITEMS = 4;
        // Draws distinct table entries in first-drawn order: four, or every entry of a
        // smaller table.
        LootBox();
        std::vector<const LootBoxItem*> items;
        // Set by an opening: what each reward turned into (false: a skin became gems).
        std::vector<bool> granted;
    };

    struct LootBoxSaveData {
        std::int32_t lootBoxUnlockWithStars = 0;
        std::int32_t lootBoxesToCollect = 0;
    };

    static void Load();
    static void Save();
    static std::int32_t GetCurrentStars();
    static std::int32_t GetNumberOfStarChestsToCollect();
    // Adds stars, turns each threshold's worth into a box and raises StarsAwarded.
    static void AwardStars(std::int32_t amount);
    // Hands the earned boxes over: the boxes and the cleared count in one commit.
    static void CollectStarChests();
    static std::int32_t ChestUnlockWithStarsAmount();
    static std::int32_t StarsForTournamentLevel();
    static std::int32_t StarsForWinningTournament();
    static std::int32_t GetLevelRewardStar(std::int32_t levelFinishTime, Difficulty difficulty, bool IsFirst);

    // Opens one box from the inventory: refused (false, nothing changed) when none is shown,
    // none could really be taken, or the loot table is not complete. The box, its four
    // rewards and the star record land in one commit; then LootBoxOpened shows it.
    static bool OpenLootBox();
    // More than 6 seconds since the last opening.
    static bool CanOpenBoxForTime();

    static const std::vector<LootBoxItem>& GetAllLootBoxItemsAndRarity();
    static std::int32_t GetAllLootBoxTotalRarity();

    // Raised with the stars before and the stars added: the star popup.
    static inline engine::Event<std::int32_t, std::int32_t> StarsAwarded;
    // Raised with each opened box: the opening screen.
    static inline engine::Event<const LootBox&> LootBoxOpened;
    // Raised when an opening was refused although a box was shown: the shown count is stale.
    static inline engine::Event<> DisplayResync;

    // Stand-ins for the neighbours (tests); each one unset asks the real one.
    // The skin store's skins in kind order; none while its lists are not loaded.
    static inline std::function<std::optional<std::vector<SkinReward>>()> skinCatalogue;
    static inline std::function<bool(const SkinReward&)> isSkinOwned;
    // Makes the skin owned and selected for free (SkinShopController::Purchase).
    static inline std::function<void(const SkinReward&)> grantSkin;
    // The shown count of an item (the shop presenter); unset: the stored count.
    static inline std::function<std::int32_t(Item)> displayedCount;
    // An interface sound ("Get_a_Star"); unset: the sound manager.
    static inline std::function<void(const std::string&)> playSound;
    // A uniform draw in [0, 1]; unset: the engine's generator.
    static inline std::function<float()> draw;
    // The clock of CanOpenBoxForTime; unset: the steady clock.
    static inline std::function<std::chrono::steady_clock::time_point()> now;

    static void Reset();

private:
    // A new box, granted and handed to the opening screen. Only an opening that took a box
    // calls it: a box shown any other way would give its rewards for nothing.
    static void GenerateAndDisplayOpeningLootBox();
    static void StageRecord();
    static void CommitAll();
    static std::chrono::steady_clock::time_point Now();
    static LootBoxSaveData lootBoxSaveData;
    static inline bool isLoaded = false;
    static inline std::optional<std::chrono::steady_clock::time_point> opentime;
};

inline std::vector<LootBoxData::LootBoxItem> LootBoxData::LootBoxItem::items;

}  // namespace ardenfall
