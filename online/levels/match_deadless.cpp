/*
 * Drives a co-operative endless night on two clocks. The engine-frame update waits for the match
 * to start, feeds elapsed time to the match loop, watches the relay for a stall and takes over a
 * lost partner's units. LogicFrame() then advances integer time in 1/4096 s and runs the current
 * step of the night cycle, which schedules waves, lightning and risers. Both devices reach the
 * same result because gameplay draws and delays come from the match, so adding, dropping or
 * reordering a draw shifts the ones after it. Positions and ratings that must agree are appended
 * to the event list as integers.
 */
#include "online/levels/match_deadless.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/control/fight_back_match_level.h"
#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/control/hud/tutorial_widgets.h"
#include "battle/core/battle.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/engine_clock.h"
#include "battle/core/match/from_server.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "battle/kinds/zombie/zombie.h"
#include "battle/ports/frontend_port.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "modes/endless/endless_ghouls_data.h"
#include "online/match_config.h"
#include "online/profile/match_data.h"
#include "platform/loc/localizer.h"
#include "startup/cache/pools.h"
#include "startup/language_test.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using enum UnitType;

// Engine frames between the start checks and between the relay checks.
constexpr std::int32_t kStartCheckFrames = 180;
constexpr std::int32_t kRelayCheckFrames = 300;
// From this logic frame on the message panel stays hidden.
constexpr std::int32_t kHideMessagesFrom = 160;
// One whole unit in the 1/4096 fixed-point scale used here for seconds, positions and ratios.
constexpr std::int32_t kOne = 4096;

MatchManager& Match() { return MatchManager::instance(); }

// The match frame time in 1/4096 s (204 at 20 logic frames a second).
std::int32_t FrameTime() { return Match().DeltaTime(); }

// Left border of a screen edge in world units: the collider's bounds if it has one, otherwise the
// object's own position, and 0 when there is no edge.
float EdgeMinX(const engine::Object* edge) {
    if (!edge) return 0.0f;
    if (const auto* c = edge->getComponent<engine::Collider2D>()) return c->bounds().min.x;
    return edge->transform().position().x;
}

// In Chinese the number replaces the "{0}" inside the translated night text; in other languages it
// is put between the two words, so 3 gives "Night 3 Survivors" when the keys are their own
// translations.
std::string NightTitle(std::int32_t shownDay) {
    platform::Localizer& loc = platform::Localizer::global();
    const std::string night = loc.translate("Night", "Night");
    const std::string survivors = loc.translate("Survivors", "Survivors");
    if (LanguageNameIsChinese(loc.currentLanguage())) {
        std::string out = night;
        if (const auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(shownDay));
        return out + " " + survivors;
    }
    return night + " " + std::to_string(shownDay) + " " + survivors;
}

// Accepts a list of plain integers or of objects with a "type" integer, and skips entries that are
// neither or that name no known kind. The cap counts accepted entries, so skipped ones do not use
// it up; order and duplicates are kept.
std::vector<UnitType> KindsOf(const nlohmann::json& list) {
    std::vector<UnitType> out;
    if (!list.is_array()) return out;
    for (const auto& entry : list) {
        if (out.size() >= MatchData::kMaxDeadlessUnits) break;
        const nlohmann::json* value = &entry;
        if (entry.is_object()) {
            const auto it = entry.find("type");
            if (it == entry.end()) continue;
            value = &*it;
        }
        if (!value->is_number_integer()) continue;
        if (const auto kind = UnitTypeFromInt(value->get<std::int32_t>())) out.push_back(*kind);
    }
    return out;
}

}  // namespace

std::vector<UnitType> CoopUnitsSeen() {
    // A published object without "unitsSeen" yields an empty list rather than this profile's,
    // since the profile may differ between the devices. The profile is used when no object was
    // published at all.
    if (const auto& published = MatchConfig::instance().matchEndless; published && published->is_object()) {
        const auto it = published->find("unitsSeen");
        return it == published->end() ? std::vector<UnitType>{} : KindsOf(*it);
    }
    return MatchData::Instance().matchDeadlessData.unitsSeen.units;
}

