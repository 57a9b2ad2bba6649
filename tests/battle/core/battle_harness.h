#pragma once
// The game's headless battle (battle/control/battle_simulation.h) as the tests drive it: its
// battle runs for the wrapper's whole life, so a test reads the match, the sides and the
// lists directly, and the process's caches are emptied before and after it, as for every
// test battle.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "battle/control/battle_simulation.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/reset_registry.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "progress/skin_shop_controller.h"
#include "second_process.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/pools.h"
#include "unit_fixture.h"

namespace ardenfall::testing_support {

using ardenfall::BattleOutcome;
using ardenfall::BattleScript;

inline std::string Command(int handType, int team, std::initializer_list<std::pair<const char*, int>> keys) {
    return ScriptCommand(handType, team, keys);
}

inline BattleScript MakeScript(std::uint32_t seed, int unitsPerSide) { return MakeBattleScript(seed, unitsPerSide); }

// Per-frame hashes as lines "H <hex>", for comparing with a second process's output.
inline std::string HashLines(const std::vector<std::uint64_t>& hashes) {
    std::string out;
    char line[32];
    for (std::uint64_t h : hashes) {
        std::snprintf(line, sizeof line, "H %016llx\n", static_cast<unsigned long long>(h));
        out += line;
    }
    return out;
}

// The "H " lines of a process's output (gtest's own lines dropped).
inline std::string HashLinesIn(const std::string& output) {
    std::string only;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        if (output.compare(start, 2, "H ") == 0) only.append(output, start, end - start).push_back('\n');
        start = end + 1;
    }
    return only;
}

// The process-wide caches a test battle starts and ends without.
class EmptyProcessCaches {
public:
    EmptyProcessCaches() { Empty(); }
    ~EmptyProcessCaches() {
        Empty();
        AA::SyncLoadType = 1;
        Pools::templateSource = nullptr;
        platform::SkeletonRenderer::setDataSource(nullptr);
    }
    EmptyProcessCaches(const EmptyProcessCaches&) = delete;
    EmptyProcessCaches& operator=(const EmptyProcessCaches&) = delete;

private:
    static void Empty() {
        MatchHandle::commandReader = nullptr;
        FromServer::instance().destroy();
        engine::ResetAll();
    }
};

inline ardenfall::BattleSimulation::Options HeadlessOptions(BattleMode mode, std::uint32_t seed, int unitsPerSide) {
    ardenfall::BattleSimulation::Options options;
    options.match = mode == BattleMode::Match;
    options.seed = seed;
    options.unitsPerSide = unitsPerSide;
    return options;
}

class HeadlessBattle : private EmptyProcessCaches, public ardenfall::BattleSimulation {
public:
    HeadlessBattle(BattleMode mode, std::uint32_t seed, int unitsPerSide = 12)
        : HeadlessBattle(HeadlessOptions(mode, seed, unitsPerSide)) {}
    explicit HeadlessBattle(const Options& options) : ardenfall::BattleSimulation(options), running_(*this) {}

private:
    Scope running_;
};

}  // namespace ardenfall::testing_support
