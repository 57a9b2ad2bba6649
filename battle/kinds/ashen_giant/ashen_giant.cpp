/*
 * Runs a catapult throw as one body-track animation in stages. Attack freezes it at the start,
 * ScrubThrow moves it with the draw power, and ReleaseAttack restarts it at the release pose and
 * schedules Hit. The flags hasReleased and hasShot tell the methods which stage the giant is in,
 * and Attack has to clear them before a release can work. In a match the unit status timeline says
 * what the giant is doing, while offline the playing animation does, so a change of animation here
 * is paired with a status change.
 */
#include "battle/kinds/ashen_giant/ashen_giant.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/kinds/ashen_giant/ashen_giant_ai.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::FloatToQ12;
using FixedPoint::IntMath;
using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
// Elapsed time in Q12 seconds, so 2048 is half a second and 4096 a whole one. Both times are
// converted before the subtraction, which keeps the later comparisons on integers.
std::int64_t Since(float t) { return FloatToFix64(MatchHandle::time()) - FloatToFix64(t); }
float FromQ12(std::int64_t q) { return static_cast<float>(static_cast<double>(q) / 4096.0); }

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// The static empty string gives the returned reference something that outlives the call when the
// list is empty. Attack and ReleaseAttack both take the first name, so the release carries on the
// clip that was scrubbed during the draw.
const std::string& ThrowAnimation(const std::vector<std::string>& attacks) {
    static const std::string none;
    return attacks.empty() ? none : attacks.front();
}

}  // namespace

void AshenGiant::registerComponents() {
    engine::ComponentRegistry::instance().add<AshenGiant>("AshenGiant").base<Archer>();
}

std::int32_t AshenGiant::BodyEnd() const { return std::max(unit_tracks::FullLength(*this, 0), 1); }

// A match reads the integer body and offline play the engine's, converted to Q12, so UpdateLogic
// can use one set of thresholds. A missing body counts as standing still.
std::int32_t AshenGiant::BodySpeed() const {
    if (OnMatch()) return analogPhysics ? analogPhysics->velocity.magnitude() : 0;
    if (!rigidbody2d) return 0;
    const engine::Vec2 v = rigidbody2d->velocity();
    return VInt2(v.x, v.y).magnitude();
}

// ---------------------------------------------------------------- life

void AshenGiant::Init(Team* team_) {
    // The base set-up runs first so that the names and the AI assigned below are the ones that
    // remain.
    Archer::Init(team_);
    holdAnimation = "Ashen-Giant-Catapult-Stand";
    attackAnimations = {"Ashen-Giant-Catapult-Throw", "Ashen-Giant-Throw1"};
    shouldChange = false;
    // The new AI is built from the existing one before the assignment destroys that one. Without
    // an AI it starts from the giant alone.
    ai = std::unique_ptr<Ai>(ai ? std::make_unique<AshenGiantAi>(*ai) : std::make_unique<AshenGiantAi>(this));
}

void AshenGiant::Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) {
    // The overlays go; the body track keeps the death animation the base plays.
    if (platform::AnimationState* state = unit_tracks::AnimState(*this)) {
        for (int track : {1, 2}) {
            if (!state->getCurrent(track)) continue;
            state->clearTrack(track);
            if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, track);
        }
    }
    Archer::Kill(isHeadShot, dir, isSpearHeadShot, inflictor);
}

// ---------------------------------------------------------------- the throw

void AshenGiant::Attack() {
    // A giant already in a throw is refused, so a repeated order neither restarts the clip nor
    // resets the draw.
    if (IsAttacking() || IsDead()) return;
    if (!CanHide())
        SoundManager::PlayRandomSound("DrawBow", Position(), 1.0f, true, 200, SoundManager::MIXER_GROUP::DUCK2);
    hasReleased = false;
    hasShot = false;
    const std::string& animation = ThrowAnimation(attackAnimations);
    TrackEntry* entry = PlayAnimation(animation, false, 1.0f, 0, false, true);
    // A player who is aiming keeps the power already drawn; otherwise the draw starts from zero.
    if (!(IsUserControlled() && userControllerAim)) drawPower = 0.0f;
    // A time scale of zero freezes the clip. Offline, ScrubThrow also takes it as the sign that
    // the draw still sets the track time.
    if (entry) entry->timeScale = 0.0f;
    if (unitStatus) unitStatus->SetState(UnitStatus::ATTACK, animation, BodyEnd(), 0, false, 0, {}, 0.0f, 371);
}

