/*
 * Holds one record in memory as plain fields and mirrors it in a JSON tree, whose text is what the
 * prefs store receives. A table of keys, field pointers and rules drives the building of a new
 * tree, the lookup of a field's key and the reading of a stored record. The first GD() builds the
 * defaults, lays the stored values over them and writes the result back when something had to be
 * filled in. A setter's change stays in memory until Saveglobalkey writes it. The CampaignData
 * methods at the end read and change single ownership digits of the same record.
 */
#include "progress/global_record.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <memory>
#include <type_traits>
#include <variant>

#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/tables/unit_table_services.h"
#include "battle/ports/modes_port.h"
#include "engine/core/log.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/campaign_data.h"
#include "progress/saved_json.h"

namespace ardenfall {
namespace {

// A shorter stored digit text is lengthened to this when read, so kinds added since read as locked.
constexpr std::size_t kStoredTextLength = 51;
// The digit a developer build reports for any kind, whatever the record holds; it is also the
// highest value one digit can store.
constexpr std::int32_t kOwned = 9;
// Bought ids are read until the first absent "sku" + n; this only stops a damaged record
// from making the loop run for ever.
constexpr std::int32_t kMaxSkuMembers = 100000;

// GD() and Forget() share this pointer. It is returned by reference so that they can fill and
// empty it, and as a local static it exists from the first call on.
std::unique_ptr<GlobalData>& Held() {
    static std::unique_ptr<GlobalData> record;
    return record;
}

// {4, 0, 7} becomes "4|0|7", and an empty list becomes an empty text, which ParseList turns back
// into an empty list.
std::string JoinList(const std::vector<std::int32_t>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) text += (i ? "|" : "") + std::to_string(list[i]);
    return text;
}

// None when the text is not "|"-joined decimal integers; an empty text is an empty list.
std::optional<std::vector<std::int32_t>> ParseList(const std::string& text) {
    std::vector<std::int32_t> list;
    if (text.empty()) return list;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = text.find('|', start);
        const std::string_view part(text.data() + start, (bar == std::string::npos ? text.size() : bar) - start);
        std::int32_t n = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // One bad part rejects the whole text, so a list is never taken over in half. "3|x" fails
        // on the letter, "12a" because the number does not reach the end of its part, and "3||5"
        // or "3|" on an empty part.
        if (ec != std::errc() || end != part.data() + part.size() || part.empty()) return std::nullopt;
        list.push_back(n);
        if (bar == std::string::npos) return list;
        start = bar + 1;
    }
}

// A failed commit is only logged: the caller is not told, and the record in memory keeps its
// values for a later save.
void Commit(const char* what) {
    if (!GamePrefs::store()) return;
    if (auto saved = GamePrefs::saveAll(); !saved.ok())
        engine::logger("progress")->warn("saving {} failed: {}", what, saved.error());
}

// How a stored member is read back, beyond taking its value when it is there.
enum class Rule {
    Plain,
    Required,         // a record without it is written again
    List,             // "|"-joined numbers; a record without it is written again
    Compensation,     // a record without it gets it from the VIP level
    SagaDate,         // an empty one is dated by the saga
    LevelStars,       // a record without it gets stars for the levels reached
    BattleCounters,   // kept only when long enough to hold the counters
    OwnedDigits,      // one digit per kind, lengthened for kinds added since
};

using Member = std::variant<std::int32_t GlobalData::*, std::string GlobalData::*, bool GlobalData::*,
                            std::vector<std::int32_t> GlobalData::*>;

// Ties a stored key to the field it belongs to. The type of the field pointer inside the variant
// decides how the value is converted, the rule what happens when it is absent or unusable.
struct Field {
    const char* key;
    Member member;
    bool inNewRecord;  // false: the member is stored once it is first set
    Rule rule;
};

