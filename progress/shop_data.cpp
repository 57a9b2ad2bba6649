/*
 * Reads the shop template into item and product records through tables of members, answers lookups
 * on them, and keeps the saved record of gems and items. ShopData::Load passes the template to
 * Adopt, which publishes it as the static data the static lookups read; before that they find
 * nothing. ShopSaveData::Load needs a preferences store, merges the stored record with gifts made
 * earlier, syncs the displayed counts and saves once. Save turns the state of the gem and
 * inventory controllers into text, which ProtectedPlayerPrefs stages in both stores, while
 * OneCommit scopes hold the commit back.
 */
#include "progress/shop_data.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/render/render_fields.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/shop_presenter.h"
#include "startup/aa.h"

namespace ardenfall {
namespace {

// One member of a record in the shop template: its key and how it reads and writes.
template <class S>
struct Member {
    // Kept as a bare pointer, so it must outlive the static tables; the string literals passed to
    // MemberOf do.
    const char* key;
    std::function<engine::Status(const nlohmann::json&, S&, engine::FieldContext&)> read;
    std::function<nlohmann::json(const S&)> write;
};

// The field's type M picks the FieldCodec, so a table line needs only key and member pointer. Both
// lambdas capture the pointer by value and work on whichever record they are given.
template <class S, class M>
Member<S> MemberOf(const char* key, M S::*field) {
    return {key,
            [field](const nlohmann::json& j, S& s, engine::FieldContext& ctx) {
                return engine::FieldCodec<M>::read(j, s.*field, ctx);
            },
            [field](const S& s) { return engine::FieldCodec<M>::write(s.*field); }};
}

// Keys left out keep their defaults; an unknown key is an error, so a misspelt field
// does not pass silently.
template <class S>
engine::Status ReadRecord(const nlohmann::json& j, S& out, engine::FieldContext& ctx, const std::vector<Member<S>>& members,
                          const char* what) {
    if (!j.is_object()) return engine::fail(std::string("expected ") + what);
    // Values are collected in a fresh record and moved to `out` only after every key was read, so
    // a failed read leaves `out` as it was.
    S record;
    for (const auto& [key, value] : j.items()) {
        const Member<S>* m = nullptr;
        for (const Member<S>& candidate : members)
            if (key == candidate.key) m = &candidate;
        if (!m) return engine::fail(std::string("unknown ") + what + " key " + key);
        // The key is put in front of the codec's error, so a failure inside a nested record names
        // the path to it, outer key first.
        if (engine::Status s = m->read(value, record, ctx); !s) return engine::fail(key + ": " + s.error());
    }
    out = std::move(record);
    return {};
}

template <class S>
nlohmann::json WriteRecord(const S& record, const std::vector<Member<S>>& members) {
    // Every member is written, defaults included. This json type sorts its keys, so the table's
    // order does not show in the output.
    nlohmann::json j = nlohmann::json::object();
    for (const Member<S>& m : members) j[m.key] = m.write(record);
    return j;
}

// The table is the one list of keys for both reading and writing. A field added to ItemData needs
// a line here, or its key in the template is refused as unknown. It is built on the first call and
// shared after that.
const std::vector<Member<ItemData>>& ItemMembers() {
    static const std::vector<Member<ItemData>> members = {
        MemberOf("item", &ItemData::item),
        MemberOf("cost", &ItemData::cost),
        MemberOf("title", &ItemData::title),
        MemberOf("description", &ItemData::description),
        MemberOf("image", &ItemData::image),
        MemberOf("color", &ItemData::color),
        MemberOf("showEvenIfHaveNone", &ItemData::showEvenIfHaveNone),
        MemberOf("isInGameSpell", &ItemData::isInGameSpell),
        MemberOf("raceType", &ItemData::raceType),
        MemberOf("id", &ItemData::id),
    };
    return members;
}

const std::vector<Member<InAppPurchaseData::ItemPackData>>& PackMembers() {
    using P = InAppPurchaseData::ItemPackData;
    static const std::vector<Member<P>> members = {MemberOf("item", &P::item), MemberOf("count", &P::count)};
    return members;
}

}  // namespace
}  // namespace ardenfall

