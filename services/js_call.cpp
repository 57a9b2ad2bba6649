#include "services/js_call.h"

namespace ardenfall {

JSCall* JSCall::instance = nullptr;

}  // namespace ardenfall
