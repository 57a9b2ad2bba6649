/*
 * Finds or creates spdlog loggers by name, holding one lock across lookup and registration because
 * spdlog refuses a second logger of the same name.
 */
#include "engine/core/log.h"

#include <mutex>
#include <string>

#include <spdlog/spdlog.h>

namespace engine {

std::shared_ptr<spdlog::logger> logger(std::string_view subsystem) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::string name(subsystem);
    if (auto existing = spdlog::get(name)) return existing;
    auto base = spdlog::default_logger();
    auto created = std::make_shared<spdlog::logger>(name, base->sinks().begin(), base->sinks().end());
    // The level is copied once, at creation.
    created->set_level(base->level());
    spdlog::register_logger(created);
    return created;
}

}  // namespace engine
