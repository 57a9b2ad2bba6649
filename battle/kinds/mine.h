#pragma once
// A gold mine: the gold left, the pile that shrinks with it, and the two digging spots it hands
// to miners. Every quantity that decides a battle is an integer or fixed point.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec3.h"

namespace ardenfall {

class Mine;
class Miner;

// What a mine asks of a miner's AI: the mine it works at. The miner AI implements it; a miner
// whose AI does not is taken to work no mine, so it loses its spot.
class MineWorker {
public:
    virtual ~MineWorker() = default;
    virtual Mine* CurrentMine() const = 0;
};

class Mine : public engine::Component {
public:
    static constexpr std::int32_t MAX_MINERS_PER_MINE = 2;
    static constexpr float MINING_OFFSET = 1.0f;

    std::int32_t gold = 2500;
    engine::Object* goldToScale = nullptr;  // the pile scaled with the gold left

    void awake() override;
    void start() override;

    // The miners holding a spot, in the order they were admitted.
    std::vector<Miner*> Miners() const;
    bool HasStarted() const { return started; }

    void ScaleGold();
    bool HasSpaceForMiner(Miner* miner);
    bool MinerAlreadyHasSpot(const Miner* miner) const;
    bool ReserveSpotForMiner(Miner* miner);
    // The first admitted miner digs on its own castle's side of the mine, every other one
    // (also one not listed) on the far side.
    engine::Vec3 GetMiningSpotForMiner(const Miner* miner) const;
    void RelinquishSpotForMiner(Miner* miner);
    // Drops the miners that are gone, dead, without a miner AI or working another mine.
    void UpdateMiners();
    // Sets the gold; the pile keeps its size.
    void SetGold(std::int32_t amount) { gold = amount; }
    // Takes at most the gold left and switches the mine off when it is empty. A negative amount
    // gives gold back, but never into a mine that has been switched off: an empty mine stays
    // empty and out of the miners' choice.
    std::int32_t ExtractGold(std::int32_t amount);
    // gold / starting gold truncated to the 1/4096 grid; 0 for a mine that started empty.
    float GoalScale() const;
    bool HasGold() const { return gold > 0; }

    std::int32_t StartingGold() const { return _startingGold; }

    static void registerComponents();

private:
    struct Spot {
        Miner* miner;
        std::shared_ptr<bool> alive;
    };
    // gold · 2^24 / (starting gold · 4096), 0 for a mine that started empty.
    std::int64_t GoldRatio() const;

    std::int32_t _startingGold = 0;
    float _startingScale = 0.0f;
    bool started = false;
    std::vector<Spot> miners;
};

// The battle's mines, in the order the battle laid them out: the list miners take their gold
// from. The battle installs its list; until it does, and after InstallBattleMines(nullptr),
// there are none. The list must outlive its installation.
const std::vector<Mine*>& BattleMines();
void InstallBattleMines(const std::vector<Mine*>* mines);

}  // namespace ardenfall
