#pragma once
// The elementals. Two (or four) basic elementals of one player walk to each other and turn
// into one advanced elemental; the merge pays for itself when the partners meet, so a merge
// that cannot be paid ends with every partner free again and nothing spent.
//
// The merge runs in the unit's frame logic: every frame offline, every logic frame in a
// match, with the meeting distance and the payment tested on the 1/4096 grid.
#include <cstdint>
#include <string_view>
#include <vector>

#include "battle/core/units/unit.h"

namespace ardenfall {

class Element : public Unit {
public:
    // Partners meet once every one of them is at most this far away (1/4096 units, 0.3).
    static constexpr std::int64_t kMeetDistance = 1228;
    // Facing follows the run only while moving at least this fast (1/4096 units per second)...
    static constexpr std::int64_t kFacingSpeed = 820;
    // ...and under this long after the last run command (1/4096 s).
    static constexpr std::int64_t kFacingRunWindow = 2048;

    std::vector<Unit*> fitUnits;  // the merge under way (four slots, this one included); empty when none
    Type fitTargetType = Type::NONE;  // what the merge makes; NONE for the partners that simply vanish
    bool isFitting = false;  // a merge is under way
    std::int32_t dir = 1;  // extra facing sign of the artwork
    float scale = 0.75f;  // size relative to the artwork
    bool contiuneFit = true;  // false only while the elemental is being killed in battle

    static void registerComponents();

    // True while the element is not already merging.
    bool CanFit() const override { return fitUnits.empty(); }
    // Stores the merge list and target kind; the element's own logic performs the merge.
    void StartFitWith(const std::vector<Unit*>& units, Type targetType) override;
    bool ScalesFigureHolder() const override { return true; }

    // The current skin is an element skin named `name` ("ballon", "lava", "dragon").
    bool WearsSkin(std::string_view name) const;
    // The gold and population the merge into `kind` costs: the unit table's record, or the
    // game's own price for a merged kind the table does not list.
    static std::int32_t MergeCost(Type kind);
    static std::int32_t MergePopulation(Type kind);

    // The partner this elemental walks to: the one in slot 0, or in slot 1 for the elemental in
    // slot 0. Null when not merging or that slot is empty.
    Unit* FitPartner() const;
    // Gives up the merge under way (the partners notice at their own next step).
    void AbandonFit();

    // --- what the unit base asks
    void UpdateBattleFieldScale() override;
    void Init(Team* team) override;
    void UpdateLogic() override;
    void SetRenderLayer() override;
    void DirectionFacingUpdate() override;
    void Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) override;
    void SetSlotsFromCampaignData(SkeletonAnimation* skeletonAnimation, bool shouldUseCampaignUpgradeLevel) override;

protected:
    // One merge step after the unit's own frame logic; true when this elemental left the field.
    bool UpdateFit();

private:
    // The life of each partner when the merge started: a pooled partner handed out again
    // is not the partner any more.
    std::vector<std::uint32_t> fitLives;
    // Every partner has met: pays and makes the merged kind, or frees every partner when
    // the gold is short.
    void SettleFit();
};

}  // namespace ardenfall
