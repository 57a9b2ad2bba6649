/*
 * Loads the online profile from the preferences store on first access, repairs what it can and
 * writes it back as JSON. Instance makes the object and runs Load, which reads the two records,
 * hands a readable profile to ReadProfile or starts a fresh one, then loads the endless run and
 * the teams and applies the per-version unlocks. A record that does not read is set aside before a
 * later Save can overwrite its key. Dates come from the replaceable clock, and ToJson must write
 * the same keys that ReadProfile looks up.
 */
#include "online/profile/match_data.h"

#include <algorithm>
#include <charconv>

#include <sodium.h>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "online/profile/rank_config.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "platform/prefs/secret_key.h"
#include "progress/campaign_data.h"
#include "progress/saved_json.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

using OJson = nlohmann::ordered_json;

auto Logger() { return engine::logger("online"); }

std::unique_ptr<MatchData>& Slot() {
    static std::unique_ptr<MatchData> instance;
    return instance;
}

const engine::ResetRegistrar resetEntry("MatchData", &MatchData::Reset);

constexpr std::size_t kUserIdDigits = 17;  // 62^17 > 2^101
constexpr std::size_t kMaxSpells = 16;

bool IsDeveloperChannel() { return QvCallback::Channel == "demo"; }

// Midnight at the start of the next day, carrying over month and year: 2023-12-31 18:30 becomes
// 2024-01-01 00:00.
engine::DateTime Tomorrow(engine::DateTime d) {
    d.hour = d.minute = d.second = 0;
    if (++d.day > engine::daysInMonth(d.year, d.month)) {
        d.day = 1;
        if (++d.month > 12) {
            d.month = 1;
            ++d.year;
        }
    }
    return d;
}

// Empty parts are kept, so positions stay aligned: "a,,b" gives three parts and "" gives one empty
// part. After the last comma the length passed to substr is huge, and substr cuts it to the rest
// of the text.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// A whole number in decimal text, as the old records wrote them; 0 when it is not one.
std::int32_t ParseInt(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Requiring the whole text to be consumed turns "12x" into 0 rather than 12; a number too
    // large for 32 bits also gives 0.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsIdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The user id of a record that no longer reads, when its member survived the damage whole
// ("userId" : "..." with the closing quote).
std::string UserIdIn(const std::string& text) {
    constexpr std::string_view kMember = "\"userId\"";
    // A hit that is not followed by a colon and a quoted id does not end the search, because the
    // same word may also stand inside another value.
    for (std::size_t at = text.find(kMember); at != std::string::npos; at = text.find(kMember, at + 1)) {
        std::size_t i = at + kMember.size();
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size() || text[i++] != ':') continue;
        while (i < text.size() && IsSpace(text[i])) ++i;
        if (i >= text.size() || text[i++] != '"') continue;
        const std::size_t start = i;
        while (i < text.size() && i - start < 64 && IsIdChar(text[i])) ++i;
        // An empty id is refused, and so is one cut off by the damage or longer than 64
        // characters, since no closing quote follows the scanned part.
        if (i > start && i < text.size() && text[i] == '"') return text.substr(start, i - start);
    }
    return std::string();
}

// A whole number of 1 to `most` digits at `at`, moved past it.
bool Digits(std::string_view text, std::size_t& at, std::size_t least, std::size_t most, int& value) {
    const std::size_t start = at;
    value = 0;
    while (at < text.size() && at - start < most && text[at] >= '0' && text[at] <= '9') value = value * 10 + (text[at++] - '0');
    return at - start >= least;
}

}  // namespace

std::function<engine::DateTime()> MatchData::clock = engine::localNow;

MatchData& MatchData::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // The slot is filled before Load runs, so a call to Instance from within the load gets
        // this object instead of starting a second load.
        slot = std::make_unique<MatchData>();
        slot->Load();
    }
    return *slot;
}

// Changes not yet saved are lost, and references obtained from Instance dangle afterwards.
void MatchData::Reset() {
    Slot().reset();
    clock = engine::localNow;
}

// Because the version id is part of the key, a record saved under another version has no such
// flag, and Load runs the unlock step again.
std::string MatchData::InitNewRoleKey() { return "isInitNewRole" + QvCallback::CurVersionid; }

