// Build queues: queueing with its gold and population tests, cancelling with a refund,
// and the per-step countdown that makes the unit.
#include <algorithm>
#include <array>
#include <cmath>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/game_constants.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/team/team_detail.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"
#include "engine/core/log.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using namespace team_detail;

namespace team_detail {

bool IsGeneralKind(UnitType type) {
    const auto& g = UnitLockData::generals;
    return std::find(g.begin(), g.end(), type) != g.end();
}

std::int32_t PopulationLimit() {
    return GameConstants::PopulationLimit() - (MatchManager::instance().isMultip() ? 10 : 0);
}

// Callers pick with id == 1 ? first : second, which would treat any other id as player 2; this
// test keeps such ids out.
bool AcceptPlayer(std::int32_t id, std::string_view operation) {
    if (id == 1 || id == 2) return true;
    engine::logger("battle")->debug("{}: refused team player id {}", operation, id);
    return false;
}

bool AcceptKind(UnitType kind, std::string_view operation) {
    if (IsValidUnitType(ToInt(kind))) return true;
    engine::logger("battle")->debug("{}: refused unit kind {}", operation, ToInt(kind));
    return false;
}

}  // namespace team_detail

namespace {

// Only the device's own side shows it, and only to the player who asked.
void ShowRefusal(BuildRefusal what, std::int32_t id) {
    if (MatchManager::instance().playerId != id) return;
    Hooks().ShowBuildRefusal(what);
    SoundManager::PlaySoundUserInterface("Error", 1.0f);
}

// Skins apply and team player `player`'s skin of the kind carries the flag.
bool SkinHas(UnitType kind, std::int32_t side, std::int32_t player, bool Skin::*flag) {
    // The flag is a pointer to member, so the price and build-time discounts share this lookup. No
    // skin counts as no flag.
    const MatchManager& mm = MatchManager::instance();
    if (!mm.CanUseSkin(side, player)) return false;
    const Skin* skin = Hooks().SkinOfChoice(kind, mm.GetCurrentSkin(kind, side, player));
    return skin && skin->*flag;
}

// Uses find rather than operator[], so a kind that was never counted gets no entry. An entry that
// reaches 0 stays in the map.
void CountOut(std::map<UnitType, std::int32_t>& counts, UnitType kind) {
    auto it = counts.find(kind);
    if (it != counts.end()) --it->second;
}

// Starts merging the first free element of each part kind in team player id's list; the
// merge settles gold and population itself. False, with nothing changed, when a part is
// missing or already merging.
bool StartMerge(Team& team, const std::vector<UnitType>& parts, UnitType target, std::int32_t id) {
    // Four slots fit the longest recipe, ELEMENT_CHROME. This loop only chooses, so a part that
    // cannot be found returns before any unit was touched. Each recipe lists distinct kinds, so no
    // unit can fill two slots.
    std::vector<Unit*> slots(4, nullptr);
    const std::vector<Unit*>& list = PlayerUnits(team, id);
    for (std::size_t i = 0; i < parts.size() && i < slots.size(); ++i) {
        for (Unit* u : list) {
            if (!u || u->type != parts[i]) continue;
            if (u->CanFit()) {
                slots[i] = u;
                break;
            }
        }
        if (!slots[i]) return false;
    }
    // Every chosen element gets the full slot list, but only the first gets the target kind; the
    // others get NONE. For ELEMENT_TREE the water element carries the target, and slots 2 and 3
    // stay null and are skipped.
    bool first = true;
    for (Unit* u : slots) {
        if (!u) continue;
        u->StartFitWith(slots, first ? target : UnitType::NONE);
        first = false;
    }
    return true;
}

}  // namespace

bool Team::OwnSide() const { return MatchManager::instance().teamId == direction; }

// The lists are static, so the returned pointer stays valid. Their order matters: StartMerge hands
// the target to the unit of the first listed kind. nullptr means the kind is not made by merging.
const std::vector<UnitType>* Team::GetUnitFitTypes(UnitType type) {
    using T = UnitType;
    static const std::vector<T> tree{T::ELEMENT_WATER, T::ELEMENT_EARTH};
    static const std::vector<T> lava{T::ELEMENT_EARTH, T::ELEMENT_FIRE};
    static const std::vector<T> fireStorm{T::ELEMENT_FIRE, T::ELEMENT_AIR};
    static const std::vector<T> hurricane{T::ELEMENT_AIR, T::ELEMENT_WATER};
    static const std::vector<T> chrome{T::ELEMENT_AIR, T::ELEMENT_EARTH, T::ELEMENT_WATER, T::ELEMENT_FIRE};
    switch (type) {
        case T::ELEMENT_TREE: return &tree;
        case T::ELEMENT_LAVA: return &lava;
        case T::ELEMENT_FIRE_STORM: return &fireStorm;
        case T::ELEMENT_HURRICANE: return &hurricane;
        case T::ELEMENT_CHROME: return &chrome;
        default: return nullptr;
    }
}

