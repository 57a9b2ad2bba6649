// How a unit moves and where it may stand: the run force, the battlefield rows, the walls,
// barricades, a rallying general's zone, the tether, the pseudo height, collider modes,
// depth scale and facing. Offline the body is the engine's rigid body; in a match it is
// the unit's integer body, whose position feeds the unit's interpolation target.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "battle/core/battle.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/field/game_constants.h"
#include "battle/core/fixedpoint/int_math.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "platform/skeleton/bone_follower.h"

namespace ardenfall {

namespace wrap = FixedPoint::wrap;
using FixedPoint::FloatToQ12;
using FixedPoint::Q12ToFloat;
using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

// The running battle's match.
MatchManager& TheMatch() { return MatchManager::instance(); }
bool OnMatch() { return TheMatch().isOnMatch; }

// Battle times are floats in seconds compared as 64-bit fixed point.

// 2^-24 of a product of two fixed-point values, as a float.
float Product24(std::int64_t p) { return static_cast<float>(p) * (1.0f / 16777216.0f); }

bool HasSkeleton(const Unit& u) { return u.skeletonAnimation && u.skeletonAnimation->hasSkeleton(); }

// Velocity of the body in 1/4096 units per second.
VInt2 BodyVelocity(const Unit& u) {
    if (OnMatch()) return u.analogPhysics ? u.analogPhysics->velocity : VInt2::zero;
    if (!u.rigidbody2d) return VInt2::zero;
    return VInt2(u.rigidbody2d->velocity());
}

// Where the enemy-wall, barricade and tether rules read the unit: the interpolation
// target in a match, the object offline.
engine::Vec3 RulePosition(const Unit& u) { return OnMatch() ? u.nextFramePos.vec3() : u.Position(); }

void StopOfflineBody(Unit& u) {
    if (!OnMatch() && u.rigidbody2d) u.rigidbody2d->setVelocity({0.0f, 0.0f});
}

// The match body keeps its vertical speed and takes the new position.
void StopMatchBodyHorizontally(Unit& u, const VInt3& position) {
    if (!u.analogPhysics) return;
    u.analogPhysics->velocity.x = 0;
    u.analogPhysics->goPosition = position;
}

}  // namespace

// ---------------------------------------------------------------- run force

void Unit::BaseRun(float x, float y, bool shouldFaceDirection) {
    if (!CanRun() || (x == 0.0f && y == 0.0f)) return;
    // Near the bottom row a downward force would only press the unit against it.
    if (y < 0.0f && FloatToQ12(Position().y) < BattlefieldPresenter::bot + 204) y = 0.0f;

    const std::int64_t r = wrap::Add(FloatToQ12(runPower), wrap::Mul(extraRunPower, 4096));
    float limit = static_cast<float>(r) / 4096.0f;
    const bool userControlled = IsUserControlled();
    const bool skinsApply = userControlled && TheMatch().CanUseSkin(1, 1);
    const Skin* skinInUse = skinsApply ? GetCurrentSkin() : nullptr;
    if (skinInUse && skinInUse->hasUserControlledExtraSpeed) {
        limit = Product24(FloatToQ12(USER_CONTROLLED_EXTRA_SPEED) * r);
    } else if (skinInUse && skinInUse->hasUserControlledSpeedAndAttackSpeed) {
        limit = Product24(FloatToQ12(USER_CONTROLLED_SPEED) * r);
    } else if (!userControlled && hasUserControlSpeedBoost) {
        limit = Product24(FloatToQ12(DEFAULT_USER_CONTROLLED_SPEED) * r);
    }
    limit = std::max(limit, 0.0f);  // a negative run power from a template stands still
    x = std::clamp(x, -limit, limit);
    y = std::clamp(y, -limit, limit);
    if (shouldFaceDirection) intendedRunDirection = x >= 0.0f ? 1.0f : -1.0f;

    // The field is seen at an angle: depth moves at two thirds of the speed.
    const std::int32_t fy = FloatToQ12(y);
    const float depthShare = static_cast<float>(wrap::Mul(2, fy)) / 12288.0f;
    const VInt2 force = VInt2::right * x + VInt2::up * depthShare;
    if (OnMatch()) {
        if (analogPhysics) analogPhysics->AddForce(force);
    } else if (rigidbody2d) {
        rigidbody2d->addForce(force.vec2());
    }
    lastRunCommand = MatchHandle::time();
}

