#pragma once
// A spell that does nothing to the battle: it only counts the steps it was given, so that
// the casting paths and the frame passes can be watched. Its template serves an item no
// store holds (kMarkerSpellItem).
#include <cstdint>

#include "battle/core/match/item_type.h"
#include "battle/core/spells/spell.h"

namespace ardenfall {

inline constexpr Item kMarkerSpellItem = static_cast<Item>(1000);

class MarkerSpell : public Spell {
public:
    std::int32_t starts = 0;
    std::int32_t updates = 0;
    std::int32_t lateUpdates = 0;
    std::int32_t fixedUpdates = 0;
    // Fixed steps seen before the start step (a spell made by a frame command gets one).
    std::int32_t fixedUpdatesBeforeStart = 0;

    // Markers that ended, in this process.
    static inline std::int32_t ended = 0;

    void start() override;
    void UpdateLogic() override;
    void LateUpdateLogic() override { ++lateUpdates; }
    void FxiedUpdateLogic() override;
    void onDestroy() override;

    static void registerComponents();
};

}  // namespace ardenfall
