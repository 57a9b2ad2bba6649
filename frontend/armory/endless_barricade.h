#pragma once
// The endless nights' barricade, bought in the armory with one upgrade point: the point, the
// barricade, the run's 500 gold and the achievement are saved in one commit, so a stop in the
// middle never leaves the point spent and the barricade missing.
#include <cstdint>

namespace ardenfall {

class EndlessBarricade {
public:
    static constexpr const char* kHasBarricadeKey = "endlessGhouls_hasBarricade";
    static constexpr const char* kGoldKey = "endlessGhouls_gold";
    static constexpr std::int32_t kStartGold = 500;
    static constexpr std::int32_t kGoldWithBarricade = 500;

    static bool HasBarricade();
    // The run's gold (500 before the run has stored any).
    static std::int32_t Gold();
    // False, nothing changed, when the run has its barricade or there is no point to spend;
    // the interface sound says which way it went.
    static bool Buy();
};

}  // namespace ardenfall
