#pragma once
// The endless-ghouls run's unit records, which the co-operative online run keeps in the
// player's profile as well: the surviving units and the undead kinds already met. The
// controller opens and closes runs, keeps the kinds met and reports a new best.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/battle_hooks.h"
#include "battle/core/units/unit_type.h"

namespace ardenfall {

struct EndlessGhoulsController {
    // Parallel arrays: a surviving unit, its lost health and its owner (player 1 or 2).
    struct Units {
        std::vector<UnitType> units;
        std::vector<float> healthLoss;
        std::vector<std::int32_t> playerids;
        bool operator==(const Units&) const = default;
    };
    struct UnitsSeen {
        std::vector<UnitType> units;
        bool operator==(const UnitsSeen&) const = default;
    };

    // Stored texts: {"units":[…],"healthLoss":[…],"playerids":[…]} and {"units":[…]}, kinds
    // as integers. A text that does not read (or holds a kind we do not know) is none.
    static std::string ToJson(const Units& record);
    static std::string ToJson(const UnitsSeen& record);
    static std::optional<Units> UnitsFromJson(const std::string& text);
    static std::optional<UnitsSeen> UnitsSeenFromJson(const std::string& text);

    // Appends the kind to the run's kinds met, once.
    static void SeenUnit(UnitType kind);
    // The endless mode's upgrades are campaign slot 11.
    static void SwitchToEndlessGhoulsMode();
    // Closes the last run (its length, a new best) and opens a fresh one at night 0 with an
    // empty slot 11; one commit.
    static void StartNewEndlessGhoulsCampaign(Difficulty difficulty);
    static void SaveDaysSurvivedInLastRun();
    static void CleanUpDataFromLastRun();
    // A lost run; the reset is StartNewEndlessGhoulsCampaign's.
    static void Finish() {}

    // The eight kinds the alert screen introduces once per run.
    static const std::vector<UnitType>& WatchedKinds();

    // A new best of at least 5 nights at NORMAL: the game puts it in the online profile's
    // ranking record and queues the ranking change. Unset (tests, tools): nothing is sent.
    static inline std::function<void(std::int32_t bestDays)> reportBestDays;
};

}  // namespace ardenfall
