#pragma once
// A side that plays the whole roster: it opens with miners, then brings the fighting kinds
// out in turn (a priced kind through its build queue, an unpriced one onto the field as a
// level's spawn group would, a merged elemental from its parts) and marches out. Match time
// only and no random draws, so every device runs it alike in the logic pass. The soak
// battles and the window's watched roster both use it.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "battle/core/match/match_handle.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/team/team_ai.h"
#include "battle/core/team/team_detail.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall::roster {

// Kinds with a template that are no fighters of the roster: the economy, and the mage's
// summons (trained for nothing, they would flood the field). A fighter the unit table does not
// price is called onto the field as a level's spawn group would.
inline bool IsRosterFighter(UnitType kind) {
    switch (kind) {
        case UnitType::MINER:
        case UnitType::ELEMENT_MINER:
        case UnitType::ASHEN_MINER:
        case UnitType::MINION:
        case UnitType::STATUE:
        case UnitType::BARRICADE:
        case UnitType::Tower: return false;
        default: break;
    }
    return true;
}

// Whether a side trains the kind in its build queue (else a level calls it onto the field).
inline bool Queueable(UnitType kind) {
    const UnitLockData* conf = UnitLockData::GetUnitConfData(kind);
    return conf && conf->buildMinenum > 0;
}

struct Roster {
    std::vector<UnitType> fighters;
    // Kinds with a template name that did not join, with why (for the test's log).
    std::vector<std::pair<UnitType, std::string>> leftOut;
};

// A merge joins only with every part of it in the roster: the parts are what it is made of.
inline void DropMergesWithoutParts(Roster& r) {
    const auto inRoster = [&r](UnitType k) {
        return std::find(r.fighters.begin(), r.fighters.end(), k) != r.fighters.end();
    };
    std::vector<UnitType> merges;
    for (UnitType kind : r.fighters) {
        const std::vector<UnitType>* parts = Team::GetUnitFitTypes(kind);
        if (parts && !std::all_of(parts->begin(), parts->end(), inRoster)) merges.push_back(kind);
    }
    for (UnitType kind : merges) {
        r.fighters.erase(std::find(r.fighters.begin(), r.fighters.end(), kind));
        r.leftOut.emplace_back(kind, "a merge of a part outside the roster");
    }
}

// The merges go to the middle of the turn order, the kinds in table order around them: the
// elementals (at the end of the table) come out and fight half a round before a merge takes
// the free ones.
inline void MergesHalfARoundAfterParts(std::vector<UnitType>& kinds) {
    std::vector<UnitType> plain, merges;
    for (UnitType k : kinds) (Team::GetUnitFitTypes(k) ? merges : plain).push_back(k);
    kinds.assign(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(plain.size() / 2));
    kinds.insert(kinds.end(), merges.begin(), merges.end());
    kinds.insert(kinds.end(), plain.begin() + static_cast<std::ptrdiff_t>(plain.size() / 2), plain.end());
}

// The roster of a set of kinds (say, every unit template loaded): its fighters once each, in
// kind order with the merges in the middle, and without merges whose parts are missing.
inline Roster RosterOf(const std::vector<UnitType>& kinds) {
    Roster r;
    for (UnitType kind : kinds)
        if (IsRosterFighter(kind)) r.fighters.push_back(kind);
    std::sort(r.fighters.begin(), r.fighters.end());
    r.fighters.erase(std::unique(r.fighters.begin(), r.fighters.end()), r.fighters.end());
    DropMergesWithoutParts(r);
    MergesHalfARoundAfterParts(r.fighters);
    return r;
}

struct RosterPlan {
    int miners = 4;
    float thinkSeconds = 0.5f;
    float defendAt = 6.0f;
    float attackAt = 25.0f;
    // The side queues no more after this (s); the favoured side builds longer, so one
    // army outlasts the other and a statue falls.
    float buildUntil = 75.0f;
    std::size_t queueDepth = 2;
    // Thinks a refused kind keeps its turn (its price, room or parts may come).
    int patience = 120;
    int mergePatience = 40;
    std::size_t firstFighter = 0;
};

