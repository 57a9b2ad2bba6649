/*
 * Runs a match in step with the relay: rendered time builds up in Update, and when the next logic
 * frame is due it runs only if the relay has delivered that frame, or if play is local or
 * surrendered. RunLogicFrame then fires timed actions, moves tweens, raises the mode's events and
 * hands over to MatchHandle's passes, with the frame's commands applied between the late and the
 * physics pass. useFrame counts relay frames from 1, while frameid counts finished logic frames
 * from 0, and both advance once per frame. StartGame prepares the clock and lists, and Reply puts
 * the state back for another match.
 */
#include "battle/core/match/match_manager.h"

#include <cmath>
#include <limits>

#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/fight_back.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/logic_frame_listener.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

// ---------------------------------------------------------------- timed actions and moves

MatchManager::InvokMatch::InvokMatch(std::int32_t delay_, std::function<void()> action_)
    : startTime(MatchManager::instance().frameTime), delay(delay_), action(std::move(action_)) {}

MatchManager::TweenMoveMatch::TweenMoveMatch(engine::Transform* target_, engine::Vec3 pos_, float endTime_)
    : endTime(endTime_), pos(pos_), target(target_) {
    initPos = target ? target->localPosition() : engine::Vec3{};
    const float step = MatchHandle::deltaTime();
    const engine::Vec3 d = pos - initPos;
    // The step is fixed at construction from the clock's current delta: 10 units in 2 s at 0.05 s
    // a step gives 0.25 per step. A zero endTime would divide by zero, so it yields no movement.
    addpos = endTime != 0.0f ? engine::Vec3{d.x / endTime * step, d.y / endTime * step, d.z / endTime * step}
                             : engine::Vec3{};
    initTime = MatchHandle::time();
}

// Returns true when the tween is finished and may be erased. It ends on a missing target, on
// elapsed time or within 0.1 of the goal, and leaves the target where it is without setting the
// exact goal.
bool MatchManager::TweenMoveMatch::Update() {
    if (!target) return true;
    if (MatchHandle::time() - initTime > endTime) return true;
    if ((target->localPosition() - pos).length() < 0.1f) return true;
    target->setLocalPosition(target->localPosition() + addpos);
    return false;
}

// ---------------------------------------------------------------- state

MatchManager::MatchManager(Battle& battle)
    : fightBack(std::make_unique<FightBack>()), battle_(&battle), relay_(&FromServer::instance()) {}
MatchManager::~MatchManager() = default;

// Switches from the shared relay cache to one owned by this match; calling it again keeps the same
// cache. Frames already put in the shared cache are not carried over, so call it before caching
// any.
void MatchManager::UseOwnRelayCache() {
    if (!ownRelay_) ownRelay_ = std::make_unique<FromServer>();
    relay_ = ownRelay_.get();
}

void MatchManager::CacheRelayFrame(std::int32_t frame, std::vector<std::string> texts) {
    relay_->CacheOperFromServer(frame, std::move(texts));
}

// Zero gives no step, which also avoids dividing by it, and -1 gives a whole step backwards. Other
// rates divide with truncation: a deltaTime of 200 at rate 3 gives 66.
std::int32_t MatchManager::RateStep(std::int32_t rate) const {
    if (rate == 0) return 0;
    if (rate == -1) return -deltaTime;
    return deltaTime / rate;
}

bool MatchManager::isMultip() const {
    if (!isOnMatch) return false;
    const MatchTransport& room = Transport();
    const GameMode gameMode = room.RoomGameMode();
    return gameMode == GameMode::MULTIPLE_MATCH_PLAYER || gameMode == GameMode::MULTIPLE_CREATE_ROOM ||
           room.RoomLevelMode() == LevelMode::DEADLESS;
}

void MatchManager::AddInvok(std::int32_t delay, std::function<void()> action) {
    invokMatches.emplace_back(delay, std::move(action));
}

void MatchManager::StartGame() {
    // A second call while the battle runs is ignored; a start flag left without a controller does
    // not block a new start.
    if (isStart && battle_->controller) return;
    surrender = false;
    canEndGame = false;
    mineOffline = false;
    otherOffline = false;
    isStart = true;
    AccumilatedTime = 0.0f;
    NextGameTime = 0.0f;
    // The lists and the clock are reset before the battle starts, so actions it schedules while
    // starting survive and count their delay from zero.
    invokMatches.clear();
    tweenMoveMatches.clear();
    frameTime = 0;
    frameid = 0;
    Relay().destroy();
    battle_->StartGame();
    MatchHandle::dieUnit() = {};
    if (!fightBack) fightBack = std::make_unique<FightBack>();
    fightBack->map = map;
    fightBack->levelMode = static_cast<std::int32_t>(Transport().RoomLevelMode());
    isRecord = false;
}

