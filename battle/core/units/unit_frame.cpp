// A unit's entry points (frame, late and fixed step), which units the match loop drives,
// and the upkeep they run: reaping, regeneration, garrison heal and cure, healing, the
// end-of-battle behaviour and the small per-frame steps. The same code runs offline
// (engine calls) and in a match (the match loop calls the logic itself).
#include <algorithm>
#include <cstdint>
#include <string>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_tick.h"
#include "battle/core/units/selected_unit.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/renderer.h"
#include "startup/cache/pools.h"

namespace ardenfall {

namespace wrap = FixedPoint::wrap;
using FixedPoint::FloatToQ12;
using FixedPoint::VInt2;

namespace {

// The running battle's match.
MatchManager& TheMatch() { return MatchManager::instance(); }
bool OnMatch() { return TheMatch().isOnMatch; }
// Both flags are needed: in a match without isUnifiedCall the engine's callbacks still run the
// logic.
bool MatchLoopDrives() {
    const auto& mm = TheMatch();
    return mm.isOnMatch && mm.isUnifiedCall;
}

// Battle times are floats in seconds compared as 64-bit fixed point.
float FromFix(std::int64_t v) { return static_cast<float>(v) / 4096.0f; }

bool HasSkeleton(const Unit& u) { return u.skeletonAnimation && u.skeletonAnimation->hasSkeleton(); }

bool EnginePaused() {
    // Without a current world nothing counts as paused, so the frame logic goes on.
    const engine::World* w = engine::World::currentOrNull();
    return w && w->time().timeScale() == 0.0f;
}

// In a match the body's drag is an integer.
void SetDrag(Unit& u, float drag) {
    if (OnMatch()) {
        if (u.analogPhysics) u.analogPhysics->linearDrag = FixedPoint::TruncToInt32(drag);
    } else if (u.rigidbody2d) {
        u.rigidbody2d->setDrag(drag);
    }
}

bool Plays(const TrackEntry* e, const std::vector<std::string>& names) {
    return e && std::find(names.begin(), names.end(), e->name()) != names.end();
}

}  // namespace

// ---------------------------------------------------------------- entry points

bool Unit::IsMatchController() const {
    // Only a garrisoned unit of a team with a wall can be refused; the rest pass before any
    // position is read.
    if (stance != Team::Stance::GARRISON) return true;
    if (!team || !team->wall) return true;
    // Units deep inside their base stand still; the line lies 2.5 units behind the wall,
    // whose x counts in whole units.
    const std::int64_t dir = team->direction;
    const std::int64_t x = FloatToQ12(Position().x);
    const std::int64_t w =
        static_cast<std::int64_t>(FixedPoint::TruncToInt32(team->wall->transform().position().x)) * 4096;
    // Multiplying by dir mirrors the field, so one comparison serves both sides. With dir 1 and
    // the wall at -10.7, w is -40960 (-10) and the line is -51200 (-12.5): a unit at -12 passes,
    // one at -13 does not.
    return dir * x > dir * (w - dir * 10240);
}

void Unit::update() {
    // The match loop calls UpdateLogic itself, so without this return a match frame would run the
    // logic twice.
    if (MatchLoopDrives()) return;
    UpdateLogic();
}

void Unit::lateUpdate() {
    if (MatchLoopDrives()) return;
    LateUpdateLogic();
}

void Unit::fixedUpdate() {
    if (MatchLoopDrives()) return;
    FixedUpdateLogic();
}

bool Unit::MustRunAtFullTimeScale() const { return IsDead() || IsFalling(); }

// Selection alone is not enough: a running command or _shouldTeamController takes the unit out of
// the player's hands even while it is still the selected one. Each player of a side has a
// selection of its own.
bool Unit::IsUserControlled() const {
    if (!team || isInCommandSelectTarget || _shouldTeamController) return false;
    const Unit* selected = teamPlayerId == 1 ? team->unitSelected : team->unitSelected2;
    return selected == this;
}

// ---------------------------------------------------------------- fixed-step logic

void Unit::FixedUpdateLogic() {
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->inited()) return;
    // Runs before the team check, so a unit without a team still comes down from its pseudo
    // height.
    PsuedoZAxisFixedUpdate();
    if (!team) return;
    SetToSimpleColliderMode(ShouldUseSimpleColliderMode());
    // Burn, slow and freeze are updated before the frozen check below, so they go on being
    // processed while the unit is frozen.
    UpdateBurn();
    UpdateSlow();
    UpdateFreeze();
    // Also ahead of the frozen check: a dead or falling unit plays its animation at normal speed
    // even if it is frozen.
    if (MustRunAtFullTimeScale() && HasSkeleton(*this)) skeletonAnimation->state().timeScale = 1.0f;
    if (hasBeenFrozen) return;
    ReapFixedUpdate();
    if (!Hooks().HasInterface()) return;

