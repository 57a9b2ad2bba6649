/*
 * Plays one endless night as a chain of states, Begin, SpawnWaves, Night, WaitForWin, Sunrise and
 * End, each of them a member function that FrameStep calls through a pointer. LoadBackground must
 * finish before FrameStep does anything, and the first frame after that runs loadStart, which
 * brings the run's army, gold and statue damage in from EndlessGhoulsData. Units and follow-up
 * bolts wait in queues keyed on a running clock, while the states measure time since they were
 * entered. Win writes the outcome back to EndlessGhoulsData, so that the next night's loadStart
 * can pick it up.
 */
#include "modes/endless/endless_ghouls.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "battle/control/game_camera.h"
#include "battle/control/game_controller.h"
#include "battle/control/hud/endless_ghouls_sign_post.h"
#include "battle/control/hud/hud.h"
#include "battle/control/hud/start_of_game_scroll.h"
#include "battle/core/battle.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/structures/statue.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/ui/text.h"
#include "modes/endless/endless_alerts.h"
#include "modes/endless/endless_ghouls_data.h"
#include "platform/loc/localizer.h"
#include "progress/achievements_data.h"
#include "startup/aa.h"
#include "startup/cache/pools.h"
#include "startup/effects/lightning.h"
#include "startup/language_test.h"
#include "startup/sound/sound_manager.h"
#include "platform/prefs/game_prefs.h"

namespace engine {

template <>
struct FieldCodec<ardenfall::EndlessWaves::WaveUnit> {
    // Reading works on a copy of the target, so a key left out keeps the value already there, and
    // a record that fails a check leaves the target untouched.
    static constexpr const char* name = "wave unit";
    static Status read(const nlohmann::json& j, ardenfall::EndlessWaves::WaveUnit& out, FieldContext&) {
        if (!j.is_object()) return fail("expected a wave unit");
        ardenfall::EndlessWaves::WaveUnit v = out;
        // A missing key counts as success and changes nothing. A key that is present must hold an
        // integer, so 1.5 or "3" fails the whole record.
        const auto readInt = [&j](const char* key, std::int32_t& to) -> bool {
            const auto it = j.find(key);
            if (it == j.end()) return true;
            if (!it->is_number_integer()) return false;
            to = it->get<std::int32_t>();
            return true;
        };
        std::int32_t kind = static_cast<std::int32_t>(v.unitType);
        if (!readInt("unitType", kind) || !readInt("value", v.value) ||
            !readInt("levelBeforeCanBeSeen", v.levelBeforeCanBeSeen) || !readInt("maxNumber", v.maxNumber))
            return fail("wave unit: integers expected");
        // The number is checked against the known kinds before it becomes a UnitType, so an
        // unknown number is refused here and cannot reach the wave table.
        const auto type = ardenfall::UnitTypeFromInt(kind);
        if (!type) return fail("wave unit: unknown unitType");
        if (v.value < 0) return fail("wave unit: a value cannot be negative");
        v.unitType = *type;
        out = v;
        return {};
    }
    static nlohmann::json write(const ardenfall::EndlessWaves::WaveUnit& v) {
        return {{"unitType", static_cast<std::int32_t>(v.unitType)},
                {"value", v.value},
                {"levelBeforeCanBeSeen", v.levelBeforeCanBeSeen},
                {"maxNumber", v.maxNumber}};
    }
};

}  // namespace engine

