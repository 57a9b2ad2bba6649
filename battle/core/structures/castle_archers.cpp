/*
 * Creates a side's wall archers and moves them between the wall and a waiting place behind it. The
 * constructor fills one list per team player; Update then works on one list per call. It asks
 * ActiveCount how many archers are due, marks that many from the front of the list as activated
 * and gives each archer a waypoint. Waypoints are worked out mainly in Q12 integers, where 4096 is
 * one unit.
 */
#include "battle/core/structures/castle_archers.h"

#include <cmath>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/level/game_rules.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/team/formation.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/bow_state.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

namespace {
using FixedPoint::FloatToQ12;

// A side without a wall counts as having it at x = 0.
float WallX(const Team& team) { return team.wall ? team.wall->transform().position().x : 0.0f; }

bool IsEndlessGhouls() {
    return Battle::CurrentLevel() && GameRulesOf(Battle::CurrentLevel()->GetGameType()).undeadNights;
}

bool IsEnemySide(const Team& team) {
    const Battle* gc = Battle::Controlled();
    return gc && gc->EnemyTeam == &team;
}

// The first unit of the object that holds a bow; null when none does.
Unit* BowUnit(const engine::Object* go) {
    if (!go) return nullptr;
    for (Unit* u : go->getComponents<Unit>()) {
        if (u->Bow()) return u;
    }
    return nullptr;
}
}  // namespace

CastleArchers::CastleArchers(Team* team_) : team(team_) {
    auto& mm = MatchManager::instance();
    const bool twoPerSide = mm.isMultip();
    for (std::int32_t i = 0; i < NUM_CASTLE_ARCHERS; ++i) {
        engine::Object* go = Unit::CreateUnit(UnitType::ARCHER);
        Unit* archer = BowUnit(go);
        if (!archer) continue;
        go->setActive(true);
        archer->Init(team);
        // Must come before the list is chosen below. In this mode archers 0 and 2 go to player 1
        // and archers 1 and 3 to player 2; otherwise the id stays as Init left it.
        if (twoPerSide) archer->teamPlayerId = i % 2 == 0 ? 1 : 2;
        (archer->teamPlayerId == 1 ? archers : archers2).push_back(archer);

        archer->doesAlwaysAttack(false);
        archer->stance = Team::Stance::GARRISON;
        archer->Bow()->isCastleArcher = true;
        if (archer->ai) {
            archer->ai->unitsInColumn = Formation::UNITS_PER_COLUMN;
            archer->ai->rowInFormation = i;
        }
        if (archer->skeletonAnimation && archer->skeletonAnimation->hasSkeleton()) {
            // Enemy is meant from the local player's view, so the same side can wear different
            // skins on two devices. An archer without an enemy skin keeps its normal one.
            const bool enemy = team && team->direction != mm.teamId;
            const std::string& skin = enemy && !archer->enemySkin.empty() ? archer->enemySkin : archer->skin;
            archer->skeletonAnimation->skeleton().setSkin(skin);
        }
        const float B = BattlefieldPresenter::BattlefieldBottom;
        const float T = BattlefieldPresenter::BattlefieldTop;
        const float dir = team ? static_cast<float>(team->direction) : 1.0f;
        // Three units behind the wall, the same place to which Update sends an inactive archer
        // (12288 / 4096 = 3).
        const float x = team ? WallX(*team) - 3.0f * dir : 0.0f;
        // The field's height is cut into four equal rows with an archer in the middle of each:
        // from 0 to 8 they stand at 1, 3, 5 and 7. The 4 is written out here and in Update, so a
        // larger NUM_CASTLE_ARCHERS alone would put archers past the top.
        archer->Position({x, B + (static_cast<float>(i) + 0.5f) * (T - B) / 4.0f, 0.0f});
        archer->AutoSyncPositionToPhysics();
        if (team && team->direction == 1) archer->SetSlotsFromCampaignData(archer->skeletonAnimation, true);
    }
}

