#include "platform/log/log_setup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "engine/core/log.h"
#include "platform/log/secret.h"
#include "platform/owner_only.h"

namespace platform {
namespace {

std::mutex secretsMutex;
std::vector<std::string>& secrets() {
    static std::vector<std::string> list;
    return list;
}

// Passes each line on to the real sinks with every registered secret replaced.
class ScrubbingSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit ScrubbingSink(std::vector<spdlog::sink_ptr> sinks) : sinks_(std::move(sinks)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        std::string scrubbed;
        bool changed = false;
        {
            std::lock_guard lock(secretsMutex);
            for (const std::string& secret : secrets()) {
                std::string_view payload = changed ? std::string_view(scrubbed)
                                                   : std::string_view(msg.payload.data(), msg.payload.size());
                if (payload.find(secret) == std::string_view::npos) continue;
                std::string next;
                std::size_t from = 0, at;
                while ((at = payload.find(secret, from)) != std::string_view::npos) {
                    next.append(payload.substr(from, at - from));
                    next.append(kRedacted);
                    from = at + secret.size();
                }
                next.append(payload.substr(from));
                scrubbed = std::move(next);
                changed = true;
            }
        }
        if (!changed) {
            for (auto& sink : sinks_)
                if (sink->should_log(msg.level)) sink->log(msg);
            return;
        }
        spdlog::details::log_msg copy(msg);
        copy.payload = spdlog::string_view_t(scrubbed.data(), scrubbed.size());
        for (auto& sink : sinks_)
            if (sink->should_log(copy.level)) sink->log(copy);
    }
    void flush_() override {
        for (auto& sink : sinks_) sink->flush();
    }
    void set_pattern_(const std::string& pattern) override {
        for (auto& sink : sinks_) sink->set_pattern(pattern);
    }
    void set_formatter_(std::unique_ptr<spdlog::formatter> formatter) override {
        for (auto& sink : sinks_) sink->set_formatter(formatter->clone());
    }

private:
    std::vector<spdlog::sink_ptr> sinks_;
};

// The rotating log file. Unlike spdlog's own it checks every write and flush, and says once on
// stderr when the file cannot take lines (a full disk), since nothing else would: the log
// itself is what is failing. It says so again after the file has worked in between.
class LogFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    LogFileSink(std::string file, std::size_t maxBytes, std::size_t count)
        : file_(std::move(file)), maxBytes_(maxBytes), count_(count) {
        // The log's folder is made on first use, as the settings name it. The log tells what
        // the player did and holds their ids: theirs alone, like the saved data (the folder
        // made for it, every file it opens, rotated ones left open by an older build).
        const std::filesystem::path parent = std::filesystem::path(file_).parent_path();
        if (!parent.empty()) (void)createOwnerOnlyFolders(parent);
        for (std::size_t n = 1; n <= count_; ++n)
            narrowToOwner(spdlog::sinks::rotating_file_sink_mt::calc_filename(file_, n));
        open("ab");
        if (!out_) spdlog::throw_spdlog_ex("cannot open " + file_, errno);
        std::fseek(out_, 0, SEEK_END);
        const long at = std::ftell(out_);
        size_ = at > 0 ? static_cast<std::size_t>(at) : 0;
    }
    ~LogFileSink() override {
        if (out_) std::fclose(out_);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        if (size_ + line.size() > maxBytes_ && size_ > 0) rotate();
        if (!out_) return;
        if (std::fwrite(line.data(), 1, line.size(), out_) != line.size()) return failed(errno);
        size_ += line.size();
    }
    void flush_() override {
        if (!out_) return;
        if (std::fflush(out_) != 0) return failed(errno);
        failing_ = false;
    }

private:
    void open(const char* mode) {
        out_ = std::fopen(file_.c_str(), mode);
        struct stat info {};
        regular_ = out_ && ::fstat(::fileno(out_), &info) == 0 && S_ISREG(info.st_mode);
        if (regular_) ::fchmod(::fileno(out_), 0600);
    }
    // ardenfall.log -> ardenfall.1.log -> ... as spdlog names them. Only a regular file is
    // rotated: a device or pipe given as the log file is never renamed.
    void rotate() {
        if (!regular_) return;
        std::fclose(out_);
        out_ = nullptr;
        std::error_code ec;
        for (std::size_t i = count_; i > 0; --i) {
            const std::string from = spdlog::sinks::rotating_file_sink_mt::calc_filename(file_, i - 1);
            if (std::filesystem::exists(from, ec))
                std::filesystem::rename(from, spdlog::sinks::rotating_file_sink_mt::calc_filename(file_, i), ec);
        }
        open("wb");
        size_ = 0;
        if (!out_) failed(errno);
    }
    void failed(int error) {
        if (failing_) return;
        failing_ = true;
        std::fprintf(stderr, "ardenfall: log file %s cannot be written (%s); its lines are lost until it can\n",
                     file_.c_str(), std::strerror(error));
    }

    std::string file_;
    std::size_t maxBytes_, count_;
    std::FILE* out_ = nullptr;
    std::size_t size_ = 0;
    bool regular_ = false;
    bool failing_ = false;
};

Result<spdlog::level::level_enum> parseLevel(const std::string& name) {
    auto level = spdlog::level::from_str(name);
    // from_str answers "off" for anything it does not know.
    if (level == spdlog::level::off && name != "off") return fail("unknown log level \"" + name + "\"");
    return level;
}

}  // namespace

void registerSecretForRedaction(const std::string& secret) {
    if (secret.empty()) return;
    std::lock_guard lock(secretsMutex);
    for (const auto& known : secrets())
        if (known == secret) return;
    secrets().push_back(secret);
}

Status configureLogging(const LogSettings& settings, std::vector<spdlog::sink_ptr> extraSinks) {
    auto level = parseLevel(settings.level);
    if (!level.ok()) return fail("logging: " + level.error());
    std::map<std::string, spdlog::level::level_enum> levels;
    for (const auto& [name, text] : settings.levels) {
        auto sub = parseLevel(text);
        if (!sub.ok()) return fail("logging." + name + ": " + sub.error());
        levels[name] = sub.value();
    }

    std::vector<spdlog::sink_ptr> sinks = std::move(extraSinks);
    if (settings.console) sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    if (!settings.file.empty()) {
        try {
            sinks.push_back(std::make_shared<LogFileSink>(settings.file, settings.fileMaxBytes, settings.fileCount));
        } catch (const spdlog::spdlog_ex& e) {
            return fail("logging: cannot open log file " + settings.file + ": " + e.what());
        }
    }
    auto scrubber = std::make_shared<ScrubbingSink>(std::move(sinks));
    scrubber->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%n] [%l] %v");

    auto base = std::make_shared<spdlog::logger>("ardenfall", scrubber);
    base->set_level(level.value());
    // Loggers made before now (engine::logger copies the default's sinks) move over too.
    spdlog::apply_all([&](const std::shared_ptr<spdlog::logger>& logger) {
        logger->sinks().assign(1, scrubber);
        logger->set_level(level.value());
    });
    spdlog::set_default_logger(base);
    for (const auto& [name, sub] : levels) engine::logger(name)->set_level(sub);
    spdlog::flush_on(spdlog::level::warn);
    return {};
}

}  // namespace platform
