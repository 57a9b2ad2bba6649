/*
 * Keeps the gem and item counts shown on screen apart from the stored ones, and starts the reward
 * flights that make up the difference. The Sync functions copy the stored values from
 * GemController and InventoryController, while the Increment functions and LandGems move the shown
 * ones. Each flight goes through LoadTemplate, which may answer on a later frame, then LoadEffect,
 * which makes a live copy and calls its Init. Callbacks therefore hold copies of what they need.
 */
#include "progress/shop_presenter.h"

#include <algorithm>
#include <memory>

#include "battle/control/hud/hud_inventory.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "progress/gem_controller.h"
#include "progress/inventory_controller.h"
#include "progress/reward_flight.h"
#include "progress/shop_data.h"
#include "startup/aa.h"

namespace ardenfall {

// With a balance of 120 and 115 shown, a gem worth 10 adds only 5, and the next one adds 0. The
// inner max keeps the upper bound from falling below zero when the display is already ahead, which
// clamp requires. The return value is the part really added.
float ShopPresenter::LandGems(float worth) {
    const float room = static_cast<float>(GemController::Gems()) - gemsToDisplay_;
    const float landed = std::clamp(worth, 0.0f, std::max(room, 0.0f));
    gemsToDisplay_ += landed;
    return landed;
}

void ShopPresenter::SyncGems() { gemsToDisplay_ = static_cast<float>(GemController::Gems()); }

void ShopPresenter::IncrementItemToDisplay(Item item, std::int32_t count) {
    inventoryToDisplay_[std::string(ItemName(item))] += count;
}

void ShopPresenter::SyncItem(Item item) { SyncItem(ItemName(item)); }

void ShopPresenter::SyncItem(std::string_view itemName) {
    if (itemName.empty()) return;
    const std::int32_t stored = InventoryController::GetNumberOfItemInInventory(itemName);
    // The map compares string views directly, so a std::string is built only for an item not shown
    // before.
    if (auto it = inventoryToDisplay_.find(itemName); it != inventoryToDisplay_.end()) it->second = stored;
    else inventoryToDisplay_.emplace(std::string(itemName), stored);
}

// Changes no count itself, so raise or sync the shown number first; the item bar is refreshed
// before the listeners hear of it.
void ShopPresenter::DisplayInventoryIncrement(Item item) {
    if (HudInventory::Instance) HudInventory::Instance->UpdateInventory();
    InventoryIncrementShown.invoke(item);
}

std::int32_t ShopPresenter::GetNumberOfItemInInventoryToDisplay(Item item) {
    auto it = inventoryToDisplay_.find(ItemName(item));
    return it == inventoryToDisplay_.end() ? 0 : it->second;
}

// Drops the listeners of both events too, so whoever still wants them must subscribe again.
void ShopPresenter::Reset() {
    gemsToDisplay_ = 0.0f;
    inventoryToDisplay_.clear();
    InventoryIncrementShown.clear();
    GemsLanded.clear();
}

namespace {

// Loads a flight template and hands a live copy of it to `start`; no template: nothing.
template <class Effect>
void LoadEffect(const char* path, std::function<void(Effect&)> start, std::function<void()> then = {}) {
    auto arrived = [start, then](engine::TemplateRef tmpl) {
        if (tmpl) {
            engine::Object& copy = engine::Object::instantiate(*tmpl);
            // In a window the pieces fly in screen pixels, bursting from the middle.
            if (RewardFlightOverlay::Ensure()) {
                const engine::Vec3 screen = RewardFlightOverlay::ScreenSize();
                // On a 1920 by 1080 screen this is (960, 540). It is set before `start`, so the
                // effect's Init already finds the copy in place.
                copy.transform().setPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
            }
            if (Effect* effect = copy.getComponent<Effect>()) start(*effect);
        }
        // Runs even when no template came, so a chain of flights still counts down to its end.
        if (then) then();
    };
    ShopAnimations::LoadTemplate(path, arrived);
}

// The flights of one gift leave one after another, each once its template arrived.
template <class Effect>
void ChainFlights(const char* path, std::int32_t left, std::function<void(Effect&)> start) {
    // Ends the chain: a count of 3 loads with 3, 2 and 1 left and stops at 0. A zero or negative
    // count starts nothing.
    if (left <= 0) return;
    LoadEffect<Effect>(path, start, [path, left, start] { ChainFlights<Effect>(path, left - 1, start); });
}

}  // namespace

void ShopAnimations::LoadTemplate(const std::string& path,
                                  std::function<void(std::shared_ptr<const engine::Template>)> arrived) {
    // `source` gets the path unconverted and answers within the call, so a whole chain then runs
    // before the first call returns. The loader's failure callback passes null, so `arrived` hears
    // of a failed load as well.
    if (source) {
        arrived(source(path));
        return;
    }
    AA::LoadAssetAsync<engine::Template>(AA::ConvertAssetPath(path), arrived, [arrived] { arrived(nullptr); });
}

float ShopAnimations::FlightDelay() { return 0.4f + 0.4f * reward_flight::Random01(); }

void ShopAnimations::GiveGemsAnimation(engine::Object* origin, std::int32_t amountBefore, std::int32_t amountAfter) {
    // The origin may be gone by the time the template arrives.
    std::shared_ptr<bool> originAlive = origin ? origin->lifeToken() : nullptr;
    LoadEffect<GemRewardEffect>(kGemEffect, [=](GemRewardEffect& effect) {
        // The raw pointer is used only while the life token still reads true; otherwise the effect
        // gets null, just as when no origin was given.
        engine::Object* from = originAlive && *originAlive ? origin : nullptr;
        effect.Init(amountBefore, amountAfter, from);
    });
}

void ShopAnimations::GiveItemAnimation(Item item, std::int32_t count) {
    ChainFlights<ItemRewardEffect>(kItemEffect, count,
                                   [item](ItemRewardEffect& effect) { effect.Init(item, FlightDelay(), false); });
}

void ShopAnimations::ShowBoughtItem(Item item) {
    LoadEffect<ItemRewardEffect>(kItemEffect, [item](ItemRewardEffect& effect) { effect.Init(item, 0.0f, true); });
}

void ShopAnimations::GiveCommonSpriteAnimation(const std::string& spritename, std::int32_t count) {
    ChainFlights<CommonRewardEffect>(kCommonEffect, count, [spritename](CommonRewardEffect& effect) {
        // Looked up when the template arrives, not when the gift is made. A name that is not
        // listed still flies, but with an empty sprite name.
        const bool known = ShopData::data && std::ranges::find(ShopData::data->CommonSprites, spritename) !=
                                                 ShopData::data->CommonSprites.end();
        effect.Init(known ? spritename : std::string(), FlightDelay(), false);
    });
}

}  // namespace ardenfall
