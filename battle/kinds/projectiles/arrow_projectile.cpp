/*
 * Flies an arrow from launch to its return to the pool, with one set of code for two physics: the
 * engine's rigid body offline and the fixed-point match body (Q12, 4096 to a unit) in a match.
 * Init launches it; after that UpdateLogic turns the picture, notices the ground and ages a stuck
 * arrow. Hits arrive through onTriggerEnter2D offline and through FixedUpdateLogic's box tests in
 * a match, and both paths end in a stop or a rebound. hasStopped and isRebouned steer the whole
 * flow: once either is set, no further hit is taken. launchY serves both as the ground line and as
 * the lane that units are compared with.
 */
#include "battle/kinds/projectiles/arrow_projectile.h"

#include <algorithm>
#include <cmath>

#include "battle/core/battle.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/kinds/projectiles/arrow_rules.h"
#include "battle/kinds/projectiles/match_box.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_scene.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "startup/cache/memory_manager.h"
#include "startup/cache/pools.h"
#include "startup/effects/scene_effects.h"
#include "startup/effects/set_inactive_after_time.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::FloatToQ12OrMin;

namespace {

bool InMatch() { return MatchManager::instance().IsOnMatch(); }

constexpr const char* kArrowLayer = "Arrow";

// Accepts null, and leaves an object alone that is already in the wanted state, so callers may
// repeat the call every frame.
void Show(engine::Object* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

// Front units of these types make RunUnitTest start its box tests two units ahead instead of one.
bool IsGiantFront(UnitType t) {
    return t == UnitType::GIANT || t == UnitType::STATUE || t == UnitType::GIANT_BOSS ||
           t == UnitType::GIANT_LEADER || t == UnitType::ZOMBIE_TUL_GIANT;
}

// Body parts an offline arrow may stay in. A hit on a part with another tag still does its damage,
// but the arrow goes straight back to the pool; statues are judged by collider overlap instead.
bool StuckTag(const std::string& tag) {
    return tag == "BodyColliderSticky" || tag == "BodyCollider" || tag == "BodyColliderHead";
}

engine::TrailRenderer* TrailOf(engine::Object* o) { return o ? o->getComponent<engine::TrailRenderer>() : nullptr; }

}  // namespace

// The match body has to be looked up before EnrollMatchBody, which does nothing while
// analogPhysics is null.
void ArrowProjectile::awake() {
    analogPhysics = getComponent<AnalogPhysics>();
    if (InMatch()) EnrollMatchBody();
    rigidbody2d = getComponent<engine::Rigidbody2D>();
    collider2D = getComponent<engine::Collider2D>();
    // Offline, arrows are on a layer of their own: they pass through each other and through the
    // units' spacing bodies, and meet the body parts (and everything else that is solid).
    if (engine::PhysicsScene* scene = engine::PhysicsScene::current()) {
        const int layer = scene->layer(kArrowLayer);
        gameObject().setLayer(layer);
        scene->ignoreLayerCollision(layer, layer);
        scene->ignoreLayerCollision(layer, scene->layer("BodySpaceCollider"));
    }
    // The stuck pictures are the children named "InGround...", in order.
    if (inGroundArrows.empty())
        for (engine::Transform* child : transform().children())
            if (child->gameObject().name().starts_with("InGround")) inGroundArrows.push_back(&child->gameObject());
}

// Called from awake and again at each match launch, so the search before the push keeps a reused
// arrow from being listed twice.
void ArrowProjectile::EnrollMatchBody() {
    if (!analogPhysics) return;
    analogPhysics->arrow = this;
    auto& bodies = Battle::Current().analogPhysics;
    if (std::find(bodies.begin(), bodies.end(), analogPhysics) == bodies.end()) bodies.push_back(analogPhysics);
}

// Puts a pooled arrow back into flight. It has to undo all that the last stop left behind: the
// flags, the stuck picture, the switched-off physics and the parent it was stuck to.
void ArrowProjectile::Init(engine::Vec3 arrowVector, float drawPower, Unit* shooter, ArrowType arrowType, bool mark) {
    const bool match = InMatch();
    hasStopped = false;
    isRebouned = false;
    // Reads hasStopped, so it must follow the reset above; otherwise the arrow would fly with its
    // in-ground picture.
    SetSpriteRendererForInGround();
    DisableTrail();
    if (match) {
        setEnabled(true);
        // A pooled arrow made before the match began joins the match physics at its first launch.
        EnrollMatchBody();
        if (analogPhysics) {
            // A shot keeps its speed: no drag, only the pull of the match gravity.
            analogPhysics->linearDrag = 0;
            // The match body takes a whole number, so a fraction is cut off: 1.8 becomes 1.
            // Offline gravity uses the value as it is.
            analogPhysics->gravityScale = static_cast<std::int32_t>(gravityScale);
            analogPhysics->mass = 1;
            analogPhysics->invMass = AnalogPhysics::InvMassOf(1);
            analogPhysics->AutoSyncPhysicsTransforms(true);
            analogPhysics->Enable(true);
            analogPhysics->SyncPositionToPhysics();
        }
        // Opens the match hit test in FixedUpdateLogic; StopProjectileBox2D closes it again.
        ShouldCollide = true;
    } else {
        if (!rigidbody2d) rigidbody2d = getComponent<engine::Rigidbody2D>();
        if (!collider2D) collider2D = getComponent<engine::Collider2D>();
        if (rigidbody2d) {
            // Reverses what StopProjectile did to the body and, below, to the collider.
            rigidbody2d->setIsKinematic(false);
            rigidbody2d->setSimulated(true);
            rigidbody2d->setFreezeRotation(false);
        }
        if (collider2D) collider2D->setEnabled(true);
    }
    Show(markEffects, shouldMark);
    for (const ArrowTypeByEffect& e : arrowTypeByEffects) Show(e.effect, e.type == arrowType);
    // A reused arrow may still hang under the body part it stuck in. It is released with its world
    // position kept, so that it no longer moves with that body.
    transform().setParent(nullptr, true);

    // Only the direction of arrowVector counts, not its length; the speed comes from the draw. A
    // vector of (3, 4) with drawPower 0.5 and projectileSpeed 20 gives direction (0.6, 0.8), speed
    // 10 and velocity (6, 8), which is (24576, 32768) in Q12. A vector of almost no length gives
    // zero velocity instead of a division by zero.
    const float len = std::sqrt(arrowVector.x * arrowVector.x + arrowVector.y * arrowVector.y);
    const engine::Vec3 dir = len > 1e-5f ? engine::Vec3{arrowVector.x / len, arrowVector.y / len, 0.0f} : engine::Vec3{};
    const float speed = drawPower * projectileSpeed;
    if (match) {
        if (analogPhysics)
            analogPhysics->Velocity(FixedPoint::VInt2(FixedPoint::FloatToQ12(dir.x * speed), FixedPoint::FloatToQ12(dir.y * speed)));
    } else if (rigidbody2d) {
        rigidbody2d->setVelocity({dir.x * speed, dir.y * speed});
    }

    // The unscaled size is kept from the first launch only. Each later launch scales from it, so
    // the battlefield scale does not pile up as the arrow is reused.
    if (originalScale.x == 0.0f && originalScale.y == 0.0f && originalScale.z == 0.0f) originalScale = transform().localScale();
    transform().setLocalScale(originalScale * BattlefieldPresenter::BattlefieldScale(launchY));
    RenderLayer::SetRenderLayer(&gameObject(), shooter ? shooter->Position().y : launchY);

    // Counters, ids and the side's list (shared with every arrow).
    Arrow::Init(arrowVector, drawPower, shooter, arrowType, mark);

    // Needs the velocity set above, so that the arrow already points along its flight when it
    // first appears.
    UpdateRotation();
    // The first sync came before the arrow left its old parent and was scaled and turned, so the
    // match body is brought up to date once more.
    if (match && analogPhysics) analogPhysics->SyncPositionToPhysics();
    // Offline the trails start again a moment later, so that none is drawn from where the
    // pooled object stood before the launch.
    if (!match) invoke([this] { EnableTrailDelayed(); }, 0.06f, "EnableTrailDelayed");
    if (!hasStopped) EnableTrail();
}

// The arrow may have landed within the short delay; a stuck arrow must not get its trail back.
void ArrowProjectile::EnableTrailDelayed() {
    if (!hasStopped) EnableTrail();
}

// Offline gravity is applied by hand at each physics step, in proportion to the step's length. In
// a match the match body does its own pulling, so this must stay out of it.
void ArrowProjectile::fixedUpdate() {
    if (!init || hasStopped || InMatch() || !rigidbody2d || !rigidbody2d->simulated()) return;
    const engine::Vec2 v = rigidbody2d->velocity();
    rigidbody2d->setVelocity({v.x, v.y - GRAVITY * gravityScale * world().time().fixedDeltaTime()});
}

// Drives the arrow offline only. UpdateLogic also has match branches, but a match never reaches
// them from here.
void ArrowProjectile::update() {
    if (!init || InMatch()) return;
    UpdateLogic();
}

// A stopped arrow only ages. One in flight either lands, once it drops below launchY, or is turned
// along its path; the trail upkeep after that applies to flying arrows only.
void ArrowProjectile::UpdateLogic() {
    if (hasStopped) {
        UpdateStuckInArrow();
        return;
    }
    // Landing is a stop with no object and no unit, which both stop methods take to mean the
    // ground.
    if (transform().position().y < launchY) {
        if (InMatch()) StopProjectileBox2D(nullptr, nullptr, true);
        else StopProjectile(nullptr, nullptr, true);
    } else {
        UpdateRotation();
    }
    const engine::Time& clock = world().time();
    // While the game clock stands still the trails are cleared in turn, timed by unscaled time.
    // With a trail time of 0.3, the first is cleared after 0.3 seconds, trail2 after 0.6, then the
    // first again. Once the clock runs, trail2 is emptied and hidden and only the first trail is
    // left.
    if (clock.timeScale() == 0.0f && TrailOf(trail)) {
        trailTime += clock.unscaledDeltaTime();
        if (trailTime >= TrailOf(trail)->time) {
            if (engine::TrailRenderer* t = TrailOf(trailindex == 0 ? trail : trail2)) t->clear();
            trailTime = 0.0f;
            trailindex = (trailindex + 1) % 2;
        }
    } else if (engine::TrailRenderer* t2 = TrailOf(trail2)) {
        t2->clear();
        t2->emitting = false;
        Show(trail2, false);
    }
}

// Gives the arrow its angle: a steady spin after a rebound, otherwise the direction of its
// velocity.
void ArrowProjectile::UpdateRotation() {
    if (hasStopped) return;
    if (isRebouned) {
        if (!InMatch() && rigidbody2d) {
            rigidbody2d->setRotation(reboundY);
        } else {
            const engine::Vec3 e = transform().eulerAngles();
            transform().setEulerAngles({e.x, e.y, reboundY});
        }
        // The spin is 10 degrees a call, whatever time has passed. Leaving the range jumps to its
        // other end without carrying the rest over: 355 goes to 365 and then to 0, not to 5.
        reboundY += reboundDic * 10.0f;
        if (reboundY > 360.0f) reboundY = 0.0f;
        else if (reboundY < 0.0f) reboundY = 360.0f;
        return;
    }
    if (InMatch()) {
        if (!analogPhysics) return;
        const FixedPoint::VInt2 v = analogPhysics->Velocity();
        const FixedPoint::VFactor a = FixedPoint::IntMath::atan2(v.y, v.x);
        // Radians in Q12; a zero denominator counts as angle 0 rather than being divided by.
        const std::int64_t r = a.den == 0 ? 0 : a.nom * 4096 / a.den;
        // The two factors make about 57.2957, degrees per radian, so d is degrees in Q12. Dividing
        // by 180 as integers and multiplying back then cuts it to steps of 180/4096, about 0.044
        // degrees. An r of 3216 gives a d of about 184262, 1023 whole steps, and a z of about
        // 44.96. Reordering these operations would change the rounding.
        const float d = static_cast<float>(r) * (234683.0f / 16777216.0f) * 4096.0f;
        const std::int64_t q = static_cast<std::int64_t>(d) / 180 * 12867;
        const float z = static_cast<float>(q * 180 / 12867) * (1.0f / 4096.0f);
        const engine::Vec3 e = transform().eulerAngles();
        transform().setEulerAngles({e.x, e.y, z});
    } else if (rigidbody2d) {
        const engine::Vec2 v = rigidbody2d->velocity();
        rigidbody2d->setRotation(std::atan2(v.y, v.x) * 57.29578f);
    }
}

// How far a unit's depth on the field may lie from the arrow's lane and still be hit. It depends
// on whether the shooter was aiming at this very unit and on its misses without damage. The count
// stays at -1 for a unit the player has selected, or when no query is set.
float ArrowProjectile::CalculateArrowWidth(const Unit& unit) const {
    if (!inflictor) return static_cast<float>(ArrowRules::DepthToleranceQ12(false, false, -1)) / 4096.0f;
    const bool aims = inflictor->ai && inflictor->ai->target == &unit;
    std::int32_t misses = -1;
    const Team* side = inflictor->team;
    const bool steered = side && side->unitSelected == inflictor;
    if (!steered && ArrowQueries().missesWithoutDamage) misses = ArrowQueries().missesWithoutDamage(*inflictor);
    return static_cast<float>(ArrowRules::DepthToleranceQ12(true, aims, misses)) / 4096.0f;
}

// Without a query set, only the offline shield turns arrows back.
bool ArrowProjectile::IsRebound(const Unit& unit) const {
    const bool match = InMatch();
    // Offline a shield turns every arrow back; in a match it is hit like any unit.
    if (!match && unit.type == UnitType::SHIELD) return true;
    return ArrowQueries().turnsArrowBack && ArrowQueries().turnsArrowBack(unit, match);
}

namespace {
// Units behind their own side's wall are safe from arrows.
bool BehindOwnWall(const Unit& unit) {
    // A unit without a side, or whose side has no wall, is never covered.
    const Team* side = unit.team;
    if (!side || !side->wall) return false;
    return !ArrowRules::InFrontOfOwnWall(unit.Position().x, side->wall->transform().position().x, side->direction);
}
}  // namespace

void ArrowProjectile::ShowParry() {
    if (!MatchManager::instance().shouldUseEffect) return;
    if (engine::Object* fx = Pools::GetEffect("VFX_Parry")) {
        const engine::Vec3 p = Position();
        fx->transform().setPosition({p.x, p.y, p.y});
        fx->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    }
}

// Dead units are passed over first, so a dead barricade stops nothing. Apart from barricades, a
// unit needs a side, and one other than the arrow's.
bool ArrowProjectile::MayHit(const Unit& unit) const {
    if (unit.IsDead()) return false;
    // Barricades are hit by both sides.
    if (unit.type == UnitType::BARRICADE) return true;
    return unit.team && unit.team != team;
}

// The offline hit. Each early return lets the arrow fly on, so it can still hit something behind;
// only a rebound or the final StopProjectile changes its course.
void ArrowProjectile::onTriggerEnter2D(engine::Collider2D& other) {
    if (hasStopped || isRebouned || InMatch()) return;
    engine::Object& touched = other.gameObject();
    if (!touched.parent()) return;
    Unit* unit = touched.getComponentInParent<Unit>();
    if (!unit) return;
    if (unit->type == UnitType::ELEMENT_LAVA && unit->isInStealth) return;
    const bool isCrit = unit->critCollider2d == &other;
    const float width = CalculateArrowWidth(*unit);
    if (!MayHit(*unit)) return;
    // Asked before the rolling, lane and wall tests, so a unit that turns arrows back does so even
    // when it stands outside the arrow's lane.
    if (IsRebound(*unit)) {
        if (unit->type == UnitType::VESPARO) ShowParry();
        Rebound();
        return;
    }
    if (ArrowQueries().isRolling && ArrowQueries().isRolling(*unit)) return;
    const bool barricade = unit->type == UnitType::BARRICADE;
    // With launchY 2 and width 0.5, a unit at depth 2.5 is already missed, since the limit itself
    // counts as outside. Barricades skip both the lane and the wall test and are hit at any depth.
    if (std::fabs(unit->Position().y - launchY) >= width) {
        if (!barricade) return;
    } else if (!barricade && BehindOwnWall(*unit)) {
        return;
    }
    const bool isHead = unit->headShotCollider2d == &other;
    const float bonus = inflictor ? ArrowRules::HeadBonus(inflictor->headShotBonusDamage, unit->IsMassive()) : 0.0f;
    const bool statue = unit->type == UnitType::STATUE;
    // The reduction goes into the damage field before the amount is worked out, so a head or crit
    // bonus is added on top unreduced.
    if (statue && hasReducedDamageToStatue) damage = ArrowRules::StatueDamage(damage);
    // A crit wins over a head hit; the two bonuses never add up.
    const float amount = isCrit ? damage + static_cast<float>(unit->critBonusDamageInflictedToSelf)
                         : isHead ? damage + bonus
                                  : damage;
    const float dir = rigidbody2d && rigidbody2d->velocity().x < 0.0f ? -1.0f : 1.0f;
    Damage(unit, amount, dir, inflictor, isHead && causesHeadShotAnimation, true, DamageType::NORMAL, isCrit,
           canApplyDamageToBack);
    if (poisonAmount > 0) unit->Poison(poisonAmount);
    // Decided after the damage on purpose: an arrow in the head of a unit this hit has killed does
    // not stay. An arrow with isShouldStopWhileTrigger skips the choice, because StopProjectile
    // puts it away in any case.
    bool stick = true;
    if (!isShouldStopWhileTrigger) {
        if (!statue) {
            if (!StuckTag(touched.tag())) stick = false;
            else if (isHead) stick = !unit->IsDead();
        } else {
            stick = collider2D ? other.boundsIntersect(*collider2D) : true;
            if (isHead) stick = stick && !unit->IsDead();
        }
    }
    StopProjectile(&touched, unit, stick);
}

// The match counterpart of onTriggerEnter2D, with lane and head bonus worked out in Q12 and no
// crits. Returns true when the hit was taken or the arrow rebounded, and false when it flies on,
// which tells RunUnitTest to try the next unit.
bool ArrowProjectile::OnTriggerEnterBox2D(Unit* unit, bool isHead, engine::Object* touched) {
    if (hasStopped || isRebouned || !unit) return false;
    if (unit->type == UnitType::ELEMENT_LAVA && unit->isInStealth) return false;
    const std::int32_t width = FloatToQ12OrMin(CalculateArrowWidth(*unit));
    if (!MayHit(*unit)) return false;
    if (IsRebound(*unit)) {
        if (unit->type == UnitType::VESPARO) ShowParry();
        Rebound();
        return true;
    }
    if (ArrowQueries().isRolling && ArrowQueries().isRolling(*unit)) return false;
    const bool barricade = unit->type == UnitType::BARRICADE;
    // Depth difference in Q12: a unit at 2.5 against a launchY of 2 gives 2048.
    const std::int32_t dy = FloatToQ12OrMin(unit->Position().y) - FloatToQ12OrMin(launchY);
    if (ArrowRules::InLane(dy, width)) {
        if (!barricade && BehindOwnWall(*unit)) return false;
    } else if (!barricade) {
        return false;
    }
    const std::int32_t bonus = inflictor ? ArrowRules::HeadBonusQ12(inflictor->headShotBonusDamage, unit->IsMassive()) : 0;
    const bool statue = unit->type == UnitType::STATUE;
    if (statue && hasReducedDamageToStatue) damage = ArrowRules::StatueDamageMatch(damage);
    const float amount = ArrowRules::MatchHitAmount(damage, bonus, isHead);
    const float dir = analogPhysics && analogPhysics->Velocity().x < 0 ? -1.0f : 1.0f;
    Damage(unit, amount, dir, inflictor, isHead && causesHeadShotAnimation, true, DamageType::NORMAL, false,
           canApplyDamageToBack);
    if (poisonAmount > 0) unit->Poison(poisonAmount);
    if (analogPhysics) analogPhysics->AutoSyncPhysicsTransforms(false);
    bool stick = true;
    // Tags are not looked at here; a query says which units arrows do not stay in, and statues are
    // not asked about. As offline, the head of a unit just killed does not hold the arrow.
    if (!isShouldStopWhileTrigger) {
        if (!statue && ArrowQueries().arrowsDoNotStick && ArrowQueries().arrowsDoNotStick(*unit)) stick = false;
        else if (isHead) stick = !unit->IsDead();
    }
    StopProjectileBox2D(touched, unit, stick);
    return true;
}

void ArrowProjectile::Damage(Unit* unit, float amount, float direction, Unit* shooter, bool isHead, bool,
                             DamageType damageType, bool isCrit, bool) {
    if (!unit) return;
    // The tie is used up by the first hit, even if the pool has no effect to give, in which case
    // the unit is not tied.
    if (shouldTeather) {
        shouldTeather = false;
        if (engine::Object* fx = Pools::GetEffect("Teather")) {
            if (TeaTher* tie = fx->getComponent<TeaTher>()) tie->Init(unit, 5.0f, unit->Position());
            unit->tieCenter = FixedPoint::VInt3(unit->Position());
            // Both values are in Q12. The range is one unit, and 20480 is 5 x 4096, the same five
            // seconds the effect is given: a hit at second 10 holds the unit until second 15.
            unit->tieRange = 4096;
            unit->tieTime = static_cast<std::int32_t>(FixedPoint::FloatToFix64(MatchHandle::time()) + 20480);
        }
    }
    damageUnit = unit;
    // Every arrow hit can be blocked, whatever the caller asked.
    unit->Damage(amount, direction, shooter, isHead, true, damageType, isCrit, Position(), canApplyDamageToBack);
}

// Runs once per mark, at whichever stop comes first, on a unit or on the ground. The flag is
// dropped even when the shooter is of another type and nothing gets marked.
void ArrowProjectile::MarkTarget() {
    if (!shouldMark) return;
    shouldMark = false;
    if (inflictor && inflictor->type == UnitType::ZOZODO && ArrowQueries().markLedUnits)
        ArrowQueries().markLedUnits(*inflictor, *this);
}

// The offline stop. hasStopped is set first, so that a second contact does nothing and the picture
// choice below sees a stopped arrow.
void ArrowProjectile::StopProjectile(engine::Object* stuckInto, Unit* unit, bool shouldStick) {
    if (hasStopped) return;
    hasStopped = true;
    if (!rigidbody2d) return;
    rigidbody2d->setIsKinematic(true);
    rigidbody2d->setSimulated(false);
    const bool sticky = stuckInto && stuckInto->tag() == "BodyColliderSticky";
    MarkTarget();
    DisableTrail();
    // In the ground or in a sticky part the arrow changes to a stuck picture; in other body parts
    // it keeps its flight picture. The match stop always changes it.
    if (sticky || !stuckInto) SetSpriteRendererForInGround();
    rigidbody2d->setVelocity({0.0f, 0.0f});
    rigidbody2d->setFreezeRotation(true);
    if (collider2D) collider2D->setEnabled(false);
    if (stuckInto) {
        // As a child of the part it hit, the arrow moves along with the body.
        transform().setParent(&stuckInto->transform(), true);
        if (unit) unit->SetArrowWasStuckIn();
    } else {
        SoundManager::PlayRandomSound("ArrowImpact", Position(), 1.0f, true, 200, SoundManager::MIXER_GROUP::DUCK2);
    }
    // Has to come before SetInActive: it detaches the flame, which would otherwise vanish together
    // with the arrow.
    PutOutFlame();
    fadeOutOver = 1.0f;
    if (!shouldStick || !doesStickIn || isShouldStopWhileTrigger) {
        SetInActive();
        isFadingOut = false;
        _timePassedWhileWaitingToFadeOut = 0.0f;
        return;
    }
    // 45 seconds in the ground or in a unit, none in an object without a unit. The count of
    // ArrowCrowd units on both sides and the pool's arrow figures then adjust this.
    float waiting = !stuckInto ? 45.0f : unit ? 45.0f : 0.0f;
    isFadingOut = false;
    _timePassedWhileWaitingToFadeOut = 0.0f;
    _timePassedWhileFadingOut = 0.0f;
    if (Battle* gc = Battle::Controlled(); gc && gc->memoryManager) {
        std::int32_t archers = 0;
        for (Team* side : {gc->FriendlyTeam, gc->EnemyTeam}) {
            if (!side) continue;
            for (const Unit* u : side->units)
                if (u && Kinds::Has(u->type, KindTrait::ArrowCrowd)) ++archers;
        }
        waiting = ArrowRules::CrowdWaitingTime(waiting, archers, gc->memoryManager->arrows, gc->memoryManager->arrowsActives);
    }
    _timeToWaitUntilFadesOut = waiting;
}

// The match stop. It closes the hit test and switches the match body off before the arrow is
// attached, and uses fixed waiting times with no crowd adjustment.
void ArrowProjectile::StopProjectileBox2D(engine::Object* stuckInto, Unit* unit, bool shouldStick) {
    if (hasStopped) return;
    hasStopped = true;
    ShouldCollide = false;
    if (analogPhysics) {
        analogPhysics->AutoSyncPhysicsTransforms(false);
        analogPhysics->Enable(false);
    }
    SetSpriteRendererForInGround();
    MarkTarget();
    DisableTrail();
    if (analogPhysics) analogPhysics->Velocity(FixedPoint::VInt2(0, 0));
    if (stuckInto) {
        transform().setParent(&stuckInto->transform(), true);
        if (unit) unit->SetArrowWasStuckIn();
    } else {
        SoundManager::PlayRandomSound("ArrowImpact", Position(), 1.0f, true, 200, SoundManager::MIXER_GROUP::DUCK2);
    }
    PutOutFlame();
    fadeOutOver = 1.0f;
    isFadingOut = false;
    _timePassedWhileWaitingToFadeOut = 0.0f;
    _timePassedWhileFadingOut = 0.0f;
    if (!shouldStick || !doesStickIn || isShouldStopWhileTrigger) {
        SetInActive();
        return;
    }
    // Five seconds in the ground, three in a unit; with 0 the arrow goes at its next update.
    _timeToWaitUntilFadesOut = !stuckInto ? 5.0f : unit ? 3.0f : 0.0f;
}

void ArrowProjectile::PutOutFlame() {
    if (!hasEffect || !ArrowEffect || !ArrowEffect->activeSelf() || !MatchManager::instance().shouldUseEffect) return;
    if (engine::Object* fx = Pools::GetEffect("ArrowImpact")) {
        const engine::Vec3 p = Position();
        const engine::Vec3 r = transform().right();
        // The arrow's right axis points along its flight, so the impact shows 0.3 ahead of its
        // position: at (10, 2) flying level to the right, it appears at (10.3, 2).
        fx->transform().setPosition({p.x + 0.3f * r.x, p.y + 0.3f * r.y, p.z + 0.3f * r.z});
    }
    // The flame and its smoke stop emitting; what they emitted fades on its own.
    if (auto* ps = ArrowEffect->getComponent<engine::ParticleSystem>()) ps->stop();
    if (ArrowEffect->transform().childCount() > 0)
        if (auto* ps = ArrowEffect->transform().child(0)->gameObject().getComponent<engine::ParticleSystem>())
            ps->stop();
    // Set free with its world position kept, so the last smoke can fade where the arrow struck
    // after the arrow itself is gone.
    ArrowEffect->transform().setParent(nullptr, true);
    // Back to its pool after its switch-off time; a flame without one goes at once.
    if (auto* timer = ArrowEffect->getComponent<SetInActiveAfterTimeOnDemand>()) timer->StartTimer();
    else ArrowEffect->setActive(false);
    hasEffect = false;
}

// Worked out anew at each update, so the wait of an arrow already stuck changes with the number of
// active arrows.
float ArrowProjectile::TimeToWaitAlteredForNumberOfActiveArrows() const {
    return ArrowRules::ScaledWaitingTime(_timeToWaitUntilFadesOut, NumArrowsActive());
}

// In a match the arrow simply disappears when its wait is over. Offline it waits and then fades.
void ArrowProjectile::UpdateStuckInArrow() {
    const float dt = MatchHandle::deltaTime();
    if (InMatch()) {
        _timePassedWhileWaitingToFadeOut += dt;
        if (_timePassedWhileWaitingToFadeOut >= TimeToWaitAlteredForNumberOfActiveArrows()) SetInActive();
        return;
    }
    if (!isFadingOut) {
        if (_timePassedWhileWaitingToFadeOut > TimeToWaitAlteredForNumberOfActiveArrows()) isFadingOut = true;
        _timePassedWhileWaitingToFadeOut += dt;
        return;
    }
    // With fadeOutOver at 1, a quarter of a second into the fade gives an opacity of 0.75; at a
    // full second the arrow is put away.
    const float a = _timePassedWhileFadingOut / fadeOutOver;
    if (a >= 1.0f) {
        SetInActive();
        return;
    }
    for (engine::Object* o : inGroundArrows)
        if (auto* r = o ? o->getComponent<engine::Renderer>() : nullptr)
            r->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f - std::clamp(a, 0.0f, 1.0f));
    _timePassedWhileFadingOut += dt;
}

