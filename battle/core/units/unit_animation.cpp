// A unit's body animation (run, stand, idle, the stop transition), its facing, its block
// overlay and its drag. Offline the skeleton's tracks are the truth; in a match every
// animation started here is also written to the unit's animation timeline, and the
// queries read the timeline, which advances by match time on every device alike. In a
// match the figure itself moves on by the rendered frames' real time (AnimationStep), so
// nothing the rules decide may hang on how far it has got.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"

namespace ardenfall {

namespace {

using unit_tracks::AnimState;
using unit_tracks::Current;
using unit_tracks::FullLength;

using FixedPoint::VInt2;

// Battle times are floats in seconds compared as 64-bit fixed point.
// Animation lengths as timeline durations.
std::int32_t Fix32(float seconds) { return FixedPoint::FloatToQ12(seconds); }

// The running battle's match.
MatchManager& TheMatch() { return MatchManager::instance(); }
// This one flag picks the source for the code below: the timeline and the fixed-point body in a
// match, the skeleton's tracks and the rigidbody otherwise.
bool OnMatch() { return TheMatch().isOnMatch; }

// Both times are converted before subtracting, so the result counts 1/4096 seconds: 2048 is half a
// second and 12288 is three seconds.
std::int64_t SinceFix(float then) { return FixedPoint::FloatToFix64(MatchHandle::time()) - FixedPoint::FloatToFix64(then); }

bool InList(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}


// A unit without a status reads as NONE on every layer, so in a match it is neither running, idle
// nor blocking.
UnitStatus::UnitState Layer(const Unit& u, std::int32_t layer) {
    return u.unitStatus ? u.unitStatus->GetState(layer) : UnitStatus::NONE;
}

// The result can be null, so callers check it before reading times or the queue.
UnitStateList* LayerRecord(const Unit& u, std::int32_t layer) {
    return u.unitStatus ? u.unitStatus->GetUnitState(layer) : nullptr;
}

// Called offline as well as in a match, and does nothing when the unit has no status. Durations
// are in 1/4096 seconds. Passing NONE with an empty name and zero duration is how the code below
// ends the block overlay's state on layer 1.
void Record(Unit& u, UnitStatus::UnitState state, const std::string& name, std::int32_t duration,
            std::int32_t layer, bool isLong, float timeScale = 1.0f) {
    if (u.unitStatus) u.unitStatus->SetState(state, name, duration, layer, isLong, 0, {}, timeScale);
}

// Fading out an overlay already fading would restart the fade every frame.
void FadeOutBlockTrack(Unit& u) {
    platform::AnimationState* state = AnimState(u);
    if (!state) return;
    const TrackEntry* e = state->getCurrent(1);
    // Track 1 carries the block overlay above the body on track 0. Mixing to an empty animation
    // over 0.4 seconds lets the overlay blend away instead of snapping off.
    if (e && !e->isEmptyAnimation()) state->setEmptyAnimation(1, 0.4f);
}

// Magnitude of the body's velocity in 1/4096 units per second.
std::int32_t Speed(const Unit& u) {
    // A missing body counts as speed 0, so a unit marked as running without one is sent to stand
    // on the next update.
    if (OnMatch()) return u.analogPhysics ? u.analogPhysics->velocity.magnitude() : 0;
    if (!u.rigidbody2d) return 0;
    const engine::Vec2 v = u.rigidbody2d->velocity();
    return VInt2(v.x, v.y).magnitude();
}

}  // namespace

// ---------------------------------------------------------------- queries

bool Unit::IsRunning() const {
    if (OnMatch()) {
        const UnitStatus::UnitState s = Layer(*this, 0);
        return s == UnitStatus::RUN || s == UnitStatus::RUN_BLOCK;
    }
    // Both run lists count, since a unit that blocks on the move plays from the second one and
    // must not be taken for standing.
    const TrackEntry* e = Current(*this, 0);
    return e && (InList(runAnimations, e->name()) || InList(runWhileBlockingAnimations, e->name()));
}

bool Unit::ShouldBeStandingButIsCurrentlyRunning() const {
    const std::int32_t v = Speed(*this);
    // Below about 0.1 units per second a runner stops at once. Below about 0.3 it stops only when
    // the last run order is over 0.6 seconds old. A speed of 0.2 (819) therefore keeps running
    // while orders keep coming.
    return v < 409 || (SinceFix(lastRunCommand) > 2457 && v < 1228);
}

// Starting needs more speed (about 0.15) than staying in a run (0.1), which stops units flickering
// between the two. At speed 500 a runner with fresh orders runs on, but a standing unit does not
// start.
bool Unit::ShouldRunButIsCurrentlyStanding() const {
    if (OnMatch()) return Speed(*this) > 614 && SinceFix(lastRunCommand) < 2048;
    if (!rigidbody2d) return false;
    const engine::Vec2 v = rigidbody2d->velocity();
    // The same limits as in a match, 0.15 units per second and half a second, taken directly in
    // floats.
    return std::sqrt(v.x * v.x + v.y * v.y) > 0.15f && MatchHandle::time() - lastRunCommand < 0.5f;
}

bool Unit::IsInUnitSelectAnimation() const {
    if (OnMatch()) return Layer(*this, 0) == UnitStatus::UNIT_SELECT;
    const TrackEntry* e = Current(*this, 0);
    if (!e || e->name() != unitSelectedAnimation) return false;
    // The last tenth is given up so that a stand can take over before the end. A two-second
    // animation counts up to 7372, just under 1.8 seconds.
    return FixedPoint::FloatToFix64(e->animationTime()) < FixedPoint::TruncToInt64(static_cast<double>(e->duration() * 4096.0f * 9.0f / 10.0f));
}

bool Unit::IsInIdle() const {
    if (OnMatch()) return Layer(*this, 0) == UnitStatus::IDLE;
    const TrackEntry* e = Current(*this, 0);
    if (!e || !InList(idleAnimations, e->name())) return false;
    // An idle that plays once counts for 95 percent of its length, and a looping one counts for as
    // long as it is on the track. The timeline gets the same 95 percent as its duration in
    // StandAndIdleUpdate.
    return FixedPoint::FloatToFix64(e->animationTime()) < FixedPoint::FloatToFix64(e->duration()) * 95 / 100 || e->loop;
}

// Attacking overrides blocking. Otherwise a block lasts for BLOCK_COOLDOWN seconds from blockTime,
// with no flag to clear.
bool Unit::IsBlocking() const { return !IsAttacking(false) && SinceFix(blockTime) < FixedPoint::FloatToFix64(BLOCK_COOLDOWN); }

bool Unit::IsInBlockAnimation() const {
    if (OnMatch()) return Layer(*this, 1) == UnitStatus::BLOCK;
    const TrackEntry* e = Current(*this, 1);
    return e && InList(blockAnimations, e->name()) && FixedPoint::FloatToFix64(e->animationTime()) < FixedPoint::FloatToFix64(e->duration()) * 9 / 10;
}

bool Unit::IsInBlockTransition() const {
    if (OnMatch()) return Layer(*this, 1) == UnitStatus::BLOCK_TRANSITION;
    const TrackEntry* e = Current(*this, 1);
    return e && e->name() == neutralAnimationAfterBlocking && FixedPoint::FloatToFix64(e->animationTime()) < FixedPoint::FloatToFix64(e->duration()) * 9 / 10;
}

bool Unit::IsFacing(engine::Vec3 position) const {
    // A position at exactly the unit's own x counts as the positive side.
    const float side = position.x - gameObject().transform().position().x >= 0 ? 1.0f : -1.0f;
    // Rounding lets a facing that is not exactly 1 or -1 still match: 0.8 faces right. One of 0.5
    // rounds to 0 and faces neither side.
    return std::nearbyint(directionFacing) == side;  // halves to even
}

// Each call on a non-empty list takes one draw from the match's random numbers, so adding,
// dropping or reordering calls shifts later draws. An empty list takes none and returns a shared
// empty name. The reference points into the caller's list and holds only while that list is
// unchanged.
const std::string& Unit::RandomAnimation(const std::vector<std::string>& animations) const {
    static const std::string none;
    if (animations.empty()) return none;
    const auto n = static_cast<std::int32_t>(animations.size());
    const std::int32_t i = MatchHandle::Range(0, n);
    // The clamp keeps the index inside the list even if the draw returned its upper bound.
    return animations[static_cast<std::size_t>(std::clamp(i, 0, n - 1))];
}

// ---------------------------------------------------------------- run, stand, idle

void Unit::UpdateRunStandIdleAnimations() {
    // The state playing now decides the path: a runner runs on or stops, and a unit that is not
    // running starts to run or stands. Starting to run may cut off the unit-select animation, but
    // standing and idling wait until it is over.
    if (IsRunning()) {
        if (ShouldBeStandingButIsCurrentlyRunning()) {
            StandAfterWasPreviouslyRunning();
        } else {
            RunUpdate();
        }
        return;
    }
    if (ShouldRunButIsCurrentlyStanding()) {
        RunUpdateWhenPreviouslyWasStanding();
    } else if (!IsInUnitSelectAnimation()) {
        StandAndIdleUpdate();
    }
}

bool Unit::ShouldPlayTransitionToStandAnimation() const {
    if (!team) return false;
    // The relaxed transition needs a defending unit that has neither taken nor dealt damage for
    // three seconds (12288) and faces its team's direction.
    return stance == Team::Stance::DEFEND && SinceFix(lastDamagedTime) >= 12288 &&
           SinceFix(_lastTimeDamagedATarget) >= 12288 && directionFacing == static_cast<float>(team->direction);
}

void Unit::StandAfterWasPreviouslyRunning() {
    // This starts the wait that ShouldPlayAnIdleAnimation measures before the first idle.
    _timeTransitionedToStanding = MatchHandle::time();
    // Pointers into the kind's lists: a name copy per stand would allocate.
    const std::string* s = &RandomAnimation(standAnimations);
    // The plain stand was already drawn above, so a blocking unit takes a second draw here and
    // drops the first.
    if (IsBlocking() && !standWhileBlockingAnimations.empty()) {
        s = &RandomAnimation(standWhileBlockingAnimations);
        // The fifth argument is false to start at once. Only the offline stand that follows a
        // transition passes true, to queue behind it.
        PlayAnimation(*s, true, 1.0f, 0, false, false);
        // FullLength is given a layer and no name, so it has to be read after PlayAnimation has
        // put the new animation on the body.
        Record(*this, UnitStatus::STAND_BLOCK, *s, FullLength(*this, 0), 0, true);
    } else if (!transitionToStandAnimations.empty() && ShouldPlayTransitionToStandAnimation()) {
        const std::string& transition = RandomAnimation(transitionToStandAnimations);
        PlayAnimation(transition, false, 1.0f, 0, false, false);
        // Read before the stand is queued and used twice below, as the transition's duration and
        // for the stand that follows it on the timeline.
        const std::int32_t length = FullLength(*this, 0);
        // In a match the figure would hand over to a queued stand when its real-time clock
        // got there, and the body's length read by the block upkeep would then differ from
        // device to device. The timeline's queued stand takes over instead, and the stand
        // upkeep then plays it.
        if (!OnMatch()) PlayAnimation(*s, true, 1.0f, 0, true, false);
        Record(*this, UnitStatus::TRANSITION_TO_STAND, *s, length, 0, false);
        if (unitStatus) unitStatus->AddState(UnitStatus::STAND, length, 0, 0, true, 0, {}, 1.0f, {});
    } else {
        PlayAnimation(*s, true, 1.0f, 0, false, false);
        Record(*this, UnitStatus::STAND, *s, FullLength(*this, 0), 0, true);
    }
}

bool Unit::ShouldPlayAnIdleAnimation() {
    // The gap is added to the standing delay as well as checked against the last idle. With a
    // delay of 2 seconds and a gap of 3, the unit must have stood for more than 5.
    if (SinceFix(_timeTransitionedToStanding) <= FixedPoint::FloatToFix64(timeAfterStandingThatCanIdle) + FixedPoint::FloatToFix64(_nextIdleAnimationGapTime))
        return false;
    if (SinceFix(_lastIdleAnimationPlayTime) <= FixedPoint::FloatToFix64(_nextIdleAnimationGapTime)) return false;
    // Rolled only once both waits are over, and then again on each update, so idleAnimationChance
    // is a chance per update and its effect depends on the update rate.
    if (!(MatchHandle::Range(0.0f, 1.0f) < idleAnimationChance)) return false;
    if (!team || !team->enemyTeam || !team->enemyTeam->mostForwardUnit) return false;
    // The distance is taken in 1/4096 units, and the front must be more than 12 units away (49152)
    // on either side. Widening to 64 bits before abs keeps the most negative difference from
    // overflowing.
    const std::int32_t front = FixedPoint::FloatToQ12(team->enemyTeam->mostForwardUnit->Position().x);
    const std::int32_t own = FixedPoint::FloatToQ12(Position().x);
    // No idling with the enemy front near.
    return std::abs(static_cast<std::int64_t>(FixedPoint::wrap::Sub(front, own))) > 49152;
}

void Unit::StandAndIdleUpdate() {
    // The team and enemy front are checked before the call, so no random number is drawn for an
    // idle that could not play.
    if (!idleAnimations.empty() && team && team->enemyTeam && team->enemyTeam->mostForwardUnit &&
        ShouldPlayAnIdleAnimation()) {
        // A gap of zero means the idle repeats without pause instead of being started again after
        // a wait.
        const bool loops = idleAnimationGapTime == 0.0f;
        PlayAnimation(RandomAnimation(idleAnimations), loops, 1.0f, 0, false, false);
        const std::string& recorded = RandomAnimation(idleAnimations);
        // Multiplied in 64 bits so that a long animation cannot overflow before the division. A
        // length of 8192 gives 7782.
        const std::int64_t duration = static_cast<std::int64_t>(FullLength(*this, 0)) * 95 / 100;
        Record(*this, UnitStatus::IDLE, recorded, static_cast<std::int32_t>(duration), 0, loops);
        const std::int32_t gap = Fix32(idleAnimationGapTime);
        // For a gap of 4 seconds, half is 8192 and the draw lies between 8192 and 16384. Their
        // sum, 16384 to 24576, makes the next wait 4 to 6 seconds.
        const std::int32_t half = FixedPoint::TruncToInt32(static_cast<double>(idleAnimationGapTime * 2048.0f));
        // Between one and one and a half gaps.
        _nextIdleAnimationGapTime =
            static_cast<float>(FixedPoint::wrap::Add(half, MatchHandle::Range(half, gap))) / 4096.0f;
        _lastIdleAnimationPlayTime = MatchHandle::time();
    }
    const bool blocking = IsBlocking();
    // An idle, including one started just above, is left to play out, but a block breaks it off
    // for a stand.
    if (IsInIdle() && !blocking) return;

    const std::string* s = &RandomAnimation(standAnimations);
    UnitStatus::UnitState state = UnitStatus::STAND;
    if (blocking && !standWhileBlockingAnimations.empty()) {
        s = &RandomAnimation(standWhileBlockingAnimations);
        state = UnitStatus::STAND_BLOCK;
    }
    // A stand queued behind a transition starts by itself.
    bool nothingQueued;
    if (OnMatch()) {
        const UnitStateList* layer = LayerRecord(*this, 0);
        // A unit with no layer record counts as having something queued and is left alone here.
        // SetAnAnimationIfNoneSet gives a first animation to units whose layer is still NONE.
        nothingQueued = layer && !layer->next;
    } else {
        const TrackEntry* e = Current(*this, 0);
        nothingQueued = e && !e->next();
    }
    // Without this return, the stand below would cut off a transition before its queued stand had
    // its turn.
    if (!nothingQueued) return;
    PlayAnimation(*s, true, 1.0f, 0, false, false);
    Record(*this, state, *s, FullLength(*this, 0), 0, true);
}

void Unit::RunUpdate() {
    // As with standing, the plain run is drawn first even if a blocking run then replaces it.
    const std::string* r = &RandomAnimation(runAnimations);
    UnitStatus::UnitState state = UnitStatus::RUN;
    if (IsBlocking() && !runWhileBlockingAnimations.empty()) {
        r = &RandomAnimation(runWhileBlockingAnimations);
        state = UnitStatus::RUN_BLOCK;
    }
    // Repeated on each update of a run, so a changed run modifier or a block that begins or ends
    // midway reaches the figure.
    PlayAnimation(*r, true, GetRunModifier(), 0, false, false);
    Record(*this, state, *r, FullLength(*this, 0), 0, true, 1.0f);
}

void Unit::RunUpdateWhenPreviouslyWasStanding() {
    const std::string* r = &RandomAnimation(runAnimations);
    UnitStatus::UnitState state = UnitStatus::RUN;
    if (IsBlocking() && !runWhileBlockingAnimations.empty()) {
        r = &RandomAnimation(runWhileBlockingAnimations);
        state = UnitStatus::RUN_BLOCK;
    }
    // Read once so that the figure and the timeline start at the same rate.
    const float runModifier_ = GetRunModifier();
    PlayAnimation(*r, true, runModifier_, 0, false, false);
    Record(*this, state, *r, FullLength(*this, 0), 0, true, runModifier_);
    // A random phase, so a line of units does not run in step. Both draws are made
    // whatever is playing, to keep the draw count the same on every device.
    const float phase = MatchHandle::Range(0.0f, 1.0f);
    // The figure's phase is in seconds, up to 1, and the timeline's in 1/4096 seconds, up to 4096.
    // They are separate draws, so the two need not show the same point of the run.
    const std::int32_t layerPhase = MatchHandle::Range(0, 4096);
    // The phases are set after PlayAnimation and Record, because starting the run is what creates
    // the entry and record they belong to.
    if (TrackEntry* e = Current(*this, 0)) e->setTrackTime(phase);
    if (UnitStateList* layer = LayerRecord(*this, 0)) layer->currentTime = layerPhase;
}

void Unit::Run(float x, float y, bool shouldFaceDirection) {
    // A unit being reaped ignores run orders, whoever gives them.
    if (!isBeingReaped) BaseRun(x, y, shouldFaceDirection);
}

void Unit::SetAnAnimationIfNoneSet() {
    if (standAnimations.empty()) return;
    if (OnMatch()) {
        // In a match only a layer that exists and still holds NONE is filled, so a running state
        // is not overwritten.
        if (!LayerRecord(*this, 0) || Layer(*this, 0) != UnitStatus::NONE) return;
    } else {
        platform::AnimationState* state = AnimState(*this);
        if (!state || state->getCurrent(0)) return;
    }
    const bool blockPose = IsBlocking() && !standWhileBlockingAnimations.empty();
    const std::vector<std::string>& list = blockPose ? standWhileBlockingAnimations : standAnimations;
    PlayAnimation(RandomAnimation(list), true, 1.0f, 0, false, false);
    const std::string& recorded = RandomAnimation(list);
    Record(*this, blockPose ? UnitStatus::STAND_BLOCK : UnitStatus::STAND, recorded, FullLength(*this, 0), 0, true);
}

// ---------------------------------------------------------------- facing and depth

void Unit::DirectionFacingUpdate() {
    // Turning needs about 0.2 units per second and a run order less than half a second old. Slow
    // drifting, old orders and attacks keep the last facing.
    if (!IsAttacking(false) && Speed(*this) >= 820 && SinceFix(lastRunCommand) < 2048)
        directionFacing = intendedRunDirection;
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->setFacing(directionFacing);
}

void Unit::SetRenderLayer() {
    if (skeletonRenderer) RenderLayer::SetRenderLayer(&skeletonRenderer->gameObject(), nullptr, 0.0f);
}

// ---------------------------------------------------------------- block overlay

void Unit::InBlockUpdate() {
    // An attack takes priority over the block pose, so the overlay fades and its timeline layer is
    // emptied.
    if (IsAttacking(false)) {
        FadeOutBlockTrack(*this);
        Record(*this, UnitStatus::NONE, {}, 0, 1, false);
        return;
    }
    // Offline, an empty track 1 first gets the neutral animation below, and the next update finds
    // it there and moves on to the block pose.
    const bool hasOverlay = Current(*this, 1) || (OnMatch() && LayerRecord(*this, 1));
    if (!blockAnimations.empty() && hasOverlay) {
        // Second-line units hold later block poses.
        const auto last = static_cast<std::int32_t>(blockAnimations.size()) - 1;
        const std::int32_t col = ai ? ai->colInFormation : 0;
        // With three poses, columns 0, 1 and 2 take their own and column 5 takes the last. A unit
        // under user control, or one without an AI, uses the first.
        const std::int32_t index = IsUserControlled() ? 0 : std::clamp(col, 0, last);
        const std::string& pose = blockAnimations[static_cast<std::size_t>(index)];
        PlayAnimation(pose, true, 1.0f, 1, false, false);
        // The duration comes from the body on layer 0, not from the pose itself, so the body's
        // animation has to be the same on every device. A body length of 8192 gives 7372.
        Record(*this, UnitStatus::BLOCK, pose, FullLength(*this, 0) * 9 / 10, 1, true);
        return;
    }
    PlayAnimation(neutralAnimationAfterBlocking, false, 1.0f, 1, false, false);
    Record(*this, UnitStatus::NEUTRAL_AFTER_BLOCK, neutralAnimationAfterBlocking, FullLength(*this, 0) * 9 / 10, 1,
           false);
}

void Unit::NotBlockingUpdate() {
    platform::AnimationState* state = AnimState(*this);
    if (!state) return;
    const bool attacking = IsAttacking(false);
    if (IsInBlockAnimation() && !attacking) {
        FadeOutBlockTrack(*this);
        Record(*this, UnitStatus::NONE, {}, 0, 1, false);
        return;
    }
    if (OnMatch()) {
        const UnitStateList* layer = LayerRecord(*this, 1);
        // 4014 is 0.98 seconds in 1/4096 steps, the same limit the offline branch uses on the
        // track time.
        if (layer && layer->currentTime > 4014 && layer->unitState == UnitStatus::NEUTRAL_AFTER_BLOCK) {
            FadeOutBlockTrack(*this);
            Record(*this, UnitStatus::NONE, {}, 0, 1, false);
            return;
        }
    } else {
        const TrackEntry* e = state->getCurrent(1);
        if (e && e->name() == neutralAnimationAfterBlocking && e->trackTime() > 0.98f) {
            FadeOutBlockTrack(*this);
            return;
        }
    }
    if (attacking) {
        // An attack drops the overlay at once rather than fading it, so no block pose mixes into
        // the strike.
        state->clearTrack(1);
        Record(*this, UnitStatus::NONE, {}, 0, 1, false);
    }
}

// ---------------------------------------------------------------- drag

void Unit::UpdateDrag() {
    const bool match = OnMatch();
    float drag;
    if (IsFalling()) {
        // A fall plays at normal speed, whatever rate a run had left on the skeleton.
        if (platform::AnimationState* state = AnimState(*this)) state->timeScale = 1.0f;
        if (match) {
            const UnitStateList* layer = LayerRecord(*this, 0);
            // For the first 0.8 seconds (3276) the match uses a drag of 2, then 4. A missing
            // record gives 4.
            drag = layer && layer->currentTime < 3276 ? 2.0f : 4.0f;
        } else {
            const TrackEntry* e = Current(*this, 0);
            drag = e && FixedPoint::FloatToFix64(e->animationTime()) <= 3276 ? 0.0f : 4.0f;
        }
    } else if (IsStunned()) {
        drag = runningDrag;
    } else if (IsDead() && isGeneral) {
        drag = staticDrag;
    } else if (isInStealth) {
        // The match truncates before scaling: a running drag of 5.7 becomes 5 and then 7, while
        // offline it gives 8.55.
        drag = match ? static_cast<float>(FixedPoint::TruncToInt32(runningDrag) * 3 / 2) : runningDrag * 1.5f;
    } else {
        const std::int64_t since = SinceFix(lastRunCommand);
        // Drag follows the age of the last run order: running drag under 0.1 seconds, stopping
        // drag up to one second, static drag after that. A blockingDrag of 0 means the unit has
        // none of its own and uses the running one.
        if (since < 409) {
            drag = IsBlocking() && blockingDrag != 0.0f ? blockingDrag : runningDrag;
        } else if (since > 4096) {
            drag = staticDrag;
        } else {
            drag = stoppingDrag;
        }
    }
    if (match) drag = static_cast<float>(FixedPoint::TruncToInt32(drag));
    // Slowed units drag 6553/4096 as much; unslowed ones pass the same 1/4096 grid.
    const std::int32_t factor = hasBeenSlowed ? 6553 : 4096;
    // Both factors carry a scale of 4096, hence the division by 16777216. A slowed drag of 4 gives
    // about 6.4, which a match cuts to 6. The 32-bit product wraps from a drag of 128, or just
    // above 80 when slowed, so drags must stay below that.
    const std::int32_t product = FixedPoint::wrap::Mul(FixedPoint::FloatToQ12(drag), factor);
    drag = static_cast<float>(static_cast<double>(product) / 16777216.0);
    if (match) {
        if (analogPhysics) analogPhysics->linearDrag = FixedPoint::TruncToInt32(drag);
    } else if (rigidbody2d) {
        rigidbody2d->setDrag(drag);
    }
}

// ---------------------------------------------------------------- the match's figure step

namespace {

// The bow kinds and the timeline layer whose attack state is their draw.
bool DrawLayer(UnitType kind, std::int32_t& layer) {
    // The layer is written only when the result is true, so callers must not use it otherwise.
    switch (kind) {
        case UnitType::ARCHER:
        case UnitType::NOKTARIS:
        case UnitType::ZOZODO: layer = 1; return true;
        case UnitType::ASHEN_GIANT: layer = 0; return true;
        default: return false;
    }
}

}  // namespace

void Unit::AnimationStep(float dt) {
    SkeletonAnimation* figure = skeletonAnimation;
    if (!figure || !figure->hasSkeleton()) return;
    // The engine's clock stands still in a match; from here on this pass moves the figure.
    figure->drivenByEngine = false;
    figure->step(dt);
    // Runs after the step so that the draw and aim are laid over the pose of this frame.
    if (std::int32_t layer = 0; DrawLayer(type, layer)) PoseDrawAndAim(layer);
}

void Unit::PoseBowBone(float aim) {
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton()) return;
    // Set on top of the pose without making it: a headless bow poses only when looked at.
    const int bone = skeletonAnimation->skeletonData().findBone("bone3");
    // A skeleton without this bone is left as it is.
    if (bone < 0) return;
    const std::int64_t q = FixedPoint::DoubleToFix64(aim);
    // The bone is turned to the aim less a fixed 4, in steps of 1/4096: an aim of 30 becomes
    // 122880, less 16384 is 106496, which is 26.
    skeletonAnimation->setBoneRotation(bone, static_cast<float>(static_cast<double>(q - 16384) / 4096.0));
}

}  // namespace ardenfall
