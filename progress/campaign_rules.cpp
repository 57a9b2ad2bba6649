// The campaign's rules on the active save slot: which levels are open, what a win gives,
// completion, grades, difficulty modifiers, the upgrade table and the unit unlocks.
#include <algorithm>
#include <array>

#include "battle/ports/modes_port.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/loc/localizer.h"
#include "platform/prefs/game_prefs.h"
#include "progress/achievements_data.h"
#include "progress/campaign_data.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

using Achievement = AchievementsData::AchievementType;

// The id is also the key under which a slot saves the upgrade's level, so renaming one cuts off
// the levels already saved. Title and description are handed out as they stand, without
// translation here.
struct UpgradeRow {
    const char* id;
    const char* title;
    const char* description;
};

// Every upgrade id with its localisation terms.
constexpr UpgradeRow kUpgrades[] = {
    {"miner_bag", "Miner Bag", "Miner Bag Description"},
    {"miner_pickaxe", "Miner Pick Axe", "Miner Pickaxe Description"},
    {"statue_income", "Statue Crown", "Statue Income Description"},
    {"statue_health", "Statue Size", "Statue Health Description"},
    {"castle_archer", "Castle Archer", "Castle Archer Description"},
    {"zazevovaro_sword", "Zazevovaro Sword", "Zazevovaro Sword Description"},
    {"zazevovaro_speed", "Zazevovaro Helmet", "Zazevovaro Speed Description"},
    {"rodurivu_arrow", "Rodurivu Quiver", "Rodurivu Arrow Description"},
    {"raruzeze_helmet", "Raruzeze Helmet", "Raruzeze Helmet Description"},
    {"raruzeze_spear", "Raruzeze Spear", "Raruzeze Spear Description"},
    {"raruzeze_shield", "Raruzeze Shield", "Raruzeze Shield Description"},
    {"dorururu_summon", "Dorururu Hat", "Dorururu Summon Description"},
    {"dorururu_stun", "Dorururu Staff", "Dorururu Stun Description"},
    {"giant_health", "Giant Growth", "Giant Health Description"},
    {"endless_barricade", "Endless Barricade Title", "Endless Barricade Description"},
    {"vesparo_sword", "Vesparo Sword", "Vesparo Sword Description"},
    {"noktaris_arrow", "Noktaris Quiver", "Noktaris Arrow Description"},
    {"tower_create", "Tower Create", "Tower Create Description"},
    {"tower_gold", "Tower Gold", "Tower Gold Description"},
    {"tower_init_pos", "Tower Init Pos", "Tower Init Pos Description"},
    {"tower_king", "Tower King", "Tower King Description"},
    {"crawel_health", "Crawel Health", "Crawel Health Description"},
    {"ashen_giant_attack", "Ashen_Giant Attack", "Ashen_Giant Attack Description"},
    {"koruves_leader", "Koruves Leader", "Koruves Leader Description"},
    {"koruves_rage_time", "Koruves Rage Time", "Koruves Rage Time Description"},
    {"koruves_all", "Koruves All", "Koruves All Description"},
    {"derarov_helmet", "Derarov Helmet", "Derarov Helmet Description"},
    {"derarov_spear", "Derarov Spear", "Derarov Spear Description"},
    {"derarov_command", "Derarov Command", "Derarov Command Description"},
    {"elementAir_attack", "ElementAir Attack", "ElementAir Attack Description"},
    {"elementFire_attack", "ElementFire Attack", "ElementFire Attack Description"},
    {"elementFireStorm_firebreath", "ElementFireStorm Firebreath", "ElementFireStorm Firebreath Description"},
    {"elementFireStorm_firestorm", "ElementFireStorm Storm", "ElementFireStorm Storm Description"},
    {"boomer_boom", "Boomer Boom", "Boomer Boom Description"},
    {"boomer_boomTime", "Boomer BoomTime", "Boomer BoomTime Description"},
    {"zozodo_attack", "Zozodo Attack", "Zozodo Attack Description"},
    {"zozodo_leader_nums", "Zozodo LeaderNums", "Zozodo LeaderNums Description"},
    {"zozodo_leader_time", "Zozodo LeaderTime", "Zozodo LeaderTime Description"},
};
// These reach level 4 once InitUpgrades has put them into upgradeMaxLevels; an id that is not in
// that map falls back to the default of 3.
constexpr const char* kMaxFourUpgrades[] = {"zazevovaro_sword", "koruves_leader", "statue_income", "derarov_command"};
constexpr std::int32_t kDefaultUpgradeMax = 3;

