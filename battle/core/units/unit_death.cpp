// A unit's death: it leaves its side at once, plays its death, and its body either goes
// back to the pool after a delay or rises as an undead of a side. Delays are engine
// delayed calls offline and timed actions in a match, so every device removes and raises
// the same bodies in the same logic frame.
#include <algorithm>
#include <cstdint>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/selected_unit.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "startup/cache/memory_manager.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

// The running battle's match.
MatchManager& TheMatch() { return MatchManager::instance(); }
bool OnMatch() { return TheMatch().isOnMatch; }

// Steered by its own team player's stick, not by its AI or a general's command.
bool IsPlayerControlled(const Unit& u) {
    if (!u.team) return false;
    const Unit* selected = u.teamPlayerId == 1 ? u.team->unitSelected : u.team->unitSelected2;
    return selected == &u && !u.isInCommandSelectTarget && !u._shouldTeamController;
}

bool SkinsApply() { return TheMatch().CanUseSkin(1, 1); }

bool SkinRaisesDead(const Unit& u) {
    const Skin* skin = u.GetCurrentSkin();
    return skin && skin->hasSpawnDeadOnDeath;
}

// A random element, drawn from the match source in a match.
const std::string& RandomOf(const std::vector<std::string>& list) {
    return list[static_cast<std::size_t>(MatchHandle::Range(0, static_cast<std::int32_t>(list.size())))];
}

// Seconds a body stays: shorter while few pooled units are free, so busy battles do not
// grow the pools.
float BodyDelay() {
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->memoryManager || gc->memoryManager->units < 30) return 25.0f;
    const std::int32_t free = gc->memoryManager->units - gc->memoryManager->unitActives;
    if (free > 15) return 25.0f;
    if (free > 9) return 15.0f;
    if (free > 4) return 8.0f;
    if (free >= 1) return 3.0f;
    return 25.0f;
}

void HideHealthBar(Unit& u) {
    if (u.healthBar) u.healthBar->gameObject().setActive(false);
}

}  // namespace

// ---------------------------------------------------------------- death

void Unit::Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) {
    // One death per life: a second call would list the body twice for the match loop, draw
    // again, count the kill again and raise a second undead.
    if (killedThisLife) return;
    killedThisLife = true;

    hasBeenSlowed = false;
    slowStartTime = -524288.0f;
    timeSlowStops = -524288.0f;
    if (electricEffect) electricEffect->setActive(false);

    if (team) team->RemoveUnit(this);
    commandSelectTarget = nullptr;

    if (guardPoint > 0 && team && team->king) {
        if (Ai* kingAi = team->king->ai.get()) kingAi->GuardDied(this);
    }

    // The general that commanded this kill chooses among fresh candidates.
    if (inflictor && inflictor->commandSelectTarget == this) {
        Unit* general = inflictor->isGeneral ? inflictor : inflictor->leader;
        if (general && general->selectedUnit) {
            std::vector<Unit*> candidates = general->selectedUnit->GetUnits(general);
            general->selectedUnit->Init(candidates, false, 0);
        }
    }

    SetStar(false);
    setEnabled(false);
    health = 0.0f;
    HideHealthBar(*this);
    if (!OnMatch() && collider2d) collider2d->setEnabled(false);

    PlayAnimation("", false, 1.0f, 1, false, false);
    if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, 0);
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->state().timeScale = 1.0f;
    hasBeenFrozen = false;

    if (OnMatch()) {
        if (analogPhysics) analogPhysics->linearDrag = FixedPoint::TruncToInt32(static_cast<double>(staticDrag));
    } else if (rigidbody2d) {
        rigidbody2d->setDrag(staticDrag);
    }

    const bool headShot = isHeadShot || isSpearHeadShot;
    const std::string& sound = headShot && !headShotDeathSound.empty() ? headShotDeathSound : deathSound;
    if (!CanHide() && gameObject().activeInHierarchy()) {
        SoundManager::PlayRandomSound(sound, Position(), 1.5f, false, 100, SoundManager::MIXER_GROUP::DUCK1);
    }

    // Its death animation keeps being driven by the match loop.
    if (OnMatch()) MatchHandle::dieUnit().push_back(this);

    PlayDeathAnimation(isHeadShot, dir, isSpearHeadShot);

    RemoveTheSwooshLater();
    DetermineRemoveOrSpawnAsDead(inflictor);

    if (shouldTeamLoseIfThisUnitDies && team) {
        team->vipUnitHasDied = true;
        team->vipPositionAtDeath = Position();
    }

    // A kill of the other side's unit by the local player's steered unit.
    if (OnMatch() && team && team->direction != TheMatch().teamId && inflictor &&
        IsPlayerControlled(*inflictor)) {
        Transport().AddToAchievement(MatchAchievement::CONTROL_ROLE_KILL_NUM, 1.0f);
        if (inflictor->team) {
            inflictor->team->controllerUnitKillRepat += 1;
            inflictor->team->controllerUnitKill += 1;
            Transport().RaiseAchievement(MatchAchievement::CONTROL_ROLE_KILL_REPEAT,
                                         static_cast<float>(inflictor->team->controllerUnitKillRepat));
        }
    }
}

