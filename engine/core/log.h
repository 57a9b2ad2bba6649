#pragma once
// Per-subsystem loggers. Every logger shares the sinks of the default logger, so
// whoever configures logging at start-up (the platform layer) decides where lines go.
#include <memory>
#include <string_view>

#include <spdlog/logger.h>

namespace engine {

// The logger named `subsystem`, created on first use with the default logger's sinks.
std::shared_ptr<spdlog::logger> logger(std::string_view subsystem);

}  // namespace engine
