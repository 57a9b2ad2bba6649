/*
 * Runs a miner's work cycle: swing at a mine, fill the bag, carry the gold to the wall and pay it
 * into a purse. MineGold starts or extends a swing and, where the unit has a status record, leaves
 * a callback there that runs Mine, which moves the gold; FixedUpdateLogic pays out once
 * CanDropOffGold agrees. Init must come first, because it restores the base bag and rate before
 * ApplyUpgrades multiplies them in place. Amounts, reach and swing speed are worked out largely in
 * integers on a 1/4096 grid, with wider products cut back to 32 bits. The bar, nugget, sparks and
 * floating text only read this state.
 */
#include "battle/kinds/miner/miner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/fixedpoint/wrap_int.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/fog.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/skin.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/mine.h"
#include "battle/kinds/miner/miner_ai.h"
#include "battle/kinds/units/body_drag.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/render_fields.h"
#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"
#include "platform/skeleton/skeleton_renderer.h"
#include "startup/cache/effects_spawner.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

using FixedPoint::VInt3;
namespace wrap = FixedPoint::wrap;

namespace {
// Truncates toward zero instead of rounding, so 0.3 becomes 1228 (from 1228.8). The scaled value
// has to fit 32 bits, which limits inputs to magnitudes below 524288.
std::int32_t Q12(float v) { return static_cast<std::int32_t>(v * 4096.0f); }
// A 32-bit product that wraps as the match's integers do.
std::int32_t Wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// Where the miner's reach is measured from: its figure.
VInt3 ReachPoint(const Unit& u) {
    // The skeleton can stand apart from the unit's own position, so it is preferred; a miner
    // without one is measured from Position().
    return VInt3(u.skeletonAnimation ? u.skeletonAnimation->transform().position() : u.Position());
}
}  // namespace

void Miner::Init(Team* team_) {
    // The first call keeps the configured values and later calls put them back. With a bag of 100
    // and one level of 0.1, the match formula gives 109; a second start from 109 would give 119. A
    // value set through OriginalBagSize therefore counts only from the next Init after the first,
    // which overwrites it.
    if (!hasKeptOriginals) {
        originalBagSize = bagSize;
        originalMiningRate = miningRate;
        hasKeptOriginals = true;
    } else {
        bagSize = originalBagSize;
        miningRate = originalMiningRate;
    }
    // SetMinerBarPosition below overwrites the bar's local scale, so the untouched scale has to be
    // read before it, and only once, or the depth scale would multiply into itself. The flag is
    // separate from the one above because the bar may still be absent at the first call.
    if (!hasKeptBarScale && goldCollectedBar) {
        originalMinerBarScale = goldCollectedBar->transform().localScale();
        hasKeptBarScale = true;
    }
    Unit::Init(team_);
    SetMinerBarPosition(true);
    // The AI its kind describes (the mine worker); without one it keeps the unit base's.
    if (const auto make = Kinds::Of(type).makeAi) ai = make(*this);
    // Reads the team and teamPlayerId members rather than the parameter, so it stays behind the
    // base initialisation.
    ApplyUpgrades();
    if (goldCollectedBar) goldCollectedBar->setActive(false);
    goldInBag = 0;
    // A reused miner must not hand surplus gold to a mine from its previous life.
    lastSource = nullptr;
}

// Multiplies the current bag and rate in place, so it is meant to run once per Init; a second call
// would stack the upgrades.
void Miner::ApplyUpgrades() {
    if (!team) return;
    const MatchManager& match = Battle::Current().match();
    if (match.isOnMatch) {
        const std::int32_t b = match.GetUpgradeLevel("miner_bag", team->direction, teamPlayerId);
        // The factor is 4096 plus the level times the truncated step, and the division comes last
        // to keep precision. Bag 100, step 0.1, level 3: 409 * 3 + 4096 = 5323, and 532300 / 4096
        // gives 129. The float path below gives 130 for the same input, so the two are not
        // interchangeable.
        bagSize = Wrap32(std::int64_t{bagSize} * Wrap32(std::int64_t{b} * Q12(minerBagUpgradePercentagePerLevel) + 4096)) /
                  4096;
        const std::int64_t p = match.GetUpgradeLevel("miner_pickaxe", team->direction, teamPlayerId);
        // The sum is held at 4096 * 4096 = 16777216 to the unit, the scale a product of two grid
        // values already has. Rate 1.0, step 0.3, level 2: 16777216 + 4096 * 1228 * 2 = 26836992,
        // which divides back to 1.599609375.
        const std::int64_t rate = static_cast<std::int64_t>(static_cast<double>(miningRate) * 16777216.0) +
                                  std::int64_t{Q12(miningRate)} * Q12(minerMiningRateUpgradePercentagePerLevel) * p;
        miningRate = static_cast<float>(static_cast<double>(rate) / 16777216.0);
        return;
    }
    // Offline only the player's own side has upgrades.
    if (team != Battle::Current().FriendlyTeam) return;
    const auto bag = static_cast<float>(Hooks().UpgradeLevel("miner_bag"));
    bagSize = static_cast<std::int32_t>(std::floor(minerBagUpgradePercentagePerLevel * static_cast<float>(bagSize) * bag +
                                                   static_cast<float>(bagSize)));
    const auto pickaxe = static_cast<float>(Hooks().UpgradeLevel("miner_pickaxe"));
    miningRate = miningRate + miningRate * minerMiningRateUpgradePercentagePerLevel * pickaxe;
}