namespace ardenfall {
namespace {

using enum UnitType;
using Self = EndlessGhouls;

// Every draw of the night comes from the match's random source (the engine's offline).
class MatchDraws final : public EndlessWaves::Draws {
public:
    float Range(float min, float max) override { return MatchHandle::Range(min, max); }
    std::int32_t Range(std::int32_t min, std::int32_t max) override { return MatchHandle::Range(min, max); }
};

// One static object serves the waves of every night. It keeps no state of its own and lives until
// the program ends, so it outlasts the levels that draw from it.
MatchDraws& SharedDraws() {
    static MatchDraws draws;
    return draws;
}

GameController* Controller() { return GameController::Instance; }

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A failed load is logged and turned into null. The callers test for that and go on without the
// moon or the sun.
std::shared_ptr<const engine::Template> LoadSky(const char* name) {
    try {
        return AA::LoadAssetBlocking<engine::Template>(AA::ConvertAssetPath(name));
    } catch (const std::exception& e) {
        engine::logger("modes")->info("no sky template {}: {}", name, e.what());
        return nullptr;
    }
}

// Falls back on the game camera when the engine has no main camera, and gives null when there is
// neither, so callers must be ready for null.
engine::Transform* MainCameraTransform() {
    if (engine::Camera* view = engine::Camera::main()) return &view->transform();
    if (GameController* gc = Controller(); gc && gc->gameCamera && gc->gameCamera->camera)
        return &gc->gameCamera->camera->transform();
    return nullptr;
}

// shownDay counts from 1 while the stored day counts from 0, hence the day + 1 at the calls. In
// Chinese the number replaces "{0}" inside the translated text, and a text without that mark stays
// as it is. Elsewhere the number follows the word, as in "Night 3".
std::string NightTitle(std::int32_t shownDay) {
    const std::string night = platform::Localizer::global().translate("Night", "Night");
    if (LanguageNameIsChinese(platform::Localizer::global().currentLanguage())) {
        std::string out = night;
        if (const auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, std::to_string(shownDay));
        return out;
    }
    return night + " " + std::to_string(shownDay);
}

}  // namespace

Self::EndlessGhouls() : waves(std::make_unique<EndlessWaves>(SharedDraws())) {}

// Copies the tuning values but none of the battle's progress: state is null and loadStarted false
// in the copy, so it runs its own loadStart. The waves are held by a unique_ptr, which cannot be
// copied, so the copy gets a fresh set that loadStart fills. A new template field must be added to
// this list too, or copies fall back to its default.
Self::EndlessGhouls(const EndlessGhouls& other)
    : Level(other),
      lightningColorAdd(other.lightningColorAdd),
      lightningFadeFactor(other.lightningFadeFactor),
      sunriseCameraPosition(other.sunriseCameraPosition),
      sunPositionBeforeRising(other.sunPositionBeforeRising),
      sunPositionEnd(other.sunPositionEnd),
      nightTime(other.nightTime),
      sunSetPositionY(other.sunSetPositionY),
      scalingFactor(other.scalingFactor),
      numberOfNoScalingLevelsAtStart(other.numberOfNoScalingLevelsAtStart),
      waveUnits(other.waveUnits),
      endlessLevelMusic(other.endlessLevelMusic),
      waves(std::make_unique<EndlessWaves>(SharedDraws())) {}

void Self::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    if (registry.find("EndlessGhouls")) return;
    registry.add<Self>("EndlessGhouls")
        .base<Level>()
        .field("waveUnits", &Self::waveUnits)
        .field("endlessLevelMusic", &Self::endlessLevelMusic)
        .field("numberOfNoScalingLevelsAtStart", &Self::numberOfNoScalingLevelsAtStart)
        .field("sunPositionBeforeRising", &Self::sunPositionBeforeRising)
        .field("sunPositionEnd", &Self::sunPositionEnd)
        .field("nightTime", &Self::nightTime)
        .field("scalingFactor", &Self::scalingFactor)
        .field("sunriseCameraPosition", &Self::sunriseCameraPosition)
        .field("lightningFadeFactor", &Self::lightningFadeFactor);
}

Level::GAME_TYPE Self::GetGameType() const { return GAME_TYPE::ENDLESS_GHOULS; }

// The scaling applies to whichever team is passed in. The player's units therefore go through
// Team::BuildUnit directly in loadStart and keep their normal strength.
Unit* Self::SpawnUnit(Team* team, UnitType type, bool includePopulation, std::int32_t id) {
    if (!team) return nullptr;
    Unit* unit = team->BuildUnit(type, includePopulation, nullptr, nullptr, id);
    if (!unit) return nullptr;
    const float f = GetScalingFactor(currentDay);
    unit->SetMultipliers(f, f);
    return unit;
}