// ---------------------------------------------------------------- rendered frame

void MatchManager::Update() { Update(engine_clock::UnscaledDeltaTime()); }

void MatchManager::Update(float dt) {
    if (!isStart) return;
    // Long frames are dropped, not caught up.
    if (dt > 0.1f) return;
    MatchHandle::AnimationRenderFrame(dt);
    // While the due frame is missing from the relay, match time stands still, though animations
    // have already had their real dt. Without this the accumulator would run ahead during the wait
    // and the frames would rush by once they arrived.
    if (isBackDeltaTime) dt = 0.0f;
    AccumilatedTime += dt;

    float factor = 0.0f;
    if (NextGameTime > AccumilatedTime && ChaseFrameLevel <= 1 && thisFrameDelta != 0.0f) {
        // The share of the logic frame still to come: with 0.05 s per frame, the next due at 1.00
        // and the clock at 0.98, it is 0.4. When chasing it stays 0, so objects go straight to
        // their latest positions.
        factor = (NextGameTime - AccumilatedTime) / thisFrameDelta;
    }
    MatchHandle::AnimationRenderFrameMove(factor);

    for (LogicFrameListener* b : MatchHandle::CopyList(MatchHandle::hudUnitButtons())) {
        if (b && !b->isDestroyed()) b->UpdateLogic(true);
    }

    if (AccumilatedTime >= NextGameTime || ChaseFrameLevel > 1) {
        // While chasing, a logic frame runs on each rendered frame, due or not. Raising the
        // accumulator to the due time keeps it from falling behind NextGameTime.
        if (AccumilatedTime < NextGameTime) AccumilatedTime = NextGameTime;
        FromServer& relay = Relay();
        if (isEndGame && relay.max() == useFrame && !isDebug) {
            // The peer has ended and the relay is exhausted: play on locally.
            isDebug = true;
            if (onRelayExhausted) onRelayExhausted(teamId);
        }
        if (isDebug || relay.IsHas(useFrame) || surrender) {
            RunLogicFrame();
            isBackDeltaTime = false;
        } else {
            isBackDeltaTime = true;
        }
    }
    UpdateChaseLevel();
}

void MatchManager::UpdateChaseLevel() {
    // How far the relay is ahead of play. A backlog of 2 is level 0, 4 is level 1, and 5 is level
    // 2 until the backlog reaches frameRate; from level 2 on, effects and sound are off and Update
    // stops waiting for the due time.
    const std::int32_t backlog = Relay().max() - useFrame;
    if (backlog < 3 || isDebug) {
        ChaseFrameLevel = 0;
    } else if (backlog <= 4) {
        ChaseFrameLevel = 1;
    } else {
        ChaseFrameLevel = backlog >= frameRate ? 3 : 2;
    }
    const bool quiet = ChaseFrameLevel >= 2;
    shouldUseEffect = !quiet;
    shouldUseAudio = !quiet;
}

void MatchManager::RunDueActions() {
    // Entries appended by a running action are seen in the same walk.
    for (std::size_t i = 0; i < invokMatches.size();) {
        const InvokMatch& entry = invokMatches[i];
        if (frameTime >= entry.startTime + entry.delay) {
            // The action is moved out and its entry erased before it runs, because it may append
            // entries and move the vector's storage. The next entry slides into slot i, so i stays
            // put. frameTime does not change during the walk, so an action that adds itself again
            // needs a positive delay for the walk to end.
            auto action = std::move(invokMatches[i].action);
            invokMatches.erase(invokMatches.begin() + static_cast<std::ptrdiff_t>(i));
            if (action) action();
        } else {
            ++i;
        }
    }
}