// Works on the values as they stand, so it belongs after Init, which would discard it. Repeated
// calls multiply together until the next Init.
void Miner::SetMiningOverrides(float minerBagSizeMultiplier, float minerMiningRateMultiplier) {
    if (minerBagSizeMultiplier != 0.0f) bagSize = Wrap32(std::int64_t{bagSize} * Q12(minerBagSizeMultiplier)) / 4096;
    // The product of the two grid values is kept whole: 1.1 x 1.3 is 1.429595, not its
    // nearest 1/4096 step below.
    if (minerMiningRateMultiplier != 0.0f) {
        const std::int64_t p = std::int64_t{Q12(miningRate)} * Q12(minerMiningRateMultiplier);
        miningRate = static_cast<float>(static_cast<double>(p) / 16777216.0);
    }
}

// Null means no bonus, and callers rely on that. It is also null when the active spell does not
// derive from MinerHustle; the sparkle, which asks only whether the spell is active, would still
// show.
const MinerHustle* Miner::Hustle() const {
    if (!team || !team->IsSpellActive(Item::MINER_GOLD_RUSH)) return nullptr;
    return dynamic_cast<const MinerHustle*>(team->GetSpell(Item::MINER_GOLD_RUSH));
}

// Computed afresh on each call without changing bagSize, so capacity drops the moment the spell
// ends and goldInBag can then exceed it; Mine deals with that surplus. Bag 100 with an increase of
// 0.5 gives 100 + 100 * 2048 / 4096 = 150.
std::int32_t Miner::BagSizeIncludingMinerHustle() const {
    const MinerHustle* hustle = Hustle();
    if (!hustle) return bagSize;
    return bagSize + Wrap32(std::int64_t{bagSize} * Q12(hustle->miningBagCapacityIncrease)) / 4096;
}

// Player 2 has a selection slot of its own on the team; every other id is compared with the first
// slot.
bool Miner::IsControlledByItsPlayer() const {
    if (!team) return false;
    return (teamPlayerId == 2 ? team->unitSelected2 : team->unitSelected) == this;
}

std::int32_t Miner::SwingTimeScale() const {
    std::int32_t rate = Q12(miningRate);
    if (const MinerHustle* hustle = Hustle()) rate += Wrap32(std::int64_t{rate} * Q12(hustle->miningSpeedIncrease)) / 4096;
    // The controlled multiplier is a whole factor, not an added fraction: 1 keeps the speed and 0
    // yields a time scale of 0. Rate 1.0 with a hustle of 0.5 is 6144, and a multiplier of 1.2
    // (4915) turns that into 7372, about 1.8.
    const std::int32_t user = IsControlledByItsPlayer() ? Q12(userControlledMiningMultiplier) : 4096;
    return Wrap32(std::int64_t{rate} * user) / 4096;
}

// The distance covers all three axes and starts at ReachPoint, not at the unit's position. Exactly
// 1.5 units, 6144 on the grid, still counts as within reach.
bool Miner::CanMine(const ardenfall::Mine* mine) const {
    if (!mine || IsBeingReaped()) return false;
    const VInt3 d = VInt3(mine->transform().position()) - ReachPoint(*this);
    // magnitude() <= 6144 without the root while the sum of squares cannot wrap or give a
    // root past 31 bits: the floor of the root is at most r exactly when the square is below (r + 1)².
    const std::int64_t s = wrap::Add(wrap::Add(std::int64_t{d.x} * d.x, std::int64_t{d.y} * d.y), std::int64_t{d.z} * d.z);
    if (s >= 0 && s < (std::int64_t{1} << 62)) return s < std::int64_t{6145} * 6145;
    return d.magnitude() <= 6144;
}