Unit* Self::RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                       std::int32_t id) {
    Unit* unit = Level::RiserSpawn(team, insideFriendlyArmy, unitToSpawnAround, includePopulation, id);
    // The base may raise a riser for either side, and the night's factor goes to the enemy's
    // risers alone.
    if (unit && GameController::Instance && team == GameController::Instance->EnemyTeam) {
        const float f = GetScalingFactor(currentDay);
        unit->SetMultipliers(f, f);
    }
    return unit;
}

void Self::LoadBackground() {
    // Holds FrameStep back until the scene is complete; the flag is set again as the last step.
    loaded = false;
    Level::LoadBackground();
    const std::int32_t day = EndlessGhoulsData::CurrentDay();
    // The start scroll's title names the night.
    title = NightTitle(day + 1) + " " + platform::Localizer::global().translate("Survivors", "Survivors");
    // The clips repeat in turn: with three of them, day 4 plays index 4 % 3 = 1. The check for an
    // empty list also avoids a division by zero.
    if (!endlessLevelMusic.empty())
        backgroundMusic = endlessLevelMusic[static_cast<std::size_t>(day) % endlessLevelMusic.size()];
    engine::Transform* view = MainCameraTransform();
    if (auto moonTemplate = LoadSky("levelbackgrounds/Moon")) {
        engine::Object& m = engine::Object::instantiate(*moonTemplate, view);
        m.setTag("Moon");
        moon = &m;
        const engine::Vec3 p = m.transform().localPosition();
        // This is the moon's starting place, from which NightVisuals sinks it. The depth is fixed
        // at 19.5 whatever the template says, and takes effect with the first NightVisuals call.
        originalSunPosition = {p.x, p.y, 19.5f};
    }
    if (auto sunTemplate = LoadSky("levelbackgrounds/Sun")) {
        engine::Object& s = engine::Object::instantiate(*sunTemplate, view);
        s.setTag("Sun");
        for (engine::Renderer* r : s.getComponentsInChildren<engine::Renderer>(true)) r->setSortingLayer("Stage");
        s.transform().setLocalPosition(sunPositionBeforeRising);
        sun = &s;
    }
    // These are plain pointers into the scenery, so the ones from an earlier background are
    // dropped before the new one is searched.
    starRenderers.clear();
    rain = nullptr;
    if (backgroundObject) {
        for (engine::Transform* child : backgroundObject->transform().children()) {
            if (child->gameObject().name() != "Stars") continue;
            for (engine::Renderer* r : child->gameObject().getComponentsInChildren<engine::Renderer>(true))
                starRenderers.push_back(&r->gameObject());
        }
    }
    if (foregroundObject) {
        rain = foregroundObject->getComponentInChildren<engine::ParticleSystem>(true);
        if (auto* sign = foregroundObject->getComponentInChildren<EndlessGhoulsSignPost>(true)) {
            endlessGhoulsNightText = &sign->gameObject();
            if (auto* text = sign->gameObject().getComponent<engine::TextRenderer>()) text->text = NightTitle(day + 1);
        }
    }
    loaded = true;
}

void Self::DestroyBackground() {
    Level::DestroyBackground();
    // The sun and the moon are children of the camera and not of the background, so they are found
    // by their tags and destroyed here.
    for (const char* tag : {"Sun", "Moon"})
        for (engine::Object* o : engine::Object::findGameObjectsWithTag(tag)) engine::Object::destroyImmediate(o);
    moon.reset();
    sun.reset();
}

// Does nothing before the battle may start or once there is a winner, so a fallen statue cannot
// overturn a result already reached.
void Self::UpdateWinCondition() {
    GameController* gc = Controller();
    if (!gc || !gc->canStart || gc->WinningTeam) return;
    Team* friendly = gc->FriendlyTeam;
    if (friendly && friendly->statue && friendly->statue->IsDead()) gc->Lose();
}

