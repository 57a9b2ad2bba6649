/*
 * Runs the miner's round: swings at a mine fill the bag, and standing near its own wall empties it
 * into a purse. MineGold starts a swing and records it, but gold moves only when the recorded
 * event calls Mine. Bag size and rate are rewritten by upgrades and overrides, while the hustle
 * spell is added on each read and so ends without any undoing. Most sums use integers in units of
 * 1/4096.
 */
#include "battle/kinds/miner.h"

#include <cmath>
#include <cstdlib>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/spells/spell.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit_tracks.h"
#include "battle/core/units/unit_skeleton.h"
#include "battle/kinds/mine.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ardenfall {

using FixedPoint::VInt3;

namespace {
// Cuts toward zero: 1.5 becomes 6144, and anything finer than 1/4096 is lost.
std::int32_t Q12(float v) { return static_cast<std::int32_t>(v * 4096.0f); }
// A 32-bit product that wraps as the match's integers do.
std::int32_t Wrap32(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// Where the miner's reach is measured from: its figure.
VInt3 ReachPoint(const Unit& u) {
    return VInt3(u.skeletonAnimation ? u.skeletonAnimation->transform().position() : u.Position());
}
}  // namespace

void Miner::Init(Team* team_) {
    // Upgrades are written into bagSize and miningRate themselves, so a unit initialised again
    // must start from the kept values or its upgrades would pile up with every life.
    if (!hasKeptOriginals) {
        originalBagSize = bagSize;
        originalMiningRate = miningRate;
        hasKeptOriginals = true;
    } else {
        bagSize = originalBagSize;
        miningRate = originalMiningRate;
    }
    Unit::Init(team_);
    // A factory's AI replaces whatever the base's Init made, so this has to follow that call.
    if (aiFactory) ai = aiFactory(*this);
    ApplyUpgrades();
    goldInBag = 0;
    lastSource = nullptr;
}

void Miner::ApplyUpgrades() {
    if (!team) return;
    const MatchManager& match = Battle::Current().match();
    if (match.isOnMatch) {
        const std::int32_t b = match.GetUpgradeLevel("miner_bag", team->direction, teamPlayerId);
        // A bag of 100 with 0.25 per level at level 2 has the factor 2 * 1024 + 4096 = 6144, which
        // gives 150.
        bagSize = Wrap32(std::int64_t{bagSize} * Wrap32(std::int64_t{b} * Q12(minerBagUpgradePercentagePerLevel) + 4096)) /
                  4096;
        const std::int64_t p = match.GetUpgradeLevel("miner_pickaxe", team->direction, teamPlayerId);
        // Two factors in 1/4096 multiply to units of 1/16777216, so the base rate is raised to
        // that scale before adding. Rate 1 with 0.25 per level at level 2 is 16777216 + 8388608,
        // or 1.5.
        const std::int64_t rate = static_cast<std::int64_t>(static_cast<double>(miningRate) * 16777216.0) +
                                  std::int64_t{Q12(miningRate)} * Q12(minerMiningRateUpgradePercentagePerLevel) * p;
        miningRate = static_cast<float>(static_cast<double>(rate) / 16777216.0);
        return;
    }
    // Offline only the player's own side has upgrades.
    if (team != Battle::Current().FriendlyTeam) return;
    const auto bag = static_cast<float>(Hooks().UpgradeLevel("miner_bag"));
    // Offline the sum is done in floats and rounded down: 10 with 0.25 at level 1 is 12.5, so 12.
    bagSize = static_cast<std::int32_t>(std::floor(minerBagUpgradePercentagePerLevel * static_cast<float>(bagSize) * bag +
                                                   static_cast<float>(bagSize)));
    const auto pickaxe = static_cast<float>(Hooks().UpgradeLevel("miner_pickaxe"));
    miningRate = miningRate + miningRate * minerMiningRateUpgradePercentagePerLevel * pickaxe;
}

void Miner::SetMiningOverrides(float minerBagSizeMultiplier, float minerMiningRateMultiplier) {
    // Zero means no override. The multiplier works on the present value, so a second call
    // multiplies again until Init restores the originals.
    if (minerBagSizeMultiplier != 0.0f) bagSize = Wrap32(std::int64_t{bagSize} * Q12(minerBagSizeMultiplier)) / 4096;
    if (minerMiningRateMultiplier != 0.0f) {
        const std::int64_t p = std::int64_t{Q12(miningRate)} * Q12(minerMiningRateMultiplier);
        miningRate = FixedPoint::Q12ToFloat(static_cast<std::int32_t>(p / 4096));
    }
}

const MinerHustle* Miner::Hustle() const {
    if (!team || !team->IsSpellActive(Item::MINER_GOLD_RUSH)) return nullptr;
    // Null as well when the active spell is of another class; callers then use the plain values.
    return dynamic_cast<const MinerHustle*>(team->GetSpell(Item::MINER_GOLD_RUSH));
}

std::int32_t Miner::BagSizeIncludingMinerHustle() const {
    const MinerHustle* hustle = Hustle();
    if (!hustle) return bagSize;
    // An increase of 0.5 turns 100 into 150. Once the spell ends the next call returns 100 again,
    // even if the bag holds more; Mine deals with that surplus.
    return bagSize + Wrap32(std::int64_t{bagSize} * Q12(hustle->miningBagCapacityIncrease)) / 4096;
}

bool Miner::IsControlledByItsPlayer() const {
    if (!team) return false;
    return (teamPlayerId == 2 ? team->unitSelected2 : team->unitSelected) == this;
}

std::int32_t Miner::SwingTimeScale() const {
    std::int32_t rate = Q12(miningRate);
    // The hustle is applied before the player's factor, so the two multiply: rate 1 with 0.5 more
    // is 6144, and a factor of 1.25 makes it 7680, or 1.875.
    if (const MinerHustle* hustle = Hustle()) rate += Wrap32(std::int64_t{rate} * Q12(hustle->miningSpeedIncrease)) / 4096;
    const std::int32_t user = IsControlledByItsPlayer() ? Q12(userControlledMiningMultiplier) : 4096;
    return Wrap32(std::int64_t{rate} * user) / 4096;
}

bool Miner::CanMine(const ardenfall::Mine* mine) const {
    if (!mine || IsBeingReaped()) return false;
    // 6144 is 1.5 units, and a miner at exactly that distance still reaches.
    return (VInt3(mine->transform().position()) - ReachPoint(*this)).magnitude() <= 6144;
}

void Miner::MineGold(ardenfall::Mine* mine) {
    if (!mine) return;
    // Stored even when the miner cannot swing now, because Mine reads the target later, when the
    // hit fires.
    targetMine = mine;
    if (IsBeingReaped()) return;
    // A miner steered by its player keeps the facing the player gave it.
    if (!IsControlledByItsPlayer()) FaceDirection(mine->transform().position().x - Position().x >= 0.0f ? 1.0f : -1.0f);
    if (IsBagFull() || mineAnimations.empty()) return;
    // Each call that gets this far makes one draw, even while a swing is playing, so moving the
    // checks above changes the draws that follow.
    const std::string& anim =
        mineAnimations[static_cast<std::size_t>(MatchHandle::Range(0, static_cast<std::int32_t>(mineAnimations.size())))];
    const float timeScale = FixedPoint::Q12ToFloat(SwingTimeScale());

    TrackEntry* current = unit_tracks::Current(*this, 0);
    // A swing already running takes the new speed at once, for example when the hustle starts
    // halfway through it.
    if (current && current->name() == anim) current->timeScale = timeScale;
    // Near the end of a swing the next one is queued behind it, so the pick does not stop.
    const bool late = current && IsMining() &&
                      std::int64_t{FixedPoint::FloatToQ12(current->duration())} * 85 / 100 <
                          FixedPoint::FloatToQ12(current->animationTime());
    // The late test must be done before this call, which may change the track. For a 1 second
    // swing it holds after 3481 / 4096, about 0.85 seconds; offline IsMining ends it at 0.9.
    PlayAnimation(anim, false, timeScale, 0, false, false);
    if (late) PlayAnimation(anim, false, timeScale, 0, true, false);

    // The match's record of the swing: its event is the hit, the same moment on every device.
    if (unitStatus) {
        const std::int32_t duration = Wrap32(std::int64_t{unit_tracks::FullLength(*this, 0)} * 9) / 10;
        // Read again because PlayAnimation may have put another entry on the track; the record
        // should carry the speed of the one now playing.
        const TrackEntry* playing = unit_tracks::Current(*this, 0);
        unitStatus->SetState(UnitStatus::MINE, anim, duration, 0, false, UnitStatus::AnimationEventTime(anim, type),
                             [this] { Mine(); }, playing ? playing->timeScale : timeScale);
    }
}

bool Miner::IsMining() const {
    // In a match only the recorded state counts, so the answer does not hang on how far the local
    // animation has got.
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
    // A swing normally holds the miner in place; the garrison order breaks it off, except for a
    // miner its player steers.
    return team && team->stance == Team::Stance::GARRISON && !IsControlledByItsPlayer();
}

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
        .field("mineAnimations", &Miner::mineAnimations);
}