void Miner::MineGold(ardenfall::Mine* mine) {
    if (!mine) return;
    // Stored before the checks below, so the target is current even when no new swing starts; Mine
    // does nothing without one.
    targetMine = mine;
    if (IsBeingReaped()) return;
    // A steered miner keeps the facing its player gave it. A mine at the same x counts as lying on
    // the positive side.
    if (!IsControlledByItsPlayer()) FaceDirection(mine->transform().position().x - Position().x >= 0.0f ? 1.0f : -1.0f);
    // Leaving here starts no further swing but does not cut off one already playing. The empty
    // list has to be caught before the random pick, which would have nothing to index.
    if (IsBagFull() || mineAnimations.empty()) return;
    const std::string& anim =
        mineAnimations[static_cast<std::size_t>(MatchHandle::Range(0, static_cast<std::int32_t>(mineAnimations.size())))];
    const float timeScale = FixedPoint::Q12ToFloat(SwingTimeScale());

    TrackEntry* current = unit_tracks::Current(*this, 0);
    // Refreshes a swing already under way, so a hustle that starts or ends takes effect before the
    // next one.
    if (current && current->name() == anim) current->timeScale = timeScale;
    // Near the end of a swing the next one is queued behind it, so the pick does not stop.
    const bool late = current && IsMining() &&
                      std::int64_t{FixedPoint::FloatToQ12(current->duration())} * 85 / 100 <
                          FixedPoint::FloatToQ12(current->animationTime());
    PlayAnimation(anim, false, timeScale, 0, false, false);
    if (late) PlayAnimation(anim, false, timeScale, 0, true, false);

    // The match's record of the swing: its event is the hit, the same moment on every device.
    if (unitStatus) {
        // Nine tenths of the track length, in line with the 90 % limit IsMining uses offline. It
        // is read after PlayAnimation so that it measures the swing just requested.
        const std::int32_t duration = Wrap32(std::int64_t{unit_tracks::FullLength(*this, 0)} * 9) / 10;
        const TrackEntry* playing = unit_tracks::Current(*this, 0);
        // The callback holds a bare pointer to this miner, so the record must not fire it once the
        // miner is gone.
        unitStatus->SetState(UnitStatus::MINE, anim, duration, 0, false, UnitStatus::AnimationEventTime(anim, type),
                             [this] { Mine(); }, playing ? playing->timeScale : timeScale);
    }
}

// In a match the answer comes from the status record and not from local playback; without a record
// the miner is not mining. Offline, a track whose name is not in mineAnimations does not count as
// a swing.
bool Miner::IsMining() const {
    if (Battle::Current().match().isOnMatch) return unitStatus && unitStatus->GetState(0) == UnitStatus::MINE;
    const TrackEntry* current = unit_tracks::Current(*this, 0);
    if (!current) return false;
    bool swing = false;
    for (const std::string& a : mineAnimations) swing = swing || a == current->name();
    return swing && current->animationTime() < current->duration() * 0.9f;
}

bool Miner::CanRun() const {
    if (!Unit::CanRun()) return false;
    if (!IsMining()) return true;
    return team && team->stance == Team::Stance::GARRISON && !IsControlledByItsPlayer();
}

// The strings are the keys by which the registry knows the fields, so renaming one means changing
// the data that uses it. The descriptor's makeAi is what Init looks up, so this has to run before
// the first miner is initialised.
void Miner::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Miner>("Miner")
        .base<Unit>()
        .field("amountMinedPerHit", &Miner::amountMinedPerHit)
        .field("bagSize", &Miner::bagSize)
        .field("userControlledMiningMultiplier", &Miner::userControlledMiningMultiplier)
        .field("minerBagUpgradePercentagePerLevel", &Miner::minerBagUpgradePercentagePerLevel)
        .field("minerMiningRateUpgradePercentagePerLevel", &Miner::minerMiningRateUpgradePercentagePerLevel)
        .field("miningRate", &Miner::miningRate)
        .field("mineAnimations", &Miner::mineAnimations)
        .field("hustleParticleEffect", &Miner::hustleParticleEffect)
        .field("goldCollectedBar", &Miner::goldCollectedBar)
        .field("goldBar", &Miner::goldBar)
        .field("gold", &Miner::gold)
        .field("startGold", &Miner::startGold)
        .field("endGold", &Miner::endGold);
    KindDescriptor& d = Kinds::Describe(UnitType::MINER);
    d.templateName = "Miner";
    d.roleName = "矿工";
    d.With(KindTrait::Worker);
    // A miner made from its template works the mines under its own AI.
    d.makeAi = &MinerAi::Make;
    d.panel = ControlPanel::Miner;
    d.hitTimes = {{"Miner-Attack1", 0.678f}, {"Miner-Mine", 1.22f}};
}