// Shows the flight picture or one random stuck picture, depending on hasStopped. The colour is
// reset because an earlier fade may have left the pictures transparent.
void ArrowProjectile::SetSpriteRendererForInGround() {
    Show(inFlightArrow, !hasStopped);
    for (engine::Object* o : inGroundArrows) {
        if (!o) continue;
        Show(o, false);
        if (auto* r = o->getComponent<engine::Renderer>()) r->color = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    }
    if (hasStopped && !inGroundArrows.empty()) {
        const auto n = static_cast<std::int32_t>(inGroundArrows.size());
        // The clamp keeps the index valid even if the draw returned its upper bound: with three
        // pictures, 3 becomes 2. The check for an empty list keeps the clamp's own limits in
        // order.
        const std::int32_t i = std::clamp(MatchHandle::Range(0, n), 0, n - 1);
        Show(inGroundArrows[static_cast<std::size_t>(i)], true);
    }
}

void ArrowProjectile::EnableTrail() {
    for (engine::Object* t : {trail, trail2}) {
        if (engine::TrailRenderer* r = TrailOf(t)) {
            // Emptied before emitting, so that no streak is drawn from the place where the arrow
            // was last.
            r->clear();
            r->emitting = true;
            Show(t, true);
        }
    }
}

void ArrowProjectile::DisableTrail() {
    for (engine::Object* t : {trail, trail2}) {
        if (engine::TrailRenderer* r = TrailOf(t)) {
            r->clear();
            r->emitting = false;
        }
    }
}