    PushUnGarrisonedUnitsOutOfBaseFixedUpdate();
    PreventFromGoingPastDerarov();
    PreventFromGoingPastBarricades();
    PreventFromGoingPastTie();
    // Of the four position limits the enemy wall's comes last, so when it applies, its placement
    // replaces what the earlier ones set.
    PreventUnitFromGoingPastEnemyWall();
    HealWhenUnitIsSelectedFixedUpdate();
    HealWhenGarrisonedFixedUpdate();
    PoisonFixedUpdate();
    PushOffStatues();
    PushApart();

    // The garrison shelters: a burn restarts its count, slow and poison end.
    if (stance == Team::Stance::GARRISON && team->wall) {
        const float dir = static_cast<float>(team->direction);
        if (Position().x * dir < team->wall->transform().position().x * dir) {
            // 16384 is 4 s, so at 30 s the burn is dated back to 26 s. This repeats on every step
            // behind the wall while IsBurnt() holds, which keeps the burn's age at 4 s there.
            if (IsBurnt()) burnStartTime = FromFix(FixedPoint::FloatToFix64(MatchHandle::time()) - 16384);
            hasBeenSlowed = false;
            if (poisonPerPeriod > 0) poisonPerPeriod = 0;
        }
    }

    if (isInCommandSelectTarget) {
        const std::int64_t now = FixedPoint::FloatToFix64(MatchHandle::time());
        // The command is over at the end time itself, not only after it.
        if (FixedPoint::FloatToFix64(generalCommandSelectTagetEndTime) <= now) {
            isInCommandSelectTarget = false;
            commandSelectTarget = nullptr;
        } else {
            // This clock starts at the moment of the command and moves only here;
            // GetCommandSelectTargetTime subtracts it from the end time. A step that returns
            // early, such as a frozen one, does not move it.
            generalCommandSelectTagetTime =
                FromFix(FixedPoint::FloatToFix64(generalCommandSelectTagetTime) + FixedPoint::FloatToFix64(MatchHandle::fixedDeltaTime()));
        }
    }

    GeneralUpdateFormation();

    // Steps that return early, for example while frozen, leave the effect as it was last set.
    if (electricEffect) electricEffect->setActive(IsInElectric() && !IsDead());
}

// ---------------------------------------------------------------- frame logic

void Unit::UpdateLogic() {
    // This call also ends the petrified state once its time is up, so it has to come first in each
    // frame. Until then only the health bar is kept current.
    if (IsInStone()) {
        UpdateHealthBar();
        return;
    }
    UpdateHitAnimation();
    // A true result means the end-of-battle behaviour has taken over this frame and nothing below
    // may run. It is asked before the death check, so the level's rules see dead units as well.
    if (!Hooks().HasInterface() || EndOfGameAnimationUpdate()) return;
    // A dead general goes on, because its selectedUnit is updated at the end of this method.
    if (IsDead() && !isGeneral) return;
    if (!OnMatch() && EnginePaused()) {
        PhysicsDragAndBounds();
        return;
    }
    UpdateHealthBar();
    if (hasBeenFrozen) {
        UpdateDrag();
    } else {
        BlockUpdate();
        DirectionFacingUpdate();
        UpdateBattleFieldScale();
        SetRenderLayer();
        if (CanRun() && !IsDead()) UpdateRunStandIdleAnimations();
        SetAnAnimationIfNoneSet();
        PhysicsDragAndBounds();
        // Stolen life gathers in lifeStealed and is paid out in one Heal per frame. A frozen unit
        // does not get here, so its share waits until it thaws.
        if (lifeStealed > 0) {
            Heal(lifeStealed, false, false);
            lifeStealed = 0;
        }
    }
    if (isGeneral && selectedUnit) selectedUnit->Update();
}

