/*
 * Runs a side's base. Init fills health and builds the bar, sash, crowns and skin auras; after
 * that FixedUpdateLogic pays gold, while UpdateLogic refreshes the bar and, in a match, steps the
 * listeners below the statue. Hits enter through Damage, which asks the attacker cap and the
 * shield before handing the reduced amount to Unit::Damage, and Kill takes the statue out of its
 * team. Match times are compared as integers in 1/4096 s. Health, body shape and bar placement
 * have separate branches with their own numbers for a match and for offline play, so a change to
 * one does not reach the other.
 */
#include "battle/core/structures/statue.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/core/battle.h"
#include "battle/core/battle_hooks.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/fixedpoint/vint3.h"
#include "battle/core/match/item_type.h"
#include "battle/core/match/logic_frame_listener.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/match/match_transport.h"
#include "battle/core/structures/statue_auras.h"
#include "battle/core/structures/statue_sash_view.h"
#include "battle/core/structures/statue_skin.h"
#include "battle/core/structures/structure_ai.h"
#include "battle/core/units/health_bar.h"
#include "battle/core/units/skin.h"
#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/renderer.h"
#include "engine/render/text_renderer.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"
#include "startup/cache/pools.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {

namespace {
using FixedPoint::FloatToQ12;


bool InMatch() { return MatchManager::instance().IsOnMatch(); }

// The order of the test matters: Transport() is asked for the level mode only when a match is on.
bool IsDeadlessMatch() {
    return InMatch() && Transport().RoomLevelMode() == LevelMode::DEADLESS;
}
}  // namespace

Statue::Statue() {
    type = Type::STATUE;
    prefabType = Type::STATUE;
}

void Statue::awake() {
    Unit::awake();
    if (!InMatch()) {
        if (auto* box = getComponentInChildren<engine::BoxCollider2D>(true)) collider2d = box;
    }
    // Long enough ago that the shield starts off.
    statueShieldTimeActivated = -SHIELD_TIME;
}

// CreateHealthBar must run before the bar is coloured, and healthBar may still be null afterwards
// when no template was found. Health is filled from the maximum already stored, so SetHealth has
// to be called for upgrades to count.
void Statue::Init(Team* team_) {
    ai = std::unique_ptr<Ai>(std::make_unique<StatueAi>(this));
    team = team_;
    setEnabled(true);

    SyncPositionToPhysics(false);
    SetRBGroup();
    health = MaxHealth();
    type = Type::STATUE;
    if (renderer) {
        renderer->setEnabled(true);
        renderer->gameObject().setActive(true);
        RenderLayer::SetRenderLayer(&renderer->gameObject(), &gameObject(), 0.0f);
    }

    CreateHealthBar();

    if (healthBar) {
        // Replaces the layer that UpdateHealthBarPosition has just given the bar relative to the
        // statue.
        RenderLayer::SetRenderLayer(&healthBar->gameObject(), Position().y - 1.0f);
        if (healthBar->bar) {
            healthBar->bar->color = engine::Color::white();
            healthBar->bar->sprite = team && team->direction == 1 ? healthBar->goodBar : healthBar->badBar;
        }
    }
    // Starting the period now makes the first income fall due after a full period, not at once.
    lastPassiveIncomeTime = MatchHandle::time();

    if (InMatch()) currentSkin = Hooks().EmptySkin();

    if (auto* sash = getComponent<StatueSashView>()) sash->Init(team);
    // Only side 1 gets crowns and growth here; the other side still passes through to be mirrored.
    SetUpgrades(team && team->direction == 1);

    // Each aura is a component of its own that starts its repeated calls in Init, so it needs the
    // team at this point.
    if (team && team->statueSkin) {
        if (team->statueSkin->hasBurnDamageRadiusBonus) addComponent<BurnDamageStatueRadius>().Init(team);
        if (team->statueSkin->hasGlacialRadiusBonus) addComponent<GlacialStatueRadius>().Init(team);
    }
}