// Pure integer arithmetic, so both devices round alike. For day 5 and r 4096, a is (4096 + 20480)
// / 15 = 1638 and the rating is 80 + 1638 * 170 / 4096 = 147. From day 15 on, a is held at 4096
// and the rating stays at 250 whatever was drawn.
std::int32_t CoopWaveRating(std::int32_t day, std::int32_t r, std::int32_t pick) {
    if (day == 0) return 50 + pick / kOne;
    if (day == 1) return 65 + pick / kOne;
    const std::int32_t a = std::clamp((r + day * kOne) / 15, 0, kOne);
    return 80 + a * 170 / kOne;
}

void MatchDeadless::registerComponents() {
    EndlessGhouls::registerComponents();
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("MatchDeadless")) return;
    registry.add<MatchDeadless>("MatchDeadless").base<EndlessGhouls>();
}

MatchDeadless* MatchDeadless::Current() { return dynamic_cast<MatchDeadless*>(Level::Instance); }

// The integer is the master value and the float is derived from it, so rounding does not build up:
// 6144 gives 1.5 s. Code that advances a clock must go through the setter or the two drift apart.
void MatchDeadless::TimeElapsed(std::int32_t value) {
    timeElapsedInt = value;
    timeElapsed = static_cast<float>(value) / kOne;
}

void MatchDeadless::TimeInState(std::int32_t value) {
    timeInStateInt = value;
    timeInState = static_cast<float>(value) / kOne;
}

// The integer step clock belongs to this class, so it is reset here along with the change of step;
// otherwise the new step would begin with the old one's time.
void MatchDeadless::Transition(State next) {
    EndlessGhouls::Transition(next);
    TimeInState(0);
}

// Stamps the current logic frame over whatever the caller passed, which is why callers write 0 for
// it.
void MatchDeadless::Record(Event e) {
    e.frame = Match().frameid;
    events.push_back(e);
}

// ---------------------------------------------------------------- the engine frame

void MatchDeadless::FrameStep() {}

void MatchDeadless::LeaveForLobby(const char* tip) {
    // The start check comes round again while the scene change is pending; the latch keeps the tip
    // and the load from being repeated.
    if (leaving_) return;
    leaving_ = true;
    engine::logger("online")->warn("the co-operative night did not start: {}", tip);
    if (Tip::Instance) Tip::Instance->PlayAnimayion(tip);
    Frontend().LoadScene("MatchScene");
}

// Runs on engine frames 180, 360 and so on. The two reasons to give up are tested before the start
// is asked for again, and this device's own network trouble wins when both are set.
void MatchDeadless::WaitForStart() {
    if (frame % kStartCheckFrames != 0) return;
    MatchConfig& config = MatchConfig::instance();
    if (config.shouldGoBack) {
        LeaveForLobby(kNetworkGoBack);
    } else if (Match().isCancelMatchOther) {
        LeaveForLobby(kOtherCancelled);
    } else {
        config.CheckGameStart();
    }
}

void MatchDeadless::update() {
    ++frame;
    GameController* gc = GameController::Instance;
    if (!gc || !gc->inited() || !loaded) return;
    // The set-up runs on the first ready frame, before the wait for the start, and LogicFrame()
    // does nothing until it has run.
    if (!loadStarted) loadStart();
    MatchManager& match = Match();
    const MatchConfig& config = MatchConfig::instance();
    // Waits only while an online match has neither begun its frame sync nor started. A game
    // already won or lost passes on, so that its ending can still play.
    if (!match.isDebug && !config.isSatrtFrame && !match.isStart && !gc->win && !gc->lose) {
        WaitForStart();
        return;
    }
    // The match paces the battle; the engine's own time does not move it.
    engine_clock::SetTimeScale(match.isUnifiedCall ? 0.0f : 1.0f);
    // The time scale was just set to 0 for this mode, so the loop has to be fed with unscaled
    // time.
    if (match.isUnifiedCall && match.isStart) StepMatchLoop(match, engine_clock::UnscaledDeltaTime(), 1.0f, nullptr);
    if (gc->WinningTeam) {
        EndOfGameCheeringAndStatueFall();
        return;
    }
    UpdateWinCondition();
    // However the partner went (left the room, ended, or the relay ran dry), once this device
    // plays the night alone the partner's units are its own.
    if (match.isStart && !match.isDebug) playedOnline_ = true;
    // isDebug alone would not do: in a night played locally from its first frame playedOnline_
    // stays false, and there is no partner to take units from. The call repeats each frame from
    // then on and relies on the latch in PartnerLeft().
    if (playedOnline_ && match.isDebug) PartnerLeft();
    if (match.isDebug && enemyAi) enemyAi->Update();
    // Compares the newest relay frame with the one seen 300 engine frames earlier. If it was 840
    // at both looks the relay has stalled and the room is checked; if it moved from 840 to 900 the
    // new value is just remembered.
    if (frame % kRelayCheckFrames == 0 && !match.isDebug) {
        const std::int32_t newest = match.Relay().max();
        if (newest == lastMaxFrame) CheckUser();
        lastMaxFrame = newest;
    }
    // Once this device is online again in a running match, a loading overlay still on screen is
    // taken down and its text put back to the reconnecting message for the next time it is shown.
    if (frame % kRelayCheckFrames == 0 && !match.mineOffline && config.isSatrtFrame && match.isStart && gc->hud &&
        gc->hud->matchLoading.IsActive()) {
        gc->hud->matchLoading.SetActive(false);
        if (gc->hud->inventoryHud) gc->hud->inventoryHud->setActive(false);
        gc->hud->matchLoading.text = "正在重连...";
    }
    if (match.frameid >= kHideMessagesFrom) HideTutorialMessage();
}

