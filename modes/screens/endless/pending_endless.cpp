/*
 * Keeps the endless run's record as integers in the game preferences, and restarts or resumes the
 * run from them. Reads without a store give the fallback and writes are dropped. The setters do
 * not save by themselves; starting a campaign does, after it has taken the old run's length and
 * cleared its keys.
 */
#include "modes/screens/endless/pending_endless.h"

#include <string>

#include "battle/core/units/unit_type.h"
#include "modes/endless/endless_alerts.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"

namespace ardenfall {
namespace {

std::int32_t Get(const char* key, std::int32_t fallback = 0) {
    auto* prefs = GamePrefs::store();
    return prefs ? prefs->getInt(key, fallback) : fallback;
}

void Set(const char* key, std::int32_t v) {
    if (auto* prefs = GamePrefs::store()) prefs->setInt(key, v);
}

}  // namespace

std::int32_t EndlessGhoulsData::CurrentDay() { return Get(kCurrentDayKey); }
void EndlessGhoulsData::CurrentDay(std::int32_t v) { Set(kCurrentDayKey, v); }
std::int32_t EndlessGhoulsData::Difficulty() { return Get(kDifficultyKey); }
void EndlessGhoulsData::Difficulty(std::int32_t v) { Set(kDifficultyKey, v); }
std::int32_t EndlessGhoulsData::TotalZombiesKilled() { return Get(kTotalZombiesKilledKey); }
std::int32_t EndlessGhoulsData::BestDaysSurvived() { return Get(kBestDaysSurvivedKey); }
void EndlessGhoulsData::BestDaysSurvived(std::int32_t v) { Set(kBestDaysSurvivedKey, v); }
// Only a stored 1 counts; a missing key reads as 0, so no barricade.
bool EndlessGhoulsData::HasBarricade() { return Get(kHasBarricadeKey) == 1; }
std::int32_t EndlessGhoulsData::PreCurrentDay() { return Get(kPreCurrentDayKey); }
void EndlessGhoulsData::PreCurrentDay(std::int32_t v) { Set(kPreCurrentDayKey, v); }

// Every check comes before the first write, so false leaves the day and the slot as they were. A
// stored 1 is refused and 2 is the lowest accepted, in step with CanReplay.
bool EndlessGhoulsData::LoadFromHisWinData() {
    auto* prefs = GamePrefs::store();
    const std::string slot = CampaignData::GetSaveChoicedSlotName(CampaignData::ENDLESS_GHOULS_SLOT);
    // Without the slot's backup the upgrades of that night are gone: no half restore.
    if (!prefs || PreCurrentDay() < 2 || !prefs->hasKey(slot + "_bk")) return false;
    CurrentDay(PreCurrentDay());
    CampaignData::RecoverSlotFromBack(CampaignData::ENDLESS_GHOULS_SLOT, true);
    return true;
}

void EndlessGhoulsRun::SwitchToEndlessGhoulsMode() { CampaignData::SetSaveSlot(CampaignData::ENDLESS_GHOULS_SLOT); }

void EndlessGhoulsRun::StartNewEndlessGhoulsCampaign(std::int32_t difficulty) {
    SwitchToEndlessGhoulsMode();
    // Must be read before the day's key is deleted below. Days count from 0, so a stored 4 is a
    // run of 5 nights: a best of 3 becomes 5, a best of 8 stays.
    EndlessGhoulsData::DaysSurvivedInLastRun = EndlessGhoulsData::CurrentDay() + 1;
    if (EndlessGhoulsData::BestDaysSurvived() < EndlessGhoulsData::DaysSurvivedInLastRun)
        EndlessGhoulsData::BestDaysSurvived(EndlessGhoulsData::DaysSurvivedInLastRun);
    auto* prefs = GamePrefs::store();
    // Clears what belongs to a single run. The total killed and the best are not listed, since
    // they carry over from run to run.
    if (prefs)
        for (const char* key : {"endlessGhouls_units", EndlessGhoulsData::kCurrentDayKey, "endlessGhouls_gold",
                                "endlessGhouls_zombiesKilled", "endlessGhouls_unitsSeen"})
            prefs->deleteKey(key);
    // Marks every checked unit kind as undiscovered again for the new run.
    for (UnitType kind : EndlessDeadAlertManager::unitsToCheckFor)
        Set(EndlessDeadAlertManager::DiscoveredKey(kind).c_str(), 0);
    // Written before the save so that it is stored together with the cleared keys.
    EndlessGhoulsData::Difficulty(difficulty);
    if (prefs) (void)prefs->save();
    CampaignData::ResetSlot(CampaignData::ENDLESS_GHOULS_SLOT);
    // Set after the reset and before Save, so the fresh slot is stored with this level.
    CampaignData::level(CampaignData::CAMPAIGN_FINISHED_LEVEL);
    CampaignData::Save();
}

}  // namespace ardenfall
