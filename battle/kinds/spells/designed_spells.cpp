#include "battle/kinds/spells/designed_spells.h"

#include <algorithm>
#include <cstdint>

#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/team/team.h"
#include "battle/core/units/ai.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

std::int64_t Q12(float v) { return FixedPoint::FloatToFix64(v); }
std::int64_t Now() { return Q12(MatchHandle::time()); }
float FromQ12(std::int64_t v) { return static_cast<float>(v) / 4096.0f; }
std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }

bool Living(const Unit* u) { return u && !u->IsDead() && u->type != UnitType::STATUE; }

// The computer casts the area spells only where this many units would be caught.
constexpr std::int32_t kWorthAnArea = 3;
// 12 units in 1/4096: the enemy front must be this near the own statue for a snow storm.
constexpr std::int64_t kStormReach = 49152;
// 10 units: the own front must be fighting this near for a shield.
constexpr std::int64_t kShieldReach = 40960;

// The engine's frame y of the battlefield's middle band.
float FieldMiddle() { return FromQ12(FixedPoint::FloatToQ12(BattlefieldPresenter::PercentDownBattleField(0.5f))); }

// How many living units of `side` stand within `reach` (1/4096 units) of x `centre`.
std::int32_t CountNear(const Team* side, std::int64_t centre, std::int64_t reach) {
    if (!side) return 0;
    std::int32_t n = 0;
    for (const Unit* u : side->units)
        if (Living(u) && Abs(Q12(u->Position().x) - centre) <= reach) ++n;
    return n;
}

}  // namespace

// ================================================================ area spells

const Team* AreaPulseSpell::Affected() const {
    if (!team) return nullptr;
    return ActsOnOwnSide() ? team : team->enemyTeam;
}

std::int64_t AreaPulseSpell::CentreQ12() const { return Q12(positionx); }

std::vector<Unit*> AreaPulseSpell::UnitsInArea(const Team* side) const {
    std::vector<Unit*> inside;
    UnitsInArea(side, inside);
    return inside;
}

void AreaPulseSpell::UnitsInArea(const Team* side, std::vector<Unit*>& inside) const {
    inside.clear();
    if (!side) return;
    const std::int64_t centre = CentreQ12();
    const std::int64_t reach = Q12(radius);
    for (Unit* u : side->units)
        if (Living(u) && Abs(Q12(u->Position().x) - centre) <= reach) inside.push_back(u);
}

void AreaPulseSpell::Init(Team* side, std::int32_t player_, float positionx_) {
    // Without an aim the area lands on the front it is meant for, chosen here, in the frame
    // the cast is applied, so every device of a match picks the same x.
    if (positionx_ == 0.0f && side) {
        const Team* aimed = ActsOnOwnSide() ? side : side->enemyTeam;
        if (aimed && aimed->mostForwardUnit) positionx_ = FromQ12(Q12(aimed->mostForwardUnit->Position().x));
    }
    Spell::Init(side, player_, positionx_);
    lastPulseTime_ = MatchHandle::time();
}

void AreaPulseSpell::start() {
    Spell::start();
    ShowEffect(true);
}

void AreaPulseSpell::ShowEffect(bool on) {
    if (on) {
        if (effect_ || effectName.empty()) return;
        effect_ = Pools::GetEffect(effectName);
        if (!effect_) return;
        effectAlive_ = effect_->lifeToken();
        effect_->transform().setPosition({positionx, FieldMiddle(), 0.0f});
        effect_->transform().setLocalScale({radius / 2.5f, 1.0f, 1.0f});
        return;
    }
    if (effect_ && effectAlive_ && *effectAlive_) effect_->setActive(false);
    effect_ = nullptr;
    effectAlive_.reset();
}

void AreaPulseSpell::onDestroy() {
    ShowEffect(false);
    Spell::onDestroy();
}

void AreaPulseSpell::UpdateLogic() {
    Spell::UpdateLogic();
    if (!team || IsFinishedCasting()) return;
    if (Now() - Q12(lastPulseTime_) <= Q12(pulsePeriod)) return;
    lastPulseTime_ = MatchHandle::time();
    ++pulses;
    Pulse();
}

