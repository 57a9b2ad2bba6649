#pragma once
// One capture of the log per test process, so test files that count log lines can share an
// executable: the first call makes it the default logger's only sink, at debug level, and every
// subsystem logger made after that writes to it. The ring keeps the last lines to look at; the
// counts never stop, so a test that counts lines still works after the ring has filled up.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/log.h"

namespace ardenfall::test {

class CountingSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    // Lines at info level and above, of every logger.
    std::size_t InfoAndAbove() {
        std::lock_guard<std::mutex> lock(mutex_);
        return infoAndAbove_;
    }
    // Lines of one logger, at any level.
    std::size_t OfLogger(const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = perLogger_.find(name);
        return it == perLogger_.end() ? 0 : it->second;
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (msg.level >= spdlog::level::info) ++infoAndAbove_;
        ++perLogger_[std::string(msg.logger_name.begin(), msg.logger_name.end())];
    }
    void flush_() override {}

private:
    std::size_t infoAndAbove_ = 0;
    std::map<std::string, std::size_t> perLogger_;
};

struct CapturedLog {
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> ring;
    std::shared_ptr<CountingSink> counts;
};

inline const CapturedLog& CapturedLogSinks() {
    static const CapturedLog captured = [] {
        CapturedLog c{std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512), std::make_shared<CountingSink>()};
        auto both = std::make_shared<spdlog::sinks::dist_sink_mt>();
        both->add_sink(c.ring);
        both->add_sink(c.counts);
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", both));
        spdlog::set_level(spdlog::level::debug);
        return c;
    }();
    return captured;
}

inline std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> LogCapture() { return CapturedLogSinks().ring; }

// The lines one subsystem's logger writes while this lives, whenever that logger was made.
class LoggerLines {
public:
    // The process's capture is set up first, so a logger made here feeds it too.
    explicit LoggerLines(const std::string& name)
        : logger_((CapturedLogSinks(), engine::logger(name))), counts_(std::make_shared<CountingSink>()) {
        logger_->sinks().push_back(counts_);
    }
    ~LoggerLines() {
        auto& sinks = logger_->sinks();
        for (auto it = sinks.begin(); it != sinks.end(); ++it)
            if (*it == counts_) {
                sinks.erase(it);
                break;
            }
    }
    LoggerLines(const LoggerLines&) = delete;
    LoggerLines& operator=(const LoggerLines&) = delete;
    std::size_t Count() { return counts_->OfLogger(logger_->name()); }

private:
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<CountingSink> counts_;
};
inline CountingSink& LogCounts() { return *CapturedLogSinks().counts; }

}  // namespace ardenfall::test
