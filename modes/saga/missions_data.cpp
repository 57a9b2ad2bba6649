/*
 * Reads and shifts saga dates, builds the list of levels and keeps the player's progress as JSON
 * text in the preferences. Load hands the stored text to FromJson, which tries the strict
 * WrittenForm first and the general parser after it. Save goes the other way: ToJson makes the
 * text, Stage puts it in the preferences and saveAll commits it. ToJson and WrittenForm have to
 * agree on names, order and punctuation; if one changes alone, records still load, but through the
 * general parser. Both ways of reading leave one entry per completed level and per unlock, with
 * difficulties within 0 to 2.
 */
#include "modes/saga/missions_data.h"

#include <array>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <string_view>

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
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Days since 1970-01-01 back to a civil date (the inverse of engine::daysFromCivil).
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // Moves day 0 to 1 March of year 0. Years that begin in March have the leap day at their end,
    // so month lengths follow one pattern. Day 0 of 1970 becomes 719468: era 4, day 135080 of the
    // era, year 369, day 306 of that year, month 10 after March, which comes out as 1 January
    // 1970.
    z += 719468;
    // An era is 400 years or 146097 days. Division truncates towards zero, so negative days are
    // shifted first to round down.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365: one in 1460 days, less the one skipped each
    // century, plus the one kept every 400 years.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Five months from March on have 31, 30, 31, 30 and 31 days, 153 together; mp is 0 for March
    // and 11 for February.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March year begun the year before, hence the 1.
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0));
}

engine::DateTime FromSeconds(std::int64_t s) {
    std::int64_t days = s / kSecondsPerDay;
    std::int64_t rest = s % kSecondsPerDay;
    // Division truncates towards zero, so a time before 1970 leaves a negative rest. Second -1
    // becomes day -1 with 86399 seconds, 23:59:59 on 31 December 1969.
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
    // Exactly two blanks are accepted: a doubled blank, or one at the end, makes a third and the
    // text is refused.
    if (second == std::string::npos || text.find(' ', second + 1) != std::string::npos) return std::nullopt;
    const std::string dayText = text.substr(0, first);
    const std::string monthText = Lower(text.substr(first + 1, second - first - 1));
    const std::string yearText = text.substr(second + 1);
    // The length limit also keeps std::stoi from overflowing, and letting in digits alone shuts
    // out signs and blanks.
    const auto digits = [](const std::string& s, std::size_t most) {
        if (s.empty() || s.size() > most) return false;
        for (char c : s)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return true;
    };
    if (!digits(dayText, 2) || !digits(yearText, 4)) return std::nullopt;
    // 0 stays when no name matches. The month text is in lower case by now, so "AUGUST" reads as
    // 8.
    int month = 0;
    for (std::size_t i = 0; i < kMonths.size(); ++i)
        if (monthText == kMonths[i]) month = static_cast<int>(i) + 1;
    if (month == 0) return std::nullopt;
    engine::DateTime t;
    t.year = std::stoi(yearText);
    t.month = month;
    t.day = std::stoi(dayText);
    // The month is known to be 1 to 12 here, as daysInMonth needs. "31 April 2021" and year 0 are
    // refused.
    if (t.year < 1 || t.day < 1 || t.day > engine::daysInMonth(t.year, t.month)) return std::nullopt;
    return t;
}

engine::DateTime AddDays(const engine::DateTime& t, double days) {
    // Rounded to whole seconds, because a product such as 0.7 × 86400 may fall just below 60480
    // and truncation would lose a second. Opening times are compared to the second.
    const auto delta = static_cast<std::int64_t>(std::llround(days * static_cast<double>(kSecondsPerDay)));
    return FromSeconds(t.secondsSinceEpoch() + delta);
}

// --- the calendar asset

std::vector<MissionLevelDataCache>& MissionsData::Levels() {
    const auto wanted = static_cast<std::size_t>(std::max(0, numLevels));
    // The list is rebuilt only when too short, so it can be longer than numLevels after the count
    // drops. A rebuild discards details already filled in and invalidates references to entries.
    if (levels.size() < wanted) {
        levels.clear();
        levels.reserve(wanted);
        for (std::size_t i = 0; i < wanted; ++i) {
            MissionLevelDataCache cache;
            cache.index = static_cast<std::int32_t>(i);
            // Names count from 1: index 0 is level "1".
            cache.levelName = std::to_string(i + 1);
            levels.push_back(std::move(cache));
        }
    }
    return levels;
}

engine::DateTime MissionsData::GetStartDate() const {
    // The text is parsed on every call, so changing startDate takes effect at once, and an
    // unreadable one warns each time.
    if (auto parsed = ParseSagaDate(startDate)) return *parsed;
    Log()->warn("the saga's start date \"{}\" does not read; the saga starts on 6 August 2021", startDate);
    return engine::DateTime{2021, 8, 6, 0, 0, 0};
}

engine::DateTime MissionsData::GetDateDesignedTo() const {
    return AddDays(GetStartDate(), static_cast<double>(numLevels) * 7.0 + 1.0);
}

