#pragma once
// Where log lines go. Configured once at start-up, before the game's subsystems log:
// the default logger gets the sinks, and every subsystem logger (engine::logger(name))
// shares them, including those created before this call. Every sink sits behind a
// scrubber that replaces any registered secret with "[redacted]", so a secret that slips
// into a message still never reaches a console or file.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <spdlog/sinks/sink.h>

#include "platform/result.h"

namespace platform {

struct LogSettings {
    std::string level = "info";                 // trace, debug, info, warn, error, critical, off
    std::map<std::string, std::string> levels;  // per subsystem, e.g. {"net": "debug"}
    bool console = true;                        // colour lines to stderr
    std::string file;                           // rotating log file; "" = none
    std::size_t fileMaxBytes = 5u * 1024 * 1024;
    std::size_t fileCount = 3;
};

// Fails, leaving the previous set-up in place, on an unknown level name or a log file
// that cannot be opened.
Status configureLogging(const LogSettings& settings, std::vector<spdlog::sink_ptr> extraSinks = {});

// Scrubbed from every line of every logger from now on. Empty texts are ignored.
void registerSecretForRedaction(const std::string& secret);

}  // namespace platform
