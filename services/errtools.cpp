#include "services/errtools.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace ardenfall {

void Errtools::ShowErrImportant(const std::string& msg) {
    auto* world = engine::World::currentOrNull();
    float t = world ? world->time().unscaledTime() : 0.0f;
    engine::logger("errors")->error("{} [important] {}", t, msg);
}

}  // namespace ardenfall
