// A general's side of command control: the timed command on a picked enemy, its cooldown
// and timers, and keeping the led units next to the general in its formation while
// recruiting new ones after a delay.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/formation.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/core/units/unit_skeleton.h"

namespace ardenfall {

namespace wrap = FixedPoint::wrap;
using FixedPoint::FloatToQ12;

namespace {

// A float carries 24 significant bits, so above 4096.0 the finest 1/4096 steps are rounded.
float FromFix(std::int64_t v) { return static_cast<float>(v) / 4096.0f; }

constexpr float kRecruitDelaySeconds = 20.0f;
// The offline branch of GeneralCommandSelectTarget passes the same delay as 2.0f; the two belong
// together.
constexpr std::int32_t kMoveScreenDelay = 8192;  // 2 s

bool Leads(const std::vector<UnitType>& kinds, UnitType kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// A unit of the player's list the general could lead.
bool IsRecruitable(const Unit& general, const Unit* u) {
    // Refusing units that already have a leader keeps a unit out of two generals' lists.
    return u && Leads(general.generalType, u->type) && !u->IsDead() && !u->leader && !u->isGeneral;
}

}  // namespace

bool Unit::CanGeneralCommanSelectTarget() const {
    if (!isGeneral) return false;
    // The cooldown runs from the start of the last timed command: given at 40 s with a rate time
    // of 30 s, the next is allowed from 70 s on, that moment included.
    return FixedPoint::FloatToFix64(MatchHandle::time()) >= FixedPoint::FloatToFix64(generalCommandSelectTagetLastTime) + FixedPoint::FloatToFix64(generalCommandSelectTagetRateTime);
}

void Unit::GeneralCommandSelectTarget(Unit* unit, bool shouldUseTime) {
    if (!CanGeneralCommanSelectTarget()) return;
    isInCommandSelectTarget = true;
    // Without shouldUseTime no cooldown starts, and the general keeps its previous end time, which
    // the led units then receive below.
    if (shouldUseTime) {
        const float now = MatchHandle::time();
        _shouldTeamController = true;
        generalCommandSelectTagetEndTime = FromFix(FixedPoint::FloatToFix64(now) + FixedPoint::FloatToFix64(generalCommandSelectTagetContinueTime));
        // The running clock starts level with the command; FixedUpdateLogic advances it toward the
        // end time.
        generalCommandSelectTagetTime = now;
        generalCommandSelectTagetLastTime = now;
        if (type == Type::KORUVES) {
            if (skeletonAnimation && skeletonAnimation->hasSkeleton()) {
                constexpr float kLeaderTimeScale = 1.5f;
                TrackEntry* e = skeletonAnimation->state().setAnimation(0, "Zazevovaro-Leader", false);
                if (e) {
                    e->timeScale = kLeaderTimeScale;
                    if (unitStatus) {
                        // The state is entered at 95 % of the animation's length: 2 s is 8192,
                        // which gives 7782, about 1.9 s.
                        unitStatus->SetState(UnitStatus::LEADER, "Zazevovaro-Leader",
                                             FloatToQ12(e->duration()) * 95 / 100, 0, false, 0, {}, kLeaderTimeScale);
                    }
                }
            }
            Hooks().ClearMoveMark();
            generalShouldMoveScreen = false;
            const Battle* gc = Battle::Controlled();
            if (gc && team && team == gc->FriendlyTeam) {
                if (MatchManager::instance().isOnMatch) {
                    // A pooled unit outlives the battle; a destroyed one must not be touched.
                    std::weak_ptr<bool> alive = lifeToken();
                    MatchManager::instance().AddInvok(kMoveScreenDelay, [this, alive] {
                        if (!alive.expired()) SetMoveScreen();
                    });
                } else {
                    invoke([this] { SetMoveScreen(); }, 2.0f);
                }
            }
        }
    }
    for (Unit* led : generalLeadList) {
        if (!led) continue;
        led->isInCommandSelectTarget = true;
        led->commandSelectTarget = unit;
        led->_shouldTeamController = true;
        // Sharing the general's end time lets each led unit end the command by itself in its own
        // fixed step.
        led->generalCommandSelectTagetEndTime = generalCommandSelectTagetEndTime;
    }
    commandSelectTarget = unit;
}

void Unit::GeneralCommandDeSelectTarget() {
    // Only this unit's command is dropped; the led units keep theirs until their end time.
    isInCommandSelectTarget = false;
    commandSelectTarget = nullptr;
}

float Unit::GetCommandSelectTargetCooldown() const {
    // This is the share of the cooldown already passed, not what is left: used at 40 s with a rate
    // time of 30 s, it gives 0.5 at 55 s and 2 at 100 s, with no upper limit.
    const float share = (MatchHandle::time() - generalCommandSelectTagetLastTime) / generalCommandSelectTagetRateTime;
    return share > 0.0f ? share : 0.0f;
}

float Unit::GetCommandSelectTargetTime() const {
    const float left = generalCommandSelectTagetEndTime - generalCommandSelectTagetTime;
    return left > 0.0f ? left : 0.0f;
}

void Unit::GeneralUpdateFormation() {
    if (isGeneral && !IsDead() && team) {
        auto& formations = teamPlayerId == 1 ? team->formations1 : team->formations2;

        // The led units take the places right after those other generals of the player
        // claimed in the same formation since its last update.
        std::int32_t claimed = 0;
        bool first = true;
        for (std::size_t i = 0; i < generalLeadList.size(); ++i) {
            Unit* u = generalLeadList[i];
            if (u == this || !u) continue;
            const auto found = formations.find(u->formationGroup);
            if (found == formations.end() || !found->second) continue;
            Formation& g = *found->second;
            // The offset is read once, from the first formation found, because the counter grows
            // inside this loop. With 2 places claimed, the led units at 0 and 1 go to places 2 and
            // 3.
            if (first) {
                claimed = g.generalUpdateTimes;
                first = false;
            }
            const auto place = static_cast<std::int64_t>(i) + claimed;
            if (place >= static_cast<std::int64_t>(g.units.size())) break;
            const auto t = static_cast<std::size_t>(static_cast<std::int64_t>(i) + std::max(0, claimed));
            Unit* displaced = g.units[t];
            const auto at = std::find(g.units.begin(), g.units.end(), u);
            if (at == g.units.end()) continue;
            const auto j = static_cast<std::size_t>(at - g.units.begin());
            // A swap, so no unit is lost or listed twice: with C wanted at place 0, A B C becomes
            // C B A.
            if (j != t) {
                g.units[t] = u;
                g.units[j] = displaced;
            }
            ++g.generalUpdateTimes;
        }

        if (static_cast<std::int64_t>(generalLeadList.size()) < generalLeadNums) {
            const auto& candidates = teamPlayerId == 1 ? team->unitsTeam1 : team->unitsTeam2;
            // draft holds three states: 0 is idle, positive counts down, negative means the delay
            // has run out and one unit is recruited on this step.
            const std::int32_t countdown = FloatToQ12(draft);
            if (countdown < 0) {
                for (Unit* u : candidates) {
                    if (IsRecruitable(*this, u) && !u->_doesAlwaysAttack) {
                        // List and leader are set together; the leader is what stops other
                        // generals from taking the same unit.
                        generalLeadList.push_back(u);
                        u->leader = this;
                        break;
                    }
                }
                draft = 0.0f;
                team->UpdateFormation(false, 1);
            } else if (countdown > 0) {
                const std::int32_t left = wrap::Sub(countdown, FloatToQ12(MatchHandle::fixedDeltaTime()));
                // Zero would read as idle and the recruit would be missed, so an exact hit becomes
                // -1. With steps of 81, the 81920 of 20 s falls to 29 and then to -52, which is
                // negative already.
                draft = left == 0 ? -1.0f : FromFix(left);
            } else if (std::any_of(candidates.begin(), candidates.end(),
                                   [this](const Unit* u) { return IsRecruitable(*this, u); })) {
                draft = kRecruitDelaySeconds;
            }
        }
    }
    // Outside the general's block, so led units forget a dead target too.
    if (commandSelectTarget && commandSelectTarget->IsDead()) commandSelectTarget = nullptr;
}

}  // namespace ardenfall
