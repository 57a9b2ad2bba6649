/*
 * Describes the elemental kinds and gives the air and fire elementals their own start of life,
 * timing and blow. Both Init methods restore a stat from a saved copy before adjusting it, so
 * bonuses do not pile up when an object is used again. Both Hit methods raise hasHit at the start,
 * so a blow strikes once until that flag is lowered. Air looks its upgrade up at each blow, while
 * fire works it into attackDamage once per life.
 */
#include "battle/kinds/element/element_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/core/units/voltaic_charge.h"
#include "battle/kinds/projectiles/other_projectiles.h"
#include "battle/kinds/element/element_skin.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }
float FromQ12(std::int64_t v) { return static_cast<float>(static_cast<double>(v) / 4096.0); }

bool InList(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

std::int32_t SideDirection(const Unit& u) { return u.team ? u.team->direction : 0; }

}  // namespace

// ---------------------------------------------------------------- registration

void ElementAir::registerComponents() {
    engine::ComponentRegistry::instance().add<ElementAir>("ElementAir").base<Element>().field("shadow", &ElementAir::shadow);
}

void ElementFire::registerComponents() {
    engine::ComponentRegistry::instance().add<ElementFire>("ElementFire").base<Element>();
}

void RegisterElementKinds() {
    Element::registerComponents();
    ElementAir::registerComponents();
    ElementFire::registerComponents();
    ElementSkin::registerComponents();
    using T = UnitType;
    // Describe hands back the stored record, so the lines below keep adding to the same kinds. The
    // template name is simply the kind's own name.
    for (T kind : {T::ELEMENT_MINER, T::ELEMENT_EARTH, T::ELEMENT_FIRE, T::ELEMENT_WATER, T::ELEMENT_AIR, T::ELEMENT_TREE,
                   T::ELEMENT_LAVA, T::ELEMENT_HURRICANE, T::ELEMENT_CHROME, T::ELEMENT_SCORPION})
        Kinds::Describe(kind).templateName = std::string(to_string(kind));
    for (T kind : {T::ELEMENT_FIRE, T::ELEMENT_AIR}) Kinds::Describe(kind).With(KindTrait::NoBlockButton);
    Kinds::Describe(T::ELEMENT_FIRE).roleName = "火元素";
    Kinds::Describe(T::ELEMENT_AIR).roleName = "风元素";
    // Fire and air time every blow alike, whatever they play.
    Kinds::Describe(T::ELEMENT_FIRE).fixedHitTime = 1.2f;
    Kinds::Describe(T::ELEMENT_AIR).fixedHitTime = 2.0f;
    // Each entry ties one attack animation, by its exact name, to its hit time, so a renamed
    // animation needs its entry renamed too.
    Kinds::Describe(T::ELEMENT_MINER).hitTimes = {{"ElementMiner-Attack1", 0.6f}};
    Kinds::Describe(T::ELEMENT_EARTH).hitTimes = {{"Earth-Attack1", 1.1f}, {"Earth-Attack2", 1.2f}};
    Kinds::Describe(T::ELEMENT_WATER).hitTimes = {{"Water-Attack1", 0.8f}, {"Water-Attack2", 0.85f}};
    Kinds::Describe(T::ELEMENT_TREE).hitTimes = {{"Tree-Attack1", 1.25f}};
    Kinds::Describe(T::ELEMENT_LAVA).hitTimes = {{"Lava-Attack1", 0.95f}};
    Kinds::Describe(T::ELEMENT_HURRICANE).hitTimes = {{"Hurricane-Attack1", 0.8f}};
    Kinds::Describe(T::ELEMENT_CHROME).hitTimes = {{"Chrome-Attack1", 1.0f}, {"Chrome-Attack2", 1.0f}};
    Kinds::Describe(T::ELEMENT_SCORPION).hitTimes = {{"Scorpion-Attack1", 0.7f}};
}

// ---------------------------------------------------------------- air

void ElementAir::Init(Team* team_) {
    // A pooled elemental starts each life from its template's drag, so skins never compound.
    if (hasKeptOriginals) {
        runningDrag = originalRunningDrag;
    } else {
        // The first Init finds the template's own value and saves it; later ones restore from that
        // copy.
        originalRunningDrag = runningDrag;
        hasKeptOriginals = true;
    }
    // The skin is only known once the unit base has set it up.
    Element::Init(team_);
    // The "ballon" skin takes off two tenths in whole 1/4096 steps: a drag of 1 is 4096, loses 819
    // and ends at 3277, about 0.8.
    const std::int64_t b = Q12(runningDrag);
    runningDrag = FromQ12(WearsSkin("ballon") ? b - b * 2 / 10 : b);
}

void ElementAir::UpdateLogic() {
    Element::UpdateLogic();
    // The shadow is hidden only when a level is loaded and CanHide says yes. Without a level
    // CanHide is not asked.
    if (shadow) shadow->setActive(!(Battle::CurrentLevel() && CanHide()));
}

// The skin's 1.5 replaces the base speed; it is not multiplied with it.
float ElementAir::DetermineAttackSpeed() const { return WearsSkin("ballon") ? 1.5f : Unit::DetermineAttackSpeed(); }

std::int32_t ElementAir::AttackStateDuration() const {
    // Six tenths of the full animation, rounded down: a length of 33 gives 19. The product is
    // taken in 64 bits so that it cannot overflow.
    return static_cast<std::int32_t>(std::int64_t{unit_tracks::FullLength(*this, 0)} * 6 / 10);
}

