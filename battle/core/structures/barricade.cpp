/*
 * Places the barricades of a battle, sets each one up, runs its health bar and takes it down when
 * it is destroyed. InitBarricades decides where they stand and calls InitBarricade, which takes a
 * unit from Unit::CreateUnit, places it and then runs Init, which in turn makes the health bar.
 * From then on UpdateLogic drives the bar, and Kill removes the barricade from the list that
 * InitBarricade filled. The slot table is static, so it is shared by all barricades and is cleared
 * at each layout.
 */
#include "battle/core/structures/barricade.h"

#include <algorithm>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/level/battle_level.h"
#include "battle/core/level/game_rules.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/structures/statue.h"
#include "battle/core/structures/structure_ai.h"
#include "battle/core/team/team.h"
#include "battle/core/units/health_bar.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/pools.h"
#include "startup/effects/effect_markers.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

std::array<std::int32_t, 3> Barricade::barricadePos{};

namespace {
constexpr int kStoneBursts = 50;
}

Barricade::Barricade() {
    type = Type::BARRICADE;
    prefabType = Type::BARRICADE;
}

// InitBarricade passes null here, so code reached from a barricade must cope with a null team. The
// object has to be at its final place already, because the physics position, the render layers and
// the health bar's place are all taken from it here.
void Barricade::Init(Team* team_) {
    ai = std::unique_ptr<Ai>(std::make_unique<BarricadeAi>(this));
    team = team_;
    setEnabled(true);

    type = Type::BARRICADE;
    health = MaxHealth();
    height = 1.0f;
    if (renderer) {
        renderer->setEnabled(true);
        renderer->gameObject().setActive(true);
    }
    SyncPositionToPhysics(false);
    if (renderer) RenderLayer::SetRenderLayer(&renderer->gameObject(), &gameObject(), 0.0f);

    CreateHealthBar();
    if (healthBar) {
        RenderLayer::SetRenderLayer(&healthBar->gameObject(), Position().y - 1.0f);
        if (healthBar->bar) healthBar->bar->color = healthBar->badColor;
    }
    // All kind sprites start hidden; SetReward later shows those that match the attack kind.
    for (const UnitTypeBySprit& s : unitTypeBySprits) {
        if (s.sprite) s.sprite->setActive(false);
    }
}

void Barricade::CreateHealthBar() {
    // Made at once, from the cache or a synchronous catalog load (see Statue::CreateHealthBar).
    engine::Object* bar = AssetCache::GetHealthBarCanvas();
    // With neither a cached bar nor a template, healthBar is not set here; Init checks for that,
    // and UpdateLogic does nothing without a bar.
    if (!bar) {
        if (engine::Object* tmpl = AA::Resources::Load<engine::Object>("HealthBarCanvas")) {
            bar = &engine::Object::instantiate(*tmpl);
        }
    }
    if (!bar) return;
    float x = Position().x;
    // The bar is centred on the collider when there is one, as the root may lie off centre: bounds
    // from 4 to 7 give x = 5.5. Its height likewise comes from the top of the drawn bounds, or
    // from the root's y when those are empty.
    if (auto* collider = getComponentInChildren<engine::Collider2D>(true)) {
        const engine::Bounds b = collider->bounds();
        x = (b.min.x + b.max.x) / 2;
    }
    float top = Position().y;
    if (renderer) {
        const engine::Bounds b = renderer->worldBounds();
        if (!b.empty()) top = b.max.y;
    }
    bar->transform().setParent(&transform(), false);
    // This is a world position, so it is set after the parent; the scale below is local and
    // shrinks the bar to 0.6 of its own size.
    bar->transform().setPosition({x, top + 2.5f, 0.0f});
    const engine::Vec3 s = bar->transform().localScale() * 0.6f;
    bar->transform().setLocalScale(s);
    originalHealthBarScale = s;
    healthBar = getComponentInChildren<HealthBar>(true);
    // Hidden while the barricade is unhurt; UpdateLogic shows it after the first loss of health.
    if (healthBar) healthBar->gameObject().setActive(false);
}

void Barricade::UpdateLogic() {
    Battle* gc = Battle::Controlled();
    if (!gc || !gc->inited()) return;
    if (!healthBar) return;
    engine::Object& bar = healthBar->gameObject();
    if (IsDead()) {
        bar.setActive(false);
        return;
    }
    const float max = MaxHealth();
    // The step that first shows the bar ends here, so the fill is first moved on the step after
    // it.
    if (health != max && !bar.activeSelf()) {
        bar.setActive(true);
        return;
    }
    // The zero test keeps a barricade without maximum health from dividing by zero; its bar is
    // simply empty.
    healthBar->SetBarAmount(max != 0.0f ? health / max : 0.0f, 0.1f);
}

void Barricade::Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                       DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation,
                       bool canApplyDamageToBack) {
    Unit::Damage(amount, direction, inflictor, isHeadShot, isBlockable, damageType, isCrit, arrowHitLocation,
                 canApplyDamageToBack);
}

