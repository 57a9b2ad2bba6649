/*
 * Takes an elemental from its start of life through a merge to its replacement by the merged unit.
 * StartFitWith records the partners, UpdateLogic runs UpdateFit after the base step, and UpdateFit
 * calls SettleFit once the partners are close enough. Partners must hold the same list in the same
 * order, because UpdateFit compares the lists. SettleFit acts for the whole group and clears every
 * partner's list, so the first one to reach it settles the merge and the others find nothing left
 * to do. The remaining methods keep facing, scale, layer and slots in line with the unit.
 */
#include "battle/kinds/element/element.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/kinds/element/element_ai.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint2.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/analog_physics.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/tables/unit_lock_data.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/element/element_skin.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::VInt2;
using FixedPoint::VInt3;

namespace {

bool OnMatch() { return MatchManager::instance().isOnMatch; }
std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }

// Prices of the merged kinds the unit table has no record of: about the price of their
// partners together, so merging never saves gold over training.
struct MergePrice {
    UnitType kind;
    std::int32_t gold;
    std::int32_t population;
};
constexpr MergePrice kMergePrices[] = {
    {UnitType::ELEMENT_TREE, 600, 2},
    {UnitType::ELEMENT_LAVA, 650, 2},
    {UnitType::ELEMENT_FIRE_STORM, 700, 2},
    {UnitType::ELEMENT_HURRICANE, 650, 2},
    {UnitType::ELEMENT_CHROME, 1400, 4},
};

const MergePrice* OwnPrice(UnitType kind) {
    for (const MergePrice& p : kMergePrices)
        if (p.kind == kind) return &p;
    return nullptr;
}

// Returns a reference so that SettleFit can charge the purse in place. Any player number other
// than 1 means the second purse.
std::int32_t& GoldOf(Team& side, std::int32_t player) { return player == 1 ? side.gold : side.gold2; }
std::int32_t& PopulationOf(Team& side, std::int32_t player) { return player == 1 ? side.population : side.population2; }

// The body's velocity in 1/4096 units per second.
VInt2 BodyVelocity(const Unit& u) {
    // In a match the speed comes from the analog physics; the rigid body is read only outside one.
    if (OnMatch()) return u.analogPhysics ? u.analogPhysics->velocity : VInt2();
    if (!u.rigidbody2d) return VInt2();
    const engine::Vec2 v = u.rigidbody2d->velocity();
    return VInt2(v.x, v.y);
}

// The object that holds the figure (its parent); null without a figure.
engine::Transform* Holder(const Unit& u) { return u.ScaleTarget(); }

}  // namespace

// ---------------------------------------------------------------- registration

void Element::registerComponents() {
    // Only dir and scale are registered as fields. The merge state is not, and Init resets it for
    // each life.
    engine::ComponentRegistry::instance()
        .add<Element>("Element")
        .base<Unit>()
        .field("dir", &Element::dir)
        .field("scale", &Element::scale);
}

// ---------------------------------------------------------------- merging

void Element::StartFitWith(const std::vector<Unit*>& units, Type targetType) {
    fitUnits = units;
    fitTargetType = targetType;
    isFitting = true;
    contiuneFit = true;
    fitLives.clear();
    // A null slot still gets an entry, which keeps fitLives index for index with fitUnits.
    for (const Unit* u : units) fitLives.push_back(u ? u->life : 0);
}

void Element::AbandonFit() {
    fitUnits.clear();
    fitLives.clear();
    isFitting = false;
}

Unit* Element::FitPartner() const {
    if (fitUnits.empty()) return nullptr;
    const std::size_t slot = fitUnits[0] == this ? 1 : 0;
    return slot < fitUnits.size() ? fitUnits[slot] : nullptr;
}

std::int32_t Element::MergeCost(Type kind) {
    // The unit table wins over the built-in list. With no record, ELEMENT_CHROME costs 1400 gold;
    // a kind found in neither place costs 0.
    if (const UnitLockData* record = UnitLockData::GetUnitConfData(kind)) return record->buildMinenum;
    const MergePrice* own = OwnPrice(kind);
    return own ? own->gold : 0;
}

std::int32_t Element::MergePopulation(Type kind) {
    if (const UnitLockData* record = UnitLockData::GetUnitConfData(kind)) return record->pupolationnum;
    const MergePrice* own = OwnPrice(kind);
    return own ? own->population : 0;
}

