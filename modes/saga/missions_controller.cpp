/*
 * Works out which saga levels are open and keeps the record of wins, gifts and gem unlocks.
 * Instance loads the record, and Init then brings in the calendar and refreshes the session. The
 * present date becomes a week index in sessionState_, which LevelIdxIsUnlocked and IsExpired read
 * without recomputing it, so the week has to be refreshed before they are asked. StartLevel sets
 * the level and difficulty that LevelCompleted and the gift methods work on. Calendar methods and
 * gem unlocks use indices from 0, while completed levels are looked up by number, which is the
 * index plus 1.
 */
#include "modes/saga/missions_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/core/level/level_type.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "modes/saga/missions_assets.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/iap.h"
#include "progress/shop_data.h"
#include "progress/tuning.h"
#include "services/gconfig_data.h"

namespace ardenfall {
namespace {

auto Log() { return engine::logger("saga"); }

const engine::ResetRegistrar kReset("MissionsController", [] { MissionsController::Reset(); });

engine::DateTime ClockNow() { return MissionsController::clock ? MissionsController::clock() : engine::localNow(); }

// The year the clock showed when the saga first looked at it (the process start).
int& StartYear() {
    // 0 means not noted yet: Instance fills it in and Reset puts it back.
    static int year = 0;
    return year;
}

// Sunday 0 .. Saturday 6.
int DayOfWeek(const engine::DateTime& t) {
    // Day 0, 1 January 1970, was a Thursday, hence the 4. The second modulo keeps earlier dates in
    // range: day -5 gives -1, then 6, a Saturday.
    const std::int64_t days = engine::daysFromCivil(t.year, t.month, t.day);
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

}  // namespace

MissionsController& MissionsController::Instance() {
    if (!instance_) {
        // The constructor is private, so std::make_unique could not call it.
        instance_.reset(new MissionsController());
        instance_->saveData_.Load();
        if (StartYear() == 0) StartYear() = ClockNow().year;
    }
    return *instance_;
}

void MissionsController::Reset() {
    // References taken from Instance earlier dangle after this, and the calendar goes with the
    // object, so Init has to run again.
    instance_.reset();
    StartYear() = 0;
}

bool MissionsController::Init() {
    if (inited) return IsLoadEnd();
    // Set before loading, so a missing asset is looked for once and not on every call.
    inited = true;
    const std::string address = MissionsData::kTemplate;
    std::shared_ptr<const engine::Template> found = templateSource ? templateSource(address) : LoadSagaTemplate(address);
    auto data = std::make_shared<MissionsData>();
    if (!ReadMissionsData(found, *data)) {
        Log()->warn("the saga data \"{}\" is missing: the saga keeps its default calendar", address);
    }
    // Without the asset, data still holds the defaults of MissionsData and is used all the same.
    // The result therefore tells whether a calendar with levels is in place, not whether the asset
    // was found.
    initData(std::move(data));
    return IsLoadEnd();
}

void MissionsController::initData(std::shared_ptr<MissionsData> data) {
    // The data goes in first, because refreshing the week reads the start date and level count
    // from it.
    missionsData_ = std::move(data);
    setSessionState();
}

bool MissionsController::IsLoadEnd() const { return missionsData_ && missionsData_->NumLevels() > 0; }

std::int32_t MissionsController::NumLevels() const { return missionsData_ ? missionsData_->NumLevels() : 0; }

void MissionsController::setSessionState() {
    // No level has been started yet at 0 or below; a started one keeps its chosen difficulty when
    // new data arrives.
    if (sessionState_.CurrentLevel <= 0) sessionState_.CurrentDifficulty = Difficulty::NORMAL;
    RefreshWeek();
}

// --- the calendar

engine::DateTime MissionsController::GetOfficialDateNow() const {
    const engine::DateTime now = ClockNow();
    // The year noted at the start decides, so a clock changed during the run does not switch
    // between the two branches below. With a start date of 6 August 2021 the fixed date is 13
    // August, 6.3 days after the first opening and so still week 0.
    const int startYear = StartYear() ? StartYear() : now.year;
    if (startYear > 2024 || (networkUsable && networkUsable())) return now;
    // A device clock set back before the saga's time: the saga's first week.
    return missionsData_ ? AddDays(missionsData_->GetStartDate(), 7.0) : now;
}

engine::DateTime MissionsController::GetUnlockTime(std::int32_t levelidx) const {
    const engine::DateTime start = missionsData_ ? missionsData_->GetStartDate() : engine::DateTime{2021, 8, 6, 0, 0, 0};
    // The integer division puts two levels in each week: indices 0 and 1 open after 0.7 day, 2 and
    // 3 after 7.7 days. From midnight on 6 August 2021, index 2 opens on 13 August at 16:48.
    return AddDays(start, static_cast<double>(levelidx / 2) * 7.0 + 0.7);
}

std::int32_t MissionsController::GetUnlcokMinLevelidx() const {
    const std::int32_t n = NumLevels();
    // In whole seconds: week k opens at start + 7k days + 0.7 day and lasts until the next
    // one opens; the moment a week opens belongs to it.
    const std::int64_t since = GetOfficialDateNow().secondsSinceEpoch() - GetUnlockTime(0).secondsSinceEpoch();
    // Before the first levels open the saga has not begun (not ended).
    if (since < 0) return 0;
    constexpr std::int64_t kWeek = 7 * 86400;
    const std::int64_t week = since / kWeek;
    // The week count is rounded up so that an odd last level gets its own week. 400 levels give
    // weeks 0 to 199 and indices 0 to 398, then 401; 5 levels give 0, 2 and 4, then 6.
    return week < (n + 1) / 2 ? static_cast<std::int32_t>(2 * week) : n + 1;
}

void MissionsController::RefreshWeek() {
    sessionState_.Curdate = GetOfficialDateNow();
    sessionState_.CurWeeklevelIdx = GetUnlcokMinLevelidx();
    sessionState_.CurWeekY = GetSagaMissionpos(sessionState_.CurWeeklevelIdx).y;
}

bool MissionsController::IsExpired() {
    if (!missionsData_ || !hasSession_) return false;
    const std::int32_t n = NumLevels();
    // The stored index passes the level count only after the last week, so a stale session can
    // still answer false here. The date test below agrees with the week count: for 400 levels both
    // turn at 1400.7 days after the start.
    if (n >= sessionState_.CurWeeklevelIdx) return false;
    return GetOfficialDateNow() >= AddDays(GetUnlockTime(n - 1), 7.0);
}

std::int32_t MissionsController::GetNumLevelsHaveNotPlayedButCan() {
    if (!IsLoadEnd()) return 0;
    sessionState_.Curdate = GetOfficialDateNow();
    // The week has to be refreshed before IsExpired, which compares against this stored index.
    sessionState_.CurWeeklevelIdx = GetUnlcokMinLevelidx();
    if (IsExpired()) return 0;
    const std::int32_t w = sessionState_.CurWeeklevelIdx;
    // The last index is numLevels - 1: a level past it is no level to wait for.
    const std::int32_t hi = std::min(w + 1, NumLevels() - 1);
    // The window is last week's pair and this week's: for w = 10, indices 8 to 11. In the first
    // week it is 0 and 1, and with 5 levels and w = 4 it is 2 to 4.
    const std::int32_t lo = std::max(w - 2, 0);
    if (hi < lo) return 0;
    std::int32_t count = 0;
    // The record of completed levels is kept by level number, hence idx + 1.
    for (std::int32_t idx = lo; idx <= hi; ++idx)
        if (!GetMissionCompletion(idx + 1).HasBeenCompleted) ++count;
    return count;
}

bool MissionsController::LevelIdxIsUnlocked(std::int32_t levelidx) const {
    const std::int32_t w = sessionState_.CurWeeklevelIdx;
    // Future weeks stay closed even with the infinity pack. For w = 10, indices from 12 up are
    // closed, 8 to 11 are open, and 7 and below need the pack or a gem unlock.
    if (levelidx > w + 1) return false;
    if (levelidx >= w - 2 || InAppBilling::HasInfinityPack) return true;
    return IsLevelUnlockedWithGems(levelidx);
}

engine::Vec2 MissionsController::GetSagaMissionpos(std::int32_t levelidx) const {
    // The level count is held within 1 to 400 so the table index is valid without data too. The
    // index 401 that follows the last of 400 weeks lands on position 399.
    const std::int32_t last = std::clamp(NumLevels(), 1, kMapPositions) - 1;
    return SaguMissionPos()[static_cast<std::size_t>(std::clamp(levelidx, 0, last))];
}

std::string MissionsController::GetWeeklyBegindate(const engine::DateTime& now, std::int32_t multdays) {
    const int dow = DayOfWeek(now);
    // Days from now to its Friday: Monday 4, Saturday -1, Sunday -2. Sunday 8 August 2021 thus
    // gives 6 August 2021. The weekday is taken before multdays is added, so the result is a
    // Friday only when multdays is a multiple of 7.
    const int toFriday = dow == 0 ? -2 : 5 - dow;
    const engine::DateTime friday = AddDays(now, static_cast<double>(multdays + toFriday));
    std::string text = std::to_string(friday.day) + " " + kMonthNames[friday.month - 1] + " " + std::to_string(friday.year);
    Log()->info("GetWeeklyBegindate resstr={}", text);
    return text;
}

bool MissionsController::IsLocked() {
    if (InAppBilling::HasInfinityPack) return false;
    // Equal still means locked: with a requirement of 10, best progress of 10 keeps the saga shut
    // and 11 opens it.
    return GConfigdata::ModeUnlockedLevelnumOf(static_cast<int>(GameType::SAGA)) >=
           CampaignData::BestCampaignProgressOverSaveFiles();
}

// --- the session and the record

void MissionsController::StartLevel(std::int32_t levelNumber, Difficulty difficulty) {
    // Nothing is checked or saved here; the record changes when LevelCompleted or
    // SetMissionGiftGiven is called.
    sessionState_.CurrentLevel = levelNumber;
    sessionState_.CurrentDifficulty = difficulty;
}

std::int32_t MissionsController::GetCurrentLevel() const { return hasSession_ ? sessionState_.CurrentLevel : 0; }

Difficulty MissionsController::GetCurrentDifficulty() const {
    return hasSession_ ? sessionState_.CurrentDifficulty : Difficulty::NORMAL;
}

MissionsController::MissionLevelCompletionStatus MissionsController::GetMissionCompletion(std::int32_t levelNumber) const {
    // The stored difficulty is clamped before the cast so that the result is one of the three
    // values. A level without an entry answers NORMAL with HasBeenCompleted false, so that flag
    // has to be looked at first.
    for (const auto& c : saveData_.sagaLevelsCompleted)
        if (c.levelNumber == levelNumber)
            return {true, static_cast<Difficulty>(std::clamp(c.highestDifficulty, 0, 2))};
    return {};
}

MissionsController::LevelCompletedReturnData MissionsController::LevelCompleted() {
    const std::int32_t level = sessionState_.CurrentLevel;
    const auto d = static_cast<std::int32_t>(sessionState_.CurrentDifficulty);
    sessionState_.LvlJustUnlockedACrownAt = level;
    // -1 stands for no earlier win. The old best is kept here before the entry is raised, because
    // the reward and the stars compare against it.
    std::int32_t before = -1;
    auto& done = saveData_.sagaLevelsCompleted;
    auto it = std::find_if(done.begin(), done.end(), [level](const auto& c) { return c.levelNumber == level; });
    if (it != done.end()) {
        before = it->highestDifficulty;
        it->highestDifficulty = std::max(before, d);
    } else {
        done.push_back({level, d});
    }
    saveData_.Save();
    LevelCompletedReturnData result;
    // A replay below the best pays nothing again: only a first clear or a new best does.
    result.ShouldGiveLevelReward = before < 0 || d > before;
    result.NumStarsToGive = CalculateNumberOfStarsToGive(sessionState_.CurrentDifficulty, before);
    return result;
}

std::int32_t MissionsController::CalculateNumberOfStarsToGive(Difficulty difficulty, std::int32_t difficultyBefore) {
    const auto d = static_cast<std::int32_t>(difficulty);
    std::int32_t stars = 0;
    // A first clear pays 3 and a raised best 2, with 3 more when it is reached at INSANE. So a
    // first clear at INSANE pays 6, a lower best raised to INSANE pays 5, and a repeat at the best
    // or below pays 0.
    if (difficultyBefore < 0) stars = 3;
    else if (d > difficultyBefore) stars = 2;
    if (difficultyBefore < d && difficulty == Difficulty::INSANE) stars += 3;
    return stars;
}

// Gifts are kept per level and difficulty, so one level can have an entry for each difficulty. The
// difficulty is stored as the text of its number and compared as text.
bool MissionsController::GetMissionGiftGiven() const {
    const std::string d = std::to_string(static_cast<std::int32_t>(sessionState_.CurrentDifficulty));
    const std::int32_t level = sessionState_.CurrentLevel;
    return std::any_of(saveData_.sagaLevelsGiftsGiven.begin(), saveData_.sagaLevelsGiftsGiven.end(),
                       [&](const auto& g) { return g.levelNumber == level && g.difficulty == d; });
}

void MissionsController::SetMissionGiftGiven(bool stageOnly) {
    // An entry already there ends the call without staging or saving, which keeps the list free of
    // repeats.
    if (GetMissionGiftGiven()) return;
    saveData_.sagaLevelsGiftsGiven.push_back(
        {sessionState_.CurrentLevel, std::to_string(static_cast<std::int32_t>(sessionState_.CurrentDifficulty))});
    if (stageOnly) saveData_.Stage();
    else saveData_.Save();
}

// These entries hold the index from 0 in levelNumber, unlike the completed list, so callers pass
// the index unchanged.
bool MissionsController::IsLevelUnlockedWithGems(std::int32_t levelidx) const {
    return std::any_of(saveData_.sagaLevelsUnlocked.begin(), saveData_.sagaLevelsUnlocked.end(),
                       [levelidx](const auto& u) { return u.levelNumber == levelidx; });
}

bool MissionsController::UnlockLevelWithGems(std::int32_t levelidx) {
    // A level already opened is never charged again.
    if (IsLevelUnlockedWithGems(levelidx)) return true;
    const std::int32_t cost = gemCostToUnlockMission();
    // Read before the commit scope: a record read for the first time saves itself.
    ShopSaveData::Load();
    if (GemController::Gems() < cost) return false;
    {
        // The gems and the unlock they pay for land in one commit.
        ShopSaveData::OneCommit together;
        // The gems go first: if spending fails, the unlock has not been added or staged.
        if (!GemController::SpendGems(cost)) return false;
        saveData_.sagaLevelsUnlocked.push_back({levelidx});
        // Stage writes out the lists as they are at this moment, so it has to follow the push_back
        // and come before the save.
        saveData_.Stage();
        ShopSaveData::Save();
    }
    return true;
}

std::int32_t MissionsController::gemCostToUnlockMission() {
    if (!RemoteConfig::Instance()) RemoteConfig::init();
    // A negative configured price counts as 0, which makes the unlock free.
    return std::max(0, RemoteConfig::Instance()->gemCostToUnlockMission);
}

}  // namespace ardenfall