// Workers never count. Kinds with the MilitaryOnlyWithoutTower trait stop counting as soon as this
// side holds a tower.
bool Team::ShouldCountAsMilitaryPopulation(UnitType type) const {
    if (Kinds::Has(type, KindTrait::Worker)) return false;
    if (Kinds::Has(type, KindTrait::MilitaryOnlyWithoutTower)) return tower == nullptr;
    return true;
}

std::int32_t Team::SkinnedCost(UnitType unitType, std::int32_t cost, std::int32_t id, bool forRefund) const {
    const MatchManager& mm = MatchManager::instance();
    // In a match the skin of the given player decides, and the early return keeps the tournament
    // discount out.
    if (mm.isOnMatch) {
        if (SkinHas(unitType, direction, id, &Skin::hasBuildCostDecrease)) cost = cost * 90 / 100;
        return cost;
    }
    const Battle* gc = Battle::Controlled();
    if (!gc || gc->FriendlyTeam != this) return cost;
    // Offline the queue asks for team player 1's skin; the refund for the cancelling player's.
    const std::int32_t player = forRefund ? id : 1;
    // Integer division drops the fraction, and the discounts apply one after the other: 150
    // becomes 135 with the skin, then 101 with the GIANT avatar.
    if (SkinHas(unitType, direction, player, &Skin::hasBuildCostDecrease)) cost = cost * 90 / 100;
    if (Hooks().IsInTournamentMode() && Hooks().TournamentAvatar() == AvatarType::GIANT &&
        unitType == UnitType::GIANT) {
        cost = cost * 75 / 100;
    }
    return cost;
}

// Returns true once an entry is queued or a merge has started. All tests come before the first
// write, so a refused request leaves gold, population and queue as they were.
bool Team::QueueUnit(UnitType unitType, bool generalRise, std::int32_t id) {
    if (!AcceptPlayer(id, "QueueUnit") || !AcceptKind(unitType, "QueueUnit")) return false;
    // A merged kind is not trained, so it has no record of its own: it is made from the
    // elements already on the field, or not at all.
    if (const std::vector<UnitType>* fit = GetUnitFitTypes(unitType)) return StartMerge(*this, *fit, unitType, id);
    const UnitLockData* conf = UnitLockData::GetUnitConfData(unitType);
    if (!conf) return false;
    const MatchManager& mm = MatchManager::instance();
    const Battle* gc = Battle::Controlled();
    const bool friendly = gc && gc->FriendlyTeam == this;

    // Only the computer's side outside a match pays the level's unit cost modifier; everyone else
    // keeps the factor 1.
    float m = 1.0f;
    if (!mm.isOnMatch && gc && gc->EnemyTeam == this && Battle::CurrentLevel()) {
        m = Battle::CurrentLevel()->difficultyModifiers.unitCost;
    }

    std::int32_t cost = conf->buildMinenum;
    // The price grows by 5 for each unit already counted in buildUnitNums: a base of 100 with 4
    // built costs 120. The cap of 150 is applied before the skin discount and the difficulty
    // factor.
    if (Kinds::Has(unitType, KindTrait::CostRisesPerBuild)) {
        const auto it = buildUnitNums.find(unitType);
        const std::int32_t built = it == buildUnitNums.end() ? 0 : it->second;
        cost = std::min(cost + 5 * built, 150);
    }
    cost = SkinnedCost(unitType, cost, id, false);

    // A general kind exists once per side.
    if (IsGeneralKind(unitType)) {
        const auto sameKind = [unitType](const auto& u) { return u && u->type == unitType; };
        if (std::any_of(units.begin(), units.end(), sameKind)) {
            // With generalRise a general that already stands can be queued again, free of charge;
            // the population test and booking below are skipped for it too.
            if (!generalRise) {
                if (OwnSide()) ShowRefusal(BuildRefusal::GOLD, id);
                return false;
            }
            cost = 0;
        }
        const bool queued = std::any_of(buildQueue.begin(), buildQueue.end(),
                                        [unitType](const UnitBuildQueue& e) { return e.type == unitType; });
        if (queued) {
            if (OwnSide()) ShowRefusal(BuildRefusal::GOLD, id);
            return false;
        }
    }

    // Both are references, so the writes further down change the player's own figures.
    std::int32_t& playerGold = PlayerGold(*this, id);
    std::int32_t& playerPopulation = PlayerPopulation(*this, id);
    const float total = m * static_cast<float>(cost);
    const std::int32_t limit = PopulationLimit();
    const bool overPopulation = playerPopulation + conf->pupolationnum > limit;
    // This block only informs the player; the two returns below decide. Gold is tested first, so
    // one refusal at most is shown when both fall short.
    if (OwnSide()) {
        if (total > static_cast<float>(playerGold)) {
            ShowRefusal(BuildRefusal::GOLD, id);
        } else if (overPopulation) {
            ShowRefusal(BuildRefusal::POPULATION, id);
        }
    }
    if (total > static_cast<float>(playerGold)) return false;
    if (!generalRise && overPopulation) return false;

    // Direct writes: the queue raises no gold or population event.
    playerGold -= static_cast<std::int32_t>(std::floor(total));
    playerPopulation += generalRise ? 0 : conf->pupolationnum;

    if (population == limit && OwnSide() && mm.playerId == id) {
        Hooks().UnlockAchievement(BattleAchievement::MAX_POPULATION);
    }

    float bt = static_cast<float>(conf->buildTime);
    // The skin cuts a quarter off the time, for example 20 to 15, in a match or for the friendly
    // side only.
    if (SkinHas(unitType, direction, id, &Skin::hasIncreasedBuildSpeed) && (friendly || mm.isOnMatch)) {
        bt = static_cast<float>(conf->buildTime) * 3.0f / 4.0f;
    }
    if (friendly && Hooks().IsInTournamentMode()) {
        const AvatarType avatar = Hooks().TournamentAvatar();
        if (unitType == UnitType::GIANT && avatar == AvatarType::GIANT) {
            // Q12 values count in 1/4096, so 2048 halves the time. The 3276 below is just under
            // 0.8: a time of 20 becomes 65520/4096, about 15.996. Either cut comes on top of the
            // skin's.
            bt = FromQ12(static_cast<std::int64_t>(Q12(bt)) * 2048 / 4096);
        } else if (unitType == UnitType::ZAZEVOVARO && avatar == AvatarType::ZAZEVOVARO) {
            bt = FromQ12(static_cast<std::int64_t>(Q12(bt)) * 3276 / 4096);
        }
    }

    (id == 1 ? buildQueue : buildQueue2).push_back(UnitBuildQueue{unitType, bt, bt});
    // The count must move together with the queue; DeQueueUnit and UpdateBuildQueues take it down
    // again when an entry leaves.
    ++(id == 1 ? numberOfUnitsInBuildQueues : numberOfUnitsInBuildQueues2)[unitType];
    return true;
}

