/*
 * Chooses whom the healer treats by weighing one ally per call against the current patient, using
 * integer health shares. UpdateTarget first drops a patient that no longer qualifies, then lets
 * WouldHeal judge the ally drawn from the side's list, which may be the healer itself.
 */
#include "battle/kinds/lusemi/lusemi_ai.h"

#include <cstdint>
#include <cstdlib>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace ardenfall {

namespace {

using FixedPoint::Q64;
// Score of an empty place: worse than any patient.
constexpr std::int64_t kNoTargetScore = std::int64_t{2147483647} * 10;

}  // namespace

void LusemiAi::Update() {
    if (!unit || !BattleIsSetUp()) return;
    UnitAi::Update();
}

// With 50 of 200 health this is 838860800 / 819200 = 1024, a quarter of 4096. A maximum of zero or
// less gives 0 instead of a division by zero.
std::int64_t LusemiAi::HealthShare(const Unit& u) {
    const std::int64_t whole = Q64(u.MaxHealth());
    if (whole <= 0) return 0;
    const auto health = static_cast<std::int64_t>(static_cast<double>(u.health) * 16777216.0);
    return health / whole;
}

bool LusemiAi::IsWounded(const Unit& u) const { return Q64(u.health) != Q64(u.MaxHealth()); }

bool LusemiAi::CanAttack(const Unit* t, const Unit* u) {
    if (!t || !u || !u->team || t->team != u->team) return false;
    if (!(Q64(t->health) < Q64(t->MaxHealth()))) return false;
    if (NeedsToRunAway()) return false;
    return std::llabs(Q64(t->Position().x) - Q64(u->Position().x)) < Q64(u->attackRange);
}

bool LusemiAi::WouldHeal(const Unit* c) {
    if (!unit || !c || c->IsDead() || c->IsGarrisoned() || c->type == UnitType::STATUE) return false;
    if (!(Q64(unit->attackRange) > std::llabs(Q64(c->Position().x) - Q64(unit->Position().x)))) return false;
    if (!IsWounded(*c)) return false;
    const std::int64_t a = target ? HealthShare(*target) * 10 : kNoTargetScore;
    // The 12 against 10 keeps the healer from flitting between similar patients: one at 2457 (60
    // %) yields only to a share of 2047 or less. Outside that range any lower share wins.
    const std::int64_t b = !target || InAgroRange(target, unit) ? 12 : 10;
    return HealthShare(*c) * b < a;
}

void LusemiAi::UpdateTarget() {
    if (!unit) return;
    Team* own = unit->team;
    if (target && (target->IsDead() || target->IsGarrisoned() || target->team != own || !IsWounded(*target))) {
        target = nullptr;
    }
    if (!own || own->units.empty()) return;
    // The empty list was turned away above, so the remainder below never divides by zero. With 5
    // units, frame 12 weighs index 2.
    const std::size_t n = own->units.size();
    // In a match every device weighs the same ally: the frame id picks it. Offline the engine's
    // generator does, leaving the match source to what decides a match.
    const std::size_t index = MatchManager::instance().isOnMatch
                                  ? static_cast<std::size_t>(Battle::Current().frameid) % n
                                  : static_cast<std::size_t>(engine::currentRandom().range(0, static_cast<int>(n)));
    Unit* candidate = own->units[index];
    if (WouldHeal(candidate)) target = candidate;
}

}  // namespace ardenfall
