#include "services/qv_callback.h"

namespace ardenfall {

std::string QvCallback::Channel = "";
std::int32_t QvCallback::onlineVesion = 31;
std::string QvCallback::platform = "Linux";

}  // namespace ardenfall
