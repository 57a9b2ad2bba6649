/*
 * Shows stars flying into a progress bar during battle, then a chest popup when the bar fills.
 * AwardStarsPopup schedules one launch per star; each StarEffect flies to the icon and reports
 * back, which moves the bar and may ask for a chest. AwardedChestPopup shows one chest at a time
 * and counts the others as waiting. Timing for the stars and bar comes from the real-time clock
 * and unscaled frame time, and static instance pointers, set and cleared over each popup's life,
 * decide whether one is already showing.
 */
#include "progress/award_popups.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/animation.h"
#include "engine/ui/canvas_component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "progress/loot_box_data.h"
#include "progress/reward_flight.h"
#include "progress/shop_presenter.h"
#include "startup/sound/sound_manager.h"

namespace ardenfall {
namespace {

// Eases in and out: 0 gives 0, 0.25 gives about 0.16, 0.5 gives 0.5 and 1 gives 1. The input must
// lie in 0 to 1, so callers clamp it first.
float Smoothstep(float a) { return a * a * (3.0f - 2.0f * a); }

float RealNow(engine::World& world) { return world.time().realtimeSinceStartup(); }

// Searches depth first and returns the first match, or null. The root's own name is not tested,
// and with duplicate names the earlier branch wins.
engine::ui::Widget* FindWidget(const engine::ui::Widget& root, std::string_view name) {
    for (const auto& child : root.children()) {
        if (child->name == name) return child.get();
        if (auto* found = FindWidget(*child, name)) return found;
    }
    return nullptr;
}

// With no scene loaded the name is empty, which the popup treats as not being in the battle scene.
std::string FirstSceneName(engine::World& world) {
    engine::SceneManager& scenes = world.scenes();
    return scenes.sceneCount() > 0 ? scenes.sceneAt(0).name() : std::string();
}

void Play(const char* sound) {
    if (AwardStarsPopup::playSound) AwardStarsPopup::playSound(sound);
    else if (SoundManager::instance()) SoundManager::PlaySoundUserInterface(sound, 1.0f);
}

}  // namespace

// --- the star popup

std::int32_t AwardStarsPopup::StarsPerChest() { return std::max(1, LootBoxData::ChestUnlockWithStarsAmount()); }

// Blends between the two fills and keeps the fraction. With before 4, step 1 and 5 per chest, half
// way gives 0.5 * 0.8 + 0.5 * 1.0 = 0.9, and the end gives 1.0, which wraps to 0.
float AwardStarsPopup::BarFill(std::int32_t before, std::int32_t step, std::int32_t perChest, float p) {
    const float n = static_cast<float>(std::max(1, perChest));
    const float fill = (1.0f - p) * static_cast<float>(before) / n + p * static_cast<float>(before + step) / n;
    // A full chest empties the bar.
    return fill - std::floor(fill);
}

void AwardStarsPopup::Init(std::int32_t before, std::int32_t count) {
    if (instance) {
        engine::Object::destroyImmediate(&instance->gameObject());
        return;
    }
    // The template may arrive after this call returns, so the counts are captured by value and
    // instance is tested again inside: another award may have made a popup meanwhile.
    ShopAnimations::LoadTemplate(kTemplate, [before, count](std::shared_ptr<const engine::Template> tmpl) {
        if (!tmpl || instance) return;
        engine::Object& copy = engine::Object::instantiate(*tmpl);
        AwardStarsPopup* popup = copy.getComponent<AwardStarsPopup>();
        if (!popup) {
            engine::Object::destroyImmediate(&copy);
            return;
        }
        instance = popup;
        popup->startScene = FirstSceneName(popup->world());
        // A step of 0 shows the standing count without movement and starts the linger clock, which
        // update reads.
        popup->StartBarAnimation(before, 0);
        popup->currentStars = before;
        popup->totalAmount = before + count;
        // Stars leave about 0.54 seconds apart. The first starts after 1.5 seconds plus a small
        // random part and flies for 0.5, so it should land before kLinger removes the popup; each
        // landing restarts that clock.
        for (std::int32_t i = 0; i < count; ++i)
            popup->InvokeRealTime("LaunchStar", 1.5f + 0.54f * static_cast<float>(i) + 0.2f * reward_flight::Random01());
        // The popup outlives a scene change and has to remove itself, which update does once the
        // first scene is not the battle.
        engine::Object::dontDestroyOnLoad(&copy);
        // Draws the real values at once instead of the template's. It must come last, as update
        // can already remove the popup.
        popup->update();
    });
}

void AwardStarsPopup::awake() {
    if (auto* canvas = getComponent<engine::ui::CanvasComponent>()) {
        // A pointer that is already set is kept. A widget of the wrong kind casts to null, and
        // Refresh then leaves it out.
        if (!progressBar) progressBar = dynamic_cast<engine::ui::Image*>(FindWidget(canvas->canvas(), "ProgressBar"));
        if (!progressText) progressText = dynamic_cast<engine::ui::Text*>(FindWidget(canvas->canvas(), "ProgressText"));
    }
    // The star serves as a pattern for copies, so it stays hidden itself.
    if (starPrefab) starPrefab->gameObject().setActive(false);
}

void AwardStarsPopup::onDestroy() {
    // The comparison keeps a popup that is going away from clearing the pointer to another one.
    if (instance == this) instance = nullptr;
}

// The name must be one that Call knows; an unknown name is dropped silently when its time comes.
void AwardStarsPopup::InvokeRealTime(const std::string& functionName, float delay) {
    realTimeCalls_.push_back({functionName, delay, 0.0f});
}

void AwardStarsPopup::Call(const std::string& functionName) {
    if (functionName == "LaunchStar") LaunchStar();
    else if (functionName == "Remove") Remove();
}

void AwardStarsPopup::LaunchStar() {
    if (!starPrefab) return;
    engine::Object& copy = engine::Object::instantiate(starPrefab->gameObject(), starPrefab->transform().parent());
    copy.transform().setLocalPosition(starPrefab->transform().localPosition());
    // In a window the star flies in screen pixels, from below the bar into its star icon.
    if (RewardFlightOverlay::Ensure()) {
        const engine::Vec3 screen = RewardFlightOverlay::ScreenSize();
        copy.transform().setPosition({screen.x * 0.5f, screen.y * 0.55f, 0.0f});
        if (auto* canvas = getComponent<engine::ui::CanvasComponent>())
            if (const auto* icon = FindWidget(canvas->canvas(), "StarIcon")) {
                // The icon's place is looked up at each launch, so it follows the current layout.
                // Without the icon the landing point keeps its earlier value.
                const engine::Vec2 c = icon->screenRect().center();
                starLandingPoint = {c.x, c.y, 0.0f};
            }
    }
    copy.setActive(true);
    // Init takes the copy's present position as the start of the flight, so it has to follow the
    // positioning above.
    if (StarEffect* star = copy.getComponent<StarEffect>()) star->Init(starLandingPoint, *this);
}

void AwardStarsPopup::StarArrived() {
    // The animation starts from the count before this star, so the increment must come after it.
    StartBarAnimation(currentStars, 1);
    ++currentStars;
    if (auto* animator = getComponentInChildren<engine::Animator>()) animator->SetTrigger("awardStar");
    // Equality makes the chest pop up once, at the star that reaches the threshold, and not again
    // for the stars after it.
    if (currentStars == StarsPerChest()) {
        AwardedChestPopup::AwardedChest(false);
        Play("Star_Chest_Full");
    }
}

void AwardStarsPopup::StartBarAnimation(std::int32_t before, std::int32_t step) {
    starsBefore = before;
    amount = step;
    // Also restarts the linger time, since update measures it from this moment.
    animationStartTime = RealNow(world());
}

void AwardStarsPopup::Remove() { engine::Object::destroyImmediate(&gameObject()); }

void AwardStarsPopup::Refresh() {
    const std::int32_t n = StarsPerChest();
    const float p = Smoothstep(std::clamp((RealNow(world()) - animationStartTime) / ANIMATION_LENGTH, 0.0f, 1.0f));
    if (progressBar) progressBar->fillAmount = BarFill(starsBefore, amount, n, p);
    // The double remainder keeps the number in 0 to n - 1 even for a negative count. With n = 5, a
    // count of 5 shows 0/5, in step with the emptied bar.
    if (progressText) progressText->text = std::to_string(((currentStars % n) + n) % n) + "/" + std::to_string(n);
}

void AwardStarsPopup::update() {
    if (isDestroyed()) return;
    const float dt = world().time().unscaledDeltaTime();
    // Calls made by a call wait for the next frame.
    std::vector<std::string> due;
    // Due names are moved out before any is called, because a call that queues another would
    // invalidate the iterator.
    for (auto it = realTimeCalls_.begin(); it != realTimeCalls_.end();) {
        it->waited += dt;
        if (it->waited >= it->delay) {
            due.push_back(it->functionName);
            it = realTimeCalls_.erase(it);
        } else {
            ++it;
        }
    }
    for (const std::string& name : due) {
        // An earlier call in the same frame may have been Remove, after which nothing more may run
        // on the popup.
        if (isDestroyed()) return;
        Call(name);
    }
    if (isDestroyed()) return;
    Refresh();
    if (FirstSceneName(world()) != kBattleScene || RealNow(world()) - animationStartTime > kLinger) Remove();
}

void StarEffect::Init(engine::Vec3 landing, AwardStarsPopup& popup) {
    awardStarsPopup = &popup;
    landingPoint = landing;
    originalPosition = transform().position();
    timeStarted = world().time().realtimeSinceStartup();
    Play("Get_a_Star");
}

void StarEffect::update() {
    // Null means the flight has not begun or has already landed.
    if (!awardStarsPopup) return;
    const float elapsed = world().time().realtimeSinceStartup() - timeStarted;
    // Doubling the elapsed time makes the flight last 0.5 seconds: at 0.25 seconds the star is
    // exactly half way.
    const float p = Smoothstep(std::clamp(2.0f * elapsed, 0.0f, 1.0f));
    const engine::Vec3 at = originalPosition * (1.0f - p) + landingPoint * p;
    transform().setPosition({at.x, at.y, 0.0f});
    if (elapsed > 0.5f) {
        AwardStarsPopup* popup = awardStarsPopup;
        // Cleared before the arrival is reported, so one star cannot be counted twice if update
        // runs again.
        awardStarsPopup = nullptr;
        engine::Object::destroy(&gameObject());
        popup->StarArrived();
        Play("Star_Lands");
    }
}

// --- the chest popup

void AwardedChestPopup::AwardedChest(bool wasQueued) {
    // A request from the queue skips this test; otherwise it could be counted as waiting again.
    if (Instance && !wasQueued) {
        ++chestsInQueue;
        return;
    }
    ShopAnimations::LoadTemplate(kTemplate, [](std::shared_ptr<const engine::Template> tmpl) {
        if (tmpl) engine::Object::instantiate(*tmpl);
    });
}

void AwardedChestPopup::awake() { Instance = this; }

void AwardedChestPopup::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

void AwardedChestPopup::update() {
    if (isDestroyed()) return;
    auto* animator = getComponentInChildren<engine::Animator>();
    // A normalized time of 1 means the animation has played through once.
    if (!animator || animator->normalizedTime() < 1.0f) return;
    // Destroyed first so that Instance is clear before the next chest's awake sets it. From here
    // on the code uses static functions and the static counter, since this component is gone.
    engine::Object::destroyImmediate(&gameObject());
    if (chestsInQueue > 0) {
        --chestsInQueue;
        AwardedChest(true);
    }
    LootBoxData::CollectStarChests();
}

// Clears the shared state but does not destroy a popup that is still showing.
void AwardedChestPopup::Reset() {
    chestsInQueue = 0;
    Instance = nullptr;
}

void RegisterAwardPopups() {
    auto& registry = engine::ComponentRegistry::instance();
    // The registered names let templates create these components, and the two fields let a
    // template supply the star pattern and a landing point.
    registry.add<AwardStarsPopup>("AwardStarsPopup")
        .field("starPrefab", &AwardStarsPopup::starPrefab)
        .field("starLandingPoint", &AwardStarsPopup::starLandingPoint);
    registry.add<StarEffect>("StarEffect");
    registry.add<AwardedChestPopup>("AwardedChestPopup");
}

}  // namespace ardenfall
