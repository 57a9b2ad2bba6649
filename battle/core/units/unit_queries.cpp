// What the AI, the unit kinds and the side ask of a unit: the area search, recent damage,
// attack progress, whether it may run or cheer, and the setters of level overrides.
#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/units/unit.h"
#include "engine/core/transform.h"

namespace ardenfall {

namespace {

using FixedPoint::FloatToQ12;
using FixedPoint::VInt2;

// Battle times are floats in seconds compared as 64-bit fixed point.

// fix64(v) / 4096: v cut toward zero to a multiple of 1/4096.
float CutToQ12(float v) { return static_cast<float>(FixedPoint::FloatToFix64(v)) / 4096.0f; }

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

// Whether the fixed-point 2-vector (dx, dy) is shorter than limit. Its magnitude is the
// floor of the square root, so it is below limit exactly when the square sum is below
// limit²; beyond 2^62 the root no longer fits 32 bits: ask it.
// dx² + dy², which fits 64 unsigned bits for any two 32-bit values.
std::uint64_t SquareSum(std::int32_t dx, std::int32_t dy) {
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(dx) * dx) +
           static_cast<std::uint64_t>(static_cast<std::int64_t>(dy) * dy);
}

bool NearerThan(std::int32_t dx, std::int32_t dy, std::int32_t limit) {
    const std::uint64_t s = SquareSum(dx, dy);
    if (s < (std::uint64_t{1} << 62)) return s < static_cast<std::uint64_t>(static_cast<std::int64_t>(limit) * limit);
    return VInt2{dx, dy}.magnitude() < limit;
}

// Distance of (ax, ay) to p below limit; the cheap |dx| test first (a magnitude is never
// below |dx|).
bool Within(std::int32_t ax, std::int32_t ay, const VInt2& p, std::int32_t limit) {
    const std::int64_t dx = static_cast<std::int64_t>(ax) - p.x;
    if (dx >= limit || -dx >= limit || limit <= 0) return false;
    // The difference as VInt2 subtraction takes it (wrapping in 32 bits).
    return NearerThan(FixedPoint::wrap::Sub(ax, p.x), FixedPoint::wrap::Sub(ay, p.y), limit);
}


VInt2 Q12Of(engine::Vec3 v) { return VInt2{FloatToQ12(v.x), FloatToQ12(v.y)}; }

void AppendBarricades(const Unit& asking, const VInt2& p, float range, bool isOnlyInFront,
                      std::vector<Unit*>& collected) {
    Battle* gc = Battle::Controlled();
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

constexpr std::uint64_t KeyOf(std::int32_t x, std::size_t place) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(x) ^ 0x80000000u) << 32 |
           static_cast<std::uint32_t>(place);
}
constexpr std::int32_t XOf(std::uint64_t key) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32) ^ 0x80000000u);
}
constexpr std::uint32_t PlaceOf(std::uint64_t key) { return static_cast<std::uint32_t>(key); }

// Beyond this difference in x or y, squares may leave the range where the magnitude test
// is the plain squared one.
constexpr std::int64_t kFar = std::int64_t{1} << 30;

void Order(std::uint32_t& a, std::uint32_t& b) {
    const std::uint32_t low = std::min(a, b);
    b = std::max(a, b);
    a = low;
}

// Sorts n list places as far as the first `most`. Up to 8 go through fixed networks of
// compare-exchanges (the unused slots, up to 8, are filled past the largest place); with a
// cut of at most 8, the first 8 are sorted so and each later one is let into the first
// `most` when it belongs there; longer cuts are sorted as far as they reach.
void SortPlaces(std::uint32_t* h, std::size_t n, std::size_t most) {
    if (n <= 1) return;
    if (n > 8 && most > 8) {
        std::partial_sort(h, h + std::min(n, most), h + n);
        return;
    }
    if (n <= 4) {
        for (std::size_t i = n; i < 4; ++i) h[i] = std::numeric_limits<std::uint32_t>::max();
        Order(h[0], h[1]), Order(h[2], h[3]);
        Order(h[0], h[2]), Order(h[1], h[3]);
        Order(h[1], h[2]);
        return;
    }
    for (std::size_t i = n; i < 8; ++i) h[i] = std::numeric_limits<std::uint32_t>::max();
    Order(h[0], h[2]), Order(h[1], h[3]), Order(h[4], h[6]), Order(h[5], h[7]);
    Order(h[0], h[4]), Order(h[1], h[5]), Order(h[2], h[6]), Order(h[3], h[7]);
    Order(h[0], h[1]), Order(h[2], h[3]), Order(h[4], h[5]), Order(h[6], h[7]);
    Order(h[2], h[4]), Order(h[3], h[5]);
    Order(h[1], h[4]), Order(h[3], h[6]);
    Order(h[1], h[2]), Order(h[3], h[4]), Order(h[5], h[6]);
    for (std::size_t i = 8; i < n; ++i) {
        const std::uint32_t v = h[i];
        if (!(v < h[most - 1])) continue;
        std::size_t j = most - 1;
        for (; j > 0 && v < h[j - 1]; --j) h[j] = h[j - 1];
        h[j] = v;
    }
}

}  // namespace