// --- the saved progress

namespace {

void AppendInt(std::string& out, std::int32_t v) {
    // The longest value, -2147483648, takes 11 characters. std::to_chars writes no terminator, so
    // the returned end marks the length.
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out.append(buf, end);
}

bool PlainNumberText(const std::string& s) {
    // The same limit of 10 digits as in WrittenForm::Digits, so what ToJson writes as a plain
    // number is also read back by the fast path.
    if (s.empty() || s.size() > 10) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Reads the record exactly as ToJson writes it, fast: a text of any other shape (spaces,
// another order, other members) answers false and takes the general reader.
class WrittenForm {
public:
    // The view does not own the text, which has to outlive the reader.
    explicit WrittenForm(std::string_view t) : t_(t) {}

    bool Read(SagaSaveData& out) {
        // The lists are collected here and moved into the record after the whole text has matched,
        // so a refusal halfway leaves the record untouched for the general reader.
        std::vector<SagaSaveData::SagaLevelComplete> done;
        std::vector<SagaSaveData::SagaLevelGiftGiven> gifts;
        std::vector<SagaSaveData::SagaLevelUnlocked> unlocked;
        if (!Lit("{\"sagaLevelsCompleted\":[")) return false;
        if (!List([&] {
                std::int32_t n = 0, d = 0;
                if (!Lit("{\"levelNumber\":") || !Int(n) || !Lit(",\"highestDifficulty\":") || !Int(d) || !Lit("}"))
                    return false;
                done.push_back({n, d});
                return true;
            }))
            return false;
        if (!Lit(",\"sagaLevelsGiftsGiven\":[")) return false;
        if (!List([&] {
                std::int32_t n = 0;
                std::string d;
                if (!Lit("{\"levelNumber\":") || !Int(n) || !Lit(",\"difficulty\":\"") || !Digits(d) || !Lit("\"}"))
                    return false;
                gifts.push_back({n, std::move(d)});
                return true;
            }))
            return false;
        if (!Lit(",\"sagaLevelsUnlocked\":[")) return false;
        if (!List([&] {
                std::int32_t n = 0;
                if (!Lit("{\"levelNumber\":") || !Int(n) || !Lit("}")) return false;
                unlocked.push_back({n});
                return true;
            }))
            return false;
        // Anything after the closing brace, even a line break, counts as another form.
        if (!Lit("}") || i_ != t_.size()) return false;
        out.sagaLevelsCompleted = std::move(done);
        out.sagaLevelsGiftsGiven = std::move(gifts);
        out.sagaLevelsUnlocked = std::move(unlocked);
        return true;
    }

private:
    bool Lit(std::string_view s) {
        // The position moves only on a match and by the matched length, so it never passes the
        // end, where substr would throw.
        if (t_.substr(i_, s.size()) != s) return false;
        i_ += s.size();
        return true;
    }
    bool Int(std::int32_t& v) {
        std::size_t j = i_;
        if (j < t_.size() && t_[j] == '-') ++j;
        const std::size_t digits = j;
        while (j < t_.size() && t_[j] >= '0' && t_[j] <= '9') ++j;
        // Nine digits fit into 32 bits whatever they are; longer numbers are left to the general
        // reader. A lone minus sign is refused too.
        if (j == digits || j - digits > 9) return false;
        const auto r = std::from_chars(t_.data() + i_, t_.data() + j, v);
        if (r.ec != std::errc() || r.ptr != t_.data() + j) return false;
        i_ = j;
        return true;
    }
    bool Digits(std::string& out) {
        std::size_t j = i_;
        while (j < t_.size() && t_[j] >= '0' && t_[j] <= '9') ++j;
        // Kept as text rather than a number, so leading zeros survive a load and save.
        if (j == i_ || j - i_ > 10) return false;
        out.assign(t_.substr(i_, j - i_));
        i_ = j;
        return true;
    }
    template <class Entry>
    bool List(Entry entry) {
        // Called with the opening bracket already taken; a closing one right away is an empty
        // list. After a comma an entry must follow, so a trailing comma is refused.
        if (Lit("]")) return true;
        for (;;) {
            if (!entry()) return false;
            if (Lit("]")) return true;
            if (!Lit(",")) return false;
        }
    }

    std::string_view t_;
    std::size_t i_ = 0;
};

}  // namespace

std::string SagaSaveData::ToJson() const {
    // Written by hand: the record is saved after every win and grows to 1,200 entries.
    std::string out;
    // An estimate to avoid regrowing the text; being too low costs time, not correctness.
    out.reserve(64 + 48 * sagaLevelsCompleted.size() + 40 * sagaLevelsGiftsGiven.size() +
                20 * sagaLevelsUnlocked.size());
    out += "{\"sagaLevelsCompleted\":[";
    for (std::size_t i = 0; i < sagaLevelsCompleted.size(); ++i) {
        if (i) out += ',';
        out += "{\"levelNumber\":";
        AppendInt(out, sagaLevelsCompleted[i].levelNumber);
        out += ",\"highestDifficulty\":";
        AppendInt(out, sagaLevelsCompleted[i].highestDifficulty);
        out += '}';
    }
    out += "],\"sagaLevelsGiftsGiven\":[";
    for (std::size_t i = 0; i < sagaLevelsGiftsGiven.size(); ++i) {
        if (i) out += ',';
        out += "{\"levelNumber\":";
        AppendInt(out, sagaLevelsGiftsGiven[i].levelNumber);
        out += ",\"difficulty\":";
        const std::string& d = sagaLevelsGiftsGiven[i].difficulty;
        // Digits need no escaping and are written directly. Other text goes through the JSON
        // library, which adds quotes and escapes, and a record holding it is later read by the
        // general parser.
        if (PlainNumberText(d)) {
            out += '"';
            out += d;
            out += '"';
        } else {
            out += Json(d).dump();
        }
        out += '}';
    }
    out += "],\"sagaLevelsUnlocked\":[";
    for (std::size_t i = 0; i < sagaLevelsUnlocked.size(); ++i) {
        if (i) out += ',';
        out += "{\"levelNumber\":";
        AppendInt(out, sagaLevelsUnlocked[i].levelNumber);
        out += '}';
    }
    out += "]}";
    return out;
}

// The first entry of a level keeps its place and takes the best difficulty: level 5 at 0 and again
// at 9 become one entry at 2. Gifts are left alone, since a level may have one for each
// difficulty.
void SagaSaveData::Tidy() {
    // One entry per completed level (its best kept, within the difficulties), one per unlock.
    std::vector<SagaLevelComplete> done;
    done.reserve(sagaLevelsCompleted.size());
    for (const auto& c : sagaLevelsCompleted) {
        const std::int32_t d = std::clamp(c.highestDifficulty, 0, 2);
        auto it = std::find_if(done.begin(), done.end(), [&](const auto& e) { return e.levelNumber == c.levelNumber; });
        if (it == done.end()) done.push_back({c.levelNumber, d});
        else it->highestDifficulty = std::max(it->highestDifficulty, d);
    }
    sagaLevelsCompleted = std::move(done);
    std::vector<SagaLevelUnlocked> unlocked;
    unlocked.reserve(sagaLevelsUnlocked.size());
    for (const auto& u : sagaLevelsUnlocked)
        if (std::none_of(unlocked.begin(), unlocked.end(), [&](const auto& e) { return e.levelNumber == u.levelNumber; }))
            unlocked.push_back(u);
    sagaLevelsUnlocked = std::move(unlocked);
}

bool SagaSaveData::FromJson(const std::string& text) {
    // WrittenForm checks the shape but not the values, so Tidy has to follow it; the general path
    // below clamps and merges while reading.
    if (WrittenForm(text).Read(*this)) {
        Tidy();
        return true;
    }
    const Json tree = platform::parseRecordJson<Json>(text);
    // Nothing has been changed yet at this point, so a refused text leaves the lists as they were.
    if (!tree.is_object()) return false;
    using saved_json::Find;
    using saved_json::Int;
    // A list that is absent or not an array leaves the member's present contents in place instead
    // of emptying it. The same holds for the two lists below.
    if (const Json* list = Find(tree, "sagaLevelsCompleted"); list && list->is_array()) {
        sagaLevelsCompleted.clear();
        for (const Json& e : *list) {
            const Json* number = Find(e, "levelNumber");
            // One entry without a numeric level is passed over and the rest are still read.
            if (!number || !number->is_number()) continue;
            const std::int32_t n = Int(*number);
            const Json* best = Find(e, "highestDifficulty");
            // Without a stored difficulty the win counts at the lowest, 0.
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
    // No store or no record leaves the lists as they are and is not an error.
    if (!prefs || !prefs->hasKey(kKey)) return;
    const std::string text = prefs->getString(kKey);
    if (FromJson(text)) return;
    // Never written over: the text moves aside with the caller's next commit.
    Log()->warn("the stored \"{}\" does not read; kept as \"{}\", the saga starts afresh", kKey,
                platform::stageBrokenRecordAside(*prefs, kKey));
}

void SagaSaveData::Stage() const {
    // Puts the text into the preferences without committing it, so a caller can save it together
    // with other changes. Without a store nothing happens.
    if (auto* prefs = GamePrefs::store()) prefs->setString(kKey, ToJson());
}

bool SagaSaveData::Save() const {
    if (!GamePrefs::store()) return false;
    // Staging comes first, as saveAll is not given this record and commits what the preferences
    // hold.
    Stage();
    const auto saved = GamePrefs::saveAll();
    if (!saved.ok()) Log()->warn("saving the saga failed: {}", saved.error());
    return saved.ok();
}

std::int32_t SagaSaveData::GetFinishedLevelnum() const {
    // A set counts a level once even if the list repeats it: entries for 5, 5 and 7 give 2.
    std::set<std::int32_t> numbers;
    for (const auto& c : sagaLevelsCompleted) numbers.insert(c.levelNumber);
    return static_cast<std::int32_t>(numbers.size());
}

}  // namespace ardenfall
