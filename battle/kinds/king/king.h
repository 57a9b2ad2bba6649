#pragma once
// The king: on a tower level it holds its side's tower with a guard, is never stunned, takes
// a pose that follows the battle lines around the tower, turns its guards on whoever hurts it
// and gives the tower up when it dies. Without a tower it fights as any unit, unstunnable.
#include <optional>

#include "battle/core/fwd.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

class King : public Unit {
public:
    // The pose the king takes by the lines around its tower.
    enum class Pose { None, Block, Defend, DefendStanding, Attack };

    King() { type = Type::KING; prefabType = Type::KING; }

    static void registerComponents();

    // The last looped pose it started.
    TrackEntry* entry1 = nullptr;

    // The poses the lines call for, in the order they are taken in one step (at most two).
    struct Poses {
        Pose first = Pose::None;
        Pose second = Pose::None;
    };
    // x of the tower and the four lines (own players 1 and 2, enemy players 1 and 2), d the
    // side's direction; all in 1/4096 units.
    static Poses PosesFor(std::int64_t towerX, std::int32_t d, std::int64_t own1, std::int64_t own2,
                          std::int64_t enemy1, std::int64_t enemy2);

    Tower* SideTower() const;

    // --- the unit's overrides ---
    void Init(Team* team) override;
    void UpdateLogic() override;
    void Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                bool canApplyDamageToback) override;
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    // A king is never stunned.
    void Stun(float t, bool shouldFall) override {}

private:
    void TakePose(Pose pose, const std::string& currentBefore);
};

}  // namespace ardenfall