void Unit::TargetIndex::Relist(const std::vector<Unit*>& units) {
    listed_.assign(units.begin(), units.end());
    // A unit listed twice is collected at its first place only, so later copies are not
    // searched at all.
    std::vector<std::pair<const Unit*, std::size_t>> byUnit;
    byUnit.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i]) byUnit.emplace_back(units[i], i);
    }
    std::sort(byUnit.begin(), byUnit.end());
    spots_.clear();
    spots_.reserve(byUnit.size());
    for (std::size_t i = 0; i < byUnit.size(); ++i) {
        if (i > 0 && byUnit[i].first == byUnit[i - 1].first) continue;
        spots_.push_back({KeyOf(0, byUnit[i].second), 0, 0});
    }
    hits_.resize(std::max<std::size_t>(spots_.size(), 8));
}

void Unit::TargetIndex::Build(const Team* selectTeam) {
    if (!selectTeam) {
        spots_.clear();
        listed_.clear();
        firstInBucket_.clear();
        return;
    }
    const std::vector<Unit*>& units = selectTeam->units;
    const bool sameList = listed_.size() == units.size() && std::equal(units.begin(), units.end(), listed_.begin());
    if (!sameList) Relist(units);
    Spot* spots = spots_.data();
    const std::size_t n = spots_.size();
    std::int32_t lowestY = std::numeric_limits<std::int32_t>::max();
    std::int32_t highestY = std::numeric_limits<std::int32_t>::min();
    for (std::size_t k = 0; k < n; ++k) {
        Spot& s = spots[k];
        const std::uint32_t place = PlaceOf(s.key);
        const engine::Vec3 at = listed_[place]->Position();
        s.x = FloatToQ12(at.x);
        s.y = FloatToQ12(at.y);
        s.key = KeyOf(s.x, place);
        lowestY = std::min(lowestY, s.y);
        highestY = std::max(highestY, s.y);
    }
    // After one step the last order is nearly right: each spot moves back past the few it
    // overtook (insertion sort). A new list, or a layout shuffled far (a restored snapshot,
    // a long jump), is sorted afresh; keys are unique, so both give the same order.
    bool sortAfresh = !sameList;
    std::size_t budget = 4 * n + 64;
    for (std::size_t k = 1; k < n && !sortAfresh; ++k) {
        if (!(spots[k].key < spots[k - 1].key)) continue;
        const Spot s = spots[k];
        std::size_t j = k;
        for (; j > 0 && s.key < spots[j - 1].key; --j) spots[j] = spots[j - 1];
        spots[j] = s;
        if (k - j > budget) sortAfresh = true;
        else budget -= k - j;
    }
    if (sortAfresh) std::sort(spots, spots + n, [](const Spot& a, const Spot& b) { return a.key < b.key; });
    closeYFrom_ = std::int64_t{highestY} - kFar + 1;
    closeYCount_ = static_cast<std::uint64_t>(std::max<std::int64_t>(std::int64_t{lowestY} + kFar - closeYFrom_, 0));

    // About one spot a bucket: a power of two at least the count.
    const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(n, 1));
    bucketBase_ = n ? spots[0].x : 0;
    const std::uint64_t span = n ? static_cast<std::uint64_t>(spots[n - 1].x - bucketBase_) : 0;
    bucketShift_ = 0;
    while ((span >> bucketShift_) >= buckets) ++bucketShift_;
    firstInBucket_.resize(buckets + 1);
    std::uint32_t* first = firstInBucket_.data();
    std::size_t b = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t at = static_cast<std::size_t>(static_cast<std::uint64_t>(spots[k].x - bucketBase_) >> bucketShift_);
        for (; b <= at; ++b) first[b] = static_cast<std::uint32_t>(k);
    }
    for (; b <= buckets; ++b) first[b] = static_cast<std::uint32_t>(n);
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
    const std::size_t most = static_cast<std::size_t>(numCanHit);
    const VInt2 p{FloatToQ12(position.x), FloatToQ12(position.y)};
    const std::int32_t limit = FloatToQ12(range);
    // Only x in [lo, hi) can be nearer than limit; in front only, the half the asker faces
    // ([p.x, …) facing +1, (…, p.x) facing −1; a facing of neither sign has no front).
    std::int64_t lo = static_cast<std::int64_t>(p.x) - limit + 1;
    std::int64_t hi = static_cast<std::int64_t>(p.x) + limit;
    if (isOnlyInFront) {
        if (asking.directionFacing == 1.0f) lo = p.x;
        else if (asking.directionFacing == -1.0f) hi = p.x;
        else hi = lo;
    }
    // Most searches reach no unit of the side at all: those skip the scan.
    if (limit > 0 && lo < hi && !spots_.empty() && hi > spots_.front().x && lo <= spots_.back().x) {
        Collect(lo, hi, p.x, p.y, limit, most, out);
    }
    // Barricades follow the units, so a list already full takes none.
    if (hitBarricade && out.size() < most) {
        AppendBarricades(asking, p, range, isOnlyInFront, out);
        if (out.size() > most) out.resize(most);
    }
}