// Without a controlled battle that has a barricade list, nothing happens at all. Otherwise the
// list is edited on the spot, so a loop over it that may kill a barricade must not keep iterators
// across the call.
void Barricade::Kill(bool, float, bool, Unit*) {
    Battle* gc = Battle::Controlled();
    if (!gc || !gc->barricades) return;
    auto& list = gc->barricades->barricades;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (healthBar) healthBar->gameObject().setActive(false);
    gameObject().setActive(false);
    SettAllCollider(false);

    const engine::Vec3 at = Position();
    SoundManager::PlayRandomSound("BarricadeDestroy", at, 1.0f, false, 128, SoundManager::MIXER_GROUP::DEFAULT);
    if (engine::Object* smoke = Pools::GetEffect("BarricadeDestroySmoke")) {
        smoke->transform().setPosition(at);
        for (auto* r : smoke->getComponentsInChildren<engine::Renderer>(true)) {
            r->setSortingLayer("Foreground");
            r->sortingOrder = static_cast<int>(BattlefieldPresenter::BattlefieldBottom);
        }
    }
    // The draws happen on every device whether or not this one shows the chips.
    StoneParticleSystem* stones = StoneParticleSystem::instance;
    // The chips start half-way down the field, whatever the barricade's own y.
    const float midY = (BattlefieldPresenter::BattlefieldBottom + BattlefieldPresenter::BattlefieldTop) / 2;
    for (int i = 0; i < kStoneBursts; ++i) {
        // Each round draws u, v and the count in this order, 150 draws in all. Keep their number
        // and order, and keep them outside the test below, or devices with and without the
        // particle system would draw differently.
        const float u = MatchHandle::Range(0.0f, 1.0f);
        const float v = MatchHandle::Range(0.0f, 1.0f);
        const int count = 1 + MatchHandle::Range(0, 2);
        if (stones && stones->particleSystem) {
            // u spreads the burst half a unit to either side and v spreads it in depth from -0.5
            // to -6.5: at.x = 10, u = 0.25 and v = 0.5 give x = 9.75 and z = -3.5.
            stones->transform().setPosition({at.x - 0.5f + u, midY, -0.5f - 6.0f * v});
            stones->particleSystem->emit(count);
        }
    }
}

void Barricade::SetReward(Type attackType_, Type rewardType_, std::int32_t rewardUnitNum_, std::int32_t rewardGold_,
                          std::int32_t pos_) {
    attackType = attackType_;
    rewardType = rewardType_;
    rewardUnitNum = rewardUnitNum_;
    rewardGold = rewardGold_;
    // A slot outside 0 to 2 leaves the table alone, but the reward is still stored and the sprites
    // are still switched.
    if (pos_ >= 0 && pos_ < static_cast<std::int32_t>(barricadePos.size())) barricadePos[static_cast<std::size_t>(pos_)] = 1;
    for (const UnitTypeBySprit& s : unitTypeBySprits) {
        if (s.sprite) s.sprite->setActive(s.type == attackType);
    }
}

// The slot table is reset before any early return, so marks from an earlier battle do not survive
// even when no barricade is placed.
void Barricades::InitBarricades() {
    Barricade::barricadePos = {0, 0, 0};
    Battle& battle = battle_ ? *battle_ : Battle::Current();
    BattleLevel* level = battle.level;
    // The run's barricade is spent on the night that finds it, whether or not it can stand.
    if (level && GameRulesOf(level->GetGameType()).undeadNights && Hooks().EndlessGhoulsHasBarricade()) {
        level->hasBarricades = true;
        Hooks().ClearEndlessGhoulsBarricade();
    }
    if (!level || battle.match().isOnMatch || !level->hasBarricades) return;
    Team* friendly = battle.FriendlyTeam;
    Team* enemy = battle.EnemyTeam;
    if (!friendly || !enemy || !friendly->statue || !enemy->statue) return;
    const float fx = friendly->statue->transform().position().x;
    const float ex = enemy->statue->transform().position().x;
    // The midpoint is taken on Q12 integers, with the sum widened to 64 bits so that it cannot
    // overflow. Statues at -20 and 30.5 give (-81920 + 124928) / 2 = 21504, which is x = 5.25.
    const std::int64_t mid = (static_cast<std::int64_t>(FixedPoint::FloatToQ12(fx)) + FixedPoint::FloatToQ12(ex)) / 2;
    InitBarricade(friendly, FixedPoint::Q12ToFloat(mid));
    if (level->hasBarricadesInFrontOfBases) {
        // The offset is added for the friendly side and subtracted for the enemy: statues at -20
        // and 30 with an offset of 5 put the barricades at -15 and 25.
        const float d = level->barricadeInFrontOfBasesOffsetFromStatue;
        InitBarricade(friendly, fx + d);
        InitBarricade(enemy, ex - d);
    }
}

Barricade* Barricades::InitBarricade(const Team* team, float x) {
    engine::Object* go = Unit::CreateUnit(UnitType::BARRICADE);
    if (!go) return nullptr;
    auto* barricade = go->getComponent<Barricade>();
    if (!barricade) return nullptr;
    const float y = BattlefieldPresenter::PercentDownBattleField(0.5f);
    go->transform().setPosition({x, y, 0.0f});
    const engine::Vec3 s = go->transform().localScale();
    // Taking the absolute value first makes the facing independent of any sign the scale already
    // has: direction -1 turns both 1.2 and -1.2 into -1.2. Without a team the scale is kept.
    go->transform().setLocalScale({team ? static_cast<float>(team->direction) * std::abs(s.x) : s.x, s.y, s.z});
    go->setActive(true);
    // Runs after the placing and scaling above, since Init reads the position. The null team is
    // what leaves the barricade without a side; `team` only sets its facing.
    barricade->Init(nullptr);
    barricades.push_back(barricade);
    return barricade;
}

void Barricade::registerComponents() {
    engine::ComponentRegistry::instance()
        .add<Barricade>("Barricade")
        .base<Unit>()
        .field("renderer", &Barricade::renderer)
        .field("attackType", &Barricade::attackType)
        .field("pos", &Barricade::pos);
}

}  // namespace ardenfall