float Unit::GetRunModifier() const {
    return Product24(wrap::Mul(FloatToQ12(runModifier), FloatToQ12(runOverrideModifier)));
}

void Unit::SetRunOverrideModifier(float m) {
    if (m == 0.0f) return;
    runOverrideModifier = static_cast<float>(FixedPoint::FloatToFix64(m)) / 4096.0f;
}

void Unit::FaceDirection(float direction) {
    if (directionFacing == direction || !CanChangeDirection()) return;
    directionFacing = direction;
    intendedRunDirection = direction;
}

bool Unit::CanChangeDirection() const {
    if (IsAtEndOfAttackAnimationAndSoCanNotChangeDirections()) return false;
    return !(FixedPoint::FloatToFix64(MatchHandle::time()) < FixedPoint::FloatToFix64(timeStunnedTill));
}

// ---------------------------------------------------------------- walls

float Unit::WallBoundary() const {
    if (!team || !team->wall) return 0.0f;
    const std::int32_t w = FloatToQ12(team->wall->transform().position().x);
    return static_cast<float>(wrap::Add(w, wrap::Mul(team->direction, 2457))) / 4096.0f;
}

bool Unit::IsXBehindWall(float x) const {
    if (!team || !team->wall) return false;
    const std::int64_t dir = team->direction;
    // The boundary in Q12 as WallBoundary() gives it: a float of up to 24 bits and a
    // power-of-two scale convert back exactly, so only a far wall goes through the float.
    const std::int32_t w = FloatToQ12(team->wall->transform().position().x);
    const std::int32_t b = wrap::Add(w, wrap::Mul(team->direction, 2457));
    constexpr std::int32_t kExact = 1 << 24;
    const std::int64_t bound = b >= -kExact && b <= kExact ? b : FloatToQ12(static_cast<float>(b) / 4096.0f);
    return dir * FloatToQ12(x) < dir * bound;
}

bool Unit::IsBehindWall() const { return IsXBehindWall(gameObject().transform().position().x); }

// ---------------------------------------------------------------- rows and drag

void Unit::PhysicsDragAndBounds() {
    const bool match = OnMatch();
    if (match ? analogPhysics == nullptr : rigidbody2d == nullptr) {
        UpdateDrag();
        return;
    }
    float bx = 0.0f;
    std::int32_t byFix = 0;
    if (match) {
        bx = analogPhysics->goPosition.fx();
        byFix = analogPhysics->goPosition.y;
    } else {
        // The body follows the object at its next step: after a spawn or a rule moved
        // the object, the object holds the body's position-to-be.
        const engine::Vec3 p = Position();
        bx = p.x;
        byFix = FloatToQ12(p.y);
    }

    // Keeps the unit's speed, turned along the row it is put back on.
    auto putOnRow = [&](float rowY) {
        const VInt2 v = BodyVelocity(*this);
        const std::int64_t squares = static_cast<std::int64_t>(v.x) * v.x + static_cast<std::int64_t>(v.y) * v.y;
        const std::int32_t s = FixedPoint::IntMath::Sqrt(squares);
        const float sign = v.x >= 0 ? 1.0f : -1.0f;
        const engine::Vec2 along{sign * static_cast<float>(s) / 4096.0f, 0.0f};
        if (match) {
            const engine::Vec3 placed{bx, rowY, 0.0f};
            Position(placed);
            analogPhysics->goPosition = VInt3(placed);
            analogPhysics->velocity = VInt2(along);
        } else {
            rigidbody2d->setPosition({bx, rowY});
            rigidbody2d->setVelocity(along);
        }
    };

    if (byFix > BattlefieldPresenter::top) {
        putOnRow(BattlefieldPresenter::BattlefieldTop);
        if (!match && collider2d) collider2d->setEnabled(false);
        UpdateDrag();
    } else if (FloatToQ12(Position().y) < FloatToQ12(BattlefieldPresenter::BattlefieldBottom) - 4) {
        putOnRow(BattlefieldPresenter::BattlefieldBottom);
    }
    // Units do not collide with each other through their root collider.
    if (!match && collider2d) collider2d->setEnabled(false);
    UpdateDrag();
}

