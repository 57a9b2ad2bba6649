#pragma once
// One capture of the log per test process, so test files that count log lines can share an
// executable: the first call makes it the default logger's only sink, at debug level, and every
// subsystem logger made after that writes to it.
#include <memory>

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

namespace ardenfall::test {

inline std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> LogCapture() {
    static auto sink = [] {
        auto s = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", s));
        spdlog::set_level(spdlog::level::debug);
        return s;
    }();
    return sink;
}

}  // namespace ardenfall::test