// Null for an unknown id; the title and description lookups turn that into an empty text.
const UpgradeRow* FindUpgrade(std::string_view id) {
    for (const UpgradeRow& row : kUpgrades)
        if (id == row.id) return &row;
    return nullptr;
}

// Finish times in seconds per campaign level: at most the first for grade 3, the second for
// grade 2. Only levels 1 to 17 have a row.
constexpr std::array<std::array<std::int32_t, 2>, 18> kFinishTimes = {{{500, 60},
                                                                        {220, 280},
                                                                        {185, 255},
                                                                        {240, 380},
                                                                        {260, 460},
                                                                        {180, 240},
                                                                        {300, 500},
                                                                        {320, 550},
                                                                        {320, 550},
                                                                        {500, 750},
                                                                        {260, 400},
                                                                        {420, 750},
                                                                        {580, 840},
                                                                        {480, 650},
                                                                        {360, 520},
                                                                        {360, 520},
                                                                        {300, 480},
                                                                        {420, 610}}};

// Without a running world the result is 0, so each "greater than" test in GetFinishedGrade fails
// and the lower of its two grades comes out.
float UniformRandom() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->random().value() : 0.0f;
}

void PlayInterfaceSound(const char* name) {
    // The hook is tested first because calling an empty std::function throws.
    if (CampaignData::playInterfaceSound)
        CampaignData::playInterfaceSound(name);
    else
        SoundManager::PlaySoundUserInterface(name);
}

constexpr DifficultyModifiers kNormal{1.0f, 1.0f, 1.0f, 0};
constexpr DifficultyModifiers kHard{1.3f, 1.3f, 1.0f, 1};
constexpr DifficultyModifiers kInsane{1.6f, 1.6f, 1.0f, 2};
constexpr DifficultyModifiers kNormalTournament{0.9f, 0.9f, 1.0f, 0};
constexpr DifficultyModifiers kHardTournament{1.13f, 1.13f, 1.0f, 0};
constexpr DifficultyModifiers kInsaneTournament{1.25f, 1.25f, 1.0f, 0};

}  // namespace

// --- levels

bool CampaignData::IsLevelUnlocked(std::int32_t levelInQuestion, std::int32_t offset) {
    // The offset lets a caller ask about a level the slot has not reached yet. With level 7 and
    // offset 1, u is 8: regular levels up to 8 are open, and so is bonus level 13, but not 14.
    const std::int32_t u = level() + offset;
    if (levelInQuestion <= CAMPAIGN_FINISHED_LEVEL) return u >= levelInQuestion;
    // Bonus levels open at a reached level, not at their own number: 13 at 8, 14 at 9, 15 at 11
    // and the rest at 12.
    switch (levelInQuestion) {
        case 13: return u > 7;
        case 14: return u > 8;
        case 15: return u > 10;
        default: return u > 11;
    }
}

// The active slot must still stand at level 3, so this has to be asked before a win raises the
// level. The reward also stops once a stored campaign slot has reached level 5. With no stored
// slot the best progress is -1, which passes.
bool CampaignData::CanRewardLevel3(std::int32_t windlevel) {
    return windlevel == 3 && level() == 3 && BestCampaignProgressOverSaveFiles() < 5;
}

bool CampaignData::IsBonusLevelCompleted(std::int32_t levelInQuestion) {
    const auto& done = CSD().bonusLevelsComplete;
    // Uses find because indexing the map would add an entry. An entry can also hold false, so its
    // presence alone is not enough.
    auto it = done.find(levelInQuestion);
    return it != done.end() && it->second;
}

// A bonus level rewards until it is marked complete; among the regular levels only level 3 can
// give a reward.
bool CampaignData::ShouldGiveLevelReward(std::int32_t mapLevel) {
    if (mapLevel > CAMPAIGN_FINISHED_LEVEL) return !IsBonusLevelCompleted(mapLevel);
    return CanRewardLevel3(mapLevel);
}