std::string MatchData::DateText(const engine::DateTime& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::optional<engine::DateTime> MatchData::ParseDateText(std::string_view text) {
    if (auto parsed = engine::parseDateTime(text)) return parsed;
    // "yyyy/m/d", the short date of Chinese device settings.
    engine::DateTime d;
    std::size_t at = 0;
    // Each step moves `at` past what it read and the chain stops at the first mismatch. The last
    // test refuses trailing text, so "2020/12/24" passes and "2020/12/24 10:00" does not.
    if (!Digits(text, at, 4, 4, d.year) || at >= text.size() || text[at++] != '/' || !Digits(text, at, 1, 2, d.month) ||
        at >= text.size() || text[at++] != '/' || !Digits(text, at, 1, 2, d.day) || at != text.size())
        return std::nullopt;
    // The month is checked before daysInMonth is asked about it; "2021/2/30" is refused by the day
    // test.
    if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > engine::daysInMonth(d.year, d.month)) return std::nullopt;
    return d;
}

std::string MatchData::GenerateUserid() {
    platform::ensureSodium();
    std::string id;
    id.reserve(kUserIdDigits);
    // randombytes_uniform picks each of the 62 characters with equal chance, which a plain
    // remainder of a random byte would not.
    for (std::size_t i = 0; i < kUserIdDigits; ++i) id.push_back(chars[randombytes_uniform(chars.size())]);
    return id;
}

// Nothing is escaped: an item must not contain a comma, or Split would read it back as two and
// shift those after it.
std::string MatchData::ArrToStr(const std::vector<std::string>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
    return out;
}

std::string MatchData::ArrToStr(const std::vector<std::int32_t>& items) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + std::to_string(items[i]);
    return out;
}

// Changes only the fields in memory; the new date and counts reach the store with the next Save.
void MatchData::DailyReset(std::int32_t roomBattles) {
    nextDayTime = DateText(Tomorrow(clock()));
    roomBattleNum = roomBattles;
    todayTimes = 0;
}

void MatchData::Load() {
    if (isLoad) return;
    // The unlocks and saves below land in one commit.
    GamePrefs::OneCommit commit;
    auto* prefs = GamePrefs::store();
    nextDayTime = DateText(Tomorrow(clock()));

    if (prefs && prefs->hasKey(kSingleRankKey)) {
        // The preset reason is what gets logged when the stored value is not a text: the parser is
        // then skipped and the null tree takes the failure branch.
        std::string why = "not a text";
        auto tree = prefs->holdsText(kSingleRankKey)
                        ? platform::parseRecordJson<OJson>(prefs->getString(kSingleRankKey), &why)
                        : OJson();
        if (tree.is_object()) {
            singleRankData = std::move(tree);
        } else {
            const std::string aside = platform::keepBrokenRecordAside(*prefs, kSingleRankKey);
            Logger()->warn("{} does not read ({}); kept as \"{}\"", kSingleRankKey, why, aside);
        }
    }

    bool profileLost = false;
    OJson tree;
    if (prefs && prefs->hasKey(kKey)) {
        std::string why = "not a text";
        const std::string text = prefs->holdsText(kKey) ? prefs->getString(kKey) : std::string();
        if (prefs->holdsText(kKey)) tree = platform::parseRecordJson<OJson>(text, &why);
        if (!tree.is_object()) {
            // Never replaced silently: the user id keys all of the player's server data.
            profileLost = true;
            const std::string aside = platform::keepBrokenRecordAside(*prefs, kKey);
            // Must come before the fresh profile below, which generates an id only while userId is
            // still empty. If nothing can be recovered, the player gets a new identity.
            userId = UserIdIn(text);
            Logger()->error("{} does not read ({}); kept as \"{}\", starting a fresh profile with {}", kKey, why, aside,
                            userId.empty() ? "a new user id" : "the user id recovered from it");
        }
    }
    if (tree.is_object()) {
        ReadProfile(tree);
    } else {
        // Reached on a first start as well as after a lost record; the other fields keep their
        // member initialisers.
        if (IsDeveloperChannel()) score = 1000;
        if (userId.empty()) userId = GenerateUserid();
        name = "id" + userId;
    }

    LoadDeadEndless();
    // A lost profile also lost its isInitTeam flag; the stored teams are still the player's.
    if (profileLost) isInitTeam = true;
    LoadUnitTeams();

    if (!isInitNewRole) {
        const UnitType later[] = {UnitType::NOKTARIS, UnitType::VESPARO, UnitType::ZOMBIE_RISER};
        const std::int32_t above[] = {7, 9, 10};
        // The limits rise, so the loop can stop at the first one not passed: maxLevel 10 is above
        // 7 and 9 but not above 10, and unlocks the first two kinds only.
        for (std::size_t i = 0; i < 3 && maxLevel > above[i]; ++i) CampaignData::UpdateUnitUnlockedState(later[i], 9);
        isInitNewRole = true;
        Save();
    }
    RankConfig::SetSpellsNum();
    isLoad = true;
    lastScore = score;
}

