#pragma once
// The catapult giant (ASHEN_GIANT): an archer in aiming, drawing and releasing, but its throw
// is one catapult animation on the body track, held at its start and scrubbed by the draw
// power (0.8 s at full draw), and its shot is a pooled "Stone" thrown at 1.25 times the draw.
// It is never stunned, walks past barricades and has a frame step of its own in place of the
// archer's. In a match timeline layer 0 stands for what the body track plays.
#include <cstdint>
#include <string>

#include "battle/kinds/archer/archer.h"

namespace ardenfall {

class AshenGiant : public Archer {
public:
    // The frozen throw reaches the release pose here (0.8 s).
    static constexpr std::int32_t RELEASE_TIME = 3276;
    // The stone leaves 0.5 s after the release.
    static constexpr std::int32_t THROW_EVENT = 2048;
    static constexpr float STONE_POWER = 1.25f;
    // Each upgrade level adds 1228/4096 (about 30 %) of the base damage.
    static constexpr std::int32_t DAMAGE_PER_LEVEL_Q12 = 1228;
    // The stone placement ahead of and above the figure's origin, unscaled (Q12).
    static constexpr std::int32_t HAND_AHEAD = 7635;
    static constexpr std::int32_t HAND_UP = 12180;

    AshenGiant() {
        type = Type::ASHEN_GIANT;
        prefabType = Type::ASHEN_GIANT;
        holdAnimation = "Ashen-Giant-Catapult-Stand";
    }

    // Set by a stone of a match throw that hurt nobody while no player steered the giant;
    // the AI moves the giant to a new spot and clears it.
    bool shouldChange = false;

    static void registerComponents();

    void Init(Team* team) override;
    void LateUpdateLogic() override;
    void PreventFromGoingPastBarricades() override {}
    void PushApart() override;
    void UpdateLogic() override;
    bool IsStunned() const override { return false; }
    void Stun(float, bool) override {}
    void Attack() override;
    bool ReleaseAttack() override;
    void UnDrawBow() override;
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    bool IsAttacking(bool checkIfCloseToFinishing) const override;
    bool CanRun() const override;
    void SetSlotsFromCampaignData(SkeletonAnimation*, bool) override {}
    void SetSlotsForSkinSelect(SkeletonGraphic*, Skin*, std::int32_t) override {}
    bool CanCheer() const override { return false; }
    std::int32_t GetAttackDamage() const override;
    void SpawnArrow() override;
    void UpdateAim() override;
    engine::Vec3 ArrowSpawnPosition(bool isDebug) const override;
    void PoseDrawAndAim(std::int32_t drawLayer) override;

    void PlayStandAnimation();
    void PlayRunAnimation();
    void StopAnimation();
    void AndRun() {}

    using Archer::IsAttacking;

private:
    // The end of what the body track plays, in Q12 (at least 1, so a timeline state lasts).
    std::int32_t BodyEnd() const;
    // Holds the frozen throw at the draw's point of it.
    void ScrubThrow();
    // The body's speed in 1/4096 units per second.
    std::int32_t BodySpeed() const;
};

// The kind's component, its AI and the steered giant's buttons.
void RegisterAshenGiantKind();

}  // namespace ardenfall