bool CampaignData::NextLevel() {
    SoltData& slot = CSD();
    const std::int32_t s = slot.campaignMapLevelSelected;
    // The reward comes first because its test reads the bonus marks and the level, which the lines
    // below change. Asked later, a first win would look like a replay.
    if (battleRunning && battleRunning() && giveFirstLevelReward && ShouldGiveLevelReward(s)) giveFirstLevelReward();
    // Every win gives two points, replays included, and the total stops at 99: 98 becomes 99.
    upgradePoints(std::clamp(slot.upgradePoints + 2, 0, MAX_UPGRADE_POINTS));
    if (s > CAMPAIGN_FINISHED_LEVEL) {
        SetBonusLevelComplete(s, true);
        // Tested after the new mark is set, so the win that completes the set counts. It takes a
        // finished campaign and all six bonus levels, (12 + 6) / 18 = 1; at level 12 but
        // unfinished, the same six give 17 / 18.
        if (CompletionPercentage() >= 1.0f) {
            switch (slot.difficulty) {
                case DIFFICULTY::HARD: AchievementsData::Unlock(Achievement::FINISH_HARD_100); break;
                case DIFFICULTY::INSANE: AchievementsData::Unlock(Achievement::FINISH_INSANE_100); break;
                default: AchievementsData::Unlock(Achievement::FINISH_NORMAL_100); break;
            }
            slot._shouldShowBonusUnlocksBecauseJustFinishedALevel = true;
        }
        SaveCurSlot(true);
        // A bonus win leaves the campaign level as it is, so it returns before the progress rules
        // below.
        return true;
    }
    bool goesOn;
    if (slot.level < CAMPAIGN_FINISHED_LEVEL) {
        // Only a win at or beyond the slot's level moves it on: at level 6, winning 6 leads to 7,
        // while replaying 3 leaves 6. The slot reference sees the new value at once, so the checks
        // below work with the raised level.
        if (s >= slot.level) level(slot.level + 1);
        slot._shouldShowBonusUnlocksBecauseJustFinishedALevel = true;
        // The free point for the sword comes with reaching level 4 (and on its replays).
        if (slot.level == 4 && GetUpgradeLevel("zazevovaro_sword") <= 0) upgradePoints(slot.upgradePoints + 1);
        goesOn = true;
    } else {
        // Pins the level to 12, which also brings down a higher number read from a stored record.
        level(CAMPAIGN_FINISHED_LEVEL);
        isCampaignFinished(true);
        goesOn = false;
    }
    // The slot is saved before the achievements are handled, so the win is already written when
    // they run.
    SaveCurSlot(true);
    if (s == CAMPAIGN_FINISHED_LEVEL && !AchievementsData::HaveUnlockedCampaignModeOfCommon(slot.difficulty))
        CampaignCompleteAchievements();
    return goesOn;
}

bool CampaignData::PreviousLevel() {
    // Changes the record in memory only; the next save writes it.
    level(level() - 1);
    return true;
}

std::int32_t CampaignData::GetNBonusLevelsCompleteNum(std::int32_t slot) {
    const SoltData* data = GetData(slot);
    // Null means a slot number outside 0..19, which GetData has already logged.
    if (!data) return 0;
    // Counts the entries holding true, not the size of the map, since a level can be stored as not
    // done.
    return static_cast<std::int32_t>(std::count_if(data->bonusLevelsComplete.begin(), data->bonusLevelsComplete.end(),
                                                   [](const auto& entry) { return entry.second; }));
}

float CampaignData::CompletionPercentage(std::int32_t slot) {
    const SoltData* data = GetData(slot);
    if (!data) return 0.0f;
    const auto bonus = static_cast<float>(GetNBonusLevelsCompleteNum(slot));
    // A slot's level is the one still to be won, so the levels behind it number one less. At level
    // 5 with two bonus levels done the result is (4 + 2) / 18, about 0.33.
    const float regular = data->isCampaignFinished ? static_cast<float>(CAMPAIGN_FINISHED_LEVEL)
                                                   : static_cast<float>(data->level - 1);
    return (regular + bonus) / static_cast<float>(NUM_LEVELS_TOTAL);
}

float CampaignData::CompletionPercentageCampaign(std::int32_t slot) {
    const SoltData* data = GetData(slot);
    if (!data) return 0.0f;
    // Needed because the level stops at 12: without the finished mark, level 12 gives only 11 /
    // 12.
    if (data->isCampaignFinished) return 1.0f;
    return static_cast<float>(data->level - 1) / static_cast<float>(CAMPAIGN_FINISHED_LEVEL);
}

