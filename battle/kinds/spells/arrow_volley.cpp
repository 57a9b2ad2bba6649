#include "battle/kinds/spells/arrow_volley.h"

#include <algorithm>
#include <cstdint>

#include "battle/core/battle.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/projectiles/arrow.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit_type.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {

using FixedPoint::FloatToQ12;

// Offline, at most this many steps catch up in one frame (a long frame drops the rest).
constexpr int kMaxCatchUpSteps = 4;

bool HasRainBonus(const Team* side) { return side && side->statueSkin && side->statueSkin->hasRodurivuRainBonus; }

void PlayParticles(engine::Object& o) {
    if (auto* ps = o.getComponent<engine::ParticleSystem>()) ps->play();
}

}  // namespace

float ArrowVolley::ArrowSpawnChancePerFixedUpdate() const {
    std::int32_t q = FloatToQ12(arrowSpawnChancePerFixedUpdate);
    if (HasRainBonus(team)) q <<= 1;
    return static_cast<float>(q) / 4096.0f;
}

float ArrowVolley::Cooldown() const { return CooldownDoubledBy(&StatueSkin::hasRodurivuRainBonus); }

bool ArrowVolley::AiShouldCast(Team* side) const {
    if (!side || !side->enemyTeam || !side->statue) return false;
    if (side->enemyTeam->stance != Team::Stance::ATTACK) return false;
    const std::int64_t army = FloatToQ12(side->enemyTeam->averageMilitaryPositionX);
    const std::int64_t statue = FloatToQ12(side->statue->transform().position().x);
    return std::abs(army - statue) < 122880;
}

void ArrowVolley::Cast() {
    SoundManager::PlaySoundUserInterface("ArrowVolley", 1.0f);
    if (HasRainBonus(team)) SpawnUnit(UnitType::ARCHER);
}

void ArrowVolley::LateUpdateLogic() {
    if (MatchManager::instance().isOnMatch) {
        VolleyStep();
        return;
    }
    // Offline the steps follow battle time, not frames.
    offlineClock_ += MatchHandle::deltaTime();
    for (int i = 0; offlineClock_ >= kOfflineStep; ++i) {
        offlineClock_ -= kOfflineStep;
        if (i < kMaxCatchUpSteps) VolleyStep();
    }
}

void ArrowVolley::VolleyStep() {
    if (FloatToQ12(GetCooldownRatioRemaining()) > kQuietShare) return;
    if (MatchHandle::Range(0.0f, 1.0f) < ArrowSpawnChancePerFixedUpdate()) SpawnArrow();
}

Arrow* ArrowVolley::SpawnArrow() {
    if (!team || !team->enemyTeam || !team->wall || !team->enemyTeam->wall) return nullptr;
    engine::Object* object = Pools::GetEffect("VolleyArrow");
    Arrow* arrow = object ? object->getComponent<Arrow>() : nullptr;
    if (!arrow) return nullptr;
    object->setActive(true);

    const Battle* gc = Battle::Controlled();
    arrow->damage = damage;
    // Softer from the computer opponent; in a match both players' volleys hit alike.
    if (gc && team == gc->EnemyTeam && !MatchManager::instance().isOnMatch) {
        arrow->damage = static_cast<float>(static_cast<double>(std::int64_t{FloatToQ12(damage)} * 2457) / 16777216.0);
    }
    // The side's arrow list takes the arrow at its launch (Arrow::Init), once.
    arrow->team = team;

    arrow->hasEffect = false;
    arrow->ArrowEffect = nullptr;
    if (MatchHandle::Range(0.0f, 1.0f) < arrowEffectChance) {
        arrow->hasEffect = true;
        if (engine::Object* flame = Pools::GetEffect("ArrowFlame")) {
            flame->setActive(true);
            PlayParticles(*flame);
            if (flame->transform().childCount() > 0) PlayParticles(flame->transform().child(0)->gameObject());
            flame->transform().setParent(&object->transform(), false);
            flame->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
            flame->transform().setLocalScale({1.0f, 1.0f, 1.0f});
            flame->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
            arrow->ArrowEffect = flame;
        }
    }

    // Lands between 204/4096 and 3889/4096 of the way up the battlefield band.
    const std::int64_t top = BattlefieldPresenter::top;
    const std::int64_t bot = BattlefieldPresenter::bot;
    const std::int64_t up = MatchHandle::Range(0, 3686) + 204;
    arrow->launchY = static_cast<float>(static_cast<double>(bot * 4096 + (top - bot) * up) / 16777216.0);

    const std::int64_t d = team->direction;
    const std::int64_t s = FloatToQ12(team->wall->transform().position().x) - d * 163840;
    const std::int64_t e = FloatToQ12(team->enemyTeam->wall->transform().position().x) - d * 163840;
    const std::int64_t x = s + (e - s) * MatchHandle::Range(0, 4096) / 4096;
    object->transform().setPosition({static_cast<float>(x) / 4096.0f, 10.0f, 0.0f});

    arrow->Init({static_cast<float>(d), 1.0f, 0.0f}, 1.0f, nullptr, ArrowType::NONE, false);
    ++launched_;

    if (MatchHandle::Range(0.0f, 1.0f) < 0.8f) {
        SoundManager::PlayRandomSound("ShootBow", team->GetGarrisonPosition(), 1.0f, false, 128);
    }
    team->lastProjectileLaunchTime = MatchHandle::time();
    return arrow;
}

void ArrowVolley::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<ArrowVolley>("ArrowVolley")
        .base<Spell>()
        .field("arrowSpawnChancePerFixedUpdate", &ArrowVolley::arrowSpawnChancePerFixedUpdate)
        .field("arrowEffectChance", &ArrowVolley::arrowEffectChance)
        .field("damage", &ArrowVolley::damage);
}

}  // namespace ardenfall