// Sends the arrow back without stopping it. From here on both hit methods refuse it, so it can
// harm nobody, and it ends its flight on the ground.
void ArrowProjectile::Rebound() {
    if (isRebouned) return;
    isRebouned = true;
    // In a match the draw is match state (when the arrow lands), so it comes from the match
    // source; offline from the engine's.
    const bool match = InMatch();
    // Two draws in a fixed order; swapping them or adding one would change how a match plays out.
    const float r1 = match ? MatchHandle::Range(2.0f, 4.0f) : world().random().range(2.0f, 4.0f);
    const float r2 = match ? MatchHandle::Range(3.0f, 6.0f) : world().random().range(3.0f, 6.0f);
    engine::Vec3 v;
    if (match && analogPhysics) v = {static_cast<float>(analogPhysics->Velocity().x), static_cast<float>(analogPhysics->Velocity().y), 0.0f};
    else if (rigidbody2d) v = {rigidbody2d->velocity().x, rigidbody2d->velocity().y, 0.0f};
    const engine::Vec3 n = ArrowRules::ReboundVelocity(v, r1, r2);
    if (match && analogPhysics) analogPhysics->Velocity(FixedPoint::VInt2(FixedPoint::FloatToQ12(n.x), FixedPoint::FloatToQ12(n.y)));
    else if (rigidbody2d) rigidbody2d->setVelocity({n.x, n.y});
    // The spin follows the direction the arrow came from: flying right, its angle grows with each
    // step; flying left, it shrinks.
    reboundDic = v.x >= 0.0f ? 1.0f : -1.0f;
}

