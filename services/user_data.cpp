/*
 * Keeps the player's record in static fields while the game runs and as one JSON text in the
 * preferences. Load reads it once until Reset; on the way it moves old keys, works out whether a
 * new login day began and fills the once-only report lists, and it writes the record back when
 * something changed. Save rebuilds the whole text from the fields, puts the open id into the
 * sealed store and commits both together. Save does nothing before a load, so a field must be
 * changed only after Load.
 */
#include "services/user_data.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "platform/json/json.h"
#include "platform/log/log_setup.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/encrypted_store.h"
#include "platform/prefs/game_prefs.h"
#include "services/gtools.h"
#include "services/qv_callback.h"

namespace ardenfall {

namespace {

using Record = nlohmann::ordered_json;

constexpr const char* kOpenidKey = "qvcall.wxOpenid";

// The record's keys in the order they are written; LastLoginDate follows them.
constexpr const char* kKeys[] = {
    "Userid",       "Usercode",         "Username",      "Wxquery",        "Wxclickid",    "WxRegisterSystem",
    "AdvSceneid",   "JumpState",        "LoginDays",     "LastDays",       "LoginNums",    "BattlePoints",
    "FinishBattleNum", "FailedBattleNum", "SharedBNum",  "TotalCharge",    "NoRepeatForever", "NoRepeatDay",
    "VersionFlag",  "FSceneDelayed",    "PayNum",        "UserExtratype",  "wxInviteNum",  "wxShareVersion",
    "wxInviteData", "wxOpenid",         "HasLogined",    "IsAdult",        "LastLoginDate"};
// Keys an earlier build wrote; their values move to the record's own keys once.
constexpr const char* kOldKeys[] = {"finishedBattles", "hasLogined", "loginNums", "loginDate"};

// Numbers read back the game's way: through a 32-bit float, truncated toward zero; what
// does not fit reads as the smallest 32-bit integer.
bool readInt(const Record& r, const char* key, std::int32_t& out) {
    // A missing key or a value that is no number leaves `out` alone, so the field keeps its
    // default.
    auto it = r.find(key);
    if (it == r.end() || !it->is_number()) return false;
    const float f = static_cast<float>(it->get<double>());
    // The range is checked before the cast, which would be undefined outside it. 2147483648 is the
    // bound because a float cannot hold 2147483647. Inside the range 3.9 reads as 3 and -3.9 as
    // -3, and 16777217 already becomes 16777216.
    if (!std::isfinite(f) || f >= 2147483648.0f || f < -2147483648.0f) out = std::numeric_limits<std::int32_t>::min();
    else out = static_cast<std::int32_t>(std::trunc(f));
    return true;
}

bool readFloat(const Record& r, const char* key, float& out) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_number()) return false;
    out = static_cast<float>(it->get<double>());
    return true;
}

