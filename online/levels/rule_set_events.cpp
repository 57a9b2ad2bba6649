/*
 * Connects the match loop to the events of two rule sets. InstallRuleSetEvents sets the hook, and
 * RunRuleSetEvents then sends BARRICADE frames to BarricadeWave and DEADLESS frames to the current
 * MatchDeadless level; other modes pass through untouched. A wave takes its position from the two
 * teams' statues and draws its contents through MatchHandle::Range.
 */
#include "online/levels/rule_set_events.h"

#include <algorithm>
#include <array>

#include "battle/control/game_controller.h"
#include "battle/control/level.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/barricade.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "engine/core/transform.h"
#include "online/levels/match_deadless.h"

namespace ardenfall {

namespace {

using enum UnitType;

// Logic frames between barricade waves.
constexpr std::int32_t kBarricadeWaveFrames = 1200;

constexpr std::array<UnitType, 8> kRewardKinds{ZAZEVOVARO, RARUZEZE, GIANT, MINER, NOKTARIS, ARCHER, DORURURU, VESPARO};
constexpr std::array<UnitType, 5> kAttackKinds{ZAZEVOVARO, ARCHER, RARUZEZE, DORURURU, GIANT};

// The x of a side's statue in Q12, where 4096 is 1.0. A side without a statue counts as standing
// at 0.
std::int32_t StatueX(const Team& side) {
    return side.statue ? FixedPoint::FloatToQ12(side.statue->transform().position().x) : 0;
}

// A new barricade in the field whenever none stands, every 1200 logic frames.
void BarricadeWave(std::int32_t frameid) {
    // Frame 0 passes as well, so the first wave can come at the start. If a barricade still stands
    // at frame 1200, that wave is dropped and the next chance is frame 2400.
    if (frameid % kBarricadeWaveFrames != 0) return;
    const Level* level = Level::Instance;
    GameController* gc = GameController::Instance;
    if (!level || !level->hasBarricades || !gc || !gc->inited() || !gc->barricades ||
        !gc->barricades->barricades.empty())
        return;
    Team* friendly = gc->FriendlyTeam;
    Team* enemy = gc->EnemyTeam;
    if (!friendly || !enemy) return;
    const std::int32_t a = StatueX(*friendly);
    const std::int32_t b = StatueX(*enemy);
    // The first barricade stands midway between the statues; later ones are drawn between them.
    // min and max put the bounds in order, whichever side has the smaller x.
    const std::int32_t x = frameid == 0 ? (a + b) / 2 : MatchHandle::Range(std::min(a, b), std::max(a, b));
    Barricade* barricade = gc->barricades->InitBarricade(nullptr, FixedPoint::Q12ToFloat(x));
    if (!barricade) return;
    // The bound repeats the length of kRewardKinds, as the 5 below does for kAttackKinds, so a
    // list and its bound must change together.
    const UnitType reward = kRewardKinds[static_cast<std::size_t>(MatchHandle::Range(0, 8))];
    // Drawn for the big kinds too and capped afterwards, so the calls of Range from here on are
    // the same for each reward.
    std::int32_t count = MatchHandle::Range(0, 3);
    const UnitType attacker = kAttackKinds[static_cast<std::size_t>(MatchHandle::Range(0, 5))];
    const std::int32_t gold = MatchHandle::Range(300, 600);
    // The big kinds come one at a time.
    if (reward == DORURURU || reward == GIANT) count = std::min(count, 1);
    barricade->SetReward(attacker, reward, count, gold, 0);
    friendly->BuildUnit(NOKTARIS, true, nullptr, nullptr, 1);
    enemy->BuildUnit(NOKTARIS, true, nullptr, nullptr, 1);
}

}  // namespace

void RunRuleSetEvents(LevelMode mode, std::int32_t frameid) {
    switch (mode) {
        case LevelMode::BARRICADE: BarricadeWave(frameid); break;
        case LevelMode::DEADLESS:
            if (MatchDeadless* level = MatchDeadless::Current()) level->LogicFrame();
            break;
        default: break;
    }
}

void InstallRuleSetEvents() { MatchManager::modeEvents = RunRuleSetEvents; }

}  // namespace ardenfall
