#pragma once
// A JSON snapshot of one side: gold, population, stance and timers, every unit with its
// health, position, status effects and animation layers, the build queue and the arrows in
// flight. Every key is optional; a missing key leaves the field as it was.
//
// The fields are listed once, in their fixed order, by each record's Visit: the JSON
// writer, the checked reader and the match state hash all walk that one list.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/core/fwd.h"
#include "engine/core/result.h"

namespace ardenfall {

struct SnapshotLimits {
    std::size_t maxTextBytes = 4u * 1024u * 1024u;
    std::size_t maxStringBytes = 128;
    std::size_t maxUnits = 1000;
    std::size_t maxArrows = 2000;
    std::size_t maxQueue = 200;
    // Unit ids at or above it are refused: a restored id moves the side's unit counter past
    // it, and the counter must keep room for the units still to come.
    std::int32_t maxUnitId = 1 << 30;
};

inline constexpr int kSnapshotLayers = 5;
inline constexpr int kSnapshotMinions = 6;

// One animation layer's state, or its queued follower (keys with the suffix "Next").
struct LayerSnapshot {
    std::optional<std::int32_t> statue;  // UnitStatus::UnitState
    std::optional<std::string> name;
    std::optional<std::int32_t> endTime;
    std::optional<bool> isLong;  // "long"
    std::optional<std::int32_t> eventTime;
    std::optional<bool> isAction;
    std::optional<float> timeScale;
    std::optional<std::int32_t> pos;
    std::optional<std::int32_t> time;  // "currntTime" of the state, "delayNext" of a follower

    // The nine keys of a layer, e.g. "statue1" .. "currntTime1" or "statueNext1" .. "delayNext1".
    using Keys = std::array<std::string, 9>;
    static const Keys& KeysOf(int layer, bool next);

    template <class V>
    void Visit(V& v, int layer, bool next) {
        const Keys& k = KeysOf(layer, next);
        v.Int(k[0], statue);
        v.Text(k[1], name);
        v.Int(k[2], endTime);
        v.Bool(k[3], isLong);
        v.Int(k[4], eventTime);
        v.Bool(k[5], isAction);
        v.Float(k[6], timeScale);
        v.Int(k[7], pos);
        v.Int(k[8], time);
    }
};

struct UnitSnapshot {
    std::optional<std::int32_t> type;
    std::optional<float> maxhealth, health;
    std::optional<std::int32_t> target;
    std::optional<float> x, y;
    std::optional<std::int32_t> id;
    std::array<LayerSnapshot, kSnapshotLayers> layers;
    std::array<LayerSnapshot, kSnapshotLayers> next;
    std::optional<float> lastDamagedTime, lastTimeDamagedATarget;  // integral
    std::optional<bool> isCapture;
    std::optional<std::int32_t> guardPoint;
    std::optional<float> burnStartTime, burnLastBurn, slowStartTime, freezeStartTime;  // integral
    std::optional<bool> hasBeenSlowed, canBeFrozenAndSlowed, hasBeenFrozen;
    std::optional<bool> unitSelected;
    std::optional<float> timeStunnedTill;
    std::optional<std::int32_t> forceX, forceY;  // Q12
    std::optional<bool> hasReleased;
    std::optional<float> drawPower;
    std::vector<std::int32_t> minions;  // "minion"0.. up to the first missing

    template <class V>
    void Visit(V& v) {
        v.Kind("type", type);
        v.Float("maxhealth", maxhealth);
        v.Float("health", health);
        v.Int("target", target);
        v.Float("x", x);
        v.Float("y", y);
        v.Int("id", id);
        for (int k = 0; k < kSnapshotLayers; ++k) {
            layers[static_cast<std::size_t>(k)].Visit(v, k, false);
            next[static_cast<std::size_t>(k)].Visit(v, k, true);
        }
        v.Integral("LastDamagedTime", lastDamagedTime);
        v.Integral("LastTimeDamagedATarget", lastTimeDamagedATarget);
        v.Bool("isCapture", isCapture);
        v.Int("guardPoint", guardPoint);
        v.Integral("BurnStartTime", burnStartTime);
        v.Integral("BurnLastBurn", burnLastBurn);
        v.Integral("SlowStartTime", slowStartTime);
        v.Integral("FreezeStartTime", freezeStartTime);
        v.Bool("HasBeenSlowed", hasBeenSlowed);
        v.Bool("canBeFrozenAndSlowed", canBeFrozenAndSlowed);
        v.Bool("hasBeenFrozen", hasBeenFrozen);
        v.Bool("UnitSelected", unitSelected);
        v.Float("TimeStunnedTill", timeStunnedTill);
        v.Int("ForceX", forceX);
        v.Int("ForceY", forceY);
        v.Bool("hasReleased", hasReleased);
        v.Float("DrawPower", drawPower);
        v.Ids("minion", minions, kSnapshotMinions);
    }
};

struct QueueSnapshot {
    std::optional<std::int32_t> type;
    std::optional<float> timeRemaining, buildTime;

