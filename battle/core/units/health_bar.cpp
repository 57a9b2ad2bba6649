// The health bar over a unit: how the unit makes, colours, places, shows and fills it,
// and the head height its placement yields.
#include "battle/core/units/health_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/core/battle_hooks.h"
#include "battle/core/field/battlefield_presenter.h"
#include "battle/core/field/render_layer.h"
#include "battle/core/fixedpoint/q12.h"
#include "battle/core/match/match_handle.h"
#include "battle/core/match/match_manager.h"
#include "battle/core/team/team.h"
#include "battle/core/units/unit.h"
#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/render_fields.h"
#include "startup/aa.h"
#include "startup/cache/asset_cache.h"

namespace ardenfall {

// ---------------------------------------------------------------- the bar component

engine::Color BarImage::SpriteColor() const {
    // The two lists are matched by index and the shorter one ends the search, so a name without a
    // colour draws white, as an unknown sprite does.
    for (std::size_t i = 0; i < paletteNames.size() && i < paletteColors.size(); ++i)
        if (paletteNames[i] == sprite) return paletteColors[i];
    return engine::Color::white();
}

// Rebuilds the quad only when the sprite, size or clamped fill differs from the last build; fills
// of 1.0 and 1.2 therefore share one mesh.
const engine::Mesh& BarImage::mesh() {
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill == builtFill_ && width == builtWidth_ && barHeight == builtHeight_ && sprite == builtSprite_) return mesh_;
    builtSprite_ = sprite;
    builtFill_ = fill;
    builtWidth_ = width;
    builtHeight_ = barHeight;
    mesh_.clear();
    // The built values are already stored, so an empty bar is cached too, as a mesh without
    // vertices.
    if (fill <= 0.0f) return mesh_;
    // The left edge stays put and the right one follows the fill: width 2 at fill 0.25 runs from
    // -1 to -0.5.
    const float left = -width / 2, right = left + width * fill, h = barHeight / 2;
    const engine::Color picture = SpriteColor();
    const int a = mesh_.addVertex({left, -h}, picture);
    const int b = mesh_.addVertex({right, -h}, picture);
    const int c = mesh_.addVertex({right, h}, picture);
    const int d = mesh_.addVertex({left, h}, picture);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c, a, c, d});
    return mesh_;
}

void HealthBar::start() {
    if (statusIndicator) statusIndicator->gameObject().setActive(false);
}

void HealthBar::UpdateStatus(const Unit& unit) {
    if (!statusIndicator) return;
    // One icon shows at a time: slowed wins over burnt, and burnt over poisoned.
    const std::string* icon = unit.IsSlowed() ? &slow : unit.IsBurnt() ? &burn : unit.IsPoisoned() ? &poison : nullptr;
    if (!icon) {
        statusIndicator->gameObject().setActive(false);
        return;
    }
    statusIndicator->sprite = *icon;
    statusIndicator->gameObject().setActive(true);
}

// Moves the fill by the share l of the remaining gap. With l at 1 it jumps to r; with l at 0.1 a
// fill of 1.0 heading for 0.5 goes to 0.95, then 0.905.
void HealthBar::SetBarAmount(float r, float l) {
    if (!bar) return;
    bar->fillAmount += std::clamp(l, 0.0f, 1.0f) * (r - bar->fillAmount);
}

// The side picks the good or bad pair, and the player number picks between a sprite of its own and
// a tint. A unit without a team is coloured as an enemy.
void HealthBar::ColourFor(const Unit& unit) {
    if (!bar) return;
    const auto& mm = MatchManager::instance();
    // Clears the tint of an earlier colouring, which would otherwise stain the sprite cases.
    bar->color = engine::Color::white();
    const bool localSide = unit.team && unit.team->direction == mm.teamId;
    const bool localPlayersNumber = unit.teamPlayerId == mm.playerId;
    if (localSide) {
        if (localPlayersNumber) bar->sprite = goodBar;
        else bar->color = friendColor;
    } else {
        if (localPlayersNumber) bar->sprite = badBar;
        else bar->color = enemyColor;
    }
}

