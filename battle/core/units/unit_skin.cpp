// What a unit costs, which skin it wears and what its skeleton shows in its five
// equipment slots; and the arms-only run animation its block lays over running.
#include <cmath>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit.h"

namespace ardenfall {

namespace {

// Converts to fixed point in which 4096 stands for 1.0, so 10.0 becomes 40960. The discounts below
// multiply before they divide, which keeps their fractions.
std::int64_t Fix64(float v) { return FixedPoint::DoubleToFix64(v); }

const UnitLockData* Table(UnitType type) { return UnitLockData::GetUnitConfData(type); }

}  // namespace

// ---------------------------------------------------------------- cost

std::int32_t Unit::cost() const {
    const UnitLockData* d = Table(type);
    // A type without a row in the table counts as 0 instead of failing; buildTime and population
    // keep the same rule.
    return d ? d->buildMinenum : 0;
}

std::int32_t Unit::buildTime() const {
    const UnitLockData* d = Table(type);
    return d ? d->buildTime : 0;
}

std::int32_t Unit::population() const {
    const UnitLockData* d = Table(type);
    return d ? d->pupolationnum : 0;
}

// Works in two ways: a match uses integers only and at most the skin discount, while outside a
// match float factors are chained and truncated once at the end.
std::int32_t Unit::GetCost(bool isOwnedByUser, std::int32_t /*teamid*/) const {
    const std::int32_t c = cost();
    if (MatchManager::instance().isOnMatch) {
        const Skin* skin = GetCurrentSkin();
        // Integer division rounds down: a cost of 75 gives 6750 / 100 = 67.
        if (MatchManager::instance().CanUseSkin(1, 1) && skin && skin->hasBuildCostDecrease) return c * 90 / 100;
        return c;
    }
    float x = static_cast<float>(c);
    // The skin's discount is applied first, then the avatar's. With both, 75 becomes 67.5 and then
    // 50.625, and the final truncation returns 50.
    if (isOwnedByUser) x = AdjustCostForTournamentModeAvatar(AdjustCostForLeafSkin(x));
    if (Battle* gc = Battle::Controlled()) {
        if (isOwnedByUser && gc->FriendlyTeam) {
            x *= gc->FriendlyTeam->CostModifierForUnit(type);
        } else if (gc->EnemyTeam) {
            x *= gc->EnemyTeam->CostModifierForUnit(type);
        }
    }
    const double scaled = static_cast<double>(x) * 4096.0;
    // Infinity or NaN has no integer value, so it is caught before the conversion and costs 0.
    if (!std::isfinite(scaled)) return 0;
    return static_cast<std::int32_t>(FixedPoint::TruncToInt64(scaled) / 4096);
}

float Unit::AdjustCostForLeafSkin(float c) const {
    const Skin* skin = GetCurrentSkin();
    if (!skin || !skin->hasBuildCostDecrease) return c;
    return static_cast<float>(static_cast<double>(Fix64(c) * 9 / 10) / 4096.0);
}

// All three conditions must hold: tournament mode, a GIANT unit and a GIANT avatar. The price then
// falls to three quarters, so 100 becomes 75.
float Unit::AdjustCostForTournamentModeAvatar(float c) const {
    if (!Hooks().IsInTournamentMode() || type != Type::GIANT || Hooks().TournamentAvatar() != AvatarType::GIANT)
        return c;
    return static_cast<float>(static_cast<double>(Fix64(c) * 3 / 4) / 4096.0);
}

// ---------------------------------------------------------------- skin

Skin* Unit::GetCurrentSkin() const {
    // A skin given through SetSkin wins over every lookup below, in a match or outside one.
    if (currentSkin) return currentSkin;
    BattleHooks& hooks = Hooks();
    if (MatchManager::instance().isOnMatch) {
        // A unit without a team asks with direction 0.
        const SkinChoice choice =
            MatchManager::instance().GetCurrentSkin(prefabType, team ? team->direction : 0, teamPlayerId);
        return hooks.SkinOfChoice(prefabType, choice);
    }
    Battle* gc = Battle::Controlled();
    // Outside a match the enemy team gets the empty skin; a unit with no team, or with no
    // controlled battle, falls through to the current skin of its prefab type.
    if (gc && team && team == gc->EnemyTeam) return hooks.EmptySkin();
    return hooks.CurrentSkin(prefabType);
}

void Unit::SetSkin(Skin* skinToSet, std::int32_t overrideLevel) {
    // Stored before the early returns, so the choice holds even if no skeleton exists yet. Passing
    // null removes the override and returns GetCurrentSkin to its lookups.
    currentSkin = skinToSet;
    skinLevelOverride = overrideLevel;
    if (!skinToSet || skinToSet == Hooks().EmptySkin()) return;
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton()) return;
    Battle* gc = Battle::Controlled();
    SetSlotsFromCampaignData(skeletonAnimation, gc && team && team == gc->FriendlyTeam);
}

