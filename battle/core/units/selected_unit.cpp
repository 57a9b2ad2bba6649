/*
 * Builds a general's list of enemy candidates and keeps the index of the one it is commanded to
 * attack. GetUnits gathers the candidates, Init stores them and picks a position, and up and down
 * move it by one. These choices go through UpdateUnitAttack, which checks the range and hands the
 * unit to the general, so genreralUnit has to be set before they have an effect.
 */
#include "battle/core/units/selected_unit.h"

#include <algorithm>

#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

namespace {

std::int32_t WeightOf(const Unit* u) {
    // A statue's weight ignores its formation group and falls between miners (3) and giants (5).
    return u->type == UnitType::STATUE ? 4 : SelectedUnit::GetWeight(u->formationGroup);
}

// By x ascending, units at the same x by id: every device must pick the same front-most
// unit (the last element) whatever order the side's list holds them in.
void SortByX(std::vector<Unit*>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Unit* a, const Unit* b) {
        const float ax = a->Position().x;
        const float bx = b->Position().x;
        if (ax != bx) return ax < bx;
        return a->id < b->id;
    });
}

// Heaviest first, so the preferred (lightest) candidate is the last; equal weights by id,
// the smallest id last.
void SortByWeight(std::vector<Unit*>& list) {
    std::stable_sort(list.begin(), list.end(), [](const Unit* a, const Unit* b) {
        const std::int32_t wa = WeightOf(a);
        const std::int32_t wb = WeightOf(b);
        if (wa != wb) return wa > wb;
        return a->id > b->id;
    });
}

}  // namespace

std::int32_t SelectedUnit::GetWeight(Formation::Group group) {
    switch (group) {
        case Formation::Group::GIANTS: return 5;
        case Formation::Group::MEELEE: return 7;
        case Formation::Group::CASTERS: return 1;
        case Formation::Group::ARCHERS: return 0;
        case Formation::Group::MINERS: return 3;
        case Formation::Group::GENERALS: return 8;
        case Formation::Group::HEALERS: return 2;
        case Formation::Group::GHOULS: return 6;
    }
    return 100;
}

// Finds the lowest position in prior held by the kind of a listed unit, then collects the units of
// that kind. From a MINER (position 3) and two GIANTs (position 4) only the miner is returned; a
// list of kinds outside prior gives an empty result.
std::vector<Unit*> SelectedUnit::GetPriorUnits(const std::vector<Unit*>& list) const {
    std::size_t best = prior.size();
    for (const Unit* u : list) {
        const auto at = static_cast<std::size_t>(std::find(prior.begin(), prior.end(), u->type) - prior.begin());
        best = std::min(best, at);
    }
    std::vector<Unit*> result;
    if (best == prior.size()) return result;
    for (Unit* u : list) {
        if (u->type == prior[best]) result.push_back(u);
    }
    return result;
}

std::vector<Unit*> SelectedUnit::GetUnits(const Unit* unit) const {
    std::vector<Unit*> result;
    if (!unit || !unit->team || !unit->team->enemyTeam) return result;
    std::vector<Unit*> archers, casters, rest;
    for (Unit* u : unit->team->enemyTeam->units) {
        if (!u) continue;
        if (u->type == UnitType::STATUE) {
            result.push_back(u);
        } else if (u->formationGroup == Formation::Group::ARCHERS) {
            archers.push_back(u);
        } else if (u->formationGroup == Formation::Group::CASTERS) {
            casters.push_back(u);
        } else {
            rest.push_back(u);
        }
    }
    std::vector<Unit*> preferred = GetPriorUnits(rest);
    for (auto* list : {&archers, &casters, &preferred}) {
        SortByX(*list);
        // The sort is ascending, so back() is the unit with the greatest x; an empty group adds
        // nothing.
        if (!list->empty()) result.push_back(list->back());
    }
    return result;
}

void SelectedUnit::Init() { Init(GetUnits(genreralUnit), true, 0); }

void SelectedUnit::Init(std::vector<Unit*> list, bool free, std::int32_t at) {
    if (!genreralUnit) return;
    units = std::move(list);
    std::erase(units, nullptr);
    bool shouldInit = false;
    if (free) {
        SortByWeight(units);
        // After the sort the lightest candidate is last: a statue (4), an archer (0) and a caster
        // (1) become statue, caster, archer, and at is 2. An empty list gives 0, which
        // UpdateUnitAttack rejects.
        at = std::max<std::int32_t>(0, static_cast<std::int32_t>(units.size()) - 1);
        shouldInit = true;
    } else if (const Unit* target = genreralUnit->commandSelectTarget) {
        // Matched by kind, not by pointer, so the command can pass to another unit of the same
        // kind; without a match, at stays as given.
        const auto same = std::find_if(units.begin(), units.end(),
                                       [target](const Unit* u) { return u->type == target->type; });
        if (same != units.end()) at = static_cast<std::int32_t>(same - units.begin());
    }
    UpdateUnitAttack(at, shouldInit);
}

void SelectedUnit::UpdateUnitAttack(std::int32_t at, bool shouldInit) {
    if (!genreralUnit || at < 0 || at >= static_cast<std::int32_t>(units.size())) return;
    genreralUnit->GeneralCommandSelectTarget(units[static_cast<std::size_t>(at)], shouldInit);
    // Reached only for a valid position, so a refused call leaves index as it was.
    index = at;
}

void SelectedUnit::up() {
    // On an empty list this asks for -1, which is out of range and changes nothing.
    UpdateUnitAttack(std::min(index + 1, static_cast<std::int32_t>(units.size()) - 1), false);
}

void SelectedUnit::down() { UpdateUnitAttack(std::max(index - 1, 0), false); }

void SelectedUnit::Update() {
    if (!genreralUnit || !genreralUnit->isInCommandSelectTarget) return;
    const bool broken = std::any_of(units.begin(), units.end(), [](const Unit* u) {
        return !u || u->isDestroyed() || !u->gameObject().activeInHierarchy() || u->IsDead();
    });
    if (broken) Init(GetUnits(genreralUnit), false, 0);
}

}  // namespace ardenfall
