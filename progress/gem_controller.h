#pragma once
// The gem balance, the store's one currency, saved in the record "items" with the
// inventory. Every gift, charge and level reward of the game ends here. Main thread only.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/core/battle_hooks.h"
#include "battle/core/level/level_type.h"
#include "engine/core/event.h"

namespace engine {
class Object;
}

namespace ardenfall {

class GemController {
public:
    static std::int32_t Gems() { return gems_; }

    // Adds `amount` and saves. An amount of 0 or less is refused (logged): prices are
    // charged with SpendGems, never with a negative gift. The reporting name has no
    // effect on the balance. Returns whether gems were added. With `hasAnimation` the shown
    // count follows a gem flight (from `origin`, null: the flight's own start) when a world
    // runs one; otherwise it jumps at once.
    static bool GiveGems(std::int32_t amount, const std::string& analyticsEventName = "Gems", bool hasAnimation = false,
                         engine::Object* origin = nullptr);
    // A reward paid once: unless the integer preference `paidKey` is set, gives `amount` as
    // GiveGems does and sets `paidKey` to 1, both in one commit (a failed commit keeps both
    // in memory for the next save). False, nothing given, when it was paid before, the
    // amount is refused or there is no store.
    static bool GiveGemsOnce(const std::string& paidKey, std::int32_t amount, const std::string& analyticsEventName,
                             bool hasAnimation);
    // Takes `amount` and saves; refused (logged, nothing changed) when it is negative or
    // more than the balance. Spending exactly the balance leaves 0.
    static bool SpendGems(std::int32_t amount);

    // Gives and returns the gems of a won level (ShopData::GetLevelRewardGems): the shown
    // count jumps, and a flight from 0 shows the reward without counting it again.
    static std::int32_t GenerateGems(GameType gametype, std::int32_t levelid, std::int32_t levelFinishTime,
                                     Difficulty difficulty, bool IsFirst);

    // The record's gem half.
    static void WriteGemsToJson(nlohmann::ordered_json& itemsJson);
    static void LoadGemsFromJson(const nlohmann::ordered_json& itemsJson);

    // Raised after every gift that changed the balance; screens refresh on it.
    static inline engine::Event<> GainedGems;

    static void Reset();

private:
    friend class ShopSaveData;
    friend class InventoryController;
    static inline std::int32_t gems_ = 0;
};

}  // namespace ardenfall