// Chooses the mine at the moment of the hit, starting from the target. Another mine replaces it
// only if it has gold and is strictly nearer, so a tie keeps the target.
void Miner::Mine() {
    if (!targetMine) return;
    // The nearest mine that still has gold; an empty mine nearer than the target would starve
    // the swing.
    ardenfall::Mine* nearest = targetMine;
    const VInt3 from = ReachPoint(*this);
    std::int32_t best = (VInt3(targetMine->transform().position()) - from).magnitude();
    for (ardenfall::Mine* m : BattleMines()) {
        if (!m || m == targetMine || !m->HasGold()) continue;
        const std::int32_t d = (VInt3(m->transform().position()) - from).magnitude();
        if (d < best) {
            best = d;
            nearest = m;
        }
    }
    // Checked again here because the miner may have moved or begun to be reaped since the swing
    // started. Testing the nearest is enough: if it is out of reach, the target is no closer.
    if (!CanMine(nearest)) return;

    // Sound and spark only; the gold below moves whether or not they are shown.
    if (meshRenderer && meshRenderer->enabled() && MatchManager::instance().shouldUseEffect) {
        const engine::Vec3 at = Position();
        SoundManager::PlayRandomSound("PickAxe", at, 0.3f, true, 200, SoundManager::MIXER_GROUP::DUCK3);
        // The spark flies where the pick meets the rock, on the mine's side.
        const float side = nearest->transform().position().x >= at.x ? 1.0f : -1.0f;
        if (engine::Object* spark = EffectsSpawner::SpawnEffect("Mine Spark", 0, {at.x + 0.8f * side, at.y, at.z}, "Stage")) {
            const float s = BattlefieldPresenter::BattlefieldScale(at.y) * 2.1f;
            spark->transform().setLocalScale({s, s, s});
        }
    }

    // Room limits the hit: with 90 of 100 in the bag and 25 per hit, only 10 is asked for. If a
    // hustled bag of 150 shrinks to 100 while holding 140, room is -40 and the branch below runs.
    const std::int32_t room = BagSizeIncludingMinerHustle() - goldInBag;
    const std::int32_t amount = room < amountMinedPerHit ? room : amountMinedPerHit;
    if (amount < 0) {
        // The hustle ended with the bag above the normal size: the surplus goes back where it
        // came from (a mine that has since run dry keeps none, and the miner carries it home).
        if (lastSource && !lastSource->isDestroyed()) goldInBag += lastSource->ExtractGold(amount);
        return;
    }
    const std::int32_t taken = nearest->ExtractGold(amount);
    // The mine may give less than was asked, so the bag grows by what was taken. A hit that yields
    // nothing leaves the previous source in place.
    if (taken > 0) lastSource = nearest;
    goldInBag += taken;

    // Requiring taken > 0 ties the bonus to the hit that fills the bag, so swinging with a full
    // bag cannot earn it again. It is paid straight into the first purse without emptying the bag.
    // Under the default rounding mode halves go to the even number: 125 gold gives 12.
    if (taken > 0 && goldInBag >= BagSizeIncludingMinerHustle() && team && team == Battle::Current().FriendlyTeam &&
        Hooks().IsInTournamentMode() && Hooks().TournamentAvatar() == AvatarType::MINER) {
        const auto bonus = static_cast<std::int32_t>(std::nearbyint(goldInBag * 0.1));
        team->Gold(team->gold + bonus);
        ShowGoldIncomeEffect(bonus);
    }
}

