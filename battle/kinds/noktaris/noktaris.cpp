/*
 * Gives the archer base a flying body: setup, damage by upgrade level, the choice of body
 * animation and the shadow on the ground. UpdateLogic ties it together: it reads the body's
 * velocity, lets ChooseBody pick a pose, and the Play methods put that on track 0, while the bow
 * owns track 1 and the wings own track 2. Body states and bow clears are also written to
 * unitStatus when the unit has one, so the match timeline follows the figure. Drag and shadow are
 * refreshed at the end of the frame, and for a frozen flyer too.
 */
#include "battle/kinds/noktaris/noktaris.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/kinds/noktaris/noktaris_ai.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/kinds/units/body_drag.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"

namespace ardenfall {

using FixedPoint::FloatToFix64;
using FixedPoint::VInt2;

namespace {

constexpr const char* kArrowUpgrade = "noktaris_arrow";
// About 20 % more damage per upgrade level in a match (819/4096), exactly 20 % offline.
constexpr std::int64_t kMatchUpgradeStep = 819;
constexpr float kOfflineUpgradeStep = 0.2f;
// The shadow sorts just behind its own flyer.
constexpr float kShadowDepth = 0.05f;

bool OnMatch() { return MatchManager::instance().isOnMatch; }
// Time since t in 1/4096 s, so 4096 is one second; a t still ahead gives a negative result.
std::int64_t Since(float t) { return FloatToFix64(MatchHandle::time()) - FloatToFix64(t); }

// The body's velocity in 1/4096 units per second: the match body's, offline the rigid body's.
VInt2 BodyVelocity(const Unit& u) {
    // A unit without a body reads as not moving, which ChooseBody answers with a stand or with
    // leaving the body alone.
    if (OnMatch()) return u.analogPhysics ? u.analogPhysics->Velocity() : VInt2();
    if (!u.rigidbody2d) return VInt2();
    const engine::Vec2 v = u.rigidbody2d->velocity();
    return VInt2(v.x, v.y);
}

}  // namespace

// ---------------------------------------------------------------- registration

void Noktaris::registerComponents() {
    engine::ComponentRegistry::instance().add<Noktaris>("Noktaris").base<Archer>().field("shadow", &Noktaris::shadow);
}

void RegisterNoktarisKind() {
    Noktaris::registerComponents();
    // A flyer carries no shield: the steered flyer's held second button raises no block (a
    // block would cut the damage it takes while its bow is up).
    Kinds::Describe(UnitType::NOKTARIS).actions.secondary = [](Unit&) {};
    KindDescriptor& d = Kinds::Describe(UnitType::NOKTARIS);
    d.templateName = "Noktaris";
    d.roleName = "诺克塔";
    // The flyer aims its own bow but leads no volley.
    d.With(KindTrait::Aims).With(KindTrait::ArrowCrowd);
    d.panel = ControlPanel::Bow;
}

// ---------------------------------------------------------------- life

void Noktaris::Init(Team* team_) {
    Archer::Init(team_);
    // The old AI is read while the new one is built and is destroyed only by the assignment, so
    // its state can be handed over. Pointers to the old AI object do not survive this line.
    ai = std::unique_ptr<Ai>(ai ? std::make_unique<NoktarisAi>(*ai) : std::make_unique<NoktarisAi>(this));
    // Set after Archer::Init, so these values stand whatever the base put there.
    isCastleArcher = false;
    holdAnimation = "Rodurivu-Hold";
    walkAnimations = {FLAP, FLAP_BACKWARD, FLAP_REF};
    // A figure brought down by a death flies again in the next life.
    if (skeletonAnimation) skeletonAnimation->transform().setLocalPosition({0.0f, FLIGHT_HEIGHT, 0.0f});
    originalSkeletonZ = FLIGHT_HEIGHT;
    // Places the shadow at once instead of waiting for the first logic frame.
    UpdateShadow();
}

void Noktaris::Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) {
    // The bow and the wings stop with the body.
    ClearBow(233);
    if (platform::AnimationState* state = unit_tracks::AnimState(*this)) state->clearTrack(WING_TRACK);
    // Names Unit's version directly, so an override in Archer would not run; whatever the flyer
    // must stop has to be stopped above.
    Unit::Kill(isHeadShot, dir, isSpearHeadShot, inflictor);
}

