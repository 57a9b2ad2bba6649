#include "battle/core/match/match_state_hash.h"

#include "battle/control/game_controller.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

void MatchStateHasher::Add(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        h_ ^= (u >> (i * 8)) & 0xFFu;
        h_ *= 1099511628211ull;
    }
}

void MatchStateHasher::AddFix(float v) { Add(FixedPoint::TruncToInt64(static_cast<double>(v * 4096.0f))); }

namespace {

void HashVec(MatchStateHasher& h, const FixedPoint::VInt3& v) {
    h.Add(v.x);
    h.Add(v.y);
    h.Add(v.z);
}

void HashUnit(MatchStateHasher& h, const Unit& u) {
    h.Add(u.id);
    h.Add(static_cast<std::int64_t>(u.type));
    h.Add(u.teamPlayerId);
    h.AddFix(u.health);
    h.Add(static_cast<std::int64_t>(u.stance));
    h.Add(u.extraRunPower);
    h.AddFix(u.timeStunnedTill);
    HashVec(h, u.currentFramePos);
    HashVec(h, u.nextFramePos);
    h.Add(u.canFrameMove);
    if (u.unitStatus) {
        h.Add(static_cast<std::int64_t>(u.unitStatus->states.size()));
        for (const auto& layer : u.unitStatus->states) {
            h.Add(layer->unitState);
            h.Add(layer->currentTime);
            h.Add(layer->endTime);
            h.Add(layer->eventTime);
            h.Add(layer->isAction);
            h.Add(layer->longState);
        }
    } else {
        h.Add(std::int64_t{-1});
    }
}

void HashTeam(MatchStateHasher& h, const Team* t) {
    if (!t) {
        h.Add(std::int64_t{-1});
        return;
    }
    h.Add(t->gold);
    h.Add(t->gold2);
    h.Add(t->population);
    h.Add(t->population2);
    h.Add(t->allGold);
    h.Add(t->militaryPopulation);
    h.Add(t->unitsLost);
    h.Add(static_cast<std::int64_t>(t->stance));
    h.Add(static_cast<std::int64_t>(t->units.size()));
    for (const Unit* u : t->units) {
        if (u) HashUnit(h, *u);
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
    h.Add(MatchHandle::RandomTimes);
    h.Add(Team::UnitId);
    if (const GameController* gc = GameController::Instance) {
        HashTeam(h, gc->FriendlyTeam);
        HashTeam(h, gc->EnemyTeam);
    }
    h.Add(static_cast<std::int64_t>(MatchHandle::analogPhysics.size()));
    for (const AnalogPhysics* b : MatchHandle::analogPhysics) {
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