// Only the x distance counts, on the grid, and a difference of exactly 4096 is too far. It also
// establishes that there is a team, which DropOffGold uses without checking.
bool Miner::CanDropOffGold() const {
    if (goldInBag <= 0 || !team || !team->wall) return false;
    return std::abs(Q12(Position().x) - Q12(team->wall->transform().position().x)) < 4096;
}

void Miner::DropOffGold() {
    // Kept aside because the bag is emptied before the income text needs the number.
    const std::int32_t amount = goldInBag;
    if (teamPlayerId == 2) {
        team->Gold2(team->gold2 + amount);
    } else {
        team->Gold(team->gold + amount);
    }
    // The statue skin's tenth always goes to the first purse.
    if (team->statueSkin && team->statueSkin->hasGoldDropOffBonus) team->Gold(team->gold + goldInBag / 10);
    goldInBag = 0;
    lastSource = nullptr;

    // The gold is already banked by now, so a hidden miner still pays in; it skips the coins,
    // sound, text and achievement.
    if (IsHiddenFromView()) return;
    const engine::Vec3 at = Position();
    EffectsSpawner::SpawnEffect("Gold Drop Off", 0, {at.x, at.y + 0.5f, at.z}, "Stage");
    const BattleLevel* level = Battle::CurrentLevel();
    if (!(level && level->fogs && level->fogs->CanHide(at.x, at.y)))
        SoundManager::PlayRandomSound("CashGold", at, 0.4f, true, 200, SoundManager::MIXER_GROUP::DUCK3);
    if (IsOnLocalSide()) ShowGoldIncomeEffect(amount);
    const Battle& battle = Battle::Current();
    const Team* localTeam = MatchManager::instance().teamId == 1 ? battle.FriendlyTeam : battle.EnemyTeam;
    if (team == localTeam && IsControlledByItsPlayer()) Hooks().UnlockAchievement(BattleAchievement::DROP_OFF_GOLD);
}

// A miner without a renderer counts as visible.
bool Miner::IsHiddenFromView() const { return meshRenderer && !meshRenderer->enabled(); }

bool Miner::IsOnLocalSide() const {
    if (!team) return false;
    const MatchManager& match = MatchManager::instance();
    if (match.isOnMatch) return team->direction == match.teamId;
    return team == Battle::Current().FriendlyTeam;
}

void Miner::ShowGoldIncomeEffect(std::int32_t amountToShow) {
    if (IsHiddenFromView() || !MatchManager::instance().shouldUseEffect || !IsOnLocalSide()) return;
    engine::Object* effect = Pools::GetEffect("GoldIncome");
    // With no effect available from the pool the text is simply skipped; the purse does not depend
    // on it.
    if (!effect) return;
    const Battle* gc = Battle::Controlled();
    if (gc && gc->screenSpaceCanvas) effect->transform().setParent(&gc->screenSpaceCanvas->transform(), false);
    // Over the figure's middle, a little above half its height.
    VInt3 at(Position());
    // Stays 0 when there is no body or its bounds are empty, leaving the text at the miner's
    // position. Otherwise a body 1.8 units high gives 3686 * 10 / 18 = 2047, about half a unit
    // above its centre.
    std::int32_t halfHeight = 0;
    if (engine::Renderer* body = meshRenderer) {
        const engine::Bounds b = body->worldBounds();
        if (!b.empty()) {
            const engine::Vec2 c = b.center();
            at = VInt3(engine::Vec3{c.x, c.y, Position().z});
            halfHeight = FixedPoint::FloatToQ12(b.size().y / 2.0f);
        }
    }
    at = at + VInt3(0, halfHeight * 10 / 18, 0);
    effect->transform().setPosition(at.vec3());
    for (engine::Renderer* r : effect->getComponentsInChildren<engine::Renderer>(true)) r->setSortingLayer("Stage");
    RenderLayer::SetRenderLayer(effect, nullptr, 0.0f);
    if (auto* text = effect->getComponentInChildren<engine::TextRenderer>(true)) text->text = "+" + std::to_string(amountToShow);
}

// Scales from the kept original and not from the bar's current scale, so repeated calls do not
// compound. The bitwise comparison avoids writing a transform that has not changed.
void Miner::SetMinerBarPosition(bool isFirst) {
    if (!goldCollectedBar) return;
    // Only the scale follows the depth: the bar rides on the miner's own object, so no
    // collider needs measuring (and none is touched).
    const float s = BattlefieldPresenter::BattlefieldScale(Position().y);
    const engine::Vec3 scale = (VInt3(originalMinerBarScale) * s).vec3();
    if (!engine::sameBits(goldCollectedBar->transform().localScale(), scale)) goldCollectedBar->transform().setLocalScale(scale);
    if (isFirst) RenderLayer::SetRenderLayer(goldCollectedBar, &gameObject(), -0.01f);
}