namespace engine {

// The specialisations for items and packs have to stand before ProductMembers: its itemPackData
// member asks for the codec of a vector of packs, and a specialisation must be declared before its
// first use. That is why the namespaces close and reopen here.
template <>
struct FieldCodec<ardenfall::ItemData> {
    static Status read(const nlohmann::json& j, ardenfall::ItemData& out, FieldContext& ctx) {
        return ardenfall::ReadRecord(j, out, ctx, ardenfall::ItemMembers(), "item record");
    }
    static nlohmann::json write(const ardenfall::ItemData& d) { return ardenfall::WriteRecord(d, ardenfall::ItemMembers()); }
};

template <>
struct FieldCodec<ardenfall::InAppPurchaseData::ItemPackData> {
    static Status read(const nlohmann::json& j, ardenfall::InAppPurchaseData::ItemPackData& out, FieldContext& ctx) {
        return ardenfall::ReadRecord(j, out, ctx, ardenfall::PackMembers(), "item pack");
    }
    static nlohmann::json write(const ardenfall::InAppPurchaseData::ItemPackData& d) {
        return ardenfall::WriteRecord(d, ardenfall::PackMembers());
    }
};

}  // namespace engine

namespace ardenfall {
namespace {

const std::vector<Member<InAppPurchaseData>>& ProductMembers() {
    using P = InAppPurchaseData;
    static const std::vector<Member<P>> members = {
        MemberOf("id", &P::id),
        MemberOf("sku", &P::sku),
        MemberOf("name", &P::name),
        MemberOf("usdValue", &P::usdValue),
        MemberOf("OffusdValue", &P::OffusdValue),
        MemberOf("gems", &P::gems),
        MemberOf("disableAds", &P::disableAds),
        MemberOf("infinityPack", &P::infinityPack),
        MemberOf("chests", &P::chests),
        MemberOf("itemPackData", &P::itemPackData),
        MemberOf("RbmValue", &P::RbmValue),
        MemberOf("OffRbmValue", &P::OffRbmValue),
        MemberOf("IsOnetime", &P::IsOnetime),
        MemberOf("AllowHolidayDouble", &P::AllowHolidayDouble),
        MemberOf("AllowFirstDouble", &P::AllowFirstDouble),
        MemberOf("AllowWeeklyDouble", &P::AllowWeeklyDouble),
    };
    return members;
}

// Indexed by the numeric value of Item, so the order must follow the enum: BASIC_LOOT_BOX stands
// at 9 and must be kind 9. These texts are also the inventory keys of the saved record, so
// changing one cuts existing saves off from that item.
constexpr std::string_view kItemNames[kItemKindCount] = {
    "MINER_GOLD_RUSH", "ZAZEVOVARO_RAGE",  "RODURIVU_RAIN",       "RARUZEZE_MADNESS",   "SPAWN_LUSEMI",
    "STATUE_TURRET",   "GOLDEN_RARUZEZE",  "THE_ELITE",           "THE_ANCIENT_GIANT",  "BASIC_LOOT_BOX",
    "LIGHTNING_STORM", "TRAINING_HASTE",   "RAISE_GOLD",          "SUMMON_DEAD_THROWER", "SUMMON_POUNCER",
    "SUMMON_STONE_GIANT", "SUMMON_GOLDEN_RODURIVU", "SUMMON_TUL", "HEAL",               "ACID_RAIN",
    "TESLA",           "SNOW_STORM",       "SHIED",
};

auto Logger() { return engine::logger("shop"); }

}  // namespace
}  // namespace ardenfall

namespace engine {

template <>
struct FieldCodec<ardenfall::InAppPurchaseData> {
    static Status read(const nlohmann::json& j, ardenfall::InAppPurchaseData& out, FieldContext& ctx) {
        return ardenfall::ReadRecord(j, out, ctx, ardenfall::ProductMembers(), "product");
    }
    static nlohmann::json write(const ardenfall::InAppPurchaseData& d) {
        return ardenfall::WriteRecord(d, ardenfall::ProductMembers());
    }
};

}  // namespace engine

