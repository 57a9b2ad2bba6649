#pragma once
// The whole roster in one battle: the fighting kinds are every kind the battle has a unit
// template of its own for (the template table, the file on disk) whose template makes a
// unit of that kind, found when the battle is built, so a kind that gains a template and a
// class joins without a change here. Each side opens with miners, then queues the fighting
// kinds in turn (merged elementals from their parts), and marches out. A log of what every
// kind did tells a kind that was built but never took or dealt a blow.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "battle/control/battle_simulation.h"
#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/ai/roster_side_ai.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/structures/castle_archers.h"
#include "battle/core/structures/statue.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/team/team_ai.h"
#include "battle/core/team/team_detail.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"

namespace ardenfall::roster {


// The roster of a built battle (its unit tables loaded).
inline Roster DiscoverRoster(BattleSimulation& battle, const std::filesystem::path& assetsDir) {
    Roster r;
    for (int k = 0; k < kUnitTypeContiguousCount; ++k) {
        const auto kind = static_cast<UnitType>(k);
        const std::string name = UnitTemplateName(kind);
        if (name.empty()) continue;
        if (!std::filesystem::exists(assetsDir / "templates/units" / (name + ".template"))) {
            r.leftOut.emplace_back(kind, "no template file " + name);
            continue;
        }
        const engine::Object* proto = battle.Prototype(kind);
        const Unit* unit = proto ? proto->getComponent<Unit>() : nullptr;
        if (!unit || unit->type != kind) {
            r.leftOut.emplace_back(kind, "its template makes no unit of the kind");
            continue;
        }
        if (!IsRosterFighter(kind)) {
            r.leftOut.emplace_back(kind, "not a fighter of the roster");
            continue;
        }
        r.fighters.push_back(kind);
    }
    DropMergesWithoutParts(r);
    MergesHalfARoundAfterParts(r.fighters);
    return r;
}


// What every kind did over one or more battles. A blow is a change of a unit's last-damaged
// time, or of its last time of damaging a target (the inflictor a victim names may be
// overwritten by a later blow of the same frame); a killing blow takes the unit off its side at once, so a unit that left the side is
// read once more (the pools keep it) for the blow that ended it.
class FightLog {
public:
    std::set<UnitType> built, fought;
    std::map<UnitType, int> blowsTaken, blowsDealt;

    // Reads both sides at the start of every logic frame of the battle.
    void Watch(BattleSimulation& b) {
        seen_.clear();  // another battle's units may share addresses with this one's
        b.onFrame = [this, &b](int) { Look(b); };
    }

    void Look(BattleSimulation& b) {
        ++look_;
        for (Team* side : {b.friendly.get(), b.enemy.get()}) {
            for (Unit* u : side->units) Note(u);
            if (side->castleArchers)
                for (Unit* u : side->castleArchers->archers) Note(u);
        }
        for (auto it = seen_.begin(); it != seen_.end();) {
            if (it->second.look == look_) {
                ++it;
                continue;
            }
            // Off its side since the last look: killed, merged or gone; its next life is new.
            Blow(const_cast<Unit*>(it->first), it->second);
            it = seen_.erase(it);
        }
    }

private:
    struct Seen {
        UnitType type;
        float damagedAt;
        float dealtAt;
        long long look;
    };

    void Note(Unit* u) {
        if (!u) return;
        if (u->type != UnitType::STATUE) built.insert(u->type);
        auto [it, fresh] = seen_.try_emplace(u, Seen{u->type, u->lastDamagedTime, u->LastTimeDamagedATarget(), look_});
        if (fresh) return;
        Blow(u, it->second);
        it->second.look = look_;
    }

    void Blow(Unit* u, Seen& s) {
        if (u->LastTimeDamagedATarget() != s.dealtAt) {
            s.dealtAt = u->LastTimeDamagedATarget();
            Fought(s.type, blowsDealt);
        }
        if (u->lastDamagedTime == s.damagedAt) return;
        s.damagedAt = u->lastDamagedTime;
        Fought(s.type, blowsTaken);
        // The inflictor is only looked up among the units seen, never read.
        if (auto by = seen_.find(u->lastInflictor); u->lastInflictor && by != seen_.end())
            Fought(by->second.type, blowsDealt);
    }

    void Fought(UnitType kind, std::map<UnitType, int>& count) {
        if (kind == UnitType::STATUE) return;
        fought.insert(kind);
        ++count[kind];
    }

    std::unordered_map<const Unit*, Seen> seen_;
    long long look_ = 0;
};

struct RosterOptions {
    bool match = true;
    std::uint32_t seed = 1;
    // Sets the population limit (50 + 2 x this) like the scripted battles' units per side.
    int unitsPerSide = 5;
    bool hashFrames = true;
    int gold = 200000;
    // Seconds the sides queue units (the favoured side 1.6 times as long).
    float buildUntil = RosterPlan{}.buildUntil;
    // The statues' health; 0 keeps the battle's own.
    float statueHealth = 0.0f;
    // The game's physics scene in a match too (BattleSimulation::Options::physicsScene).
    bool physicsScene = false;
    // An engine frame after every this many logic frames (BattleSimulation::Options::renderEvery).
    int renderEvery = 0;
};

// A headless battle of the whole roster, the computer on both sides, castle archers on the
// walls. The seed picks where in the roster each side starts and which side builds longer.
class RosterBattle : public BattleSimulation {
public:
    explicit RosterBattle(const RosterOptions& o) : BattleSimulation(Options(o)), running_(*this) {
        script = {};
        roster = DiscoverRoster(*this, std::filesystem::path(ARDENFALL_SOURCE_DIR) / "assets");
        // Units come out of the queue at once: the field, not the build clock, holds them back.
        level->hasReallyImmediateNoWaitBuildTime = true;
        const std::size_t n = std::max<std::size_t>(roster.fighters.size(), 1);
        favoured = (o.seed % 2 == 0) ? 1 : -1;
        for (Team* side : {friendly.get(), enemy.get()}) {
            TeamVariables& vars = side == friendly.get() ? friendlyVars : enemyVars;
            vars.unitTypes = {UnitType::MINER};
            vars.unitTypes.insert(vars.unitTypes.end(), roster.fighters.begin(), roster.fighters.end());
            side->Gold(o.gold);
            if (o.statueHealth > 0.0f) {
                side->statue->maxHealth = o.statueHealth;
                side->statue->SetHealth(o.statueHealth);
            }
            RosterPlan plan;
            plan.buildUntil = o.buildUntil;
            // The two sides start half the roster apart, and each seed elsewhere.
            plan.firstFighter = (o.seed * 7 + (side->direction == 1 ? 0 : n / 2)) % n;
            if (side->direction == favoured) plan.buildUntil *= 1.6f;
            level->SetTeamAi(side, std::make_unique<RosterSideAi>(side, roster.fighters, plan));
        }
        controller->isGameStarted = true;
    }

    Roster roster;
    int favoured = 1;

private:
    static BattleSimulation::Options Options(const RosterOptions& o) {
        BattleSimulation::Options options;
        options.match = o.match;
        options.seed = o.seed;
        options.unitsPerSide = o.unitsPerSide;
        options.hashFrames = o.hashFrames;
        options.castleArchers = true;
        options.physicsScene = o.physicsScene;
        options.renderEvery = o.renderEvery;
        return options;
    }
    Scope running_;
};

}  // namespace ardenfall::roster