// The match branch uses 1/4096 steps: base 1000, a rate of 0.25 (P = 1024) and level 2 give 1000 +
// 1000 * 1024 * 2 / 4096 = 1500, and a health bonus makes that 1875. Offline, the upgrade counts
// only for the friendly team and the bonus factor is 1.2 instead of 5/4. In all other cases the
// base value stands. Every path ends by refilling health, so a call in mid-battle also heals.
void Statue::SetHealth(float newHealth) {
    const float B = newHealth;
    const float p = statueHealthUpgradePercentagePerLevel;
    if (InMatch() && Battle::Controlled()) {
        const std::int32_t L =
            MatchManager::instance().GetUpgradeLevel("statue_health", team ? team->direction : 1, teamPlayerId);
        const std::int64_t P = FloatToQ12(p);
        // The product is formed in 64 bits from the whole part of B; a fraction in B survives only
        // in the first term.
        maxHealth = B + static_cast<float>(static_cast<std::int64_t>(B) * P * L) / 4096.0f;
        if (team && team->statueSkin && team->statueSkin->hasHealthBonus) {
            const std::int64_t M = FixedPoint::FloatToFix64(maxHealth);
            maxHealth = static_cast<float>(M * 5 / 4) / 4096.0f;
        }
    } else if (!InMatch() && Battle::Controlled() && team == Battle::Controlled()->FriendlyTeam) {
        const std::int32_t L = Hooks().UpgradeLevel("statue_health");
        maxHealth = B + p * B * static_cast<float>(L);
        if (team && team->statueSkin && team->statueSkin->hasHealthBonus) maxHealth *= 1.2f;
    } else {
        maxHealth = B;
    }
    health = MaxHealth();
}

// A repeated call restarts the full time; it does not add to what is left.
void Statue::ActivateShield() { statueShieldTimeActivated = MatchHandle::time(); }

// An active STATUE_TURRET spell counts as a shield whatever the timer says. The timer test is
// strict: with 8 s the shield is already off when exactly 8 s have passed, which is why the start
// value set in awake means off even at time 0.
bool Statue::IsShieldActivated() const {
    if (!team) return false;
    if (team->IsSpellActive(Item::STATUE_TURRET)) return true;
    return FixedPoint::FloatToFix64(MatchHandle::time()) - FixedPoint::FloatToFix64(statueShieldTimeActivated) < FixedPoint::FloatToFix64(SHIELD_TIME);
}

// The reductions do not add up: a shielded hit is cut to a tenth and a minion's halving is then
// skipped. A hit of 25 is 102400 in 1/4096; under the shield 10240 remains (2.5), and from a
// minion without a shield 51200 (12.5). A hit dropped by the cap still goes on to Unit::Damage,
// with amount 0.
void Statue::Damage(float amount, float direction, Unit* inflictor, bool isHeadShot, bool isBlockable,
                    DamageType damageType, bool isCrit, std::optional<engine::Vec3> arrowHitLocation, bool) {
    std::int64_t a = FixedPoint::FloatToFix64(amount);
    if (ShouldReduceDamageBecauseTooManyAttacksHappening(inflictor, amount)) {
        a = 0;
    } else {
        if (IsShieldActivated()) {
            a /= 10;
        } else if (inflictor && inflictor->type == Type::MINION) {
            a /= 2;
        }
        // Recorded only after the cap was asked, so a hit does not count against itself. Archers
        // are never recorded: their small hits can be dropped, but they take no place in the list.
        if (inflictor && inflictor->type != Type::ARCHER) AddAttack(inflictor);
    }
    Unit::Damage(static_cast<float>(a) / 4096.0f, direction, inflictor, isHeadShot, isBlockable, damageType, isCrit,
                 arrowHitLocation, true);
}

// Hits above the limit, hits without an inflictor and hits by the unit the team has selected pass
// without touching the list. For the others the inflictor's latest entry is removed before
// counting. With eight different attackers listed, one of them hitting again leaves 7 entries and
// gets through, while a ninth newcomer finds 8 and is dropped.
bool Statue::ShouldReduceDamageBecauseTooManyAttacksHappening(Unit* inflictor, float amount) {
    if (amount > kCappedHitLimit || !inflictor || !Hooks().HasInterface()) return false;
    if (team && inflictor == team->unitSelected) return false;
    PruneRecentAttacksList(inflictor);
    return recentAttacks.size() > kMaxRecentAttackers;
}