float CampaignData::CompletionPercentageBonus(std::int32_t slot) {
    // No check of its own: for a refused slot the count is 0 and so is the result. The cast keeps
    // 3 of 6 from being rounded down to 0.
    return static_cast<float>(GetNBonusLevelsCompleteNum(slot)) / static_cast<float>(NUM_BONUS_LEVELS);
}

// NextLevel raises this mark and HasShownBonusUnlocks takes it down. It lives only in the cached
// record, so reloading or resetting the slot clears it as well.
bool CampaignData::ShouldShowBonusUnlocksBecauseJustFinishedALevel() {
    return CSD()._shouldShowBonusUnlocksBecauseJustFinishedALevel;
}

// Does not make the slot dirty, because this mark has no member in the saved tree.
void CampaignData::HasShownBonusUnlocks() { CSD()._shouldShowBonusUnlocksBecauseJustFinishedALevel = false; }

bool CampaignData::RegisterLevelAsFinished(std::int32_t level) {
    if (level < 1 || level > NUM_LEVELS_TOTAL) {
        engine::logger("progress")->warn("finished level {} refused: campaign levels are 1..{}; nothing stored", level,
                                         NUM_LEVELS_TOTAL);
        return false;
    }
    auto* prefs = GamePrefs::store();
    // True says that the level number was accepted, not that it was written; a failed save further
    // down also ends in true.
    if (!prefs) return true;
    // The key carries no slot number, so the mark is shared by all slots and outlives the reset of
    // a slot.
    prefs->setInt("CampaignLevelFinished" + std::to_string(level), 1);
    if (auto saved = GamePrefs::saveAll(); !saved.ok())
        engine::logger("progress")->warn("saving the finished level {} failed: {}", level, saved.error());
    return true;
}

bool CampaignData::HasFinishedLevelBefore(std::int32_t levelInQuestion) {
    auto* prefs = GamePrefs::store();
    // The key's presence is the answer; its value is not read.
    return prefs && prefs->hasKey("CampaignLevelFinished" + std::to_string(levelInQuestion));
}

void CampaignData::CampaignCompleteAchievements() {
    switch (difficulty()) {
        case DIFFICULTY::HARD: AchievementsData::Unlock(Achievement::FINISH_HARD); break;
        case DIFFICULTY::INSANE: AchievementsData::Unlock(Achievement::FINISH_INSANE); break;
        default: AchievementsData::Unlock(Achievement::FINISH_NORMAL); break;
    }
}

// The spent mark is set by Upgrade and SpendUpgradePoint and stays in the record, so points left
// unspent do not stand in the way.
void CampaignData::ReportCampaignCompleteAnalyticsAndLeaderboards() {
    // Granted for a campaign won without spending a single point, whatever the points add up to.
    if (!CSD().hasSpentUpgradePoint) AchievementsData::Unlock(Achievement::DONT_NEED_NO_UPGRADES);
    CampaignCompleteAchievements();
}

// Matches exact counts only: 20 unlocks its achievement, 21 unlocks nothing. A caller that skips
// over one of these numbers misses it.
void CampaignData::UnlockSagaFinish(std::int32_t finishnum) {
    switch (finishnum) {
        case 5: AchievementsData::Unlock(Achievement::FINISH_SAGA_5); break;
        case 20: AchievementsData::Unlock(Achievement::FINISH_SAGA_20); break;
        case 50: AchievementsData::Unlock(Achievement::FINISH_SAGA_50); break;
        case 100: AchievementsData::Unlock(Achievement::FINISH_SAGA_100); break;
        case 200: AchievementsData::Unlock(Achievement::FINISH_SAGA_200); break;
        default: break;
    }
}

// --- difficulty and grade

DifficultyModifiers CampaignData::GetDifficultyModifier() {
    const DIFFICULTY d = difficulty();
    // The mode follows from the active slot's number, so the same difficulty gives other modifiers
    // once the tournament slot is active.
    if (IsInTournamentMode())
        return d == DIFFICULTY::NORMAL ? kNormalTournament : d == DIFFICULTY::HARD ? kHardTournament : kInsaneTournament;
    return d == DIFFICULTY::NORMAL ? kNormal : d == DIFFICULTY::HARD ? kHard : kInsane;
}