void Miner::UpdateHustleAndGoldBar() {
    const bool hustling = team && team->IsSpellActive(Item::MINER_GOLD_RUSH);
    if (hustleParticleEffect) {
        if (hustleParticleEffect->activeSelf() != hustling) hustleParticleEffect->setActive(hustling);
        // Repeated on each fixed step while the effect shows, so its draw order keeps up with the
        // miner.
        if (hustling) RenderLayer::SetRenderLayer(hustleParticleEffect, &gameObject(), 0.0f);
    }
    if (!goldCollectedBar) return;
    const bool show = IsControlledByItsPlayer() && Battle::CurrentLevel() && !CanHide();
    if (goldCollectedBar->activeSelf() != show) goldCollectedBar->setActive(show);
    if (!show) return;
    const std::int32_t bag = BagSizeIncludingMinerHustle();
    // Measured against the hustled capacity, so the fill can drop when the spell starts: 75 gold
    // is 0.75 of 100 but 0.5 of 150. An empty capacity would otherwise divide by zero.
    if (goldBar) goldBar->fillAmount = bag != 0 ? static_cast<float>(goldInBag) / static_cast<float>(bag) : 0.0f;
    RenderLayer::SetRenderLayer(goldCollectedBar, &gameObject(), -0.01f);
}

void Miner::FixedUpdateLogic() {
    Unit::FixedUpdateLogic();
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->inited()) return;
    UpdateHustleAndGoldBar();
    // Drop-off needs no order from the AI or the player: being near the wall with gold is enough.
    // It waits until the battle is initialised, while the base step above runs regardless.
    if (CanDropOffGold()) DropOffGold();
}

void Miner::UpdateLogic() {
    Unit::UpdateLogic();
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->inited()) return;
    SetMinerBarPosition(false);
}

void Miner::update() {
    Unit::update();
    UpdateGoldNugget();
}

void Miner::UpdateGoldNugget() {
    if (!gold) return;
    if (IsHiddenFromView()) {
        if (gold->activeSelf()) gold->setActive(false);
        return;
    }
    if (!gold->activeSelf()) gold->setActive(true);
    engine::Transform& t = gold->transform();
    // The bag's holder mirrors with the figure, which turns inside its skeleton.
    if (engine::Transform* holder = t.parent();
        holder && holder != &transform() && (!skeletonAnimation || holder != &skeletonAnimation->transform())) {
        const engine::Vec3 h = holder->localScale();
        // The sign is set from the absolute value, so running this each frame cannot flip the
        // holder back and forth.
        const float x = directionFacing < 0.0f ? -std::fabs(h.x) : std::fabs(h.x);
        if (h.x != x) holder->setLocalScale({x, h.y, h.z});
    }
    // Uses the plain bag size, unlike the gold bar, so 120 gold in a hustled bag over a base of
    // 100 is clamped to 1 and the nugget stays at its full place.
    const float ratio =
        bagSize != 0 ? std::clamp(static_cast<float>(goldInBag) / static_cast<float>(bagSize), 0.0f, 1.0f) : 0.0f;
    const engine::Vec2 target = startGold + (endGold - startGold) * ratio;
    const engine::Vec3 p = t.localPosition();
    // Covers a tenth of the remaining distance per frame, so a move of 1 reaches 0.1, 0.19, then
    // 0.271; the pace follows the frame rate. The z offset eases toward 0 in the same way.
    t.setLocalPosition({p.x + (target.x - p.x) * 0.1f, p.y + (target.y - p.y) * 0.1f, p.z - p.z * 0.1f});
    if (!goldSprite) goldSprite = gold->getComponent<engine::Renderer>();
    if (goldSprite && skeletonRenderer) {
        if (goldSprite->sortingLayerName() != skeletonRenderer->sortingLayerName())
            goldSprite->setSortingLayer(skeletonRenderer->sortingLayerName());
        goldSprite->sortingOrder = skeletonRenderer->sortingOrder;
    }
}

