#include "battle/core/units/unit.h"

#include <cstdint>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/selected_unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

namespace {
// Battle times are floats in seconds compared as 64-bit fixed point.
}  // namespace

float Unit::BLOCK_COOLDOWN = 0.5f;
std::string Unit::SLOT_ARROW = "Arrow1";
std::string Unit::SLOT_QUIVER = "Quiver1";
std::string Unit::SLOT_BAG = "bag";
std::string Unit::SLOT_WEAPON = "weapon";
std::string Unit::SLOT_HELMET = "helm";
std::string Unit::SLOT_GIANT_HELMET = "giant-helm";
float Unit::healthRegenPerSecondWhenUserControlled = 2.0f;
float Unit::healthRegenTimePeriod = 5.0f;

const std::vector<Unit::Type> Unit::formationOrder = {
    Type::ZAZEVOVARO_GENERAL, Type::GIANT, Type::MINION, Type::DERAROV, Type::RARUZEZE_DERAROV, Type::RARUZEZE,
    Type::KORUVES, Type::ZAZEVOVARO, Type::ZAZEVOVARO_ENDLESS_GHOULS, Type::ASHEN_GIANT, Type::ZOZODO,
    Type::ARCHER, Type::DORURURU, Type::LUSEMI, Type::MINER, Type::STATUE, Type::GIANT_BOSS, Type::GIANT_LEADER,
    Type::RARUZEZE_GOLD, Type::ZOMBIE, Type::ZOMBIE_RISER, Type::ZOMBIE_TANK, Type::ZOMBIE_THROWER,
    Type::ZOMBIE_RUNNER, Type::ZOMBIE_RISER_CRAWLER, Type::ZOMBIE_TUL, Type::ZOMBIE_LEADER,
    Type::ZOMBIE_TANK_LEADER,
};

const std::vector<Unit::Type> Unit::buyOrder = {
    Type::GIANT, Type::DORURURU, Type::RARUZEZE, Type::ZAZEVOVARO, Type::ARCHER, Type::MINER,
};

Unit::Unit() = default;
Unit::~Unit() = default;
Unit::Unit(const Unit& other) = default;

// ---------------------------------------------------------------- properties

std::int32_t Unit::RunPower() const {
    return FixedPoint::FloatToQ12(runPower) + extraRunPower * 4096;
}

// Through the object: the component's own accessor is out of line and this is read constantly.
engine::Vec3 Unit::Position() const { return gameObject().transform().position(); }
void Unit::Position(engine::Vec3 p) {
    engine::Transform& t = transform();
    // A top-level unit keeps the position as given: setting the one it has would only make
    // its whole figure work its placement out again (units held at a wall, every frame).
    if (!t.parent() && engine::sameBits(t.localPosition(), p)) {
        return;
    }
    t.setPosition(p);
}

bool Unit::IsDead() const { return FixedPoint::FloatToFix64(health) <= 0; }

void Unit::StartLife() {
    ++life;
    killedThisLife = false;
}

}  // namespace ardenfall
