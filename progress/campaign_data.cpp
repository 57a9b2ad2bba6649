/*
 * Keeps numbered progress records in memory and moves them to and from the preferences store as
 * JSON text. A record is built with defaults on first use, overlaid with the stored text or its
 * backup, then cached until it is reloaded or reset. Setters change the active record's typed
 * field and its JSON tree together and mark it dirty. Saving hands the tree's text to the store,
 * and a separate commit saves the store itself. The static campaignMapLevelSelected mirrors the
 * active record, so code that swaps or drops that record refreshes the mirror as well.
 */
#include "progress/campaign_data.h"

#include <algorithm>
#include <charconv>

#include "battle/core/tables/unit_table_services.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/global_record.h"
#include "progress/saved_json.h"

namespace ardenfall {
namespace {

using Json = CampaignData::Json;

bool ValidSlot(std::int32_t slot) { return slot >= 0 && slot < CampaignData::kSaveSlotCount; }

// True means the caller must stop: slot 20 is logged and refused, slot 19 passes. Callers test
// this before touching the cache, whose index is not checked again.
bool Refused(std::int32_t slot, const char* what) {
    if (ValidSlot(slot)) return false;
    engine::logger("progress")->warn("{}: save slot {} refused, slots are 0..{}; nothing changed", what, slot,
                                     CampaignData::kSaveSlotCount - 1);
    return true;
}

// Without a store nothing counts as stored, so a true result also tells the caller that the store
// pointer is not null.
bool StoreHas(const std::string& key) {
    auto* prefs = GamePrefs::store();
    return prefs && prefs->hasKey(key);
}

// A failed save is only logged; the caller goes on and the values stay as they were set in the
// store.
void Commit(const char* what) {
    if (!GamePrefs::store()) return;
    if (auto saved = GamePrefs::saveAll(); !saved.ok())
        engine::logger("progress")->warn("saving {} failed: {}", what, saved.error());
}

// Null is the one sign of "does not read". Valid JSON that is not an object, such as a bare number
// or an array, is turned into null too, because a slot needs named members.
Json ParseObject(const std::string& text) {
    Json tree = platform::parseRecordJson<Json>(text);
    return tree.is_object() ? tree : Json();
}

// A new record, or the stored one: the slot's own text, else (when that does not read) its
// backup. The unreadable text is kept aside first, never written over.
void ReadStoredSlot(CampaignData::SoltData& slot) {
    auto* prefs = GamePrefs::store();
    const std::string key = slot.Key();
    // Leaving early keeps the defaults the constructor gave the slot, which is how a new slot
    // starts.
    if (!prefs || !prefs->hasKey(key)) return;
    Json tree = ParseObject(prefs->getString(key));
    if (!tree.is_null()) {
        slot.Load(std::move(tree));
        return;
    }
    auto log = engine::logger("progress");
    std::string error;
    // This has to come before the backup is written under the same key further down, or the
    // unreadable text would be lost.
    const std::string aside = platform::keepBrokenRecordAside(*prefs, key, &error, GamePrefs::sealedStore());
    log->warn("{}: the saved slot does not read; kept as \"{}\"{}{}", key, aside, error.empty() ? "" : ": ", error);
    const std::string backupKey = key + "_bk";
    if (!prefs->hasKey(backupKey)) return;
    const std::string backup = prefs->getString(backupKey);
    Json copy = ParseObject(backup);
    if (copy.is_null()) {
        log->warn("{}: its backup does not read either; starting afresh", key);
        return;
    }
    slot.Load(std::move(copy));
    // The backup's own text goes under the main key, so the record and the store agree and the
    // slot needs no dirty mark.
    prefs->setString(key, backup);
    Commit(key.c_str());
    log->warn("{}: restored from its backup", key);
}

}  // namespace

// --- one slot

CampaignData::SoltData::SoltData(std::int32_t index) : slotIndex(index) {
    // The member initialisers have already run, so the tree starts with the same values as the
    // fields. The slot is not dirty: a new record reaches the store only after a setter has
    // changed it.
    json = Json::object();
    json["level"] = level;
    json["difficulty"] = static_cast<std::int32_t>(difficulty);
    json["upgradePoints"] = upgradePoints;
    json["time"] = time;
    json["hasShownAttackTip"] = hasShownAttackTip;
    json["hasShownDefendTip"] = hasShownDefendTip;
    json["isCampaignFinished"] = isCampaignFinished;
    json["finishedCampaignLevelSelected"] = campaignMapLevelSelected;
    json["isTrackingTotalPlayTime"] = isTrackingTotalPlayTime;
    json["notificationText"] = notificationText;
    json["totalTime"] = totalTime;
    json["upgrades"] = Json::object();
    json["bonusLevelsComplete"] = Json::object();
}

std::string CampaignData::SoltData::Key() const { return GetSaveChoicedSlotName(slotIndex); }

// Members missing from the stored tree leave their fields at the default. The whole tree is kept,
// so members this code does not know are written back by the next save.
void CampaignData::SoltData::Load(Json stored) {
    using namespace saved_json;
    json = std::move(stored);
    if (const Json* v = Find(json, "level")) level = Int(*v);
    if (const Json* v = Find(json, "upgradePoints")) upgradePoints = Int(*v);
    if (const Json* v = Find(json, "finishedCampaignLevelSelected")) campaignMapLevelSelected = Int(*v);
    // The number goes through GetDifficultyValue, so a stored value such as 7 becomes NORMAL
    // instead of an enumerator that does not exist.
    if (const Json* v = Find(json, "difficulty")) difficulty = GetDifficultyValue(Int(*v));
    if (const Json* v = Find(json, "time")) time = Float(*v);
    if (const Json* v = Find(json, "totalTime")) totalTime = Float(*v);
    if (const Json* v = Find(json, "hasShownDefendTip")) hasShownDefendTip = Bool(*v);
    if (const Json* v = Find(json, "hasShownAttackTip")) hasShownAttackTip = Bool(*v);
    if (const Json* v = Find(json, "isCampaignFinished")) isCampaignFinished = Bool(*v);
    if (const Json* v = Find(json, "isTrackingTotalPlayTime")) isTrackingTotalPlayTime = Bool(*v);
    if (const Json* v = Find(json, "notificationText")) notificationText = Text(*v);
    if (const Json* v = Find(json, "hasSpentUpgradePoint")) hasSpentUpgradePoint = Bool(*v);
    upgrades.clear();
    if (const Json* v = Find(json, "upgrades"); v && v->is_object()) {
        for (auto it = v->begin(); it != v->end(); ++it) upgrades.insert_or_assign(it.key(), Int(it.value()));
    } else {
        // SetUpgradeLevel indexes into this member by key, which throws on a tree that holds, say,
        // a string or an array here. An empty object keeps that write valid.
        json["upgrades"] = Json::object();
    }
    bonusLevelsComplete.clear();
    if (const Json* v = Find(json, "bonusLevelsComplete"); v && v->is_object()) {
        for (auto it = v->begin(); it != v->end(); ++it) {
            const std::string& name = it.key();
            std::int32_t n = 0;
            auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
            // The whole name must be a number: "13" is taken, while "13a" and an empty name are
            // left out of the map, though they stay in the tree.
            if (ec == std::errc() && end == name.data() + name.size() && !name.empty())
                bonusLevelsComplete[n] = Bool(it.value());
        }
    } else {
        json["bonusLevelsComplete"] = Json::object();
    }
    isDirty = false;
}

void CampaignData::SoltData::SaveCurSlot() {
    if (!isDirty) return;
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    // The text comes from the tree, not from the typed fields, so a field changed without its tree
    // member would not be saved.
    prefs->setString(Key(), ToString());
    isDirty = false;
}

// --- the cache and the active slot

std::optional<CampaignData::SoltData>& CampaignData::CacheEntry(std::int32_t slot) {
    // No range check here: a negative slot would turn into a huge index. Callers pass a number
    // that Refused let through, or saveSlotIndex, which SetSaveSlot keeps in range.
    return soltData_[static_cast<std::size_t>(slot)];
}

// The returned reference points into the cache. It dies when LoadSlot, ResetSlot or
// ResetActiveSlot drops or replaces the entry, so don't hold it across those calls.
CampaignData::SoltData& CampaignData::CSD() {
    std::optional<SoltData>& entry = CacheEntry(saveSlotIndex);
    if (!entry) {
        entry.emplace(saveSlotIndex);
        ReadStoredSlot(*entry);
    }
    return *entry;
}

CampaignData::SoltData* CampaignData::GetData(std::int32_t slotIndex) {
    if (Refused(slotIndex, "GetData")) return nullptr;
    std::optional<SoltData>& entry = CacheEntry(slotIndex);
    if (!entry) {
        // The entry is filled before reading, so the defaults remain when the store has nothing
        // usable.
        entry.emplace(slotIndex);
        ReadStoredSlot(*entry);
    }
    return &*entry;
}

bool CampaignData::SetSaveSlot(std::int32_t slot) {
    if (Refused(slot, "SetSaveSlot")) return false;
    if (slot == saveSlotIndex) return true;
    // Progress made in the slot being left must not stay in memory only.
    if (std::optional<SoltData>& active = CacheEntry(saveSlotIndex); active && active->isDirty) SaveCurSlot(true);
    saveSlotIndex = slot;
    ShowActiveSlotToTheBattle();
    return true;
}

// --- setters of the active slot

namespace {
// Writes the tree's half of a change and sets the dirty mark; the typed field is the caller's
// part. The member name must match the one Load looks for.
template <class T>
void SetMember(CampaignData::SoltData& slot, const char* member, T value) {
    slot.json[member] = value;
    slot.isDirty = true;
}
}  // namespace

void CampaignData::level(std::int32_t v) {
    CSD().level = v;
    SetMember(CSD(), "level", v);
}

bool CampaignData::SetCampaignMapLevelSelected(std::int32_t v) {
    if (v < 1) {
        engine::logger("progress")->warn("map level {} refused: levels start at 1; nothing changed", v);
        return false;
    }
    CSD().campaignMapLevelSelected = v;
    // The member name in the tree differs from the field's name; Load and the constructor use the
    // same stored name.
    SetMember(CSD(), "finishedCampaignLevelSelected", v);
    campaignMapLevelSelected = v;
    return true;
}

void CampaignData::isTrackingTotalPlayTime(bool v) {
    CSD().isTrackingTotalPlayTime = v;
    SetMember(CSD(), "isTrackingTotalPlayTime", v);
}

void CampaignData::totalTime(float v) {
    CSD().totalTime = v;
    SetMember(CSD(), "totalTime", v);
}

void CampaignData::difficulty(DIFFICULTY d) {
    CSD().difficulty = d;
    SetMember(CSD(), "difficulty", static_cast<std::int32_t>(d));
}

void CampaignData::upgradePoints(std::int32_t v) {
    CSD().upgradePoints = v;
    SetMember(CSD(), "upgradePoints", v);
}

void CampaignData::time(float v) {
    CSD().time = v;
    SetMember(CSD(), "time", v);
}

void CampaignData::isCampaignFinished(bool v) {
    CSD().isCampaignFinished = v;
    SetMember(CSD(), "isCampaignFinished", v);
}

void CampaignData::hasShownAttackTip(bool v) {
    CSD().hasShownAttackTip = v;
    SetMember(CSD(), "hasShownAttackTip", v);
}

void CampaignData::hasShownDefendTip(bool v) {
    CSD().hasShownDefendTip = v;
    SetMember(CSD(), "hasShownDefendTip", v);
}

void CampaignData::notificationText(std::string v) {
    // The tree takes its copy first, because the next line moves the string away.
    SetMember(CSD(), "notificationText", v);
    CSD().notificationText = std::move(v);
}

void CampaignData::MarkUpgradePointSpent() {
    // Repeated spending leaves the slot as it is, so the mark alone does not make a clean slot
    // dirty.
    if (CSD().hasSpentUpgradePoint) return;
    CSD().hasSpentUpgradePoint = true;
    SetMember(CSD(), "hasSpentUpgradePoint", true);
}

bool CampaignData::SetBonusLevelComplete(std::int32_t level, bool done) {
    if (level <= CAMPAIGN_FINISHED_LEVEL || level > NUM_LEVELS_TOTAL) {
        engine::logger("progress")->warn("bonus level {} refused: bonus levels are {}..{}; nothing changed", level,
                                         CAMPAIGN_FINISHED_LEVEL + 1, NUM_LEVELS_TOTAL);
        return false;
    }
    SoltData& slot = CSD();
    slot.bonusLevelsComplete[level] = done;
    // JSON member names are text, so level 13 is stored as "13" and Load turns it back into a
    // number.
    slot.json["bonusLevelsComplete"][std::to_string(level)] = done;
    slot.isDirty = true;
    return true;
}

std::int32_t CampaignData::GetUpgradeLevel(std::string_view key) { return FindUpgradeLevel(key).value_or(0); }

// Tells an absent key from a stored level 0, which GetUpgradeLevel reports alike.
std::optional<std::int32_t> CampaignData::FindUpgradeLevel(std::string_view key) {
    const UpgradeMap& upgrades = CSD().upgrades;
    auto it = upgrades.find(key);
    if (it == upgrades.end()) return std::nullopt;
    return it->second;
}

void CampaignData::SetUpgradeLevel(std::string_view key, std::int32_t level) {
    SoltData& slot = CSD();
    slot.upgrades.insert_or_assign(std::string(key), level);
    slot.json["upgrades"][std::string(key)] = level;
    slot.isDirty = true;
}

// --- writing, resetting, backups

void CampaignData::SaveCurSlot(bool save) {
    SoltData& slot = CSD();
    if (!slot.isDirty) return;
    slot.SaveCurSlot();
    if (save) Commit(slot.Key().c_str());
}

void CampaignData::Save() {
    // Both records are written without a commit of their own, so the one at the end covers them
    // together. It also picks up earlier uncommitted writes, such as those of BackSlotData.
    if (CSD().isDirty) SaveCurSlot(false);
    GlobalData& record = GlobalData::GD();
    if (record.isDirty) record.Saveglobalkey(false);
    Commit("the campaign");
}

void CampaignData::ShowActiveSlotToTheBattle() { campaignMapLevelSelected = CSD().campaignMapLevelSelected; }

void CampaignData::LoadSlot(std::int32_t slot) {
    if (Refused(slot, "LoadSlot")) return;
    // Unsaved changes in the cached record are dropped here. For the active slot the next line
    // reads the store again at once.
    CacheEntry(slot).reset();
    if (slot == saveSlotIndex) ShowActiveSlotToTheBattle();
}

void CampaignData::ResetActiveSlot() {
    if (auto* prefs = GamePrefs::store()) prefs->deleteKey(GetSaveSlotFromIndex());
    Commit(GetSaveSlotFromIndex().c_str());
    // The key was just deleted, so a default record is put in directly without asking the store.
    // The mirror then shows map level 1.
    CacheEntry(saveSlotIndex).emplace(saveSlotIndex);
    ShowActiveSlotToTheBattle();
}

void CampaignData::ResetSlot(std::int32_t slot) {
    if (Refused(slot, "ResetSlot")) return;
    const std::string key = GetSaveChoicedSlotName(slot);
    if (auto* prefs = GamePrefs::store()) prefs->deleteKey(key);
    Commit(key.c_str());
    // The key has to be gone by now: for the active slot the next line builds the record again
    // from the store and must find nothing there.
    CacheEntry(slot).reset();
    if (slot == saveSlotIndex) ShowActiveSlotToTheBattle();
}

void CampaignData::DeleteSaveSlot(std::int32_t slot) {
    if (Refused(slot, "DeleteSaveSlot")) return;
    // A slot that exists only in memory is left alone, together with its unsaved changes.
    if (!StoreHas(GetSaveChoicedSlotName(slot))) return;
    ResetSlot(slot);
}

void CampaignData::BackSlotData(std::int32_t slot) {
    if (Refused(slot, "BackSlotData")) return;
    const std::string key = GetSaveChoicedSlotName(slot);
    if (!StoreHas(key)) return;
    auto* prefs = GamePrefs::store();
    // Copies what the store holds, not the cached record, so changes not yet saved are missing
    // from the backup.
    prefs->setString(key + "_bk", prefs->getString(key));
}

void CampaignData::RecoverSlotFromBack(std::int32_t slot, bool syncurslot) {
    if (Refused(slot, "RecoverSlotFromBack")) return;
    const std::string key = GetSaveChoicedSlotName(slot);
    if (!StoreHas(key + "_bk")) return;
    auto* prefs = GamePrefs::store();
    prefs->setString(key, prefs->getString(key + "_bk"));
    // Without this a cached record keeps its old values, and saving it later while dirty replaces
    // the recovered text.
    if (syncurslot) LoadSlot(slot);
}

// --- slot queries

bool CampaignData::DoesACampaignSaveExist() {
    for (std::int32_t slot = 0; slot < 3; ++slot)
        if (StoreHas(GetSaveChoicedSlotName(slot))) return true;
    return false;
}

std::int32_t CampaignData::GetSaveSlotProgress(std::int32_t slot) {
    // The refusal is tested first, so GetData below cannot return null. Once the key exists, the
    // cached record answers, unsaved progress included.
    if (Refused(slot, "GetSaveSlotProgress") || !StoreHas(GetSaveChoicedSlotName(slot))) return -1;
    return GetData(slot)->level;
}

bool CampaignData::GetSaveSlotIsFinished(std::int32_t slot) {
    if (Refused(slot, "GetSaveSlotIsFinished") || !StoreHas(GetSaveChoicedSlotName(slot))) return false;
    return GetData(slot)->isCampaignFinished;
}

float CampaignData::GetSaveSlotTime(std::int32_t slot) {
    if (Refused(slot, "GetSaveSlotTime") || !StoreHas(GetSaveChoicedSlotName(slot))) return 0.0f;
    return GetData(slot)->time;
}

CampaignData::DIFFICULTY CampaignData::GetSaveSlotDifficulty(std::int32_t slot) {
    if (Refused(slot, "GetSaveSlotDifficulty") || !StoreHas(GetSaveChoicedSlotName(slot))) return DIFFICULTY::NORMAL;
    return GetData(slot)->difficulty;
}

std::int32_t CampaignData::BestCampaignProgressOverSaveFiles() {
    std::int32_t best = -1;
    // Slots that are not stored give -1 and never win: -1, 4 and 7 give 7.
    for (std::int32_t slot = 0; slot < 3; ++slot) best = std::max(best, GetSaveSlotProgress(slot));
    return best;
}

// --- start-up and tests

void CampaignData::InstallUnitTableServices() {
    // Both caches are emptied before the mirror is refreshed, since that refresh reads the active
    // slot from the store.
    GlobalData::Forget();
    for (auto& entry : soltData_) entry.reset();
    InitUpgrades();
    ShowActiveSlotToTheBattle();
    // Starts from the services already installed and replaces three of them, so the others stay in
    // place.
    UnitTableServices services = UnitTableServices::Current();
    services.getUnitUnlockedState = [](UnitType kind) { return GetUnitUnlockedState(kind); };
    services.updateUnitUnlockedState = [](UnitType kind, int num) { UpdateUnitUnlockedState(kind, num); };
    // Reads the index at each call, so a later SetSaveSlot is seen without installing again.
    services.saveSlotIndex = [] { return saveSlotIndex; };
    UnitTableServices::Install(std::move(services));
}

namespace {
const engine::ResetRegistrar resetEntry("CampaignData", &CampaignData::Reset);
}  // namespace

void CampaignData::Reset() {
    saveSlotIndex = 0;
    campaignMapLevelSelected = 0;
    // Until InitUpgrades runs again, GetUpgradeMaxLevel answers its default for every upgrade.
    upgradeMaxLevels.clear();
    for (auto& entry : soltData_) entry.reset();
    GlobalData::Forget();
    BattleFailState = -1;
}

}  // namespace ardenfall