bool readText(const Record& r, const char* key, std::string& out) {
    auto it = r.find(key);
    if (it == r.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

bool has(const Record& r, const char* key) { return r.contains(key); }

// A stored empty text does not replace what the field holds.
void readNonEmpty(const Record& r, const char* key, std::string& out) {
    std::string value;
    if (readText(r, key, value) && !value.empty()) out = std::move(value);
}

// The lower bound asks for a four-digit year; 10000101 splits into year 1000, month 1 and day 1.
bool validDate(std::int32_t yyyymmdd) {
    return yyyymmdd >= 10000101 && Gtools::IsValidDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

}  // namespace

// Returns at once after the first call, so methods can call it before they touch a field.
void UserData::Load() {
    if (isLoaded) return;
    LoadQvcallKey();
    isLoaded = true;
}

// Returns true when something had to change and the record was handed to Save, false when it was
// fine as stored or there is no store.
bool UserData::LoadQvcallKey() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return false;
    if (!prefs->hasKey(qvcallkey)) {
        prefs->setString(qvcallkey, "{}");
        // A player without any record starts at the current version; the missing VersionFlag key
        // further down then leaves this value alone.
        VersionFlag = ReportVersionid;
    }
    Record record = Record::object();
    const bool isText = prefs->holdsText(qvcallkey);
    const std::string text = prefs->getString(qvcallkey);
    // An empty text is taken as an empty record, not as a damaged one.
    if (!(isText && text.empty())) {
        std::string why = isText ? "not a JSON object" : "not a text";
        auto parsed = isText ? platform::parseJsonAs<Record>(text) : platform::Result<Record>(platform::fail(why));
        if (parsed && parsed->is_object()) {
            record = std::move(*parsed);
        } else {
            if (!parsed) why = parsed.error();
            // A damaged record is kept aside, never written over.
            const std::string aside = platform::keepBrokenRecordAside(*prefs, qvcallkey);
            engine::logger("services")->warn("{}: the user record does not read ({}); kept as \"{}\", starting afresh",
                                             qvcallkey, why, aside);
        }
    }
    // Collects whether the stored text must be rewritten; only then does loading end in a Save.
    bool changed = false;
    // The one-time move of keys an earlier build wrote.
    for (const char* old : kOldKeys)
        if (record.contains(old)) changed = true;
    // The record's own key wins: an old value is copied only where the new key is missing.
    if (!has(record, "FinishBattleNum") && has(record, "finishedBattles")) record["FinishBattleNum"] = record["finishedBattles"];
    if (!has(record, "HasLogined") && has(record, "hasLogined")) record["HasLogined"] = record["hasLogined"];
    if (!has(record, "LoginNums") && has(record, "loginNums")) record["LoginNums"] = record["loginNums"];

    const LocalDateTime now = Gtools::Now();
    const std::int32_t today = now.dayOfYear();
    const std::int32_t todayDate = now.yyyymmdd();
    readInt(record, "LoginDays", LoginDays);
    IsFirstLogin = !has(record, "LoginDays") || LoginDays < 0;
    // Makes today the first login day. Also used further down for a known record whose login count
    // makes no sense.
    auto startOver = [&] {
        LoginDays = LastDays = today;
        LastLoginDate = todayDate;
        LoginNums = 1;
        NoRepeatDay.clear();
        changed = true;
    };
    if (IsFirstLogin) {
        startOver();
    } else {
        readInt(record, "LoginNums", LoginNums);
        readInt(record, "LastDays", LastDays);
        std::int32_t storedDate = 0;
        // Records with the date compare calendar days; older ones only have the day of the year.
        std::int64_t d = 0;
        // Kept as a text: a date number would not survive the 32-bit float reading.
        if (std::string date; readText(record, "LastLoginDate", date) && date.size() == 8 &&
                              date.find_first_not_of("0123456789") == std::string::npos)
            storedDate = std::stoi(date);
        if (validDate(storedDate)) {
            const LocalDateTime last{storedDate / 10000, storedDate / 100 % 100, storedDate % 100};
            d = now.civilDays() - last.civilDays();
        } else {
            d = Gtools::GetDiffDays(LastDays, today);
        }
        // Below 1 means the same day, or a clock that was set back: the day list stays and the
        // login is not counted again.
        if (d < 1) {
            readText(record, "NoRepeatDay", NoRepeatDay);
            // Today's ids join the run list, so reports checked against the run alone do not
            // repeat after a restart.
            if (!NoRepeatDay.empty()) HaveReportedId += NoRepeatDay;
            if (storedDate != todayDate) {
                LastLoginDate = todayDate;
                // A missing date is written at once. One that merely differs is corrected in
                // memory and waits for the next save.
                changed = changed || !has(record, "LastLoginDate");
            } else {
                LastLoginDate = storedDate;
            }
        } else {
            LastDays = today;
            LastLoginDate = todayDate;
            // Counts days with a login, not starts: the first start on a new day takes 4 to 5, a
            // second start that day leaves 5.
            ++LoginNums;
            NoRepeatDay.clear();
            changed = true;
        }
        // A missing or damaged count can leave 0 or less; the player then starts over at 1.
        if (LoginNums <= 0) startOver();
    }
    if (!readInt(record, "VersionFlag", VersionFlag)) {
        if (VersionFlag < ReportVersionid) {
            // One below the reporting version, so IsUserOfCanReport is false for players whose
            // record has no version.
            VersionFlag = ReportVersionid - 1;
            Userid.clear();
        }
        changed = true;
    }
    for (auto [key, field] : {std::pair{"Usercode", &Usercode}, {"Username", &Username}, {"Wxquery", &Wxquery},
                              {"Wxclickid", &Wxclickid}, {"WxRegisterSystem", &WxRegisterSystem},
                              {"AdvSceneid", &AdvSceneid}})
        readNonEmpty(record, key, *field);
    readInt(record, "JumpState", JumpState);
    readInt(record, "BattlePoints", BattlePoints);
    // A number too large to fit reads as the smallest integer, so the negative check turns it into
    // 0 as well.
    if (!readInt(record, "FinishBattleNum", FinishBattleNum) || FinishBattleNum < 0) FinishBattleNum = 0;
    if (!readInt(record, "FailedBattleNum", FailedBattleNum)) FailedBattleNum = 0;
    readInt(record, "SharedBNum", SharedBNum);
    readInt(record, "TotalCharge", TotalCharge);
    if (readText(record, "NoRepeatForever", NoRepeatForever) && !NoRepeatForever.empty())
        HaveReportedId += NoRepeatForever;
    readFloat(record, "FSceneDelayed", FSceneDelayed);
    readInt(record, "PayNum", PayNum);
    readInt(record, "UserExtratype", UserExtratype);
    readInt(record, "wxInviteNum", wxInviteNum);
    readInt(record, "wxShareVersion", wxShareVersion);
    readText(record, "wxInviteData", wxInviteData);
    // The open id is a bearer of the pay query: it lives in the sealed store. One an older
    // build left in the clear record moves there.
    if (auto* sealed = GamePrefs::sealedStore(); sealed && sealed->hasKey(kOpenidKey))
        wxOpenid = sealed->getString(kOpenidKey);
    if (std::string clear; readText(record, "wxOpenid", clear) && !clear.empty()) {
        // The sealed value wins over the clear one. The record is rewritten in either case, which
        // empties the clear text.
        if (wxOpenid.empty()) wxOpenid = clear;
        changed = true;
    }
    // Registered as soon as it is known, before later log lines could contain it.
    if (!wxOpenid.empty()) platform::registerSecretForRedaction(wxOpenid);
    if (!readInt(record, "HasLogined", HasLogined)) {
        // Without the key, one finished battle is enough to count as having logged in.
        HasLogined = FinishBattleNum >= 1 ? 1 : 0;
        if (HasLogined) changed = true;
    }
    readInt(record, "IsAdult", IsAdult);

    // Keys this code does not know are kept as text in extra_, and Save writes them back, so they
    // are not lost.
    Record extra = Record::object();
    for (auto& [key, value] : record.items()) {
        bool known = false;
        for (const char* k : kKeys) known = known || key == k;
        // Old keys count as known: they are not carried along and disappear with the next save.
        for (const char* k : kOldKeys) known = known || key == k;
        if (!known) extra[key] = value;
    }
    extra_ = extra.empty() ? std::string() : extra.dump();
    if (!changed) return false;
    // Load sets this only after this method returns, and Save would do nothing without it.
    isLoaded = true;
    Save();
    return true;
}

// Writes the complete record each time. issaveing turns away a call that leads back here while a
// save is under way.
void UserData::Save() {
    if (!isLoaded || issaveing) return;
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    issaveing = true;
    if (Userid.empty()) Userid = GenerateUserid();
    // An ordered object, so the keys are written in the sequence in which they are set below.
    Record record = Record::object();
    record["Userid"] = Userid;
    record["Usercode"] = Usercode;
    record["Username"] = Username;
    record["Wxquery"] = Wxquery;
    record["Wxclickid"] = Wxclickid;
    record["WxRegisterSystem"] = WxRegisterSystem;
    record["AdvSceneid"] = AdvSceneid;
    record["JumpState"] = JumpState;
    record["LoginDays"] = LoginDays;
    record["LastDays"] = LastDays;
    record["LoginNums"] = LoginNums;
    record["BattlePoints"] = BattlePoints;
    record["FinishBattleNum"] = FinishBattleNum;
    record["FailedBattleNum"] = FailedBattleNum;
    record["SharedBNum"] = SharedBNum;
    record["TotalCharge"] = TotalCharge;
    record["NoRepeatForever"] = NoRepeatForever;
    record["NoRepeatDay"] = NoRepeatDay;
    record["VersionFlag"] = VersionFlag;
    record["FSceneDelayed"] = FSceneDelayed;
    record["PayNum"] = PayNum;
    record["UserExtratype"] = UserExtratype;
    record["wxInviteNum"] = wxInviteNum;
    record["wxShareVersion"] = wxShareVersion;
    record["wxInviteData"] = wxInviteData;
    // The key keeps its place in the record; the value lives sealed.
    record["wxOpenid"] = "";
    // An emptied open id is written too if the store has the key, so an old one does not survive;
    // otherwise no empty entry is created.
    if (auto* sealed = GamePrefs::sealedStore(); sealed && (!wxOpenid.empty() || sealed->hasKey(kOpenidKey)))
        sealed->setString(kOpenidKey, wxOpenid);
    record["HasLogined"] = HasLogined;
    record["IsAdult"] = IsAdult;
    // Stored as text; an unset date becomes an empty text, which loading rejects by its length.
    record["LastLoginDate"] = LastLoginDate > 0 ? std::to_string(LastLoginDate) : std::string();
    // Added last. They cannot replace the fields above, because loading left the record's own keys
    // out of extra_.
    if (!extra_.empty())
        if (auto extra = platform::parseJsonAs<Record>(extra_); extra && extra->is_object())
            for (auto& [key, value] : extra->items()) record[key] = value;
    prefs->setString(qvcallkey, record.dump());
    // The sealed open id lands in the same commit as the record.
    if (auto saved = GamePrefs::saveAll(); !saved)
        engine::logger("services")->warn("saving {} failed: {}", qvcallkey, saved.error());
    // Released after a failed commit as well: the fields are still in memory and the next Save
    // writes them all again.
    issaveing = false;
}

// Digits only: product id, channel order, milliseconds since a fixed start and a random number,
// joined without padding, so the length varies.
std::string UserData::GenerateUserid() {
    const LocalDateTime epoch{2022, 11, 8, 0, 0, 0, 0};
    const std::int64_t ms = Gtools::Now().localMilliseconds() - epoch.localMilliseconds();
    return std::to_string(QvCallback::Productid) + std::to_string(QvCallback::GetChannelOrderid()) +
           std::to_string(ms) + std::to_string(Gtools::RandomBelow(1001));
}

// States 2 and 3 count as a failed battle; state 1 counts as finished only with `needadded`. Other
// states change no count but still save.
void UserData::SaveBattleState(std::int32_t finishstate, bool needadded) {
    Load();
    if (finishstate == 2 || finishstate == 3) ++FailedBattleNum;
    else if (finishstate == 1 && needadded) ++FinishBattleNum;
    Save();
}

std::int32_t UserData::GetBattlenum() {
    Load();
    return FinishBattleNum + FailedBattleNum;
}

// Every id stands between two "#": adding 10001 to an empty list gives "#10001#", and 10002 then
// makes it "#10001#10002#".
void UserData::AddReportId(std::string& list, std::int32_t id) {
    if (list.empty()) list = "#";
    list += std::to_string(id) + "#";
}

// Searching with both signs matches whole ids only, so 1000 is not found in "#10001#".
bool UserData::HasReportId(const std::string& list, std::int32_t id) {
    return list.find("#" + std::to_string(id) + "#") != std::string::npos;
}

namespace {
const engine::ResetRegistrar resetEntry("UserData", &UserData::Reset);
}  // namespace

// Resets memory only; the stored record stays, and the next Load reads it again. LoginDays must go
// back to -1, since a negative day is what marks a first login and an unloaded record.
void UserData::Reset() {
    isLoaded = issaveing = IsFirstLogin = false;
    VersionFlag = 0;
    LoginDays = LastDays = -1;
    LastLoginDate = LoginNums = SharedBNum = JumpState = BattlePoints = TotalCharge = 0;
    FSceneDelayed = -1.0f;
    FinishBattleNum = FailedBattleNum = UserExtratype = HasLogined = 0;
    IsAdult = 1;
    NativePriorVideo = IsFreeUseQv = PayNum = wxInviteNum = wxShareVersion = 0;
    for (std::string* s : {&AdvSceneid, &Userid, &Usercode, &Username, &Wxquery, &Wxclickid, &WxRegisterSystem,
                           &wxOpenid, &NoRepeatDay, &NoRepeatForever, &wxInviteData, &ExcludeChannelid,
                           &ExcludeSceneid, &HaveReportedId, &extra_})
        s->clear();
}

}  // namespace ardenfall