// The read helpers leave a field alone when its key is missing or holds another type, so the value
// it had before stays as the default. Order matters where one field is derived from another: the
// id before the name, the score before the rank.
void MatchData::ReadProfile(const OJson& tree) {
    auto readInt = [&](const char* key, std::int32_t& field) {
        if (const auto* v = saved_json::Find(tree, key); v && v->is_number()) field = saved_json::Int(*v);
    };
    auto readBool = [&](const std::string& key, bool& field) {
        if (const auto* v = saved_json::Find(tree, key.c_str()); v && v->is_boolean()) field = v->get<bool>();
    };
    auto readText = [&](const char* key, std::string& field) {
        if (const auto* v = saved_json::Find(tree, key); v && v->is_string()) field = v->get<std::string>();
    };
    auto has = [&](const char* key) { return saved_json::Find(tree, key) != nullptr; };

    readInt("fightTimes", fightTimes);
    readInt("winTimes", winTimes);
    readInt("loseTimes", loseTimes);
    readInt("winRepeatedly", winRepeatedly);
    if (has("score")) {
        readInt("score", score);
    } else {
        readInt("socre", score);  // older records
    }
    // Replaces whatever score was stored, and has to precede the rank and maxScore derived from it
    // below.
    if (IsDeveloperChannel()) score = 1800;

    if (has("maxLevel")) {
        readInt("maxLevel", maxLevel);
    } else {
        // Only for a record without the key. ToJson writes maxLevel, so after a save the campaign
        // files are no longer consulted here.
        maxLevel = CampaignData::BestCampaignProgressOverSaveFiles() - 1;
    }

    readText("userId", userId);
    if (userId.empty()) userId = GenerateUserid();

    // Starting from the present value keeps it when the key is missing, while a number that is no
    // unit type ends as NONE.
    std::int32_t shown = static_cast<std::int32_t>(shouldShowInArmory);
    readInt("shouldShowInArmory", shown);
    shouldShowInArmory = UnitTypeFromInt(shown).value_or(UnitType::NONE);
    readBool("showChooseRole", showChooseRole);
    readBool("isInitTeam", isInitTeam);
    readBool(InitNewRoleKey(), isInitNewRole);
    readInt("reNameNum", reNameNum);

    readText("name", name);
    if (name.empty()) name = "id" + userId;

    readText("userHead", userHead);
    readText("userFrame", userFrame);
    readInt("serverid", serverid);
    readText("unlock_head", unlock_head);
    readText("unlock_frame", unlock_frame);

    if (const auto* next = saved_json::Find(tree, "nextDayTime"); next && next->is_string()) {
        const auto date = ParseDateText(next->get<std::string>());
        // An unreadable date counts as passed: the allowance comes back rather than never.
        if (!date || clock().secondsSinceEpoch() > date->secondsSinceEpoch()) {
            DailyReset(5);
        } else {
            // Rewritten in ISO form, so a short date from an old record is converted by the next
            // save.
            nextDayTime = DateText(*date);
            readInt("roomBattleNum", roomBattleNum);
            readInt("todayTimes", todayTimes);
        }
    } else {
        DailyReset(2);
    }

    rank = RankConfig::ScoreToRank(score);
    // A battle started and never settled counts as lost and ends the streak.
    if (static_cast<std::int64_t>(winTimes) + loseTimes < fightTimes) {
        loseTimes = fightTimes - winTimes;
        winRepeatedly = 0;
    }

    if (has("maxScore")) {
        readInt("maxScore", maxScore);
    } else if (has("maxSocre")) {
        readInt("maxSocre", maxScore);
    } else {
        maxScore = std::max(score, 0);
    }

    std::int32_t mode = static_cast<std::int32_t>(lastLevelMode);
    readInt("lastLevelMode", mode);
    // The range is tested before the cast, so a number outside the known modes leaves the default
    // in place. The upper bound names an enumerator and has to follow if a higher one is added.
    if (mode >= 0 && mode <= static_cast<std::int32_t>(LevelMode::CORPS)) lastLevelMode = static_cast<LevelMode>(mode);
    mode = static_cast<std::int32_t>(lastGameMode);
    readInt("lastGameMode", mode);
    if (mode >= 0 && mode <= static_cast<std::int32_t>(GameMode::MULTIPLE_ENDLESS))
        lastGameMode = static_cast<GameMode>(mode);

    if (const auto* list = saved_json::Find(tree, "spells"); list && list->is_array()) {
        for (const auto& n : *list) {
            // The cap counts accepted spells; entries that are not numbers or lie out of range are
            // skipped without using up a place.
            if (spells.size() >= kMaxSpells) break;
            const std::int32_t item = saved_json::Int(n);
            if (n.is_number() && item >= 0 && item <= static_cast<std::int32_t>(Item::SHIED))
                spells.push_back(static_cast<Item>(item));
        }
    }
    readBool("isClearUpgrades", isClearUpgrades);
    readText("friendsListData", friendsListData);
    readText("friendsReqData", friendsReqData);
    readText("mailData", mailData);
    if (const auto* v = saved_json::Find(tree, "rankReceiveTime"); v && v->is_string()) {
        const auto parts = Split(v->get<std::string>());
        // Bounded by both sides: a short list leaves the remaining entries at their defaults, and
        // surplus parts are ignored.
        for (std::size_t i = 0; i < rankReceiveTime.size() && i < parts.size(); ++i) rankReceiveTime[i] = parts[i];
    }
    readInt("nowMatchTeamIndex", nowMatchTeamIndex);
    // Five online teams can be chosen; index 4 is "team10", as the team number is the index plus
    // 6.
    nowMatchTeamIndex = std::clamp(nowMatchTeamIndex, 0, 4);
    if (const auto* v = saved_json::Find(tree, "rankIsReceive"); v && v->is_string()) {
        const auto parts = Split(v->get<std::string>());
        for (std::size_t i = 0; i < rankIsReceive.size() && i < parts.size(); ++i) rankIsReceive[i] = ParseInt(parts[i]);
    }
}

