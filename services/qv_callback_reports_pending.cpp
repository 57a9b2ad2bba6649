/*
 * Holds an empty ReportData body that ignores its arguments.
 */
#include "services/qv_callback.h"

namespace ardenfall {

void QvCallback::ReportData(std::int32_t, bool, std::int32_t, bool, const std::string&) {}

}  // namespace ardenfall
