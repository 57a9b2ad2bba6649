/*
 * Keeps the star and box counts, builds the weighted loot table and opens boxes. AwardStars turns
 * stars into boxes and CollectStarChests moves those to the inventory; OpenLootBox takes one box,
 * draws its rewards and grants them. The record is read on first use, and the table is completed
 * on the first use that finds both shop data and skins. Changes that belong together are grouped
 * under ShopSaveData::OneCommit, while holdCommit keeps star awards inside an opening from
 * committing by themselves.
 */
#include "progress/loot_box_data.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/award_popups.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/saved_json.h"
#include "progress/shop_data.h"
#include "progress/shop_presenter.h"
#include "progress/skin_offer.h"
#include "progress/skin_shop_controller.h"
#include "progress/tuning.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

auto Logger() { return engine::logger("loot"); }

const engine::ResetRegistrar resetEntry("LootBoxData", &LootBoxData::Reset);

using LootType = LootBoxData::LootBoxItem::LootType;

// A box drawn by a generator that keeps repeating itself still ends: after this many
// draws the missing entries are taken in table order.
constexpr int kMaxDrawsPerBox = 10000;
constexpr auto kOpenInterval = std::chrono::seconds(6);

// Inside an opening the star chests wait for the opening's commit.
int holdCommit = 0;

// nearbyint follows the current rounding mode, which by default sends ties to the even neighbour:
// 2.5 becomes 2 and 3.5 becomes 4.
std::int32_t RoundHalfEven(float v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// The skin store's answers, where no test stands in for it.
std::optional<std::vector<LootBoxData::SkinReward>> SkinCatalogue() {
    if (LootBoxData::skinCatalogue) return LootBoxData::skinCatalogue();
    auto& store = SkinShopController::Instance();
    // No value means "not loaded yet" and keeps the loot table incomplete; an empty list would
    // complete it without skins. Owned skins are listed too, since GiveToUser settles them in
    // gems.
    if (!store.IsLoadEnd()) return std::nullopt;
    std::vector<LootBoxData::SkinReward> out;
    for (const auto& [kindValue, list] : store.skinsByUnit) {
        const auto kind = static_cast<UnitType>(kindValue);
        for (Skin* skin : store.GetUnitSkins(kind)) {
            LootBoxData::SkinReward r;
            r.unitType = kindValue;
            r.unitName = std::string(to_string(kind));
            r.name = skin->Name();
            r.cost = store.Cost(skin);
            if (const auto* offer = skin->getComponent<SkinOffer>()) r.title = offer->title;
            r.skin = skin;
            out.push_back(std::move(r));
        }
    }
    return out;
}

bool IsSkinOwned(const LootBoxData::SkinReward& s) {
    if (LootBoxData::isSkinOwned) return LootBoxData::isSkinOwned(s);
    return SkinShopController::Instance().IsPurchased(static_cast<UnitType>(s.unitType), s.name);
}

void GrantSkin(const LootBoxData::SkinReward& s) {
    if (LootBoxData::grantSkin) return LootBoxData::grantSkin(s);
    if (!SkinShopController::Instance().Purchase(static_cast<UnitType>(s.unitType), s.name, true))
        Logger()->warn("the skin reward {} could not be given", s.name);
}

float Draw() {
    if (LootBoxData::draw) return LootBoxData::draw();
    if (auto* world = engine::World::currentOrNull()) return world->random().value();
    static engine::Random fallback;
    return fallback.value();
}

}  // namespace

LootBoxData::LootBoxSaveData LootBoxData::lootBoxSaveData;

// --- one reward

LootBoxData::LootBoxItem::LootBoxItem(LootType type, std::int32_t amount, std::int32_t rarity)
    : lootType(type), amount(amount), rarity(rarity) {}

LootBoxData::LootBoxItem::LootBoxItem(LootType type, std::int32_t amount, std::int32_t rarity, Item itemType)
    : lootType(type), amount(amount), rarity(rarity), itemType(itemType) {}

LootBoxData::LootBoxItem::LootBoxItem(LootType type, std::int32_t amount, std::int32_t rarity, SkinReward skin)
    : lootType(type), amount(amount), rarity(rarity), skin(std::move(skin)) {}