void Unit::PlayDeathAnimation(bool isHeadShot, float dir, bool isSpearHeadShot) {
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton()) return;
    // The blow travels the way the unit faces: the forward variant.
    const bool fromBehind = dir == skeletonAnimation->skeleton().scaleX;
    const std::string* animation = nullptr;
    bool blend = false;
    if (isHeadShot && isSpearHeadShot && !headShotSpearDeathAnimations.empty()) {
        animation = fromBehind ? &headShotSpearFrontDeathAnimation : &RandomOf(headShotSpearDeathAnimations);
    } else if (isHeadShot && !headShotDeathAnimations.empty()) {
        animation = fromBehind ? &headShotFrontDeathAnimation : &RandomOf(headShotDeathAnimations);
    } else if (!deathAnimations.empty()) {
        animation = &RandomOf(deathAnimations);
        blend = true;
    } else {
        return;  // a template without death animations keeps its last pose
    }
    TrackEntry* entry = PlayAnimation(*animation, false, 1.0f, 0, false, true);
    if (!entry) return;
    if (!blend) entry->mixDuration = 0.0f;

    // A flyer's figure comes back down to the unit over half the death.
    if (type == Type::NOKTARIS) {
        engine::Transform& figure = skeletonAnimation->transform();
        const float duration = entry->duration() / 2.0f;
        if (OnMatch()) {
            TheMatch().tweenMoveMatches.emplace_back(&figure, engine::Vec3{0, 0, 0}, duration);
        } else {
            startRoutine(BringFigureDown(duration));
        }
    }
}

engine::Routine Unit::BringFigureDown(float duration) {
    if (!skeletonAnimation) co_return;
    engine::Transform& figure = skeletonAnimation->transform();
    const engine::Vec3 from = figure.position();
    float elapsed = 0.0f;
    while (elapsed < duration) {
        engine::WaitFrame frame;
        co_await frame;
        elapsed += world().time().deltaTime();
        const float t = duration > 0.0f ? std::min(elapsed / duration, 1.0f) : 1.0f;
        const engine::Vec3 to = Position();
        figure.setPosition(from + (to - from) * t);
    }
}

void Unit::RemoveTheSwooshLater() {
    engine::Ref<Unit> self(this);
    auto clear = [self, life = life] {
        if (Unit* u = self.get(); u && u->life == life) u->RemoveTheSwoosh();
    };
    if (OnMatch()) TheMatch().AddInvok(2048, clear);
    else invoke(clear, 0.5f, "RemoveTheSwoosh");
}

void Unit::RemoveTheSwoosh() {
    if (swooshSlot) swooshSlot->attachment = nullptr;
}

// ---------------------------------------------------------------- rising or removal

bool Unit::ShouldSpawnDeadOnDeath() const { return SkinsApply() && SkinRaisesDead(*this); }

bool Unit::WasLastHitByUnitThatCausesDeadSpawnOnDeath(const Unit* inflictor) const {
    return inflictor && SkinsApply() && SkinRaisesDead(*inflictor) && IsPlayerControlled(*inflictor);
}

