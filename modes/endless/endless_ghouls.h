#pragma once
// One night of the endless mode: the player's army, restored from the run, holds its statue
// while one wave of undead comes; when the night's clock has run out the night is won and
// the survivors go back into the run. The moon sinks and the stars fade through the night,
// rain falls, lightning strikes now and then, and the sun rises at the end.
//
// The level template carries the wave table, the music clips, the nights without scaling
// and the sun's positions; the sky templates "levelbackgrounds/Moon" and
// "levelbackgrounds/Sun" are optional.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/control/level.h"
#include "engine/core/ref.h"
#include "engine/core/vec3.h"
#include "engine/render/color.h"
#include "modes/endless/endless_waves.h"

namespace engine {
class ParticleSystem;
}

namespace ardenfall {

class EndlessGhouls : public Level {
public:
    using State = void (EndlessGhouls::*)();
    using WaveUnit = EndlessWaves::WaveUnit;

    EndlessGhouls();
    EndlessGhouls(const EndlessGhouls& other);

    // The template fields ("EndlessGhouls"); idempotent.
    static void registerComponents();

    GAME_TYPE GetGameType() const override;
    // Every undead the level spawns grows with the night (health and damage).
    Unit* SpawnUnit(Team* team, UnitType type, bool includePopulation, std::int32_t id);
    // Risers the base raises grow too.
    Unit* RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                     std::int32_t id) override;
    void LoadBackground() override;
    void DestroyBackground() override;
    void EndOfGameCheeringAndStatueFall() override {}
    // Only a loss: the night is won by its clock.
    void UpdateWinCondition() override;
    void FrameStep() override;

    // --- the waves (delegated to `waves`, drawn from the match's random source)
    virtual std::int32_t GetWaveRating(std::int32_t day) { return waves->GetWaveRating(day); }
    std::vector<UnitType> StandardWave(std::int32_t rating, std::int32_t day) { return waves->StandardWave(rating, day); }
    // Builds the night's wave and schedules every undead of it, then sends the enemy out.
    virtual void SpawnWave(float timeToSpawnOver, float delay, bool isNight);
    // One undead after `delay` seconds of scaled engine time.
    void BuildUnitDelayed(UnitType type, float delay);
    float GetScalingFactor(std::int32_t day) const { return waves->GetScalingFactor(day, _currentDifficulty); }

    // --- the night
    virtual void loadStart();
    virtual void LightningUpdate();
    virtual void LightningMultipleStrikes();
    virtual void Win();
    Unit* BuildUnit(UnitType type);
    void LightningStrike();
    virtual void Transition(State next);
    std::string StateName() const;

    void Begin();
    void SpawnWaves();
    virtual void Night();
    void WaitForWin();
    void Sunrise();
    void End();

    // The sky's and the night's figures (template values where noted).
    engine::Ref<engine::Object> moon, sun;
    engine::Color lightningColorAdd{0.2f, 0.2f, 0.2f, 0.0f};
    engine::Color currentLightningColorAdd{0.0f, 0.0f, 0.0f, 0.0f};
    float lightningFadeFactor = 1.0f;
    float sunriseCameraPosition = 2.0f;
    engine::Vec3 sunPositionBeforeRising{0.0f, -6.0f, 19.0f};  // template
    engine::Vec3 sunPositionEnd{0.0f, 2.5f, 19.0f};            // template
    float nightTime = 180.0f;
    float sunSetPositionY = -1.85f;
    engine::Vec3 originalSunPosition{};
    State state = nullptr;
    float timeInState = 0.0f;
    engine::ParticleSystem* rain = nullptr;
    engine::Object* endlessGhoulsNightText = nullptr;
    float scalingFactor = 1.5f;
    std::int32_t numberOfNoScalingLevelsAtStart = 0;  // template
    std::vector<WaveUnit> waveUnits;                  // template
    Difficulty _currentDifficulty = Difficulty::NORMAL;
    std::int32_t numUnitsSpawned = 0;
    std::int32_t numUnitsToSpawn = 0;
    std::int32_t currentDay = 0;
    std::vector<std::string> endlessLevelMusic;  // template: clip paths, one per night in turn
    // The run's kill count when this night began (the result shows the night's kills).
    static inline std::int32_t zombiesKilledBefore = 0;
    float nextLightningStrike = 0.0f;
    engine::Vec3 lightningTop{}, lightningBottom{};
    std::vector<engine::Object*> starRenderers;
    bool loaded = false;
    bool loadStarted = false;
    // The enemy's wall stands aside once per battle, however many nights it holds.
    bool wallMovedAside = false;
    // Bolts drawn so far this night (the storm's tests and benchmark read it).
    std::int32_t strikes = 0;

    // The wave rules, with this level's table and the run's kinds met.
    std::unique_ptr<EndlessWaves> waves;

private:
    struct Delayed {
        UnitType kind;
        float at;
    };
    struct DelayedStrike {
        float at;
    };
    void RunDelayed();
    void NightVisuals();
    void SetSkyAdd(engine::Color add);
    std::vector<Delayed> delayed_;
    std::vector<DelayedStrike> delayedStrikes_;
    float clock_ = 0.0f;
};

}  // namespace ardenfall
