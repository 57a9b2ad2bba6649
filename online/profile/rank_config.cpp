/*
 * Turns ladder scores into tiers, stars, display text and battle results from one constant tier
 * table, and keeps the player's claims and progress as JSON in the preferences. The score
 * functions are static and read the table directly, while the spell slot count also needs the
 * reward tables that Instance() fills. A battle result takes its K factor from the player's own
 * tier, so moving a tier boundary changes results as well as the text shown. Loading happens once,
 * inside Instance(), and saving writes the whole record again.
 */
#include "online/profile/rank_config.h"

#include <cmath>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "platform/json/json.h"
#include "platform/prefs/broken_record.h"
#include "platform/prefs/game_prefs.h"
#include "progress/saved_json.h"
#include "texts/lang_special.h"

namespace ardenfall {

namespace {

auto Logger() { return engine::logger("online"); }

// start is the lowest score of the tier, k its Elo factor and perStar the points that make one
// star.
struct Tier {
    Rank rank;
    const char* chineseName;
    std::int32_t start, k, perStar;
};
// Rows must stand in Rank order, since TierOf indexes by the enum value, and their starts must
// ascend, since ScoreToRank stops at the first start above the score.
constexpr Tier kTiers[kRankCount] = {
    {Rank::BRONZE, "\u9752\u94dc", 0, 64, 60},    {Rank::SILVER, "\u767d\u94f6", 300, 48, 100},
    {Rank::ELITE, "\u7cbe\u82f1", 800, 32, 100},  {Rank::MASTER, "\u5927\u5e08", 1300, 32, 100},
    {Rank::KING, "\u738b\u8005", 1800, 24, 80},   {Rank::LEGEND, "\u4f20\u5947", 2200, 16, 60},
};
const Tier& TierOf(Rank rank) { return kTiers[static_cast<std::int32_t>(rank)]; }

// The float as the shortest decimal that reads back to it (0.1f is written 0.1).
double Shortest(float value) {
    // A plain cast to double would put 0.1f into the record as 0.10000000149011612.
    const platform::Json j = platform::floatToJson(value);
    return j.is_number() ? j.get<double>() : 0.0;
}

// A player who has reached SILVER never falls below its first score.
constexpr std::int32_t kSilverFloor = 300;

// A function-local static is built on the first call, so the slot is usable however early it is
// asked for.
std::unique_ptr<RankConfig>& Slot() {
    static std::unique_ptr<RankConfig> instance;
    return instance;
}

const engine::ResetRegistrar resetEntry("RankConfig", &RankConfig::Reset);

}  // namespace

RankConfig& RankConfig::Instance() {
    auto& slot = Slot();
    if (!slot) {
        // The constructor is private, so std::make_unique cannot reach it. The slot is filled
        // before Load, so a nested Instance() call would find this object and not build a second
        // one.
        slot.reset(new RankConfig());
        RankRewardList::Init();
        MatchAchievementReward::Init();
        slot->Load();
    }
    return *slot;
}

// References obtained from Instance() dangle after this. The next Instance() call builds a new
// object and reads the stored record again.
void RankConfig::Reset() { Slot().reset(); }

void RankConfig::Init() {
    for (const Tier& t : kTiers) {
        KValue[t.rank] = t.k;
        RankScore[t.rank] = t.start;
        RankDen[t.rank] = t.perStar;
    }
}

void RankConfig::Load() {
    // The claim lists are appended to, not replaced, so a second pass would double every claim.
    if (isLoad) return;
    // Each type gets an entry up front, so ToJson writes all of them even when the record lacks
    // some.
    for (AchievementType type : MatchAchievementReward::kTypes) maxAchievement[type] = 0.0f;
    auto* prefs = GamePrefs::store();
    if (prefs && prefs->hasKey(kKey)) {
        std::string why = "not a text";
        const auto tree =
            prefs->holdsText(kKey) ? platform::parseRecordJson<nlohmann::ordered_json>(prefs->getString(kKey), &why)
                                   : nlohmann::ordered_json();
        if (!tree.is_object()) {
            // Replacing it silently would make every claimed reward claimable again.
            const std::string aside = platform::keepBrokenRecordAside(*prefs, kKey);
            Logger()->warn("{} does not read ({}); kept as \"{}\", no claims or progress carried over", kKey, why, aside);
        } else {
            if (const auto* rewards = saved_json::Find(tree, "getRewardRecord"); rewards && rewards->is_array()) {
                for (const auto& n : *rewards)
                    if (n.is_number()) getRewardRecord.push_back(saved_json::Int(n));
            }
            if (const auto* claims = saved_json::Find(tree, "getAchievementRecord"); claims && claims->is_array()) {
                // Each entry is an array with the type first and its claimed thresholds after it:
                // [2, 30, 60] means 30 and 60 are claimed for type 2. Entries of an unknown type
                // are skipped.
                for (const auto& entry : *claims) {
                    if (!entry.is_array() || entry.empty() || !entry[0].is_number()) continue;
                    const auto type = MatchAchievementReward::TypeFromInt(saved_json::Int(entry[0]));
                    if (!type) continue;
                    auto& list = getAchievementRecord[*type];
                    for (std::size_t i = 1; i < entry.size(); ++i)
                        if (entry[i].is_number()) list.push_back(saved_json::Int(entry[i]));
                }
            }
            if (const auto* progress = saved_json::Find(tree, "maxAchievement"); progress && progress->is_array()) {
                for (const auto& entry : *progress) {
                    const auto* type = saved_json::Find(entry, "type");
                    if (!type || !type->is_number()) continue;
                    const auto kind = MatchAchievementReward::TypeFromInt(saved_json::Int(*type));
                    if (!kind) continue;
                    const auto* max = saved_json::Find(entry, "max");
                    // Progress is taken as a whole number, so 12.7 reads as 12. A missing "max"
                    // reads as 0.
                    maxAchievement[*kind] = max ? std::trunc(saved_json::Float(*max)) : 0.0f;
                }
            }
        }
    }
    Init();
    isLoad = true;
}

std::string RankConfig::ToJson() const {
    using J = nlohmann::ordered_json;
    J claims = J::array();
    for (const auto& [type, thresholds] : getAchievementRecord) {
        // J::array makes this a one-element array on every compiler; a plain braced value may come
        // out as a bare number.
        J entry = J::array({static_cast<std::int32_t>(type)});
        for (std::int32_t n : thresholds) entry.push_back(n);
        claims.push_back(std::move(entry));
    }
    J progress = J::array();
    for (const auto& [type, max] : maxAchievement)
        progress.push_back({{"type", static_cast<std::int32_t>(type)}, {"max", Shortest(max)}});
    J tree = {{"getRewardRecord", getRewardRecord}, {"getAchievementRecord", std::move(claims)},
              {"maxAchievement", std::move(progress)}};
    return tree.dump(-1, ' ', false, J::error_handler_t::replace);
}

void RankConfig::Save() {
    auto* prefs = GamePrefs::store();
    if (!prefs) return;
    prefs->setString(kKey, ToJson());
    if (platform::Status saved = GamePrefs::saveAll(); !saved.ok())
        Logger()->warn("saving {} failed, kept for the next save: {}", kKey, saved.error());
}

Rank RankConfig::ScoreToRank(std::int32_t score) {
    // Looks for the first tier that starts above the score and returns the one before it: 799 is
    // SILVER, 800 is ELITE. A negative score is BRONZE.
    for (std::int32_t i = 1; i < kRankCount; ++i)
        if (score < kTiers[i].start) return kTiers[i - 1].rank;
    return Rank::LEGEND;
}

std::int32_t RankConfig::StarNum(std::int32_t score) {
    const Tier& tier = TierOf(ScoreToRank(score));
    // A score of 1000 is ELITE, so (1000 - 800) / 100 + 1 gives 3 stars. The top tier has no upper
    // end, so its stars keep growing: 2500 gives 300 / 60 + 1 = 6.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(score) - tier.start) / tier.perStar + 1);
}

std::string RankConfig::ScoreToString(std::int32_t score) { return ScoreToString(score, LangSpecial::IsChinese()); }

std::string RankConfig::ScoreToString(std::int32_t score, bool chinese) {
    const Rank rank = ScoreToRank(score);
    const std::string stars = std::to_string(StarNum(score));
    if (chinese) return std::string(TierOf(rank).chineseName) + " " + stars + "\u661f";
    return std::string(to_string(rank)) + " " + stars + "star";
}

RankConfig::Settlement RankConfig::Settle(std::int32_t num1, std::int32_t num2, std::int32_t id, bool win,
                                          GameMode mode) {
    // Any id other than 1 counts as player 2.
    const std::int32_t mine = id == 1 ? num1 : num2;
    const std::int32_t other = id == 1 ? num2 : num1;
    // A battle in a created room leaves the ladder score as it was.
    if (mode == GameMode::WEBSOCKET_CREATE_ROOM) return {mine, 0};
    const float k = static_cast<float>(TierOf(ScoreToRank(mine)).k);
    const float difference = static_cast<float>(static_cast<std::int64_t>(mine) - other);
    // The expected result is 0.5 at equal scores and about 0.09 against an opponent 400 points
    // higher. At 1000 against 1000 the K factor is 32, so a win adds 16 and a loss takes 16.
    const float expected = 1.0f / (std::pow(10.0f, difference / -400.0f) + 1.0f);
    const float s = win ? 1.0f : 0.0f;
    // nearbyint in the default rounding mode: halves to even.
    const auto delta = static_cast<std::int32_t>(std::nearbyint((s - expected) * k));
    const std::int64_t result = static_cast<std::int64_t>(mine) + delta;
    // The score stops at 0 and the change is what was really lost: 10 points minus 32 ends at 0
    // with a change of -10.
    if (result <= 0) return {0, -mine};
    // At 310 a loss to an equal player costs 24, which would give 286; the result is held at 300
    // and the change is -10. A player already below 300 is not lifted by this.
    if (mine >= kSilverFloor && result < kSilverFloor) return {kSilverFloor, kSilverFloor - mine};
    return {static_cast<std::int32_t>(result), delta};
}

std::int32_t RankConfig::SettleAccounts(std::int32_t num1, std::int32_t num2, std::int32_t id, bool win) const {
    return Settle(num1, num2, id, win, MatchConfig::instance().gameMode).score;
}

std::int32_t RankConfig::SpellSlotsOf(std::int32_t score) {
    std::int32_t open = 0;
    for (std::int32_t threshold : RankRewardList::spellNum) {
        // Stopping here relies on ascending thresholds. A score of 800 passes 500 and 800 and
        // opens 2 slots; before the reward tables are filled the count is 0.
        if (threshold > score) break;
        ++open;
    }
    return open;
}

void RankConfig::SetSpellsNum() {
    Instance();  // the spell thresholds come with the ladder
    MatchData& profile = MatchData::Instance();
    // Only the profile in memory is changed; nothing is saved here.
    profile.spellsNum = SpellSlotsOf(profile.score);
}

}  // namespace ardenfall
