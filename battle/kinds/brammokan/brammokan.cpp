/*
 * Runs the knight's charge from one time stamp: Charge sets lastChargeTime, and both the cooldown
 * and the time left are worked out from it on demand. While IsInCharge holds, RunThrough stuns
 * enemies in reach and adds to shouldReduceTime, which brings the end nearer. The drag and the run
 * and stand animations ask IsInCharge too, so they return to normal by themselves when the time is
 * up. Attack ends the charge early by clearing the flag.
 */
#include "battle/kinds/brammokan/brammokan.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/kinds/brammokan/brammokan_ai.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/units/body_drag.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::VInt3;

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Q12(float v) { return FloatToFix64(v); }
std::int64_t Now() { return Q12(MatchHandle::time()); }

constexpr const char* kIntoCharge = "Bramm-Into-Charge";
constexpr const char* kRunIntoCharge = "Bramm-Run-Into-Charge";
constexpr const char* kCharging = "Bramm-Run-Charge";

}  // namespace

void Brammokan::registerComponents() {
    engine::ComponentRegistry::instance().add<Brammokan>("Brammokan").base<Unit>();
}

void RegisterChargeMoves() {
    Kinds::Describe(UnitType::BRAMMOKAN).skillButtons.label = "Charge";
    Kinds::Describe(UnitType::BRAMMOKAN).actions.firstSkill = [](Unit& u) {
        // The action receives a plain Unit, so one of another class is ignored here.
        auto* knight = dynamic_cast<Brammokan*>(&u);
        if (knight && knight->CanCharge()) knight->Charge();
    };
}

void Brammokan::Init(Team* team_) {
    Unit::Init(team_);
    // The new AI is built from the old one before the assignment destroys it; without an old one
    // it starts from the unit itself.
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<BrammokanAi>(*ai)) : std::unique_ptr<Ai>(std::make_unique<BrammokanAi>(this));
    // A new life may charge at once.
    lastChargeTime = -static_cast<float>(CHARGE_COOLDOWN);
    isInCharge = false;
    shouldReduceTime = 0;
}

// ---------------------------------------------------------------- the charge

bool Brammokan::CanCharge() const {
    // Strictly more than 30 s: a gap of 122880 in Q12 still refuses, 122881 allows.
    return !IsAttacking(false) && Now() - Q12(lastChargeTime) > std::int64_t{CHARGE_COOLDOWN} * 4096;
}

float Brammokan::ChargeCooldown() const {
    // Dividing Q12 seconds by the cooldown gives a Q12 share: 15 s is 61440 / 30 = 2048, or 0.5.
    // The clamp holds it at 1 however long the knight waits.
    const std::int64_t share = (Now() - Q12(lastChargeTime)) / CHARGE_COOLDOWN;
    return FixedPoint::Q12ToFloat(std::clamp<std::int64_t>(share, 0, 4096));
}

bool Brammokan::IsInCharge() const {
    if (!isInCharge) return false;
    // 5 s is 20480; one contact leaves 12288 (3 s), two leave 4096 (1 s), and a third makes it
    // negative, which ends the charge although isInCharge stays true.
    const std::int64_t length =
        FixedPoint::TruncToInt64(static_cast<double>(IN_CHARGE_TIME) * 4096.0 - static_cast<double>(shouldReduceTime));
    return Now() - Q12(lastChargeTime) <= length;
}

