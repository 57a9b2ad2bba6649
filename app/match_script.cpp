/*
 * Feeds scripted commands into a running match and records how far the match has come. Open parses
 * the script into commands_, sorted by frame, and puts a lambda into the static
 * MatchManager::onLogicFrameDone, which notes each finished logic frame and, with a log, its state
 * hash. AfterFrame is meant to be called once per engine frame and moves next_ over the commands
 * whose logic frame has been reached. The destructor takes the lambda out again.
 */
#include "app/match_script.h"

#include <algorithm>
#include <cinttypes>
#include <fstream>
#include <sstream>

#include "battle/control/game_controller.h"
#include "battle/core/battle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_state_hash.h"
#include "online/match_config.h"

namespace ardenfall {

namespace {

// The player id of a seat of the other team, "" when the seats are not known.
std::string OtherSidePlayer(std::int32_t localTeam) {
    // Seats are tried from 0 up and the first one on another team wins, so with two opponents the
    // one in the lower seat is named. Unknown seats are skipped.
    const MatchConfig& c = MatchConfig::instance();
    for (std::int32_t seat = 0; seat < 4; ++seat)
        if (const SeatSide* side = c.SideOfSeat(seat); side && side->team != localTeam) return side->playerId;
    return {};
}

}  // namespace

engine::Result<std::vector<ScriptedCommand>> ReadMatchScript(const std::string& text) {
    std::vector<ScriptedCommand> out;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream fields(line.substr(first));
        // Read wide and checked against the range before the cast, so the narrowing to 32 bits
        // cannot change the value.
        long long frame = -1;
        if (!(fields >> frame) || frame < 1 || frame > 1'000'000)
            return engine::fail("line " + std::to_string(number) + ": a logic frame from 1 comes first");
        std::string rest;
        std::getline(fields, rest);
        ScriptedCommand entry;
        entry.frame = static_cast<std::int32_t>(frame);
        const auto start = rest.find_first_not_of(" \t");
        const std::string body = start == std::string::npos ? std::string() : rest.substr(start);
        // "120 say hello there" gives frame 120, the word "say" and "hello there" from after().
        // For a plain command the word is just the start of the JSON and matches none of the forms
        // below.
        const auto word = body.substr(0, body.find_first_of(" \t\r"));
        const auto after = [&] {
            const auto at = body.find_first_not_of(" \t", word.size());
            std::string tail = at == std::string::npos ? std::string() : body.substr(at);
            while (!tail.empty() && (tail.back() == '\r' || tail.back() == ' ')) tail.pop_back();
            return tail;
        };
        if (word == "surrender") {
            entry.kind = ScriptedCommand::Kind::Surrender;
            if (!after().empty()) return engine::fail("line " + std::to_string(number) + ": surrender takes nothing");
        } else if (word == "say") {
            entry.kind = ScriptedCommand::Kind::Say;
            entry.text = after();
            if (entry.text.empty()) return engine::fail("line " + std::to_string(number) + ": say needs a text");
        } else {
            if (word == "forge") entry.kind = ScriptedCommand::Kind::Forge;
            // With exceptions off, bad JSON comes back as a discarded value. A frame number with
            // nothing behind it and a misspelt word such as "surender" both end in the error
            // below.
            entry.command = nlohmann::json::parse(word == "forge" ? after() : rest, nullptr, false);
            if (entry.command.is_discarded() || !entry.command.is_object())
                return engine::fail("line " + std::to_string(number) + ": the command is not a JSON object");
        }
        out.push_back(std::move(entry));
    }
    // AfterFrame stops at the first command that is not due, so the order must be ascending. Being
    // stable, the sort keeps commands of the same frame in file order.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return out;
}

MatchScript::~MatchScript() {
    // The hook captures this object and writes to its log, so it has to go before either does. The
    // slot is static and holds one hook, so two scripts cannot be in use at once.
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
    // Installed even without a script or a log, because the headless loop reads lastFrame() for
    // its --logic-frames limit. A failed Open returns before this point and leaves the hook unset.
    MatchManager::onLogicFrameDone = [this](std::int32_t frame) {
        // Frames outside a match are ignored, so lastFrame_ keeps its value after the match is
        // over.
        if (!MatchManager::instance().IsOnMatch()) return;
        lastFrame_ = frame;
        if (!log_) return;
        lastHash_ = MatchStateHash();
        std::fprintf(log_, "%" PRId32 " %016" PRIx64 "\n", frame, lastHash_);
    };
    return {};
}

void MatchScript::AfterFrame() {
    // Nothing is consumed until a match has started, so commands wait through the menus and
    // loading.
    if (next_ >= commands_.size()) return;
    MatchManager& match = MatchManager::instance();
    if (!match.IsOnMatch() || !match.isStart) return;
    // One engine frame may cover several logic frames, so whatever has become due is sent. With
    // commands at 10, 12 and 15 and the match at frame 12, the first two go out and the third
    // waits.
    while (next_ < commands_.size() && commands_[next_].frame <= match.FrameId()) {
        const ScriptedCommand& c = commands_[next_++];
        switch (c.kind) {
            case ScriptedCommand::Kind::Command: match.SendFrameData(c.command); break;
            case ScriptedCommand::Kind::Say: MatchConfig::instance().SendMessage(c.text); break;
            case ScriptedCommand::Kind::Forge: {
                // Sent as text, so nothing of the sender's own is filled in.
                nlohmann::json forged = c.command;
                // Sides are 1 and -1, so the sign change names the other one. These fields
                // overwrite whatever the script gave, on a copy that leaves the stored command as
                // it was.
                forged["Team"] = -match.teamId;
                forged["playerid"] = OtherSidePlayer(match.teamId);
                forged["teamPlayerId"] = match.playerId;
                match.SendFrameData(forged.dump());
                break;
            }
            case ScriptedCommand::Kind::Surrender:
                if (GameController* gc = GameController::Instance; gc && !gc->HasEnded()) {
                    // Noted before the match is left, because the headless loop builds its result
                    // line from both values: the winner is the negated side.
                    surrenderedAt_ = match.FrameId();
                    surrenderedTeam_ = match.teamId;
                    gc->MatchQuit();
                    return;  // the battle is being left
                }
                break;
        }
    }
}

}  // namespace ardenfall