// ---------------------------------------------------------------- fixed-step rules

void Unit::PsuedoZAxisFixedUpdate() {
    if (z > 0.0f) {
        const std::int32_t t = FloatToQ12(MatchHandle::fixedDeltaTime());
        const std::int32_t g = FloatToQ12(GameConstants::FakeGravity);
        std::int32_t fz = FloatToQ12(z);
        std::int32_t fdz = FloatToQ12(dz);
        fz = wrap::Add(fz, wrap::Mul(t, fdz) / 4096);
        fdz = wrap::Add(fdz, wrap::Mul(t, g) / 4096);
        if (fz < 0) fz = 0;
        z = Q12ToFloat(fz);
        dz = Q12ToFloat(fdz);
    }
    if (dz != 0.0f && HasSkeleton(*this)) {
        engine::Transform& t = skeletonAnimation->transform();
        engine::Vec3 local = t.localPosition();
        local.y = originalSkeletonZ + z;
        t.setLocalPosition(local);
    }
}

void Unit::PushUnGarrisonedUnitsOutOfBaseFixedUpdate() {
    if (!team || !IsBehindWall()) return;
    const bool userControlled = IsUserControlled();
    if (stance == Team::Stance::GARRISON && !userControlled) return;
    if (isGeneral && IsDead()) return;
    const std::int32_t dir = team->direction;
    const std::int32_t moving = BodyVelocity(*this).x >= 0 ? 1 : -1;
    if (moving == dir && !userControlled) return;
    Run(static_cast<float>(wrap::Mul(dir, RunPower())) / 4096.0f, 0.0f, true);
}

void Unit::PreventUnitFromGoingPastEnemyWall() {
    if (!team || !team->enemyTeam || !team->enemyTeam->wall) return;
    const Team& enemy = *team->enemyTeam;
    const engine::Vec3 p = RulePosition(*this);
    const std::int64_t limit =
        static_cast<std::int64_t>(FloatToQ12(enemy.wall->transform().position().x)) + enemy.direction * 4915;
    const std::int64_t dir = team->direction;
    if (!(dir * limit < dir * FloatToQ12(p.x))) return;
    const engine::Vec3 placed{static_cast<float>(limit) / 4096.0f, p.y, p.z};
    Position(placed);
    if (OnMatch()) {
        // The body keeps its own position; only the drawn one is held at the wall.
        nextFramePos = VInt3(placed);
        if (analogPhysics) analogPhysics->velocity = VInt2::zero;
    } else {
        StopOfflineBody(*this);
    }
}

void Unit::PreventFromGoingPastBarricades() {
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->barricades || gc->barricades->barricades.empty()) return;
    if (!team || team->CanCrossBarricades()) return;
    const engine::Vec3 p = RulePosition(*this);
    const std::int32_t d = FloatToQ12(p.x);
    const std::int32_t w = FloatToQ12(BARRICADE_WIDTH);
    // Every barricade is tested against the position from before the walk; the last one
    // that holds the unit decides where it ends.
    for (Barricade* barricade : gc->barricades->barricades) {
        if (!barricade) continue;
        const float barricadeX = barricade->Position().x;
        const std::int32_t b = FloatToQ12(barricadeX);
        if (!(wrap::Sub(b, w) < d && d < wrap::Add(b, w))) continue;
        const std::int32_t edge = p.x >= barricadeX ? wrap::Add(b, w) : wrap::Sub(b, w);
        const engine::Vec3 placed{static_cast<float>(edge) / 4096.0f, p.y, p.z};
        Position(placed);
        if (OnMatch()) {
            const VInt3 fixedPlace(placed);
            StopMatchBodyHorizontally(*this, fixedPlace);
            nextFramePos = fixedPlace;
        } else {
            StopOfflineBody(*this);
        }
    }
}