// Not a plain query: the first call at or after stoneEndTime runs SendStoneTimescale, while
// isInStone is still set, and then clears the flag. Later calls return at the first line, so the
// time scale is sent once per petrifying.
bool Unit::IsInStone() {
    if (!isInStone) return false;
    if (FixedPoint::FloatToFix64(MatchHandle::time()) < FixedPoint::FloatToFix64(stoneEndTime)) return true;
    SendStoneTimescale();
    isInStone = false;
    return false;
}

void Unit::UpdateHitAnimation() {
    if (!currentHitAnimation) return;
    // The entry belongs to the animation state: once the track moved on it is gone.
    if (!HasSkeleton(*this) || skeletonAnimation->state().getCurrent(3) != currentHitAnimation) {
        currentHitAnimation = nullptr;
        return;
    }
    HitAnimationAlphaUpdate(currentHitAnimation);
    if (currentHitAnimation->isComplete() || IsDead()) {
        // Emptying track 3 replaces the entry, so the pointer is dropped in the same step and not
        // read again.
        skeletonAnimation->state().setEmptyAnimation(3, 0.0f);
        currentHitAnimation = nullptr;
    }
}

void Unit::BlockUpdate() {
    // A stunned unit takes the not-blocking path even while IsBlocking() holds.
    if (IsBlocking() && !IsStunned()) {
        InBlockUpdate();
    } else {
        NotBlockingUpdate();
    }
}

// ---------------------------------------------------------------- reaping and heals

void Unit::ReapFixedUpdate() {
    if (!isBeingReaped || !team) return;
    const Battle* gc = Battle::Controlled();
    if (gc && gc->WinningTeam) return;
    // BaseRun clamps the request to the unit's run limit, so 1000 just means full speed: with a
    // limit of 50 the force is 50. The sign sends the unit toward the enemy's side.
    BaseRun(static_cast<float>(team->direction * 1000), 0.0f, true);
}

void Unit::HealWhenUnitIsSelectedFixedUpdate() {
    if (!IsUserControlled()) return;
    if (!(FixedPoint::FloatToFix64(health) < FixedPoint::FloatToFix64(MaxHealth()))) return;
    const std::int64_t now = FixedPoint::FloatToFix64(MatchHandle::time());
    // The period must be exceeded, not just reached.
    if (!(now - FixedPoint::FloatToFix64(lastHealthRegenTime()) > FixedPoint::FloatToFix64(healthRegenTimePeriod))) return;
    // One timer for every unit of both sides: whoever is processed first takes it.
    const std::int64_t amount =
        static_cast<std::int64_t>(FloatToQ12(healthRegenPerSecondWhenUserControlled)) *
        FloatToQ12(healthRegenTimePeriod) / 16777216;
    // Both factors carry 4096, so dividing by 4096 squared gives whole hit points: 20 per second
    // over 0.5 s is 81920 × 2048 / 16777216 = 10. Fractions are cut off, and an amount of 0 heals
    // nothing but still restarts the timer.
    Heal(static_cast<std::int32_t>(amount), false, false);
    lastHealthRegenTime() = MatchHandle::time();
    lastHealthChange = MatchHandle::time();
}