std::string CampaignData::DifficultyToString(DIFFICULTY d) {
    const char* term = d == DIFFICULTY::NORMAL ? "Normal" : d == DIFFICULTY::HARD ? "Hard" : d == DIFFICULTY::INSANE ? "Insane" : nullptr;
    // A value outside the three difficulties has no term and gives an empty text.
    if (!term) return "";
    return platform::Localizer::global().translate(term, term);
}

// Reverses the cast used when a slot is written. Every number except 1 and 2, negative ones
// included, becomes NORMAL.
CampaignData::DIFFICULTY CampaignData::GetDifficultyValue(std::int32_t value) {
    if (value == 1) return DIFFICULTY::HARD;
    if (value == 2) return DIFFICULTY::INSANE;
    return DIFFICULTY::NORMAL;
}

std::int32_t CampaignData::GetFinishedGrade(std::int32_t usedtime, bool isfirsttime) {
    if (IsInCampaignMode()) {
        std::int32_t grade = 1;
        const std::int32_t mapLevel = CSD().campaignMapLevelSelected;
        // A stored level outside the table (a damaged or edited record) grades 1.
        if (mapLevel >= 1 && mapLevel < static_cast<std::int32_t>(kFinishTimes.size())) {
            const auto& row = kFinishTimes[static_cast<std::size_t>(mapLevel)];
            // Both limits count as reached. Level 3 has 240 and 380: 240 seconds give grade 3, 300
            // give 2 and 381 give 1.
            if (row[0] >= usedtime)
                grade = 3;
            else if (row[1] >= usedtime)
                grade = 2;
        }
        // A replay grades by the difficulty it is played on, not by the slot it is saved in.
        if (!isfirsttime) grade += static_cast<std::int32_t>(difficulty()) - 1;
        // Holds a replay's grade in range: grade 1 on NORMAL would fall to 0, and grade 3 on
        // INSANE would rise to 4.
        return std::clamp(grade, 1, 3);
    }
    // Outside the campaign neither the time used nor the first-win flag matters.
    if (IsInTournamentMode()) return UniformRandom() > 0.5f ? 3 : 2;
    if (IsInEndlessGhoulsMode()) {
        const std::int32_t night = Modes().EndlessCurrentDay();
        // Every fifth night earns grade 3: 5, 10, 15. The lower bound keeps night 0 out, since 0
        // also divides evenly by 5.
        if (night >= 5 && night % 5 == 0) return 3;
        return UniformRandom() > 0.7f ? 2 : 1;
    }
    if (IsInSagaMode() || IsInTowerMode()) return UniformRandom() > 0.5f ? 3 : 2;
    // The online loadout's slot and slots without a mode end here.
    return 1;
}

// --- upgrades

std::int32_t CampaignData::GetUpgradeMaxLevel(std::string_view id) {
    auto it = upgradeMaxLevels.find(id);
    return it == upgradeMaxLevels.end() ? kDefaultUpgradeMax : it->second;
}

std::string CampaignData::GetUpgradeTitle(std::string_view id) {
    // Early in a campaign slot this helmet goes by another name; from level 3 on, the table's
    // title is used.
    if (IsInCampaignMode() && level() <= 2 && id == "zazevovaro_speed") return "Clubman Helmet";
    const UpgradeRow* row = FindUpgrade(id);
    return row ? row->title : "";
}

std::string CampaignData::GetUpgradeDescription(std::string_view id) {
    const UpgradeRow* row = FindUpgrade(id);
    return row ? row->description : "";
}

// A return of 0 means there was no point to spend. At the maximum the current level comes back and
// the point is kept.
std::int32_t CampaignData::Upgrade(std::string_view id) {
    SoltData& slot = CSD();
    if (slot.upgradePoints <= 0) {
        PlayInterfaceSound("Error");
        return 0;
    }
    const std::int32_t current = GetUpgradeLevel(id);
    const std::int32_t max = GetUpgradeMaxLevel(id);
    // For an id with maximum 3, level 2 gives 3 and level 3 stays 3, so the test below fails and
    // nothing is charged. An id with maximum 4 goes from 3 to 4 and plays the sound for the top
    // level.
    const std::int32_t next = std::min(max, current + 1);
    if (next > current) {
        upgradePoints(slot.upgradePoints - 1);
        MarkUpgradePointSpent();
        SetUpgradeLevel(id, next);
        PlayInterfaceSound(next == max ? "ArmoryUpgradeMax" : "ArmoryUpgrade");
    }
    // Runs even when nothing was bought: a clean slot is skipped, while changes made earlier are
    // written now.
    SaveCurSlot(true);
    return next;
}