void Team::DeQueueUnit(UnitType unitType, std::int32_t id) {
    if (!AcceptPlayer(id, "DeQueueUnit") || !AcceptKind(unitType, "DeQueueUnit")) return;
    std::vector<UnitBuildQueue>& queue = id == 1 ? buildQueue : buildQueue2;
    // Runs from the back, so the newest entry of the kind goes and an older one at the front keeps
    // its progress. In a queue of archer, giant, archer, cancelling an archer erases index 2. Only
    // one entry is cancelled per call.
    for (std::size_t i = queue.size(); i-- > 0;) {
        if (queue[i].type != unitType) continue;
        const UnitLockData* conf = UnitLockData::GetUnitConfData(unitType);
        // A kind without a record is still taken out of the queue, with nothing refunded.
        const std::int32_t refund = conf ? SkinnedCost(unitType, conf->buildMinenum, id, true) : 0;
        const std::int32_t pop = conf ? conf->pupolationnum : 0;
        PlayerGold(*this, id) += refund;
        PlayerPopulation(*this, id) -= pop;
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        if (IsGeneralKind(unitType)) {
            auto it = std::find_if(units.begin(), units.end(), [unitType](const Unit* u) { return u && u->type == unitType; });
            if (it != units.end()) {
                Unit* general = *it;
                // QueueUnit books no population when it accepts a general that already stands, so
                // the amount taken off above is put back here before the standing unit is removed.
                population += pop;
                RemoveUnit(general);
                general->setEnabled(false);
                general->Remove();
            }
        }
        CountOut(id == 1 ? numberOfUnitsInBuildQueues : numberOfUnitsInBuildQueues2, unitType);
        return;
    }
}