void MatchDeadless::CheckUser() {
    MatchConfig& config = MatchConfig::instance();
    if (Match().mineOffline) config.CheckReconnect();
    else config.CheckUserInGame();
}

void MatchDeadless::PartnerLeft() {
    MatchManager& match = Match();
    GameController* gc = GameController::Instance;
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    // Returns before the latch is set, so a call that comes before the friendly team exists leaves
    // the hand-over to a later call.
    if (!friendly) return;
    // Told once: the room event and the relay check may both bring it.
    if (partnerGone_) return;
    partnerGone_ = true;
    const std::int32_t mine = match.playerId;
    std::int32_t handed = 0;
    for (Unit* u : friendly->units) {
        // The statue keeps its owner, and units already under this player are passed over, so the
        // recorded count covers just those that changed hands.
        if (!u || u->teamPlayerId == mine || u->type == STATUE) continue;
        u->teamPlayerId = mine;
        ++handed;
    }
    // The room logic tells the player (the message panel stays hidden in a running night).
    Record({Event::Kind::PartnerLeft, 0, handed});
}

// ---------------------------------------------------------------- the start of the run

void MatchDeadless::loadStart() {
    loadStarted = true;
    Transition(&EndlessGhouls::Begin);
    currentDay = 0;
    _currentDifficulty = Difficulty::NORMAL;
    currentLightningColorAdd = {0.0f, 0.0f, 0.0f, 0.0f};
    waves->waveUnits = waveUnits;
    waves->numberOfNoScalingLevelsAtStart = numberOfNoScalingLevelsAtStart;
    waves->scalingFactor = scalingFactor;
    // Kinds met count for this run only: the devices must not diverge on what each saved.
    waves->seen = CoopUnitsSeen();
    waves->onSeen = nullptr;

    GameController* gc = GameController::Instance;
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    if (friendly) {
        const engine::Vec3 p = friendly->statue ? friendly->statue->transform().position() : engine::Vec3{};
        const struct {
            UnitType kind;
            float dx, dy;
        } first[] = {{MINER, 0.8f, -0.45f},
                     {RARUZEZE_DERAROV, 4.0f, 0.0f},
                     {ARCHER, 3.0f, 1.0f},
                     {ZAZEVOVARO_ENDLESS_GHOULS, 3.0f, -1.0f}};
        for (const auto& row : first) {
            // The owner, 1 or 2, is drawn before the unit is built, so the four rows use four
            // draws even if a build returns null. Places are offsets from the statue: with the
            // statue at x 10 the miner stands at 10.8.
            const std::int32_t owner = MatchHandle::Range(1, 3);
            if (Unit* u = friendly->BuildUnit(row.kind, true, nullptr, nullptr, owner))
                u->Position({p.x + row.dx, p.y + row.dy, u->Position().z});
        }
    }
    if (Hud* hud = gc ? gc->hud : nullptr; hud && hud->startOfGameScrollComponent) {
        StartOfGameScroll& scroll = *hud->startOfGameScrollComponent;
        // currentDay counts from 0 and the title from 1, so a fresh run shows night 1.
        if (scroll.title) scroll.title->text = NightTitle(currentDay + 1);
        if (scroll.endlessDeadSurvivorsDisplay) {
            scroll.endlessDeadSurvivorsDisplay->active = false;
            scroll.endlessDeadSurvivorsDisplay->active = true;
        }
        if (scroll.endlessDeadGold && friendly) scroll.endlessDeadGold->text = std::to_string(friendly->gold);
    }
    zombiesKilledBefore = EndlessGhoulsData::ZombiesKilled();
    if (sun) sun->transform().setLocalPosition(sunPositionBeforeRising);
    if (GameCamera* camera = GameCamera::Instance) {
        camera->SetUpScrollRect();
        camera->SetCameraPosition(EdgeMinX(gc ? gc->screenEdgeLeft : nullptr), 1.0f);
    }
}