// A price of 200 weighs 15 and one of 1200 weighs 2 (2.5, tie to even). From 6000 upwards the
// quotient is at most 0.5 and rounds to 0, which Init treats as not drawable.
std::int32_t LootBoxData::LootBoxItem::GemCostToRarity(std::int32_t gemCost) {
    if (gemCost <= 0) return 0;
    return RoundHalfEven(3000.0f / static_cast<float>(gemCost));
}

void LootBoxData::LootBoxItem::Init() {
    if (isInit) return;
    std::vector<LootBoxItem> table = {{LootType::GEM, 10, 300}, {LootType::GEM, 20, 150}, {LootType::GEM, 100, 30}};
    // Until the table is complete, callers that list it see just these three gem rows. isInit
    // stays false, so a later call tries again and nothing is drawn meanwhile.
    items = table;
    // The table is completed only once the shop data and the skin lists are there.
    if (!ShopData::data) return;
    const std::optional<std::vector<SkinReward>> skins = SkinCatalogue();
    if (!skins) return;
    // A reward without a price could never be drawn (and has no weight): it stays out.
    for (const ItemData& data : ShopData::data->items) {
        // Left out so that a box cannot contain another box.
        if (data.item == Item::BASIC_LOOT_BOX) continue;
        const std::int32_t weight = GemCostToRarity(data.cost);
        if (weight <= 0) {
            Logger()->warn("the store item {} (price {}) stays out of the loot table", ItemName(data.item), data.cost);
            continue;
        }
        table.emplace_back(LootType::ITEM, 1, weight, data.item);
    }
    for (const SkinReward& s : *skins) {
        // A skin without a price is skipped silently; the warning below is for a negative price or
        // one too high to get a weight.
        if (s.cost == 0) continue;
        const std::int32_t weight = GemCostToRarity(s.cost);
        if (weight <= 0) {
            Logger()->warn("the skin {} (price {}) stays out of the loot table", s.name, s.cost);
            continue;
        }
        table.emplace_back(LootType::SKIN, 1, weight, s);
    }
    // Summed in 64 bits and capped when stored, so a very large table cannot overflow the 32-bit
    // total.
    std::int64_t total = 0;
    for (const LootBoxItem& entry : table) total += entry.rarity;
    // The finished table is moved in whole and isInit set last. After that Init returns at once,
    // which keeps the entry pointers held by a LootBox valid until Reset.
    items = std::move(table);
    totalRarity = static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
    isInit = true;
}

// Each entry owns as many values of `d` as its weight. With the gem rows of 300, 150 and 30 in
// front, 299 still gives the first, 300 to 449 the second and 450 to 479 the third. Null when `d`
// is not below the sum of the weights.
const LootBoxData::LootBoxItem* LootBoxData::LootBoxItem::ItemAt(std::int32_t d) {
    std::int64_t sum = 0;
    for (const LootBoxItem& entry : items) {
        sum += entry.rarity;
        if (sum > d) return &entry;
    }
    return nullptr;
}

const LootBoxData::LootBoxItem* LootBoxData::LootBoxItem::GenerateItem() {
    if (!isInit) Init();
    if (!isInit || totalRarity <= 0) return nullptr;
    std::int32_t d = static_cast<std::int32_t>(std::floor(Draw() * static_cast<float>(totalRarity)));
    // Draw may return exactly 1, which would give totalRarity itself, one past the last entry's
    // range.
    d = std::clamp(d, 0, totalRarity - 1);
    return ItemAt(d);
}

bool LootBoxData::LootBoxItem::GiveToUser(const std::string& origin, bool hasAnimation) const {
    switch (lootType) {
        case LootType::GEM: GemController::GiveGems(amount, origin, hasAnimation); return true;
        case LootType::ITEM: InventoryController::GiveItem(itemType, 1, hasAnimation); return true;
        case LootType::STAR: AwardStars(amount); return true;
        case LootType::SKIN:
            if (IsSkinOwned(skin)) {
                // An owned skin pays a quarter of its price: 250 gives 62 gems (62.5, tie to
                // even). A price of 2 or less rounds to 0 and pays nothing, yet the result is
                // still false.
                const std::int32_t gems =
                    RoundHalfEven(GEM_BECAUSE_ALREADY_OWN_FRACTION * static_cast<float>(skin.cost));
                if (gems > 0) GemController::GiveGems(gems, origin, hasAnimation);
                return false;
            }
            GrantSkin(skin);
            return true;
    }
    return false;
}

