/*
 * Writes one line to the "errors" log, stamped with the world's unscaled time, or 0 when no world
 * exists.
 */
#include "services/errtools.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace ardenfall {

void Errtools::ShowErrImportant(const std::string& msg) {
    auto* world = engine::World::currentOrNull();
    float t = world ? world->time().unscaledTime() : 0.0f;
    engine::logger("errors")->error("{}==== \u91cd\u8981\u9519\u8bef\u5fc5\u987b\u4fee\u6b63{}", t, msg);
}

}  // namespace ardenfall