// ---------------------------------------------------------------- the logic frame

// gcc under the sanitizers takes the call through the base's step pointer for a read of an
// uninitialised temporary; the pointer is always set or null.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
void MatchDeadless::LogicFrame() {
    // Logic frames that arrive before the set-up are dropped, leaving both clocks at zero.
    if (!loadStarted) return;
    const std::int32_t t = FrameTime();
    // The clocks move before the step runs, so a step sees the time at the end of its frame. After
    // a transition the new step first runs with one frame's time, 204, not 0.
    TimeElapsed(timeElapsedInt + t);
    TimeInState(timeInStateInt + t);
    // Taken before the step so that the change from not aside to aside can be seen afterwards; the
    // wall is then recorded on the frame it moved and not on those that follow.
    const bool wallWasAside = wallMovedAside;
    if (state) (this->*state)();
    if (wallMovedAside && !wallWasAside) {
        const GameController* gc = GameController::Instance;
        const Team* enemy = gc ? gc->EnemyTeam : nullptr;
        Record({Event::Kind::WallMoved, 0,
                enemy && enemy->wall ? FixedPoint::FloatToQ12(enemy->wall->transform().position().x) : 0});
    }
    // Tested after the step, so a step that has just moved on to sunrise already skips the
    // lightning, and with it the draws it would take.
    if (state != &EndlessGhouls::Sunrise) LightningUpdate();
}
#pragma GCC diagnostic pop

// The first draw is taken on all nights, the second just on days 0 and 1, where 0..122879 divided
// by 4096 adds 0 to 29. Both devices hold the same day, so they use the same number of draws.
std::int32_t MatchDeadless::GetWaveRating(std::int32_t day) {
    const std::int32_t r = MatchHandle::Range(0, 8192);
    const std::int32_t pick = day <= 1 ? MatchHandle::Range(0, 122880) : 0;
    const std::int32_t rating = CoopWaveRating(day, r, pick);
    Record({Event::Kind::Rating, 0, rating, day});
    return rating;
}

void MatchDeadless::SpawnWave(float timeToSpawnOver, float delay, bool /*isNight*/) {
    const std::vector<UnitType> wave = StandardWave(GetWaveRating(currentDay), currentDay);
    MatchManager& match = Match();
    for (const EndlessWaves::Scheduled& s : waves->SpreadWave(wave, timeToSpawnOver, delay, true)) {
        // Counted when scheduled, while numUnitsSpawned is raised when the unit is due. Night()
        // compares the two, so a wave with units still to come does not pass for beaten.
        ++numUnitsToSpawn;
        const UnitType kind = s.kind;
        // The level is looked up when due: a battle torn down early leaves nothing dangling.
        match.AddInvok(s.matchDelay, [kind] {
            MatchDeadless* level = Current();
            if (!level) return;
            // Raised before the build and whatever it returns; otherwise a unit that could not be
            // built would leave the counts unequal for good and the night would not speed up.
            ++level->numUnitsSpawned;
            Unit* u = level->BuildUnit(kind);
            // A riser notes its own place where it rises.
            if (u && kind != ZOMBIE_RISER) {
                const engine::Vec3 p = u->Position();
                level->Record({Event::Kind::Spawn, 0, static_cast<std::int32_t>(kind), FixedPoint::FloatToQ12(p.x),
                               FixedPoint::FloatToQ12(p.y)});
            }
        });
    }
    if (GameController* gc = GameController::Instance; gc && gc->EnemyTeam) gc->EnemyTeam->Attack(1, {}, true);
}