    template <class V>
    void Visit(V& v) {
        v.Kind("type", type);
        v.Float("timeRemaining", timeRemaining);
        v.Float("buildTime", buildTime);
    }
};

struct ArrowSnapshot {
    std::optional<std::int32_t> type;  // the shooter's kind
    std::optional<std::int32_t> unit;  // the shooter's id
    std::optional<float> x, y, launchY, velocityX, velocityY, damage;
    std::optional<bool> hasStopped, isRebouned;

    template <class V>
    void Visit(V& v) {
        v.Kind("type", type);
        v.Int("unit", unit);
        v.Float("x", x);
        v.Float("y", y);
        v.Float("launchY", launchY);
        v.Float("velocityX", velocityX);
        v.Float("velocityY", velocityY);
        v.Float("damage", damage);
        v.Bool("HasStopped", hasStopped);
        v.Bool("isRebouned", isRebouned);
    }
};

struct TeamSnapshot {
    std::optional<std::int32_t> state;  // Team::Stance
    std::optional<std::int32_t> gold, pop, militaryPopulation;
    std::optional<float> lastProjectileLaunchTime, timeOfStanceChange, lastTeamDamagedTime, lastTeamAgroedTime,
        lastPosition;
    std::optional<float> lastFormationUpdate, nextFormationUpdateDelay;
    std::optional<float> lastAttackX, averageMilitaryPositionX;  // integral
    std::optional<std::int32_t> unitSelected;                     // a unit id
    std::optional<std::vector<UnitSnapshot>> units;
    std::optional<std::vector<QueueSnapshot>> buildQueue;
    std::optional<std::vector<ArrowSnapshot>> arrows;

    template <class V>
    void Visit(V& v) {
        v.Int("State", state);
        v.Int("Gold", gold);
        v.Int("Pop", pop);
        v.Int("militaryPopulation", militaryPopulation);
        v.Float("lastProjectileLaunchTime", lastProjectileLaunchTime);
        v.Float("timeOfStanceChange", timeOfStanceChange);
        v.Float("lastTeamDamagedTime", lastTeamDamagedTime);
        v.Float("lastTeamAgroedTime", lastTeamAgroedTime);
        v.Float("lastPosition", lastPosition);
        v.Float("LastFormationUpdate", lastFormationUpdate);
        v.Float("NextFormationUpdateDelay", nextFormationUpdateDelay);
        v.Integral("LastAttackX", lastAttackX);
        v.Integral("AverageMilitaryPositionX", averageMilitaryPositionX);
        v.Int("UnitSelected", unitSelected);
        v.Array("units", units);
        v.Array("buildQueue", buildQueue);
        v.Array("arrows", arrows);
    }

    // The side as it stands.
    static TeamSnapshot Capture(const Team& team);
    // The same into an earlier capture, reusing its lists and texts: a match captures both
    // sides every frame.
    static void CaptureInto(const Team& team, TeamSnapshot& into);
    // The JSON text, keys in the fixed order.
    std::string ToText() const;
    void AppendText(std::string& out) const;
    // Checked reading: a text that is not JSON, a value of the wrong type or range, an unknown
    // kind, an oversized list, a unit id beyond the limit, or a mage's minion that is not an
    // earlier minion of the same list rejects the whole snapshot.
    static engine::Result<TeamSnapshot> FromText(std::string_view text, const SnapshotLimits& limits = {});
    static engine::Result<TeamSnapshot> FromJson(const nlohmann::json& object, const SnapshotLimits& limits = {});
};

}  // namespace ardenfall