// The order matters. Both clocks move first, then due units are released, so the state that
// follows sees up-to-date spawn counts. Entries queued by a state wait for the next frame, even
// with a delay of 0.
void Self::FrameStep() {
    GameController* gc = Controller();
    if (!gc || !gc->inited() || !loaded) return;
    if (!loadStarted) loadStart();
    const float dt = MatchHandle::deltaTime();
    timeInState += dt;
    clock_ += dt;
    RunDelayed();
    if (state) (this->*state)();
    Level::FrameStep();
    // Sunrise sets the sky's tint itself, and the lightning's fade would pull it back towards
    // black in the same frame.
    if (state != &Self::Sunrise) LightningUpdate();
}

void Self::loadStart() {
    loadStarted = true;
    state = &Self::Begin;
    currentDay = EndlessGhoulsData::CurrentDay();
    _currentDifficulty = EndlessGhoulsData::GetDifficulty();
    currentLightningColorAdd = {0.0f, 0.0f, 0.0f, 0.0f};
    // The template's fields are filled after the constructor has run, so the wave rules receive
    // their table and scaling here, before the first wave is drawn.
    waves->waveUnits = waveUnits;
    waves->numberOfNoScalingLevelsAtStart = numberOfNoScalingLevelsAtStart;
    waves->scalingFactor = scalingFactor;
    waves->seen = EndlessGhoulsData::UnitsSeen().units;
    waves->onSeen = [](UnitType kind) { EndlessGhoulsController::SeenUnit(kind); };

    GameController* gc = Controller();
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    if (friendly) {
        if (currentDay == 0) {
            // The first night's army stands at fixed offsets from the statue, or from the origin
            // without one. With the statue at x = -10 the miner starts at -9.2.
            const engine::Vec3 p = friendly->statue ? friendly->statue->transform().position() : engine::Vec3{};
            const struct {
                UnitType kind;
                float dx, dy;
            } first[] = {{MINER, 0.8f, -0.45f}, {RARUZEZE_DERAROV, 4.0f, 0.0f}, {ARCHER, 3.0f, 1.0f},
                         {ZAZEVOVARO_ENDLESS_GHOULS, 3.0f, -1.0f}};
            for (const auto& row : first) {
                Unit* u = friendly->BuildUnit(row.kind, true, nullptr, nullptr, 1);
                if (u) u->Position({p.x + row.dx, p.y + row.dy, u->Position().z});
            }
        } else {
            const EndlessGhoulsController::Units units = EndlessGhoulsData::Units();
            if (!units.units.empty()) {
                for (std::size_t i = 0; i < units.units.size(); ++i) {
                    const UnitType kind = units.units[i];
                    // Skipped kinds still use up their index, so i keeps pointing at the matching
                    // entry of healthLoss.
                    if (kind == STATUE || kind == ZOMBIE_RISER) continue;
                    Unit* u = friendly->BuildUnit(kind, true, nullptr, nullptr, 1);
                    // Health is carried as the amount lost. With a maximum of 100, a loss of 30
                    // gives 70, and a loss of 150 gives 1, so a saved unit does not start dead. A
                    // unit without an entry keeps full health.
                    if (u && i < units.healthLoss.size())
                        u->health = std::max(1.0f, u->maxHealth - std::max(0.0f, units.healthLoss[i]));
                }
                friendly->Gold(EndlessGhoulsData::Gold());
                if (friendly->statue) {
                    Statue* statue = friendly->statue;
                    // A carried loss never kills the statue before the night begins.
                    const float lost = std::clamp(EndlessGhoulsData::StatueHealthLost(), 0.0f, statue->maxHealth - 1.0f);
                    statue->health = statue->maxHealth - lost;
                }
            }
        }
    }
    if (Hud* hud = gc ? gc->hud : nullptr; hud && hud->startOfGameScrollComponent) {
        StartOfGameScroll& scroll = *hud->startOfGameScrollComponent;
        if (scroll.title)
            scroll.title->text = NightTitle(currentDay + 1) + " " +
                                 platform::Localizer::global().translate("Survivors", "Survivors");
        if (scroll.endlessDeadSurvivorsDisplay) {
            scroll.endlessDeadSurvivorsDisplay->active = false;
            scroll.endlessDeadSurvivorsDisplay->active = true;
        }
        if (scroll.endlessDeadGold && friendly) scroll.endlessDeadGold->text = std::to_string(friendly->gold);
    }
    zombiesKilledBefore = EndlessGhoulsData::ZombiesKilled();
    if (sun) sun->transform().setLocalPosition(sunPositionBeforeRising);
    // The alerts announce each undead kind the first time it crosses the wall in this run.
    if (EndlessDeadAlertManager* alerts = EndlessDeadAlertManager::PlaceInBattle()) alerts->Arm(true);
}