void Unit::HealWhenGarrisonedFixedUpdate() {
    if (!OnMatch()) {
        // Offline only the friendly team heals this way; in a match both sides do.
        const Battle* gc = Battle::Controlled();
        if (!gc || !team || team != gc->FriendlyTeam) return;
    }
    // The stance decides, not the position, so a unit still on its way back to the wall heals too.
    if (stance != Team::Stance::GARRISON) return;
    if (!(FixedPoint::FloatToFix64(health) < FixedPoint::FloatToFix64(MaxHealth()))) return;
    const std::int64_t now = FixedPoint::FloatToFix64(MatchHandle::time());
    if (!(now - FixedPoint::FloatToFix64(lastGarrisonHealthTime) > FixedPoint::FloatToFix64(garrisonTimePeriod))) return;
    const std::int32_t amount =
        wrap::Mul(FloatToQ12(garrisonTimePeriod), FloatToQ12(garrisonHealRatePerSecond)) / 16777216;
    // The second argument makes this heal end poison as well. A unit at full health has already
    // returned above and is not cured here.
    Heal(amount, true, false);
    lastGarrisonHealthTime = MatchHandle::time();
}

void Unit::Heal(std::int32_t amount, bool canCure, bool /*isLifeSteal*/) {
    // A zero amount leaves everything untouched, including poison when canCure is set.
    if (amount == 0) return;
    // Widened before scaling: 600000 × 4096 would not fit in 32 bits.
    const std::int64_t healed = FixedPoint::FloatToFix64(health) + static_cast<std::int64_t>(amount) * 4096;
    health = std::min(FromFix(healed), MaxHealth());

    // Everything in this block is display. Health is already set, so a match that skips effects
    // reaches the same state.
    if (TheMatch().shouldUseEffect) {
        engine::Renderer* renderer = gameObject().getComponentInChildren<engine::Renderer>();
        if (renderer) {
            const engine::Bounds b = renderer->worldBounds();
            const engine::Vec2 centre = b.center();
            const float top = centre.y + b.size().y * 0.5f;
            const float z = renderer->gameObject().transform().position().z;
            if (engine::Object* effect = Pools::GetEffect("Heal")) {
                effect->transform().setPosition({centre.x, top, z - 0.01f});
            }
            if (engine::Object* effect = Pools::GetEffect("HealthTick")) {
                if (HealthTick* tick = effect->getComponentInChildren<HealthTick>(true)) {
                    // A garrisoned unit's number takes the team's direction, any other the
                    // opposite of its facing.
                    const std::int32_t direction =
                        IsGarrisoned() && team ? team->direction : -FixedPoint::TruncToInt32(directionFacing);
                    const engine::Vec3 at{centre.x, top, FromFix(FixedPoint::FloatToFix64(z) - 819)};
                    // The number shows the amount asked for, not what was gained: 10 points on a
                    // unit at 95 of 100 still read 10.
                    tick->init(direction, at, std::to_string(amount), HealthTick::DisplayType::HEALING, false,
                               0.25f);
                    // The number stays on screen at the battlefield's ends.
                    const Battle* gc = Battle::Controlled();
                    engine::Transform& t = tick->transform();
                    engine::Vec3 p = t.position();
                    if (gc && gc->screenEdgeLeft) {
                        if (auto* c = gc->screenEdgeLeft->getComponent<engine::Collider2D>()) {
                            // Kept 1638/4096, about 0.4 units, inside the left edge; the right
                            // edge has no such margin.
                            p.x = std::max(p.x, c->bounds().max.x + 1638.0f / 4096.0f);
                        }
                    }
                    if (gc && gc->screenEdgeRight) {
                        if (auto* c = gc->screenEdgeRight->getComponent<engine::Collider2D>()) {
                            p.x = std::min(p.x, c->bounds().min.x);
                        }
                    }
                    t.setPosition(p);
                }
            }
        }
    }

    lastHealthChange = MatchHandle::time();
    if (canCure) poisonPerPeriod = 0;
}

bool Unit::IsGarrisoned() const {
    // Unlike IsMatchController, this measures from the wall's own x without the 2.5 units and
    // excludes a unit the player controls.
    if (!team || IsUserControlled() || stance != Team::Stance::GARRISON || !team->wall) return false;
    const std::int64_t dir = team->direction;
    const float x = gameObject().transform().position().x;
    return dir * FloatToQ12(x) < dir * FloatToQ12(team->wall->transform().position().x);
}