// ---------------------------------------------------------------- match hit test

void ArrowProjectile::FixedUpdateLogic() {
    // Units are tested before barricades, so where an arrow touches both, the unit takes it. After
    // a rebound the barricade test still runs, but its hit is refused.
    if (!InMatch() || !ShouldCollide || hasStopped) return;
    RunUnitTest();
    if (!hasStopped) RunBarricadeTest();
}

namespace {
// Uses the world scale, so the box shrinks and grows with the arrow. Without a separate head
// object, the arrow itself stands in.
MatchBoxes::Box ArrowHeadBox(const Arrow& a) {
    const engine::Object* head = a.arrowHead ? a.arrowHead : &a.gameObject();
    const engine::Vec3 s = head->transform().lossyScale();
    return MatchBoxes::HeadOfArrow(head->transform().position(), a.arrowHeadWidth, a.arrowHeadHeight, s.x, s.y);
}
}  // namespace

// A cheap distance check against the enemy's foremost unit comes first; the boxes of the whole
// side are tested only when the arrow is near that unit or past it.
void ArrowProjectile::RunUnitTest() {
    if (!team || !team->enemyTeam) return;
    Team& enemy = *team->enemyTeam;
    const Unit* front = enemy.mostForwardUnit;
    if (!front) return;
    const std::int64_t margin = IsGiantFront(front->type) ? 8192 : 4096;
    const std::int64_t fx = FloatToQ12OrMin(front->Position().x);
    const std::int64_t ax = FloatToQ12OrMin(Position().x);
    const std::int64_t d = team->direction < 0 ? -1 : 1;
    // Multiplying by d lets one comparison serve both directions. With d 1 and the front at x 10
    // (40960), an arrow at 9.2 (37683) plus 4096 gives 41779 and is near enough, while one at 8.5
    // gives 38912 and is not; before a giant, 8192 brings that one to 43008 and it is. The x of
    // the last tested step counts too, so an arrow once in reach stays tested if it moves back a
    // little.
    const bool reached = (d * margin + ax) * d >= fx * d || (d * margin + lastGoToPhysX) * d >= fx * d;
    if (!reached) return;
    const auto corners = MatchBoxes::Corners(ArrowHeadBox(*this));
    // The list is walked in place: it only changes when a hit is taken, and that ends the walk.
    const std::vector<Unit*>& units = enemy.units;
    for (std::size_t i = 0; i < units.size(); ++i) {
        Unit* u = units[i];
        if (!u) continue;
        bool touched = false;
        bool taken = false;
        // Statues have boxes of their own, and touching one always counts as a body hit.
        if (u->type == UnitType::STATUE) {
            if (MatchBoxes::FirstBoxOf(corners, *u) >= 0) {
                touched = true;
                taken = OnTriggerEnterBox2D(u, false, &u->gameObject());
            }
        } else {
            const MatchBoxes::UnitTouch t = MatchBoxes::FirstTouch(corners, MatchBoxes::HeadBox(*u), MatchBoxes::BodyBox(*u));
            if (t.touch != MatchBoxes::Touch::None) {
                touched = true;
                const bool head = t.touch == MatchBoxes::Touch::Head;
                // The arrow is attached to the unit's own anchor for head or body, or to the unit
                // itself where none is set.
                engine::Object* anchor = head ? u->headArrowPos : u->bodyArrowPos;
                if (!anchor) anchor = &u->gameObject();
                taken = OnTriggerEnterBox2D(u, head, anchor);
            }
        }
        // A unit the arrow may not hit (dead, rolling, out of its lane, behind its wall) does
        // not shield one listed after it: testing goes on until a hit is taken.
        if (touched && (taken || hasStopped || isRebouned)) break;
    }
    // Reached only when the units were really tested; the early returns above leave the old value
    // in place.
    lastGoToPhysX = static_cast<std::int32_t>(ax);
}