// ---------------------------------------------------------------- acid rain

void AcidRain::Pulse() {
    const float direction = team ? static_cast<float>(team->direction) : 1.0f;
    for (Unit* u : UnitsInArea(Affected()))
        u->Damage(damagePerPulse, direction, nullptr, false, false, DamageType::POISON, false, std::nullopt, false);
}

bool AcidRain::AiShouldCast(Team* side) const {
    if (!side || !side->enemyTeam || !side->enemyTeam->mostForwardUnit) return false;
    const std::int64_t front = Q12(side->enemyTeam->mostForwardUnit->Position().x);
    return CountNear(side->enemyTeam, front, Q12(radius)) >= kWorthAnArea;
}

void AcidRain::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<AcidRain>("AcidRain")
        .base<Spell>()
        .field("radius", &AcidRain::radius)
        .field("pulsePeriod", &AcidRain::pulsePeriod)
        .field("effectName", &AcidRain::effectName)
        .field("damagePerPulse", &AcidRain::damagePerPulse);
}

// ---------------------------------------------------------------- snow storm

void SnowStorm::Pulse() {
    for (Unit* u : UnitsInArea(Affected())) u->Slow(true, slowFor);
}

bool SnowStorm::AiShouldCast(Team* side) const {
    if (!side || !side->statue || !side->enemyTeam || !side->enemyTeam->mostForwardUnit) return false;
    const std::int64_t front = Q12(side->enemyTeam->mostForwardUnit->Position().x);
    if (Abs(front - Q12(side->statue->Position().x)) >= kStormReach) return false;
    return CountNear(side->enemyTeam, front, Q12(radius)) >= kWorthAnArea;
}

void SnowStorm::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<SnowStorm>("SnowStorm")
        .base<Spell>()
        .field("radius", &SnowStorm::radius)
        .field("pulsePeriod", &SnowStorm::pulsePeriod)
        .field("effectName", &SnowStorm::effectName)
        .field("slowFor", &SnowStorm::slowFor);
}

// ---------------------------------------------------------------- shield

void ShieldSpell::Pulse() {
    const auto before = [](const Seen& a, const Seen& b) { return a.id != b.id ? a.id < b.id : a.life < b.life; };
    const std::int64_t held = 4096 - std::clamp<std::int64_t>(Q12(damageTaken), 0, 4096);
    UnitsInArea(Affected(), inside_);
    scratch_.clear();
    for (Unit* u : inside_) {
        const Seen key{u->id, u->life, 0};
        std::int64_t health = Q12(u->health);
        const auto it = std::lower_bound(seen_.begin(), seen_.end(), key, before);
        if (it != seen_.end() && it->id == key.id && it->life == key.life && health < it->health) {
            // A killing blow is past holding off; a wound is given back in part.
            health = std::min(health + (it->health - health) * held / 4096, Q12(u->MaxHealth()));
            u->health = FromQ12(health);
        }
        scratch_.push_back({u->id, u->life, health});
    }
    std::sort(scratch_.begin(), scratch_.end(), before);
    seen_.swap(scratch_);
}

bool ShieldSpell::AiShouldCast(Team* side) const {
    if (!side || side->stance != Team::Stance::ATTACK) return false;
    const Unit* front = side->mostForwardUnit;
    if (!front || !front->ai || !front->ai->target) return false;
    const std::int64_t x = Q12(front->Position().x);
    if (Abs(x - Q12(front->ai->target->Position().x)) >= kShieldReach) return false;
    return CountNear(side, x, Q12(radius)) >= kWorthAnArea;
}

void ShieldSpell::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<ShieldSpell>("ShieldSpell")
        .base<Spell>()
        .field("radius", &ShieldSpell::radius)
        .field("pulsePeriod", &ShieldSpell::pulsePeriod)
        .field("effectName", &ShieldSpell::effectName)
        .field("damageTaken", &ShieldSpell::damageTaken);
}

