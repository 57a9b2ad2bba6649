#pragma once
// One saved preference: a 32-bit integer, a 32-bit float or a text (sealed values
// are bytes carried as text).
#include <cstdint>
#include <string>
#include <variant>

namespace platform {

using PrefsValue = std::variant<std::int32_t, float, std::string>;

}  // namespace platform
