#pragma once
// The economy spells: the miners' gold rush and the training haste hold only their factors
// while they live (the miner and the side's build-queue step read them); raise gold puts a new
// mine on the side's half of the field, which stays after the spell, and the mine grows out of
// the ground with a MineRiseAnimation.
#include <cstdint>
#include <functional>
#include <string>

#include "battle/core/spells/spell.h"
#include "battle/kinds/miner/miner.h"
#include "battle/kinds/spells/cast_step.h"
#include "engine/core/component.h"
#include "engine/core/vec3.h"
#include "engine/render/vec2.h"

namespace ardenfall {

class Mine;

class MinerGoldRush : public Spell, public MinerHustle {
public:
    MinerGoldRush() {
        miningSpeedIncrease = 1.0f;
        miningBagCapacityIncrease = 1.0f;
    }

    float Cooldown() const override;
    void start() override;
    // Not while garrisoned, and only with a living miner of team player 1.
    bool AiShouldCast(Team* side) const override;

    static void registerComponents();
};

class TrainingHaste : public Spell {
public:
    float Cooldown() const override;
    void start() override;

    static void registerComponents();
};

class RaiseGold : public CastStep {
public:
    float maxDistanceFromBase = 15.0f;
    float _minDistanceFromOtherGoldMines = 0.4f;
    engine::Vec2 _boundingBoxOfStatue{3.0f, 2.0f};
    float minDistanceFromBase = 3.0f;
    engine::Vec3 _position{};
    std::string sound;

    // How many candidates a cast draws at most before it takes the last one.
    static constexpr int kDraws = 31;

    // The battle's mine maker (its controller's Mines::CreateMine); unset: no battle to
    // raise a mine in, so no candidate is valid and no mine is made.
    using MineMaker = std::function<void(engine::Vec3 position, std::function<void(Mine*)> made)>;
    static inline MineMaker createMine;

    engine::Vec3 DetermineGoldPosition();
    engine::Vec3 GenerateCandidatePosition();
    bool IsValidPosition(engine::Vec3 candidate) const;
    void CreateGold();
    // Does nothing: kept for the delayed call the cast schedules.
    void SmokeEffect() {}

    static void registerComponents();

protected:
    void Cast() override;
};

// Lets a freshly raised mine grow out of the ground, then removes itself. Only a picture: it
// runs on the engine's late step in a match too.
class MineRiseAnimation : public engine::Component {
public:
    Mine* _mine = nullptr;
    float animationLength = 2.0f;
    float shakeFrequency = 40.0f;
    float shakeAmplitude = 0.08f;
    float _t = 0.0f;
    float _originalRockScale = 1.0f;

    void awake() override;
    void start() override;
    void lateUpdate() override;

    static void registerComponents();

private:
    void Step();
    engine::Object* Rocks() const;
    bool done_ = false;
};

void RegisterGoldSpells();

}  // namespace ardenfall
