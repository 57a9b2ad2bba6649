/*
 * Keeps the endless run in the preferences store and moves it between two sets of keys, the live
 * run and its snapshot. Play changes the live keys; SaveHisWinData copies them to the snapshot and
 * backs up the campaign slot, and LoadFromHisWinData copies both back. The day and lifetime kill
 * setters also unlock achievements, so a restored day passes through the same checks. Kills take a
 * separate path that changes the store at once but groups the commits by time.
 */
#include "modes/endless/endless_ghouls_data.h"

#include <string>

#include "engine/core/log.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"

namespace ardenfall {
namespace {

using Achievement = AchievementsData::AchievementType;

constexpr const char* kCurrentDay = EndlessGhoulsData::kCurrentDayKey;
constexpr const char* kDifficulty = EndlessGhoulsData::kDifficultyKey;
constexpr const char* kGold = "endlessGhouls_gold";
constexpr const char* kStatueHealthLost = "endlessGhouls_statueHealthLost";
constexpr const char* kHasBarricade = EndlessGhoulsData::kHasBarricadeKey;
constexpr const char* kZombiesKilled = "endlessGhouls_zombiesKilled";
constexpr const char* kTotalZombiesKilled = EndlessGhoulsData::kTotalZombiesKilledKey;
constexpr const char* kBestDaysSurvived = EndlessGhoulsData::kBestDaysSurvivedKey;
constexpr const char* kUnits = "endlessGhouls_units";
constexpr const char* kUnitsSeen = "endlessGhouls_unitsSeen";
constexpr const char* kPreUnits = "pre_endlessGhouls_units";
constexpr const char* kPreUnitsSeen = "pre_endlessGhouls_unitsSeen";
constexpr const char* kPreStatueHealthLost = "pre_endlessGhouls_statueHealthLost";
constexpr const char* kPreGold = "pre_endlessGhouls_gold";
constexpr const char* kPreCurrentDay = EndlessGhoulsData::kPreCurrentDayKey;
// The snapshot keeps the run's difficulty too: a resumed run goes on as the run paid for.
constexpr const char* kPreDifficulty = "pre_endlessGhouls_difficulty";

// May be null, which every user here checks: getters then give their fallback or an empty record,
// and setters do nothing.
platform::PreferencesStore* Store() { return GamePrefs::store(); }

std::int32_t GetInt(const char* key, std::int32_t fallback) {
    const auto* prefs = Store();
    return prefs ? prefs->getInt(key, fallback) : fallback;
}
float GetFloat(const char* key, float fallback) {
    const auto* prefs = Store();
    return prefs ? prefs->getFloat(key, fallback) : fallback;
}
void SetInt(const char* key, std::int32_t v) {
    if (auto* prefs = Store()) prefs->setInt(key, v);
}
void SetFloat(const char* key, float v) {
    if (auto* prefs = Store()) prefs->setFloat(key, v);
}

// A list record; a missing key gets the empty record written, an unreadable one is kept
// aside (never overwritten) and reads as empty.
template <class Record, class Parse>
Record GetList(const char* key, Parse parse) {
    // Without a store there is nowhere to put an empty record, so this returns one without parsing
    // or writing.
    auto* prefs = Store();
    if (!prefs) return {};
    if (!prefs->hasKey(key)) {
        // The record type picks the ToJson overload: Units writes three empty lists, UnitsSeen
        // just an empty units list.
        prefs->setString(key, EndlessGhoulsController::ToJson(Record{}));
        return {};
    }
    if (auto record = parse(prefs->getString(key))) return *record;
    // Has to come before the setString below, which replaces the text under this key; the other
    // way round, the empty record would be set aside and the player's text lost.
    const std::string kept = platform::stageBrokenRecordAside(*prefs, key);
    engine::logger("modes")->warn("the endless record {} did not read; kept under {}", key, kept);
    prefs->setString(key, EndlessGhoulsController::ToJson(Record{}));
    return {};
}

// Serves the live and the snapshot key alike, so a missing or unreadable snapshot list is also
// replaced by an empty record when read.
EndlessGhoulsController::Units GetUnits(const char* key) {
    return GetList<EndlessGhoulsController::Units>(key, EndlessGhoulsController::UnitsFromJson);
}
EndlessGhoulsController::UnitsSeen GetSeen(const char* key) {
    return GetList<EndlessGhoulsController::UnitsSeen>(key, EndlessGhoulsController::UnitsSeenFromJson);
}

// Values outside 0 to 2, such as 3 or -1, give nullopt and leave the choice to the caller:
// GetDifficulty falls back to NORMAL, while LoadFromHisWinData leaves the current difficulty
// alone.
std::optional<Difficulty> KnownDifficulty(std::int32_t v) {
    if (v >= 0 && v <= 2) return static_cast<Difficulty>(v);
    return std::nullopt;
}

}  // namespace

std::int32_t EndlessGhoulsData::CurrentDay() { return GetInt(kCurrentDay, 0); }

void EndlessGhoulsData::CurrentDay(std::int32_t day) {
    SetInt(kCurrentDay, day);
    // Separate checks rather than an else chain, so a day set straight to 12 unlocks the 10, 5 and
    // 1 day achievements together.
    if (day >= 20) AchievementsData::Unlock(Achievement::ENDLESS_DEAD_20_DAY);
    if (day >= 10) AchievementsData::Unlock(Achievement::ENDLESS_DEAD_10_DAY);
    if (day >= 5) AchievementsData::Unlock(Achievement::ENDLESS_DEAD_5_DAY);
    if (day >= 1) AchievementsData::Unlock(Achievement::ENDLESS_DEAD_1_DAY);
}

Difficulty EndlessGhoulsData::GetDifficulty() {
    const std::int32_t stored = GetInt(kDifficulty, 0);
    if (const auto known = KnownDifficulty(stored)) return *known;
    engine::logger("modes")->warn("the endless difficulty {} is unknown; playing NORMAL", stored);
    return Difficulty::NORMAL;
}

void EndlessGhoulsData::SetDifficulty(Difficulty difficulty) { SetInt(kDifficulty, static_cast<std::int32_t>(difficulty)); }

// The fallback doubles as the starting gold: a new run deletes the key and so begins with 500.
std::int32_t EndlessGhoulsData::Gold() { return GetInt(kGold, 500); }
void EndlessGhoulsData::Gold(std::int32_t gold) { SetInt(kGold, gold); }
float EndlessGhoulsData::StatueHealthLost() { return GetFloat(kStatueHealthLost, 500.0f); }
void EndlessGhoulsData::StatueHealthLost(float lost) { SetFloat(kStatueHealthLost, lost); }
// Only a stored 1 counts as true; any other number reads as false.
bool EndlessGhoulsData::HasBarricade() { return GetInt(kHasBarricade, 0) == 1; }
void EndlessGhoulsData::HasBarricade(bool has) { SetInt(kHasBarricade, has ? 1 : 0); }
std::int32_t EndlessGhoulsData::ZombiesKilled() { return GetInt(kZombiesKilled, 0); }
void EndlessGhoulsData::ZombiesKilled(std::int32_t n) { SetInt(kZombiesKilled, n); }
std::int32_t EndlessGhoulsData::TotalZombiesKilled() { return GetInt(kTotalZombiesKilled, 0); }

void EndlessGhoulsData::TotalZombiesKilled(std::int32_t n) {
    SetInt(kTotalZombiesKilled, n);
    // Setting 1000 or more unlocks both achievements. CountKill relies on this setter for the
    // exact totals 100 and 1000.
    if (n >= 1000) AchievementsData::Unlock(Achievement::ENDLESS_DEAD_KILL_1000);
    if (n >= 100) AchievementsData::Unlock(Achievement::ENDLESS_DEAD_KILL_100);
}

std::int32_t EndlessGhoulsData::BestDaysSurvived() { return GetInt(kBestDaysSurvived, 0); }
void EndlessGhoulsData::BestDaysSurvived(std::int32_t n) { SetInt(kBestDaysSurvived, n); }

EndlessGhoulsController::Units EndlessGhoulsData::Units() { return GetUnits(kUnits); }
void EndlessGhoulsData::Units(const EndlessGhoulsController::Units& units) {
    if (auto* prefs = Store()) prefs->setString(kUnits, EndlessGhoulsController::ToJson(units));
}
EndlessGhoulsController::UnitsSeen EndlessGhoulsData::UnitsSeen() { return GetSeen(kUnitsSeen); }
void EndlessGhoulsData::UnitsSeen(const EndlessGhoulsController::UnitsSeen& seen) {
    if (auto* prefs = Store()) prefs->setString(kUnitsSeen, EndlessGhoulsController::ToJson(seen));
}

EndlessGhoulsController::Units EndlessGhoulsData::PreUnits() { return GetUnits(kPreUnits); }
EndlessGhoulsController::UnitsSeen EndlessGhoulsData::PreUnitsSeen() { return GetSeen(kPreUnitsSeen); }
float EndlessGhoulsData::PreStatueHealthLost() { return GetFloat(kPreStatueHealthLost, 0.0f); }
std::int32_t EndlessGhoulsData::PreGold() { return GetInt(kPreGold, 0); }
std::int32_t EndlessGhoulsData::PreCurrentDay() { return GetInt(kPreCurrentDay, 0); }
void EndlessGhoulsData::PreCurrentDay(std::int32_t day) { SetInt(kPreCurrentDay, day); }

// Copies through the getters, so the snapshot takes their corrected values: an unreadable list
// goes in as empty and an unknown difficulty as NORMAL. Kill counts and the barricade flag are not
// copied, so a resume leaves them as they stand.
void EndlessGhoulsData::SaveHisWinData() {
    auto* prefs = Store();
    if (!prefs) return;
    prefs->setString(kPreUnits, EndlessGhoulsController::ToJson(Units()));
    prefs->setString(kPreUnitsSeen, EndlessGhoulsController::ToJson(UnitsSeen()));
    prefs->setFloat(kPreStatueHealthLost, StatueHealthLost());
    prefs->setInt(kPreGold, Gold());
    prefs->setInt(kPreCurrentDay, CurrentDay());
    prefs->setInt(kPreDifficulty, static_cast<std::int32_t>(GetDifficulty()));
    // Upgrades bought in memory must be in the stored text the backup copies.
    if (CampaignData::saveSlotIndex == kSlot) CampaignData::SaveCurSlot(false);
    // The backup is made whichever slot is current; only the save before it depends on slot 11
    // being selected, because the state in memory belongs to the current slot.
    CampaignData::BackSlotData(kSlot);
}

bool EndlessGhoulsData::LoadFromHisWinData() {
    auto* prefs = Store();
    // The same limit as CanReplay: a snapshot of day 2 can be resumed, day 1 cannot, and a missing
    // snapshot reads as day 0 and is refused too.
    if (!prefs || PreCurrentDay() < 2) return false;
    // The upgrades come back first: without a readable backup the run is not put back at
    // all, so a paid resume never lands half.
    const std::string backupKey = CampaignData::GetSaveChoicedSlotName(kSlot) + "_bk";
    // accept only checks that the text is well-formed JSON, without throwing, so a damaged backup
    // is found before anything has been changed.
    if (!prefs->hasKey(backupKey) || !nlohmann::json::accept(prefs->getString(backupKey))) {
        engine::logger("modes")->warn("the endless resume has no readable upgrade backup; nothing restored");
        return false;
    }
    CampaignData::RecoverSlotFromBack(kSlot, true);
    // The live keys are overwritten from the snapshot, whose own values stay in place, so the same
    // night can be resumed more than once.
    UnitsSeen(PreUnitsSeen());
    StatueHealthLost(PreStatueHealthLost());
    Gold(PreGold());
    Units(PreUnits());
    // Without the hasKey check, a snapshot lacking a difficulty would read as the fallback 0, pass
    // KnownDifficulty and overwrite the run's difficulty.
    if (prefs->hasKey(kPreDifficulty)) {
        if (const auto known = KnownDifficulty(prefs->getInt(kPreDifficulty, 0))) SetDifficulty(*known);
    }
    CurrentDay(PreCurrentDay());
    return true;
}

std::int32_t EndlessGhoulsData::GetReplayGemnum() {
    const std::int32_t day = PreCurrentDay();
    // Days 5 to 17 cost 40, the days on either side 30: day 4 gives 30, 5 and 17 give 40, 18 gives
    // 30. It does not tell whether a resume is possible; CanReplay does.
    return day < 5 || day > 17 ? 30 : 40;
}

void EndlessGhoulsData::CountKill(double nowSeconds) {
    auto* prefs = Store();
    if (!prefs) return;
    prefs->setInt(kZombiesKilled, prefs->getInt(kZombiesKilled, 0) + 1);
    const std::int32_t total = prefs->getInt(kTotalZombiesKilled, 0) + 1;
    // The total grows by one per call, so it cannot step over 100 or 1000 here. Only those two
    // kills go through the setter that unlocks; the rest are plain writes.
    if (total == 100 || total == 1000) {
        TotalZombiesKilled(total);
    } else {
        prefs->setInt(kTotalZombiesKilled, total);
    }
    // A clock that went back (another clock, a restart) never stops the batches.
    if (nowSeconds - lastKillCommit_ >= 1.0 || nowSeconds < lastKillCommit_) {
        // Stamped before the commit, so a failed save is not tried again on every kill but waits
        // for the next batch. After a commit at 10.0, a kill at 10.6 stays in memory and one at
        // 11.0 commits. The very low starting stamp lets the first kill commit at once.
        lastKillCommit_ = nowSeconds;
        CommitKills();
    }
}

void EndlessGhoulsData::CommitKills() {
    auto* prefs = Store();
    if (!prefs || !prefs->hasUnsavedChanges()) return;
    // Counted before the result is known, so failed saves are included.
    ++killCommits;
    if (auto saved = GamePrefs::saveAll(); !saved.ok())
        engine::logger("modes")->warn("saving the endless kill counts failed: {}", saved.error());
}

}  // namespace ardenfall