LootBoxData::LootBoxItem LootBoxData::LootBoxItem::FromLevelReward(const LevelReward& reward) {
    LootBoxItem item(static_cast<LootType>(reward.lootType), reward.amount, reward.rarity, reward.itemType);
    if (item.lootType != LootType::SKIN) return item;
    item.skin.unitType = ToInt(reward.skinUnit);
    item.skin.unitName = std::string(to_string(reward.skinUnit));
    item.skin.name = reward.skin;
    // Without a catalogue match the skin keeps an empty title and a price of 0, so it would pay no
    // gems if it turned out to be owned.
    if (auto catalogue = SkinCatalogue())
        for (const SkinReward& known : *catalogue)
            if (known.unitType == item.skin.unitType && known.name == reward.skin) item.skin = known;
    return item;
}

std::string LootBoxData::LootBoxItem::GetName() const {
    switch (lootType) {
        case LootType::GEM: return std::to_string(amount) + " Gems";
        case LootType::ITEM: {
            const ItemData* data = ShopData::data ? ShopData::data->GetItemData(itemType) : nullptr;
            return data ? data->title : std::string();
        }
        case LootType::SKIN: return skin.unitName + " " + skin.title;
        case LootType::STAR: return {};
    }
    return {};
}

// --- a box

LootBoxData::LootBox::LootBox() {
    LootBoxItem::Init();
    const auto& table = LootBoxItem::items;
    if (!LootBoxItem::isInit) return;
    // Counting the entries that can be drawn caps the goal, so the loops below do not wait for a
    // fourth entry that a small table lacks.
    const auto drawable = static_cast<std::size_t>(
        std::count_if(table.begin(), table.end(), [](const LootBoxItem& e) { return e.rarity > 0; }));
    const std::size_t wanted = std::min(NUM_ITEMS, drawable);
    // Entries are compared by address, so two gem rows with different amounts count as different
    // rewards and may share a box.
    const auto has = [this](const LootBoxItem* e) { return std::find(items.begin(), items.end(), e) != items.end(); };
    // A repeated entry is dropped but still uses up a draw, which is what bounds the loop.
    for (int n = 0; items.size() < wanted && n < kMaxDrawsPerBox; ++n) {
        const LootBoxItem* e = LootBoxItem::GenerateItem();
        if (e && !has(e)) items.push_back(e);
    }
    for (const LootBoxItem& e : table) {
        if (items.size() >= wanted) break;
        if (e.rarity > 0 && !has(&e)) items.push_back(&e);
    }
}

// --- the star record

void LootBoxData::Load() {
    if (isLoaded) return;
    auto* prefs = GamePrefs::store();
    // Without a store the counts stay in memory and join the stored ones later.
    if (!prefs) return;
    // Set before the Save below, which calls Load again; without it the two would recurse without
    // end.
    isLoaded = true;
    // Stars earned before a store existed are set aside here and added to the stored ones: 2 early
    // stars and 5 stored ones make 7.
    const LootBoxSaveData early = lootBoxSaveData;
    lootBoxSaveData = LootBoxSaveData();
    if (prefs->hasKey(kKey)) {
        const std::string text = prefs->getString(kKey);
        const auto tree = platform::parseRecordJson<nlohmann::ordered_json>(text);
        if (tree.is_object()) {
            // A missing field leaves its count at 0, and a negative stored value is raised to 0.
            if (const auto* v = saved_json::Find(tree, "lootBoxUnlockWithStars"))
                lootBoxSaveData.lootBoxUnlockWithStars = std::max(0, saved_json::Int(*v));
            if (const auto* v = saved_json::Find(tree, "lootBoxesToCollect"))
                lootBoxSaveData.lootBoxesToCollect = std::max(0, saved_json::Int(*v));
        } else {
            Logger()->warn("the stored \"{}\" does not read; kept as \"{}\", the stars start again", kKey,
                           platform::stageBrokenRecordAside(*prefs, kKey));
        }
    }
    lootBoxSaveData.lootBoxUnlockWithStars += early.lootBoxUnlockWithStars;
    lootBoxSaveData.lootBoxesToCollect += early.lootBoxesToCollect;
    Save();
}

// Writes the counts into the preferences without committing them, so that they go out with
// whichever commit comes next. Does nothing before Load has succeeded, which keeps counts held
// only in memory from replacing a stored record.
void LootBoxData::StageRecord() {
    auto* prefs = GamePrefs::store();
    if (!prefs || !isLoaded) return;
    nlohmann::ordered_json tree = {{"lootBoxUnlockWithStars", lootBoxSaveData.lootBoxUnlockWithStars},
                                   {"lootBoxesToCollect", lootBoxSaveData.lootBoxesToCollect}};
    prefs->setString(kKey, tree.dump());
}

