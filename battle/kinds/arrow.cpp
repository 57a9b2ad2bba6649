#include "battle/kinds/arrow.h"

namespace ardenfall {

std::int32_t Arrow::shot = 0;

}  // namespace ardenfall