// One archer for every three sheltering units, rounded up: 0 gives 0, 1 to 3 give 1, 4 gives 2 and
// 10 gives 4. The result is not capped at the number of archers; Update only compares list indexes
// with it, so a surplus does no harm there. Any id other than 1 is read as player 2.
std::int32_t CastleArchers::ActiveCount(std::int32_t id) const {
    if (!team) return 0;
    const Team::Stance stance = id == 1 ? team->stance : team->stance2;
    if (stance != Team::Stance::GARRISON) return 0;
    if (IsEndlessGhouls() && IsEnemySide(*team)) return 0;
    const auto& units = id == 1 ? team->unitsTeam1 : team->unitsTeam2;
    std::int32_t sheltering = 0;
    for (const Unit* u : units) {
        if (u && u->IsBehindWall()) ++sheltering;
    }
    std::int32_t count = static_cast<std::int32_t>(std::ceil(static_cast<float>(sheltering) / 3.0f));
    // Added only above zero, so that a wall with nobody sheltering behind it stays empty.
    if (count > 0) count += SPECIAL_NUM;
    return count;
}

void CastleArchers::Update(std::int32_t id) {
    if (!team) return;
    const std::int32_t count = ActiveCount(id);

    Battle* gc = Battle::Controlled();
    if (gc && gc->BattleReward && Hooks().CampaignMapLevel() == 2) {
        // CurNum keeps the highest count seen so far; a later drop in active archers does not
        // lower it.
        gc->BattleReward->CurNum = std::max(gc->BattleReward->CurNum, static_cast<float>(count));
    }

    const auto& list = id == 1 ? archers : archers2;
    const std::int32_t dir = team->direction;
    const std::int32_t wallX = FloatToQ12(WallX(*team));
    // Far back means 20 units behind the wall (81920 / 4096) instead of 3 for archers that are not
    // active.
    const bool farBack = (IsEndlessGhouls() && IsEnemySide(*team)) ||
                         Transport().RoomLevelMode() == LevelMode::DEADLESS;
    const std::int32_t R = (BattlefieldPresenter::top - BattlefieldPresenter::bot) / 4;
    for (std::size_t k = 0; k < list.size(); ++k) {
        Unit* archer = list[k];
        if (!archer) continue;
        const bool still = Battle::CurrentLevel() &&
                           (Battle::CurrentLevel()->ShouldUnitCheer(archer) || Battle::CurrentLevel()->ShouldUnitStandStill(archer));
        // Runs before the flag and waypoint are set below, so the archer acts on those of the step
        // before. One that cheers or stands still skips only this call and still gets its new flag
        // and waypoint.
        if (!still && archer->ai) archer->ai->Update();

        // The middle of row k in integers: with bot = 0 and top = 32768, R is 8192 and k = 1 gives
        // 12288, or y = 3, matching the constructor's row.
        const std::int32_t y = BattlefieldPresenter::bot + R * static_cast<std::int32_t>(k) + R / 2;
        const float fy = FixedPoint::Q12ToFloat(y);
        float fx;
        if (static_cast<std::int32_t>(k) < count) {
            archer->Bow()->isCastleArcherActivated = true;
            // An active archer stands one unit behind the wall's x, shifted by the formation
            // offset for its row. For a wall at x = 10 and direction 1 that is 9 plus the offset,
            // against 7 for a waiting archer.
            fx = FixedPoint::Q12ToFloat(wallX - 4096 * dir) + team->GetXOffsetFromY(0.0f, fy, archer);
        } else {
            archer->Bow()->isCastleArcherActivated = false;
            fx = FixedPoint::Q12ToFloat(wallX - (farBack ? 81920 : 12288) * dir);
        }
        if (archer->ai) archer->ai->SetWaypoint(fx, fy);
    }
}

void CastleArchers::ApplyCustomLevelOverrides() {
    if (!team || !team->teamVariables) return;
    const UnitOverrides* found = nullptr;
    for (const auto& o : team->teamVariables->customUnits) {
        if (o.unit == UnitType::CASTLE_ARCHER) {
            found = &o;
            // The first castle-archer entry wins; later ones are ignored.
            break;
        }
    }
    if (!found) return;
    for (Unit* archer : archers) {
        if (!archer) continue;
        archer->SetMultipliers(found->healthMultiplier, found->damageMultiplier);
        if (archer->skeletonRenderer) archer->SetCustomSlots(archer->skeletonRenderer, *found);
    }
}

}  // namespace ardenfall