bool Element::UpdateFit() {
    if (fitUnits.empty()) return false;
    const VInt3 here(Position());
    for (std::size_t i = 0; i < fitUnits.size(); ++i) {
        Unit* partner = fitUnits[i];
        if (!partner || partner == this) continue;
        auto* element = dynamic_cast<Element*>(partner);
        // The same pointer is not enough: a reused unit has another life number and no longer
        // counts as the partner.
        const bool sameLife = i < fitLives.size() && partner->life == fitLives[i];
        // A partner that died in battle, left the battle or gave the merge up ends it for all:
        // nobody vanishes for a merge that will not happen.
        if (!element || !sameLife || partner->IsDead() || element->fitUnits != fitUnits) {
            // Clears only this elemental's list. The others then see that the lists differ and
            // give up in their own steps.
            AbandonFit();
            return false;
        }
        // One partner too far away only postpones the merge: the list stays and the next step
        // measures again.
        if ((VInt3(partner->Position()) - here).magnitude() > kMeetDistance) return false;
    }
    SettleFit();
    // A merge refused for lack of gold leaves this object active, and the answer is then false.
    return !gameObject().activeSelf();
}

void Element::SettleFit() {
    // The partners in slot order; the first carrying a kind is the one that pays and whose
    // place the merged unit takes.
    std::vector<Element*> partners;
    Element* carrier = nullptr;
    for (Unit* u : fitUnits) {
        auto* e = dynamic_cast<Element*>(u);
        if (!e) continue;
        partners.push_back(e);
        if (!carrier && e->fitTargetType != Type::NONE) carrier = e;
    }
    const Type made = carrier ? carrier->fitTargetType : Type::NONE;
    Team* side = carrier ? carrier->team : nullptr;
    const std::int32_t player = carrier ? carrier->teamPlayerId : teamPlayerId;

    // Only gold can refuse the merge. At a price of 650, a purse of 649 refuses and one of 650
    // pays down to 0. Nothing has been charged yet, so freeing the partners is all the undoing
    // needed.
    if (made != Type::NONE && side && GoldOf(*side, player) < MergeCost(made)) {
        for (Element* e : partners) {
            e->AbandonFit();
            e->fitTargetType = Type::NONE;
            e->contiuneFit = true;
        }
        // The refusal is shown and heard only for the side whose direction matches this client's
        // teamId.
        if (side->direction == MatchManager::instance().teamId) {
            Hooks().ShowBuildRefusal(BuildRefusal::GOLD);
            SoundManager::PlaySoundUserInterface("Error", 1.0f);
        }
        return;
    }
    if (made != Type::NONE && side) {
        PopulationOf(*side, player) += MergePopulation(made);
        GoldOf(*side, player) -= MergeCost(made);
    }

    // Read before the loop below switches the carrier off and kills it, so the place does not
    // depend on what that does to the carrier.
    const engine::Vec3 at = carrier ? carrier->Position() : Position();
    for (Element* e : partners) {
        e->gameObject().setActive(false);
        // Emptied before the kill, so whatever the kill runs no longer sees a merge under way.
        e->AbandonFit();
        e->fitTargetType = Type::NONE;
        e->Kill(false, 1.0f, false, nullptr);
        // Must follow Kill, which sets the flag to false.
        e->contiuneFit = true;
    }
    // Without a kind or a side nothing was charged and nothing is built, yet the partners have
    // already left the field.
    if (made == Type::NONE || !side) return;

    if (Unit* merged = side->BuildUnit(made, false, nullptr, nullptr, player)) {
        // The position comes first because an elemental's scale is worked out from its
        // Position().y.
        merged->transform().setPosition(at);
        if (OnMatch()) merged->SyncPositionToPhysics(false);
        merged->SetRenderLayer();
        merged->UpdateBattleFieldScale();
    }
    if (engine::Object* effect = Pools::GetEffect("ElementFit")) {
        // The depth is derived from y and not from at.z: a merge at y 3 puts the effect at depth
        // 0.5.
        effect->transform().setPosition({at.x, at.y, at.y - 2.5f});
    }
    SoundManager::PlayRandomSound("ElementFit", at, 0.5f, true, 200, SoundManager::MIXER_GROUP::DUCK2);
}

// ---------------------------------------------------------------- what the unit base asks