std::string MatchData::ToJson() {
    // The best score is brought up to date here, which is why this method is not const and why
    // callers need only change score.
    if (maxScore < score) maxScore = score;
    std::vector<std::int32_t> spellNumbers;
    for (Item item : spells) spellNumbers.push_back(static_cast<std::int32_t>(item));
    const OJson tree = {
        {"fightTimes", fightTimes},
        {"winTimes", winTimes},
        {"loseTimes", loseTimes},
        {"winRepeatedly", winRepeatedly},
        {"todayTimes", todayTimes},
        {"score", score},
        {"maxLevel", maxLevel},
        {"shouldShowInArmory", static_cast<std::int32_t>(shouldShowInArmory)},
        {"showChooseRole", showChooseRole},
        {"isInitTeam", isInitTeam},
        {InitNewRoleKey(), isInitNewRole},
        {"reNameNum", reNameNum},
        {"name", name},
        {"userId", userId},
        {"maxScore", maxScore},
        {"lastLevelMode", static_cast<std::int32_t>(lastLevelMode)},
        {"lastGameMode", static_cast<std::int32_t>(lastGameMode)},
        {"isClearUpgrades", isClearUpgrades},
        {"nowMatchTeamIndex", nowMatchTeamIndex},
        {"userHead", userHead},
        {"userFrame", userFrame},
        {"serverid", serverid},
        {"unlock_head", unlock_head},
        {"unlock_frame", unlock_frame},
        {"friendsListData", friendsListData},
        {"friendsReqData", friendsReqData},
        {"mailData", mailData},
        {"nextDayTime", nextDayTime},
        {"roomBattleNum", roomBattleNum},
        {"rankReceiveTime", ArrToStr(std::vector<std::string>(rankReceiveTime.begin(), rankReceiveTime.end()))},
        {"rankIsReceive", ArrToStr(std::vector<std::int32_t>(rankIsReceive.begin(), rankIsReceive.end()))},
        {"spells", spellNumbers},
    };
    // With the replace handler, a name or cached text holding invalid UTF-8 is written with
    // substitute characters; the default handler would throw and the save would be lost.
    return tree.dump(-1, ' ', false, OJson::error_handler_t::replace);
}

void MatchData::Save() {
    if (auto* prefs = GamePrefs::store()) {
        // Both records are set before the one saveAll. A failure is only logged, so callers do not
        // learn of it; without a store nothing is written, yet the spell slots are still
        // refreshed.
        prefs->setString(kSingleRankKey, singleRankData.dump(-1, ' ', false, OJson::error_handler_t::replace));
        prefs->setString(kKey, ToJson());
        if (platform::Status saved = GamePrefs::saveAll(); !saved.ok())
            Logger()->warn("saving {} failed, kept for the next save: {}", kKey, saved.error());
    }
    RankConfig::SetSpellsNum();
}

}  // namespace ardenfall