void Brammokan::Charge() {
    if (!CanCharge()) return;
    const char* into = IsRunning() ? kRunIntoCharge : kIntoCharge;
    PlayAnimation(into, false, 1.0f, 0, false, true);
    const std::int32_t length = unit_tracks::FullLength(*this, 0);
    if (unitStatus) {
        unitStatus->SetState(UnitStatus::INTO_CHARGE, into, length, 0, false, 0, nullptr, 1.0f, 0);
        // The looping charge is queued behind the one-off lead-in, here for the unit's state and
        // below for the drawn animation, so both change over together.
        unitStatus->AddState(UnitStatus::CHARGE, length, 0, 0, true, 0, nullptr, 1.0f, kCharging, 0);
    }
    if (platform::AnimationState* state = unit_tracks::AnimState(*this)) state->addAnimation(0, kCharging, true, 0.0f);
    // Stamped at the start of the lead-in, so the lead-in uses up part of the 5 s and the cooldown
    // counts from here, not from the charge's end.
    lastChargeTime = MatchHandle::time();
    isInCharge = true;
    shouldReduceTime = 0;
}

void Brammokan::RunThrough() {
    // The charge is tested once per pass, so every enemy in reach is stunned even when the first
    // contacts use up the time left.
    if (!team || !team->enemyTeam || IsDead() || IsInStone() || !IsInCharge()) return;
    const VInt3 here(Position());
    // A copy: a stun may change the list under the loop.
    const std::vector<Unit*> units = team->enemyTeam->units;
    for (Unit* u : units) {
        // Exactly 1 unit away still counts. Contacts are not remembered: an enemy still in reach
        // on the next pass costs another 2 s.
        if (!u || (VInt3(u->Position()) - here).magnitude() > kContactReach) continue;
        u->Stun(2.0f, false);
        shouldReduceTime += kContactCost;
    }
}

void Brammokan::UpdateLogic() {
    Unit::UpdateLogic();
    // In a match once per logic frame.
    if (OnMatch()) RunThrough();
}

void Brammokan::FixedUpdateLogic() {
    Unit::FixedUpdateLogic();
    // Offline once per physics step, so a charge lasts as long whatever the frame rate.
    if (!OnMatch()) RunThrough();
}

void Brammokan::UpdateRunStandIdleAnimations() {
    // The charge animation keeps playing.
    if (IsInCharge()) return;
    Unit::UpdateRunStandIdleAnimations();
}

void Brammokan::Attack() {
    isInCharge = false;
    Unit::Attack();
}

void Brammokan::UpdateDrag() {
    float drag;
    // The order is the priority: falling beats stunned, stunned beats charging, and the time since
    // the last run command counts only when none of them holds.
    if (IsFalling()) {
        if (OnMatch()) {
            const UnitStateList* layer = unitStatus ? unitStatus->GetUnitState(0) : nullptr;
            drag = layer && layer->currentTime < 3276 ? 2.0f : 4.0f;
        } else {
            const TrackEntry* e = unit_tracks::Current(*this, 0);
            // 3276 is just under 0.8 s in Q12. With no track the fall gets the full drag of 4.
            drag = e && Q12(e->animationTime()) <= 3276 ? 0.0f : 4.0f;
        }
    } else if (IsStunned()) {
        drag = runningDrag;
    } else if (IsInCharge()) {
        drag = kChargeDrag;
    } else if (const std::int64_t since = Now() - Q12(lastRunCommand); since >= 410) {
        // From about 0.1 s (410) to 1 s after the last run command the knight is stopping; beyond
        // that it is standing.
        drag = since > 4096 ? staticDrag : stoppingDrag;
    } else {
        // A blockingDrag of 0 counts as unset and falls back to the running drag.
        drag = IsBlocking() && blockingDrag != 0.0f ? blockingDrag : runningDrag;
    }
    SetBodyDrag(*this, drag);
    // Read back as a whole number, then slowed units drag 6553/4096 as much.
    const auto whole = static_cast<std::int64_t>(FixedPoint::TruncToInt32(BodyDrag(*this)));
    // The fraction is lost even for a unit that isn't slowed: 2.5 becomes 2. A slowed charge has 7
    // * 6553 / 4096, about 11.2.
    const std::int64_t factor = hasBeenSlowed ? 6553 : 4096;
    SetBodyDrag(*this, static_cast<float>(static_cast<double>(whole * factor) / 4096.0));
}

}  // namespace ardenfall
