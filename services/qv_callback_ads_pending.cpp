/*
 * Tells ad users by the stored ad scene, and leaves ClaimAdv with nothing to do.
 */
#include "services/qv_callback.h"
#include "services/user_data.h"

namespace ardenfall {

bool QvCallback::IsAdvUser() {
    if (IsBT() && !IsWeixin()) return false;
    return !UserData::AdvSceneid.empty() && UserData::AdvSceneid == "1095";
}

void QvCallback::ClaimAdv(int, int) {}

}  // namespace ardenfall
