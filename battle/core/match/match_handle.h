#pragma once
// The battle's clock, its random source and the frame passes of the match loop.
// In a match, time and random numbers come from the match (identical on every device);
// otherwise from the engine.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/core/battle.h"
#include "battle/core/fwd.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

class MatchHandle {
public:
    // --- state of the running battle ---
    // Draws so far, 0 to 4095; reset only by MatchManager::Reply.
    static std::int32_t& RandomTimes() { return Battle::Current().RandomTimes; }
    static std::vector<Unit*>& dieUnit() { return Battle::Current().dieUnit; }
    static std::vector<LogicFrameListener*>& hudUnitButtons() { return Battle::Current().hudUnitButtons; }
    static std::vector<AnalogPhysics*>& analogPhysics() { return Battle::Current().analogPhysics; }
    static std::vector<Spell*>& spells() { return Battle::Current().spells; }
    // Non-zero while the physics pass steps the units, a new value each pass: what a unit
    // rule gathers once for the whole pass is kept under it.
    static std::uint64_t& unitFixedPass() { return Battle::Current().unitFixedPass; }

    // --- clock ---
    static float deltaTime();
    static float fixedDeltaTime();
    static float time();
    static std::int32_t IntTime();

    // --- random source ---
    // The fixed mixing function behind RandomByMatch; 1..4096 for ids 0..4095.
    static std::int32_t Random(std::int32_t id);
    // 0..4095 from the frame id and the draw counter; advances the counter.
    static std::int32_t RandomByMatch();
    // [min, max) (min when equal); offline the engine's generator.
    static std::int32_t Range(std::int32_t min, std::int32_t max);
    // A multiple of 1/4096 in [min, max) in a match; offline the engine's float range.
    static float Range(float min, float max);

    // --- frame passes ---
    static void RenderFrame();       // logic pass
    static void LateRenderFrame();   // late pass
    static void FixedRenderFrame();  // physics pass
    static void AnimationRenderFrame(float dt);
    static void AnimationRenderFrameMove(float factor);

    // Applies one frame command (frame_command_apply.cpp): a text from the relay, or a parsed
    // object from a replay (null is ignored). A command that does not read or that the
    // battle refuses is logged and changes nothing.
    static void GameHandle(const std::string& command);
    static void GameHandle(const nlohmann::json& command);
    static void GameHandle(const char* command) { GameHandle(std::string(command)); }
    // A relayed command stamped with its sender's seat: it drives the seat's side and team
    // player whatever its own "Team", "teamPlayerId" and "playerid" say, and a seat that plays
    // no side sends nothing that applies. When the text named another side, the command as
    // applied is written to `applied` (for the replay); otherwise `applied` is left alone.
    static void GameHandle(const std::string& command, std::int32_t seat, std::string* applied = nullptr);
    // Replaces the reader (tests that drive the loop with their own command language).
    static std::function<void(const std::string&)> commandReader;

    template <class T>
    static std::vector<T*> CopyList(const std::vector<T*>& list) {
        return list;
    }

    // Writes to the log only on the developer channels.
    static void DebugInfo(const std::string& text);
    static void DebugInfo(std::int64_t value);
    static void DebugInfo(bool flag);

private:
    static void SteerSelectedUnit(Unit* unit, std::int32_t player);
};

}  // namespace ardenfall