void MatchDeadless::Night() {
    // A cosine ease from 0 to 1 over the night: 0 at the start, 0.5 halfway, 1 at the end. It
    // carries the moon from its original height to the sunset height and fades the stars out at
    // the same pace. It is for show; the end of the night is decided on the integer clock.
    const float a = std::clamp(1.0f - (std::cos(timeInState * 3.1416f / nightTime) + 1.0f) * 0.5f, 0.0f, 1.0f);
    if (moon)
        moon->transform().setLocalPosition({originalSunPosition.x,
                                            originalSunPosition.y + a * (sunSetPositionY - originalSunPosition.y),
                                            originalSunPosition.z});
    for (engine::Object* star : starRenderers) {
        if (!star) continue;
        if (auto* r = star->getComponent<engine::Renderer>()) r->color = {1.0f, 1.0f, 1.0f, 1.0f - a};
    }
    GameController* gc = GameController::Instance;
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    Team* enemy = gc ? gc->EnemyTeam : nullptr;
    // A wave spawned and beaten: the rest of the night passes eleven times as fast.
    if (numUnitsSpawned == numUnitsToSpawn && enemy && enemy->population == 0)
        TimeInState(timeInStateInt + 10 * FrameTime());
    // Compared as integers in 1/4096 s. A 60 s night is 245760, so at 204 a frame and without the
    // speed-up it ends on its 1205th frame, at 245820.
    if (static_cast<std::int64_t>(timeInStateInt) > static_cast<std::int64_t>(std::floor(nightTime * kOne))) {
        Transition(&EndlessGhouls::WaitForWin);
        return;
    }
    // Stops the rain once both sides together exceed a population of 45; this step does not start
    // it again.
    if (rain && friendly && enemy && friendly->population + enemy->population > 45) rain->stop();
}

void MatchDeadless::Win() {
    // The day that sets the wave rating goes up by 1 or 2, while Wave goes up by exactly 1. After
    // the first win Wave is 1 and the day 1 or 2, so the rating rule for day 1 may be skipped.
    currentDay += MatchHandle::Range(1, 3);
    Wave += 1;
    Record({Event::Kind::NightWon, 0, Wave, currentDay});
    Transition(&EndlessGhouls::Begin);
}

void MatchDeadless::LightningUpdate() {
    // The share of the flash colour lost this frame. At 0.2 the glow goes 1, 0.8, 0.64 and so on;
    // the clamp keeps a long frame or a high factor from pushing it below zero.
    const float k = std::clamp(MatchHandle::deltaTime() * lightningFadeFactor, 0.0f, 1.0f);
    currentLightningColorAdd = {currentLightningColorAdd.r - currentLightningColorAdd.r * k,
                                currentLightningColorAdd.g - currentLightningColorAdd.g * k,
                                currentLightningColorAdd.b - currentLightningColorAdd.b * k,
                                currentLightningColorAdd.a - currentLightningColorAdd.a * k};
    if (backgroundObject)
        for (engine::Renderer* r : backgroundObject->getComponentsInChildren<engine::Renderer>(true))
            r->properties.setColor(engine::material_property::kLightningAdd, currentLightningColorAdd);
    const std::int32_t now = Match().frameTime;
    // While nothing is scheduled the value is 0, so the first pass sets a time without a bolt.
    // Later bolts follow 8 s to just under 28 s after the last: 32768 plus twice a draw of up to
    // 40959.
    if (now > nextLightningStrikeInt) {
        if (nextLightningStrikeInt != 0) LightningMultipleStrikes();
        nextLightningStrikeInt = now + 2 * MatchHandle::Range(0, 40960) + 32768;
        nextLightningStrike = static_cast<float>(nextLightningStrikeInt) / kOne;
    }
}