// Every stored member once, in the order a new record writes them; reading follows it too.
const Field kFields[] = {
    {"NeedrepairHis", &GlobalData::NeedrepairHis, true, Rule::Plain},
    {"repairstate", &GlobalData::RepairState, true, Rule::Plain},
    {"dailyvsstate", &GlobalData::DailyVsState, true, Rule::Plain},
    {"channelgiftcode", &GlobalData::ChannelGiftCode, true, Rule::Plain},
    {"channelextraflag", &GlobalData::ChannelExtraFlag, true, Rule::Plain},
    {"gradeid", &GlobalData::GradeId, true, Rule::Plain},
    {"gradescore", &GlobalData::GradeScore, true, Rule::Plain},
    {"gold", &GlobalData::Gold, true, Rule::Plain},
    {"star", &GlobalData::Star, true, Rule::Required},
    {"levelstar", &GlobalData::Levelstar, true, Rule::LevelStars},
    {"gamefreemaxtimes", &GlobalData::GameFreeMaxtimes, true, Rule::Plain},
    {"avatartype", &GlobalData::AvatarType, true, Rule::Plain},
    {"vipid", &GlobalData::Vipid, true, Rule::Required},
    {"skillpiece", &GlobalData::SkillPieceNum, true, Rule::List},
    {"skinpiece", &GlobalData::SkinPieceNum, true, Rule::List},
    {"membertry", &GlobalData::MemberTryNum, true, Rule::List},
    {"finishedlevelnum", &GlobalData::FinishedLevelnum, true, Rule::Plain},
    {"towerfinishedlevelnum", &GlobalData::TowerFinishedLevelnum, true, Rule::Plain},
    {"havecompensate", &GlobalData::HaveCompensate, true, Rule::Compensation},
    {"consumetype", &GlobalData::ConsumeType, true, Rule::Plain},
    {"amusetype", &GlobalData::AmuseType, true, Rule::Plain},
    {"qvfreetype", &GlobalData::QvFreetype, true, Rule::Plain},
    {"UnitUnlockedState", &GlobalData::UnitUnlockedState, true, Rule::OwnedDigits},
    {"StatueUnlockedState", &GlobalData::StatueUnlockedState, true, Rule::OwnedDigits},
    {"battlenumlist", &GlobalData::GameModeBattlennummList, true, Rule::BattleCounters},
    {"SagaBeginStr", &GlobalData::SagaBeginStr, false, Rule::SagaDate},
    {"hasRodurivuTutorial", &GlobalData::hasRodurivuTutorial, false, Rule::Plain},
};
// Bought ids are stored apart, as an object after the fields.
constexpr const char* kSkusKey = "havePurchasedSku";

// Finds the row whose pointer has the same field type and names the same field. The setters depend
// on this, so a field passed to Set must have a row in kFields.
template <class T>
const char* KeyOf(T GlobalData::*member) {
    for (const Field& f : kFields)
        if (const auto* m = std::get_if<T GlobalData::*>(&f.member); m && *m == member) return f.key;
    return nullptr;
}

// Gives the value as the tree stores it: a list goes in as its joined text, the other types keep
// their own JSON form.
GlobalData::Json Stored(const GlobalData& record, const Member& member) {
    return std::visit(
        [&](auto field) -> GlobalData::Json {
            using T = std::decay_t<decltype(record.*field)>;
            if constexpr (std::is_same_v<T, std::vector<std::int32_t>>)
                return JoinList(record.*field);
            else
                return record.*field;
        },
        member);
}

}  // namespace

// The pointer is filled before Init, InitUpgrades and the load run, so a call of GD() made while
// the record is being built returns this same object instead of building a second one.
GlobalData& GlobalData::GD() {
    auto& held = Held();
    if (held) return *held;
    held = std::make_unique<GlobalData>();
    held->Init();
    CampaignData::InitUpgrades();
    // True also covers a player with no stored record, whose defaults are written and committed
    // here.
    if (held->Loadglobalkey()) held->Saveglobalkey(true);
    return *held;
}

// Changes not yet passed to Saveglobalkey are lost, and references obtained from GD() must not be
// used after this.
void GlobalData::Forget() { Held().reset(); }

// Builds the tree from the current field values, in table order. It must run before the load,
// which writes into this tree and at its end compares the stored keys with it.
void GlobalData::Init() {
    gjson = Json::object();
    for (const Field& f : kFields)
        if (f.inNewRecord) gjson[f.key] = Stored(*this, f.member);
    Json skus = Json::object();
    for (std::size_t n = 0; n < havePurchasedSku.size(); ++n) skus["sku" + std::to_string(n)] = havePurchasedSku[n];
    gjson[kSkusKey] = std::move(skus);
}

void GlobalData::Set(std::int32_t GlobalData::*field, std::int32_t value) {
    // The daily state is left alone (not even marked) when it does not change.
    if (field == &GlobalData::DailyVsState && DailyVsState == value) return;
    // Field and tree change together in each setter; changing a field directly would leave the old
    // value in the text that is saved.
    this->*field = value;
    const char* member = KeyOf(field);
    assert(member);
    gjson[member] = value;
    isDirty = true;
}