// ---------------------------------------------------------------- damage

std::int32_t Noktaris::GetAttackDamage() const {
    const MatchManager& match = MatchManager::instance();
    if (match.isOnMatch && type == Type::NOKTARIS) {
        // A flyer without a team is looked up as direction 1.
        const std::int64_t level = match.GetUpgradeLevel(kArrowUpgrade, team ? team->direction : 1, teamPlayerId);
        const std::int64_t b = FloatToFix64(attackDamage);
        // Integer steps keep the result the same on every device, and the fraction is cut. Damage
        // 10 at level 2: b is 40960, one level adds 40960 * 819 / 4096 = 8190, and 57340 / 4096
        // gives 13.
        return static_cast<std::int32_t>((b + level * (b * kMatchUpgradeStep / 4096)) / 4096);
    }
    const Battle* gc = Battle::Controlled();
    // Offline only the friendly team's own flyers get the upgrade; others fall through to the
    // plain damage. Damage 10 at level 2 gives 14 here, one more than in a match.
    if (!match.isOnMatch && gc && team && team == gc->FriendlyTeam && type == Type::NOKTARIS) {
        const auto level = static_cast<float>(Hooks().UpgradeLevel(kArrowUpgrade));
        return static_cast<std::int32_t>(std::floor(attackDamage * (1.0f + kOfflineUpgradeStep * level)));
    }
    return static_cast<std::int32_t>(std::floor(attackDamage));
}

// ---------------------------------------------------------------- the flap table

Noktaris::BodyChoice Noktaris::ChooseBody(bool running, std::int32_t speed, bool recentRun, bool drawing,
                                          bool withFacing, bool inUnitSelectAnimation) {
    // Only the size of the speed counts here; its direction comes in through withFacing.
    const std::int32_t s = speed < 0 ? -speed : speed;
    if (running) {
        // Up to about 0.1 unit per second a run order does not show as flight, for instance when
        // the flyer is held in place.
        if (s <= 409) return {Body::Stand, 220};
        if (!drawing) return {Body::Run, 196};
        return withFacing ? BodyChoice{Body::Flap, 88} : BodyChoice{Body::FlapBackward, 94};
    }
    // Without a run order the body may still be gliding. From about 0.15 units per second, with a
    // recent command, it keeps the flight pose: speed 700 with the bow drawn and moving against
    // the facing gives FlapBackward with tag 117.
    if (s >= 615 && recentRun) {
        if (!drawing) return {Body::Run, 196};
        return withFacing ? BodyChoice{Body::Flap, 111} : BodyChoice{Body::FlapBackward, 117};
    }
    // Asked last, so a gliding body still replaces the selection animation and only a slow or long
    // idle one leaves it alone.
    if (inUnitSelectAnimation) return {Body::Keep, 0};
    return {Body::Stand, 220};
}

void Noktaris::PlayFlap(const char* animation, std::int32_t tag) {
    // Track 2 is not touched, so a wing beat already running goes on under the flap.
    PlayAnimation(animation, true, 1.0f, 0, false, false);
    if (unitStatus) {
        // The length is asked for after PlayAnimation, when track 0 has been given the flap; asked
        // before, it would describe the previous animation.
        unitStatus->SetState(UnitStatus::RUN, animation, unit_tracks::FullLength(*this, 0), 0, true, 0, {}, 1.0f, tag);
    }
}

void Noktaris::PlayStandAnimation() {
    const std::string stand = standAnimations.empty() ? std::string() : standAnimations[0];
    PlayAnimation(stand, true, 1.0f, 0, false, false);
    if (unitStatus) {
        unitStatus->SetState(UnitStatus::STAND, stand, unit_tracks::FullLength(*this, 0), 0, true, 0, {}, 1.0f, 220);
    }
    // This runs on each standing frame, so the beat is started only when track 2 is empty or shows
    // something else. Starting it every time would hold the wings at their first frame.
    const TrackEntry* wings = unit_tracks::Current(*this, WING_TRACK);
    if (!wings || wings->name() != WINGS) {
        if (TrackEntry* e = PlayAnimation(WINGS, true, 1.0f, WING_TRACK, false, true)) e->setTrackTime(0.0f);
        if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->refreshPose();
    }
}