// Restarting the time on entry lets a state compare timeInState with its own limits. clock_ is
// left alone, so queued units and bolts stay on schedule across a change of state.
void Self::Transition(State next) {
    timeInState = 0.0f;
    state = next;
}

std::string Self::StateName() const {
    if (state == &Self::Begin) return "Begin";
    if (state == &Self::SpawnWaves) return "SpawnWaves";
    if (state == &Self::Night) return "Night";
    if (state == &Self::WaitForWin) return "WaitForWin";
    if (state == &Self::Sunrise) return "Sunrise";
    if (state == &Self::End) return "End";
    return "";
}

void Self::Begin() {
    // The undead come from beyond the enemy's side: its wall stands aside for them.
    GameController* gc = Controller();
    // The flag matters because the move is relative: a second pass through Begin would shift the
    // wall another 5 units. In Q12, 4096 stands for 1.0, so x = 12.5 becomes 51200 - 20480 =
    // 30720, which is 7.5.
    if (Team* enemy = gc ? gc->EnemyTeam : nullptr; enemy && enemy->wall && !wallMovedAside) {
        wallMovedAside = true;
        enemy->wall->setActive(false);
        engine::Vec3 p = enemy->wall->transform().position();
        p.x = FixedPoint::Q12ToFloat(FixedPoint::FloatToQ12(p.x) - 5 * 4096);
        enemy->wall->transform().setPosition(p);
    }
    Transition(&Self::SpawnWaves);
}

void Self::SpawnWaves() {
    // The counters go back to zero before the wave is queued, because BuildUnitDelayed counts up
    // from here and Night compares the two.
    numUnitsSpawned = numUnitsToSpawn = 0;
    // Half the night in 1/4096 seconds, plus a random extra of at most about 0.35 s. A night of
    // 180 s gives 368640, so the wave is spread over roughly the first 90 s.
    const std::int32_t half = static_cast<std::int32_t>(std::floor(nightTime * 2048.0f)) + MatchHandle::Range(0, 1433);
    SpawnWave(static_cast<float>(half) / 4096.0f, 0.0f, false);
    Transition(&Self::Night);
}

void Self::SpawnWave(float timeToSpawnOver, float delay, bool /*isNight*/) {
    const std::vector<UnitType> wave = StandardWave(GetWaveRating(currentDay), currentDay);
    for (const EndlessWaves::Scheduled& s : waves->SpreadWave(wave, timeToSpawnOver, delay, false))
        BuildUnitDelayed(s.kind, s.delay);
    // The attack order goes out at once, while the wave's units are still waiting in the queue.
    if (GameController* gc = Controller(); gc && gc->EnemyTeam) gc->EnemyTeam->Attack(1, {}, true);
}

void Self::BuildUnitDelayed(UnitType type, float delay) {
    // Counted when queued, whereas numUnitsSpawned rises on release. The two being equal tells
    // Night that nobody is left to come.
    ++numUnitsToSpawn;
    delayed_.push_back({type, clock_ + delay});
}