void MatchManager::RunLogicFrame() {
    RunDueActions();
    for (std::size_t i = 0; i < tweenMoveMatches.size();) {
        if (tweenMoveMatches[i].Update()) {
            tweenMoveMatches.erase(tweenMoveMatches.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Mode events come before the passes, so units built here already take part in this frame.
    RenderEvent();
    if (isDebug || (frameRate == 20 && fixedFrameRate == 20)) {
        MatchHandle::RenderFrame();
        RenderFrame();
    }
}

void MatchManager::RenderFrame() {
    MatchHandle::LateRenderFrame();
    FromServer& relay = Relay();
    if (const RelayCommands* commands = relay.Find(useFrame); commands && !commands->texts.empty()) {
        // Copied: a command's effects may cache loop-back input into this very frame.
        const RelayCommands frame = *commands;
        std::vector<std::string> recorded;  // only when a command was moved to its sender's side
        // Texts and seats run in parallel, one seat per text.
        for (std::size_t i = 0; i < frame.texts.size(); ++i) {
            std::string applied;
            MatchHandle::GameHandle(frame.texts[i], frame.seats[i], &applied);
            // The first moved command copies all the texts, and only then is its own slot
            // replaced. If the second of three was moved, the record holds the first, the applied
            // second and the third.
            if (!applied.empty() && recorded.empty()) recorded.assign(frame.texts.begin(), frame.texts.end());
            if (!applied.empty()) recorded[i] = std::move(applied);
        }
        if (fightBack) fightBack->AddData(frameid, recorded.empty() ? frame.texts : recorded);
    }
    // Advanced before the physics pass, so a command looped back during that pass goes into the
    // next frame and not into the one just applied.
    useFrame += 1;
    MatchHandle::FixedRenderFrame();
    fixedFrametime += FixedDeltaTime();

    // Only the real time between frames shrinks as the backlog grows, from 0.05 s to 0.01 s; the
    // simulated step stays DeltaTime(), so the outcome does not depend on the pace.
    const std::int32_t backlog = relay.max() - useFrame;
    if (backlog <= 0 || isDebug) {
        thisFrameDelta = 0.05f;
    } else if (backlog <= 2) {
        thisFrameDelta = 0.04f;
    } else if (backlog <= 4) {
        thisFrameDelta = 0.025f;
    } else {
        thisFrameDelta = 0.01f;
    }
    frameid += 1;
    // Adds to the previous due time instead of the current one, so rendered time beyond it counts
    // toward the next frame.
    NextGameTime += thisFrameDelta;
    frameTime += DeltaTime();
    if (onLogicFrameDone) onLogicFrameDone(frameid);
}

// ---------------------------------------------------------------- per-mode events

void MatchManager::RenderEvent() {
    // Without a controller both sides are null and nothing is built or paid, but modeEvents is
    // still called.
    Battle* gc = battle_->controller ? battle_ : nullptr;
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    Team* enemy = gc ? gc->EnemyTeam : nullptr;
    const LevelMode mode = Transport().RoomLevelMode();
    // The sides' own builder unless a layer above installed another (population counted,
    // no spawn group, no overrides).
    auto build = [this](Team& side, UnitType kind, std::int32_t player) {
        if (eventBuilder) {
            eventBuilder(side, kind, player);
        } else {
            side.BuildUnit(kind, true, nullptr, nullptr, player);
        }
    };
    auto buildBoth = [&](UnitType kind, std::int32_t player) {
        if (friendly) build(*friendly, kind, player);
        if (enemy) build(*enemy, kind, player);
    };

    switch (mode) {
        case LevelMode::GOLD_RUSH:
            // One miner per side on each of frames 1, 2 and 3, so three each.
            if (frameid >= 1 && frameid <= 3) buildBoth(UnitType::MINER, 1);
            if (frameid % 10 == 0 && friendly && enemy) ApplyGoldRushZone(*friendly, *enemy);
            break;
        case LevelMode::SUPER_DEATH_MATCH:
            if (friendly && enemy) {
                // At the normal 0.05 s a frame, frames 1200 and 2400 fall at one and two minutes.
                const std::int32_t bonus = frameid == 1 ? 4000 : (frameid == 1200 || frameid == 2400) ? 3000 : 0;
                if (bonus != 0) {
                    friendly->Gold(friendly->Gold() + bonus);
                    enemy->Gold(enemy->Gold() + bonus);
                }
            }
            break;
        default:
            break;
    }
    if (modeEvents) modeEvents(mode, frameid);

    if (mode != LevelMode::DEADLESS && mode != LevelMode::GOLD_RUSH) {
        if (frameid == 10) buildBoth(UnitType::MINER, 1);
        // In a multiplayer match the second miner goes to team player 2, otherwise to player 1.
        if (frameid == 20) buildBoth(UnitType::MINER, isMultip() ? 2 : 1);
    }
    if (shouldOpenTimeController && frameid == 20 && friendly && enemy) {
        friendly->Gold(friendly->Gold() + timeControllerGold);
        enemy->Gold(enemy->Gold() + timeControllerGold);
        if (fightBack) fightBack->extralGold = timeControllerGold;
    }
}

// The zone reaches 10 units (40960 / 4096) to either side of the midpoint between the walls, edges
// excluded: walls at -30 and 50 give 0 to 20. A missing wall counts as x = 0. The bonus is
// assigned, not added, so repeating this every ten frames does not stack it.
void MatchManager::ApplyGoldRushZone(Team& friendly, Team& enemy) {
    auto wallX = [](const Team& t) {
        return t.wall ? FixedPoint::FloatToQ12(t.wall->transform().position().x) : 0;
    };
    const std::int32_t mid = (wallX(friendly) + wallX(enemy)) / 2;
    const float lo = static_cast<float>(mid - 40960) / 4096.0f;
    const float hi = static_cast<float>(mid + 40960) / 4096.0f;
    auto inZone = [&](const Unit& u) {
        const float x = u.Position().x;
        return x > lo && x < hi;
    };
    auto fifth = [](const Unit& u) { return FixedPoint::TruncToInt32(u.runPower) / 5; };
    for (Unit* u : friendly.units) {
        if (!u) continue;
        if (!inZone(*u)) {
            u->extraRunPower = 0;
        } else {
            u->extraRunPower = u->type == UnitType::MINER ? fifth(*u) : -fifth(*u);
        }
    }
    for (Unit* u : enemy.units) {
        if (!u) continue;
        if (!inZone(*u)) {
            u->extraRunPower = 0;
        } else if (u->type == UnitType::ZAZEVOVARO) {
            u->extraRunPower = -fifth(*u);
        } else if (u->type == UnitType::MINER) {
            u->extraRunPower = fifth(*u);
        }
    }
}

// ---------------------------------------------------------------- end and reset

void MatchManager::EndGame(bool shouldRecord) {
    Transport().SendMessage("END");
    Transport().CancelRoom();
    isEndGameByMine = true;
    // A replay is not recorded again, and isRecord, which StartGame clears, limits saving to once
    // per match. This must come before Reply, which sets frameTime to zero; the saved length is in
    // whole seconds.
    if (shouldRecord && !isFightBack && !isRecord) {
        isRecord = true;
        if (fightBack) {
            fightBack->gameTime = frameTime / 4096;
            fightBack->SaveData();
        }
    }
    Reply(false);
}

void MatchManager::Reply(bool isquit) {
    players.Reply();
    frameid = 0;
    // Only quitting leaves the match; otherwise isOnMatch stays set, and time and draws still come
    // from the match.
    if (isquit) isOnMatch = false;
    Transport().ResetRoomFlags();
    map = -1;
    isCancelMatch = isSucceseMatch = isCancelMatchOther = isSucceseMatchOther = false;
    frameTime = 0;
    isCanStart = canEndGame = isEndGame = isEndGameByMine = false;
    teamId = 1;
    useFrame = 1;
    engine_clock::SetTimeScale(1.0f);
    isStart = false;
    shouldUseEffect = shouldUseAudio = true;
    isSameDir = false;
    MatchHandle::dieUnit().clear();
    MatchHandle::analogPhysics().clear();
    MatchHandle::spells().clear();
    // The draw counter goes back to zero with the frame id, so each match starts at the same point
    // of the sequence.
    MatchHandle::RandomTimes() = 0;
    isFightBack = false;
    playerId = 1;
    Transport().ClearStartedPlayers();
    friednOffline = friendSurrender = false;
    canUseSkin = true;
    shouldOpenTimeController = shouldOpenUserLevel = false;
    matchTask.clear();
    timeControllerTime = timeControllerGold = 0;
}

engine::Status MatchManager::ResumeAt(std::int32_t relayFrame) {
    // frameTime is 32 bits of 1/4096 s: about 145 hours of frames.
    const std::int64_t frames = static_cast<std::int64_t>(relayFrame) - 1;
    // Worked out in 64 bits and checked before anything is assigned, so a refused frame changes
    // nothing. With a DeltaTime of 200, relay frame 101 gives frameid 100 and frameTime 20000.
    // StartGame sets both to zero, so resume after it.
    const std::int64_t time = frames * DeltaTime();
    if (relayFrame < 1 || time > std::numeric_limits<std::int32_t>::max()) {
        return engine::fail("match: cannot resume at relay frame " + std::to_string(relayFrame));
    }
    useFrame = relayFrame;
    frameid = static_cast<std::int32_t>(frames);
    frameTime = static_cast<std::int32_t>(time);
    return {};
}

void MatchManager::SendFrameData(const nlohmann::json& command) {
    // In local play, or when the command is not an object, it goes out as plain text without
    // stamps. The replace handler substitutes invalid UTF-8, where dump would otherwise throw.
    if (isDebug || !command.is_object()) return SendFrameData(command.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    nlohmann::json sent = command;
    sent["playerid"] = Transport().PlayerId();
    sent["teamPlayerId"] = playerId;
    // A side named by the caller is kept, while the two player ids are always overwritten.
    if (!sent.contains("Team")) sent["Team"] = teamId;
    Transport().SendFrame({sent.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

void MatchManager::SendFrameData(const std::string& command) {
    if (isDebug) {
        // useFrame is the relay frame the next logic frame applies, so a command sent between
        // logic frames is applied in the very next one.
        Relay().AppendOperFromServer(useFrame, {command});
        return;
    }
    // Nothing is applied locally here: online, a command acts only once it is in a relay frame
    // that RenderFrame reads.
    Transport().SendFrame({command});
}

}  // namespace ardenfall