// Returns true only when a throw has been let go. A draw that is too weak goes to UnDrawBow
// instead, and the caller gets false.
bool AshenGiant::ReleaseAttack() {
    if (hasReleased) return false;
    if (drawPower < MIN_RELEASE_POWER) {
        UnDrawBow();
        return false;
    }
    if (!CanHide())
        SoundManager::PlayRandomSound("ShootBow", Position(), 1.0f, true, 200, SoundManager::MIXER_GROUP::DUCK2);
    const std::string& animation = ThrowAnimation(attackAnimations);
    float scale = 1.0f;
    if (IsUserControlled() && team && MatchManager::instance().CanUseSkin(team->direction, teamPlayerId)) {
        const Skin* skin = GetCurrentSkin();
        if (skin && skin->hasUserControlledSpeedAndAttackSpeed) scale = USER_CONTROLLED_ATTACK_SPEED;
    }
    if (platform::AnimationState* state = unit_tracks::AnimState(*this)) {
        // The frozen entry is dropped so that a fresh one can run on from the release point at the
        // chosen speed.
        state->clearTrack(0);
        if (TrackEntry* e = PlayAnimation(animation, false, scale, 0, false, true))
            e->setTrackTime(FromQ12(RELEASE_TIME));
        PlayAnimation(holdAnimation, true, 1.0f, 0, true, true);
    }
    timeReleased = MatchHandle::time();
    hasReleased = true;
    directionToShootArrow = directionFacing;
    if (unitStatus) {
        // The state covers only the rest of the clip, since the first 3276 units belong to the
        // draw: a clip of 8192 leaves 4916, or 1.2 s. The floor of 1 covers a clip shorter than
        // the release point. Hit hangs on this state as its event.
        unitStatus->SetState(
            UnitStatus::ATTACK, animation, std::max(BodyEnd() - RELEASE_TIME, 1), 0, false, THROW_EVENT,
            [this] { Hit(); }, scale, 404);
    }
    return true;
}

// Gives up a draw, or a release whose shot has not happened yet. It sets both flags itself, so a
// later ReleaseAttack is refused until Attack clears them.
void AshenGiant::UnDrawBow() {
    if (!IsAttacking() || (hasReleased && hasShot)) return;
    PlayAnimation(RandomAnimation(attackAnimations), false, 1.0f, 0, false, true);
    PlayAnimation(holdAnimation, true, 1.0f, 0, false, true);
    if (unitStatus) unitStatus->SetState(UnitStatus::HOLD, holdAnimation, 0, 0, true, 0, {}, 1.0f, 695);
    hasReleased = true;
    hasShot = true;
    drawPower = 0.0f;
}

std::int32_t AshenGiant::GetAttackDamage() const {
    const MatchManager& match = MatchManager::instance();
    if (match.isOnMatch && type == Type::ASHEN_GIANT) {
        const std::int64_t level =
            match.GetUpgradeLevel("ashen_giant_attack", team ? team->direction : 1, teamPlayerId);
        // The bonus is worked out in Q12 and the fraction is cut off only at the end. A base of
        // 100 is 409600 and each level adds 122800, so level 2 makes 655200, which gives 159.
        const std::int64_t b = FloatToFix64(attackDamage);
        return static_cast<std::int32_t>((b + level * (b * DAMAGE_PER_LEVEL_Q12 / 4096)) / 4096);
    }
    const Battle* gc = Battle::Controlled();
    // The campaign's upgrade is the player's: a computer-side giant throws the plain stone.
    if (!match.isOnMatch && gc && team && team == gc->FriendlyTeam && type == Type::ASHEN_GIANT) {
        const auto level = static_cast<float>(Hooks().UpgradeLevel("ashen_giant_attack"));
        return static_cast<std::int32_t>(std::floor(attackDamage * (1.0f + 0.3f * level)));
    }
    return static_cast<std::int32_t>(std::floor(attackDamage));
}