void Self::RunDelayed() {
    if (!delayed_.empty()) {
        // Due entries in order of their time; equal times keep the wave's order.
        std::stable_sort(delayed_.begin(), delayed_.end(), [](const Delayed& a, const Delayed& b) { return a.at < b.at; });
        std::size_t due = 0;
        while (due < delayed_.size() && delayed_[due].at <= clock_) ++due;
        // Due entries are taken out of the queue before anything is built, so a unit whose
        // creation queues another one cannot disturb this loop.
        std::vector<Delayed> now(delayed_.begin(), delayed_.begin() + static_cast<std::ptrdiff_t>(due));
        delayed_.erase(delayed_.begin(), delayed_.begin() + static_cast<std::ptrdiff_t>(due));
        for (const Delayed& d : now) {
            // Counted even if the build yields no unit. Otherwise one failed build would keep the
            // counters apart and Night could not shorten its wait.
            ++numUnitsSpawned;
            BuildUnit(d.kind);
        }
    }
    if (!delayedStrikes_.empty()) {
        // The waiting bolts are put back before the due ones strike. Bolts need no sorting, since
        // they carry nothing but a time and share the ends last chosen.
        std::vector<DelayedStrike> keep;
        std::size_t due = 0;
        for (const DelayedStrike& s : delayedStrikes_) {
            if (s.at <= clock_) ++due;
            else keep.push_back(s);
        }
        delayedStrikes_ = std::move(keep);
        for (std::size_t i = 0; i < due; ++i) LightningStrike();
    }
}

Unit* Self::BuildUnit(UnitType type) {
    GameController* gc = Controller();
    Team* enemy = gc ? gc->EnemyTeam : nullptr;
    if (!enemy) return nullptr;
    // Risers are handed to the base class and do not pass through SpawnUnit, so no scaling is
    // applied at this point.
    if (type == ZOMBIE_RISER) return DelayedRiserSpawn();
    return SpawnUnit(enemy, type, true, 1);
}

void Self::Night() {
    NightVisuals();
    GameController* gc = Controller();
    Team* enemy = gc ? gc->EnemyTeam : nullptr;
    // Once the wave is out and the enemy has no population left, this comes on top of FrameStep's
    // own step, so the night runs 11 times as fast: 110 s left pass in 10 s. The moon and stars
    // speed up with it, as they follow timeInState, while the lightning keeps its pace on clock_.
    // An empty wave gives 0 == 0 and speeds up from the start.
    if (numUnitsSpawned == numUnitsToSpawn && enemy && enemy->population == 0)
        timeInState += 10.0f * MatchHandle::deltaTime();
    if (timeInState > nightTime) Transition(&Self::WaitForWin);
}

void Self::NightVisuals() {
    const float t = timeInState;
    // Half a cosine wave, which starts and ends gently. For a night of 180 s, a is 0 at the start,
    // 0.5 at 90 s and 1 at the end. The moon's height and the stars' transparency both follow it.
    const float a = Clamp01(1.0f - (std::cos(t * 3.1416f / nightTime) + 1.0f) / 2.0f);
    if (moon)
        moon->transform().setLocalPosition({originalSunPosition.x,
                                            originalSunPosition.y + a * (sunSetPositionY - originalSunPosition.y),
                                            originalSunPosition.z});
    for (engine::Object* star : starRenderers) {
        if (!star) continue;
        if (auto* r = star->getComponent<engine::Renderer>()) r->color = {1.0f, 1.0f, 1.0f, 1.0f - a};
    }
    GameController* gc = Controller();
    // A crowded field stops the rain: 45 units in both armies together still leave it falling, 46
    // end it. Nothing in this class starts it again.
    if (rain && gc && gc->FriendlyTeam && gc->EnemyTeam &&
        gc->FriendlyTeam->population + gc->EnemyTeam->population > 45)
        rain->stop();
}

