#pragma once
// The gold workers' AI: picks a mine, walks to the spot the mine hands it, mines until the bag is
// full and carries the gold home. It fights only while its side is garrisoned or it has no mine.
// The miner kind does the mining, the bag and the drop-off itself.
#include "battle/ai/unit_ai.h"
#include "battle/kinds/mine.h"

namespace ardenfall {

class Miner;

class MinerAi : public UnitAi, public MineWorker {
public:
    explicit MinerAi(Unit* unit);

    Mine* currentMine = nullptr;
    bool _isReturningToBaseWithGold = false;
    // Off while a lesson holds the miner for the player: it stands instead of going to a mine.
    bool isAbleToMine = true;

    Mine* CurrentMine() const override { return currentMine; }

    // Replaces the base step entirely.
    void Update() override;
    // Keeps a mine it can still mine, else takes the nearest mine with gold, space and a free way;
    // a later mine in the list wins unless it is at least 1.2 times as far.
    void UpdateMineTarget();
    // An enemy barricade standing strictly between the miner and the mine in x.
    bool IsBarricadeBlocking(const Mine* mine) const;

    // A miner hit by an enemy miner fights back instead of falling back.
    bool NeedsToRunAway() override;
    // May run behind its own wall and never turns itself afterwards.
    void RunToPosition(AiPoint p, bool adjustYEarly, bool avoidStatue, bool autoFaceCorrectDirection) override;

    // The AI the miner's kind describes; none for a unit that is not a miner.
    static std::unique_ptr<Ai> Make(Unit& unit);

private:
    Miner* AsMiner() const;
};

}  // namespace ardenfall
