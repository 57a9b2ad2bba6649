#pragma once
// Until the saga menu's own mission card arrives: the few parts of a card the map reads (its
// mission number, its canvas culled by the map scroll) and the saga progress the pop-ins ask.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace engine::ui {
class CanvasComponent;
}

namespace ardenfall {

class MissionsScroll;

class MissionCard : public engine::Component {
public:
    std::int32_t lvl = 0;
    MissionsScroll* missionsScroll = nullptr;
    engine::ui::CanvasComponent* canvas = nullptr;

    // Live cards in the order they were made: the menu's mission list.
    static std::vector<MissionCard*>& All();

    void awake() override;
    void fixedUpdate() override;
    void onDestroy() override;
    static void registerComponent();
};

// Saga progress as the map asks it; unset, nothing is completed and no crown is pending.
struct PendingSagaProgress {
    static inline std::function<bool(std::int32_t mission)> missionCompleted;
    static inline std::function<std::int32_t()> lastCompletedWithAnUnlockedCrown;
    static bool Completed(std::int32_t mission) { return missionCompleted && missionCompleted(mission); }
    static std::int32_t LastCrown() {
        return lastCompletedWithAnUnlockedCrown ? lastCompletedWithAnUnlockedCrown() : -1;
    }
};

}  // namespace ardenfall