void HealthBar::registerComponents() {
    // BarImage names the engine's Renderer as its base, so the render components are registered
    // first.
    engine::registerRenderComponents();
    engine::ComponentRegistry::instance()
        .add<BarImage>("BarImage")
        .base<engine::Renderer>()
        .field("sprite", &BarImage::sprite)
        .field("fillAmount", &BarImage::fillAmount)
        .field("width", &BarImage::width)
        .field("barHeight", &BarImage::barHeight)
        .field("paletteNames", &BarImage::paletteNames)
        .field("paletteColors", &BarImage::paletteColors);
    engine::ComponentRegistry::instance()
        .add<HealthBar>("HealthBar")
        .field("bar", &HealthBar::bar)
        .field("goodColor", &HealthBar::goodColor)
        .field("badColor", &HealthBar::badColor)
        .field("friendColor", &HealthBar::friendColor)
        .field("enemyColor", &HealthBar::enemyColor)
        .field("statusIndicator", &HealthBar::statusIndicator)
        .field("poison", &HealthBar::poison)
        .field("slow", &HealthBar::slow)
        .field("burn", &HealthBar::burn)
        .field("goodBar", &HealthBar::goodBar)
        .field("badBar", &HealthBar::badBar);
}

// ---------------------------------------------------------------- the unit's bar

namespace {

// The running battle's match.
MatchManager& TheMatch() { return MatchManager::instance(); }
bool OnMatch() { return TheMatch().isOnMatch; }

// Attaches a new bar object to the unit, hidden until the unit's health changes.
void AttachBar(Unit& unit, engine::Object& go) {
    go.transform().setParent(&unit.transform(), false);
    const engine::Vec3 s = go.transform().localScale() * (0.37f * unit.healthBarScalingRatio);
    go.transform().setLocalScale(s);
    // Kept without the battlefield scale: each placement multiplies this base afresh, so scaling
    // never builds up. It and healthBar must be set before SetHealthBarPosition reads them.
    unit.originalHealthBarScale = s;
    unit.healthBar = go.getComponentInChildren<HealthBar>(true);
    unit.SetHealthBarPosition(true);
    go.setActive(false);
}

// Takes a bar from the cache if there is one, else loads the template, waiting or at once
// depending on SyncLoadType. The token tells whether the unit still exists.
engine::Task<> MakeHealthBar(Unit* unit, std::shared_ptr<bool> alive) {
    engine::Object* go = AssetCache::GetHealthBarCanvas();
    if (!go) {
        if (AA::SyncLoadType != 0) {
            std::function<void(engine::Object*)> made = [unit, alive](engine::Object* tmpl) {
                // The unit may be gone by the time the load ends, so its raw pointer is used only
                // after this check.
                if (!tmpl || !*alive) return;
                engine::Object& own = engine::Object::instantiate(*tmpl);
                AttachBar(*unit, own);
                if (unit->healthBar) unit->healthBar->ColourFor(*unit);
            };
            auto load = AA::Resources::LoadWait<engine::Object>(made, "HealthBarCanvas");
            co_await load;
            co_return;
        }
        if (engine::Object* tmpl = AA::Resources::Load<engine::Object>("HealthBarCanvas"))
            go = &engine::Object::instantiate(*tmpl);
    }
    if (go && *alive) AttachBar(*unit, *go);
}

}  // namespace

void Unit::CreateHealthBar() {
    // The physics transforms are up to date without an explicit sync: colliders read the
    // object's transform when they are measured.
    MakeHealthBar(this, lifeToken()).detach();
}

// Runs only with an interface and a bar; the bar may arrive after the unit does, since its load
// can outlast CreateHealthBar.
void Unit::UpdateHealthBar() {
    if (!Hooks().HasInterface() || !healthBar) return;
    healthBar->UpdateStatus(*this);
    const float max = MaxHealth();
    // Hidden within 1 point of full health, such as 99.5 of 100, or once the show time since the
    // last change is over.
    bool hide = std::fabs(health - max) < 1.0f ||
                MatchHandle::time() - lastHealthChange >= healthBarShowTimeAfterChange;
    // In multiplayer the bars stay up whatever the health, except a statue's, which keeps the rule
    // above.
    if (TheMatch().isMultip() && type != Type::STATUE) hide = false;
    engine::Object& go = healthBar->gameObject();
    const float share = max != 0.0f ? health / max : 0.0f;
    if (hide) {
        go.setActive(false);
    } else if (!go.activeSelf()) {
        go.setActive(true);
        // A bar coming back jumps to the current share instead of sliding from the fill it had
        // when it was hidden.
        healthBar->SetBarAmount(share, 1.0f);
    }
    if (go.activeSelf()) healthBar->SetBarAmount(share, 0.1f);
    // Runs for a hidden bar too, because placement also yields the unit's height.
    SetHealthBarPosition(false);
}