void AshenGiant::SpawnArrow() {
    // The target is told and the launch time noted before the pool's answer is tested, so both
    // happen even when no stone can be had.
    if (ai && ai->target) ai->target->ProjectileJustShotAtMe();
    engine::Object* object = Pools::GetEffect("Stone");
    Arrow* stone = object ? object->getComponent<Arrow>() : nullptr;
    if (team) team->lastProjectileLaunchTime = MatchHandle::time();
    if (!stone) return;
    object->setActive(true);
    stone->damage = static_cast<float>(GetAttackDamage());
    stone->team = team;
    stone->launchY = Position().y;
    UpdateAiArrowLaunchCount();
    object->transform().setPosition(ArrowSpawnPosition(false));
    const engine::Vec2 d = ArrowLaunchDirection(true);
    // The direction becomes a Q12 unit vector, so the strength comes from the draw alone: 0.5
    // gives a power of 0.625, and a full draw of 1 gives 1.25.
    const VInt2 unit = VInt2(d.x, d.y).normalized();
    stone->Init({FromQ12(unit.x), FromQ12(unit.y), 0.0f}, drawPower * STONE_POWER, this, ArrowType::NONE, false);
    if (selectedArrowLaunched && IsUserControlled()) selectedArrowLaunched(*this, *object);
}

// Adds the hand's place, scaled with the figure and turned with the facing, to the position of the
// giant and its figure. The AI takes its launch height from here too, so moving this point also
// changes how it aims.
engine::Vec3 AshenGiant::ArrowSpawnPosition(bool) const {
    const engine::Transform* figure = skeletonAnimation ? &skeletonAnimation->transform() : nullptr;
    VInt2 off(static_cast<std::int32_t>(directionFacing) * HAND_AHEAD, HAND_UP);
    if (figure) off = off * figure->localScale().x;
    // A body mirrored by a negative scale reverses the offset once more: at figure scale 1 a
    // facing of -1 gives -7635, which becomes 7635 again.
    if (transform().localScale().x < 0.0f) off.x = -off.x;
    const VInt3 base = VInt3(Position()) + (figure ? VInt3(figure->localPosition()) : VInt3());
    // A twentieth of the body's height scale goes on top: at scale 1 that is 4096 / 20 = 204,
    // about 0.05 units.
    const std::int32_t lift = FloatToQ12(transform().localScale().y) / 20;
    const VInt3 at(base.x + off.x, base.y + off.y + lift, base.z);
    return {FromQ12(at.x), FromQ12(at.y), FromQ12(at.z)};
}

void AshenGiant::ScrubThrow() {
    TrackEntry* e = unit_tracks::Current(*this, 0);
    if (!e) return;
    // Offline the clip is moved only while it is frozen and still a throw, so a stand or run
    // animation on the same track keeps its own time.
    if (!OnMatch() && (e->timeScale != 0.0f || !IsAttacking())) return;
    // A draw of 0.5 shows the pose at 0.4 s, and a full draw the one at 0.8 s where ReleaseAttack
    // takes over.
    e->setTrackTime(drawPower * 0.8f);
}

void AshenGiant::PoseDrawAndAim(std::int32_t) {
    if (!hasReleased && IsAttacking()) ScrubThrow();
    PoseBowBone(currentAim);
}

