// What the AI, the unit kinds and the side ask of a unit: the area search, recent damage,
// attack progress, whether it may run or cheer, and the setters of level overrides.
#include <algorithm>
#include <cmath>

#include "battle/control/game_controller.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/units/unit.h"
#include "engine/core/transform.h"
#include "progress/campaign_data.h"

namespace ardenfall {

namespace {

using FixedPoint::FloatToQ12;
using FixedPoint::VInt2;

// Battle times are floats in seconds compared as 64-bit fixed point.
std::int64_t Fix(float seconds) { return FixedPoint::TruncToInt64(static_cast<double>(seconds * 4096.0f)); }

// fix64(v) / 4096: v cut toward zero to a multiple of 1/4096.
float CutToQ12(float v) { return static_cast<float>(Fix(v)) / 4096.0f; }

bool InList(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

bool IsAttackAnimation(const Unit& u, const std::string& name) {
    return InList(u.attackAnimations, name) || InList(u.attackAnimationsSecondLine, name) ||
           InList(u.attackWhileBlockingAnimations, name);
}

bool InAttackState(const UnitStatus* status) {
    if (!status) return false;
    const UnitStatus::UnitState s = status->GetState(0);
    return s == UnitStatus::ATTACK || s == UnitStatus::ATTACK_SECEND || s == UnitStatus::ATTACK_WHILEBLOCK;
}

bool OnMatch() { return MatchManager::instance().isOnMatch; }

// Offline the animation queries read the runtime's current entry of a track.
const platform::TrackEntry* CurrentTrackEntry(const Unit& u, int track) {
    SkeletonAnimation* s = u.skeletonAnimation;
    if (!s || !s->hasSkeleton()) return nullptr;
    return s->state().getCurrent(track);
}

// The front test: the sign of (candidate x − position x), zero counting as +1, is the
// asking unit's facing.
bool InFront(float directionFacing, std::int32_t candidateX, std::int32_t positionX) {
    const float side = static_cast<std::int64_t>(candidateX) - positionX >= 0 ? 1.0f : -1.0f;
    return side == directionFacing;
}

// Magnitude of the fixed-point 2-vector between two points; the cheap |dx| test first
// (a magnitude is never below |dx|).
bool Within(std::int32_t ax, std::int32_t ay, const VInt2& p, std::int32_t limit) {
    const std::int64_t dx = static_cast<std::int64_t>(ax) - p.x;
    if (dx >= limit || -dx >= limit || limit <= 0) return false;
    // The difference as VInt2 subtraction takes it (wrapping in 32 bits).
    const VInt2 d{FixedPoint::wrap::Sub(ax, p.x), FixedPoint::wrap::Sub(ay, p.y)};
    const std::int64_t s = static_cast<std::int64_t>(d.x) * d.x + static_cast<std::int64_t>(d.y) * d.y;
    // The magnitude is the floor of the square root, so it is below limit exactly when the
    // square sum is below limit²; beyond 2^62 the root no longer fits 32 bits: ask it.
    if (s < (std::int64_t{1} << 62)) return s < static_cast<std::int64_t>(limit) * limit;
    return d.magnitude() < limit;
}

VInt2 Q12Of(engine::Vec3 v) { return VInt2(v); }

void AppendBarricades(const Unit& asking, const VInt2& p, float range, bool isOnlyInFront,
                      std::vector<Unit*>& collected) {
    GameController* gc = GameController::Instance;
    if (!gc || !gc->barricades) return;
    // Barricades are wide: twice the range.
    const std::int32_t limit = FixedPoint::TruncToInt32(static_cast<double>(range * 8192.0f));
    for (Barricade* b : gc->barricades->barricades) {
        if (!b) continue;
        const VInt2 q = Q12Of(b->Position());
        if (!Within(q.x, q.y, p, limit)) continue;
        if (isOnlyInFront && !InFront(asking.directionFacing, q.x, p.x)) continue;
        if (std::find(collected.begin(), collected.end(), b) != collected.end()) continue;
        collected.push_back(b);
    }
}

}  // namespace

// ---------------------------------------------------------------- area search

std::vector<Unit*> Unit::FindTargets(engine::Vec3 position, float range, std::int32_t numCanHit,
                                     Team* selectTeam, bool isOnlyInFront, bool hitBarricade) {
    std::vector<Unit*> collected;
    if (numCanHit <= 0) return collected;
    const VInt2 p = Q12Of(position);
    const std::int32_t limit = FloatToQ12(range);
    if (selectTeam) {
        for (Unit* u : selectTeam->units) {
            if (!u) continue;
            const VInt2 q = Q12Of(u->Position());
            if (!Within(q.x, q.y, p, limit)) continue;
            if (isOnlyInFront && !InFront(directionFacing, q.x, p.x)) continue;
            if (std::find(collected.begin(), collected.end(), u) != collected.end()) continue;
            collected.push_back(u);
        }
    }
    if (hitBarricade) AppendBarricades(*this, p, range, isOnlyInFront, collected);
    if (collected.size() > static_cast<std::size_t>(numCanHit)) collected.resize(static_cast<std::size_t>(numCanHit));
    return collected;
}

namespace {
template <class E>
bool ByX(const E& a, const E& b) {
    return a.x != b.x ? a.x < b.x : a.order < b.order;
}
}  // namespace

void Unit::TargetIndex::Build(const Team* selectTeam) {
    if (!selectTeam) {
        byX_.clear();
        xs_.clear();
        listed_.clear();
        duplicates_ = false;
        return;
    }
    const std::vector<Unit*>& units = selectTeam->units;
    const bool sameList = listed_.size() == units.size() && std::equal(units.begin(), units.end(), listed_.begin());
    if (sameList) {
        for (Entry& e : byX_) {
            const VInt2 q = Q12Of(e.unit->Position());
            e.x = q.x;
            e.y = q.y;
        }
        // Insertion sort: linear for the few swaps one step of movement makes.
        for (std::size_t i = 1; i < byX_.size(); ++i) {
            const Entry e = byX_[i];
            std::size_t j = i;
            for (; j > 0 && ByX(e, byX_[j - 1]); --j) byX_[j] = byX_[j - 1];
            byX_[j] = e;
        }
        PackXs();
        return;
    }
    listed_.assign(units.begin(), units.end());
    byX_.clear();
    byX_.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        Unit* u = units[i];
        if (!u) continue;
        const VInt2 q = Q12Of(u->Position());
        byX_.push_back({q.x, q.y, static_cast<std::int32_t>(i), u});
    }
    std::sort(byX_.begin(), byX_.end(), ByX<Entry>);
    std::vector<const Unit*> sorted(listed_);
    std::sort(sorted.begin(), sorted.end());
    duplicates_ = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    PackXs();
}

void Unit::TargetIndex::PackXs() {
    xs_.resize(byX_.size());
    for (std::size_t i = 0; i < byX_.size(); ++i) xs_[i] = byX_[i].x;
}

std::vector<Unit*> Unit::TargetIndex::Find(const Unit& asking, engine::Vec3 position, float range,
                                           std::int32_t numCanHit, bool isOnlyInFront, bool hitBarricade) const {
    std::vector<Unit*> out;
    Find(asking, position, range, numCanHit, isOnlyInFront, hitBarricade, out);
    return out;
}

void Unit::TargetIndex::Find(const Unit& asking, engine::Vec3 position, float range, std::int32_t numCanHit,
                             bool isOnlyInFront, bool hitBarricade, std::vector<Unit*>& out) const {
    out.clear();
    if (numCanHit <= 0) return;
    const VInt2 p = Q12Of(position);
    const std::int32_t limit = FloatToQ12(range);
    hits_.clear();
    if (limit > 0) {
        // Only x in (p.x − limit, p.x + limit) can be nearer than limit; in front only, the
        // half the asker faces ([p.x, …) facing +1, (…, p.x) facing −1).
        std::int64_t lo = static_cast<std::int64_t>(p.x) - limit;  // exclusive
        std::int64_t hi = static_cast<std::int64_t>(p.x) + limit;  // exclusive
        if (isOnlyInFront) {
            if (asking.directionFacing == 1.0f) lo = static_cast<std::int64_t>(p.x) - 1;
            else if (asking.directionFacing == -1.0f) hi = p.x;
            else hi = lo;  // a facing of neither sign has no front
        }
        const auto first = std::upper_bound(xs_.begin(), xs_.end(), lo,
                                            [](std::int64_t v, std::int32_t x) { return v < x; });
        for (auto it = byX_.begin() + (first - xs_.begin()); it != byX_.end() && it->x < hi; ++it) {
            if (!Within(it->x, it->y, p, limit)) continue;
            if (isOnlyInFront && !InFront(asking.directionFacing, it->x, p.x)) continue;
            hits_.push_back(*it);
        }
    }
    // Back into the side's list order; a unit listed twice is collected at its first place.
    if (hits_.size() > 1) {
        std::sort(hits_.begin(), hits_.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    }
    for (const Entry& hit : hits_) {
        if (!duplicates_ || std::find(out.begin(), out.end(), hit.unit) == out.end()) out.push_back(hit.unit);
    }
    if (hitBarricade) AppendBarricades(asking, p, range, isOnlyInFront, out);
    if (out.size() > static_cast<std::size_t>(numCanHit)) out.resize(static_cast<std::size_t>(numCanHit));
}

// ---------------------------------------------------------------- recent damage

Unit* Unit::LastAttacker() const {
    return Fix(MatchHandle::time()) - Fix(lastDamagedTime) <= 20479 ? lastInflictor : nullptr;
}

bool Unit::IsBeingDamaged() const { return Fix(MatchHandle::time()) - Fix(lastDamagedTime) < 8192; }

// ---------------------------------------------------------------- attack progress

bool Unit::IsAttacking(bool checkIfCloseToFinishing) const {
    if (OnMatch()) return InAttackState(unitStatus.get());
    const platform::TrackEntry* entry = CurrentTrackEntry(*this, 0);
    if (!entry || !IsAttackAnimation(*this, entry->name())) return false;
    const std::int32_t t = FloatToQ12(entry->animationTime());
    const std::int32_t length = FloatToQ12(entry->duration());
    const std::int32_t k = checkIfCloseToFinishing ? 3481 : 4091;
    return t < FixedPoint::wrap::Mul(length, k) / 4096;
}

bool Unit::IsAtEndOfAttackAnimationAndSoCanNotChangeDirections() const {
    if (OnMatch()) return InAttackState(unitStatus.get());
    const platform::TrackEntry* entry = CurrentTrackEntry(*this, 0);
    if (!entry || !IsAttackAnimation(*this, entry->name())) return false;
    const std::int32_t t = FloatToQ12(entry->animationTime());
    const std::int32_t length = FloatToQ12(entry->duration());
    return FixedPoint::wrap::Mul(length, 4) / 10 < t && t < FixedPoint::wrap::Mul(length, 8) / 10;
}

bool Unit::IsAttackingWhileBlocking() const {
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::ATTACK_WHILEBLOCK;
    const platform::TrackEntry* entry = CurrentTrackEntry(*this, 0);
    if (!entry || !InList(attackWhileBlockingAnimations, entry->name())) return false;
    return FloatToQ12(entry->animationTime()) < FloatToQ12(entry->duration());
}

// ---------------------------------------------------------------- running and cheering

bool Unit::CanRun() const {
    // Asking whether it is petrified also ends a petrification whose time has come.
    if (const_cast<Unit*>(this)->IsInStone() || IsStunned() || hasBeenFrozen) return false;
    if (IsDead() && !isGeneral) return false;
    if (isGeneral && IsInGeneralLeader()) return false;
    if (OnMatch()) {
        if (!unitStatus || unitStatus->states.empty() || !unitStatus->GetUnitState(0)) return true;
        if (unitStatus->GetState(0) == UnitStatus::NONE) return true;
    } else if (!CurrentTrackEntry(*this, 0)) {
        return true;
    }
    return !IsAttacking(false);
}

bool Unit::IsInGeneralLeader() const {
    if (!isGeneral) return false;
    if (OnMatch()) return unitStatus && unitStatus->GetState(0) == UnitStatus::LEADER;
    const platform::TrackEntry* entry = CurrentTrackEntry(*this, 0);
    return entry && entry->name() == "Zazevovaro-Leader" && entry->animationTime() <= 0.95f * entry->duration();
}

bool Unit::CanCheer() const {
    switch (type) {
        case Type::GIANT:
        case Type::GIANT_BOSS:
        case Type::GIANT_LEADER:
        case Type::ZOMBIE:
        case Type::ZOMBIE_RISER:
        case Type::ZOMBIE_TANK:
        case Type::ZOMBIE_THROWER:
        case Type::ZOMBIE_TUL:
        case Type::LUSEMI:
        case Type::ZOMBIE_LEADER:
        case Type::ZOMBIE_TANK_LEADER:
        case Type::ZOMBIE_TUL_GIANT:
            return false;
        default:
            return !cheeringAnimations.empty();
    }
}

// ---------------------------------------------------------------- body

engine::Vec3 Unit::UnitCenter() const {
    const FixedPoint::VInt3 lift = FixedPoint::VInt3::up * GetHeight();
    const FixedPoint::VInt3 half{lift.x / 2, lift.y / 2, lift.z / 2};
    return (FixedPoint::VInt3(Position()) + half).vec3();
}

void Unit::SetScaleModifier(float scaleToSet) {
    if (scaleToSet == 0.0f) return;
    if (std::fabs(scaleToSet - scaleModifier) <= 1.0f) return;
    const engine::Vec3 current = transform().localScale();
    engine::Vec3 s = (FixedPoint::VInt3::one * scaleToSet).vec3();
    s.x = std::fabs(s.x) * (current.x >= 0.0f ? 1.0f : -1.0f);
    transform().setLocalScale(s);
    scaleModifier = scaleToSet;
}

// ---------------------------------------------------------------- override setters

void Unit::SetCustomAttackSpeedModifier(float v) {
    if (v == 0.0f) return;
    customAttackSpeedModifier = CutToQ12(v);
}

void Unit::SethealthMutliplier(float v) {
    if (v == 0.0f) return;
    healthMutliplier = CutToQ12(v);
}

void Unit::SetMultipliers(const Level::UnitOverrides* unitOverrides) {
    if (!unitOverrides) return;
    const float bd = CutToQ12(unitOverrides->damageMultiplier);
    const float bh = CutToQ12(unitOverrides->healthMultiplier);
    float h = bh;
    float d = bd;
    const CampaignData::DIFFICULTY difficulty = CampaignData::difficulty();
    const Level::MultiplierOverrides* byDifficulty = nullptr;
    if (difficulty == CampaignData::DIFFICULTY::INSANE) byDifficulty = unitOverrides->insaneOverrides;
    else if (difficulty == CampaignData::DIFFICULTY::HARD) byDifficulty = unitOverrides->hardOverrides;
    if (byDifficulty) {
        h = CutToQ12(byDifficulty->healthMultiplier);
        if (h == 0.0f) h = bh;
        d = CutToQ12(byDifficulty->damageMultiplier);
        if (d == 0.0f) d = bd;
    }
    healthMutliplier = h == 0.0f ? 1.0f : h;
    damageMultiplier = d == 0.0f ? 1.0f : d;
    health = MaxHealth();
}

std::int32_t Unit::GetEnemyTeamUpgradeLevel() const {
    if (skinLevelOverride != -1) return skinLevelOverride;
    return static_cast<std::int32_t>(CampaignData::difficulty()) + 1;
}

}  // namespace ardenfall
