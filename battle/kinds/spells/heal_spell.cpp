/*
 * Gives each non-statue unit of the casting side its own heal, staggered by its place in the list.
 * Cast records every unit as a Target and passes copies on, either to match actions that heal once
 * or to routines that keep sending beams. Time passes between the cast and a heal, so both paths
 * ask the Target whether its unit is still there before touching it.
 */
#include "battle/kinds/spells/heal_spell.h"

#include <algorithm>
#include <vector>

#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/wait.h"
#include "startup/cache/pools.h"
#include "startup/effects/scene_effects.h"

namespace ardenfall {

// The life token must be tested first, as the unit pointer may only be followed while it is true.
// The id then tells a reused pooled object from the unit that was meant.
bool HealSpell::Target::There() const {
    return alive && *alive && unit->id == id && unit->gameObject().activeSelf();
}

float HealSpell::Cooldown() const { return CooldownDoubledBy(&StatueSkin::hasMagicSpellsBonus); }

// The window widens with the index: unit 4 draws between 819 and 4096, plus 409, so about 0.3 to
// 1.1 s. The upper bound stops growing at 12288 (3 s) from unit 12 on.
std::int32_t HealSpell::MatchDelay(std::int32_t i) {
    return MatchHandle::Range(i * 4096 / 20, std::min(i * 1024, 12288)) + 409;
}

void HealSpell::Cast() {
    if (!team) return;
    std::vector<Unit*> units;
    for (Unit* u : team->units)
        if (u && u->type != UnitType::STATUE) units.push_back(u);
    const bool match = MatchManager::instance().isOnMatch;
    for (std::size_t n = 0; n < units.size(); ++n) {
        const auto i = static_cast<std::int32_t>(n);
        Target target{units[n], units[n]->id, units[n]->lifeToken()};
        if (match) {
            // Runs even after the spell has ended.
            MatchManager::instance().AddInvok(MatchDelay(i), [target] { SingleHeal(target); });
        } else {
            const float fi = static_cast<float>(i);
            // The same window as MatchDelay, in seconds.
            const float delay = MatchHandle::Range(0.05f * fi, std::min(0.25f * fi, 3.0f)) + 0.1f;
            startRoutine(RepeatingHeal(std::move(target), delay));
        }
    }
}

// The loop waits for its pause, not for the beam, which lands 0.5 s after it starts. Several beams
// can be on their way at once, and the health test doesn't count those yet to land.
engine::Routine HealSpell::RepeatingHeal(Target target, float delay) {
    if (!target.There() || target.unit->IsDead()) co_return;
    co_await engine::WaitSeconds{delay};
    float paused = 0.0f;
    while (target.There()) {
        if (target.unit->health >= target.unit->MaxHealth() || paused >= kMaxPauses) co_return;
        startRoutine(HealBeam(target, kBeamAmount));
        const float pause = MatchHandle::Range(0.1f, 0.5f);
        co_await engine::WaitSeconds{pause};
        paused += pause;
    }
}

engine::Routine HealSpell::HealBeam(Target target, std::int32_t amount) {
    ++beams_;
    ShowHeal(*target.unit);
    co_await engine::WaitSeconds{kBeamDelay};
    if (target.There() && !target.unit->IsDead() && amount > 0) target.unit->Heal(amount, true, false);
}

void HealSpell::SingleHeal(const Target& target) {
    if (!target.There()) return;
    ShowHeal(*target.unit);
    // A dead unit that is still there gets the effect but no health.
    if (!target.unit->IsDead()) target.unit->Heal(kBeamAmount, true, false);
}

void HealSpell::ShowHeal(Unit& unit) {
    engine::Object* effect = Pools::GetEffect("HealGlobal");
    if (!effect) return;
    effect->transform().setPosition(unit.Position());
    auto* follow = effect->getComponent<FollowUnit>();
    // A pooled effect may carry a follower from earlier use; it is aimed anew instead of adding a
    // second one.
    if (!follow) follow = &effect->addComponent<FollowUnit>();
    follow->unit = &unit;
    follow->offset = {0.0f, unit.GetHeight(), 0.0f};
}

void HealSpell::registerComponents() {
    engine::ComponentRegistry::instance().add<HealSpell>("HealSpell").base<Spell>();
}

}  // namespace ardenfall
