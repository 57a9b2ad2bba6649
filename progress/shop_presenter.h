#pragma once
// The gem and item counts the screens show. They trail the stored values while reward
// flights are in the air and meet them again when the flights land, on a scene change, or
// when a spend, use or load re-syncs them. ShopAnimations starts the flights. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "battle/ports/store_items.h"
#include "engine/core/event.h"

namespace engine {
class Object;
class Template;
}

namespace ardenfall {

class ShopPresenter {
public:
    using DisplayMap = std::map<std::string, std::int32_t, std::less<>>;

    static float GemsToDisplay() { return gemsToDisplay_; }
    static const DisplayMap& InventoryToDisplay() { return inventoryToDisplay_; }

    static void IncrementGemsToDisplay(std::int32_t amount) { gemsToDisplay_ += static_cast<float>(amount); }
    static void IncrementGemsToDisplay(float increment) { gemsToDisplay_ += increment; }
    // What one landing gem adds: its worth, but never past the balance. A gift whose display
    // already jumped (a level reward, a doubled reward) then flies for show only, so the
    // counter is raised once per gift.
    static float LandGems(float worth);
    static void SyncGems();

    static void IncrementItemToDisplay(Item item, std::int32_t count);
    static void SyncItem(Item item);
    static void SyncItem(std::string_view itemName);
    static std::int32_t GetNumberOfItemInInventoryToDisplay(Item item);
    // Refreshes the battle's item bar when there is one.
    static void DisplayInventoryIncrement(Item item);
    // Only the gems: the displayed items keep trailing until their flights land.
    static void SyncAllDisplayNumbersOnSceneChange() { SyncGems(); }

    // Raised by DisplayInventoryIncrement, for the counters outside the battle.
    static inline engine::Event<Item> InventoryIncrementShown;
    // Raised with each landed gem's share (the open shop's own counter adds it).
    static inline engine::Event<float> GemsLanded;

    static void Reset();

private:
    static inline float gemsToDisplay_ = 0.0f;
    static inline DisplayMap inventoryToDisplay_;
};

// Starts reward flights; each call returns at once and the flight runs on later frames.
class ShopAnimations {
public:
    static constexpr const char* kGemEffect = "effects/GemRewardEffect";
    static constexpr const char* kItemEffect = "effects/ItemRewardEffect";
    static constexpr const char* kCommonEffect = "effects/CommonRewardEffect";

    // One gem flight counting the display from amountBefore to amountAfter; `origin` (may be
    // null) is where the gems burst from.
    static void GiveGemsAnimation(engine::Object* origin, std::int32_t amountBefore, std::int32_t amountAfter);
    // `count` item flights, each loaded after the previous one arrived.
    static void GiveItemAnimation(Item item, std::int32_t count);
    static void GiveCommonSpriteAnimation(const std::string& spritename, std::int32_t count);
    // The flight of an item just bought in the item shop: no delay, twice as fast.
    static void ShowBoughtItem(Item item);
    // The scattered start of the flights of one gift: 0.4 to 0.8 s.
    static float FlightDelay();

    // Hands the template at `path` to `arrived` when it has loaded (null when it did not).
    static void LoadTemplate(const std::string& path, std::function<void(std::shared_ptr<const engine::Template>)> arrived);
    // Where flight and popup templates come from instead of the asset loader (tests); null: the loader.
    static inline std::function<std::shared_ptr<const engine::Template>(const std::string&)> source;
};

}  // namespace ardenfall
