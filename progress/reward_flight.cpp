/*
 * Animates rewards flying from where they were given to the counter that shows them.
 * GemRewardEffect plans a number of gems, creates them one at a time and ends once they have
 * reported back through GemArrived; items and common sprites fly singly on RewardSpriteFlight's
 * path. Both kinds burst outward and are then sucked in, with positions computed by the free
 * functions in reward_flight. While RewardFlightOverlay::instance is set, origins and pads can
 * resolve to screen pixels, so the overlay has to exist before a flight's Init runs. Its
 * lateUpdate redraws the visible pieces.
 */
#include "progress/reward_flight.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/color.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "progress/award_popups.h"
#include "progress/inventory_controller.h"
#include "progress/shop_presenter.h"

namespace ardenfall {
namespace reward_flight {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Depth-first search in child order. An inactive child is skipped with its whole subtree, so a
// match inside a hidden panel does not count. The root itself is not tested.
engine::ui::Widget* FindShown(const engine::ui::Widget& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (!child->active) continue;
        if (child->name == name) return child.get();
        if (auto* found = FindShown(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// With 30 gems per second, a gift of 50 flies 50 gems worth 1 each; a gift of 24000 lasts 15 s, so
// 450 gems fly, worth about 53.3 each. An unchanged or falling balance gives the empty plan with
// count 0. The subtraction is done in double so that extreme balances cannot overflow.
GemPlan PlanGems(std::int32_t startGems, std::int32_t endGems, float gemsPerSecond) {
    const double d = static_cast<double>(endGems) - static_cast<double>(startGems);
    GemPlan plan;
    // Small gifts fly one gem per gem; larger ones take a second plus 14 s per 24000 gems.
    const double n = d < 100.0 ? d : std::ceil((d / 24000.0 * 14.0 + 1.0) * gemsPerSecond);
    if (n <= 0.0) return plan;
    // The cap keeps the conversion to int32 in range. The worth is divided by the capped count, so
    // the gems together still add up to the whole gift, apart from float rounding.
    plan.count = static_cast<std::int32_t>(std::min(n, 1.0e6));
    plan.worth = static_cast<float>(d / plan.count);
    return plan;
}

// The power 0.2 makes the burst shoot off and then slow down: after about 0.034 s, 1/32 of the
// phase, half the way is already covered. From kSuckKickIn on, the piece rests at the eased point.
engine::Vec3 BurstPosition(engine::Vec3 start, engine::Vec3 ease, float t) {
    const float p = std::pow(Clamp01(t / kSuckKickIn), 0.2f);
    return start + (ease - start) * p;
}

// 300 units per second between the limits: 360 units take 1.2 s, while 90 units would take 0.3 s
// and are raised to 0.5 s.
float SuckDuration(engine::Vec3 ease, engine::Vec3 pad) {
    return std::clamp((ease - pad).length() / 300.0f, 0.5f, 1.5f);
}

// Starts at the eased point when t is kSuckKickIn, exactly where the burst stops, so there is no
// jump. The fourth power starts slowly and then rushes: at half the duration only 1/16 of the way
// is done. The clamp ends the path on the pad itself, so a long frame cannot overshoot it and the
// arrival test still succeeds.
engine::Vec3 SuckPosition(engine::Vec3 ease, engine::Vec3 pad, float t) {
    const float p = std::pow(Clamp01((t - kSuckKickIn) / SuckDuration(ease, pad)), 4.0f);
    return ease + (pad - ease) * p;
}

// Without a world, the midpoint stands in for a random value, so the speed formulas still give a
// middling speed.
float Random01() {
    engine::World* world = engine::World::currentOrNull();
    return world ? world->random().value() : 0.5f;
}

engine::Vec3 RandomDirection() {
    engine::World* world = engine::World::currentOrNull();
    if (!world) return {};
    // A point of the unit disc by rejection, so every direction is as likely.
    for (int tries = 0; tries < 32; ++tries) {
        const engine::Vec3 p{world->random().range(-1.0f, 1.0f), world->random().range(-1.0f, 1.0f), 0.0f};
        const float l = p.length();
        if (l > 1.0f) continue;
        return l < 0.00001f ? engine::Vec3{} : p / l;
    }
    // Reached only if every try fell outside the disc. A zero direction is harmless to the
    // flights: the piece gets no scatter or burst and still goes on to its pad.
    return {};
}

// Asks the canvases in the order the world lists them and takes the first match, so a name shown
// on two canvases resolves to the earlier one.
engine::ui::Widget* ShownWidget(std::string_view name) {
    engine::World* world = engine::World::currentOrNull();
    if (!world) return nullptr;
    for (auto* canvas : world->findObjectsOfType<engine::ui::CanvasComponent>()) {
        if (!canvas->isActiveAndEnabled()) continue;
        if (engine::ui::Widget* found = FindShown(canvas->canvas(), name)) return found;
    }
    return nullptr;
}

std::optional<engine::Vec3> WidgetPad(std::string_view name) {
    const engine::ui::Widget* found = ShownWidget(name);
    if (!found) return std::nullopt;
    const engine::Vec2 c = found->screenRect().center();
    return engine::Vec3{c.x, c.y, 0.0f};
}

namespace {

// The result screens name their counters; the tags stay the first choice.
std::optional<engine::Vec3> PadOnScreen(std::string_view tag) {
    // Widget positions are screen pixels, which fit the flights only while the overlay draws them;
    // without it, the caller falls through to its next choice.
    if (!RewardFlightOverlay::instance) return std::nullopt;
    std::vector<std::string_view> names{tag};
    if (tag == "gemsLandingPad") names.insert(names.end(), {"GemLandingPad", "GemLandingPadTournament", "GemsText"});
    if (tag == "itemsLandingPad") names.insert(names.end(), {"ItemLandingPad", "ItemsLandingPad"});
    for (std::string_view name : names)
        if (auto at = WidgetPad(name)) return at;
    return std::nullopt;
}

}  // namespace

// Tagged objects win over widgets: the fallback tag is tried as a tag before the first name is
// looked up on screen. An items pad, for example, takes an object tagged "gemsLandingPad" before a
// shown "ItemLandingPad" element.
engine::Vec3 LandingPad(const char* tag, const char* fallbackTag) {
    if (engine::Object* pad = engine::Object::findWithTag(tag)) return pad->transform().position();
    if (fallbackTag)
        if (engine::Object* pad = engine::Object::findWithTag(fallbackTag)) return pad->transform().position();
    if (auto at = PadOnScreen(tag)) return *at;
    if (fallbackTag)
        if (auto at = PadOnScreen(fallbackTag)) return *at;
    return {};
}

}  // namespace reward_flight

namespace rf = reward_flight;

namespace {

// The first child carries the picture: hiding it keeps the flight's own updates running.
void ShowPicture(engine::Component& c, bool shown) {
    engine::Transform& t = c.transform();
    if (t.childCount() > 0) t.child(0)->gameObject().setActive(shown);
}

}  // namespace

// --- gems

void GemRewardEffect::Init(std::int32_t startGems, std::int32_t end, engine::Object* from) {
    endGems = end;
    origin = from;
    // The position is read once, here. If the origin object moves later, gems created afterwards
    // still start from this point.
    if (origin) gemsOrigin = origin->transform().position();
    // Over the overlay the gems fly in screen pixels: the origin is where the camera shows it.
    if (origin && RewardFlightOverlay::instance)
        if (engine::Camera* camera = engine::Camera::main()) {
            const engine::Vec2 at = camera->worldToScreenBottomLeft({gemsOrigin.x, gemsOrigin.y});
            gemsOrigin = {at.x, at.y, 0.0f};
        }
    gemsLandingPad = rf::LandingPad("gemsLandingPad");
    const rf::GemPlan plan = rf::PlanGems(startGems, end, gemsPerSecond);
    _gemIncrementPerGem = plan.worth;
    // Two counters start equal: gemsAvatarsToCreate runs down as gems are made, while
    // gemsAvatarsToCollect stays fixed as the number of arrivals to wait for.
    gemsAvatarsToCreate = gemsAvatarsToCollect = plan.count;
    gemsAvatarsArrived = 0;
    // Counting from now makes the first gem wait one full interval too. Unscaled time keeps the
    // flight running while the game is paused at time scale 0.
    _lastGemCreated = world().time().unscaledTime();
    // The prefab is a template in the scene; hidden, it does not appear as a gem of its own.
    if (gemPrefab) gemPrefab->gameObject().setActive(false);
    initialised_ = true;
}

void GemRewardEffect::update() {
    if (!initialised_) return;
    const float now = world().time().unscaledTime();
    // At most one gem is made per frame, and only when more than the interval has passed, about
    // 0.033 s at 30 per second. Slow frames therefore stretch the stream instead of releasing gems
    // in clumps.
    if (gemsAvatarsToCreate > 0 && now - _lastGemCreated > 1.0f / gemsPerSecond) {
        GemRewardEffectGem* gem = nullptr;
        if (gemPrefab) {
            engine::Object& copy =
                engine::Object::instantiate(gemPrefab->gameObject(), gemPrefab->transform().parent());
            copy.transform().setLocalScale({1, 1, 1});
            // The template was switched off in Init, so its copy has to be switched on before it
            // can update.
            copy.setActive(true);
            gem = copy.getComponent<GemRewardEffectGem>();
        } else {
            // Without a prefab the flight still runs on bare objects: they have no picture child,
            // and the overlay can draw them.
            engine::Object& bare = world().createObject("Gem");
            bare.transform().setParent(&transform(), false);
            gem = &bare.addComponent<GemRewardEffectGem>();
        }
        if (gem) {
            // The link must be set before Init, which reads the effect's origin through it to
            // choose where the gem starts.
            gem->gemRewardEffect = this;
            gem->Init(origin);
        }
        --gemsAvatarsToCreate;
        _lastGemCreated = now;
    }
    if (gemsAvatarsArrived > 0 && !_soundPlayed) _soundPlayed = true;
    // An empty plan has 0 gems to collect, so this holds on the first update and the effect ends
    // at once. Otherwise it holds only after the planned gems have landed, each of which dropped
    // its pointer to this effect before reporting.
    if (gemsAvatarsArrived >= gemsAvatarsToCollect) End();
}

// Hands the gem's share to the presenter and passes on what that returns; GemsLanded is raised
// only for a result above 0. Ending is left to the next update, so the effect is not destroyed
// from inside a gem's call.
void GemRewardEffect::GemArrived() {
    ++gemsAvatarsArrived;
    const float landed = ShopPresenter::LandGems(_gemIncrementPerGem);
    if (landed > 0.0f) ShopPresenter::GemsLanded.invoke(landed);
}

void GemRewardEffect::End() {
    // End is public and destroys the object, so a repeated call must not raise GemsGainedText
    // twice.
    if (isDestroyed()) return;
    GemsGainedText.invoke(endGems);
    // On screen the counter that shows the gems gained takes the final count.
    if (RewardFlightOverlay::instance)
        for (const char* name : {"gemsGainedText", "GemsText"})
            if (auto* text = dynamic_cast<engine::ui::Text*>(rf::ShownWidget(name))) {
                text->text = std::to_string(endGems);
                break;
            }
    // Stops update from making gems or ending again should it still run before the object is gone.
    initialised_ = false;
    engine::Object::destroy(&gameObject());
}

// Chooses a scattered start and a burst target. Without an origin, the gem starts 4 units off its
// parent and bursts with factor 5; with one, it starts 1 unit off the effect's gemsOrigin with
// factor 2. At a Random01 of 0.5 the speed is 70, so the eased points lie 175 and 70 units away.
void GemRewardEffectGem::Init(engine::Object* from) {
    origin = from;
    engine::Vec3 u1 = rf::RandomDirection();
    engine::Vec3 u2 = rf::RandomDirection();
    engine::Transform* parent = transform().parent();
    const engine::Vec3 base = parent ? parent->position() : engine::Vec3{};
    transform().setPosition(base + u2 * 4.0f);
    engine::Vec3 burst = u1 * 5.0f;
    if (gemRewardEffect && gemRewardEffect->origin) {
        u1 = rf::RandomDirection();
        u2 = rf::RandomDirection();
        const engine::Vec3 o = gemRewardEffect->gemsOrigin;
        // Only x and y come from the origin; z stays on the parent's depth, set just above.
        transform().setPosition({o.x + u2.x, o.y + u2.y, transform().position().z});
        burst = u1 * 2.0f;
    }
    const float speed = rf::kSpeedMultiplier + rf::kSpeedVariation * rf::Random01();
    velocity = {burst.x * speed, burst.y * speed, 0.0f};
    delay = 0.4f;
    t = 0.0f;
    startPosition = transform().position();
    // Half a second's worth of the velocity is the end of the burst. The velocity is not
    // integrated per frame; it only places this point.
    startPositionForEase = startPosition + velocity * 0.5f;
    // Hidden until the delay has run out; update shows the picture then. This must stay a child's
    // visibility, since update also counts the delay down.
    ShowPicture(*this, false);
}

void GemRewardEffectGem::update() {
    const float dt = world().time().unscaledDeltaTime();
    // Also stops gems without an effect: the template itself, and a gem that has landed and awaits
    // destruction.
    if (dt > rf::kLongestFrame || !gemRewardEffect) return;
    if (delay > 0.0f) {
        delay -= dt;
        if (delay <= 0.0f) ShowPicture(*this, true);
        // The frame that ends the delay only shows the gem at its start; the burst begins on the
        // following one.
        return;
    }
    t += dt;
    const engine::Vec3 pad = gemRewardEffect->gemsLandingPad;
    transform().setPosition(t <= rf::kSuckKickIn ? rf::BurstPosition(startPosition, startPositionForEase, t)
                                                 : rf::SuckPosition(startPositionForEase, pad, t));
    // Tested in both phases, so a gem whose burst passes within 0.5 units of the pad lands early.
    if ((transform().position() - pad).length() < rf::kArrivalDistance) {
        GemRewardEffect* effect = gemRewardEffect;
        // The pointer is kept in a local because the field is cleared first: that stops a second
        // landing from being counted and takes the gem out of the overlay's drawing.
        gemRewardEffect = nullptr;
        engine::Object::destroy(&gameObject());
        effect->GemArrived();
    }
}

// --- items and common sprites

void RewardSpriteFlight::Launch(float delay, bool isForItemBuy) {
    // The shared start for sprites: scatters the piece by 4 units around where it stands, sets the
    // burst's end 5 * speed * 0.5 units away (175 at speed 70) and keeps z. The landing pad is not
    // chosen here, so the derived Init sets it before calling.
    const engine::Vec3 u1 = rf::RandomDirection();
    const engine::Vec3 u2 = rf::RandomDirection();
    transform().setPosition(transform().position() + u2 * 4.0f);
    _startPosition = transform().position();
    _t = 0.0f;
    _delay = delay;
    _isForItemBuy = isForItemBuy;
    const float speed = rf::kSpeedMultiplier + rf::kSpeedVariation * rf::Random01();
    const engine::Vec3 step = u1 * (5.0f * speed * 0.5f);
    _startPositionForEase = {_startPosition.x + step.x, _startPosition.y + step.y, _startPosition.z};
    ShowPicture(*this, false);
    launched_ = true;
}

void RewardSpriteFlight::update() {
    const float dt = world().time().unscaledDeltaTime();
    if (!launched_ || dt > rf::kLongestFrame) return;
    // Unlike the gem's test, this accepts 0, so a sprite launched without delay still passes
    // through here once and gets its picture shown. The delay must not be negative: this branch
    // would be skipped and the picture would stay hidden.
    if (_delay >= 0.0f) {
        _delay -= dt;
        if (_delay <= 0.0f) ShowPicture(*this, true);
        return;
    }
    // A bought item runs its clock at double speed: the 1.1 s burst takes 0.55 s and the suck-in
    // half its usual time.
    _t += _isForItemBuy ? 2.0f * dt : dt;
    const engine::Vec3 before = transform().position();
    if (_t <= rf::kSuckKickIn) {
        transform().setPosition(rf::BurstPosition(_startPosition, _startPositionForEase, _t));
    } else {
        transform().setPosition(rf::SuckPosition(_startPositionForEase, itemsLandingPad, _t));
        const engine::Vec3 moved = transform().position() - before;
        // The stretch follows this frame's movement, with the axes crossed. A step of (0.2, -0.5)
        // at squashRate 1 gives a scale of 1.5 wide and 1.2 high. Longer frames move further and
        // so distort more.
        transform().setLocalScale({1.0f - moved.y * squashRate, 1.0f + moved.x * squashRate, 1.0f});
    }
    if ((transform().position() - itemsLandingPad).length() < rf::kArrivalDistance) {
        // Cleared before Arrived, so the landing is handled once even if update runs again.
        launched_ = false;
        Arrived();
    }
}

void ItemRewardEffect::Init(Item item, float delay, bool isForItemBuy) {
    _item = item;
    // The tagged or named counter is only the default: an installed ItemButtonPosition that
    // returns a place for this item overrides it.
    itemsLandingPad = rf::LandingPad("itemsLandingPad", "gemsLandingPad");
    if (ItemButtonPosition)
        if (std::optional<engine::Vec3> button = ItemButtonPosition(item)) itemsLandingPad = *button;
    Launch(delay, isForItemBuy);
}

// The presenter hears of the item only when the sprite lands, so the visible change coincides with
// the arrival.
void ItemRewardEffect::Arrived() {
    ShopPresenter::SyncItem(_item);
    ShopPresenter::DisplayInventoryIncrement(_item);
    engine::Object::destroy(&gameObject());
}

void CommonRewardEffect::Init(const std::string& imagename, float delay, bool isForItemBuy) {
    sprite = imagename;
    itemsLandingPad = rf::LandingPad("itemsLandingPad", "gemsLandingPad");
    Launch(delay, isForItemBuy);
}

void CommonRewardEffect::Arrived() { engine::Object::destroy(&gameObject()); }

// --- the overlay

RewardFlightOverlay* RewardFlightOverlay::Ensure() {
    // Reuses the live overlay, so calling this before every flight is cheap. Null means that
    // nothing can be drawn; flights then stay in their own coordinates.
    if (instance) return instance;
    engine::World* world = engine::World::currentOrNull();
    if (!world || !engine::Camera::main()) return nullptr;
    engine::Object& go = world->createObject("RewardFlightOverlay");
    // The canvas goes on first because awake of the overlay looks it up to configure it.
    go.addComponent<engine::ui::CanvasComponent>();
    return &go.addComponent<RewardFlightOverlay>();
}

engine::Vec3 RewardFlightOverlay::ScreenSize() {
    const engine::Camera* camera = engine::Camera::main();
    // The fixed size only serves callers without a main camera.
    const engine::Vec2 size = camera ? camera->targetSize() : engine::Vec2{1280, 720};
    return {size.x, size.y, 0.0f};
}

void RewardFlightOverlay::awake() {
    // A second overlay removes itself and leaves the first in place; onDestroy checks for the same
    // reason that it clears only its own registration.
    if (instance && instance != this) {
        engine::Object::destroy(&gameObject());
        return;
    }
    instance = this;
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>()) {
        engine::ui::Canvas& c = canvas->canvas();
        // One canvas unit equals one screen pixel, so flight positions can be used as they are,
        // without scaling.
        c.scaleMode = engine::ui::ScaleMode::ConstantPixelSize;
        c.constantScaleFactor = 1.0f;
        c.sortingOrder = kSortingOrder;
        // The pieces pass over buttons, so clicks have to go through this canvas.
        c.blocksRaycasts = false;
    }
}

void RewardFlightOverlay::onDestroy() {
    if (instance == this) instance = nullptr;
}

namespace {

// One piece to draw this frame. The flight types are flattened into this form so that a single
// loop draws them all; at and size are in screen pixels.
struct Piece {
    engine::Vec3 at;
    engine::Vec2 size;
    engine::Color color;  // of the plain stand-in while the icon is not held
    engine::Vec2 scale{1, 1};
    std::string icon;
};

// The item's picture in the shop data; "" for an item the shop does not know.
std::string IconOf(Item item) {
    const ItemData* data = InventoryController::GetItemData(item);
    return data ? data->image : std::string();
}

// A piece without a child has no picture that could be hidden, so it counts as shown, even during
// its delay.
bool PictureShown(const engine::Component& c) {
    const engine::Transform& t = c.transform();
    return t.childCount() == 0 || t.child(0)->gameObject().activeInHierarchy();
}

}  // namespace

// Rebuilds the canvas from scratch each frame: collects the pieces, drops last frame's widgets and
// adds new ones. Nothing is carried over, so a flight that ended leaves no widget behind. Running
// after the updates, it reads the positions of the current frame.
void RewardFlightOverlay::lateUpdate() {
    auto* canvasComponent = getComponent<engine::ui::CanvasComponent>();
    if (!canvasComponent) return;
    engine::ui::Canvas& canvas = canvasComponent->canvas();
    std::vector<Piece> pieces;
    for (auto* gem : world().findObjectsOfType<GemRewardEffectGem>())
        if (gem->gemRewardEffect && PictureShown(*gem))
            pieces.push_back({gem->transform().position(), {24, 24}, engine::Color::fromBytes(0x2f, 0xd3, 0xe8), {1, 1}, "gems"});
    for (auto* item : world().findObjectsOfType<ItemRewardEffect>())
        if (PictureShown(*item)) {
            const engine::Vec3 s = item->transform().localScale();
            pieces.push_back({item->transform().position(), {44, 44}, engine::Color::fromBytes(0xf2, 0xb6, 0x32), {s.x, s.y},
                              IconOf(item->_item)});
        }
    for (auto* common : world().findObjectsOfType<CommonRewardEffect>())
        if (PictureShown(*common))
            pieces.push_back({common->transform().position(), {40, 40}, engine::Color::fromBytes(0x9a, 0xd8, 0x5a), {1, 1},
                              common->sprite});
    for (auto* star : world().findObjectsOfType<StarEffect>())
        if (star->awardStarsPopup)
            pieces.push_back({star->transform().position(), {34, 34}, engine::Color::fromBytes(0xff, 0xd5, 0x4a), {1, 1}, "star"});
    while (!canvas.children().empty()) canvas.release(*canvas.children().back());
    for (const Piece& p : pieces) {
        // On screen a piece moves many pixels a frame, which makes the squash extreme: rising 5
        // pixels at squashRate 1 gives a width of 1 - 5 = -4. The limits turn that into 0.3 and
        // keep the picture from flipping or growing huge.
        const engine::Vec2 scale{std::clamp(p.scale.x, 0.3f, 3.0f), std::clamp(p.scale.y, 0.3f, 3.0f)};
        // The reward's own picture once the icons are held.
        auto& icon = canvas.add<engine::ui::Icon>("FlyingReward");
        icon.icon = p.icon;
        icon.rect = engine::ui::RectTransform::fixed({0, 0}, {p.at.x, p.at.y}, p.size);
        icon.rect.localScale = scale;
        // An icon that cannot be resolved yet is taken out again and replaced by the plain image.
        // As this is retried each frame, the real picture appears as soon as it is available.
        if (icon.resolve()) continue;
        canvas.release(icon);
        auto& image = canvas.add<engine::ui::Image>("FlyingReward");
        image.raycastTarget = false;
        image.color = p.color;
        image.outline.enabled = true;
        image.outline.color = {0.05f, 0.05f, 0.1f, 0.8f};
        image.outline.distance = {2, -2};
        image.rect = engine::ui::RectTransform::fixed({0, 0}, {p.at.x, p.at.y}, p.size);
        image.rect.localScale = scale;
        // A glint in the upper corner, so a piece reads as a gem or a coin, not a box.
        auto& glint = image.add<engine::ui::Image>("Glint");
        glint.raycastTarget = false;
        glint.color = engine::Color(1.0f, 1.0f, 1.0f, 0.55f);
        // Sized relative to the piece: a 24-pixel gem gets a glint of 7.2 pixels, anchored left of
        // the middle and above it.
        glint.rect = engine::ui::RectTransform::fixed({0.3f, 0.7f}, {}, {p.size.x * 0.3f, p.size.y * 0.3f});
    }
    shown = pieces.size();
}

void RegisterRewardFlights() {
    auto& registry = engine::ComponentRegistry::instance();
    registry.add<GemRewardEffect>("GemRewardEffect")
        .field("gemPrefab", &GemRewardEffect::gemPrefab)
        .field("gemsPerSecond", &GemRewardEffect::gemsPerSecond);
    registry.add<GemRewardEffectGem>("GemRewardEffectGem");
    // RewardSpriteFlight is abstract and not registered itself, so each derived type has to list
    // the inherited squashRate.
    registry.add<ItemRewardEffect>("ItemRewardEffect").field("squashRate", &ItemRewardEffect::squashRate);
    registry.add<CommonRewardEffect>("CommonRewardEffect").field("squashRate", &CommonRewardEffect::squashRate);
    registry.add<RewardFlightOverlay>("RewardFlightOverlay");
}

}  // namespace ardenfall