namespace {

// The enemy's Derarov units in list order. Within one physics pass of the match loop no
// unit object is freed and none changes kind, so the list gathered for a side holds as
// long as the side's list is the one it was gathered from.
const std::vector<Unit*>& Derarovs(const Team& side) {
    struct Gathered {
        const Team* side = nullptr;
        std::uint64_t pass = 0;
        std::vector<Unit*> listed;
        std::vector<Unit*> derarovs;
    };
    static std::array<Gathered, 2> kept;
    static std::vector<Unit*> scratch;
    const std::uint64_t pass = MatchHandle::unitFixedPass();
    const auto gather = [&side](std::vector<Unit*>& out) -> std::vector<Unit*>& {
        out.clear();
        for (Unit* g : side.units) {
            if (g && g->type == Unit::Type::DERAROV) out.push_back(g);
        }
        return out;
    };
    if (pass == 0) return gather(scratch);
    for (Gathered& k : kept) {
        if (k.side == &side && k.pass == pass && k.listed == side.units) return k.derarovs;
    }
    // Take the slot of the other side's list from an earlier pass, else the first.
    Gathered* slot = &kept[0];
    for (Gathered& k : kept) {
        if (k.side == &side || k.pass != pass) {
            slot = &k;
            break;
        }
    }
    slot->side = &side;
    slot->pass = pass;
    slot->listed = side.units;
    gather(slot->derarovs);
    return slot->derarovs;
}

}  // namespace

void Unit::PreventFromGoingPastDerarov() {
    if (!team || !team->enemyTeam) return;
    const float w = static_cast<float>(FloatToQ12(BARRICADE_WIDTH));
    for (Unit* g : Derarovs(*team->enemyTeam)) {
        if (g->generalLeadList.size() <= 3) continue;
        if (!g->IsInStandIn()) continue;
        const engine::Vec3 own = Position();
        const std::int32_t a = FloatToQ12(own.x);
        const std::int32_t gx = FloatToQ12(g->Position().x);
        if (!(gx < a && static_cast<float>(gx) + g->directionFacing * w > static_cast<float>(a))) continue;
        const engine::Vec3 placed{(static_cast<float>(gx) + w) / 4096.0f, own.y, own.z};
        Position(placed);
        if (OnMatch()) {
            StopMatchBodyHorizontally(*this, VInt3(placed));
        } else {
            StopOfflineBody(*this);
        }
    }
}

void Unit::PreventFromGoingPastTie() {
    if (!(FloatToQ12(MatchHandle::time()) < tieTime)) return;
    const VInt3 position(Position());
    if ((position - tieCenter).magnitude() < tieRange) return;
    VInt3 towardCentre = tieCenter - position;
    const VInt3 placed = tieCenter - towardCentre.NormalizeTo(tieRange);
    Position(placed.vec3());
    if (OnMatch()) {
        StopMatchBodyHorizontally(*this, placed);
    } else {
        StopOfflineBody(*this);
    }
}

// ---------------------------------------------------------------- collider modes

bool Unit::ShouldUseSimpleColliderMode() const {
    if (type == Type::STATUE || IsUserControlled() || arrowWasStuckIn) return false;
    const std::int64_t since = FixedPoint::FloatToFix64(MatchHandle::time()) - FixedPoint::FloatToFix64(lastProjectileShotAtMe);
    if (since < 12288) return false;
    return scaleModifier == 1.0f && ai && !ai->isAtFrontOfFormation;
}