void LootBoxData::CommitAll() {
    StageRecord();
    if (!GamePrefs::store()) return;
    // A failed save is only logged; the counts in memory stay as they are and are staged again by
    // the next commit.
    if (auto saved = GamePrefs::saveAll(); !saved.ok()) Logger()->warn("saving the stars failed: {}", saved.error());
}

void LootBoxData::Save() {
    Load();
    if (!isLoaded) return;
    CommitAll();
}

std::int32_t LootBoxData::GetCurrentStars() {
    Load();
    return lootBoxSaveData.lootBoxUnlockWithStars;
}

std::int32_t LootBoxData::GetNumberOfStarChestsToCollect() {
    Load();
    return lootBoxSaveData.lootBoxesToCollect;
}

std::int32_t LootBoxData::ChestUnlockWithStarsAmount() {
    RemoteConfig::init();
    return RemoteConfig::Instance()->starsRequiredToUnlockChest;
}

std::int32_t LootBoxData::StarsForTournamentLevel() {
    RemoteConfig::init();
    return RemoteConfig::Instance()->starsForFinishingTournamentLevel;
}

std::int32_t LootBoxData::StarsForWinningTournament() {
    RemoteConfig::init();
    return RemoteConfig::Instance()->starsForFinishingTournament;
}

std::int32_t LootBoxData::GetLevelRewardStar(std::int32_t levelFinishTime, Difficulty difficulty, bool IsFirst) {
    return ShopData::GetLevelRewardStar(levelFinishTime, difficulty, IsFirst);
}

// With a threshold of 10, 7 stars and an award of 25 make 32: three boxes are added and 2 stars
// remain. An award of 0 still runs through and raises the event.
void LootBoxData::AwardStars(std::int32_t amount) {
    if (amount < 0) {
        Logger()->warn("an award of {} stars refused", amount);
        return;
    }
    Load();
    const std::int32_t before = lootBoxSaveData.lootBoxUnlockWithStars;
    const std::int64_t stars = static_cast<std::int64_t>(before) + amount;
    // At least 1, because the configured value is used as a divisor below.
    const std::int32_t threshold = std::max(1, ChestUnlockWithStarsAmount());
    if (stars >= threshold) {
        const std::int64_t boxes = static_cast<std::int64_t>(lootBoxSaveData.lootBoxesToCollect) + stars / threshold;
        lootBoxSaveData.lootBoxesToCollect =
            static_cast<std::int32_t>(std::min<std::int64_t>(boxes, std::numeric_limits<std::int32_t>::max()));
        lootBoxSaveData.lootBoxUnlockWithStars = static_cast<std::int32_t>(stars % threshold);
        // Hands the new boxes over at once and covers the saving, so only the other branch calls
        // Save.
        CollectStarChests();
    } else {
        lootBoxSaveData.lootBoxUnlockWithStars = static_cast<std::int32_t>(stars);
        if (holdCommit == 0) Save();
    }
    // Listeners get the count from before the award, not the remainder, so the sum of both values
    // may pass the threshold.
    StarsAwarded.invoke(before, amount);
    // The popup needs a running game to show in.
    if (engine::World::currentOrNull()) AwardStarsPopup::Init(before, amount);
}

// Also works with no boxes waiting: then the shop record is simply saved. Both records are loaded
// before the commit group opens, since loading the star record commits on its own.
void LootBoxData::CollectStarChests() {
    Load();
    ShopSaveData::Load();
    // The boxes and the cleared count in one commit: a crash between them would give the
    // same boxes again.
    ShopSaveData::OneCommit commit;
    const std::int32_t boxes = lootBoxSaveData.lootBoxesToCollect;
    if (boxes > 0) InventoryController::GiveItem(Item::BASIC_LOOT_BOX, boxes, true);
    else ShopSaveData::Save();
    lootBoxSaveData.lootBoxesToCollect = 0;
    if (playSound) playSound("Get_a_Star");
    else if (SoundManager::instance()) SoundManager::PlaySoundUserInterface("Get_a_Star", 1.0f);
    // Inside an opening this is left to the opening's own CommitWith, so the boxes do not reach
    // storage ahead of the other rewards.
    if (holdCommit == 0) commit.CommitWith(&LootBoxData::CommitAll);
}

