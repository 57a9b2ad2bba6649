#pragma once
// How a night of the endless mode is rated, which undead kinds it brings, how the rating is
// spent on units, how they are spread over the first half of the night and how much
// stronger the undead grow each night. Every number is drawn from one source (the match's
// random source in a battle), in a fixed order, so every device builds the same wave.
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/core/battle_hooks.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

class EndlessWaves {
public:
    // One row of the level's wave table: `value` is the rating cost of one unit of the kind;
    // the last two are carried by the data and read by no step.
    struct WaveUnit {
        UnitType unitType = UnitType::ZOMBIE;
        std::int32_t value = 0;
        std::int32_t levelBeforeCanBeSeen = 0;
        std::int32_t maxNumber = 0;
        bool operator==(const WaveUnit&) const = default;
    };
    // The source of every draw: [min, max) floats and integers.
    class Draws {
    public:
        virtual ~Draws() = default;
        virtual float Range(float min, float max) = 0;
        virtual std::int32_t Range(std::int32_t min, std::int32_t max) = 0;
    };
    // One undead of the wave and when it comes, in seconds after the spread starts (offline)
    // or in 1/4096 s (in a match).
    struct Scheduled {
        UnitType kind = UnitType::ZOMBIE;
        float delay = 0.0f;
        std::int32_t matchDelay = 0;
        bool operator==(const Scheduled&) const = default;
    };

    static const std::vector<UnitType>& ThreeKindPool();
    static const std::vector<UnitType>& FourKindPool();
    static const std::vector<UnitType>& FiveKindPool();
    static const std::vector<UnitType>& SixKindPool();
    static const std::vector<UnitType>& EightKindPool();
    static const std::vector<UnitType>& LeaderPair();

    explicit EndlessWaves(Draws& draws) : draws_(&draws) {}
    virtual ~EndlessWaves() = default;

    virtual std::int32_t GetWaveRating(std::int32_t day);
    // The night's kinds by its number, then BuildWave. Reads the kinds met from `seen`.
    std::vector<UnitType> StandardWave(std::int32_t rating, std::int32_t day);
    virtual std::vector<UnitType> PickUnseen(const std::vector<UnitType>& kinds);
    virtual std::vector<UnitType> PickN(const std::vector<UnitType>& kinds, std::int32_t n);
    std::vector<UnitType> BuildWave(std::int32_t rating, const std::vector<UnitType>& kinds,
                                    bool shouldThrowInAFewGhouls);
    std::vector<const WaveUnit*> GetWaveUnitsFromTypes(const std::vector<UnitType>& kinds) const;
    // Groups of consecutive entries; `inMatch` walks even positions and times in 1/4096 s.
    std::vector<Scheduled> SpreadWave(const std::vector<UnitType>& wave, float timeToSpawnOver, float delay,
                                      bool inMatch);

    // The undead's health and damage multiplier at the night.
    float GetScalingFactor(std::int32_t day, Difficulty difficulty) const;
    // NORMAL 1, HARD 1.15, INSANE 1.3; any other value throws std::out_of_range.
    static float DifficultyToModifier(Difficulty difficulty);

    std::vector<WaveUnit> waveUnits;
    std::int32_t numberOfNoScalingLevelsAtStart = 0;
    float scalingFactor = 1.5f;
    // The run's kinds met; BuildWave adds the given kinds and tells `onSeen` of each.
    std::vector<UnitType> seen;
    std::function<void(UnitType)> onSeen;

protected:
    Draws& draws() { return *draws_; }

private:
    Draws* draws_;
};

}  // namespace ardenfall
