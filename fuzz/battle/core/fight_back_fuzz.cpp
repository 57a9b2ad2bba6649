// Replay records come from outside (downloaded, shared by friends). Whatever the bytes,
// reading must not crash, must give the same verdict every time, must keep an accepted
// record inside the limits, and the record written back must read to the same record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "battle/core/match/fight_back_read.h"
#include "services/qv_callback.h"

namespace {

using namespace ardenfall;

void Check(bool ok) {
    if (!ok) std::abort();
}

void CheckLimits(const FightBack& r, const FightBackLimits& limits) {
    Check(r.teamid == 1 || r.teamid == -1);
    Check(r.levelMode >= 0 && r.levelMode <= 6);
    Check(r.map >= 0 && r.map <= 2);
    Check(r.version == QvCallback::onlineVesion);
    Check(r.fightTime.empty() || ParseFightTime(r.fightTime));
    Check(r.gameTime >= 0 && r.gameTime <= limits.maxGameTime);
    Check(r.p1.is_object() && r.p2.is_object() && r.fightData.is_object());
    for (const auto& [key, list] : r.fightData.items()) {
        Check(list.is_array() && !list.empty() && list.size() <= limits.maxCommandsPerFrame);
        for (const auto& text : list) Check(text.is_string() && ReadFrameCommand(text.get<std::string>()).command);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every bad input logs a line; at fuzzing speed that is only noise.
    static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FightBackLimits limits;
    limits.maxTextBytes = 1 << 16;

    const FightBackRead first = ReadFightBack(text, limits);
    const FightBackRead second = ReadFightBack(text, limits);
    Check(first.record.has_value() == second.record.has_value());
    Check(first.problem == second.problem && first.refusedCommands == second.refusedCommands);
    Check(first.record.has_value() != !first.problem.empty());
    if (!first.record) return 0;
    CheckLimits(*first.record, limits);
    Check(first.record->ToJson() == second.record->ToJson());

    // Stored again and read back, nothing more is dropped.
    const FightBackRead again = ReadFightBack(first.record->ToText(), limits);
    Check(again.record && again.refusedCommands == 0 && again.record->ToJson() == first.record->ToJson());
    return 0;
}