// Takes a point without raising an upgrade itself, yet it counts as spending, so the achievement
// for a campaign without upgrades is lost.
bool CampaignData::SpendUpgradePoint() {
    SoltData& slot = CSD();
    if (slot.upgradePoints <= 0) return false;
    upgradePoints(slot.upgradePoints - 1);
    MarkUpgradePointSpent();
    SaveCurSlot(true);
    return true;
}

void CampaignData::InitUpgrades() {
    // Assigning instead of inserting lets this run again with the same result; it has to run again
    // after Reset, which empties the map.
    for (const char* id : kMaxFourUpgrades) upgradeMaxLevels.insert_or_assign(id, 4);
}

// --- unit unlocks

bool CampaignData::IsUnlockedUnit(UnitType unittype) {
    // Looks at the best stored campaign slot, not the active one, so a kind reached in one slot is
    // open in the others too. A best level of 5 opens RARUZEZE, 4 does not; with nothing stored
    // the best is -1 and all four listed kinds stay locked.
    const std::int32_t best = BestCampaignProgressOverSaveFiles();
    switch (unittype) {
        case UnitType::ARCHER: return best > 1;
        case UnitType::RARUZEZE: return best > 4;
        case UnitType::DORURURU: return best > 6;
        case UnitType::GIANT: return best > 9;
        default: return true;
    }
}

// Matches the exact level, so a kind is named only while the slot stands at that level: 5 names
// RARUZEZE, 6 names nothing.
std::optional<UnitType> CampaignData::UnitUnlockedAtLevel(std::int32_t level) {
    switch (level) {
        case 2: return UnitType::CASTLE_ARCHER;
        case 3: return UnitType::ARCHER;
        case 5: return UnitType::RARUZEZE;
        case 7: return UnitType::DORURURU;
        case 10: return UnitType::GIANT;
        default: return std::nullopt;
    }
}

bool CampaignData::HasUnitUnlocksToShow() { return UnitUnlockedAtLevel(level()).has_value(); }

void CampaignData::QueueUnitUnlocks() {
    // Without an installed popup hook the unlock is passed over; nothing remembers it for later.
    if (auto kind = UnitUnlockedAtLevel(level()); kind && queueUnitUnlock) queueUnitUnlock(*kind);
}

bool CampaignData::ShouldStartRodurivuLesson() {
    // An empty optional never equals a kind, so levels that unlock nothing stop here as well. Only
    // level 3 names the archer.
    if (!IsInCampaignMode() || UnitUnlockedAtLevel(level()) != UnitType::ARCHER) return false;
    const platform::PreferencesStore* prefs = GamePrefs::store();
    // An absent key reads as 0, meaning not yet seen. Without a store the lesson does not start,
    // as its mark could not be kept.
    return prefs && prefs->getInt(kRodurivuLessonKey, 0) == 0;
}

void CampaignData::MarkRodurivuLessonStarted() {
    platform::PreferencesStore* prefs = GamePrefs::store();
    if (!prefs) return;
    // Saved at once and apart from the slot, so the lesson does not depend on a later campaign
    // save. A failure is only logged.
    prefs->setInt(kRodurivuLessonKey, 1);
    if (auto saved = prefs->save(); !saved) engine::logger("progress")->warn("the archer lesson's mark was not saved: {}", saved.error());
}

// --- battle failure mark

void CampaignData::UpdateBattleFailState(std::int32_t addednum) { BattleFailState = addednum < 0 ? -1 : saveSlotIndex; }

// BattleFailState holds the number of the slot that was active when it was set, or -1 for none.
// Set in slot 2, it allows the free point only while slot 2 is active: switching to slot 0 gives
// false, and going back gives true again.
bool CampaignData::CanGetFreeUpgradePoint() { return BattleFailState >= 0 && BattleFailState == saveSlotIndex; }

}  // namespace ardenfall