void GlobalData::Set(std::string GlobalData::*field, std::string value) {
    const char* member = KeyOf(field);
    assert(member);
    // Copied into the tree first, because the next line moves the value away.
    gjson[member] = value;
    this->*field = std::move(value);
    isDirty = true;
}

void GlobalData::Set(bool GlobalData::*field, bool value) {
    this->*field = value;
    const char* member = KeyOf(field);
    assert(member);
    gjson[member] = value;
    isDirty = true;
}

void GlobalData::Set(std::vector<std::int32_t> GlobalData::*list, std::vector<std::int32_t> values) {
    const char* member = KeyOf(list);
    assert(member);
    // The text is made while the values are still here; the next line moves them into the field.
    gjson[member] = JoinList(values);
    this->*list = std::move(values);
    isDirty = true;
}

// Changes only the vector. Until Saveglobalkey joins the list again, the tree, and so ToString(),
// still shows the old text.
void GlobalData::SetGArr(std::vector<std::int32_t> GlobalData::*list, std::int32_t index, std::int32_t value) {
    auto& values = this->*list;
    if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return;
    values[static_cast<std::size_t>(index)] = value;
    isDirty = true;  // the member text follows at the next save
}

bool GlobalData::AddPurchasedSku(std::int32_t id) {
    if (HasPurchasedSku(id)) return false;
    havePurchasedSku.push_back(id);
    Json& skus = gjson[kSkusKey];
    if (!skus.is_object()) skus = Json::object();
    // The number is the id's place in the list, so the keys have no gaps: the third id is stored
    // as "sku2". The loader stops at the first gap and would miss whatever came after one.
    skus["sku" + std::to_string(havePurchasedSku.size() - 1)] = id;
    isDirty = true;
    return true;
}

bool GlobalData::HasPurchasedSku(std::int32_t id) const {
    return std::find(havePurchasedSku.begin(), havePurchasedSku.end(), id) != havePurchasedSku.end();
}