// ---------------------------------------------------------------- slots

void Unit::SetSlots(SkeletonRenderer* s) {
    SetSlot(s, SLOT_ARROW, slot_arrow1);
    SetSlot(s, SLOT_HELMET, slot_helm);
    SetSlot(s, SLOT_WEAPON, slot_weapon);
    SetSlot(s, SLOT_BAG, slot_bag);
    SetSlot(s, SLOT_QUIVER, slot_quiver);
}

// Fills the same five slots as SetSlots, but from the argument; the unit's own slot names stay
// unchanged.
void Unit::SetCustomSlots(SkeletonRenderer* s, const UnitOverrides& unitOverrides) {
    SetSlot(s, SLOT_ARROW, unitOverrides.slot_arrow);
    SetSlot(s, SLOT_HELMET, unitOverrides.slot_helm);
    SetSlot(s, SLOT_WEAPON, unitOverrides.slot_weapon);
    SetSlot(s, SLOT_BAG, unitOverrides.slot_bag);
    SetSlot(s, SLOT_QUIVER, unitOverrides.slot_quiver);
}

void Unit::SetSlot(SkeletonRenderer* s, const std::string& slot, const std::string& attachment) {
    // An empty name means "leave this slot alone", not "take the item off".
    if (attachment.empty() || !s || !s->hasSkeleton()) return;
    // An unknown slot or attachment leaves the slot as it was.
    s->skeleton().setAttachment(slot, attachment);
}

void Unit::SetSlot(SkeletonGraphic* s, const std::string& slot, const std::string& attachment) {
    if (attachment.empty() || !s || !s->hasSkeleton()) return;
    s->skeleton().setAttachment(slot, attachment);
}

// Clears only the stored names and keeps slot_bag. The skeleton is not touched, and since SetSlot
// skips empty names, a later SetSlots will not remove what is already shown.
void Unit::ResetUpgradeSlots() {
    slot_helm.clear();
    slot_weapon.clear();
    slot_arrow1.clear();
    slot_quiver.clear();
}

// ---------------------------------------------------------------- arms-only run

void Unit::CreateRunWithArmsAnimation() {
    if (!skeletonAnimation || !skeletonAnimation->hasSkeleton() || runAnimations.empty()) return;
    const platform::SkeletonData& data = skeletonAnimation->skeleton().data();
    std::shared_ptr<const platform::Animation> run;
    for (const auto& a : data.animations) {
        // Only the first run animation serves as the source; without a clip of that name nothing
        // is created.
        if (a && a->name == runAnimations.front()) {
            run = a;
            break;
        }
    }
    if (!run) return;
    // A case-sensitive substring test: "forearm" passes, "Arm" does not. The range check also
    // rejects timelines with no valid bone.
    auto isArm = [&data](int bone) {
        return bone >= 0 && static_cast<std::size_t>(bone) < data.bones.size() &&
               data.bones[static_cast<std::size_t>(bone)].name.find("arm") != std::string::npos;
    };
    auto arms = std::make_shared<platform::Animation>();
    arms->name = "RunWithOnlyArms";
    // The full run length is kept so that the copied arm keys hold their place in the cycle.
    arms->duration = run->duration;
    for (const auto& t : run->rotates)
        if (isArm(t.bone)) arms->rotates.push_back(t);
    for (const auto& t : run->translates)
        if (isArm(t.bone)) arms->translates.push_back(t);
    for (const auto& t : run->scales)
        if (isArm(t.bone)) arms->scales.push_back(t);
    // The clip member shares ownership and keeps the raw pointer set next to it valid, so the two
    // must change together.
    basicRunWithOnlyArmsClip = arms;
    basicRunWithOnlyArms = arms.get();
}

}  // namespace ardenfall