// Before the release the aim follows the target angle. While the released throw plays it stays put
// until THROW_EVENT has passed, then closes a twentieth of the gap at each call: from 0 toward 20,
// the first call moves it by 1.
void AshenGiant::UpdateAim() {
    if (OnMatch()) {
        const UnitStatus::UnitState s = unitStatus ? unitStatus->GetState(0) : UnitStatus::NONE;
        if (!hasReleased || s == UnitStatus::HOLD || s == UnitStatus::STAND) {
            currentAim = FromQ12(
                IntMath::Lerp(FloatToFix64(currentAim), FloatToFix64(targetAim), std::int64_t{11}, std::int64_t{10}));
        }
    } else {
        const TrackEntry* e = unit_tracks::Current(*this, 0);
        if (!hasReleased || (e && e->name() == holdAnimation)) currentAim = targetAim;
    }
    if (Since(timeReleased) > THROW_EVENT) {
        if (OnMatch()) {
            currentAim = FromQ12(
                IntMath::Lerp(FloatToFix64(currentAim), FloatToFix64(targetAim), std::int64_t{5}, std::int64_t{100}));
        } else {
            currentAim += (targetAim - currentAim) * 0.05f;
        }
    }
    // In a match this method only works out the angle, and PoseDrawAndAim applies it to the bone.
    if (!OnMatch()) PoseBowBone(currentAim);
}

// ---------------------------------------------------------------- tests

bool AshenGiant::IsAttacking(bool) const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::ATTACK;
    const TrackEntry* e = unit_tracks::Current(*this, 0);
    return e && Contains(attackAnimations, e->name());
}

bool AshenGiant::CanRun() const { return !IsAttacking() && !IsAiming(); }

// ---------------------------------------------------------------- frame steps

void AshenGiant::PlayStandAnimation() {
    if (standAnimations.empty()) return;
    PlayAnimation(standAnimations[0], true, 1.0f, 0, false, false);
    if (unitStatus) unitStatus->SetState(UnitStatus::STAND, standAnimations[0], BodyEnd(), 0, true, 0, {}, 1.0f, 220);
}

void AshenGiant::PlayRunAnimation() {
    if (runAnimations.empty()) return;
    PlayAnimation(runAnimations[0], true, 1.0f, 0, false, false);
    if (unitStatus) unitStatus->SetState(UnitStatus::RUN, runAnimations[0], BodyEnd(), 0, true, 0, {}, 1.0f, 196);
}

void AshenGiant::StopAnimation() {
    if (IsRunning() || IsInStandAnimation()) return;
    platform::AnimationState* state = unit_tracks::AnimState(*this);
    if (!state || !state->getCurrent(2)) return;
    state->clearTrack(2);
    if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, 2, false, 0, {}, 1.0f, 213);
}

void AshenGiant::LateUpdateLogic() {
    if (IsDead()) return;
    // The hold pose fills in when the body neither throws, runs nor stands. Otherwise an
    // unreleased throw is posed from the draw power before the aim is updated.
    if (!IsAttacking() && !IsRunning() && !IsInStandAnimation()) {
        PlayAnimation(holdAnimation, true, 1.0f, 0, false, false);
        if (unitStatus) unitStatus->SetState(UnitStatus::HOLD, holdAnimation, BodyEnd(), 0, true, 0, {}, 1.0f, 584);
    } else if (!hasReleased) {
        ScrubThrow();
    }
    UpdateAim();
}