// Lays the stored values over the defaults that Init put in place, so a value that is absent or
// does not fit its rule leaves the default standing. The result says whether the store should get
// the completed record.
bool GlobalData::Loadglobalkey() {
    using namespace saved_json;
    auto* prefs = GamePrefs::store();
    if (!prefs || !prefs->hasKey(kKey)) return true;
    std::string why = prefs->holdsText(kKey) ? "not a JSON object" : "not a text";
    const Json stored = prefs->holdsText(kKey) ? platform::parseRecordJson<Json>(prefs->getString(kKey), &why) : Json();
    if (!stored.is_object()) {
        // Never write the defaults over the only copy of the player's record.
        std::string error;
        const std::string aside = platform::keepBrokenRecordAside(*prefs, kKey, &error, GamePrefs::sealedStore());
        engine::logger("progress")->warn("{}: the saved record does not read ({}); kept as \"{}\", starting afresh{}{}",
                                         kKey, why, aside, error.empty() ? "" : ": ", error);
        return true;
    }
    bool rewrite = false;
    // The table order matters here. "vipid" has to be read before "havecompensate" is derived from
    // it, and "finishedlevelnum" before the saga date is asked for.
    for (const Field& f : kFields) {
        const Json* v = Find(stored, f.key);
        switch (f.rule) {
            case Rule::Plain:
            case Rule::Required:
            case Rule::Compensation:
            case Rule::SagaDate:
                if (v)
                    std::visit(
                        [&](auto field) {
                            using T = std::decay_t<decltype(this->*field)>;
                            // The field's own type picks the conversion. A list has no branch
                            // here, as the table gives lists a rule of their own.
                            if constexpr (std::is_same_v<T, std::int32_t>) Set(field, Int(*v));
                            else if constexpr (std::is_same_v<T, std::string>) Set(field, Text(*v));
                            else if constexpr (std::is_same_v<T, bool>) Set(field, Bool(*v));
                        },
                        f.member);
                else if (f.rule == Rule::Required)
                    rewrite = true;
                break;
            case Rule::List: {
                const auto list = std::get<std::vector<std::int32_t> GlobalData::*>(f.member);
                if (!v) {
                    rewrite = true;
                } else if (auto parsed = ParseList(Text(*v))) {
                    // The list takes the length of the stored text, not that of the default, and
                    // SetGArr checks its index against that length. A text that does not parse
                    // leaves the default list and asks for no rewrite.
                    Set(list, std::move(*parsed));
                }
                break;
            }
            case Rule::LevelStars: {
                const auto field = std::get<std::string GlobalData::*>(f.member);
                if (v) {
                    Set(field, Text(*v));
                    break;
                }
                std::string stars = this->*field;
                // The level is limited to the length of the star text, so the loop cannot run past
                // its end. With the default 36 places, level 7 gives seven "2" followed by 29 "0",
                // and level 50 fills all 36.
                const auto reached =
                    std::clamp<std::int32_t>(CampaignData::level(), 0, static_cast<std::int32_t>(stars.size()));
                for (std::int32_t i = 0; i < reached; ++i) stars[static_cast<std::size_t>(i)] = '2';
                Set(field, std::move(stars));
                rewrite = true;
                break;
            }
            case Rule::BattleCounters:
                if (!v) {
                    rewrite = true;
                } else if (const std::string text = Text(*v); text.size() >= 6) {
                    // A text under six characters is ignored: the default counters stay in field
                    // and tree, and the load asks for no rewrite on its account.
                    Set(std::get<std::string GlobalData::*>(f.member), text);
                }
                break;
            case Rule::OwnedDigits: {
                // A member that is not a text counts as absent: the default digits stay and
                // replace it at the rewrite.
                if (!v || !v->is_string()) {
                    rewrite = true;
                    break;
                }
                std::string text = v->get<std::string>();
                // Only lengthens: a text of 40 digits gains 11 zeros, while one longer than the
                // constant is kept whole. The new digits reach the store with the next save.
                if (text.size() < kStoredTextLength) text.resize(kStoredTextLength, '0');
                Set(std::get<std::string GlobalData::*>(f.member), std::move(text));
                break;
            }
        }
        // Applies only when the key is absent and the field still has its default of -1. A VIP
        // level of 0 gives 1, a level of 3 gives 0; a stored value is never replaced.
        if (f.rule == Rule::Compensation && HaveCompensate < 0 && !v) {
            Set(&GlobalData::HaveCompensate, Vipid <= 0 ? 1 : 0);
            rewrite = true;
        }
        // An absent date and a stored empty one are treated alike. Without the installed function
        // the date stays empty, and the next load tries again.
        if (f.rule == Rule::SagaDate && SagaBeginStr.empty() && sagaBeginDate) {
            Set(&GlobalData::SagaBeginStr, sagaBeginDate(FinishedLevelnum));
            rewrite = true;
        }
    }
    if (const Json* skus = Find(stored, kSkusKey); skus && skus->is_object()) {
        // Every recorded id, up to the first gap: a bought product must never be forgotten.
        for (std::int32_t n = 0; n < kMaxSkuMembers; ++n) {
            const Json* id = Find(*skus, ("sku" + std::to_string(n)).c_str());
            if (!id) break;
            // Adding the ids one by one also closes up repeats: stored 5, 5, 8 become "sku0" = 5
            // and "sku1" = 8.
            AddPurchasedSku(Int(*id));
        }
    }
    // Members this build does not know (written by a newer one) are kept.
    for (auto it = stored.begin(); it != stored.end(); ++it)
        if (!gjson.contains(it.key())) gjson[it.key()] = it.value();
    return rewrite;
}

// Puts the text into the store, and commits only when asked. With false a caller can stage this
// record beside others and land them in one commit, as the granting of a purchase does.
void GlobalData::Saveglobalkey(bool save) {
    auto* prefs = GamePrefs::store();
    // SetGArr leaves the joined texts behind, so they are made anew here. This comes before the
    // check for a store, so the tree is brought up to date even without one.
    if (isDirty)
        for (const Field& f : kFields)
            if (f.rule == Rule::List) gjson[f.key] = Stored(*this, f.member);
    if (!prefs) return;
    prefs->setString(kKey, gjson.dump());
    if (save) Commit(kKey);
}

