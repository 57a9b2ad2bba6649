#pragma once
// The co-operative endless night online: two devices share the friendly side (team players
// 1 and 2) and hold the statue through night after night of undead. The night cycle is the
// endless level's, but its clock, its draws and its delays all come from the match, and its
// steps run inside the logic frames, so both devices take the same step at the same frame.
// A won night counts and the next one begins at once; nothing of it is saved.
#include <cstdint>
#include <string>
#include <vector>

#include "modes/endless/endless_ghouls.h"

namespace ardenfall {

class MatchDeadless : public EndlessGhouls {
public:
    // What both devices must agree on, in the order it happened (the co-op driver prints it).
    struct Event {
        enum class Kind { Rating, Spawn, Lightning, NightWon, PartnerLeft, WallMoved };
        Kind kind;
        std::int32_t frame;  // the logic frame
        std::int32_t a = 0;  // rating / unit kind / match time of the bolt / nights won / wall x in 1/4096
        std::int32_t b = 0;  // night / x in 1/4096 / top x in 1/4096
        std::int32_t c = 0;  //       / y in 1/4096 /
    };

    // The messages the level shows before the match starts.
    static constexpr const char* kNetworkGoBack = "网络问题,正在退出...";
    static constexpr const char* kOtherCancelled = "对方匹配出现问题,正在退出...";
    static constexpr const char* kPartnerLeft = "你的队友已经离开,他的部队由你指挥";

    // The "MatchDeadless" component; idempotent.
    static void registerComponents();
    // The running co-operative level, or null.
    static MatchDeadless* Current();

    GAME_TYPE GetGameType() const override { return GAME_TYPE::MATCH; }
    Unit* RiserSpawn(Team* team, bool insideFriendlyArmy, Unit* unitToSpawnAround, bool includePopulation,
                     std::int32_t id) override;
    void update() override;
    // The steps run in logic frames only (LogicFrame); what is left is the base level's.
    void FrameStep() override;
    std::int32_t GetWaveRating(std::int32_t day) override;
    void loadStart() override;
    void LightningUpdate() override;
    void LightningMultipleStrikes() override;
    void Night() override;
    void Win() override;
    void SpawnWave(float timeToSpawnOver, float delay, bool isNight) override;
    void Transition(State next) override;

    // One logic frame of the match: both clocks advance by the frame time, the current step
    // runs, then the lightning (not at sunrise).
    void LogicFrame();
    // The relay stalled: reconnect when this device is offline, else check the room.
    void CheckUser();
    // The partner has gone for good: its units are this player's from now on, the undead
    // side is left as it is, and this device plays the night on alone.
    void PartnerLeft();

    // The clocks in 1/4096 s; the setters keep the endless level's seconds in step.
    std::int32_t TimeElapsed() const { return timeElapsedInt; }
    void TimeElapsed(std::int32_t value);
    std::int32_t TimeInState() const { return timeInStateInt; }
    void TimeInState(std::int32_t value);

    std::int32_t frame = 0;
    std::int32_t lastMaxFrame = 0;
    std::int32_t timeElapsedInt = 0;
    std::int32_t timeInStateInt = 0;
    float timeElapsed = 0.0f;
    std::int32_t Wave = 0;
    // The match time of the next bolt in 1/4096 s (0: not scheduled yet).
    std::int32_t nextLightningStrikeInt = 0;
    std::vector<Event> events;

private:
    void WaitForStart();
    void LeaveForLobby(const char* tip);
    void Record(Event e);
    bool leaving_ = false;
    bool playedOnline_ = false;
    bool partnerGone_ = false;
};

// The kinds of undead the co-operative run has met: the room owner's published run when the
// match has one (so that both devices draw from the same list), else this profile's.
std::vector<UnitType> CoopUnitsSeen();

// The wave rating in integers: night 0 from 50 to 79, night 1 from 65 to 94, later nights 80
// to 250 by the day and one draw. `r` is the first draw (0..8191), `pick` the second (0..122879).
std::int32_t CoopWaveRating(std::int32_t day, std::int32_t r, std::int32_t pick);

}  // namespace ardenfall