// A side queueing the roster in turn. Match time only, no random draws: every device runs
// it alike in the logic pass.
class RosterSideAi : public TeamAi {
public:
    RosterSideAi(Team* side, std::vector<UnitType> fighters, RosterPlan plan)
        : TeamAi(side), fighters_(std::move(fighters)), plan_(plan), start_(MatchHandle::time()) {
        cursor_ = fighters_.empty() ? 0 : plan_.firstFighter % fighters_.size();
    }

    void Update() override {
        if (!team) return;
        const float since = MatchHandle::time() - start_;
        if (since < nextThink_) return;
        nextThink_ = since + plan_.thinkSeconds;
        if (since >= plan_.attackAt) {
            if (team->stance != Team::Stance::ATTACK) team->Attack(1, {}, true);
        } else if (since >= plan_.defendAt) {
            if (team->stance != Team::Stance::DEFEND) team->Defend(1, {}, true);
        } else if (team->stance != Team::Stance::GARRISON) {
            team->Garrison(1, {}, true);
        }
        if (since < plan_.buildUntil) Build();
    }

    std::size_t Queued() const { return queued_; }

private:
    void Build() {
        for (int tries = 0; tries < 4 && team->buildQueue.size() < plan_.queueDepth; ++tries) {
            if (minersQueued_ < plan_.miners) {
                if (!team->QueueUnit(UnitType::MINER, false, 1)) return;
                ++minersQueued_;
                continue;
            }
            if (fighters_.empty()) return;
            const UnitType kind = fighters_[cursor_];
            const std::vector<UnitType>* parts = Team::GetUnitFitTypes(kind);
            if (!parts && !Queueable(kind)) {
                if (!Call(kind)) return;
                ++queued_;
                Next();
                continue;
            }
            if (team->QueueUnit(kind, false, 1)) {
                ++queued_;
                Next();
                continue;
            }
            if (parts) {
                QueueMissingPart(*parts);
                if (++refusals_ > plan_.mergePatience) Next();
                return;
            }
            // Refused with room and gold to spare: the kind is not to be had now (a side's
            // one general is out), the next one's turn. Else it waits for the fallen to make
            // room, so the heavy kinds come out too.
            const UnitLockData* conf = UnitLockData::GetUnitConfData(kind);
            const bool room = conf && team->population + conf->pupolationnum <= team_detail::PopulationLimit();
            if (!conf || (room && team->gold >= conf->buildMinenum)) {
                Next();
                continue;
            }
            if (++refusals_ > plan_.patience) Next();
            return;
        }
    }

    // The first part of a merge the side has neither free on the field nor in its queue.
    void QueueMissingPart(const std::vector<UnitType>& parts) {
        for (UnitType part : parts) {
            const bool free = std::any_of(team->units.begin(), team->units.end(), [part](const Unit* u) {
                return u && u->type == part && !u->IsDead() && u->CanFit();
            });
            const bool coming = std::any_of(team->buildQueue.begin(), team->buildQueue.end(),
                                            [part](const Team::UnitBuildQueue& q) { return q.type == part; });
            if (free || coming) continue;
            if (Queueable(part)) {
                team->QueueUnit(part, false, 1);
            } else {
                Call(part);
            }
            return;
        }
    }

    // An unpriced kind comes onto the field at once, as a level's spawn group brings it, when
    // the side has room for it.
    bool Call(UnitType kind) {
        if (team->population + 1 > team_detail::PopulationLimit()) return false;
        return team->BuildUnit(kind, true, nullptr, nullptr, 1) != nullptr;
    }

    void Next() {
        cursor_ = (cursor_ + 1) % fighters_.size();
        refusals_ = 0;
    }

    std::vector<UnitType> fighters_;
    RosterPlan plan_;
    float start_ = 0.0f;
    float nextThink_ = 0.0f;
    int minersQueued_ = 0;
    std::size_t cursor_ = 0;
    int refusals_ = 0;
    std::size_t queued_ = 0;
};

}  // namespace ardenfall::roster