void Miner::Mine() {
    if (!targetMine) return;
    // The nearest mine that still has gold; an empty mine nearer than the target would starve
    // the swing.
    ardenfall::Mine* nearest = targetMine;
    const VInt3 from = ReachPoint(*this);
    // The target is the starting best even without gold, and the strict comparison below leaves it
    // in place on a tie.
    std::int32_t best = (VInt3(targetMine->transform().position()) - from).magnitude();
    for (ardenfall::Mine* m : BattleMines()) {
        if (!m || m == targetMine || !m->HasGold()) continue;
        const std::int32_t d = (VInt3(m->transform().position()) - from).magnitude();
        if (d < best) {
            best = d;
            nearest = m;
        }
    }
    // Reach is tested again at the hit, against the mine actually chosen, since miner and choice
    // may have changed since the swing began.
    if (!CanMine(nearest)) return;

    const std::int32_t room = BagSizeIncludingMinerHustle() - goldInBag;
    // With 95 of 100 in the bag and 10 per hit, only 5 are taken. With 150 in a bag back at 100
    // the amount is -50.
    const std::int32_t amount = room < amountMinedPerHit ? room : amountMinedPerHit;
    if (amount < 0) {
        // The hustle ended with the bag above the normal size: the surplus goes back where it
        // came from (a mine that has since run dry keeps none, and the miner carries it home).
        if (lastSource && !lastSource->isDestroyed()) goldInBag += lastSource->ExtractGold(amount);
        return;
    }
    const std::int32_t taken = nearest->ExtractGold(amount);
    // Remembered only when gold really came out, so that a later surplus returns to a mine that
    // supplied some.
    if (taken > 0) lastSource = nearest;
    goldInBag += taken;

    // The tenth is paid when the bag fills, not at the wall. A full bag takes 0 on later hits, so
    // requiring taken above 0 keeps it from being paid again.
    if (taken > 0 && goldInBag >= BagSizeIncludingMinerHustle() && team && team == Battle::Current().FriendlyTeam &&
        Hooks().IsInTournamentMode() && Hooks().TournamentAvatar() == AvatarType::MINER) {
        const auto bonus = static_cast<std::int32_t>(std::nearbyint(goldInBag * 0.1));
        team->Gold(team->gold + bonus);
    }
}

