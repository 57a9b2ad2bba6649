/*
 * Holds the gem balance and passes each change on to the save record and the shown count. Gifts go
 * through GiveGems, which GiveGemsOnce and GenerateGems build on, and charges go through
 * SpendGems. These load the record before they touch the balance and save after changing it. The
 * two JSON methods move the balance into and out of the record.
 */
#include "progress/gem_controller.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "platform/prefs/game_prefs.h"
#include "progress/shop_data.h"
#include "progress/shop_presenter.h"

namespace ardenfall {
namespace {

auto Logger() { return engine::logger("shop"); }

}  // namespace

bool GemController::GiveGems(std::int32_t amount, const std::string& analyticsEventName, bool hasAnimation,
                             engine::Object* origin) {
    // Read the record first: a gift that lands before it would be replaced by the stored balance.
    ShopSaveData::Load();
    // Zero is turned away quietly; only a negative amount is logged.
    if (amount <= 0) {
        if (amount < 0) Logger()->warn("a gift of {} gems ({}) refused: charges go through SpendGems", amount,
                                       analyticsEventName);
        return false;
    }
    // Subtracting from the maximum cannot overflow because `amount` is positive here, while adding
    // first could. A gift of 100 is refused once the balance is above 2147483547.
    if (gems_ > std::numeric_limits<std::int32_t>::max() - amount) {
        Logger()->warn("a gift of {} gems ({}) refused: the balance {} would overflow", amount, analyticsEventName, gems_);
        return false;
    }
    const std::int32_t before = gems_;
    gems_ += amount;
    // Raised after the balance has changed and before the save, so listeners already read the new
    // value from Gems.
    GainedGems.invoke();
    ShopSaveData::Save();
    // Just one branch runs, since the flight takes the shown count from `before` to the new
    // balance and an increment on top would count the gift twice.
    if (hasAnimation && engine::World::currentOrNull()) ShopAnimations::GiveGemsAnimation(origin, before, gems_);
    else ShopPresenter::IncrementGemsToDisplay(amount);
    return true;
}

bool GemController::GiveGemsOnce(const std::string& paidKey, std::int32_t amount, const std::string& analyticsEventName,
                                 bool hasAnimation) {
    auto* prefs = GamePrefs::store();
    if (!prefs) {
        Logger()->warn("the one-off reward \"{}\" waits: there is no store to mark it paid in", paidKey);
        return false;
    }
    if (prefs->getInt(paidKey) != 0) return false;
    ShopSaveData::Load();
    // Must be in place before GiveGems, which saves by itself. If the gems were committed ahead of
    // the paid mark, a stop in between would let the reward be paid again.
    GamePrefs::OneCommit together;
    if (!GiveGems(amount, analyticsEventName, hasAnimation)) return false;
    // Marked only after the gift went through, so a refused amount leaves the reward open for a
    // later try.
    prefs->setInt(paidKey, 1);
    (void)prefs->save();
    return true;
}

bool GemController::SpendGems(std::int32_t amount) {
    ShopSaveData::Load();
    // With a balance of 50, spending 50 passes and 51 is refused.
    if (amount < 0 || amount > gems_) {
        Logger()->warn("spending {} gems refused: the balance is {}", amount, gems_);
        return false;
    }
    // A price of 0 succeeds without a save or a display update.
    if (amount == 0) return true;
    gems_ -= amount;
    ShopPresenter::SyncGems();
    ShopSaveData::Save();
    return true;
}

std::int32_t GemController::GenerateGems(GameType gametype, std::int32_t levelid, std::int32_t levelFinishTime,
                                         Difficulty difficulty, bool IsFirst) {
    ShopSaveData::Load();
    const std::int32_t reward = ShopData::GetLevelRewardGems(gametype, levelid, levelFinishTime, difficulty, IsFirst);
    // GiveGems runs without animation, so the shown count jumps first and the flight is only for
    // show: with 200 gems and a reward of 30 the count goes to 230 while the flight runs from 0 to
    // 30. A reward of 0 starts no flight.
    if (GiveGems(reward, "Gems") && engine::World::currentOrNull()) ShopAnimations::GiveGemsAnimation(nullptr, 0, reward);
    return reward;
}

void GemController::WriteGemsToJson(nlohmann::ordered_json& itemsJson) { itemsJson["gems"] = gems_; }

void GemController::LoadGemsFromJson(const nlohmann::ordered_json& itemsJson) {
    auto it = itemsJson.find("gems");
    // A record without the entry leaves the balance as it is.
    if (it == itemsJson.end()) return;
    if (!it->is_number()) {
        Logger()->warn("the saved gems are not a number; the balance stays {}", gems_);
        return;
    }
    // Read as a double so that fractions and oversized numbers are accepted: 12.9 becomes 12 and
    // 3000000000 becomes 2147483647. The clamp has to come before the cast, which is undefined for
    // values outside the integer's range.
    const double stored = std::trunc(it->get<double>());
    gems_ = static_cast<std::int32_t>(std::clamp<double>(stored, std::numeric_limits<std::int32_t>::min(),
                                                         std::numeric_limits<std::int32_t>::max()));
}

void GemController::Reset() {
    gems_ = 0;
    // Listeners are dropped too, so screens must subscribe again after a reset.
    GainedGems.clear();
}

}  // namespace ardenfall
