#include "modes/saga/missions_data.h"

#include <array>
#include <cctype>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/saved_json.h"

namespace ardenfall {
namespace {

using Json = nlohmann::ordered_json;

auto Log() { return engine::logger("saga"); }

constexpr std::array<const char*, 12> kMonths{"january", "february", "march",     "april",   "may",      "june",
                                              "july",    "august",   "september", "october", "november", "december"};

constexpr std::int64_t kSecondsPerDay = 86400;

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Days since 1970-01-01 back to a civil date (the inverse of engine::daysFromCivil).
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
}

engine::DateTime FromSeconds(std::int64_t s) {
    std::int64_t days = s / kSecondsPerDay;
    std::int64_t rest = s % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    engine::DateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

}  // namespace

std::optional<engine::DateTime> ParseSagaDate(const std::string& text) {
    if (auto plain = engine::parseDateTime(text)) return plain;
    // "6 August 2021": day, month name, year, single blanks.
    const auto first = text.find(' ');
    const auto second = first == std::string::npos ? std::string::npos : text.find(' ', first + 1);
    if (second == std::string::npos || text.find(' ', second + 1) != std::string::npos) return std::nullopt;
    const std::string dayText = text.substr(0, first);
    const std::string monthText = Lower(text.substr(first + 1, second - first - 1));
    const std::string yearText = text.substr(second + 1);
    const auto digits = [](const std::string& s, std::size_t most) {
        if (s.empty() || s.size() > most) return false;
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    if (!digits(dayText, 2) || !digits(yearText, 4)) return std::nullopt;
    int month = 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (monthText == kMonths[i]) month = static_cast<int>(i) + 1;
    if (month == 0) return std::nullopt;
    engine::DateTime t;
    t.year = std::stoi(yearText);
    t.month = month;
    t.day = std::stoi(dayText);
    if (t.year < 1 || t.day < 1 || t.day > engine::daysInMonth(t.year, t.month)) return std::nullopt;
    return t;
}

engine::DateTime AddDays(const engine::DateTime& t, double days) {
    const auto delta = static_cast<std::int64_t>(std::llround(days * static_cast<double>(kSecondsPerDay)));
    return FromSeconds(t.secondsSinceEpoch() + delta);
}

// --- the calendar asset

std::vector<MissionLevelDataCache>& MissionsData::Levels() {
    const auto wanted = static_cast<std::size_t>(std::max(0, numLevels));
    if (levels.size() < wanted) {
        levels.clear();
        levels.reserve(wanted);
        for (std::size_t i = 0; i < wanted; ++i) {
            MissionLevelDataCache cache;
            cache.index = static_cast<std::int32_t>(i);
            cache.levelName = std::to_string(i + 1);
            levels.push_back(std::move(cache));
        }
    }
    return levels;
}

engine::DateTime MissionsData::GetStartDate() const {
    if (auto parsed = ParseSagaDate(startDate)) return *parsed;
    Log()->warn("the saga's start date \"{}\" does not read; the saga starts on 6 August 2021", startDate);
    return engine::DateTime{2021, 8, 6, 0, 0, 0};
}

engine::DateTime MissionsData::GetDateDesignedTo() const {
    return AddDays(GetStartDate(), static_cast<double>(numLevels) * 7.0 + 1.0);
}

// --- the saved progress

std::string SagaSaveData::ToJson() const {
    Json completed = Json::array();
    for (const auto& c : sagaLevelsCompleted)
        completed.push_back({{"levelNumber", c.levelNumber}, {"highestDifficulty", c.highestDifficulty}});
    Json gifts = Json::array();
    for (const auto& g : sagaLevelsGiftsGiven) gifts.push_back({{"levelNumber", g.levelNumber}, {"difficulty", g.difficulty}});
    Json unlocked = Json::array();
    for (const auto& u : sagaLevelsUnlocked) unlocked.push_back({{"levelNumber", u.levelNumber}});
    Json tree = {{"sagaLevelsCompleted", std::move(completed)},
                 {"sagaLevelsGiftsGiven", std::move(gifts)},
                 {"sagaLevelsUnlocked", std::move(unlocked)}};
    return tree.dump();
}

bool SagaSaveData::FromJson(const std::string& text) {
    const Json tree = platform::parseRecordJson<Json>(text);
    if (!tree.is_object()) return false;
    using saved_json::Find;
    using saved_json::Int;
    if (const Json* list = Find(tree, "sagaLevelsCompleted"); list && list->is_array()) {
        sagaLevelsCompleted.clear();
        for (const Json& e : *list) {
            const Json* number = Find(e, "levelNumber");
            if (!number || !number->is_number()) continue;
            const std::int32_t n = Int(*number);
            const Json* best = Find(e, "highestDifficulty");
            const std::int32_t d = best ? std::clamp(Int(*best), 0, 2) : 0;
            auto it = std::find_if(sagaLevelsCompleted.begin(), sagaLevelsCompleted.end(),
                                   [n](const SagaLevelComplete& c) { return c.levelNumber == n; });
            if (it == sagaLevelsCompleted.end()) sagaLevelsCompleted.push_back({n, d});
            else it->highestDifficulty = std::max(it->highestDifficulty, d);
        }
    }
    if (const Json* list = Find(tree, "sagaLevelsGiftsGiven"); list && list->is_array()) {
        sagaLevelsGiftsGiven.clear();
        for (const Json& e : *list) {
            const Json* number = Find(e, "levelNumber");
            if (!number || !number->is_number()) continue;
            const Json* d = Find(e, "difficulty");
            sagaLevelsGiftsGiven.push_back({Int(*number), d ? saved_json::Text(*d) : std::string()});
        }
    }
    if (const Json* list = Find(tree, "sagaLevelsUnlocked"); list && list->is_array()) {
        sagaLevelsUnlocked.clear();
        for (const Json& e : *list) {
            const Json* number = Find(e, "levelNumber");
            if (!number || !number->is_number()) continue;
            const std::int32_t n = Int(*number);
            if (std::none_of(sagaLevelsUnlocked.begin(), sagaLevelsUnlocked.end(),
                             [n](const SagaLevelUnlocked& u) { return u.levelNumber == n; }))
                sagaLevelsUnlocked.push_back({n});
        }
    }
    return true;
}

void SagaSaveData::Load() {
    auto* prefs = GamePrefs::store();
    if (!prefs || !prefs->hasKey(kKey)) return;
    const std::string text = prefs->getString(kKey);
    if (FromJson(text)) return;
    // Never written over: the text moves aside with the caller's next commit.
    Log()->warn("the stored \"{}\" does not read; kept as \"{}\", the saga starts afresh", kKey,
                platform::stageBrokenRecordAside(*prefs, kKey));
}

void SagaSaveData::Stage() const {
    if (auto* prefs = GamePrefs::store()) prefs->setString(kKey, ToJson());
}

bool SagaSaveData::Save() const {
    if (!GamePrefs::store()) return false;
    Stage();
    const auto saved = GamePrefs::saveAll();
    if (!saved.ok()) Log()->warn("saving the saga failed: {}", saved.error());
    return saved.ok();
}

std::int32_t SagaSaveData::GetFinishedLevelnum() const {
    std::set<std::int32_t> numbers;
    for (const auto& c : sagaLevelsCompleted) numbers.insert(c.levelNumber);
    return static_cast<std::int32_t>(numbers.size());
}

}  // namespace ardenfall
