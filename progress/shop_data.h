#pragma once
// The shop's data holder, a component of the template "ShopData": the store's items with
// their gem prices, the paid products with their prices and contents, the common reward
// pictures and the gems of a won level. Loaded once per process.
//
// Also the saved record of gems and items ("items"): ProtectedPlayerPrefs keeps it in the
// sealed store and in the plain one, ShopSaveData reads and writes it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/battle_hooks.h"
#include "battle/core/level/level_type.h"
#include "battle/ports/store_items.h"
#include "engine/core/component.h"
#include "engine/core/task.h"

namespace ardenfall {

// The saved name of an item kind ("BASIC_LOOT_BOX"); empty for a value outside the kinds.
std::string_view ItemName(Item item);
// The kind saved under `name`, exactly as written; none for any other text.
std::optional<Item> ItemFromName(std::string_view name);
constexpr std::int32_t kItemKindCount = 23;

// One paid product of the host store.
struct InAppPurchaseData {
    struct ItemPackData {
        Item item{};
        std::int32_t count = 0;
    };

    // The pay code sent to the host store and kept in the bought-products list.
    std::int32_t id = 0;
    std::string sku;
    std::string name;
    // List and discount price in dollars.
    float usdValue = 0.0f;
    float OffusdValue = 0.0f;
    std::int32_t gems = 0;
    bool disableAds = false;
    bool infinityPack = false;
    // Loot boxes the product gives.
    std::int32_t chests = 0;
    std::vector<ItemPackData> itemPackData;
    // Price in yuan, and its discount price (0: the product has no discount).
    float RbmValue = 0.0f;
    float OffRbmValue = 0.0f;
    bool IsOnetime = false;
    bool AllowHolidayDouble = false;
    bool AllowFirstDouble = false;
    bool AllowWeeklyDouble = false;

    // The first product with the sku / the pay code; null when there is none or no shop
    // data. Both make sure the gem record is loaded first.
    static const InAppPurchaseData* GetPurchaseData(std::string_view sku);
    static const InAppPurchaseData* GetPurchaseDataOfSkuidx(std::int32_t id);
};

class ShopData : public engine::Component {
public:
    // Gems of a won level at the best grade.
    std::int32_t maxGemsPerFinishedLevel = 20;
    // Gems for a watched advertisement where no advertisement can be shown.
    std::int32_t gemsForWatchingAd = 10;
    std::vector<InAppPurchaseData> inAppPurchaseData;
    // The store's items in store order: the spell bar lists its in-battle spells by race.
    std::vector<ItemData> items;
    // Pictures of common rewards, picked by name ("upgradeicon").
    std::vector<std::string> CommonSprites;

    // The item's record; null when the store data does not hold it.
    const ItemData* GetItemData(Item item) const;

    static inline const ShopData* data = nullptr;
    // Skus of the products with a discount price, in product order; filled by Load.
    static inline std::vector<std::string> OffSkuList;

    // First call loads the template and keeps its data; later calls complete at once.
    static engine::Task<> Load();
    static bool IsLoadEnd() { return data != nullptr && !OffSkuList.empty(); }
    // Makes `shop` the loaded data and lists its discounted skus (the load's last step).
    static void Adopt(const ShopData* shop);
    // The first item saved under `itemname`; null without shop data or for another text.
    static const ItemData* GetItemdata(std::string_view itemname);

    // Gems of a won level: grade / 3 of the level maximum (single precision, truncated)
    // plus a random 0 to 10 (10 only for a draw of exactly 1). `draw` is in [0, 1].
    static std::int32_t LevelRewardGemsForGrade(std::int32_t grade, float draw);
    // The same with the grade of the finish time and the engine's random draw; the game
    // type, level and difficulty do not count.
    static std::int32_t GetLevelRewardGems(GameType gametype, std::int32_t levelid, std::int32_t levelFinishTime,
                                           Difficulty difficulty, bool IsFirst);
    // Stars of a won level: its grade, 1 to 3.
    static std::int32_t GetLevelRewardStar(std::int32_t levelFinishTime, Difficulty difficulty, bool IsFirst);
    // Replaces the campaign rules' grade of a finish time (CampaignData::GetFinishedGrade)
    // where a caller grades otherwise; null for the campaign rules.
    static inline std::int32_t (*finishedGrade)(std::int32_t seconds, bool firstTime) = nullptr;

    static void Reset();
    static void registerComponent();

private:
    static inline bool loading_ = false;
};

// The record "items" in two stores: the sealed copy wins when it holds the key; a write
// goes to both and is committed in one transaction. (Which copy a load believes is
// ShopSaveData's rule.)
class ProtectedPlayerPrefs {
public:
    static std::string GetString(const std::string& key);
    // Sets both copies and commits them (with whatever else the stores hold unsaved).
    static bool SetString(const std::string& key, const std::string& value);
    // Sets both copies without committing; the next commit of the stores takes them.
    static void StageString(const std::string& key, const std::string& value);
};

// The gem balance and the inventory as one saved record:
// {"gems":<balance>,"inventory":{"<item name>":<count>,...}}.
class ShopSaveData {
public:
    static constexpr const char* kKey = "items";

    // Reads the record once per process, the first time a preferences store is there.
    // Gems and items given before it (kept in memory) are added to what was stored, so
    // nothing given early is lost. The sealed copy is the record; the plain one, which
    // anyone can edit, is read only for a record that was never sealed. A sealed copy that
    // fails its check or does not read is moved aside and reported (the plain copy with it)
    // and the record starts afresh; an unreadable copy is never written over.
    static void Load();
    static bool IsLoaded() { return loaded_; }
    // Writes the record to both stores in one commit; nothing before the first load.
    // Inside a OneCommit scope the write waits for the scope's end.
    static bool Save();
    // The record's text as it would be saved.
    static std::string RecordText();

    // Every Save inside the scope lands in one commit when the outermost scope ends: an
    // operation that gives several things (a reward list) saves them together.
    class OneCommit {
    public:
        OneCommit() { ++depth_; }
        ~OneCommit();
        OneCommit(const OneCommit&) = delete;
        OneCommit& operator=(const OneCommit&) = delete;
        // Stages what the scope saved and runs `commit`, which commits the stores with the
        // other records it changed (CampaignData::Save); the scope's end then has nothing left.
        void CommitWith(void (*commit)());
    };

    // Nothing loaded, no balance, no items (between tests and starts).
    static void Reset();

private:
    static void LoadPreviousSave();
    static inline bool loaded_ = false;
    static inline int depth_ = 0;
    static inline bool pending_ = false;
};

// The start-up and scene entry name of ShopSaveData::Load.
class ShopLoader {
public:
    static void Load() { ShopSaveData::Load(); }
};

}  // namespace ardenfall