void Unit::SetHealthBarPosition(bool isFirst) {
    if (OnMatch()) {
        SetHealthBarPositionBox2D(isFirst);
        return;
    }
    if (!healthBar || !boxCollider2d) return;
    // The collider is switched on just for measuring; its former state is put back at the end.
    const bool wasEnabled = boxCollider2d->enabled();
    boxCollider2d->setEnabled(true);
    engine::Transform& bar = healthBar->transform();
    const float s = BattlefieldPresenter::BattlefieldScale(Position().y);
    bar.setLocalScale(originalHealthBarScale * s);
    const engine::Bounds b = boxCollider2d->bounds();
    float k = 0.0f;
    if (skeletonAnimation) {
        const engine::Transform& skel = skeletonAnimation->transform();
        k = skel.localPosition().y;
        if (type == Type::ELEMENT_AIR && skel.parent()) k *= skel.parent()->localScale().y;
    }
    // The first placement uses the collider's centre and bottom; later ones keep the bar's own x
    // and follow the unit's y.
    const float x = isFirst ? b.center().x : bar.position().x;
    const float e = isFirst ? b.min.y : Position().y;
    const float boxHeight = b.size().y;
    // With a box 2 high, no head offset and scale 0.8, the bar sits (2 + 0.35) * 0.8 = 1.88 above
    // k + e.
    bar.setPosition({x, k + e + (boxHeight + healthBarHeadOffset + 0.35f) * s, 0.0f});
    height = 0.9f * boxHeight;
    RenderLayer::SetRenderLayer(&healthBar->gameObject(), Position().y - 0.01f);
    boxCollider2d->setEnabled(wasEnabled);
}

// The match's version places the bar in local coordinates from the body box, without a physics
// collider. A box with no width or height leaves bar and height untouched.
void Unit::SetHealthBarPositionBox2D(bool isFirst) {
    if (!healthBar || matchBodyCollider.width == 0.0f || matchBodyCollider.height == 0.0f) return;
    float k = 0.0f, m = 1.0f, c = 3.0f;
    if (skeletonAnimation) {
        const engine::Transform& skel = skeletonAnimation->transform();
        k = skel.localPosition().y;
        m = skel.localScale().y;
        // An air element takes its parent's scale in place of the skeleton's own, for the offset
        // as well as the box.
        if (type == Type::ELEMENT_AIR && skel.parent()) {
            const float p = skel.parent()->localScale().y;
            k *= p;
            m = p;
            c = 1.0f;
        }
    }
    engine::Transform& bar = healthBar->transform();
    const float s = BattlefieldPresenter::BattlefieldScale(Position().y);
    // A bar that stays where it was leaves its subtree's placement as worked out.
    const engine::Vec3 scale = originalHealthBarScale * s;
    if (!engine::sameBits(bar.localScale(), scale)) bar.setLocalScale(scale);
    const Rect& r = matchBodyCollider;
    const float f = healthBarHeadOffset + m * (c + r.y + r.height);
    float x = bar.localPosition().x;
    if (isFirst) {
        // Facing mirrors the box centre: x 0.5 and width 1 give 1 or -1. Later calls keep the
        // local x found here.
        x = (r.x + r.width / 2) * directionFacing;
        RenderLayer::SetRenderLayer(&healthBar->gameObject(), Position().y - 0.01f);
    }
    const engine::Vec3 place{x, k + s * f, 0.0f};
    if (!engine::sameBits(bar.localPosition(), place)) bar.setLocalPosition(place);
    const std::int64_t h = FixedPoint::DoubleToFix64(r.height);
    // About 0.9 of the box in fixed point: 3686 / 4096 is the factor, and 16777216 is 4096
    // squared, undoing both scales. A box 2 high gives about 1.7998.
    height = static_cast<float>(static_cast<double>(h * 3686) / 16777216.0);
}

// Prefers the head box or head collider; without one it returns the height left by the last bar
// placement.
float Unit::GetHeight() const {
    if (OnMatch()) {
        if (matchHeadCollider.width != 0.0f || matchHeadCollider.height != 0.0f) {
            // The head box is kept about the feet; its world y is the unit's y plus the box's.
            const float y = Position().y;
            // Both ends are rounded to fixed point before subtracting, so the result is a whole
            // number of 1/4096 steps.
            const std::int64_t head = FixedPoint::DoubleToFix64(y + matchHeadCollider.y);
            const std::int64_t feet = FixedPoint::DoubleToFix64(y);
            return static_cast<float>(static_cast<double>(head - feet) / 4096.0);
        }
        return height;
    }
    if (headShotCollider2d && headShotCollider2d->enabled())
        return 0.9f * (headShotCollider2d->transform().position().y - Position().y);
    return height;
}

}  // namespace ardenfall