// ================================================================ tesla

std::vector<Unit*> TeslaSpell::Targets() const {
    std::vector<Unit*> found;
    if (!team || !team->statue || !team->enemyTeam) return found;
    const std::int64_t from = Q12(team->statue->Position().x);
    const std::int64_t reach = Q12(range);
    for (Unit* u : team->enemyTeam->units)
        if (Living(u) && Abs(Q12(u->Position().x) - from) <= reach) found.push_back(u);
    std::stable_sort(found.begin(), found.end(), [from](const Unit* a, const Unit* b) {
        const std::int64_t da = Abs(Q12(a->Position().x) - from);
        const std::int64_t db = Abs(Q12(b->Position().x) - from);
        return da != db ? da < db : a->id < b->id;
    });
    if (found.size() > static_cast<std::size_t>(std::max(targetsPerZap, 0)))
        found.resize(static_cast<std::size_t>(std::max(targetsPerZap, 0)));
    return found;
}

void TeslaSpell::Init(Team* side, std::int32_t player_, float positionx_) {
    Spell::Init(side, player_, positionx_);
    lastZapTime_ = MatchHandle::time();
}

void TeslaSpell::Zap() {
    ++zapsDone;
    lastZapTime_ = MatchHandle::time();
    const std::vector<Unit*> targets = Targets();
    if (targets.empty()) return;
    SoundManager::PlaySoundUserInterface("quick-lightning", 0.8f);
    Statue& statue = *team->statue;
    float half = 0.0f;
    const engine::Vec3 top = statue.BodyCentre(&half) + engine::Vec3{0.0f, half, 0.0f};
    for (Unit* u : targets) {
        const engine::Vec3 at = u->Position() + engine::Vec3{0.0f, 0.6f, 0.0f};
        if (engine::Object* bolt = Pools::GetEffect("TeslaZap")) {
            if (auto* line = bolt->getComponentInChildren<engine::LineRenderer>()) {
                // A fixed zig-zag by the unit's id: the look varies, nothing random is drawn.
                std::vector<engine::Vec2> points;
                constexpr int kSegments = 6;
                for (int i = 0; i <= kSegments; ++i) {
                    const float f = static_cast<float>(i) / kSegments;
                    const float jag = (i == 0 || i == kSegments) ? 0.0f : (((u->id + i) % 2) ? 0.25f : -0.25f);
                    points.push_back({top.x + (at.x - top.x) * f, top.y + (at.y - top.y) * f + jag});
                }
                line->setPositions(points);
                line->setPositionCount(static_cast<int>(points.size()));
            }
        }
        u->Damage(damagePerZap, static_cast<float>(team->direction), nullptr, false, false, DamageType::VOLTAIC, false,
                  std::nullopt, false);
    }
}

void TeslaSpell::UpdateLogic() {
    Spell::UpdateLogic();
    if (!team || !team->statue || IsFinishedCasting() || zapsDone >= zaps) return;
    if (zappedOnce_ && Now() - Q12(lastZapTime_) <= Q12(zapPeriod)) return;
    zappedOnce_ = true;
    Zap();
}

bool TeslaSpell::AiShouldCast(Team* side) const {
    if (!side || !side->statue || !side->enemyTeam) return false;
    return CountNear(side->enemyTeam, Q12(side->statue->Position().x), Q12(range)) >= 2;
}

void TeslaSpell::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<TeslaSpell>("TeslaSpell")
        .base<Spell>()
        .field("range", &TeslaSpell::range)
        .field("damagePerZap", &TeslaSpell::damagePerZap)
        .field("zapPeriod", &TeslaSpell::zapPeriod)
        .field("zaps", &TeslaSpell::zaps)
        .field("targetsPerZap", &TeslaSpell::targetsPerZap);
}

void RegisterDesignedSpells() {
    AcidRain::registerComponents();
    SnowStorm::registerComponents();
    ShieldSpell::registerComponents();
    TeslaSpell::registerComponents();
}

}  // namespace ardenfall