void Element::Init(Team* team_) {
    Unit::Init(team_);
    // A reused object may still carry the merge of its last life, so that state is dropped here.
    AbandonFit();
    fitTargetType = Type::NONE;
    contiuneFit = true;
    // The new AI is built from the old one before the assignment destroys it. Without an old one
    // it starts from the unit.
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<ElementAi>(*ai)) : std::unique_ptr<Ai>(std::make_unique<ElementAi>(this));
    // Has to be set before UpdateBattleFieldScale below, which multiplies it by the field's scale.
    originalScale = {scale, scale, scale};
    // The new life starts at its size: a match would otherwise blend up from the template's.
    if (engine::Transform* holder = Holder(*this)) {
        // The sign of the x scale mirrors the figure. A negative directionFacing with dir 1, scale
        // 0.75 and f 1 gives (-0.75, 0.75, 0.75).
        const float facing = (directionFacing >= 0.0f ? 1.0f : -1.0f) * static_cast<float>(dir);
        const float f = BattlefieldPresenter::BattlefieldScale(Position().y);
        holder->setLocalScale({scale * f * facing, scale * f, scale * f});
    }
    UpdateBattleFieldScale();
}

void Element::UpdateLogic() {
    Unit::UpdateLogic();
    // Comes last because settling the merge may switch this elemental off and kill it.
    UpdateFit();
}

void Element::Kill(bool isHeadShot, float dir_, bool isSpearHeadShot, Unit* inflictor) {
    // Cleared ahead of the base kill, so code run by that kill already sees it as false.
    contiuneFit = false;
    Unit::Kill(isHeadShot, dir_, isSpearHeadShot, inflictor);
}

void Element::DirectionFacingUpdate() {
    // An attack freezes the facing. Otherwise it follows the intended run only at about 0.2 units
    // per second or more, and less than half a second (2048/4096) after the last run command.
    if (!IsAttacking(false)) {
        const std::int64_t since = Q12(MatchHandle::time()) - Q12(lastRunCommand);
        if (BodyVelocity(*this).magnitude() >= kFacingSpeed && since < kFacingRunWindow)
            directionFacing = intendedRunDirection;
    }
    if (engine::Transform* holder = Holder(*this); holder && holder != &skeletonAnimation->transform()) {
        engine::Vec3 s = holder->localScale();
        // Taking fabs first drops the old sign, so repeated calls do not flip the figure back: x
        // 0.75 and x -0.75 both become -0.75 for facing -1 and dir 1.
        s.x = directionFacing * static_cast<float>(dir) * std::fabs(s.x);
        holder->setLocalScale(s);
    }
}

void Element::UpdateBattleFieldScale() {
    if (!skeletonAnimation) return;
    engine::Transform* holder = Holder(*this);
    if (!holder) return;
    const float f = BattlefieldPresenter::BattlefieldScale(Position().y);
    const float facing = directionFacing >= 0.0f ? 1.0f : -1.0f;
    // A match only stores the current and the next scale here and leaves the holder alone; outside
    // a match the holder is scaled at once.
    if (OnMatch()) {
        canFramescale = true;
        currentScale = VInt3(holder->localScale());
        VInt3 next = VInt3(originalScale) * f;
        next.x = next.x * dir * static_cast<std::int32_t>(facing);
        nextScale = next;
    } else {
        originalScale.x = std::fabs(originalScale.x) * facing * static_cast<float>(dir);
        holder->setLocalScale(originalScale * f);
    }
}

void Element::SetRenderLayer() {
    if (!skeletonRenderer) return;
    engine::Transform* holder = Holder(*this);
    RenderLayer::SetRenderLayer(&skeletonRenderer->gameObject(), holder ? &holder->gameObject() : nullptr, 0.0f);
}

bool Element::WearsSkin(std::string_view name) const {
    // A skin of another class fails the cast, so the answer is false whatever its name.
    const auto* skin = dynamic_cast<const ElementSkin*>(GetCurrentSkin());
    return skin && skin->skinname == name;
}

void Element::SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool /*shouldUseCampaignUpgradeLevel*/) {
    const auto* skin = dynamic_cast<const ElementSkin*>(GetCurrentSkin());
    if (!skeleton || !skin || skin == Hooks().EmptySkin() || !skin->shouldUseConfig) return;
    for (const ElementSkin::SlotMapping& m : skin->slotMappings) {
        SetSlot(skeleton, m.slotName, m.attachments.empty() ? std::string() : m.attachments.front());
    }
}

}  // namespace ardenfall