void Noktaris::PlayRunAnimation() {
    const std::string run = runAnimations.empty() ? std::string() : runAnimations[0];
    PlayAnimation(run, true, 1.0f, 0, false, false);
    if (unitStatus) {
        unitStatus->SetState(UnitStatus::RUN, run, unit_tracks::FullLength(*this, 0), 0, true, 0, {}, 1.0f, 196);
    }
    // Same rule as in the stand: a beat already running is left alone, so changing between stand
    // and run does not make the wings jump.
    const TrackEntry* wings = unit_tracks::Current(*this, WING_TRACK);
    if (!wings || wings->name() != WINGS) {
        if (TrackEntry* e = PlayAnimation(WINGS, true, 1.0f, WING_TRACK, false, true)) e->setTrackTime(0.0f);
        if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->refreshPose();
    }
}

void Noktaris::StopAnimation() {
    if (IsRunning() || IsInStandAnimation()) return;
    platform::AnimationState* state = unit_tracks::AnimState(*this);
    // With nothing on the wing track there is nothing to stop, and returning here also keeps the
    // NONE state from being written again on each call.
    if (!state || !state->getCurrent(WING_TRACK)) return;
    state->clearTrack(WING_TRACK);
    if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, WING_TRACK, false, 0, {}, 1.0f, 213);
}

// ---------------------------------------------------------------- the frame

void Noktaris::ClearBow(std::int32_t tag) {
    if (platform::AnimationState* state = unit_tracks::AnimState(*this)) state->clearTrack(1);
    if (unitStatus) unitStatus->SetState(UnitStatus::NONE, "", 0, 1, false, 0, {}, 1.0f, tag);
}

void Noktaris::SetRenderLayer() {
    if (skeletonRenderer) RenderLayer::SetRenderLayer(&skeletonRenderer->gameObject(), &gameObject(), 0.0f);
}

// CanHide counts only while there is a current level; without one the shadow shows.
bool Noktaris::ShadowShown() const { return !(Battle::CurrentLevel() && CanHide()); }

void Noktaris::UpdateShadow() {
    if (!shadow) return;
    const bool shown = ShadowShown();
    // Active state, position and scale are written only when they differ, as this is called on
    // each live frame.
    if (shadow->activeSelf() != shown) shadow->setActive(shown);
    // On the ground under the unit (it moves with the unit's object between logic frames),
    // scaled by depth like the figure and sorted just behind it.
    engine::Transform& t = shadow->transform();
    const engine::Vec3 local = t.localPosition();
    if (local.x != 0.0f || local.y != 0.0f) t.setLocalPosition({0.0f, 0.0f, local.z});
    RenderLayer::SetRenderLayer(shadow, &gameObject(), kShadowDepth);
    const float s = BattlefieldPresenter::BattlefieldScale(Position().y);
    if (t.localScale().x != s) t.setLocalScale({s, s, 1.0f});
}

// The default is the stopping drag, which covers 410 to 4096 since the last run command. A command
// 0.05 s old (204) gives the running drag, 0.5 s (2048) the stopping drag and 2 s (8192) the
// static drag. Falling or being stunned wins over a fresh command.
void Noktaris::UpdateFlyerDrag() {
    float drag = stoppingDrag;
    if (IsFalling() || IsStunned()) {
        drag = 2.0f;
    } else if (const std::int64_t since = Since(lastRunCommand); since < 410) {
        drag = runningDrag;
    } else if (since > 4096) {
        drag = staticDrag;
    }
    SetBodyDrag(*this, drag);
}