namespace ardenfall {

// The range check lets any number cast to Item be passed in; a kind of -1 or 23 gives the empty
// view instead of reading past the table.
std::string_view ItemName(Item item) {
    const auto n = static_cast<std::int32_t>(item);
    return n >= 0 && n < kItemKindCount ? kItemNames[n] : std::string_view();
}

std::optional<Item> ItemFromName(std::string_view name) {
    for (std::int32_t n = 0; n < kItemKindCount; ++n)
        if (kItemNames[n] == name) return static_cast<Item>(n);
    return std::nullopt;
}

// --- products

const InAppPurchaseData* InAppPurchaseData::GetPurchaseData(std::string_view sku) {
    // The result points into the product list of the loaded shop, so it is good only as long as
    // that shop is; ShopData::data does not own it.
    ShopSaveData::Load();
    if (!ShopData::data) return nullptr;
    for (const InAppPurchaseData& p : ShopData::data->inAppPurchaseData)
        if (p.sku == sku) return &p;
    return nullptr;
}

const InAppPurchaseData* InAppPurchaseData::GetPurchaseDataOfSkuidx(std::int32_t id) {
    ShopSaveData::Load();
    if (!ShopData::data) return nullptr;
    for (const InAppPurchaseData& p : ShopData::data->inAppPurchaseData)
        if (p.id == id) return &p;
    return nullptr;
}

// --- shop data

const ItemData* ShopData::GetItemData(Item item) const {
    for (const ItemData& d : items)
        if (d.item == item) return &d;
    return nullptr;
}

const ItemData* ShopData::GetItemdata(std::string_view itemname) {
    if (!data) return nullptr;
    // The test for an empty name matters because ItemName answers empty for a kind outside the
    // table; without it an empty text would match such a record.
    for (const ItemData& d : data->items)
        if (ItemName(d.item) == itemname && !itemname.empty()) return &d;
    return nullptr;
}

// Both parts are truncated separately before they are added. With a maximum of 20, grade 2 gives
// 13.33, so 13, and a draw of 0.57 gives 5.7, so 5: 18 gems in all. Grade 1 starts from 6 and
// grade 3 from the full 20.
std::int32_t ShopData::LevelRewardGemsForGrade(std::int32_t grade, float draw) {
    const std::int32_t most = data ? data->maxGemsPerFinishedLevel : 20;
    const float share = static_cast<float>(grade) / 3.0f;
    const auto base = static_cast<std::int32_t>(share * static_cast<float>(most));
    const auto extra = static_cast<std::int32_t>(draw * 10.0f);
    return base + extra;
}

std::int32_t ShopData::GetLevelRewardGems(GameType, std::int32_t, std::int32_t levelFinishTime, Difficulty difficulty,
                                          bool IsFirst) {
    const std::int32_t grade = GetLevelRewardStar(levelFinishTime, difficulty, IsFirst);
    // Used only when no world exists. It is static so that repeated calls go on through one random
    // sequence instead of starting a new one each time.
    static engine::Random fallback;
    engine::World* world = engine::World::currentOrNull();
    const float draw = world ? world->random().value() : fallback.value();
    return LevelRewardGemsForGrade(grade, draw);
}

std::int32_t ShopData::GetLevelRewardStar(std::int32_t levelFinishTime, Difficulty, bool IsFirst) {
    const std::int32_t grade =
        finishedGrade ? finishedGrade(levelFinishTime, IsFirst) : CampaignData::GetFinishedGrade(levelFinishTime, IsFirst);
    // The clamp holds for the replaced grading function as well, so the gem formula gets a share
    // between one third and the whole maximum.
    return std::clamp(grade, 1, 3);
}

// The old discount list is dropped before the null check, so adopting null leaves no data and no
// skus. A product counts as discounted by its yuan price OffRbmValue alone; OffusdValue is not
// looked at.
void ShopData::Adopt(const ShopData* shop) {
    data = shop;
    OffSkuList.clear();
    if (!shop) return;
    for (const InAppPurchaseData& p : shop->inAppPurchaseData)
        if (p.OffRbmValue != 0.0f) OffSkuList.push_back(p.sku);
}

engine::Task<> ShopData::Load() {
    // The flag goes up before the load suspends and only Reset takes it down. A second call made
    // during the load therefore returns at once, possibly with data still null; IsLoadEnd tells
    // whether the data is there.
    if (loading_) co_return;
    loading_ = true;
    std::function<void(ShopData*)> keep = [](ShopData* shop) {
        if (shop) Adopt(shop);
    };
    auto load = AA::Resources::LoadWait<ShopData>(keep, std::string("Assets/Resources_moved/ShopData") + AA::kTemplateExtension);
    const ShopData* loaded = co_await load;
    // Without the shop data the store sells nothing and its lookups answer none; the rest of
    // the start-up goes on. The load is not tried again this run.
    if (!loaded)
        Logger()->error("the shop data template did not load; the store stays empty this run");
}

namespace {
// These objects enter both Reset functions in the reset registry while the program's statics are
// built, so no other code here has to call them.
const engine::ResetRegistrar resetEntry("ShopData", &ShopData::Reset);
const engine::ResetRegistrar resetSaveEntry("ShopSaveData", &ShopSaveData::Reset);
}  // namespace

void ShopData::Reset() {
    data = nullptr;
    OffSkuList.clear();
    loading_ = false;
}

// The field names are the keys of the template, so they have to match it letter for letter. The
// products and items go through the codecs above.
void ShopData::registerComponent() {
    engine::ComponentRegistry::instance()
        .add<ShopData>("ShopData")
        .field("maxGemsPerFinishedLevel", &ShopData::maxGemsPerFinishedLevel)
        .field("gemsForWatchingAd", &ShopData::gemsForWatchingAd)
        .field("inAppPurchaseData", &ShopData::inAppPurchaseData)
        .field("items", &ShopData::items)
        .field("CommonSprites", &ShopData::CommonSprites);
}

// --- the two stores of "items"

std::string ProtectedPlayerPrefs::GetString(const std::string& key) {
    // The plain store is asked only when there is no sealed store or it lacks the key.
    // LoadPreviousSave does not use this fallback, since it must tell a rejected sealed copy from
    // one that was never written.
    if (auto* sealed = GamePrefs::sealedStore(); sealed && sealed->hasKey(key)) return sealed->getString(key);
    auto* plain = GamePrefs::store();
    return plain ? plain->getString(key) : std::string();
}

void ProtectedPlayerPrefs::StageString(const std::string& key, const std::string& value) {
    if (auto* sealed = GamePrefs::sealedStore()) sealed->setString(key, value);
    if (auto* plain = GamePrefs::store()) plain->setString(key, value);
}

bool ProtectedPlayerPrefs::SetString(const std::string& key, const std::string& value) {
    StageString(key, value);
    if (!GamePrefs::store()) return false;
    // A failed commit does not undo the staged values; they remain in the stores for the next
    // commit. False therefore means not yet written, not lost.
    if (platform::Status saved = GamePrefs::saveAll(); !saved.ok()) {
        Logger()->warn("saving \"{}\" failed, kept for the next save: {}", key, saved.error());
        return false;
    }
    return true;
}

// --- the record

namespace {

// A stored copy as a record; none when it does not read (or is over the caps).
std::optional<nlohmann::ordered_json> ReadCopy(const std::string& text) {
    // Only a JSON object counts as a record; an array, a number or text that does not parse gives
    // none.
    auto tree = platform::parseRecordJson<nlohmann::ordered_json>(text);
    if (tree.is_object()) return tree;
    return std::nullopt;
}

// Whether the file holds a sealed "items" row this run cannot check (no sealed store).
bool SealedRowWithoutStore() {
    // Looks in the database table directly, because without a sealed store nothing else can tell
    // that such a row exists. Finding the key is enough; the row's content is not touched.
    auto* plain = GamePrefs::store();
    if (GamePrefs::sealedStore() || !plain || !plain->database().available()) return false;
    auto rows = plain->database().load("sealed");
    return rows.ok() && rows.value().count(ShopSaveData::kKey) != 0;
}

}  // namespace

// Expects a plain store, which Load has checked. Early gifts are taken out first, the record is
// read into the emptied controllers, then the gifts are added: 5 early gems and a record that
// loads as 120 end as 125.
void ShopSaveData::LoadPreviousSave() {
    // What was given before the record was read is added to what it holds.
    const std::int32_t earlyGems = GemController::gems_;
    InventoryController::Entries earlyItems = std::move(InventoryController::inventory_);
    GemController::gems_ = 0;
    InventoryController::inventory_.clear();

    // The sealed copy is the record. The plain one, which anyone can edit, stands in only
    // for a record that was never sealed: a sealed copy that fails its check (tampered,
    // sealed with a key that is gone) or does not read is moved aside and reported, and the
    // plain copy is not believed then (it is kept aside too, for mending by hand).
    std::optional<nlohmann::ordered_json> tree;
    auto* sealed = GamePrefs::sealedStore();
    auto* plain = GamePrefs::store();
    // Set in each of the three cases where a sealed copy exists but gives no record. It alone
    // keeps the plain copy from being read further down.
    bool sealedFailed = false;
    if (sealed && sealed->hasKey(kKey)) {
        tree = ReadCopy(sealed->getString(kKey));
        // The copy is moved aside by the keepAside call inside the log's arguments. Removing the
        // message would remove the move too, and the save at the end of Load would then write over
        // the copy.
        if (!tree) {
            sealedFailed = true;
            Logger()->error("the sealed copy of \"{}\" does not read; kept aside as \"{}\"", kKey,
                            sealed->keepAside(kKey));
        }
    } else if (sealed && sealed->wasRejected(kKey)) {
        sealedFailed = true;
        Logger()->error("the sealed copy of \"{}\" fails its check (changed outside the game, or its key is gone); "
                        "kept aside as \"{}\", the gems and items start afresh",
                        kKey, sealed->keepAside(kKey));
    } else if (SealedRowWithoutStore()) {
        sealedFailed = true;
        Logger()->error("the sealed copy of \"{}\" cannot be checked without its key; the gems and items start "
                        "afresh this run",
                        kKey);
    }
    // With a good sealed record neither branch runs and the plain copy is ignored; the save that
    // follows brings it into line.
    if (plain->hasKey(kKey)) {
        if (sealedFailed) {
            Logger()->error("the plain copy of \"{}\" is not taken in place of a sealed one; kept as \"{}\"", kKey,
                            platform::stageBrokenRecordAside(*plain, kKey));
        } else if (!tree) {
            tree = ReadCopy(plain->getString(kKey));
            if (!tree)
                Logger()->warn("the plain copy of \"{}\" does not read; kept as \"{}\"", kKey,
                               platform::stageBrokenRecordAside(*plain, kKey));
        }
    }
    if (tree) {
        GemController::LoadGemsFromJson(*tree);
        InventoryController::LoadInventoryFromJson(*tree);
    }

    if (earlyGems != 0 || !earlyItems.empty())
        Logger()->info("adding {} gems and {} item kinds given before the record was read", earlyGems, earlyItems.size());
    GemController::gems_ += earlyGems;
    for (const auto& [name, count] : earlyItems) InventoryController::Entry(name) += count;
}

void ShopSaveData::Load() {
    // Without a store there is nothing to read yet: gifts stay in memory until there is.
    if (loaded_ || !GamePrefs::store()) return;
    // Raised before the read because Save refuses to write without it, and so that a nested Load
    // returns at once.
    loaded_ = true;
    LoadPreviousSave();
    // The counters start from what the record holds.
    ShopPresenter::SyncGems();
    for (const auto& [name, count] : InventoryController::inventory_) ShopPresenter::SyncItem(name);
    // Saving straight away stores the early gifts and gives a record found only in the plain store
    // its sealed copy. When the sealed store is absent, StageString passes over it, so a sealed
    // row that could not be checked stays as it is.
    Save();
}

std::string ShopSaveData::RecordText() {
    nlohmann::ordered_json tree = nlohmann::ordered_json::object();
    GemController::WriteGemsToJson(tree);
    InventoryController::WriteInventoryToJson(tree);
    return tree.dump();
}

bool ShopSaveData::Save() {
    if (!loaded_) return false;
    // Inside a scope the whole record is staged at each call, so any other commit of the stores
    // already carries it. True then means staged; the commit comes later.
    if (depth_ > 0) {
        pending_ = true;
        ProtectedPlayerPrefs::StageString(kKey, RecordText());
        return true;
    }
    return ProtectedPlayerPrefs::SetString(kKey, RecordText());
}

ShopSaveData::OneCommit::~OneCommit() {
    // Only the outermost scope commits: with two nested, the inner end takes depth_ from 2 to 1
    // and returns, the outer one reaches 0, and Save no longer sees a scope. A scope in which
    // nothing was saved writes nothing.
    if (--depth_ > 0 || !pending_) return;
    pending_ = false;
    Save();
}

void ShopSaveData::OneCommit::CommitWith(void (*commit)()) {
    // The text is built anew so that changes made since the last Save go into this commit.
    // pending_ is cleared before `commit` runs, so a Save made inside it marks the scope again and
    // is committed at the end.
    if (pending_ && loaded_) ProtectedPlayerPrefs::StageString(kKey, RecordText());
    pending_ = false;
    commit();
}

// Call it with no OneCommit open, since the scope's end still lowers depth_. The controllers are
// reset too because the balance and the items live there.
void ShopSaveData::Reset() {
    loaded_ = false;
    depth_ = 0;
    pending_ = false;
    GemController::Reset();
    InventoryController::Reset();
}

}  // namespace ardenfall