// Splits the counters at "#", changes one and joins them again with the same number of parts. With
// "0#3#0", game type 1 and 2 added, the result is "0#5#0".
void GlobalData::AddedBattleNum(GameType gametype, std::int32_t addednum) {
    std::vector<std::string> parts;
    const std::string& text = GameModeBattlennummList;
    for (std::size_t start = 0;;) {
        const std::size_t hash = text.find('#', start);
        parts.push_back(text.substr(start, hash == std::string::npos ? std::string::npos : hash - start));
        if (hash == std::string::npos) break;
        start = hash + 1;
    }
    const auto i = static_cast<std::size_t>(gametype);
    // A game type without a counter of its own changes no number; the text is then put back as it
    // was.
    if (static_cast<std::int32_t>(gametype) >= 0 && i < parts.size()) {
        std::int32_t n = 0;
        const std::string& part = parts[i];
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
        // A counter that is not wholly a number starts again from 0 instead of keeping a half-read
        // value.
        if (ec != std::errc() || end != part.data() + part.size()) n = 0;
        // Added in 64 bits, because two large 32-bit numbers could overflow.
        parts[i] = std::to_string(static_cast<std::int64_t>(n) + addednum);
    }
    std::string joined;
    for (std::size_t k = 0; k < parts.size(); ++k) joined += (k ? "#" : "") + parts[k];
    Set(&GlobalData::GameModeBattlennummList, joined);
    engine::logger("progress")->info("battle counters: {}", joined);
}

// Reads the points from the rules of the mode; the record is neither used nor changed.
std::int32_t GlobalData::GetAddedBattlePoints(GameType gametype, std::int32_t levelid, std::int32_t difficulty) {
    return Modes().Rules(gametype).points.For(levelid, difficulty);
}

// --- the ownership digits, as CampaignData offers them

namespace {
// A position outside the text and a character that is no digit both read as 0, so a short or odd
// text gives locked kinds instead of an error.
std::int32_t DigitAt(const std::string& text, std::int32_t position) {
    if (position < 0 || static_cast<std::size_t>(position) >= text.size()) return 0;
    const char c = text[static_cast<std::size_t>(position)];
    return c >= '0' && c <= '9' ? c - '0' : 0;
}

// The text with the digit at `position`, lengthened with "0" as needed.
std::string WithDigit(std::string text, std::size_t position, std::int32_t num) {
    // With "09", position 3 and num 5 the text first becomes "0900", then "0905". The callers make
    // sure that num is 0 to 9, since a larger one would not give a digit.
    if (text.size() <= position) text.resize(position + 1, '0');
    text[position] = static_cast<char>('0' + num);
    return text;
}
}  // namespace

// A developer build answers before the record is touched, so the stored digits neither matter nor
// change there.
std::int32_t CampaignData::GetUnitUnlockedState(UnitType unittype) {
    if (UnitTableServices::Current().isDeveloperBuild()) return kOwned;
    return DigitAt(GlobalData::GD().UnitUnlockedState, static_cast<std::int32_t>(unittype));
}

void CampaignData::UpdateUnitUnlockedState(UnitType unittype, std::int32_t num) {
    const auto n = static_cast<std::int32_t>(unittype);
    // Checked before anything is changed: a refused value leaves record, lock data and store
    // alone.
    if (num < 0 || num > 9 || n < 0) return;
    GlobalData& record = GlobalData::GD();
    record.Set(&GlobalData::UnitUnlockedState, WithDigit(record.UnitUnlockedState, static_cast<std::size_t>(n), num));
    // The tower's record stays owned whatever is saved for it.
    if (unittype != UnitType::Tower) {
        // The unit's lock data holds the same state, so it follows the digit at once; a unit
        // without such data is passed over.
        if (UnitLockData* lock = UnitLockData::GetUnitConfData(unittype)) lock->isUnlock = num;
    }
    Save();
}

// Refers into the live record: it shows later changes and ends with Forget().
const std::string& CampaignData::UnitUnlockedState() { return GlobalData::GD().UnitUnlockedState; }

std::int32_t CampaignData::GetStatueUnlockedState(StatueType statuetype) {
    if (UnitTableServices::Current().isDeveloperBuild()) return kOwned;
    return DigitAt(GlobalData::GD().StatueUnlockedState, static_cast<std::int32_t>(statuetype));
}

// Works like the method for units, but there is no separate lock data to keep in step.
void CampaignData::UpdateStatueUnlockedState(StatueType statuetype, std::int32_t num) {
    const auto n = static_cast<std::int32_t>(statuetype);
    // NONE is no kind; every real kind gets its digit, the text lengthened as for units.
    if (num < 0 || num > 9 || n < 0 || statuetype == StatueType::NONE) return;
    GlobalData& record = GlobalData::GD();
    record.Set(&GlobalData::StatueUnlockedState,
               WithDigit(record.StatueUnlockedState, static_cast<std::size_t>(n), num));
    Save();
}

}  // namespace ardenfall
