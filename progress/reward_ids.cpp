/*
 * Turns a reward number and an amount into changes of gems, stars, gold, trial counts or items.
 * The public calls check their input, open a ShopSaveData::OneCommit, stage the changes through
 * Apply or ApplyDaily and save once at the end. Those two call each other: a daily id leads to a
 * list, and the list's pairs go back to Apply one by one. Apply itself does not save, so new
 * callers must commit.
 */
#include "progress/reward_ids.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/core/log.h"
#include "progress/campaign_data.h"
#include "progress/gem_controller.h"
#include "progress/global_record.h"
#include "progress/inventory_controller.h"
#include "progress/shop_data.h"

namespace ardenfall {
namespace {

auto Logger() { return engine::logger("shop"); }

// Adds without overflow, stopping at the int32 maximum: 2147483600 plus 100 gives 2147483647. The
// check itself is only valid for amounts of 0 or more, which the callers ensure.
std::int32_t Added(std::int32_t value, std::int32_t amount) {
    return value > std::numeric_limits<std::int32_t>::max() - amount ? std::numeric_limits<std::int32_t>::max()
                                                                     : value + amount;
}

void AddToTrialCount(std::int32_t index, std::int32_t amount) {
    GlobalData& gd = GlobalData::GD();
    // An index beyond the stored counts is ignored, so a shorter array in the record does no harm.
    if (index < 0 || index >= static_cast<std::int32_t>(gd.MemberTryNum.size())) return;
    gd.SetGArr(&GlobalData::MemberTryNum, index, Added(gd.MemberTryNum[static_cast<std::size_t>(index)], amount));
}

// A whole decimal number, nothing around it; none otherwise.
std::optional<std::int32_t> Number(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters, spaces, a leading plus sign and values beyond int32 all fail: "12a"
    // gives no number, not 12.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

void RewardIds::Apply(std::int32_t payid, std::int32_t amount) {
    if (payid == 0 || (payid >= 701 && payid <= 709)) {
        GemController::GiveGems(amount, "Gems");
    } else if (payid == 1) {
        GlobalData& gd = GlobalData::GD();
        gd.Set(&GlobalData::Star, Added(gd.Star, amount));
    } else if (payid == 6) {
        GlobalData& gd = GlobalData::GD();
        gd.Set(&GlobalData::Gold, Added(gd.Gold, amount));
    } else if (payid >= 30 && payid <= 35) {
        AddToTrialCount(payid - 30, amount);
    } else if (payid == 36) {
        for (std::int32_t i = 2; i <= 5; ++i) AddToTrialCount(i, amount);
    } else if (payid >= 40 && payid <= 59) {
        InventoryController::GiveItem(InventoryController::GetItemFromSkillid(payid), amount);
    } else if (payid >= 800 && payid <= 899) {
        // The amount serves only as a flag here: 802 with amount 5 gives list 2 once, plus the
        // video gems.
        ApplyDaily(payid % 100, amount > 1);
    }
}

void RewardIds::ApplyDaily(std::int32_t dailyidx, bool videoflag) {
    if (dailyidx < 0 || dailyidx >= static_cast<std::int32_t>(DailyNum.size())) return;
    std::string_view list = DailyNum[static_cast<std::size_t>(dailyidx)];
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string_view pair = list.substr(0, comma);
        // The list is advanced before the pair is examined, so the skips below cannot loop
        // forever.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const std::size_t hash = pair.find('#');
        if (hash == std::string_view::npos) continue;
        const std::string_view idText = pair.substr(0, hash);
        std::string_view amountText = pair.substr(hash + 1);
        // Anything after a second # is dropped: "0#50#x" reads as 50 gems.
        amountText = amountText.substr(0, amountText.find('#'));
        const auto id = Number(idText);
        const auto amount = Number(amountText);
        if (!id || !amount) {
            Logger()->warn("daily list {}: the reward \"{}\" does not read; skipped", dailyidx, pair);
            continue;
        }
        // Nested daily lists are not followed: a list cannot give itself again.
        if (*amount > 0 && !(*id >= 800 && *id <= 899)) Apply(*id, *amount);
    }
    // Added once per claim, even if every pair in the list was skipped.
    if (videoflag) Apply(0, kVideoGems);
}

void RewardIds::Commit() {
    // The global record's save commits the staged gem record with it.
    CampaignData::Save();
}

void RewardIds::GivePayid(std::int32_t payid, std::int32_t amount) {
    if (amount > 0) GivePayidOfNoEffect(payid, amount);
}

void RewardIds::GivePayidOfNoEffect(std::int32_t payid, std::int32_t amount) {
    if (amount <= 0) {
        Logger()->warn("reward {} with amount {} refused: amounts must be above 0", payid, amount);
        return;
    }
    // Opened before Apply, so that everything the reward changes falls under the single commit
    // below.
    ShopSaveData::OneCommit together;
    Apply(payid, amount);
    together.CommitWith(&RewardIds::Commit);
}

void RewardIds::ClaimDaily(std::int32_t dailyidx, bool videoflag) {
    if (dailyidx < 0 || dailyidx >= static_cast<std::int32_t>(DailyNum.size())) return;
    ShopSaveData::OneCommit together;
    ApplyDaily(dailyidx, videoflag);
    together.CommitWith(&RewardIds::Commit);
}

}  // namespace ardenfall
