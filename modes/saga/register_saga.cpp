/*
 * Registers the saga's component types and fills two global hooks, each of them only when it is
 * still empty, so a hook set before this call is kept.
 */
#include "modes/saga/register_saga.h"

#include "modes/saga/missions_assets.h"
#include "modes/saga/missions_controller.h"
#include "modes/saga/saga_level.h"
#include "progress/global_record.h"
#include "services/qv_callback.h"

namespace ardenfall {

void RegisterSagaLevels() {
    SagaLevel::registerComponents();
    MissionsDataAsset::registerComponents();
    // The official date follows the clock while the host reports the network usable.
    if (!MissionsController::networkUsable) MissionsController::networkUsable = [] { return QvCallback::IsNetting(); };
    if (!GlobalData::sagaBeginDate)
        GlobalData::sagaBeginDate = [](std::int32_t finishedLevelnum) {
            // From 3 finished levels on, the default date is returned; below that it is worked out
            // from the current time.
            if (finishedLevelnum > 2) return MissionsController::DefaultBeginstr();
            const engine::DateTime now = MissionsController::clock ? MissionsController::clock() : engine::localNow();
            return MissionsController::GetWeeklyBegindate(now, -14);
        };
}

}  // namespace ardenfall