[[gnu::noinline]] void Unit::TargetIndex::Collect(std::int64_t lo, std::int64_t hi, std::int32_t px, std::int32_t py,
                                                  std::int32_t limit, std::size_t most,
                                                  std::vector<Unit*>& out) const {
    // From the first spot of lo's bucket to the last of (hi − 1)'s: the few spots there
    // outside [lo, hi) are walked over like the others, without a branch of their own.
    const std::size_t lastBucket = firstInBucket_.size() - 2;
    auto bucketOf = [&](std::int64_t x) {
        const std::uint64_t offset = static_cast<std::uint64_t>(std::max<std::int64_t>(x - bucketBase_, 0));
        return static_cast<std::size_t>(std::min<std::uint64_t>(offset >> bucketShift_, lastBucket));
    };
    const Spot* s = spots_.data() + firstInBucket_[bucketOf(lo)];
    const Spot* const end = spots_.data() + firstInBucket_[bucketOf(hi - 1) + 1];
    const std::uint64_t width = static_cast<std::uint64_t>(hi - lo);
    std::uint32_t* hits = hits_.data();
    std::size_t found = 0;
    if (limit < kFar && static_cast<std::uint64_t>(py - closeYFrom_) < closeYCount_) {
        // In the window |dx| < 2^30 and every |dy| < 2^30: square sums stay below 2^61,
        // where the magnitude test is exactly the squared one.
        const std::int64_t limitSquared = static_cast<std::int64_t>(limit) * limit;
        for (; s != end; ++s) {
            const bool inWindow = static_cast<std::uint64_t>(s->x - lo) < width;
            const std::int64_t dx = FixedPoint::wrap::Sub(s->x, px);
            const std::int64_t dy = s->y - py;
            hits[found] = PlaceOf(s->key);
            found += inWindow & (dx * dx + dy * dy < limitSquared);
        }
    } else {
        for (; s != end; ++s) {
            if (static_cast<std::uint64_t>(s->x - lo) >= width) continue;
            // In the window |dx| < limit, so dx is the exact difference.
            hits[found] = PlaceOf(s->key);
            found += NearerThan(s->x - px, FixedPoint::wrap::Sub(s->y, py), limit);
        }
    }
    // Back into the side's list order, as far as the cut.
    SortPlaces(hits, found, most);
    const std::size_t kept = std::min(found, most);
    for (std::size_t i = 0; i < kept; ++i) out.push_back(listed_[hits[i]]);
}

// ---------------------------------------------------------------- recent damage

Unit* Unit::LastAttacker() const {
    return FixedPoint::FloatToFix64(MatchHandle::time()) - FixedPoint::FloatToFix64(lastDamagedTime) <= 20479 ? lastInflictor : nullptr;
}

bool Unit::IsBeingDamaged() const { return FixedPoint::FloatToFix64(MatchHandle::time()) - FixedPoint::FloatToFix64(lastDamagedTime) < 8192; }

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

void Unit::SetMultipliers(const UnitOverrides* unitOverrides) {
    if (!unitOverrides) return;
    const float bd = CutToQ12(unitOverrides->damageMultiplier);
    const float bh = CutToQ12(unitOverrides->healthMultiplier);
    float h = bh;
    float d = bd;
    const Difficulty difficulty = Hooks().OfflineDifficulty();
    const MultiplierOverrides* byDifficulty = nullptr;
    if (difficulty == Difficulty::INSANE) byDifficulty = unitOverrides->insaneOverrides;
    else if (difficulty == Difficulty::HARD) byDifficulty = unitOverrides->hardOverrides;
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
    return static_cast<std::int32_t>(Hooks().OfflineDifficulty()) + 1;
}

}  // namespace ardenfall