void Unit::SetToSimpleColliderMode(bool mode) {
    if (mode == isInSimpleColliderMode) return;
    isInSimpleColliderMode = mode;
    if (OnMatch()) {
        SyncPositionToPhysics(false);
        return;
    }
    if (!skeletonAnimation) return;
    if (allBodyColliders.empty()) {
        allBodyColliders = skeletonAnimation->getComponentsInChildren<engine::Collider2D>(true);
        // The follower that carries a body collider along its bone sits on the same object.
        for (engine::Collider2D* c : allBodyColliders) {
            if (auto* follower = c->getComponent<platform::BoneFollower>()) {
                follower->setEnabled(false);
                allBoneFollowers.push_back(&c->gameObject());
            }
        }
    }
    if (allBodyColliders.empty()) return;
    for (engine::Collider2D* c : allBodyColliders) {
        if (c) c->setEnabled(!mode);
    }
    if (boxCollider2d) boxCollider2d->setEnabled(mode);
}

void Unit::ProjectileJustShotAtMe() { lastProjectileShotAtMe = MatchHandle::time(); }

void Unit::SetArrowWasStuckIn() {
    arrowWasStuckIn = true;
    for (engine::Object* o : allBoneFollowers) {
        if (auto* follower = o ? o->getComponent<platform::BoneFollower>() : nullptr) follower->setEnabled(true);
    }
}

void Unit::UpdateBoneFollowers() {
    if (arrowWasStuckIn || isInSimpleColliderMode || allBoneFollowers.empty()) return;
    const std::size_t i = static_cast<std::size_t>(boneIndex) % allBoneFollowers.size();
    if (engine::Object* o = allBoneFollowers[i]) {
        if (auto* follower = o->getComponent<platform::BoneFollower>()) {
            if (follower->enabled()) follower->setEnabled(false);
            follower->UpdateFromBone();
        }
    }
    ++boneIndex;
}

engine::Object* Unit::GetSkeleRoot() {
    if (!skeleRoot && skeletonAnimation) {
        if (auto* follower = skeletonAnimation->getComponentInChildren<platform::BoneFollower>(true)) {
            skeleRoot = &follower->gameObject();
        }
    }
    return skeleRoot;
}

// ---------------------------------------------------------------- match body

void Unit::SyncPositionToPhysics(bool /*isAll*/) {
    if (!OnMatch() || type == Type::STATUE || type == Type::BARRICADE) return;
    if (analogPhysics) analogPhysics->SyncPositionToPhysics();
}

void Unit::AutoSyncPositionToPhysics() {
    if (!OnMatch() || dynamic_cast<const Statue*>(this)) return;
    if (analogPhysics) analogPhysics->SyncPositionToPhysics();
}

// ---------------------------------------------------------------- depth scale and falling

void Unit::UpdateBattleFieldScale() {
    if (!skeletonAnimation) return;
    const float s = BattlefieldPresenter::BattlefieldScale(Position().y);
    engine::Transform& t = skeletonAnimation->transform();
    if (OnMatch()) {
        // The render pass blends toward the new scale between logic frames.
        nextScale = VInt3(originalScale) * s;
        currentScale = VInt3(t.localScale());
        canFramescale = true;
    } else {
        t.setLocalScale(originalScale * s);
    }
}

engine::Transform* Unit::ScaleTarget() const {
    if (!skeletonAnimation) return nullptr;
    engine::Transform& figure = skeletonAnimation->transform();
    if (ScalesFigureHolder() && figure.parent()) return figure.parent();
    return &figure;
}

bool Unit::IsFalling() const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::FALL;
    if (!HasSkeleton(*this)) return false;
    const TrackEntry* e = skeletonAnimation->state().getCurrent(0);
    if (!e) return false;
    const auto listed = [&](const std::vector<std::string>& names) {
        return std::find(names.begin(), names.end(), e->name()) != names.end();
    };
    if (!listed(fallAnimations) && !listed(fallLongAnimations)) return false;
    return FixedPoint::FloatToFix64(e->animationTime()) < FixedPoint::FloatToFix64(e->duration()) * 9 / 10;
}

}  // namespace ardenfall