void Miner::SetIsBeingReaped(bool value) {
    // Compares with the old flag to catch only the change into being reaped, so it has to precede
    // the base call; repeated calls do not restart the stand. Recording STAND replaces MINE, which
    // makes IsMining false in a match.
    if (value && !isBeingReaped && !standAnimations.empty()) {
        const std::string& stand = standAnimations.front();
        PlayAnimation(stand, true, 1.0f, 0, false, false);
        if (unitStatus) unitStatus->SetState(UnitStatus::STAND, stand, unit_tracks::FullLength(*this, 0), 0, true);
    }
    Unit::SetIsBeingReaped(value);
}

void Miner::UpdateDrag() {
    const bool match = MatchManager::instance().isOnMatch;
    const std::int64_t since = FixedPoint::FloatToFix64(MatchHandle::time()) - FixedPoint::FloatToFix64(lastRunCommand);
    float drag = runningDrag;
    // The longest wait is tested first, because anything above 4096 is also above 204. Blocking
    // comes before steering, so a steered miner that blocks gets the blocking drag when one is
    // set.
    if (since > 4096) {
        drag = staticDrag;
    } else if (since > 204) {
        drag = stoppingDrag;
    } else if (IsBlocking() && blockingDrag != 0.0f) {
        drag = blockingDrag;
    } else if (IsControlledByItsPlayer()) {
        // 3072 / 4096 is three quarters: a running drag of 10 becomes 7.5.
        drag = static_cast<float>(static_cast<double>(std::int64_t{Q12(runningDrag)} * 3072) / 16777216.0);
    }
    // Truncating before the slow changes the result: 7.5 becomes 7, and 7 * 1.6 ends as 11,
    // whereas offline 7.5 * 1.6 gives 12.
    if (match) drag = static_cast<float>(FixedPoint::TruncToInt32(drag));
    // The slow (x 1.6) and its absence (x 1) both leave a whole number.
    const std::int64_t k = hasBeenSlowed ? 16 : 10;
    drag = static_cast<float>(std::int64_t{Q12(drag)} * k / 40960);
    SetBodyDrag(*this, drag);
}

// The bag is not touched here; the next Init empties it.
void Miner::Kill(bool isHeadShot, float dir, bool isSpearHeadShot, Unit* inflictor) {
    Unit::Kill(isHeadShot, dir, isSpearHeadShot, inflictor);
    if (goldCollectedBar) goldCollectedBar->setActive(false);
    if (hustleParticleEffect) hustleParticleEffect->setActive(false);
}

// ---------------------------------------------------------------- skins

namespace {

// The skin's piece for the level (its last one past the end); null when it has none.
const std::string* SkinPiece(const Skin* skin, std::vector<std::string> Skin::*pieces, std::int32_t level) {
    if (!skin || (skin->*pieces).empty()) return nullptr;
    const auto& list = skin->*pieces;
    const std::int32_t last = static_cast<std::int32_t>(list.size()) - 1;
    // Levels are clamped at both ends: with three pieces, level 5 takes index 2 and a negative
    // level index 0. The pointer refers into the skin's own list and lasts only as long as that
    // list is unchanged.
    return &list[static_cast<std::size_t>(std::clamp(level, 0, last))];
}

}  // namespace

// A skin without pieces for a slot, or no skin at all, leaves that slot as it was.
void Miner::SetSlotsFromCampaignData(SkeletonAnimation* skeleton, bool /*shouldUseCampaignUpgradeLevel*/) {
    if (!skeleton) return;
    // A miner's looks have no upgrade levels: a skin shows its first pieces.
    const Skin* skin = GetCurrentSkin();
    if (const std::string* bag = SkinPiece(skin, &Skin::slot_bag, 0)) SetSlot(skeleton, SLOT_BAG, *bag);
    if (const std::string* pick = SkinPiece(skin, &Skin::slot_weapon, 0)) SetSlot(skeleton, SLOT_WEAPON, *pick);
}

// Unlike the battle figure above, the level passed in chooses the piece here.
void Miner::SetSlotsForSkinSelect(SkeletonGraphic* s, Skin* skin, std::int32_t level) {
    if (!s || !skin) return;
    if (const std::string* bag = SkinPiece(skin, &Skin::slot_bag, level)) SetSlot(s, SLOT_BAG, *bag);
    if (const std::string* pick = SkinPiece(skin, &Skin::slot_weapon, level)) SetSlot(s, SLOT_WEAPON, *pick);
}

}  // namespace ardenfall
