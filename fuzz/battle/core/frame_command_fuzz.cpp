// Frame commands come from other devices. Whatever the bytes, reading must not crash, must
// give the same verdict every time, must keep an accepted command inside its ranges and
// read back the same once written, and applying it to a battle must not crash either.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <spdlog/spdlog.h>

#include "fuzz/battle/core/fuzz_battle.h"
#include "battle/control/game_controller.h"
#include "battle/core/match/frame_command.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/archer/archer.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace {

using namespace ardenfall;

using fuzzing::Check;

void CheckRanges(const FrameCommand& c, const FrameCommandLimits& limits) {
    Check(static_cast<int>(c.kind) >= 0 && static_cast<int>(c.kind) <= 7);
    Check(c.team == 1 || c.team == -1);
    Check(c.teamPlayerId == 1 || c.teamPlayerId == 2);
    if (c.unitType) Check(IsValidUnitType(*c.unitType));
    if (c.state) Check(*c.state >= 0 && *c.state <= 2);
    if (c.role) Check(*c.role >= 0 && *c.role <= limits.deselectRole);
    if (c.spellType) Check(*c.spellType >= 0 && *c.spellType <= limits.maxSpellItem);
    Check(std::fabs(c.positionX) < 524288.0f && std::fabs(c.positionY) < 524288.0f);  // v × 4096 fits 32 bits
    if (c.power) Check(*c.power >= 0.0f && *c.power <= 1.0f);
    if (c.drawPower) Check(*c.drawPower >= 0.0f && *c.drawPower <= 1.0f);
    if (c.aim) Check(std::fabs(*c.aim) <= 360.0f);
    if (c.facing) Check(*c.facing == 1 || *c.facing == -1);
    if (c.playerid) Check(c.playerid->size() <= limits.maxStringBytes);
}

// Two sides with a few units of the kinds the commands name most.
struct FuzzBattle : fuzzing::TwoSides {
    FuzzBattle() : TwoSides(true) {
        std::int32_t id = 0;
        for (Team* t : {friendly.get(), enemy.get()}) {
            for (UnitType kind : {UnitType::ZAZEVOVARO, UnitType::ARCHER, UnitType::GIANT, UnitType::RARUZEZE}) {
                Unit& u = kind == UnitType::ARCHER ? world.createObject("u").addComponent<Archer>()
                                                   : world.createObject("u").addComponent<Unit>();
                u.type = kind;
                u.id = id++;
                u.team = t;
                u.teamPlayerId = (id % 2) + 1;
                t->units.push_back(&u);
                (u.teamPlayerId == 1 ? t->unitsTeam1 : t->unitsTeam2).push_back(&u);
            }
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::QuietLogs();
    static FuzzBattle battle;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FrameCommandLimits limits;

    const auto first = ReadFrameCommand(text, limits);
    const auto second = ReadFrameCommand(text, limits);
    Check(first.command == second.command && first.problem == second.problem);
    Check(first.command.has_value() == first.problem.empty());
    // The replay path takes a parsed command exactly when the text path takes its text.
    if (text.size() <= limits.maxTextBytes) {
        const auto tree = nlohmann::json::parse(text, nullptr, false);
        if (!tree.is_discarded()) Check(ReadFrameCommandObject(tree, limits).command.has_value() == first.command.has_value());
    }
    if (first.command) {
        CheckRanges(*first.command, limits);
        // The replay path reads the parsed object to the same command.
        const auto replayed = ReadFrameCommandObject(nlohmann::json::parse(text), limits);
        Check(replayed.command == first.command);
        // Our own writer carries it unchanged to the other devices.
        Check(ReadFrameCommand(WriteFrameCommand(*first.command), limits).command == first.command);
    }
    MatchHandle::GameHandle(std::string(text));
    return 0;
}
