#pragma once
// The tournament's level kinds: a round against a personality, the super death match that
// pays both sides timed gold, and the sandbox (a saga battle without an end).
#include <cstdint>
#include <string>
#include <vector>

#include "battle/control/level.h"
#include "modes/saga/saga_level.h"
#include "modes/tournament/tournament_data.h"

namespace ardenfall {

class TournamentLevel : public Level {
public:
    static void registerComponents();

    GAME_TYPE GetGameType() const override { return GAME_TYPE::TOURNAMENT; }
    // Merges the opponent into the enemy side: the personality the loader handed over
    // (copied into the battle, then the hand-over is cleared so no later battle inherits
    // it), else one the level's own object carries.
    void LevelStart() override;
    virtual void Start();
};

class SuperDeathMatchLevel : public TournamentLevel {
public:
    using GoldGift = SagaLevel::GoldGift;
    std::vector<GoldGift> goldGifts;

    static void registerComponents();

    void FrameStep() override;
    void Start() override { TournamentLevel::Start(); }
};

class SandboxLevel : public SagaLevel {
public:
    static constexpr float kHoldBackSeconds = 20.0f;
    std::int32_t frame = 0;

    static void registerComponents();

    void FrameStep() override;
    // The sandbox is never won or lost; only leaving ends it.
    void UpdateWinCondition() override {}

private:
    void RoundTripStoredSnapshots();
};

void RegisterTournamentLevels();

}  // namespace ardenfall
