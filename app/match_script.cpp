#include "app/match_script.h"

#include <algorithm>
#include <cinttypes>
#include <fstream>
#include <sstream>

#include "battle/core/battle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"

namespace ardenfall {

engine::Result<std::vector<ScriptedCommand>> ReadMatchScript(const std::string& text) {
    std::vector<ScriptedCommand> out;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line.substr(first));
        long long frame = -1;
        if (!(fields >> frame) || frame < 1 || frame > 1'000'000)
            return engine::fail("line " + std::to_string(number) + ": a logic frame from 1 comes first");
        std::string rest;
        std::getline(fields, rest);
        nlohmann::json command = nlohmann::json::parse(rest, nullptr, false);
        if (command.is_discarded() || !command.is_object())
            return engine::fail("line " + std::to_string(number) + ": the command is not a JSON object");
        out.push_back({static_cast<std::int32_t>(frame), std::move(command)});
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return out;
}

MatchScript::~MatchScript() {
    MatchManager::onLogicFrameDone = nullptr;
    if (log_) std::fclose(log_);
}

engine::Status MatchScript::Open(const std::string& scriptPath, const std::string& hashLogPath) {
    if (!scriptPath.empty()) {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) return engine::fail("cannot read the script " + scriptPath);
        std::ostringstream text;
        text << in.rdbuf();
        auto read = ReadMatchScript(text.str());
        if (!read) return engine::fail(scriptPath + ": " + read.error());
        commands_ = std::move(*read);
    }
    if (!hashLogPath.empty()) {
        log_ = std::fopen(hashLogPath.c_str(), "w");
        if (!log_) return engine::fail("cannot write the hash log " + hashLogPath);
    }
    MatchManager::onLogicFrameDone = [this](std::int32_t frame) {
        if (!MatchManager::instance().IsOnMatch()) return;
        lastFrame_ = frame;
        if (!log_) return;
        lastHash_ = MatchStateHash();
        std::fprintf(log_, "%" PRId32 " %016" PRIx64 "\n", frame, lastHash_);
    };
    return {};
}

void MatchScript::AfterFrame() {
    if (next_ >= commands_.size()) return;
    MatchManager& match = MatchManager::instance();
    if (!match.IsOnMatch() || !match.isStart) return;
    while (next_ < commands_.size() && commands_[next_].frame <= match.FrameId()) {
        match.SendFrameData(commands_[next_].command);
        ++next_;
    }
}

}  // namespace ardenfall
