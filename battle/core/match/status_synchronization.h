#pragma once
// The system's text compression (gzip of the UTF-8 bytes, carried as Base64) for replays
// and snapshots, and the rebuilding of a side from a snapshot (the sandbox level applies
// two stored ones), with a collector for snapshots that arrive in parts.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/core/fwd.h"
#include "battle/core/match/team_snapshot.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/result.h"
#include "platform/fwd.h"

namespace ardenfall {

class StatusSynchronization {
public:
    // The running battle's (Battle::Current()).
    static StatusSynchronization& instance();

    bool isWaitSync = false;
    bool isShouldSync = false;
    bool isShouldSendInfo = false;
    std::int32_t getTeamMsgLength1 = 0;
    std::int32_t getTeamMsgLength2 = 0;
    std::int32_t msgCount1 = 0;
    std::int32_t msgCount2 = 0;
    std::vector<std::string> getTeamMsg1;
    std::vector<std::string> getTeamMsg2;
    std::int32_t useFrame = 0;

    // Bounds on snapshots from other devices (SnapshotLimitsFromSettings), for every battle.
    static inline SnapshotLimits limits;

    // "" for "". Base64 (standard alphabet, padded, one line) of the gzip of the text.
    static std::string GZipCompressString(std::string_view text);
    // "" for "". Text that is not Base64, bytes that are not gzip, a result beyond the
    // decompression cap or one that is not UTF-8 is an error.
    static engine::Result<std::string> GZipDecompressString(std::string_view text);
    static engine::Result<std::string> GetStringByString(std::string_view text) { return GZipDecompressString(text); }
    // The gzip steps alone.
    static std::string Compress(std::string_view bytes);
    static engine::Result<std::string> Decompress(std::string_view bytes);

    // The snapshot of the friendly side (team id 1) or the enemy side (any other id).
    engine::Result<std::string> GetMatchInfo(std::int32_t teamId) const;
    // The same, compressed to text as a snapshot is sent.
    engine::Result<std::string> GetPackedMatchInfo(std::int32_t teamId) const;
    // The side snapshot kept in the preferences store under `key` ("t1", "t2"), "" when
    // there is none. A text that does not read as a side snapshot is kept aside under
    // key + "_broken" (then "_broken1" .. when that holds another text), logged, and the
    // key goes back to its default, empty: the side then stays as it is.
    std::string StoredSnapshot(platform::PreferencesStore& prefs, const std::string& key) const;
    // Applies a snapshot text to the friendly side (team id 1) or the enemy side. A text that
    // does not read is rejected with the error and nothing changes.
    engine::Status SetMatchInfo(std::string_view snapshot, std::int32_t teamId);
    engine::Status SetMatchInfo(const TeamSnapshot& snapshot, std::int32_t teamId);
    // Rebuilds the side's units from their snapshots; selectedId names team player 1's unit.
    // The unit id counter ends past every restored id.
    void SetUnitInfo(const std::vector<UnitSnapshot>& units, Team& team, std::int32_t selectedId);
    // Collects one part of a snapshot sent in parts ("...|statussync|side|index|count|frame|text")
    // while isWaitSync holds. A part that does not fit the announced count, or repeats one
    // already held, is dropped with a log line.
    void GetMsg(std::string_view text);

    // How a side makes a unit and an arrow for a snapshot; the defaults build through the side
    // (no population cost, team player 1) and take an arrow from the effect pool.
    std::function<Unit*(Team&, UnitType)> buildUnit;
    std::function<Arrow*(Team&, const ArrowSnapshot&, Unit* shooter)> makeArrow;
    // Appends the rebuilt minions to a rebuilt mage's own; the mage kind installs it for the
    // game (without it a rebuilt mage has none).
    static inline std::function<void(Unit& mage, const std::vector<Unit*>& minions)> giveMinions;
    // Plays a rebuilt layer's animation on the unit's figure track: name, looping, time scale
    // and track time in seconds; an empty name clears the track. The default poses the figure
    // at that time at once (no mix from what it showed before).
    using PlayTrack = std::function<void(Unit&, int track, const std::string& name, bool loop, float timeScale, float time)>;
    // Queues a rebuilt layer's follower after `delay` seconds. The default queues it on the
    // figure offline only: in a match the timeline hands over and the unit's upkeep plays the
    // follower, since a figure hands over by the rendered frames' clock.
    using QueueTrack = std::function<void(Unit&, int track, const std::string& name, bool loop, float delay)>;
    static void PlayOnFigure(Unit& unit, int track, const std::string& name, bool loop, float timeScale, float time);
    static void QueueOnFigure(Unit& unit, int track, const std::string& name, bool loop, float delay);
    PlayTrack playTrack = PlayOnFigure;
    QueueTrack queueTrack = QueueOnFigure;

    // Empty collector and default hooks (between tests).
    static void Reset();

private:
    friend class Battle;
    StatusSynchronization() = default;
    StatusSynchronization(const StatusSynchronization&) = default;
    StatusSynchronization& operator=(const StatusSynchronization&) = default;
    std::vector<bool> gotPart1_, gotPart2_;
};

}  // namespace ardenfall