void Statue::PruneRecentAttacksList(Unit* inflictor) {
    const std::int64_t now = FixedPoint::FloatToFix64(MatchHandle::time());
    // AddAttack appends with the current time, so the oldest entry is in front and the loop can
    // stop at the first one still inside the window. An entry exactly 4 s old stays.
    while (!recentAttacks.empty() && now - FixedPoint::FloatToFix64(recentAttacks.front().Time) > kRecentAttackWindow) {
        recentAttacks.pop_front();
    }
    for (auto it = recentAttacks.rbegin(); it != recentAttacks.rend(); ++it) {
        if (it->unit == inflictor) {
            // A reverse iterator's base() is one place behind its element, so it is advanced once
            // to erase the entry itself. Only the inflictor's newest entry goes.
            recentAttacks.erase(std::next(it).base());
            break;
        }
    }
}

void Statue::AddAttack(Unit* inflictor) { recentAttacks.push_back({inflictor, MatchHandle::time()}); }

// Falls back from the match rectangle to the collider bounds and then to the plain position with
// the stored height. halfHeight may be null; UpdateHealthBarPosition passes null because it sets
// that height only later.
engine::Vec3 Statue::BodyCentre(float* halfHeight) const {
    const engine::Vec3 p = Position();
    if (InMatch()) {
        const float cx = p.x + _rectTransform.x + _rectTransform.width / 2;
        const float cy = p.y + _rectTransform.y + _rectTransform.height / 2;
        if (halfHeight) *halfHeight = cy;  // raised by the centre's own y, as the match layout does
        return {cx, cy, 0.0f};
    }
    if (collider2d) {
        const engine::Bounds b = collider2d->bounds();
        if (halfHeight) *halfHeight = (b.max.y - b.min.y) / 2;
        return {(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0.0f};
    }
    if (halfHeight) *halfHeight = height / 2;
    return p;
}

// Pays once strictly more than a period has passed. With the default rates and level 2, income is
// 5 * (4096 + 4096 * 2) / 4096 = 15; the division drops fractions. The better level of the two
// players counts, and both purses get the full sum.
void Statue::FixedUpdateLogic() {
    Battle* gc = Battle::Controlled();
    if (!gc || !gc->inited() || !team || !isPassiveIncomeEnabled) return;
    const float now = MatchHandle::time();
    if (FixedPoint::FloatToFix64(now) - FixedPoint::FloatToFix64(lastPassiveIncomeTime) <= static_cast<std::int64_t>(passiveIncomeAwardPeriod) * 4096) return;

    auto& mm = MatchManager::instance();
    const std::int32_t L = std::max(mm.GetUpgradeLevel("statue_income", team->direction, 1),
                                    mm.GetUpgradeLevel("statue_income", team->direction, 2));
    const std::int32_t I = FloatToQ12(passiveIncomePerSecond);
    const std::int32_t U = FloatToQ12(passiveIncomeUpgradePerLevel);
    const std::int32_t income = passiveIncomeAwardPeriod * (I + U * L) / 4096;
    team->Gold(team->Gold() + income);
    team->Gold2(team->Gold2() + income);
    // Set to now and not to the due time, so any delay moves the later payments too.
    lastPassiveIncomeTime = now;

    // The gold is already paid here, so a device that shows no effect ends up with the same
    // purses.
    if (mm.teamId == team->direction && mm.shouldUseEffect) {
        engine::Object* effect = Pools::GetEffect("GoldIncome");
        if (effect) {
            if (gc->screenSpaceCanvas) effect->transform().setParent(&gc->screenSpaceCanvas->transform(), true);
            float half = 0.0f;
            const engine::Vec3 c = BodyCentre(&half);
            effect->transform().setPosition({c.x + 0.3f, c.y + half, c.z});
            if (auto* text = effect->getComponentInChildren<engine::TextRenderer>(true)) {
                text->text = "+" + std::to_string(income);
            }
        }
    }
}

void Statue::UpdateLogic() {
    if (!IsDead()) {
        UpdateHealthBar();
    } else if (engine::Object* bar = healthBarObject()) {
        bar->setActive(false);
    }
    // Outside the check for death, so listeners are stepped for a dead statue too whenever this
    // method is called.
    if (InMatch()) StepLogicListeners();
}

void Statue::StepLogicListeners() {
    // Searched until found: a statue without any finds nothing and keeps nothing.
    if (logicListeners_.found.empty()) {
        for (LogicFrameListener* l : getComponentsInChildren<LogicFrameListener>(true)) logicListeners_.found.emplace_back(l);
    }
    // Once something was found the children are not searched again, so a listener added later is
    // not picked up. Entries that are gone or switched off are passed over but stay listed, and
    // one switched on again resumes.
    for (const engine::Ref<LogicFrameListener>& ref : logicListeners_.found) {
        LogicFrameListener* l = ref.get();
        if (l && l->isActiveAndEnabled()) l->UpdateLogic(false);
    }
}

// Leaving team->units removes the statue from walks over that list, such as those of the enemy's
// auras. Unit::Kill is not called, so whatever must happen at death has to be done here.
void Statue::Kill(bool, float, bool, Unit*) {
    SettAllCollider(false);
    if (team) {
        auto& list = team->units;
        list.erase(std::remove(list.begin(), list.end(), static_cast<Unit*>(this)), list.end());
    }
    setEnabled(false);
    if (engine::Object* bar = healthBarObject()) bar->setActive(false);
    SoundManager::PlayRandomSound("StatueDestroy", Position(), 1.0f, false, 128, SoundManager::MIXER_GROUP::DEFAULT);
}

engine::Object* Statue::healthBarObject() const { return healthBar ? &healthBar->gameObject() : nullptr; }

void Statue::CreateHealthBar() {
    // Colliders read the object's transform when measured: no physics sync is needed.
    // The side's constructor goes on only once the statue is set up, so the bar is made
    // at once: from the cache, else by a synchronous catalog load.
    engine::Object* bar = AssetCache::GetHealthBarCanvas();
    if (!bar) {
        if (engine::Object* tmpl = AA::Resources::Load<engine::Object>("HealthBarCanvas")) {
            bar = &engine::Object::instantiate(*tmpl);
        }
    }
    if (!bar) return;  // no template: the statue goes without a bar
    UpdateHealthBarPosition(bar);
}

// Measures the top edge from the renderer, or takes the statue's own y if there is nothing to
// measure, and puts the bar 0.65 above it, but no higher than the HUD's lower edge.
void Statue::UpdateHealthBarPosition(engine::Object* bar) {
    bar->transform().setParent(&transform(), false);
    float top = Position().y;
    float rendererHeight = 0.0f;
    if (renderer) {
        const engine::Bounds b = renderer->worldBounds();
        if (!b.empty()) {
            top = b.max.y;
            rendererHeight = b.max.y - b.min.y;
        }
    }
    const float x = BodyCentre(nullptr).x;
    bar->transform().setPosition({x, top + 0.65f, 0.0f});
    // Must be read before the offline branch below overwrites the local scale with 0.01.
    originalHealthBarScale = bar->transform().localScale() * healthBarScalingRatio;

    if (const std::optional<float> lower = Hooks().HudLowerEdge()) {
        engine::Vec3 p = bar->transform().position();
        if (p.y > *lower) bar->transform().setPosition({p.x, *lower, p.z});
    }
    healthBar = bar->getComponentInChildren<HealthBar>(true);
    if (healthBar) healthBar->gameObject().setActive(false);
    height = rendererHeight * 0.9f;

    if (InMatch()) {
        // Overrides the position worked out above, so in a match the top edge and the HUD limit
        // have no effect on the bar.
        bar->transform().setLocalPosition({-0.9f, 4.598962f, -4.526611f});
    } else {
        // The shift depends on the exact object name, including "(Clone)". MainStatue moves its
        // bar by 1.0 on side -1 and by -0.9 otherwise; a name not listed keeps both position and
        // scale.
        const std::string& n = gameObject().name();
        const std::int32_t dir = team ? team->direction : 1;
        float dx = 0.0f;
        bool scaled = true;
        if (n == "MainStatue(Clone)") dx = dir == -1 ? 1.0f : -0.9f;
        else if (n == "SwordsStatue(Clone)") dx = 0.7f;
        else if (n == "NoMansLandStatue(Clone)") dx = 0.6f;
        else if (n == "GiantStatue(Clone)") dx = 0.5f;
        else scaled = false;
        if (scaled) {
            const engine::Vec3 p = bar->transform().position();
            bar->transform().setPosition({p.x + dx, p.y, p.z});
            bar->transform().setLocalScale({0.01f, 0.01f, 0.01f});
        }
    }
    RenderLayer::SetRenderLayer(bar, &gameObject(), -0.01f);
}

// Feeds only the crowns and the size. SetHealth and FixedUpdateLogic look up their levels
// themselves, so a change here alters neither health nor gold.
std::int32_t Statue::SideUpgradeLevel(const std::string& key) const {
    auto& mm = MatchManager::instance();
    if (IsDeadlessMatch()) return mm.GetUpgradeLevel(key, 1, 1);
    const std::int32_t side = team ? team->direction : 1;
    return std::max(mm.GetUpgradeLevel(key, side, 1), mm.GetUpgradeLevel(key, side, 2));
}

void Statue::SetUpgrades(bool canHaveUpgrades) {
    if (auto* view = getComponentInChildren<CrownView>(true)) {
        const std::int32_t L = SideUpgradeLevel("statue_income");
        for (std::size_t i = 0; i < view->crowns.size(); ++i) {
            engine::Object* crown = view->crowns[i];
            if (!crown) continue;
            // Shows at most one crown: level 3 lights index 2, and level 0 gives -1 and lights
            // none. Empty slots are skipped but keep their index, so the levels do not shift.
            crown->setActive(canHaveUpgrades && static_cast<std::int32_t>(i) == L - 1);
            RenderLayer::SetRenderLayer(crown, Position().y - 0.1f);
        }
    }
    // Has to come before the mirroring: it writes a fresh positive scale, which would undo a flip
    // made earlier.
    if (canHaveUpgrades) SetScaleForUpgradeMenu();
    const float d = team ? static_cast<float>(team->direction) : 1.0f;
    const engine::Vec3 s = transform().localScale();
    // A direction of -1 turns the statue round by negating x. The depth scale is reset to 1, so
    // growth shows in x and y only.
    transform().setLocalScale({d * s.x, s.y, 1.0f});
}

// Sets the scale outright instead of multiplying the present one, so repeated calls do not build
// up. Level 2 gives f = 4096 + 818 = 4914, a scale of about 1.2.
void Statue::SetScaleForUpgradeMenu() {
    const std::int32_t L = SideUpgradeLevel("statue_health");
    const FixedPoint::VInt3 one{4096, 4096, 4096};
    const std::int32_t f = (4096 + 409 * L);
    const FixedPoint::VInt3 s{one.x * f / 4096, one.y * f / 4096, one.z * f / 4096};
    transform().setLocalScale({FixedPoint::Q12ToFloat(s.x), FixedPoint::Q12ToFloat(s.y), FixedPoint::Q12ToFloat(s.z)});
}

// A list that is already filled is kept, so a second call does not add the children twice.
void CrownView::awake() {
    // A template lists its crowns as the view's children, lowest level first.
    if (!crowns.empty()) return;
    for (engine::Transform* child : transform().children()) crowns.push_back(&child->gameObject());
}

void CrownView::HideCrowns() {
    for (engine::Object* crown : crowns) {
        if (crown) crown->setActive(false);
    }
}

void Statue::registerComponents() {
    auto& registry = engine::ComponentRegistry::instance();
    // Only settings are registered as fields; running state such as recentAttacks and
    // lastPassiveIncomeTime is left out.
    registry.add<Statue>("Statue")
        .base<Unit>()
        .field("renderer", &Statue::renderer)
        .field("passiveIncomePerSecond", &Statue::passiveIncomePerSecond)
        .field("passiveIncomeUpgradePerLevel", &Statue::passiveIncomeUpgradePerLevel)
        .field("passiveIncomeAwardPeriod", &Statue::passiveIncomeAwardPeriod)
        .field("statueHealthUpgradePercentagePerLevel", &Statue::statueHealthUpgradePercentagePerLevel)
        .field("isPassiveIncomeEnabled", &Statue::isPassiveIncomeEnabled)
        .field("SHIELD_TIME", &Statue::SHIELD_TIME);
    registry.add<MainStatue>("MainStatue").base<Statue>();
    registry.add<CrownView>("CrownView");
}

}  // namespace ardenfall
