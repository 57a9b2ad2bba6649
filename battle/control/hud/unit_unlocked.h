#pragma once
// The popup after a campaign win that presents, one at a time, the units the win unlocked.
// Its button shows the next one; after the last the battle is left.
//
// It sits on an object with its own canvas; each unit's panel is a widget named after the
// unit ("UnlockedArcher", "UnlockedCastleArcher", "UnlockedZazevovaro", "UnlockedRaruzeze",
// "UnlockedDorururu", "UnlockedGiant"), the button "Continue".
#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/fwd.h"

namespace ardenfall {

class UnitUnlocked : public engine::Component {
public:
    enum class UnitType : std::int32_t { ARCHER = 0, CASTLE_ARCHER = 1, ZAZEVOVARO = 2, RARUZEZE = 3, DORURURU = 4, GIANT = 5 };

    // Queued on the running battle and not shown yet, first in first out; they go with
    // the battle.
    static std::deque<UnitType> unitsToUnlock();
    static void AddUnitToUnlock(UnitType type);
    static void ClearUnitsToUnlock();

    // The "UnitUnlocked" scene component; idempotent.
    static void registerComponents();

    // Becomes the HUD's popup when the HUD has none.
    void awake() override;
    // Presents the first queued unit (and takes it off the queue); with nothing queued the
    // popup hides itself.
    void onEnable() override;
    // The next queued unit, or, with none left, leaves the battle.
    void Close();
    void BindWidgets();

    std::vector<engine::ui::Widget*> unlockedArcherStuff;
    std::vector<engine::ui::Widget*> unlockedRaruzezeStuff;
    std::vector<engine::ui::Widget*> unlockedDorururuStuff;
    std::vector<engine::ui::Widget*> unlockedGiantStuff;
    std::vector<engine::ui::Widget*> unlockedZazevovaroStuff;
    std::vector<engine::ui::Widget*> unlockedCastleArcherStuff;
    // The unit shown now (none before the first).
    std::int32_t shown = -1;

private:
    std::vector<engine::ui::Widget*>& StuffOf(UnitType type);
    bool bound_ = false;
};

}  // namespace ardenfall