// --- opening

std::chrono::steady_clock::time_point LootBoxData::Now() { return now ? now() : std::chrono::steady_clock::now(); }

// True before the first opening, and false at exactly 6 seconds. OpenLootBox sets the time but
// does not check it, so a caller that wants the pause asks here first.
bool LootBoxData::CanOpenBoxForTime() { return !opentime || Now() - *opentime > kOpenInterval; }

void LootBoxData::GenerateAndDisplayOpeningLootBox() {
    Load();
    ShopSaveData::Load();
    LootBox box;
    {
        // Every reward lands with the box that paid for it, in one commit.
        ShopSaveData::OneCommit commit;
        // While this is above 0, star awards change the counts in memory and skip their own
        // commit. It must be lowered again before the commit below.
        ++holdCommit;
        // Skins last: the skin store commits its own record, and that commit then carries
        // the box and every other reward already staged.
        box.granted.assign(box.items.size(), true);
        // Pass 0 gives everything but skins, pass 1 the skins. `granted` is written by index, so
        // it still matches the order of `items` although the rewards are given in another order.
        for (int skinsPass = 0; skinsPass < 2; ++skinsPass)
            for (std::size_t i = 0; i < box.items.size(); ++i)
                if ((box.items[i]->lootType == LootType::SKIN) == (skinsPass == 1)) {
                    // Puts the current star counts into the preferences first, because the skin
                    // store's commit would otherwise go out without them.
                    if (skinsPass == 1) StageRecord();
                    box.granted[i] = box.items[i]->GiveToUser("LootBox", true);
                }
        --holdCommit;
        commit.CommitWith(&LootBoxData::CommitAll);
    }
    // Raised after the commit, so the opening screen sees the final `granted` flags.
    LootBoxOpened.invoke(box);
}

bool LootBoxData::OpenLootBox() {
    Load();
    ShopSaveData::Load();
    // The shown count can differ from the stored one, for instance while boxes are still flying
    // in. It decides whether an opening is tried; ConsumeItem below decides whether a box really
    // exists.
    const std::int32_t shown = displayedCount ? displayedCount(Item::BASIC_LOOT_BOX)
                                              : InventoryController::GetNumberOfItemInInventory(Item::BASIC_LOOT_BOX);
    if (shown <= 0) return false;
    LootBoxItem::Init();
    // Checked before a box is taken, since an incomplete table would use up the box and give
    // nothing.
    if (!LootBoxItem::isInit) {
        Logger()->warn("a loot box stays closed: the loot table is not complete (no shop data or skins yet)");
        return false;
    }
    // Opened before the box is taken, so that its removal is grouped with the rewards; a crash in
    // between would otherwise cost the player the box.
    ShopSaveData::OneCommit commit;
    if (!InventoryController::ConsumeItem(Item::BASIC_LOOT_BOX)) {
        Logger()->warn("a loot box was shown but none is stored; the shown count is refreshed");
        ShopPresenter::SyncItem(Item::BASIC_LOOT_BOX);
        DisplayResync.invoke();
        return false;
    }
    // Noted only once a box was really taken, so a refused opening does not start the waiting
    // time.
    opentime = Now();
    GenerateAndDisplayOpeningLootBox();
    return true;
}

const std::vector<LootBoxData::LootBoxItem>& LootBoxData::GetAllLootBoxItemsAndRarity() {
    LootBoxItem::Init();
    return LootBoxItem::items;
}

// Stays 0 until the table is complete, although the list above already has its gem rows; a caller
// that divides by it to show chances must expect that.
std::int32_t LootBoxData::GetAllLootBoxTotalRarity() {
    LootBoxItem::Init();
    return LootBoxItem::totalRarity;
}

void LootBoxData::Reset() {
    lootBoxSaveData = LootBoxSaveData();
    isLoaded = false;
    opentime.reset();
    holdCommit = 0;
    LootBoxItem::isInit = false;
    LootBoxItem::items.clear();
    LootBoxItem::totalRarity = 0;
    StarsAwarded.clear();
    LootBoxOpened.clear();
    DisplayResync.clear();
    skinCatalogue = nullptr;
    isSkinOwned = nullptr;
    grantSkin = nullptr;
    displayedCount = nullptr;
    playSound = nullptr;
    draw = nullptr;
    now = nullptr;
}

}  // namespace ardenfall