// Needs an enemy front unit just as the unit test does: without one, barricades are not tested
// either.
void ArrowProjectile::RunBarricadeTest() {
    Battle* gc = Battle::Controlled();
    if (!gc || !gc->barricades || gc->barricades->barricades.empty()) return;
    if (!team || !team->enemyTeam || !team->enemyTeam->mostForwardUnit) return;
    const auto corners = MatchBoxes::Corners(ArrowHeadBox(*this));
    const std::vector<Barricade*>& list = gc->barricades->barricades;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Barricade* b = list[i];
        if (!b) continue;
        if (MatchBoxes::FirstBoxOf(corners, *b) >= 0) {
            // Only the first barricade touched is tried; the walk ends there whether or not the
            // hit is taken.
            OnTriggerEnterBox2D(b, false, &b->gameObject());
            return;
        }
    }
}

// The strings are the names by which data reaches the component and its fields, so renaming one
// breaks the link to that data. The fade time given here is replaced when the arrow stops, and the
// waiting time when it sticks.
void ArrowProjectile::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<ArrowProjectile>("Arrow")
        .field("damage", &Arrow::damage)
        .field("projectileSpeed", &Arrow::projectileSpeed)
        .field("canApplyDamageToBack", &Arrow::canApplyDamageToBack)
        .field("doesStickIn", &Arrow::doesStickIn)
        .field("causesHeadShotAnimation", &Arrow::causesHeadShotAnimation)
        .field("poisonAmount", &Arrow::poisonAmount)
        .field("hasReducedDamageToStatue", &Arrow::hasReducedDamageToStatue)
        .field("isShouldStopWhileTrigger", &Arrow::isShouldStopWhileTrigger)
        .field("inFlightArrow", &Arrow::inFlightArrow)
        .field("timeToWaitUntilFadesOut", &Arrow::_timeToWaitUntilFadesOut)
        .field("fadeOutOver", &Arrow::fadeOutOver)
        .field("trail", &Arrow::trail)
        .field("trail2", &Arrow::trail2)
        .field("arrowHead", &Arrow::arrowHead)
        .field("arrowHeadWidth", &Arrow::arrowHeadWidth)
        .field("arrowHeadHeight", &Arrow::arrowHeadHeight)
        .field("markEffects", &Arrow::markEffects)
        .field("gravityScale", &ArrowProjectile::gravityScale);
}

}  // namespace ardenfall
