/*
 * Two fighter spells built alike: the AI asks a shared test whether the front line is close to its
 * target, and the cast plays a rage sound at each fitting unit and may add one fighter if the
 * statue's skin grants it. The spear spell also arms a throw on each unit's AI. Neither cast
 * touches the damage and attack speed factors, which are plain fields of the spell.
 */
#include "battle/kinds/spells/rage_madness.h"

#include <cstdint>

#include "battle/kinds/raruzeze/raruzeze_ai.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

// 10 units in 1/4096.
constexpr std::int64_t kBoostReach = 40960;

std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }

// Taking the flag as a member pointer lets one null-checked test serve both spells.
bool HasSkinBonus(const Team* side, bool StatueSkin::*bonus) {
    return side && side->statueSkin && side->statueSkin->*bonus;
}

}  // namespace

// Only the x distance counts, in either direction: a front unit at 12 with its target at 4 gives
// 32768, under the reach of 40960, while a gap of exactly 10 units is refused. The front unit may
// be of any kind; the side just has to own at least one of the kind asked for.
bool FighterBoostWanted(const Team* side, UnitType kind) {
    if (!side || side->stance != Team::Stance::ATTACK) return false;
    if (side->NumberOfUnitsOfType(kind, 1) <= 0) return false;
    const Unit* front = side->mostForwardUnit;
    if (!front || !front->ai || !front->ai->target) return false;
    const std::int64_t dx = Q12(front->Position().x) - Q12(front->ai->target->Position().x);
    return (dx < 0 ? -dx : dx) < kBoostReach;
}

// ---------------------------------------------------------------- sword rage

float ZazevovaroRage::Cooldown() const { return CooldownDoubledBy(&StatueSkin::hasZazevovaroRageBonus); }

bool ZazevovaroRage::AiShouldCast(Team* side) const { return FighterBoostWanted(side, UnitType::ZAZEVOVARO); }

void ZazevovaroRage::Cast() {
    if (!team) return;
    for (Unit* u : team->units) {
        // The general rages too, although the AI's test counts only the plain kind.
        if (!u || (u->type != UnitType::ZAZEVOVARO && u->type != UnitType::ZAZEVOVARO_GENERAL)) continue;
        SoundManager::PlayRandomSound("Rage", u->Position(), 0.7f, true, 10, SoundManager::MIXER_GROUP::DEFAULT);
    }
    // Done after the loop, so that a unit joining the side cannot disturb the walk over its units.
    if (HasSkinBonus(team, &StatueSkin::hasZazevovaroRageBonus)) SpawnUnit(UnitType::ZAZEVOVARO);
}

void ZazevovaroRage::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<ZazevovaroRage>("ZazevovaroRage")
        .base<Spell>()
        .field("zazevovaroDamageIncrease", &ZazevovaroRage::zazevovaroDamageIncrease)
        .field("zazevovaroAttackSpeedIncrease", &ZazevovaroRage::zazevovaroAttackSpeedIncrease);
}

// ---------------------------------------------------------------- spear madness

float RaruzezeMadness::Cooldown() const { return CooldownDoubledBy(&StatueSkin::hasRaruzezeMadnessBonus); }

bool RaruzezeMadness::AiShouldCast(Team* side) const { return FighterBoostWanted(side, UnitType::RARUZEZE); }

void RaruzezeMadness::Cast() {
    // Played before the team test, so it is heard even when there is no side to act on.
    SoundManager::PlaySoundUserInterface("RaruzezeMadness", 1.0f);
    if (!team) return;
    for (Unit* u : team->units) {
        if (!u || u->type != UnitType::RARUZEZE) continue;
        SoundManager::PlayRandomSound("Rage", u->Position(), 0.5f, true, 10, SoundManager::MIXER_GROUP::DEFAULT);
        // A unit with no AI, or with another kind of AI, yields null here and keeps only the
        // sound.
        if (auto* ai = dynamic_cast<RaruzezeAi*>(u->ai.get())) ai->EnableASingleSpearThrow();
    }
    if (HasSkinBonus(team, &StatueSkin::hasRaruzezeMadnessBonus)) SpawnUnit(UnitType::RARUZEZE);
}

void RaruzezeMadness::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<RaruzezeMadness>("RaruzezeMadness")
        .base<Spell>()
        .field("raruzezeDamageIncrease", &RaruzezeMadness::raruzezeDamageIncrease)
        .field("raruzezeAttackSpeedIncrease", &RaruzezeMadness::raruzezeAttackSpeedIncrease);
}

void RegisterRageMadness() {
    ZazevovaroRage::registerComponents();
    RaruzezeMadness::registerComponents();
}

}  // namespace ardenfall
