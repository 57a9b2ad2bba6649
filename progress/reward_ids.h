#pragma once
// Rewards named by a small number with an amount, as they arrive in text from configuration
// and the channel layer (daily lists, channel gifts):
//   0, 701..709  gems              1  stars            6  gold
//   30..35       one trial count   36 trial counts 2..5
//   40..59       the shop item with that skill id (GOLDEN_RARUZEZE when none has it)
//   800..899     the daily list number id mod 100 (with 100 video gems when the amount is above 1)
// Every other id gives nothing. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace ardenfall {

class RewardIds {
public:
    // Gives `amount` of the reward when it is above 0, else nothing at all (no save).
    static void GivePayid(std::int32_t payid, std::int32_t amount);
    // The same, always saving when the amount is valid (also for ids without effect). An
    // amount of 0 or less is refused (logged) and nothing is saved. What the reward gives
    // (gems, items, the global record) lands in one commit.
    static void GivePayidOfNoEffect(std::int32_t payid, std::int32_t amount);
    // Gives daily list `dailyidx` (pairs "id#amount" joined by ","; a pair without both
    // fields is skipped), with 100 gems more when `videoflag`; an index outside the lists
    // gives nothing. The whole list lands in one commit.
    static void ClaimDaily(std::int32_t dailyidx, bool videoflag);
    static void AddVideonum() {}

    // One text per day.
    static inline std::vector<std::string> DailyNum = {
        "0#50", "49#1", "41#1,42#1,0#20", "0#100", "49#1", "0#100", "0#100",
    };
    static constexpr std::int32_t kVideoGems = 100;

private:
    // Applies one reward without committing.
    static void Apply(std::int32_t payid, std::int32_t amount);
    static void ApplyDaily(std::int32_t dailyidx, bool videoflag);
    static void Commit();
};

}  // namespace ardenfall