bool Miner::CanDropOffGold() const {
    if (goldInBag <= 0 || !team || !team->wall) return false;
    // Only x counts, and the distance must be under 1 unit; height and depth are ignored.
    return std::abs(Q12(Position().x) - Q12(team->wall->transform().position().x)) < 4096;
}

void Miner::DropOffGold() {
    // Uses team without a check, so CanDropOffGold has to be true before this is called.
    const std::int32_t amount = goldInBag;
    if (teamPlayerId == 2) {
        team->Gold2(team->gold2 + amount);
    } else {
        team->Gold(team->gold + amount);
    }
    // The statue skin's tenth always goes to the first purse.
    if (team->statueSkin && team->statueSkin->hasGoldDropOffBonus) team->Gold(team->gold + goldInBag / 10);
    // Cleared last because the skin's tenth above still reads the bag: 57 gold gives 5 extra.
    goldInBag = 0;
    lastSource = nullptr;
}

void Miner::FixedUpdateLogic() {
    Unit::FixedUpdateLogic();
    const Battle* gc = Battle::Controlled();
    if (!gc || !gc->inited()) return;
    // Tested on every fixed step after the base's own logic, so coming near the wall is enough and
    // no order to unload is needed.
    if (CanDropOffGold()) DropOffGold();
}

}  // namespace ardenfall