void Self::WaitForWin() {
    // Win moves the run on by a day, so this state has to be left in the same frame, or the next
    // frame would count another night.
    if (timeInState > 2.0f) {
        Win();
        // A win that already chose the next step (another night) keeps it.
        if (state == &Self::WaitForWin) Transition(&Self::Sunrise);
    }
}

void Self::Sunrise() {
    const float t = timeInState;
    if (GameController* gc = Controller(); gc && gc->gameCamera) gc->gameCamera->SetCameraPosition(sunriseCameraPosition, 0.1f);
    if (t < 4.0f && sun) {
        // The same gentle curve as the moon's, over 4 s. With the default positions the sun climbs
        // from y = -6 to 2.5 and is at -1.75 after 2 s.
        const float a = Clamp01(1.0f - (std::cos(t * 3.1416f / 4.0f) + 1.0f) / 2.0f);
        sun->transform().setLocalPosition(sunPositionBeforeRising + (sunPositionEnd - sunPositionBeforeRising) * a);
    }
    if (t > 1.0f && t < 4.0f) {
        // The glow starts at 0.1, peaks at 0.2 when t = 3 and is back near 0.15 as t nears 4. It
        // then holds until End, where LightningUpdate runs again and fades it.
        const float v = 0.2f * Clamp01(1.0f - (std::cos((t - 1.0f) * 6.2832f / 4.0f) + 1.0f) / 4.0f);
        currentLightningColorAdd = {v, v, v, v};
        SetSkyAdd(currentLightningColorAdd);
    }
    if (t > 6.0f) Transition(&Self::End);
}

// The resting state: FrameStep still runs the base level and the lightning around it.
void Self::End() {}

void Self::Win() {
    GameController* gc = Controller();
    Team* friendly = gc ? gc->FriendlyTeam : nullptr;
    if (!friendly) return;
    // The night's record, its snapshot and slot 11's backup land in one commit.
    GamePrefs::OneCommit together;
    EndlessGhoulsController::Units survivors;
    for (Unit* u : friendly->units) {
        // The statue's damage is saved separately below, so it is left out of the army, as are
        // minions and the dead.
        if (!u || u->IsDead() || u->type == MINION || u->type == STATUE) continue;
        // The three lists grow together, so one index describes the same unit in each of them.
        // loadStart relies on this when it matches kinds with health losses.
        survivors.units.push_back(u->prefabType != NONE ? u->prefabType : u->type);
        survivors.healthLoss.push_back(std::max(0.0f, u->maxHealth - u->health));
        survivors.playerids.push_back(u->teamPlayerId);
        // Days count from 0, so day 9 is the tenth night. This must be read before the day is
        // advanced further down, or the ninth night would pass the test.
        if (u->type == RARUZEZE_DERAROV && EndlessGhoulsData::CurrentDay() == 9)
            AchievementsData::Unlock(AchievementsData::AchievementType::ENDLESS_DEAD_DERAROV_LIVES);
    }
    EndlessGhoulsData::Units(survivors);
    // Units still in the build queue are not saved, so their price goes back into the gold. With
    // 300 gold and two units queued at 150 each, 600 is stored. A kind without lock data adds
    // nothing.
    std::int32_t refund = 0;
    for (const Team::UnitBuildQueue& q : friendly->buildQueue)
        if (const UnitLockData* conf = UnitLockData::GetUnitConfData(q.type)) refund += conf->buildMinenum;
    EndlessGhoulsData::Gold(friendly->gold + refund);
    if (friendly->statue) EndlessGhoulsData::StatueHealthLost(friendly->statue->maxHealth - friendly->statue->health);
    // The stored day advances, but the member currentDay keeps the night just played, so units
    // raised after the win still scale by that night.
    EndlessGhoulsData::CurrentDay(EndlessGhoulsData::CurrentDay() + 1);
    EndlessGhoulsData::SaveHisWinData();
    EndlessGhoulsData::CommitKills();
    gc->Win();
}