void AshenGiant::UpdateLogic() {
    auto clearOverlay = [this](std::int32_t tag) {
        if (platform::AnimationState* state = unit_tracks::AnimState(*this)) state->clearTrack(1);
        if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, 1, false, 0, {}, 1.0f, tag);
    };
    // The end of the game and being in stone both stop the step here, before facing, drag and life
    // steal.
    if (EndOfGameAnimationUpdate() || IsInStone()) {
        clearOverlay(56);
        return;
    }
    const bool dead = IsDead();
    if (dead) clearOverlay(62);
    UpdateHealthBar();
    const std::int32_t speed = BodySpeed();
    const std::int64_t sinceRun = Since(lastRunCommand);
    if (!dead) {
        // The giant turns only at about 0.2 units a second or more and within half a second of a
        // run order, so a mere shove does not turn it. It also keeps its facing during the draw.
        if (speed >= 820 && sinceRun <= 2047 && (!IsAttacking() || hasReleased) && !IsAiming()) {
            directionFacing = intendedRunDirection;
        }
        if (skeletonAnimation && skeletonAnimation->hasSkeleton())
            skeletonAnimation->setFacing(directionFacing);
        UpdateBattleFieldScale();
        SetRenderLayer();
        // A dead giant keeps its death animation: no stand or run over it.
        if (CanRun()) {
            if (IsRunning()) {
                // Running starts at 615 and ends at 409, about 0.15 and 0.1 units a second. The
                // gap keeps a speed of 500 from flipping between the two animations.
                if (speed <= 409) PlayStandAnimation();
                else PlayRunAnimation();
            } else if (speed >= 615 && sinceRun <= 2047) {
                PlayRunAnimation();
            } else if (!IsInUnitSelectAnimation()) {
                PlayStandAnimation();
            }
        }
        const TrackEntry* body = unit_tracks::Current(*this, 0);
        if ((!body || body->name().empty()) && !standAnimations.empty()) {
            const std::string& stand = RandomAnimation(standAnimations);
            PlayAnimation(stand, true, 1.0f, 0, false, false);
            if (unitStatus) unitStatus->SetState(UnitStatus::STAND, stand, BodyEnd(), 0, true, 0, {}, 1.0f, 144);
        }
    }
    PhysicsDragAndBounds();
    if (!OnMatch() && collider2d) collider2d->setEnabled(false);
    float drag = stoppingDrag;
    // Falling comes first. After that the time since the last run order decides: running drag
    // below 0.1 s, static drag above 1 s, and stopping drag in between.
    if (IsFalling()) drag = 2.0f;
    else if (sinceRun < 410) drag = runningDrag;
    else if (sinceRun > 4096) drag = staticDrag;
    if (OnMatch()) {
        // The match body takes a whole number, so any fraction of the drag is cut off.
        if (analogPhysics) analogPhysics->linearDrag = FixedPoint::TruncToInt32(drag);
    } else if (rigidbody2d) {
        rigidbody2d->setDrag(drag);
    }
    ApplyLifeSteal();
}

void AshenGiant::PushApart() {
    if (!team || team->units.empty()) return;
    const auto n = static_cast<std::int32_t>(team->units.size());
    // One random teammate is tried per call instead of the whole list. The draw comes before the
    // tests, so it is spent even when nobody is pushed, and the empty-side return above keeps n -
    // 1 from falling below zero.
    Unit* other = team->units[static_cast<std::size_t>(std::clamp(MatchHandle::Range(0, n), 0, n - 1))];
    auto* giant = dynamic_cast<AshenGiant*>(other);
    if (!giant || giant == this || giant->type != type || giant->IsDead() || giant->IsGarrisoned()) return;
    if (!IsAttacking() || !giant->IsAttacking()) return;
    const VInt3 diff = VInt3(Position()) - VInt3(giant->Position());
    // Only giants less than a quarter of a unit apart push each other, and only while both are
    // throwing.
    if (diff.magnitude() > 1023) return;
    // A step of 1/4096 away from the other giant, times the factor: a nudge.
    VInt3 dir = diff;
    dir.NormalizeTo(1);
    const VInt2 force = VInt2(dir.x, dir.y) * pushAwayFactor;
    if (OnMatch()) {
        if (analogPhysics) analogPhysics->AddForce(force);
    } else if (rigidbody2d) {
        rigidbody2d->addForce({FromQ12(force.x), FromQ12(force.y)});
    }
    lastPushAwayTime = MatchHandle::time();
}

// ---------------------------------------------------------------- registration with the kinds

void RegisterAshenGiantKind() {
    AshenGiant::registerComponents();
    // The catapult has no block: a steered giant's second button does nothing.
    Kinds::Describe(UnitType::ASHEN_GIANT).actions.secondary = [](Unit&) {};
    // The catapult is aimed as a bow is, but throws stones, not arrows.
    KindDescriptor& d = Kinds::Describe(UnitType::ASHEN_GIANT);
    d.templateName = "ASHEN_GIANT";
    d.With(KindTrait::NoBlockButton);
    d.roleName = "奴隶巨人";
    d.With(KindTrait::Aims);
    d.panel = ControlPanel::Bow;
    // The throw lands 0.5 s after the release point at 0.8 s.
    d.hitTimes = {{"Ashen-Giant-Catapult-Throw", 1.3f}, {"Ashen-Giant-Throw1", 1.3f}};
}

}  // namespace ardenfall