void Noktaris::UpdateLogic() {
    // Track 1 is the bow here: the base's blocking step stays out.
    if (IsInStone()) {
        // Nothing else of the frame runs in stone, so the bow has to be cleared here.
        ClearBow(56);
        return;
    }
    UpdateHitAnimation();
    if (!Hooks().HasInterface()) return;
    if (EndOfGameAnimationUpdate()) {
        ClearBow(56);
        return;
    }
    // A stunned flyer loses its bow but goes on through the frame; a dead one leaves just below.
    if (IsDead() || IsStunned()) ClearBow(62);
    // A dead flyer's figure sinks under its death animation, which nothing here replaces.
    if (IsDead()) return;
    UpdateHealthBar();

    const VInt2 velocity = BodyVelocity(*this);
    const std::int32_t speed = velocity.magnitude();
    const bool recentRun = Since(lastRunCommand) <= 2047;
    const bool drawing = IsAttacking() && !hasReleased;
    // While the bow is drawn or aimed the facing stays put even if the flyer moves the other way,
    // which is what lets ChooseBody answer FlapBackward. Below about 0.2 units per second the old
    // facing is kept as well.
    if (speed >= 820 && recentRun && !drawing && !IsAiming()) directionFacing = intendedRunDirection;
    if (skeletonAnimation && skeletonAnimation->hasSkeleton()) skeletonAnimation->setFacing(directionFacing);
    UpdateBattleFieldScale();
    SetRenderLayer();

    // A frozen flyer keeps its pose, so the choice of body is skipped, along with the bounds step
    // and life steal.
    if (hasBeenFrozen) {
        UpdateFlyerDrag();
        UpdateShadow();
        return;
    }
    if (CanRun()) {
        // Zero counts as +1, the same rule ChooseBody expects for withFacing.
        const float sign = velocity.x >= 0 ? 1.0f : -1.0f;
        const BodyChoice choice =
            ChooseBody(IsRunning(), speed, recentRun, drawing, sign == directionFacing, IsInUnitSelectAnimation());
        switch (choice.body) {
            case Body::Stand: PlayStandAnimation(); break;
            case Body::Run: PlayRunAnimation(); break;
            case Body::Flap: PlayFlap(FLAP, choice.tag); break;
            case Body::FlapBackward: PlayFlap(FLAP_BACKWARD, choice.tag); break;
            case Body::Keep: break;
        }
    }
    // In a match the timeline, not the figure, says whether the body has anything: the draw
    // below comes from the match's random source.
    const bool bodyEmpty = OnMatch() ? unitStatus && unitStatus->GetState(0) == UnitStatus::NONE
                                     : skeletonAnimation && skeletonAnimation->hasSkeleton() &&
                                           !skeletonAnimation->state().getCurrent(0);
    // The list is tested before the draw, so nothing is taken from the random source when there is
    // no stand to play.
    if (bodyEmpty && !standAnimations.empty()) {
        const std::string& stand = RandomAnimation(standAnimations);
        PlayAnimation(stand, true, 1.0f, 0, false, false);
        if (unitStatus) {
            unitStatus->SetState(UnitStatus::STAND, stand, unit_tracks::FullLength(*this, 0), 0, true, 0, {}, 1.0f, 144);
        }
    }
    PhysicsDragAndBounds();
    // Comes after PhysicsDragAndBounds, so the flyer's own drag is the one that remains.
    UpdateFlyerDrag();
    ApplyLifeSteal();
    // Last, so the shadow's scale and sorting use the position the bounds step left.
    UpdateShadow();
}

// ---------------------------------------------------------------- attachments

void Noktaris::SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool useCampaignLevel) {
    // Only the plain flyer type takes its quiver from these lists; a unit of another type keeps
    // its slots.
    if (!skeleton || type != Type::NOKTARIS) return;
    const std::int32_t level =
        useCampaignLevel ? MatchManager::instance().GetUpgradeLevel(kArrowUpgrade, team ? team->direction : 1, teamPlayerId)
                         : GetEnemyTeamUpgradeLevel();
    // The level may come from the opponent's loadout: it is read within the list.
    if (const std::string* quiver = AttachmentAt(quiverUpgrades, level)) SetSlot(skeleton, SLOT_QUIVER, *quiver);
}

void Noktaris::SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* /*skin*/, std::int32_t level) {
    if (!s || type != Type::NOKTARIS) return;
    if (const std::string* quiver = AttachmentAt(quiverUpgrades, level)) SetSlot(s, SLOT_QUIVER, *quiver);
}

}  // namespace ardenfall
