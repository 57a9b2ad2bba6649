/*
 * Ties a pooled effect to one victim and keeps that victim marked through IsBeingReaped.
 * ChannelStart records the pair and resets the state, the first UpdateLogic step marks the victim,
 * later steps keep the effect seated on it, and ChannelFinish unmarks a living victim and
 * deactivates the object. In a match the steps form a chain of queued actions, offline they come
 * from update(). run_ ties each queued step to the start that queued it.
 */
#include "battle/kinds/units/conversion_channel.h"

#include <cmath>

#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/renderer.h"

namespace ardenfall {

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }

std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }

bool Alive(const Unit* u) { return u && !u->isDestroyed() && !u->IsDead(); }

}  // namespace

void ConversionChannel::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<ConversionChannel>("ConversionChannel")
        .field("repeatMoveRate", &ConversionChannel::repeatMoveRate)
        .field("convertTimeLimit", &ConversionChannel::convertTimeLimit)
        .field("sprite", &ConversionChannel::sprite);
}

void ConversionChannel::ChannelStart(Unit* caster_, Unit* target_) {
    if (!caster_) {
        ChannelFinish();
        return;
    }
    // Makes any step still queued from an earlier start stale, so a reused channel does not run
    // two chains at once.
    ++run_;
    const engine::Vec3 from = caster_->Position();
    transform().setPosition(from);
    caster = caster_;
    target = target_;
    startChannelPosition = from;
    hasStartedReaping = false;
    t = 0.0f;
    lastDistanceToTarget = std::numeric_limits<float>::max();
    // The object is not activated here: a queued step that finds it inactive returns without
    // queuing another, which ends the chain.
    if (OnMatch()) ScheduleMatchStep();
}

void ConversionChannel::ChannelFinish() {
    ++run_;
    if (Unit* victim = target.get(); Alive(victim)) victim->IsBeingReaped(false);
    hasStartedReaping = false;
    gameObject().setActive(false);
}

bool ConversionChannel::IsChanneling() const { return gameObject().activeSelf(); }

void ConversionChannel::ScheduleMatchStep() {
    engine::Ref<ConversionChannel> self(this);
    // Due at the start of the next logic frame (frames are 204/4096 s apart).
    MatchManager::instance().AddInvok(1, [self, run = run_] {
        ConversionChannel* c = self.get();
        if (!c || c->run_ != run || !c->IsChanneling()) return;
        c->UpdateLogic();
        // UpdateLogic may have called ChannelFinish, which bumps run_, so both conditions are
        // tested again before the next step is queued.
        if (c->run_ == run && c->IsChanneling()) c->ScheduleMatchStep();
    });
}

void ConversionChannel::update() {
    if (!OnMatch()) UpdateLogic();
}

engine::Vec3 ConversionChannel::TargetPosition() const {
    const Unit* victim = target.get();
    if (!victim) return transform().position();
    const engine::Vec3 at = victim->Position();
    engine::Vec3 p = at;
    const engine::Object& body = victim->gameObject();
    const auto* any = body.getComponentInChildren<engine::Collider2D>();
    const auto* box = body.getComponentInChildren<engine::BoxCollider2D>();
    if (any) p.x = any->bounds().center().x;
    if (box) {
        const engine::Bounds b = box->bounds();
        p.y = hasStartedReaping ? b.max.y : b.center().y;
    }
    if (!any || !box) {
        // A match strips the engine bodies: the match body box stands in.
        const Rect& r = victim->matchBodyCollider;
        if (!any) p.x = at.x + r.x + r.width * 0.5f;
        // With the unit at y 2 and a body box of y 0 and height 1.5, this gives 3.5 while reaping
        // and 2.75 before.
        if (!box) p.y = at.y + r.y + (hasStartedReaping ? r.height : r.height * 0.5f);
    }
    p.z = victim->skeletonAnimation ? victim->skeletonAnimation->transform().position().z : at.z;
    return p;
}

void ConversionChannel::Flip(bool left) {
    engine::Transform* drawn = sprite ? &sprite->transform() : nullptr;
    if (!drawn) {
        if (auto* r = gameObject().getComponentInChildren<engine::Renderer>(true)) drawn = &r->transform();
    }
    if (!drawn) return;
    engine::Vec3 s = drawn->localScale();
    // Setting the sign on the absolute value makes repeated calls harmless; plain negation would
    // mirror the sprite back and forth every step.
    s.x = left ? -std::fabs(s.x) : std::fabs(s.x);
    drawn->setLocalScale(s);
}

void ConversionChannel::UpdateLogic() {
    if (!IsChanneling()) return;
    Unit* victim = target.get();
    const std::int64_t now = Q12(MatchHandle::time());
    // timeConverted may be left from an earlier use until the first step sets it, hence the
    // hasStartedReaping test. A limit of 5 is 20480: an elapsed 20480 still holds the victim,
    // 20481 lets it go.
    if (!Alive(victim) || (hasStartedReaping && now - Q12(timeConverted) > Q12(convertTimeLimit))) {
        ChannelFinish();
        return;
    }

    const engine::Vec3 onVictim = TargetPosition();
    // Measured before the move below, so the first step records the distance from the start point
    // to the middle of the victim.
    const std::int32_t d = (FixedPoint::VInt3(transform().position()) - FixedPoint::VInt3(onVictim)).magnitude();

    if (!hasStartedReaping) {
        Flip(onVictim.x < startChannelPosition.x);
        hasStartedReaping = true;
        timeConverted = MatchHandle::time();
        victim->IsBeingReaped(true);
    }
    Flip(victim->directionFacing < 0.0f);
    // Asked again instead of reusing onVictim: on the first step hasStartedReaping has just
    // changed, which moves the seat from the middle to the top.
    transform().setPosition(TargetPosition());

    lastDistanceToTarget = static_cast<float>(d) / 4096.0f;
    t = static_cast<float>(Q12(t) + Q12(MatchHandle::deltaTime())) / 4096.0f;
}

}  // namespace ardenfall