void ElementAir::Hit() {
    if (hasHit) return;
    // Raised before the enemy is looked up, so a blow that finds nobody is spent as well.
    hasHit = true;
    Team* enemy = team ? team->enemyTeam : nullptr;
    if (!enemy) return;
    const std::int32_t most = WearsSkin("ballon") ? 2 : 1;
    const float damage = static_cast<float>(GetAttackDamage());
    for (Unit* target : FindTargets(Position(), attackRange, most, enemy, true, false)) {
        if (!target) continue;
        // A match calls the lightning directly, while outside one it is a routine that must be
        // started on this object.
        if (OnMatch()) {
            VoltaicCharge::MatchSummonLightning(target, this, damage, 0);
        } else {
            startRoutine(VoltaicCharge::SummonLightning(target, this, damage, 0));
        }
    }
}

bool ElementAir::IsAttacking(bool checkIfCloseToFinishing) const {
    // A match trusts the unit's state alone. Outside one, the attack lasts for a share of the
    // playing animation.
    if (OnMatch()) {
        const UnitStatus::UnitState s = unitStatus ? unitStatus->GetState(0) : UnitStatus::NONE;
        return s == UnitStatus::ATTACK || s == UnitStatus::ATTACK_SECEND || s == UnitStatus::ATTACK_WHILEBLOCK;
    }
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    if (!e || !InList(attackAnimations, e->name())) return false;
    // About 0.6 of the animation when asked for the close finish, otherwise about 0.65. For a
    // duration of 2 (8192) the limits are 4914 and 5324, or roughly 1.2 and 1.3.
    const std::int64_t k = checkIfCloseToFinishing ? 2457 : 2662;
    return Q12(e->animationTime()) < Q12(e->duration()) * k / 4096;
}

std::int32_t ElementAir::GetAttackDamage() const {
    if (type == Type::ELEMENT_AIR && OnMatch()) {
        const std::int64_t a = Q12(attackDamage);
        const std::int64_t level = MatchManager::instance().GetUpgradeLevel(kAttackUpgrade, SideDirection(*this), teamPlayerId);
        // Each level adds 819/4096 of the base, just under a fifth, and the sum is cut to a whole
        // number. Damage 50 at level 2 is 204800 + 2 * 40950 = 286700, which gives 69.
        return static_cast<std::int32_t>((a + level * (a * 819 / 4096)) / 4096);
    }
    const Battle* gc = Battle::Controlled();
    // Outside a match only the friendly team gets the upgrade, here in floats: 50 at level 2 gives
    // 70. Everyone else falls through to the plain damage.
    if (type == Type::ELEMENT_AIR && gc && team && team == gc->FriendlyTeam) {
        const auto level = static_cast<float>(Hooks().UpgradeLevel(kAttackUpgrade));
        return static_cast<std::int32_t>(std::floor(attackDamage + attackDamage * 0.2f * level));
    }
    return static_cast<std::int32_t>(std::floor(attackDamage));
}

// ---------------------------------------------------------------- fire

void ElementFire::Init(Team* team_) {
    if (hasKeptOriginals) {
        attackDamage = originalAttackDamage;
    } else {
        originalAttackDamage = attackDamage;
        hasKeptOriginals = true;
    }
    // Set ahead of the base Init because SideDirection reads it. Otherwise the upgrade would be
    // looked up for the side of the previous life, or for 0.
    team = team_;
    const std::int64_t level =
        MatchManager::instance().GetUpgradeLevel(kAttackUpgrade, SideDirection(*this), teamPlayerId);
    const std::int64_t a = Q12(attackDamage);
    // Each level adds a quarter of the base: damage 40 at level 2 is 163840 + 2 * 40960 = 245760,
    // which is 60.
    attackDamage = FromQ12(a + level * (a / 4));
    Element::Init(team_);
}

void ElementFire::Hit() {
    if (hasHit) return;
    SoundManager::PlayRandomSound("shootingfireSound", Position(), 1.0f, false, 128, SoundManager::MIXER_GROUP::DEFAULT);
    // The sound and the flag come before the search, so a throw without a target is still heard
    // and still used up.
    hasHit = true;
    Unit* target = FindTargetHit(attackRange, attackRangeSecondLine);
    if (!target || target->IsDead()) return;
    // Taken from the pool only once a living target is known, so no effect is fetched for nothing.
    engine::Object* shot = Pools::GetEffect("FireAttack");
    auto* tracker = shot ? shot->getComponent<Tracker>() : nullptr;
    if (!tracker) return;
    const engine::Vec3 at = Position();
    const float depth = skeletonAnimation ? skeletonAnimation->transform().position().z : at.z;
    // The launch height is added in 1/4096 units: from y 2 the shot starts at (8192 + 3276) /
    // 4096, about 2.8. Its depth is the figure's when there is one.
    shot->transform().setPosition({at.x, FromQ12(Q12(at.y) + kLaunchHeight), depth});
    const std::int32_t speed = WearsSkin("lava") ? FireElementAttack::LAVA_SPEED : FireElementAttack::SPEED;
    // The damage already contains the upgrade from Init, so none is added here.
    tracker->Init(target, speed, this, attackDamage);
}

}  // namespace ardenfall
