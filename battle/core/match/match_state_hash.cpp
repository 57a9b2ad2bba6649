#include "battle/core/match/match_state_hash.h"

#include <array>
#include <bit>
#include <string_view>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/team_snapshot.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

namespace {

constexpr std::uint64_t kPrime = 1099511628211ull;

// kPrime^n: an FNV-1a step over a zero byte is a bare multiplication, so a run of zero bytes
// is one multiplication by the power.
constexpr std::array<std::uint64_t, 9> kPrimePowers = [] {
    std::array<std::uint64_t, 9> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * kPrime;
    return p;
}();

}  // namespace

// FNV-1a over the value's eight bytes, low byte first. Most values are small, so the high
// zero bytes are folded into one step; the hash is the same as byte by byte.
void MatchStateHasher::Add(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    const int bytes = u == 0 ? 0 : (64 - std::countl_zero(u) + 7) / 8;
    for (int i = 0; i < bytes; ++i) {
        h_ ^= (u >> (i * 8)) & 0xFFu;
        h_ *= kPrime;
    }
    h_ *= kPrimePowers[static_cast<std::size_t>(8 - bytes)];
}

void MatchStateHasher::AddFix(float v) { Add(FixedPoint::FloatToFix64(v)); }

namespace {

void HashVec(MatchStateHasher& h, const FixedPoint::VInt3& v) {
    h.Add(v.x);
    h.Add(v.y);
    h.Add(v.z);
}

// Walks a snapshot's fields in their fixed order; a missing field counts as well.
class SnapshotHasher {
public:
    explicit SnapshotHasher(MatchStateHasher& h) : h_(h) {}
    void Int(std::string_view, const std::optional<std::int32_t>& v) { Opt(v, [&] { h_.Add(*v); }); }
    void Kind(std::string_view key, const std::optional<std::int32_t>& v) { Int(key, v); }
    void Float(std::string_view, const std::optional<float>& v) { Opt(v, [&] { h_.AddFix(*v); }); }
    void Integral(std::string_view key, const std::optional<float>& v) { Float(key, v); }
    void Bool(std::string_view, const std::optional<bool>& v) { Opt(v, [&] { h_.Add(*v); }); }
    void Text(std::string_view, const std::optional<std::string>& v) {
        Opt(v, [&] {
            h_.Add(static_cast<std::int64_t>(v->size()));
            for (unsigned char c : *v) h_.Add(static_cast<std::int64_t>(c));
        });
    }
    void Ids(std::string_view, const std::vector<std::int32_t>& ids, int) {
        h_.Add(static_cast<std::int64_t>(ids.size()));
        for (std::int32_t id : ids) h_.Add(id);
    }
    template <class E>
    void Array(std::string_view, std::optional<std::vector<E>>& list) {
        Opt(list, [&] {
            h_.Add(static_cast<std::int64_t>(list->size()));
            for (E& e : *list) e.Visit(*this);
        });
    }

private:
    template <class T, class F>
    void Opt(const std::optional<T>& v, F add) {
        h_.Add(v.has_value());
        if (v) add();
    }
    MatchStateHasher& h_;
};

// What decides the match beyond the snapshot: the second team player's figures and each
// unit's owner, stance, run bonus and interpolation positions.
void HashUnitExtras(MatchStateHasher& h, const Unit& u) {
    h.Add(u.teamPlayerId);
    h.Add(static_cast<std::int64_t>(u.stance));
    h.Add(u.extraRunPower);
    HashVec(h, u.currentFramePos);
    HashVec(h, u.nextFramePos);
    h.Add(u.canFrameMove);
}

void HashTeam(MatchStateHasher& h, const Team* t) {
    if (!t) {
        h.Add(std::int64_t{-1});
        return;
    }
    // Hashed every frame: the capture's lists and texts are kept for the next one.
    thread_local TeamSnapshot snapshot;
    TeamSnapshot::CaptureInto(*t, snapshot);
    SnapshotHasher visit(h);
    snapshot.Visit(visit);
    h.Add(t->gold2);
    h.Add(t->population2);
    h.Add(t->allGold);
    h.Add(t->unitsLost);
    h.Add(static_cast<std::int64_t>(t->units.size()));
    for (const Unit* u : t->units) {
        if (u) HashUnitExtras(h, *u);
    }
}

}  // namespace

std::uint64_t MatchStateHash() {
    MatchStateHasher h;
    const auto& mm = MatchManager::instance();
    h.Add(mm.frameid);
    h.Add(mm.frameTime);
    h.Add(mm.useFrame);
    // fixedFrametime is left out: nothing reads it, and it keeps counting across matches.
    h.Add(MatchHandle::RandomTimes());
    h.Add(Team::UnitId());
    if (const Battle* gc = Battle::Controlled()) {
        HashTeam(h, gc->FriendlyTeam);
        HashTeam(h, gc->EnemyTeam);
    }
    h.Add(static_cast<std::int64_t>(MatchHandle::analogPhysics().size()));
    for (const AnalogPhysics* b : MatchHandle::analogPhysics()) {
        if (!b) continue;
        HashVec(h, b->goPosition);
        h.Add(b->velocity.x);
        h.Add(b->velocity.y);
        h.Add(b->force.x);
        h.Add(b->force.y);
        h.Add(b->linearDrag);
        h.Add(b->enable);
    }
    return h.value();
}

}  // namespace ardenfall