void Unit::DetermineRemoveOrSpawnAsDead(Unit* inflictor) {
    const bool ownSkin = ShouldSpawnDeadOnDeath();
    if (ownSkin || WasLastHitByUnitThatCausesDeadSpawnOnDeath(inflictor)) {
        Team* side = ownSkin ? team : inflictor->team;
        if (!OnMatch()) {
            if (gameObject().activeInHierarchy()) startRoutine(SpawnAsUndeadOnTeam(side, 2.0f));
            return;
        }
        engine::Ref<Unit> self(this);
        engine::Ref<Unit> killer(ownSkin ? nullptr : inflictor);
        TheMatch().AddInvok(8192, [self, killer, side, ownSkin, life = life] {
            Unit* u = self.get();
            // The pool may have handed the object out again meanwhile: that unit is alive.
            if (!u || u->life != life) return;
            // Without its killer nothing rises; the body still goes back to the pool.
            if (!ownSkin && !killer) {
                u->Remove();
                return;
            }
            u->SpawnAsUndeadOnTeam(side);
        });
        return;
    }

    if (!gameObject().activeInHierarchy()) return;
    const float delay = BodyDelay();
    engine::Ref<Unit> self(this);
    // Only this life's body is removed: a unit set up again in the meantime is alive, or
    // lies dead with a delay of its own.
    auto removeBody = [self, life = life] {
        Unit* u = self.get();
        if (u && u->life == life && u->IsDead()) u->Remove();
    };
    if (OnMatch()) TheMatch().AddInvok(static_cast<std::int32_t>(delay) * 4096, removeBody);
    else invoke(removeBody, delay, "Remove");
}

void Unit::SpawnAsUndeadOnTeam(Team* teamToSpawnOn) { RiseOnTeam(teamToSpawnOn, true); }

engine::Routine Unit::SpawnAsUndeadOnTeam(Team* teamToSpawnOn, float delay) {
    const std::uint32_t dying = life;
    engine::WaitSeconds wait{delay};
    co_await wait;
    if (life != dying) co_return;
    RiseOnTeam(teamToSpawnOn, false);
}

void Unit::RiseOnTeam(Team* side, bool immediate) {
    SpawnGroup group;
    group.doesAlwaysAttack = true;
    UnitOverrides overrides;
    overrides.shouldRise = true;
    overrides.damageMultiplier = deadDamageMultiplier;
    overrides.healthMultiplier = deadHealthModifier;
    overrides.scaleModifier = deadScaleModifier;
    if (!side || deadToSpawn == Type::CASTLE_ARCHER) return;

    Unit* undead = side->BuildUnit(deadToSpawn, true, &group, &overrides, 1);
    if (undead) {
        undead->isSpawnedFromUndeadSkin = true;
        undead->Position(Position());
        if (immediate) undead->SyncPositionToPhysics(false);
        if (!immediate || TheMatch().shouldUseEffect) {
            const FixedPoint::VInt3 p(undead->Position());
            const FixedPoint::VInt3 at{p.x, p.y + 409, p.z + p.y - 409};
            if (engine::Object* dirt = Pools::GetEffect("DirtRise")) dirt->transform().setPosition(at.vec3());
        }
    }
    Remove();
}

// ---------------------------------------------------------------- leaving the battle

void Unit::Remove() {
    if (OnMatch()) std::erase(MatchHandle::dieUnit(), this);
    // Only a unit still in the battle leaves it: a second removal (a body killed twice, a
    // level clearing a removed unit) must not count one active unit less again.
    if (!gameObject().activeSelf()) return;
    if (Battle* gc = Battle::Controlled(); gc && gc->memoryManager) gc->memoryManager->unitActives -= 1;
    gameObject().setActive(false);
}

void Unit::RemoveWithoutKilling() {
    // This life ends here: a later Kill must not list or raise a body that is gone.
    killedThisLife = true;
    if (team) team->RemoveUnit(this);
    SetStar(false);
    setEnabled(false);
    health = 0.0f;
    HideHealthBar(*this);
    if (OnMatch()) {
        if (analogPhysics) analogPhysics->Enable(false);
    } else if (collider2d) {
        collider2d->setEnabled(false);
    }
    Remove();
}

}  // namespace ardenfall