// ---------------------------------------------------------------- end of the battle

bool Unit::EndOfGameAnimationUpdate() {
    // Checked ahead of the level, so it applies throughout the battle: a stunned unit gets its
    // drag and bounds, and false lets the normal frame continue.
    if (IsStunned()) {
        PhysicsDragAndBounds();
        return false;
    }
    const BattleLevel* level = Battle::CurrentLevel();
    if (!level) return false;
    const std::int32_t direction = team ? team->direction : 1;

    // The first rule that applies wins: running home, then cheering, then standing still.
    if (level->ShouldRunHome(this)) {
        SetDrag(*this, runningDrag);
        if (OnMatch()) {
            // The force goes straight to the body, away from the enemy, without BaseRun's CanRun
            // check and limit.
            if (analogPhysics) analogPhysics->AddForce(VInt2::right * (runPower * static_cast<float>(direction) * -1.0f));
        } else if (rigidbody2d) {
            rigidbody2d->addForce({runPower * static_cast<float>(-direction), 0.0f});
        }
        if (!HasSkeleton(*this)) return true;
        skeletonAnimation->setFacing(static_cast<float>(-direction));
        if (runAnimations.empty()) return true;
        auto& state = skeletonAnimation->state();
        // In a match the timeline, not the figure (stepped by the rendered frames), says
        // what plays: the choice below draws from the match's random source.
        if (OnMatch()) {
            const UnitStateList* body = unitStatus ? unitStatus->GetUnitState(0) : nullptr;
            // Returning here while the run already plays keeps the start below, and its random
            // draw, to one time instead of every frame.
            if (body && body->unitState == UnitStatus::RUN && body->name == runAnimations[0]) return true;
        } else if (const TrackEntry* current = state.getCurrent(0); current && current->name() == runAnimations[0]) {
            return true;
        }
        state.clearTrack(1);
        if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, 1);
        TrackEntry* run = state.setAnimation(0, runAnimations[0], true);
        if (unitStatus && run) {
            unitStatus->SetState(UnitStatus::RUN, runAnimations[0], FloatToQ12(run->duration()), 0, true);
        }
        // Drawn even if no entry came back, so the number of draws does not depend on the
        // animation.
        const float phase = MatchHandle::Range(0.0f, 1.0f);
        if (run) run->setTrackTime(phase);
        return true;
    }

    if (level->ShouldUnitCheer(this)) {
        if (HasSkeleton(*this) && !cheeringAnimations.empty()) {
            auto& state = skeletonAnimation->state();
            const TrackEntry* current = state.getCurrent(0);
            // Any listed cheer counts as already cheering, so the unit keeps its first pick.
            if (!current || !Plays(current, cheeringAnimations)) {
                // The pick is used as an index without a check, which relies on the integer Range
                // leaving out its upper bound.
                const auto pick = MatchHandle::Range(0, static_cast<std::int32_t>(cheeringAnimations.size()));
                TrackEntry* cheer = state.setAnimation(0, cheeringAnimations[static_cast<std::size_t>(pick)], true);
                if (cheer) cheer->mixDuration = 0.4f;
                const float phase = MatchHandle::Range(0.0f, 1.0f);
                if (cheer) cheer->setTrackTime(phase);
            }
        }
        SetDrag(*this, staticDrag);
        return true;
    }

    if (level->ShouldUnitStandStill(this)) {
        // Without a stand animation the normal frame logic carries on, whereas a cheering unit
        // without animations still ends its frame here.
        if (standAnimations.empty()) return false;
        if (HasSkeleton(*this)) {
            TrackEntry* stand = skeletonAnimation->state().setAnimation(0, standAnimations[0], true);
            if (unitStatus && stand) {
                unitStatus->SetState(UnitStatus::STAND, standAnimations[0], FloatToQ12(stand->duration()), 0, true);
            }
        }
        SetDrag(*this, staticDrag);
        return true;
    }
    return false;
}

}  // namespace ardenfall