// Only the front entry counts down, and at most one unit is made per call. Time left over is not
// carried to the next entry. A list passed by the caller replaces the player's own queue.
void Team::UpdateBuildQueues(std::int32_t id, std::vector<UnitBuildQueue>* buildQueues) {
    std::vector<UnitBuildQueue>* queue = buildQueues ? buildQueues : (id == 1 ? &buildQueue : &buildQueue2);
    if (queue->empty()) return;
    UnitBuildQueue& entry = queue->front();

    // Speed factor in 1/4096: a modifier of 1 is 4096, and the added 1024 makes it 5120, so
    // training runs 1.25 times as fast.
    std::int64_t f = Q12(id == 1 ? buildTimeModifier : buildTimeModifier2);
    if ((entry.type == UnitType::ZAZEVOVARO && enableKoruvesTrainZazevovaro) ||
        (entry.type == UnitType::ARCHER && enableZozodoTrainArcher) ||
        (entry.type == UnitType::RARUZEZE && enableDerarovTrainRaruzeze)) {
        f += 1024;
    }
    const std::int64_t r = Q12(entry.timeRemaining);
    const float dtSeconds = MatchHandle::fixedDeltaTime();
    const std::int64_t dt = Q12(dtSeconds);
    const BattleLevel* level = Battle::CurrentLevel();
    std::int64_t next;
    // The first matching rule wins, and only the last one uses the speed factor f. This one takes
    // a whole second off per step, whatever the step length.
    if (level && level->hasReallyImmediateNoWaitBuildTime) {
        next = r - 4096;
    } else if (IsSpellActive(Item::TRAINING_HASTE)) {
        // The step is first truncated to whole 1/64 seconds. A step of 1/64 s takes off 765/4096,
        // about 0.19 s; a shorter step would truncate to 0 and stop the countdown.
        next = r - FixedPoint::TruncToInt64(static_cast<double>(dtSeconds * 64.0f)) * 765;
    } else if (level && level->hasInstantBuild) {
        next = r - 9 * dt;
    } else {
        next = r - dt * f / 4096;
    }
    entry.timeRemaining = FromQ12(next);
    // Strictly below zero: an entry that lands exactly on 0 waits one more step. On a debug level
    // the first step finishes it.
    if (!(next < 0 || (level && level->isDebugLevel))) return;

    // Copied because entry refers to the element erased on the next line and must not be used
    // after that.
    const UnitType kind = entry.type;
    queue->erase(queue->begin());
    // A caller's own list may come with another id, for which no count is kept.
    if (id == 1 || id == 2) CountOut(id == 1 ? numberOfUnitsInBuildQueues : numberOfUnitsInBuildQueues2, kind);

    if (!Kinds::Has(kind, KindTrait::RisesAtEnemy)) {
        Unit* unit = BuildUnit(kind, false, nullptr, nullptr, id);
        // The entry is already gone from the queue, so without this the player would lose both
        // price and population.
        if (!unit) {
            GiveBackUnbuilt(kind, id);
            return;
        }
        if (MatchManager::instance().isOnMatch && Kinds::Has(kind, KindTrait::KeepsFormationWhenQueued)) {
            unit->SetIsController(true);
        }
        return;
    }

    // A riser comes up next to the enemy's king, else next to the enemy's foremost unit
    // that still stands behind the enemy's defend line.
    Unit* around = nullptr;
    if (enemyTeam) {
        around = enemyTeam->king;
        if (!around) {
            // Multiplying by the enemy's direction makes larger mean further forward for either
            // side. With direction -1 and a defend line at 30, units at 35 and 38 become -35 and
            // -38, both below -30, and the one at 35 is chosen.
            const std::int64_t d = static_cast<std::int64_t>(Q12(enemyTeam->GetDefendPositionX())) * direction;
            std::int64_t best = 0;
            for (Unit* u : enemyTeam->units) {
                if (!u || Kinds::Has(u->type, KindTrait::Worker) || Kinds::Has(u->type, KindTrait::Structure)) continue;
                const std::int64_t ux = static_cast<std::int64_t>(Q12(u->Position().x)) * direction;
                // The test for a null around is needed because best starts at 0 while the scaled
                // positions can be negative.
                if (ux < d && (!around || ux > best)) {
                    around = u;
                    best = ux;
                }
            }
        }
    }
    BattleLevel* riserLevel = Battle::CurrentLevel();
    // around can still be null here, when there is no enemy team or no unit qualifies.
    if (!riserLevel || !riserLevel->RiserSpawn(this, true, around, false, id)) GiveBackUnbuilt(kind, id);
}

// Called after the entry has left queue and count, so only gold and population remain to be
// settled.
void Team::GiveBackUnbuilt(UnitType kind, std::int32_t id) {
    // The entry was paid for when it was queued; a unit that could not be made must not keep
    // its population slots (nor its price) forever.
    const UnitLockData* conf = UnitLockData::GetUnitConfData(kind);
    if (!conf) return;
    PlayerGold(*this, id) += SkinnedCost(kind, conf->buildMinenum, id, true);
    PlayerPopulation(*this, id) -= conf->pupolationnum;
    engine::logger("battle")->warn("queued {} could not be made; its price and population are given back",
                                   to_string(kind));
}

}  // namespace ardenfall