// Tints through each renderer's own properties. Without a background there is nothing to tint and
// the call has no effect.
void Self::SetSkyAdd(engine::Color add) {
    if (!backgroundObject) return;
    for (engine::Renderer* r : backgroundObject->getComponentsInChildren<engine::Renderer>(true))
        r->properties.setColor(engine::material_property::kLightningAdd, add);
}

void Self::LightningUpdate() {
    const float dt = MatchHandle::deltaTime();
    // The flash loses a share of what is left in each frame: at 0.02 s and a factor of 1, that is
    // 2 percent. The clamp keeps a very long frame from pushing the colour below zero.
    const float k = Clamp01(dt * lightningFadeFactor);
    currentLightningColorAdd = {currentLightningColorAdd.r - currentLightningColorAdd.r * k,
                                currentLightningColorAdd.g - currentLightningColorAdd.g * k,
                                currentLightningColorAdd.b - currentLightningColorAdd.b * k,
                                currentLightningColorAdd.a - currentLightningColorAdd.a * k};
    SetSkyAdd(currentLightningColorAdd);
    if (clock_ > nextLightningStrike) {
        // Zero means that no strike is planned yet, so the first call sets a time without a bolt.
        // After that the gaps run from 8 s to 28 s.
        if (nextLightningStrike != 0.0f) LightningMultipleStrikes();
        nextLightningStrike = clock_ + 2.0f * (4.0f + 10.0f * MatchHandle::Range(0.0f, 1.0f));
    }
}

void Self::LightningMultipleStrikes() {
    const float a = MatchHandle::Range(0.0f, 1.0f);
    const float b = MatchHandle::Range(0.0f, 1.0f);
    // The top lies up to 10 units to either side and the bottom at most 1 unit from it sideways: a
    // = 0.75 and b = 1 give x = 5 and x = 6. The ends are set before the strike because
    // LightningStrike reads them.
    lightningTop = {20.0f * a - 10.0f, -5.0f, 19.0f};
    lightningBottom = {20.0f * a - 10.0f - 1.0f + 2.0f * b, 5.0f, 19.0f};
    LightningStrike();
    // Half of the strikes get a second bolt within 0.3 s, and half of those a third. They reuse
    // the ends chosen above, so the bolt flickers along one path.
    if (MatchHandle::Range(0.0f, 1.0f) > 0.5f) {
        delayedStrikes_.push_back({clock_ + MatchHandle::Range(0.0f, 1.0f) * 0.3f});
        if (MatchHandle::Range(0.0f, 1.0f) > 0.5f) delayedStrikes_.push_back({clock_ + MatchHandle::Range(0.0f, 1.0f) * 0.3f});
    }
}

void Self::LightningStrike() {
    ++strikes;
    engine::Transform* view = MainCameraTransform();
    SoundManager::PlayRandomSound("Thunder", view ? view->position() : engine::Vec3{}, 1.0f, false, 50,
                                  SoundManager::MIXER_GROUP::DUCK2);
    // Without a bolt from the pool the thunder and the flash still happen, since both lie outside
    // this block.
    if (engine::Object* bolt = Pools::GetEffect("Lightning")) {
        bolt->transform().setParent(view, false);
        bolt->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        // The bolt's ends are given beside the camera; our y grows upwards, so the sky end is +y.
        const engine::Vec3 at = view ? view->position() : engine::Vec3{};
        const engine::Vec3 top{at.x + lightningTop.x, at.y - lightningTop.y, at.z + lightningTop.z};
        const engine::Vec3 bottom{at.x + lightningBottom.x, at.y - lightningBottom.y, at.z + lightningBottom.z};
        if (auto* lightning = bolt->getComponentInChildren<Lightning>(true)) lightning->Create(top, bottom);
    }
    // Sets the flash to full strength, also when an earlier one is still fading. LightningUpdate
    // then shows it on the sky and lets it die away.
    currentLightningColorAdd = lightningColorAdd;
}

}  // namespace ardenfall