void MatchDeadless::LightningMultipleStrikes() {
    // The draw from 0 to 1 becomes -10 to 10 for the top, so 0.5 (2048) lands on 0. The foot lies
    // up to one unit to either side of the top.
    const std::int32_t across = FixedPoint::FloatToQ12(MatchHandle::Range(0.0f, 1.0f));
    const std::int32_t topX = -10 * kOne + 20 * across;
    const std::int32_t bottomX = topX + MatchHandle::Range(0, 8192) - 4096;
    lightningTop = {FixedPoint::Q12ToFloat(topX), -5.0f, 19.0f};
    lightningBottom = {FixedPoint::Q12ToFloat(bottomX), 5.0f, 19.0f};
    Record({Event::Kind::Lightning, 0, Match().frameTime, topX, bottomX});
    LightningStrike();
    MatchManager& match = Match();
    // Repeats the flash rather than this whole method, so it reuses the ends set above and
    // schedules nothing further. It looks the level up when due, since the level may be gone by
    // then.
    const auto again = [] {
        if (MatchDeadless* level = Current()) level->LightningStrike();
    };
    // Half of the bolts flash a second time and half of those a third, each within 0.3 s (1228 /
    // 4096). The second chance is drawn only if the first succeeds, so the nesting is part of the
    // draw order.
    if (MatchHandle::Range(0.0f, 1.0f) > 0.5f) {
        match.AddInvok(MatchHandle::Range(0, 1228), again);
        if (MatchHandle::Range(0.0f, 1.0f) > 0.5f) match.AddInvok(MatchHandle::Range(0, 1228), again);
    }
}

// ---------------------------------------------------------------- the risers

Unit* MatchDeadless::RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                                std::int32_t id) {
    Unit* unit = SpawnUnit(team, ZOMBIE_RISER, includePopulation, id);
    if (!unit) return nullptr;
    if (auto* zombie = dynamic_cast<Zombie*>(unit)) zombie->isRiser = true;
    const GameController* gc = GameController::Instance;
    const Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    const Team* enemy = gc ? gc->EnemyTeam : nullptr;
    // Without both walls there is no span to place the riser in: it stays where SpawnUnit() put
    // it, and no draw, sound or event follows.
    if (!friendly || !enemy || !friendly->wall || !enemy->wall) return unit;

    // The centre is the given unit if there is one, else the opposing team's defence line when
    // asked to rise inside its army, else this team's own average position.
    float base = team->averageMilitaryPositionX;
    if (unitToSpawnAround) base = unitToSpawnAround->Position().x;
    else if (insideFriendlyArmy && team->enemyTeam) base = team->enemyTeam->GetDefendPositionX();
    // Up to 4 units to either side of the centre, then held between the walls. With the centre at
    // 30, a draw of +3 and a wall at 32, the riser comes up at 32. The walls are ordered by min
    // and max because either may be the left one.
    std::int32_t x = FixedPoint::FloatToQ12(base) + MatchHandle::Range(-16384, 16384);
    const std::int32_t a = FixedPoint::FloatToQ12(friendly->wall->transform().position().x);
    const std::int32_t b = FixedPoint::FloatToQ12(enemy->wall->transform().position().x);
    x = std::clamp(x, std::min(a, b), std::max(a, b));
    const std::int32_t top = BattlefieldPresenter::top;
    const std::int32_t bot = BattlefieldPresenter::bot;
    // A draw of 2048 gives the middle between top and bottom. The product is taken in 64 bits
    // because a draw times a 1/4096 distance can exceed 32.
    const std::int32_t y =
        top + static_cast<std::int32_t>(static_cast<std::int64_t>(MatchHandle::Range(0, kOne)) * (bot - top) / kOne);
    const float fx = FixedPoint::Q12ToFloat(x);
    const float fy = FixedPoint::Q12ToFloat(y);
    const float z = unit->Position().z;
    unit->Position({fx, fy, z});
    unit->FaceDirection(static_cast<float>(team->direction));
    if (Match().shouldUseEffect)
        if (engine::Object* dirt = Pools::GetEffect("DirtRise"))
            dirt->transform().setPosition({fx, fy + 0.1f, z + fy - 0.1f});
    SoundManager::PlayRandomSound("GhoulsRiseDirt", transform().position(), 1.0f, false, 128,
                                  SoundManager::MIXER_GROUP::DEFAULT);
    if (auto* zombie = dynamic_cast<Zombie*>(unit)) zombie->KnockBackAroundRise();
    // Done after the move and the knock-back call, so that the physics side takes up the new
    // place.
    unit->SyncPositionToPhysics(true);
    Record({Event::Kind::Spawn, 0, static_cast<std::int32_t>(ZOMBIE_RISER), x, y});
    return unit;
}

}  // namespace ardenfall
