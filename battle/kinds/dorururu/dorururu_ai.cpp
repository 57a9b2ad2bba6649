/*
 * Thinks for the mage each step and answers how far it can reach. Update runs the base step first
 * and tries a summon afterwards, while the two range tests compare the horizontal gap with the
 * reach as fixed-point integers. NeedsToRunAway gates the summon and both tests, so a retreating
 * mage neither summons nor finds anyone in reach.
 */
#include "battle/kinds/dorururu/dorururu_ai.h"

#include <cstdint>
#include <cstdlib>

#include "battle/ai/melee_ai.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/dorururu/dorururu.h"

namespace ardenfall {

namespace {

using FixedPoint::Q32;
std::int64_t Trunc(double v) { return static_cast<std::int64_t>(v); }

std::int64_t XGap(const Unit& a, const Unit& b) { return std::llabs(Q32(a.Position().x) - Q32(b.Position().x)); }

}  // namespace

Dorururu* DorururuAi::Mage() const { return dynamic_cast<Dorururu*>(unit); }

void DorururuAi::Update() {
    // Only the battle's set-up is waited for: a mage turned to stone still thinks.
    if (!unit || !MeleeAi::BattleIsSetUp()) return;
    UnitAi::Update();
    // Tested after the base step, so a unit of another type still gets its ordinary thinking.
    if (unit->type != UnitType::DORURURU) return;
    Dorururu* mage = Mage();
    if (mage && mage->CanSummon() && ShouldCastSummon()) mage->CastSummon();
}

bool DorururuAi::ShouldCastSummon() {
    if (!unit || NeedsToRunAway()) return false;
    return unit->team && unit->team->stance != Team::Stance::GARRISON;
}

bool DorururuAi::InAgroRange(const Unit* t, const Unit* u) {
    if (!t || !u || NeedsToRunAway()) return false;
    return XGap(*t, *u) < Q32(u->attackRange);
}

float DorururuAi::AttackFromRange() {
    if (!unit) return 0.0f;
    const std::int64_t r = Trunc(static_cast<double>(unit->attackRange) * 256.0);
    const std::int64_t m = Trunc(static_cast<double>(unit->attackRangeMultiplier) * 256.0);
    // Three factors scaled by 256 make the product 16777216 times too large. Reach 10 with
    // multiplier 1 gives 2560 * 179 * 256 = 117309440, which is 6.9921875.
    std::int64_t v = r * 179 * m;
    if (target && target->type == UnitType::STATUE) v /= 2;
    return static_cast<float>(static_cast<double>(v) / 16777216.0);
}

bool DorururuAi::CanAttack(const Unit* t, const Unit* u) {
    if (!t || !u || NeedsToRunAway()) return false;
    if (u->IsBehindWall() || t->IsBehindWall()) return false;
    const float r = colInFormation == 1 ? u->attackRangeSecondLine : u->attackRange;
    return XGap(*t, *u) < Q32(r) * 4 / 5;
}

}  // namespace ardenfall
