/*
 * Sets up the crawler's upgraded health and AI, and makes its run uneven. Init restores the
 * template maximum, lets the base set up, swaps in the crawler's AI and then applies the health
 * upgrade. While it runs, UpdateDrag asks IsInStrideStill whether the animation is in its middle
 * part and brakes harder there.
 */
#include "battle/kinds/crawler/crawler.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "battle/kinds/crawler/crawler_ai.h"
#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/unit_status.h"
#include "battle/core/team/team.h"
#include "battle/core/units/kind_descriptor.h"
#include "battle/core/units/unit_tracks.h"
#include "engine/core/component_registry.h"

namespace ardenfall {

namespace {

constexpr const char* kHealthUpgrade = "crawel_health";
constexpr std::int64_t kQ24 = 16777216;

bool OnMatch() { return MatchManager::instance().isOnMatch; }

bool PlayersSide(const Unit& u) {
    const Battle* gc = Battle::Controlled();
    return gc && u.team && u.team == gc->FriendlyTeam;
}

}  // namespace

void Crawler::registerComponents() {
    engine::ComponentRegistry::instance().add<Crawler>("Crawler").base<Unit>();
    KindDescriptor& d = Kinds::Describe(UnitType::CRAWLER);
    d.templateName = "CRAWLER";
    d.With(KindTrait::NoBlockButton);
    d.roleName = "爬行者";
    d.With(KindTrait::CostRisesPerBuild);
    d.hitTimes = {{"Crawler-Attack1", 0.46f}};
}

float Crawler::UpgradedHealth(float health, std::int32_t level, bool onMatch) {
    if (onMatch) {
        // Q24, because the growth is a product of two Q12 numbers, the health and 819 (about 0.2).
        // Health 100 at level 2 comes to 139.99 and is cut to 139, while the float rule below
        // gives 140.
        const auto whole = static_cast<std::int64_t>(static_cast<double>(health) * static_cast<double>(kQ24));
        const std::int64_t grown = whole + level * FixedPoint::FloatToFix64(health) * 819;
        return static_cast<float>(grown / kQ24);
    }
    return std::floor(health + health * 0.2f * static_cast<float>(level));
}

void Crawler::Init(Team* team_) {
    // A pooled crawler starts each life from its template health, so upgrades never compound.
    if (hasInited) {
        maxHealth = originalMaxHealth;
    } else {
        // Saved on the first Init, before any upgrade has touched maxHealth.
        originalMaxHealth = maxHealth;
    }
    team = team_;
    Unit::Init(team_);
    // Takes over the plain AI the base made (its draws, place and goal).
    ai = ai ? std::unique_ptr<Ai>(std::make_unique<CrawlerAi>(*ai)) : std::unique_ptr<Ai>(std::make_unique<CrawlerAi>(this));
    if (OnMatch()) {
        // In a match either side's crawlers get their own level; offline only the player's side is
        // upgraded and the others keep the template maximum.
        const std::int32_t level =
            MatchManager::instance().GetUpgradeLevel(kHealthUpgrade, team ? team->direction : 0, teamPlayerId);
        maxHealth = UpgradedHealth(originalMaxHealth, level, true);
    } else if (PlayersSide(*this)) {
        maxHealth = UpgradedHealth(originalMaxHealth, Hooks().UpgradeLevel(kHealthUpgrade), false);
    }
    // Starts at the upgraded maximum itself; a spawn group's multipliers set it again.
    health = maxHealth;
}

bool Crawler::IsInStrideStill() const {
    std::int64_t now = 0;
    std::int64_t end = 0;
    if (OnMatch()) {
        const UnitStateList* layer = unitStatus ? unitStatus->GetUnitState(0) : nullptr;
        // Without a layer or track there is no stride to judge, so the plain drag applies.
        if (!layer) return false;
        now = layer->currentTime;
        end = layer->endTime;
    } else {
        const TrackEntry* e = unit_tracks::Current(*this, 0);
        if (!e) return false;
        now = FixedPoint::FloatToFix64(e->animationTime());
        end = FixedPoint::FloatToFix64(e->duration());
    }
    // True strictly between about 0.4 and 0.6 of the animation: with an end of 4096, 2000 is
    // inside, while 1638 and 2457 are not. A zero length is never inside.
    return end * 1638 / 4096 < now && now < end * 2457 / 4096;
}

void Crawler::UpdateDrag() {
    if (!IsRunning() || !IsInStrideStill()) {
        Unit::UpdateDrag();
        return;
    }
    // The base rule with a heavier running drag for this step.
    const float running = runningDrag;
    // Raised only around the base call, which reads the field itself, and put back afterwards;
    // otherwise the extra drag would pile up with each step.
    runningDrag = running + LUNGE_DRAG;
    Unit::UpdateDrag();
    runningDrag = running;
}

}  // namespace ardenfall
